#pragma once
// The two warning boxes and small path and date helpers shared by all windows, beside the error
// box every window uses.
#include "core/error_box.h"

#include <QDate>
#include <QString>

void WarnEmptyField(int labelTextId);
void WarnNoRight(const QString &separator);

// A label's caption without the spaces that align it, when it begins with a double-byte character.
QString StripTitleSpaces(const QString &caption);
// A button's caption as a column header shows it: without its access key, "(&Q)" or a lone "&"
// ("&&" stays one "&").
QString WithoutAccessKey(const QString &caption);

QString AddSlash(const QString &path);
QString BrowseForFolder(const QString &title);
QString SelectFolder(const QString &title);
QString EnsureFolder(const QString &path);

// A typed quantity's or unit price's refusal as a likely scan (LikelyScan: its size, or its
// decimals); empty when it reads as a number anyone means. kept is its value as stored, stored
// the text the field was loaded with (it passes unchanged).
QString AmountScanRefusal(const QString &typed, double kept, const QString &stored = QString());
QString PriceScanRefusal(const QString &typed, double kept, const QString &stored = QString());
// A typed count's refusal (LikelyCountScan: ten million or more, or a fraction), led by the
// field's label; empty when it passes. typed is a number.
QString CountScanRefusal(const QString &label, const QString &typed, const QString &stored = QString());
// The same for a count the program rounds to a whole one (the order generator's test count, a
// label's copies): a fraction is taken, only ten million or more, or more than four decimals,
// reads as a scan.
QString RoundedCountScanRefusal(const QString &label, const QString &typed, const QString &stored = QString());

// "mm-dd-yyyy"; callers write the "#" signs.
QString FormatJetDate(const QDate &value);
