#pragma once
// What the options dialog writes: each option is its Options field and the settings key of the same
// name, written together; the day counts' checks and rounding; the closing day as the dialog shows it.
#include "core/settings.h"
#include "platform/scan_pace.h"

#include <QString>
#include <span>

// Sets the field and saves it under the key ("True"/"False" for flags, decimal text for numbers).
void SaveOption(bool OptionsRecord::*field, const QString &key, bool value);
void SaveOption(qint16 OptionsRecord::*field, const QString &key, qint16 value);
void SaveOption(qint32 OptionsRecord::*field, const QString &key, qint32 value);
void SaveOption(QString OptionsRecord::*field, const QString &key, const QString &value);

// The text number that refuses a day count typed in a box: 2922 for an empty text, one that is no
// number or one whose whole value does not fit 32 bits, 2921 for a negative number, 0 when it passes
// (fractions included).
int DayCountRefusal(const QString &typed);
// The whole number a passing count is set to: rounded, halves to the even neighbour (2.5 → 2).
qint32 DayCountValue(const QString &typed);

// FinancialDay as the dialog shows it: the chosen closing-day option (0 the 25th, 1 a day of the
// list, 2 the last day) and the day the list shows. "1.5" → 1 and "5"; "0" or "2" → that option and
// "28"; anything else opens as the default, the last day.
struct ClosingDayView {
    int option = 2;
    QString day = QStringLiteral("28");
};
ClosingDayView ShowClosingDay(const QString &financialDay);
// The stored form of a chosen closing day: "0", "1." followed by the day, "2".
QString ClosingDayValue(int option, const QString &day);

// The four report titles of the print page, by the index of their title box (0 stock-in,
// 1 stock-out, 2 stock, 3 scrap): the caption above the row, the custom title and the choice of
// the default one, with their keys. Written in this order when the dialog closes.
struct ReportTitle {
    int labelText;
    QString OptionsRecord::*custom;
    const char *customKey;
    bool OptionsRecord::*isDefault;
    const char *defaultKey;
};
std::span<const ReportTitle> ReportTitles();
// The refusal of the text typed into title box i (from): a title is free text stored as typed, but
// a scan in it is no title, unless it is the title stored already. The row's caption in the rule's
// words; "" when it passes. Said when the box is left, and again when the dialog would close.
QString TitleScanRefusal(int box, const platform::ScanSource &from, const QString &typed);

// A stored QueryDefaultDate or BarCodeKind as the index of its option; -1 selects none.
int OptionIndex(const QString &stored, int count);

// Whether a folder lies on the file system of "/", where a backup is lost with the system.
bool OnSystemFileSystem(const QString &folder);
