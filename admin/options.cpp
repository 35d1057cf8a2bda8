/*
 * Keeps program options in step with their stored settings and converts between stored texts and
 * what an options form shows. Each SaveOption overload updates the record in memory and then
 * writes the setting as text. Typed day counts go through DayCountRefusal before DayCountValue,
 * and ShowClosingDay and ClosingDayValue are each other's counterpart for the closing day.
 */
#include "admin/options.h"

#include "core/scanned_text.h"
#include "core/texts.h"
#include "db/numbers.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace {
QString FlagText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

void SaveOption(bool OptionsRecord::*field, const QString &key, bool value)
{
    Options().*field = value;
    SaveSetting(key, FlagText(value));
}

void SaveOption(qint16 OptionsRecord::*field, const QString &key, qint16 value)
{
    Options().*field = value;
    SaveSetting(key, QString::number(value));
}

void SaveOption(qint32 OptionsRecord::*field, const QString &key, qint32 value)
{
    Options().*field = value;
    SaveSetting(key, QString::number(value));
}

void SaveOption(QString OptionsRecord::*field, const QString &key, const QString &value)
{
    Options().*field = value;
    SaveSetting(key, value);
}

// Returns 0 when the count is accepted, otherwise the number of the refusal.
int DayCountRefusal(const QString &typed)
{
    if (!IsNumeric(typed))
        return 2922;
    const double value = NumericValue(typed);
    if (value < 0)
        return 2921;
    // The setting is read back as a 32-bit number: a larger count would stop the next start.
    if (!std::isfinite(value) || std::nearbyint(value) > double(std::numeric_limits<qint32>::max()))
        return 2922;
    return 0;
}

qint32 DayCountValue(const QString &typed) { return qint32(RoundHalfEven(NumericValue(typed))); }

ClosingDayView ShowClosingDay(const QString &financialDay)
{
    ClosingDayView v;
    if (financialDay.startsWith(QLatin1Char('1'))) {
        v.option = 1;
        // Skips the option digit and the point after it: "1.25" gives option 1 and day "25".
        v.day = financialDay.mid(2);
    } else if (financialDay == QLatin1String("0")) {
        v.option = 0;
    }
    return v;
}

QString ClosingDayValue(int option, const QString &day)
{
    if (option == 1)
        return QStringLiteral("1.") + day;
    return QString::number(option);
}

std::span<const ReportTitle> ReportTitles()
{
    // The position in this table is the box number TitleScanRefusal takes. The array is static, so
    // the returned span stays valid after the call.
    static constexpr ReportTitle titles[] = {
        {2936, &OptionsRecord::CustomTitleIn, "CustomTitleIn", &OptionsRecord::TitleDefaultIn, "TitleDefaultIn"},
        {2937, &OptionsRecord::CustomTitleOut, "CustomTitleOut", &OptionsRecord::TitleDefaultOut, "TitleDefaultOut"},
        {2938, &OptionsRecord::CustomTitleInv, "CustomTitleInv", &OptionsRecord::TitleDefaultInv, "TitleDefaultInv"},
        {2939, &OptionsRecord::CustomTitleScrap, "CustomTitleScrap", &OptionsRecord::TitleDefaultScrap, "TitleDefaultScrap"},
    };
    return titles;
}

QString TitleScanRefusal(int box, const platform::ScanSource &from, const QString &typed)
{
    // The index is not checked; box must be from 0 to 3.
    const ReportTitle &t = ReportTitles()[size_t(box)];
    // The caption without its row number: "1、入库报表打印标题".
    static const QRegularExpression rowNumber(QStringLiteral("^\\d+、"));
    return ScanRefusal(GetText(t.labelText).remove(rowNumber), from, typed, Options().*t.custom);
}

int OptionIndex(const QString &stored, int count)
{
    bool ok = false;
    const int i = stored.trimmed().toInt(&ok);
    // Unreadable or out-of-range texts give -1: with a count of 3, " 2 " gives 2 and "3" gives -1.
    return ok && i >= 0 && i < count ? i : -1;
}

// Compares the device numbers of the root and the folder. If either cannot be queried, the answer
// is false, so false does not prove a separate file system.
bool OnSystemFileSystem(const QString &folder)
{
    struct stat root {}, here {};
    if (::stat("/", &root) != 0 || ::stat(QFile::encodeName(folder).constData(), &here) != 0)
        return false;
    return root.st_dev == here.st_dev;
}
