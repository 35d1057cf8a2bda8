#pragma once
// A barcode that a scanner puts into a text field where none belongs: its digits, then its Enter,
// which walks on and, two Enters later, saves or books the field as a name or a remark. Text
// fields of three kinds refuse it; fields whose values are numbers of their own (telephone and fax
// numbers, lots, invoices, notes, the catalogue's barcode and codes) take any digits.
#include <QString>

enum class ScanRule {
    // Names and codes of the lists, the fridge's label, an order group's name, a department or a
    // claimant: no such name holds eight digits in a row, so a run of eight or more anywhere (a scan
    // after "常温货架A2" too) is a scan.
    Name,
    // Short free texts (a package size, a methodology, the fridge's times, readings and units, the
    // stock-in acceptance texts and temperatures): as short as a name, and as free of such a run.
    ShortText,
    // Free texts that may quote a number after words, so only digits alone are a scan: a scrap
    // cause (a lot or note number after its words), the contact lines of the suppliers, the
    // manufacturers and the laboratory (post code, address, web address, contact, position,
    // e-mail: "12345678@qq.com" and "邮编 100080" are honest) and the options' report titles.
    FreeText,
};

// Whether the value reads as a scan under the rule. A value equal to the stored one (what the
// window loaded, outer spaces aside) passes: a row an older database or a stock window left with
// such a name can still be edited. Only a new or changed value is refused.
bool ReadsAsScan(ScanRule rule, const QString &value, const QString &stored = QString());

// The words that follow the field's label in the refusal; empty when the value passes.
QString ScanRefusal(ScanRule rule, const QString &value, const QString &stored = QString());
