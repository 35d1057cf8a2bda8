#pragma once
// A barcode that a scanner puts into a text field where none belongs: its digits, then its Enter,
// which walks on and, two Enters later, saves or books the field as a name or a remark. A scan is
// told by its pace (platform/scan_pace.h), never by its digits alone: a person's mobile number,
// staff number or catalogue number, typed or pasted, is the person's, however long. Every text
// field with the rule refuses a scanned run wherever it stands in its value; fields whose values
// are a scan's own (lots, invoices, notes, the catalogue's barcode and codes) have no rule.
#include <QString>

#include "platform/scan_pace.h"

// Whether the value, entered at from, holds a run that a scanner put there. A value equal to the
// stored one (what the window loaded, outer spaces aside) passes: a row an older database or a
// stock window left with such a name can still be edited. Only a new or changed value is refused.
bool ReadsAsScan(const platform::ScanSource &from, const QString &value, const QString &stored = QString());

// The refusal of such a value: the field's label and the scanned digits, in the program's words;
// empty when the value passes.
QString ScanRefusal(const QString &label, const platform::ScanSource &from, const QString &value,
                    const QString &stored = QString());
