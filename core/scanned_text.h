#pragma once
// A barcode that a scanner puts into a text field where none belongs: its digits, then its Enter,
// which walks on and, two Enters later, saves or books the field as a name or a remark. A scan is
// told by its pace (platform/scan_pace.h), never by its digits alone: a person's mobile number,
// staff number or catalogue number, typed at a person's pace, is the person's, however long. Text
// fields of three kinds refuse a scanned run; fields whose values are numbers of their own
// (telephone and fax numbers, lots, invoices, notes, the catalogue's barcode and codes) take any.
#include <QString>

enum class ScanRule {
    // Names and codes of the lists, the fridge's label, an order group's name, a department or a
    // claimant: a scanned run anywhere (after "常温货架A2" too) is refused.
    Name,
    // Short free texts (a package size, a methodology, the fridge's times, readings and units, the
    // stock-in acceptance texts and temperatures): as short as a name, refused the same way.
    ShortText,
    // Free texts that may quote a number after words, so only a scanned run alone is refused: a
    // scrap cause (a lot or note number after its words), the contact lines of the suppliers, the
    // manufacturers and the laboratory (post code, address, web address, contact, position,
    // e-mail) and the options' report titles.
    FreeText,
};

// Whether the value holds a scan that the rule refuses. A value equal to the stored one (what the
// window loaded, outer spaces aside) passes: a row an older database or a stock window left with
// such a name can still be edited. Only a new or changed value is refused.
bool ReadsAsScan(ScanRule rule, const QString &value, const QString &stored = QString());

// The words that follow the field's label in the refusal; empty when the value passes.
QString ScanRefusal(ScanRule rule, const QString &value, const QString &stored = QString());
