/*
 * Turns a period preset and the financial-day setting into a start and end date, and a date pair
 * into an SQL condition. closingOf reads the setting, SetPeriodDates applies it to the month
 * presets only, and MakeDate absorbs the month and day overflow that this arithmetic produces.
 */
#include "movements/periods.h"

#include "core/common.h"
#include "db/numbers.h"

#include <algorithm>

QDate MakeDate(int year, int month, int day)
{
    // Months outside 1..12 carry into the years around.
    const int zeroBased = year * 12 + (month - 1);
    // Division rounds down, also below zero, so m stays in 1..12. Year 2024 with month -1 gives
    // 24286, hence 2023 and month 11.
    const int y = zeroBased >= 0 ? zeroBased / 12 : (zeroBased - 11) / 12;
    const int m = zeroBased - y * 12 + 1;
    // Day 0 is the last day of the month before: (2024, 3, 0) gives 29 February.
    return QDate(y, m, 1).addDays(day - 1);
}

namespace {
enum class Closing { MonthEnd, Day25, Day };

// The kind of closing day and, for "1.", the day (clamped to 1..28).
Closing closingOf(const QString &financialDay, int &d)
{
    const QString t = financialDay.trimmed();
    // Text that is not numeric becomes -1, which matches neither 2 nor 0.
    const double v = IsNumeric(t) ? NumericValue(t) : -1;
    if (v == 2)
        return Closing::MonthEnd;
    if (v == 0 && IsNumeric(t))
        return Closing::Day25;
    if (t.startsWith(QLatin1String("1.")) && t.size() > 2) {
        bool ok = false;
        const int day = t.mid(2).trimmed().toInt(&ok);
        if (ok) {
            d = std::clamp(day, 1, 28);
            return Closing::Day;
        }
    }
    // Not one of the three kinds the options dialog writes: the calendar month.
    return Closing::MonthEnd;
}
} // namespace

PeriodDates SetPeriodDates(PeriodPreset preset, const QString &financialDay, const QDate &startDate,
                           const PeriodDates &pickers)
{
    const int y = startDate.year();
    const int m = startDate.month();
    int d = 0;
    const Closing kind = closingOf(financialDay, d);
    if (kind == Closing::Day25)
        d = 25;
    switch (preset) {
    case PeriodPreset::ThisMonth:
        if (kind == Closing::MonthEnd)
            return {MakeDate(y, m, 1), MakeDate(y, m + 1, 0)};
        // With day 25 and a start date in March this is 26 February to 25 March. With day 28 in a
        // common year, 29 February carries to 1 March, so no day is lost or doubled.
        return {MakeDate(y, m - 1, d + 1), MakeDate(y, m, d)};
    case PeriodPreset::LastMonth:
        if (kind == Closing::MonthEnd)
            return {MakeDate(y, m - 1, 1), MakeDate(y, m, 0)};
        return {MakeDate(y, m - 2, d + 1), MakeDate(y, m - 1, d)};
    case PeriodPreset::ThisYear: return {QDate(y, 1, 1), QDate(y, 12, 31)};
    case PeriodPreset::LastYear: return {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)};
    case PeriodPreset::Unlimited: return pickers;
    case PeriodPreset::Custom: return {startDate, startDate};
    }
    return pickers;
}

std::optional<QString> GetPeriodFilter(const QString &table, bool unlimited, const QDate &start, const QDate &end)
{
    // Tested before unlimited, so reversed dates are refused there too.
    if (start > end)
        return std::nullopt;
    if (unlimited)
        return QStringLiteral("AND %1.Date Between #1601-01-01# And #9999-12-31# ").arg(table);
    return QStringLiteral("AND %1.Date Between #%2# And #%3# ").arg(table, FormatJetDate(start), FormatJetDate(end));
}
