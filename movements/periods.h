#pragma once
// The period presets of the movement lists and the date condition they give.
#include <QDate>
#include <QString>
#include <optional>

enum class PeriodPreset { ThisMonth = 0, LastMonth = 1, ThisYear = 2, LastYear = 3, Unlimited = 4, Custom = 5 };

// The note-number and invoice lists hold values of records dated after the start-up date minus this.
constexpr int NumberListDays = 1200;

// The first day of Month of Year plus Day - 1 days: month 0 is December before, 13 January after,
// day 0 the month before's last day, a day past the month's end runs on.
QDate MakeDate(int year, int month, int day);

struct PeriodDates {
    QDate Start;
    QDate End;
};

// The two pickers after selecting `preset`: from the start-up date and the monthly closing day
// ("2" month's end, "0" the 25th, "1." and a day 1 to 28; anything else counts as "2").
// Unlimited leaves the pickers as they are.
PeriodDates SetPeriodDates(PeriodPreset preset, const QString &financialDay, const QDate &startDate,
                           const PeriodDates &pickers);

// The date condition on <table>.Date ("AND … Between #…# And #…# ", trailing blank); nullopt when
// start is after end (text 1807), also under Unlimited.
std::optional<QString> GetPeriodFilter(const QString &table, bool unlimited, const QDate &start, const QDate &end);
