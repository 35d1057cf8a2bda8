// The period presets and the date condition of the movement lists.
#include "movements/periods.h"

#include <QTest>

// Pins the closing-day arithmetic from three sides: exact rows for each preset, a sweep over many
// closing days and months, and the text of the SQL condition built from the two dates.
class TestPeriods : public QObject {
    Q_OBJECT
private slots:
    void makeDate();
    void presets_data();
    void presets();
    void lastMonthEndsBeforeThisMonth();
    void filter();
};

void TestPeriods::makeDate()
{
    // Out-of-range parts carry over instead of giving an invalid date: 2023 has no 29 February, so
    // the extra day runs on to 1 March.
    QCOMPARE(MakeDate(2023, 2, 29), QDate(2023, 3, 1));
    QCOMPARE(MakeDate(2024, 2, 29), QDate(2024, 2, 29));
    // Month 13 is January 2025 and day 0 the day before its first, hence 31 December 2024.
    QCOMPARE(MakeDate(2024, 13, 0), QDate(2024, 12, 31));
    QCOMPARE(MakeDate(2024, 0, 26), QDate(2023, 12, 26));
    // Month 0 is December of the year before, so month -1 is November 2023.
    QCOMPARE(MakeDate(2024, -1, 11), QDate(2023, 11, 11));
}

void TestPeriods::presets_data()
{
    QTest::addColumn<QDate>("startup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // The kind column sets where a month closes: "2" on its last day, "0" on the 25th, "1.D" on
    // day D. A period closing on D starts on D+1 of the month before, so "1.10" in January 2024
    // runs from 11 December to 10 January.
    const int This = int(PeriodPreset::ThisMonth), Last = int(PeriodPreset::LastMonth);
    QTest::newRow("Jan, month end") << QDate(2024, 1, 15) << "2" << This << QDate(2024, 1, 1) << QDate(2024, 1, 31);
    QTest::newRow("Jan, month end, last") << QDate(2024, 1, 15) << "2" << Last << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("leap Feb") << QDate(2024, 3, 5) << "2" << Last << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("Dec") << QDate(2024, 12, 5) << "2" << This << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("25th, Jan") << QDate(2024, 1, 15) << "0" << This << QDate(2023, 12, 26) << QDate(2024, 1, 25);
    QTest::newRow("25th, Jan, last") << QDate(2024, 1, 15) << "0" << Last << QDate(2023, 11, 26) << QDate(2023, 12, 25);
    QTest::newRow("25th, Feb, last") << QDate(2024, 2, 10) << "0" << Last << QDate(2023, 12, 26) << QDate(2024, 1, 25);
    // The startup date's month names the period, even past its closing day: 28 March still gives
    // the one ending 25 March, not the one that contains the 28th.
    QTest::newRow("25th, after the closing day") << QDate(2024, 3, 28) << "0" << This << QDate(2024, 2, 26)
                                                 << QDate(2024, 3, 25);
    QTest::newRow("D 10, Jan") << QDate(2024, 1, 20) << "1.10" << This << QDate(2023, 12, 11) << QDate(2024, 1, 10);
    QTest::newRow("D 10, Jan, last") << QDate(2024, 1, 20) << "1.10" << Last << QDate(2023, 11, 11) << QDate(2023, 12, 10);
    QTest::newRow("D 5, Feb") << QDate(2024, 2, 10) << "1.5" << This << QDate(2024, 1, 6) << QDate(2024, 2, 5);
    QTest::newRow("D 5, Feb, last") << QDate(2024, 2, 10) << "1.5" << Last << QDate(2023, 12, 6) << QDate(2024, 1, 5);
    // The day after the 28th is 29 February, which carries to 1 March in 2023 but stands in leap
    // year 2024, as the row for that year shows.
    QTest::newRow("D 28, 2023") << QDate(2023, 3, 10) << "1.28" << This << QDate(2023, 3, 1) << QDate(2023, 3, 28);
    QTest::newRow("D 28, 2023, last") << QDate(2023, 3, 10) << "1.28" << Last << QDate(2023, 1, 29) << QDate(2023, 2, 28);
    QTest::newRow("D 28, 2024") << QDate(2024, 3, 10) << "1.28" << This << QDate(2024, 2, 29) << QDate(2024, 3, 28);
    QTest::newRow("D past 28 clamped") << QDate(2024, 3, 10) << "1.31" << This << QDate(2024, 2, 29) << QDate(2024, 3, 28);
    QTest::newRow("unknown kind acts as 2") << QDate(2024, 3, 10) << "7" << This << QDate(2024, 3, 1) << QDate(2024, 3, 31);
    QTest::newRow("empty kind acts as 2") << QDate(2024, 3, 10) << "" << Last << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    // Year presets run from January to December whatever the kind, so a closing day of 25 or 5
    // shifts nothing.
    QTest::newRow("this year") << QDate(2024, 1, 15) << "0" << int(PeriodPreset::ThisYear) << QDate(2024, 1, 1)
                               << QDate(2024, 12, 31);
    QTest::newRow("last year") << QDate(2024, 1, 15) << "1.5" << int(PeriodPreset::LastYear) << QDate(2023, 1, 1)
                               << QDate(2023, 12, 31);
    QTest::newRow("custom") << QDate(2024, 1, 15) << "2" << int(PeriodPreset::Custom) << QDate(2024, 1, 15)
                            << QDate(2024, 1, 15);
    QTest::newRow("unlimited keeps the pickers") << QDate(2024, 1, 15) << "2" << int(PeriodPreset::Unlimited)
                                                 << QDate(2004, 1, 25) << QDate(2004, 1, 25);
}

void TestPeriods::presets()
{
    QFETCH(QDate, startup);
    QFETCH(QString, kind);
    QFETCH(int, preset);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    // The last argument stands for the pickers' current dates. No other row expects 2004-01-25, so
    // only the unlimited row can pass by handing them back.
    const PeriodDates d = SetPeriodDates(PeriodPreset(preset), kind, startup, {QDate(2004, 1, 25), QDate(2004, 1, 25)});
    QCOMPARE(d.Start, from);
    QCOMPARE(d.End, to);
}

void TestPeriods::lastMonthEndsBeforeThisMonth()
{
    QStringList kinds{QStringLiteral("2"), QStringLiteral("0")};
    for (int d = 1; d <= 28; ++d)
        kinds.append(QStringLiteral("1.%1").arg(d));
    // A common and a leap year give "1.28" both lengths of February, and each January makes the
    // start roll into the year before.
    for (int year : {2023, 2024})
        for (int month = 1; month <= 12; ++month)
            for (const QString &kind : kinds) {
                const QDate start(year, month, 15);
                const PeriodDates now = SetPeriodDates(PeriodPreset::ThisMonth, kind, start, {});
                const PeriodDates last = SetPeriodDates(PeriodPreset::LastMonth, kind, start, {});
                // Adjacent periods must leave no gap and no overlap, or a movement would be missed
                // or counted in both. For "1.28" in March 2023, last month ends on 28 February and
                // this month starts on 1 March.
                QVERIFY2(last.End.addDays(1) == now.Start, qPrintable(QStringLiteral("%1 %2").arg(start.toString(), kind)));
                QVERIFY(last.Start <= last.End);
                QVERIFY(now.Start <= now.End);
            }
}

void TestPeriods::filter()
{
    // The date literals are month first, and the leading AND and trailing space let the text be
    // joined into a longer WHERE clause.
    QCOMPARE(GetPeriodFilter(QStringLiteral("TB_PRODUCT_OUT"), false, QDate(2024, 1, 1), QDate(2024, 1, 31)),
             std::optional<QString>(QStringLiteral("AND TB_PRODUCT_OUT.Date Between #01-01-2024# And #01-31-2024# ")));
    // With the flag set the given dates are replaced by the widest bounds, written year first.
    QCOMPARE(GetPeriodFilter(QStringLiteral("TB_PRODUCT_IN"), true, QDate(2024, 1, 1), QDate(2024, 1, 1)),
             std::optional<QString>(QStringLiteral("AND TB_PRODUCT_IN.Date Between #1601-01-01# And #9999-12-31# ")));
    QVERIFY(!GetPeriodFilter(QStringLiteral("TB_PRODUCT_SCRAP"), false, QDate(2024, 1, 2), QDate(2024, 1, 1)));
    // Reversed dates give no condition even when the flag would have ignored them, so callers must
    // handle an empty optional in both modes.
    QVERIFY(!GetPeriodFilter(QStringLiteral("TB_PRODUCT_SCRAP"), true, QDate(2024, 1, 2), QDate(2024, 1, 1)));
}

QTEST_GUILESS_MAIN(TestPeriods)
#include "tst_periods.moc"
