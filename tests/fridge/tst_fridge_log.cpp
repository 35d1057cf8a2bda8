// Fridges, the day record and the yearly lists, on a keyed stock database of the current form.
#include "db/data_access.h"
#include "db/errors.h"
#include "fridge/fridge_log.h"
#include "tests/support/fixture.h"

#include <QTest>

using namespace fridge;

namespace {

// One reading row as inserted by an older version: only the temperature part.
QString oldRow(int id, int fridgeId, int userId, const QString &date, const QString &t1)
{
    // The date must come as yyyy-MM-dd because the time is appended to it here. The last arg call
    // fills %4 and %5 in one pass, so a percent sign inside the date is not taken for a
    // placeholder. The humidity unit and H columns are not named, so the row says nothing about
    // them.
    return QStringLiteral("INSERT INTO TB_FRIDGE_TEMPERATURE (TemperatureID, FridgeID, UserID, EnterDate, "
                          "TemperatureUnit, T1) VALUES (%1, %2, %3, '%4 00:00:00', 'C', '%5')")
        .arg(id)
        .arg(fridgeId)
        .arg(userId)
        .arg(date, t1);
}

// A day with both units filled and all slots empty. SaveDayRecord refuses a day whose unit is
// blank, so tests start from this and fill in only the slots they are about.
DayRecord units()
{
    DayRecord d;
    d.temperatureUnit = QStringLiteral("℃");
    d.humidityUnit = QStringLiteral("RH%");
    return d;
}

// Reads through the stock connection directly, past the fridge functions, so a test sees what was
// really stored. Values stand in the order of the SELECT.
QList<QVariantList> rowsOf(const QString &sql)
{
    return StockConnection().query(sql).rows;
}

} // namespace

// Qt Test runs each _data slot first and then its partner once for each row. Every test that needs
// the database makes a TempProgram and a stock of its own, so rows and numbers never carry over
// from one test to the next.
class TestFridgeLog : public QObject {
    Q_OBJECT
private slots:
    void slotText_data();
    void slotText();
    void readSlot_data();
    void readSlot();
    void dayRoundTrip();
    void secondSaveUpdatesFirstRow();
    void oldDuplicatesTakeLowestNumber();
    void rowWithoutHumidityColumns();
    void refusedDayWritesNothing_data();
    void refusedDayWritesNothing();
    void fridgeNumbering();
    void fridgeRenameAndDelete();
    void yearLists();
};

// A slot is stored as time, bar, reading. Both parts are trimmed, and if either is then empty the
// whole slot is null.
void TestFridgeLog::slotText_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("reading");
    // QVariant rather than QString, so that a null column can be told from an empty text.
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("both") << "8:30" << "5.2" << QVariant(QStringLiteral("8:30|5.2"));
    QTest::newRow("trimmed") << " 8:30 " << "\t5.2 " << QVariant(QStringLiteral("8:30|5.2"));
    QTest::newRow("no time") << "" << "5.2" << QVariant();
    QTest::newRow("no reading") << "8:30" << "" << QVariant();
    QTest::newRow("spaces only") << "   " << "5.2" << QVariant();
    // Neither part has to be a clock time or a number; only emptiness counts here.
    QTest::newRow("any text") << "早上" << "偏高" << QVariant(QStringLiteral("早上|偏高"));
}

void TestFridgeLog::slotText()
{
    QFETCH(QString, time);
    QFETCH(QString, reading);
    QFETCH(QVariant, stored);
    QCOMPARE(SlotText(time, reading), stored);
}

// The way back from the stored text, including forms that SlotText would not produce from a plain
// time and reading.
void TestFridgeLog::readSlot_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("reading");
    QTest::newRow("slot") << QVariant(QStringLiteral("8:30|5.2")) << "8:30" << "5.2";
    // The time is what stands before the first bar and the reading what follows the last, so the
    // 30 in the middle lands in neither.
    QTest::newRow("two bars") << QVariant(QStringLiteral("8|30|5")) << "8" << "5";
    // Without a bar the whole text counts as the reading and the time stays empty.
    QTest::newRow("no bar") << QVariant(QStringLiteral("5.2")) << "" << "5.2";
    QTest::newRow("null") << QVariant() << "" << "";
}

void TestFridgeLog::readSlot()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, time);
    QFETCH(QString, reading);
    const Reading r = ReadSlot(stored);
    QCOMPARE(r.time, time);
    QCOMPARE(r.value, reading);
}

// Saves one day that holds each combination of filled and empty boxes, checks the raw columns,
// then loads it again. Index k of the arrays belongs to columns T(k+1) and H(k+1), so index 11 is
// T12 and H12.
void TestFridgeLog::dayRoundTrip()
{
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"));
    const QDate day(2025, 3, 9);
    QVERIFY(!LoadDayRecord(1, day));

    DayRecord d = units();
    d.times[0] = QStringLiteral("8:30");
    d.temperatures[0] = QStringLiteral("4.5");
    d.humidities[0] = QStringLiteral("45");
    d.times[1] = QStringLiteral("12:00"); // time and humidity only
    d.humidities[1] = QStringLiteral("50");
    d.temperatures[2] = QStringLiteral("5"); // a reading without time is not stored
    d.times[11] = QStringLiteral("20:00");
    d.temperatures[11] = QStringLiteral("-18");
    // The returned DayProblem tests true when the day was refused, so the negation means it was
    // saved. The 7 is the user's number.
    QVERIFY(!SaveDayRecord(1, day, 7, d));
    // Saving must leave the shared recordset closed; the same is checked after the loads below.
    QVERIFY(!SharedRecordset().IsOpen());

    // Columns by position: 0 to 4 are number, fridge, user, date and temperature unit, 5 to 16 are
    // T1 to T12, 17 is the humidity unit, 18 to 29 are H1 to H12. Index 11 of the temperatures is
    // therefore column 5 + 11 = 16.
    const QList<QVariantList> rows = rowsOf(QStringLiteral("SELECT * FROM TB_FRIDGE_TEMPERATURE"));
    QCOMPARE(rows.size(), 1);
    const QVariantList &r = rows[0];
    QCOMPARE(r[0].toInt(), 1);
    QCOMPARE(r[1].toInt(), 1);
    QCOMPARE(r[2].toInt(), 7);
    // The day is stored as a date with the time at midnight; the times of the readings live only
    // in the slots.
    QCOMPARE(r[3].toDateTime(), QDateTime(day, QTime(0, 0)));
    QCOMPARE(r[4].toString(), QStringLiteral("℃"));
    QCOMPARE(r[5].toString(), QStringLiteral("8:30|4.5"));
    // T2 is null because row 2 has a time but no temperature, T3 because row 3 has a temperature
    // but no time.
    QVERIFY(r[6].isNull());
    QVERIFY(r[7].isNull());
    QCOMPARE(r[16].toString(), QStringLiteral("20:00|-18"));
    QCOMPARE(r[17].toString(), QStringLiteral("RH%"));
    QCOMPARE(r[18].toString(), QStringLiteral("8:30|45"));
    QCOMPARE(r[19].toString(), QStringLiteral("12:00|50"));
    QVERIFY(r[29].isNull());

    const std::optional<DayRecord> back = LoadDayRecord(1, day);
    QVERIFY(back);
    // T2 is null, so this time can only have come from H2.
    QCOMPARE(back->times[1], QStringLiteral("12:00"));
    QCOMPARE(back->temperatures[1], QString());
    QCOMPARE(back->humidities[1], QStringLiteral("50"));
    // The 5 entered without a time is gone after the save, although the save reported no problem.
    QCOMPARE(back->temperatures[2], QString());
    QCOMPARE(back->temperatures[11], QStringLiteral("-18"));
    // Both fridge and date must match; a row for one of them alone is not returned.
    QVERIFY(!LoadDayRecord(2, day));
    QVERIFY(!LoadDayRecord(1, day.addDays(1)));
    QVERIFY(!SharedRecordset().IsOpen());

    // A time stored with the humidity replaces the one stored with the temperature.
    StockConnection().execute(QStringLiteral("UPDATE TB_FRIDGE_TEMPERATURE SET H1 = '8:35|46'"));
    QCOMPARE(LoadDayRecord(1, day)->times[0], QStringLiteral("8:35"));
    // Only the time is taken over from the humidity slot; the temperature still comes from T1.
    QCOMPARE(LoadDayRecord(1, day)->temperatures[0], QStringLiteral("4.5"));
}

// A fridge has one row for a day: SaveDayRecord looks for it by fridge and date and updates it if
// found. Only a day without a row gets a new number.
void TestFridgeLog::secondSaveUpdatesFirstRow()
{
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"));
    const QDate day(2025, 3, 9);
    DayRecord d = units();
    d.times[0] = QStringLiteral("8:30");
    d.temperatures[0] = QStringLiteral("4.5");
    d.humidities[0] = QStringLiteral("45");
    QVERIFY(!SaveDayRecord(3, day.addDays(-1), 1, d)); // number 1, another day
    QVERIFY(!SaveDayRecord(3, day, 1, d));             // number 2
    // An emptied box must clear its column; if the update skipped empty slots, the old 4.5 would
    // survive in T1.
    d.temperatures[0].clear();                          // erased in the panel
    d.temperatureUnit = QStringLiteral("  F ");
    QVERIFY(!SaveDayRecord(3, day, 2, d)); // another user saves the same day again

    // The date literal has the month first, so this is 9 March, not 3 September.
    const QList<QVariantList> rows =
        rowsOf(QStringLiteral("SELECT TemperatureID, UserID, EnterDate, TemperatureUnit, T1, H1 FROM "
                              "TB_FRIDGE_TEMPERATURE WHERE EnterDate = #03-09-2025#"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toInt(), 2);
    // The row keeps the user who first saved the day, though user 2 saved it last.
    QCOMPARE(rows[0][1].toInt(), 1);
    QCOMPARE(rows[0][2].toDateTime().date(), day);
    QCOMPARE(rows[0][3].toString(), QStringLiteral("F"));
    QVERIFY(rows[0][4].isNull());
    // The time is still there for the humidity, so H1 stays while T1 is null.
    QCOMPARE(rows[0][5].toString(), QStringLiteral("8:30|45"));
}

// When a day has two rows, load and save must pick the same one, the lowest number. Otherwise a
// saved change would not show at the next load. Number 7 is listed first so that a pick by order
// of insertion would fail.
void TestFridgeLog::oldDuplicatesTakeLowestNumber()
{
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"), {oldRow(7, 1, 1, "2024-05-01", "9:00|7"),
                                                oldRow(3, 1, 1, "2024-05-01", "9:00|3")});
    const QDate day(2024, 5, 1);
    QCOMPARE(LoadDayRecord(1, day)->temperatures[0], QStringLiteral("3"));
    DayRecord d = units();
    d.times[0] = QStringLiteral("9:00");
    d.temperatures[0] = QStringLiteral("4");
    QVERIFY(!SaveDayRecord(1, day, 1, d));
    const QList<QVariantList> rows =
        rowsOf(QStringLiteral("SELECT TemperatureID, T1 FROM TB_FRIDGE_TEMPERATURE ORDER BY TemperatureID"));
    // The save neither removes the second row nor changes it.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][1].toString(), QStringLiteral("9:00|4"));
    QCOMPARE(rows[1][1].toString(), QStringLiteral("9:00|7"));
}

void TestFridgeLog::rowWithoutHumidityColumns()
{
    // A row saved before the upgrade appended the humidity columns, carried through it.
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"), {oldRow(1, 1, 1, "2019-01-02", "8:00|4")});
    const std::optional<DayRecord> d = LoadDayRecord(1, QDate(2019, 1, 2));
    QVERIFY(d);
    QCOMPARE(d->temperatureUnit, QStringLiteral("C"));
    // A humidity unit that was never stored loads as an empty text, not as a default unit.
    QCOMPARE(d->humidityUnit, QString());
    QCOMPARE(d->times[0], QStringLiteral("8:00"));
    QCOMPARE(d->humidities[0], QString());

    // Such a day cannot be saved just as it was loaded, since the humidity unit is required even
    // when no humidity is entered.
    const DayProblem refused = SaveDayRecord(1, QDate(2019, 1, 2), 1, *d);
    QCOMPARE(refused.kind, DayProblem::NoHumidityUnit);
    DayRecord withUnit = *d;
    withUnit.humidityUnit = QStringLiteral("RH%");
    QVERIFY(!SaveDayRecord(1, QDate(2019, 1, 2), 1, withUnit));
    QCOMPARE(rowsOf(QStringLiteral("SELECT HumidityUnit, T1 FROM TB_FRIDGE_TEMPERATURE"))[0],
             (QVariantList{QStringLiteral("RH%"), QStringLiteral("8:00|4")}));
}

// The field column names the box to spoil: tu and hu are the units, t, v and h the time,
// temperature and humidity of a row. Rows count from 1 as in the message, and 0 stands for a unit,
// which has no row. The message column is only a part the full text must contain.
void TestFridgeLog::refusedDayWritesNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");
    using P = DayProblem;
    QTest::newRow("no temperature unit") << "tu" << 0 << " " << int(P::NoTemperatureUnit)
                                         << int(P::TemperatureUnitBox) << "温度单位不能为空！";
    QTest::newRow("no humidity unit") << "hu" << 0 << "" << int(P::NoHumidityUnit) << int(P::HumidityUnitBox)
                                      << "湿度单位不能为空！";
    QTest::newRow("bar in time") << "t" << 3 << "8|30" << int(P::BarInBox) << int(P::TimeBox) << "第3行";
    QTest::newRow("bar in humidity") << "h" << 12 << "4|5" << int(P::BarInBox) << int(P::HumidityBox) << "第12行";
    // One character over the 50 that the message names.
    QTest::newRow("humidity unit 51") << "hu" << 0 << QString(51, 'x') << int(P::TooLong)
                                      << int(P::HumidityUnitBox) << "50";
    // Row 2 has the five-character time 10:01, so the slot is 5 + 1 + 95 = 101 characters. The
    // message names 99, the room that time and reading share once the bar is taken from 100.
    QTest::newRow("humidity slot 101") << "h" << 2 << QString(95, 'x') << int(P::TooLong) << int(P::HumidityBox)
                                       << "99";
    // Here 5 + 1 + 250 = 256, and the message names 254, which is 255 less the bar.
    QTest::newRow("temperature slot 256") << "v" << 5 << QString(250, 'x') << int(P::TooLong)
                                          << int(P::TemperatureBox) << "254";
}

// Fills all slots with values that would be accepted, then spoils one box, so that a refusal can
// only be due to that box.
void TestFridgeLog::refusedDayWritesNothing()
{
    QFETCH(QString, field);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(int, box);
    QFETCH(QString, message);
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"));
    p.makeRealTexts();
    DayRecord d = units();
    for (int k = 0; k < SlotCount; ++k) {
        // The remainder keeps each time at five characters (index 11 gives 10:01), which the
        // length rows of the table count on.
        d.times[k] = QStringLiteral("10:0%1").arg(k % 10);
        d.temperatures[k] = QStringLiteral("4");
        d.humidities[k] = QStringLiteral("40");
    }
    if (field == "tu")
        d.temperatureUnit = value;
    else if (field == "hu")
        d.humidityUnit = value;
    else if (field == "t")
        d.times[row - 1] = value;
    else if (field == "v")
        d.temperatures[row - 1] = value;
    else
        d.humidities[row - 1] = value;
    const DayProblem got = SaveDayRecord(1, QDate(2025, 1, 1), 1, d);
    QCOMPARE(int(got.kind), kind);
    QCOMPARE(int(got.box), box);
    QCOMPARE(got.row, row);
    QVERIFY2(ProblemText(got).contains(message), qPrintable(ProblemText(got)));
    // The good slots are not saved either: a refused day leaves no row at all.
    QCOMPARE(GetScalar(QStringLiteral("SELECT Count(*) FROM TB_FRIDGE_TEMPERATURE")), QStringLiteral("0"));
}

// A new fridge gets the number after the highest one in use, counting fridges and the readings
// left behind by deleted ones. LastAddedFridge tells which number that was.
void TestFridgeLog::fridgeNumbering()
{
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"));
    QCOMPARE(SaveFridge(true, 0, QStringLiteral("  4号冰箱 ")), FridgeSave::Saved);
    QCOMPARE(LastAddedFridge(), 1);
    QCOMPARE(SaveFridge(true, 0, QStringLiteral("4号冰箱")), FridgeSave::Saved); // labels may repeat
    QCOMPARE(LastAddedFridge(), 2);
    QCOMPARE(rowsOf(FridgeListStatement()),
             (QList<QVariantList>{{1, QStringLiteral("4号冰箱")}, {2, QStringLiteral("4号冰箱")}}));

    // Readings left by fridge 9, deleted under an older version, never pass to a new fridge.
    StockConnection().execute(oldRow(1, 9, 1, "2020-01-01", "8:00|4"));
    QCOMPARE(DeleteFridge(2), FridgeDelete::Deleted);
    QCOMPARE(SaveFridge(true, 0, QStringLiteral("B")), FridgeSave::Saved);
    // Only fridge 1 is left in the list, but a reading still names fridge 9, so the next number is
    // 9 + 1 = 10. Taking the number from the fridge table alone would give 2.
    QCOMPARE(LastAddedFridge(), 10);

    QCOMPARE(SaveFridge(true, 0, QStringLiteral("   ")), FridgeSave::EmptyLabel);
    QCOMPARE(SaveFridge(true, 0, QString(256, 'x')), FridgeSave::LabelTooLong);
    // 255 characters is the longest label accepted.
    QCOMPARE(SaveFridge(true, 0, QString(255, 'x')), FridgeSave::Saved);
    // Fridge 1, B and the long label; the two refused labels added nothing.
    QCOMPARE(GetScalar(QStringLiteral("SELECT Count(*) FROM TB_FRIDGE")), QStringLiteral("3"));
}

void TestFridgeLog::fridgeRenameAndDelete()
{
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"), {QStringLiteral("INSERT INTO TB_FRIDGE VALUES (1, 'A')"),
                                                QStringLiteral("INSERT INTO TB_FRIDGE VALUES (2, 'B')"),
                                                oldRow(1, 1, 1, "2020-01-01", "8:00|4")});
    p.makeRealTexts();
    QCOMPARE(SaveFridge(false, 1, QStringLiteral(" 冷藏 ")), FridgeSave::Saved);
    QCOMPARE(GetScalar(QStringLiteral("SELECT FridgeName FROM TB_FRIDGE WHERE FridgeID = 1")), QStringLiteral("冷藏"));
    QCOMPARE(SaveFridge(false, 1, QString()), FridgeSave::EmptyLabel);

    // A fridge with readings is kept, so its rows do not lose their fridge. Fridge 2 has none and
    // can go.
    QCOMPARE(DeleteFridge(1), FridgeDelete::HasReadings);
    QCOMPARE(DeleteFridge(2), FridgeDelete::Deleted);
    QCOMPARE(rowsOf(FridgeListStatement()), (QList<QVariantList>{{1, QStringLiteral("冷藏")}}));

    // Renaming a fridge whose row is gone fails, it does not report success.
    try {
        // Fridge 2 was deleted above, so the update finds no row, which must surface as an
        // AppError.
        SaveFridge(false, 2, QStringLiteral("C"));
        QFAIL("renaming a deleted fridge succeeded");
    } catch (const AppError &e) {
        QVERIFY(e.info().Description.contains(QStringLiteral("不存在")));
    }
    // The failed rename did not bring fridge 2 back as a new row either.
    QCOMPARE(GetScalar(QStringLiteral("SELECT Count(*) FROM TB_FRIDGE")), QStringLiteral("1"));
}

void TestFridgeLog::yearLists()
{
    TempProgram p;
    p.makeStockOfVersion(
        QStringLiteral("80"),
        {QStringLiteral("INSERT INTO TB_USER (UserID, UserName) VALUES (1, '张三')"),
         oldRow(1, 1, 1, "2025-02-01", "8:00|4"), oldRow(2, 1, 5, "2025-01-15", "8:00|5"), // user 5 is gone
         oldRow(3, 1, 1, "2024-12-31", "8:00|6"), oldRow(4, 2, 1, "2023-06-01", "8:00|7"),
         oldRow(5, 1, 1, "2025-03-01", "8:00|8"),
         QStringLiteral("UPDATE TB_FRIDGE_TEMPERATURE SET HumidityUnit = 'RH%', H12 = '20:00|55' WHERE TemperatureID = 5")});
    p.makeRealTexts();
    // The years come from the readings of all fridges, each once and ascending: 2023 has only a
    // reading of fridge 2.
    QCOMPARE(ComboItems(YearsStatement(), false), (QStringList{"2023", "2024", "2025"}));

    Recordset &desc = OpenYearList(ReadingKind::Temperature, 1, 2025, true);
    // Number, user name, date and unit, then twelve slots: 4 + 12 = 16, which puts T12 at index
    // 15.
    QCOMPARE(desc.FieldCount(), 16);
    QCOMPARE(desc.FieldName(1), QStringLiteral("UserName"));
    QCOMPARE(desc.FieldName(3), QStringLiteral("TemperatureUnit"));
    QCOMPARE(desc.FieldName(4), QStringLiteral("T1"));
    QCOMPARE(desc.FieldName(15), QStringLiteral("T12"));
    QStringList got;
    for (desc.MoveFirst(); !desc.Eof(); desc.MoveNext())
        got << desc.Text(0) + ' ' + desc.Text(1) + ' ' + desc.Text(2) + ' ' + desc.Text(4);
    // Newest first. User 5 has no row in the user table, yet reading 2 is listed with an empty
    // name, hence the two spaces. Readings 3 and 4 are left out, one for its year and one for its
    // fridge.
    QCOMPARE(got, (QStringList{"5 张三 2025-03-01 8:00|8", "1 张三 2025-02-01 8:00|4", "2  2025-01-15 8:00|5"}));

    Recordset &asc = OpenYearList(ReadingKind::Humidity, 1, 2025, false);
    QCOMPARE(asc.FieldName(3), QStringLiteral("HumidityUnit"));
    QCOMPARE(asc.FieldName(15), QStringLiteral("H12"));
    // Readings without any humidity are listed here too; only number 5 has one.
    QCOMPARE(asc.RecordCount(), 3);
    asc.MoveLast();
    QCOMPARE(asc.Text(0), QStringLiteral("5"));
    QCOMPARE(asc.Text(3), QStringLiteral("RH%"));
    QCOMPARE(asc.Text(15), QStringLiteral("20:00|55"));
    // 2023 is offered as a year, but its reading belongs to fridge 2, so the list for fridge 1 is
    // empty rather than an error.
    QCOMPARE(OpenYearList(ReadingKind::Temperature, 1, 2023, true).RecordCount(), 0);

    // The label goes into the title as it stands, spaces included.
    QCOMPARE(ExportTitle(QStringLiteral(" 4号 "), ReadingKind::Humidity), QStringLiteral(" 4号 湿度记录"));
    QCOMPARE(YearListLayout(ReadingKind::Temperature), QStringLiteral("FrmSetFridge_ShowTmprt"));
}

// No widgets are used, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestFridgeLog)
#include "tst_fridge_log.moc"
