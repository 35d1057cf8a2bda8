// Booking a stock-in line in both schemes, all or nothing, and the current note's list.
#include "db/app_state.h"
#include "db/data_access.h"
#include "stockin/stock_in_booking.h"
#include "movements/stock_in_list.h"
#include "stockin/store_codes.h"
#include "platform/clock.h"
#include "tests/support/stock_fixture.h"

#include <QSet>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

// Books lines through BookStockInLine against a fixture database and reads the tables back, in the
// barcode scheme (one row for the whole quantity) and the store-code scheme (one row of amount 1
// per unit). The tests take their input from line() and compare the stock-in rows, the stock rows
// and the day's counter in TB_STORECODE. A failed or killed booking must leave no part of its
// line, while the counter row outlives the line's transaction. The last two tests read the
// stock-in table through ListLastIn and GetPreSupplier. The fixture starts with three stock-in
// rows, so a first booking gets InID 4.
class TestStockInBooking : public QObject {
    Q_OBJECT
private slots:
    void barcodeRowColumnByColumn();
    void inThenOut();
    void storeCodeUnits();
    void storeCodeCounterFull();
    void yesterdaysAndTodaysWorkstationsKeepTheirOwnCounters();
    // Qt Test finds the table of a test by the suffix _data and runs the test once per row, so the
    // two names have to change together.
    void failureRollsBackAndJumps_data();
    void failureRollsBackAndJumps();
    void killedProcessLeavesAllOrNothing();
    void noteListing();
    void preSupplier();
};

namespace {
// Used both as the line's date and as the start day given to BookStockInLine. The counter queries
// spell the same day out as '2024-01-05 00:00:00', so a change here has to be made there too.
const QDate kDay(2024, 1, 5);

// The spaces around some texts show which fields are trimmed on booking: note number, invoice, lot
// and location lose them, CheckIn keeps them.
StockInLine line(double amount, bool storeCode = false)
{
    StockInLine l;
    l.Date = kDay;
    l.SerialNumber = QStringLiteral(" 20240105001 ");
    l.SupplierID = StockFixture::Supplier;
    l.InvoiceNumber = QStringLiteral(" FP-7 ");
    l.ProductID = StockFixture::Glucose;
    l.Lot = QStringLiteral(" L99 ");
    l.ExpDate = QDate(2025, 7, 1);
    l.Amount = amount;
    l.UnitPrice = 12.5;
    l.Location = QStringLiteral(" 冰箱3 ");
    l.UserID = StockFixture::Clerk;
    l.CheckIn = QStringLiteral(" 合格 ");
    l.ArrivalTemp = QStringLiteral("4℃");
    l.AmbientTemp = QStringLiteral("22℃");
    l.Appearance = QStringLiteral("完好");
    l.Packing = QStringLiteral("无破损");
    l.StoreCodeScheme = storeCode;
    return l;
}

// Takes the first row of the result. value(0) gives an empty list when nothing was found, so a
// missing row shows up as a failed comparison and not as an out-of-range access.
QStringList rowTexts(StockFixture &f, const QString &sql)
{
    QStringList out;
    for (const QVariant &v : f.rows(sql).rows.value(0))
        out.append(db::DisplayText(v));
    return out;
}
} // namespace

void TestStockInBooking::barcodeRowColumnByColumn()
{
    StockFixture f;
    const StockInResult r = BookStockInLine(line(2.5), kDay);
    QVERIFY(r.Ok);
    QCOMPARE(r.FirstInID, 4);
    // The list follows the table's column order, so a column added or moved in TB_PRODUCT_IN
    // breaks it. The empty text after " 合格 " is the store code, which this scheme leaves unset.
    QCOMPARE(rowTexts(f, QStringLiteral("SELECT * FROM TB_PRODUCT_IN WHERE InID = 4")),
             (QStringList{"4", "2024-01-05", "20240105001", "1", "FP-7", "1", "L99", "2025-07-01", "2.5", "12.5", "冰箱3",
                          "2", "2024-01-05 10:20:34", "False", "", " 合格 ", "", "4℃", "22℃", "完好", "无破损"}));
    QCOMPARE(rowTexts(f, QStringLiteral("SELECT * FROM TB_INVENTORY WHERE InID = 4")), (QStringList{"4", "2.5", "4"}));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
    // The barcode scheme never touches the store-code counter.
    QCOMPARE(f.count(QStringLiteral("TB_STORECODE")), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE")).toLongLong(), 100124);
}

void TestStockInBooking::inThenOut()
{
    StockFixture f;
    StockInLine l = line(3);
    // With Out set, one call books the line in and straight out again, using a separate date and
    // note number for the stock-out row.
    l.Out = InThenOut{QDate(2024, 1, 6), QStringLiteral(" 20240105009 "), QStringLiteral(" 生化组 "), QStringLiteral("张三 ")};
    const StockInResult r = BookStockInLine(l, kDay);
    QVERIFY(r.Ok);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InID = 4")), 1);
    // The whole quantity has left, so there must be no stock row for the line, not even one with
    // amount 0.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID = 4")), 0);
    QCOMPARE(rowTexts(f, QStringLiteral("SELECT * FROM TB_PRODUCT_OUT")),
             (QStringList{"1", "2024-01-06", "20240105009", "生化组", "张三", "3", "12.5", "4", "2", "2024-01-05 10:20:34",
                          "False", ""}));
    // The store-code scheme ignores the box.
    l.StoreCodeScheme = true;
    QVERIFY(BookStockInLine(l, kDay).Ok);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 1);
    // Three stock rows from the fixture plus one per unit of the second booking; the first booking
    // left none.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY")), 3 + 3);
}

void TestStockInBooking::storeCodeUnits()
{
    StockFixture f;
    StockInResult r = BookStockInLine(line(200, true), kDay);
    QVERIFY(r.Ok);
    QCOMPARE(r.FirstInID, 4);
    QCOMPARE(r.Units, 200);
    // One row per unit, consecutive numbers and codes, each with its own stock row of 1.
    const db::ResultSet rs = f.rows(QStringLiteral(
        "SELECT i.InID, i.Amount, i.StoreCode, i.SerialNumber, s.InventoryID, s.Amount FROM TB_PRODUCT_IN i "
        "INNER JOIN TB_INVENTORY s ON s.InID = i.InID WHERE i.InID >= 4 ORDER BY i.InID"));
    QCOMPARE(rs.rows.size(), 200);
    // Row k ties the three sequences together: k = 0 is InID 4 with counter 100001, k = 199 is
    // InID 203 with counter 100200. A gap or a swapped pair in any of them fails here.
    for (int k = 0; k < 200; ++k) {
        const QVariantList &row = rs.rows[k];
        QCOMPARE(row[0].toInt(), 4 + k);
        QCOMPARE(row[1].toDouble(), 1.0);
        QCOMPARE(row[2].toString(), MakeStoreCode(kDay, 100001 + k));
        QCOMPARE(row[3].toString(), QStringLiteral("20240105001"));
        QCOMPARE(row[4].toInt(), 4 + k);
        QCOMPARE(row[5].toDouble(), 1.0);
    }
    // A literal beside the computed codes, so that an error in MakeStoreCode cannot hide by
    // appearing on both sides of the comparison.
    QCOMPARE(rs.rows[0][2].toString(), QStringLiteral("2401051000014"));
    QCOMPARE(rowTexts(f, QStringLiteral("SELECT * FROM TB_PRODUCT_IN WHERE InID = 203")),
             (QStringList{"203", "2024-01-05", "20240105001", "1", "FP-7", "1", "L99", "2025-07-01", "1", "12.5", "冰箱3", "2",
                          "2024-01-05 10:20:34", "False", "", " 合格 ", MakeStoreCode(kDay, 100200), "4℃", "22℃", "完好",
                          "无破损"}));
    // Today's counter row holds the last counter used; yesterday's stays beside it, untouched.
    QCOMPARE(f.count(QStringLiteral("TB_STORECODE")), 2);
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 100200);
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-04 00:00:00'")).toLongLong(), 100124);
    // A second booking on the same day goes on from the stored counter: 100200 was the last one
    // used, so these two units take 100201 and 100202 under InIDs 204 and 205.
    r = BookStockInLine(line(2, true), kDay);
    QVERIFY(r.Ok);
    QCOMPARE(f.value(QStringLiteral("SELECT StoreCode FROM TB_PRODUCT_IN WHERE InID = 204")).toString(),
             MakeStoreCode(kDay, 100201));
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 100202);
    // A fractional quantity never reaches the table.
    r = BookStockInLine(line(2.5, true), kDay);
    QVERIFY(!r.Ok);
    QCOMPARE(r.RefusalText, 1241);
    // Three fixture rows, 200 units and 2 units; the refused line adds nothing.
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), 3 + 202);
}

void TestStockInBooking::storeCodeCounterFull()
{
    StockFixture f;
    // Moves the fixture's single counter row to today. Ten more units would need counters up to
    // 1000000, one digit too many for the code's six-digit counter.
    f.exec(QStringLiteral("UPDATE TB_STORECODE SET SDate = '2024-01-05 00:00:00', Code = 999990"));
    const StockInResult r = BookStockInLine(line(10, true), kDay);
    QVERIFY(!r.Ok);
    QCOMPARE(r.RefusalText, 1249);
    // A refusal carries a text number and no Error; a database failure sets Error. Callers can
    // tell the two apart by this.
    QVERIFY(!r.Error);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), 3);
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 999990);
    // Nine units end exactly on 999999, so the last counter is still usable, and the refusal
    // before it used none up.
    QVERIFY(BookStockInLine(line(9, true), kDay).Ok);
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 999999);
}

// One workstation still on yesterday's start date, one started today, booking in turn: neither
// resets the other's counter, so no code is handed out twice and no line is refused.
void TestStockInBooking::yesterdaysAndTodaysWorkstationsKeepTheirOwnCounters()
{
    StockFixture f;
    const QDate yesterday = kDay.addDays(-1);
    // A third row, older than both working days. It has to be gone at the end, while the rows of 4
    // and 5 January must survive each other's bookings.
    f.exec(QStringLiteral("INSERT INTO TB_STORECODE (SDate, Code) VALUES ('2024-01-02 00:00:00', 100050)"));
    for (int round = 0; round < 4; ++round) {
        for (const QDate &day : {yesterday, kDay}) {
            const StockInResult r = BookStockInLine(line(3, true), day);
            QVERIFY2(r.Ok, qPrintable(QStringLiteral("round %1, %2").arg(round).arg(day.toString(Qt::ISODate))));
        }
    }
    const db::ResultSet codes = f.rows(QStringLiteral("SELECT StoreCode FROM TB_PRODUCT_IN WHERE StoreCode IS NOT NULL"));
    QSet<QString> unique;
    for (const QVariantList &row : codes.rows)
        unique.insert(row.value(0).toString());
    // Two store codes come with the fixture; four rounds of two days with three units add 24.
    QCOMPARE(codes.rows.size(), 2 + 4 * 2 * 3);
    QCOMPARE(unique.size(), codes.rows.size());
    // Each day's codes run on from its own counter; only the row older than yesterday went.
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-04 00:00:00'")).toLongLong(), 100124 + 12);
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 100000 + 12);
    QCOMPARE(f.count(QStringLiteral("TB_STORECODE")), 2);

    // A day's row made again (deleted by a workstation two days on) starts above the day's codes.
    f.exec(QStringLiteral("DELETE FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'"));
    // The day's codes ran up to 100012, so the new counter row must take its start from the codes
    // in TB_PRODUCT_IN. Starting again at 100001 would hand out codes already in use.
    const StockInResult again = BookStockInLine(line(1, true), kDay);
    QVERIFY(again.Ok);
    QCOMPARE(f.value(QStringLiteral("SELECT StoreCode FROM TB_PRODUCT_IN WHERE InID = ?"), {again.FirstInID}).toString(),
             MakeStoreCode(kDay, 100013));
}

void TestStockInBooking::failureRollsBackAndJumps_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("acceptance text over 100") << "long";
    QTest::newRow("store code taken") << "taken";
    QTest::newRow("caller's statement fails") << "extra";
}

void TestStockInBooking::failureRollsBackAndJumps()
{
    QFETCH(QString, fault);
    StockFixture f;
    // The seconds decide where the counter jumps after a failure: 37 ends in 7, which is doubled
    // to 77 and gives 770001.
    platform::setFixedNow(QDateTime(kDay, QTime(10, 20, 37)));
    StockInLine l = line(5, true);
    StockInExtra extra;
    if (fault == QLatin1String("long"))
        l.Packing = QString(101, QLatin1Char('x'));
    if (fault == QLatin1String("taken")) { // another workstation took the third code after the day's row was made
        // The day's row has to exist before the foreign code is added. Made afterwards, it would
        // start above 100003 and nothing would collide. As it is, the five units want 100001 to
        // 100005 and the third one hits the taken code, with two units already written.
        EnsureStoreCodeDay(kDay);
        f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105077"), 1, 1, kDay, 1, MakeStoreCode(kDay, 100003));
    }
    // The extra callback runs inside the line's transaction, so its failing statement has to undo
    // rows that were themselves written without error.
    if (fault == QLatin1String("extra"))
        extra = [](db::Connection &c, qint32) { c.execute(QStringLiteral("UPDATE TB_NOPE SET x = 1")); };
    // Counted after the fault is set up, because the "taken" case adds a row of its own that must
    // not be mistaken for a leftover.
    const qint64 inRows = f.count(QStringLiteral("TB_PRODUCT_IN"));
    const qint64 stockRows = f.count(QStringLiteral("TB_INVENTORY"));
    const StockInResult r = BookStockInLine(l, kDay, extra);
    QVERIFY(!r.Ok);
    QVERIFY(r.Error);
    if (fault == QLatin1String("long"))
        QVERIFY2(r.Error->Description.contains(QLatin1String("Packing")), qPrintable(r.Error->Description));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), inRows);
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY")), stockRows);
    QVERIFY(r.CounterJumped);
    // The jumped counter is still there although the line was rolled back, so a retry starts well
    // away from the codes that failed.
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 770001);
    // A transaction left open here would swallow the next booking on the same connection.
    QVERIFY(!StockConnection().inTransaction());
    // The next line goes on from the jumped counter.
    const StockInResult next = BookStockInLine(line(1, true), kDay);
    QVERIFY(next.Ok);
    QCOMPARE(f.value(QStringLiteral("SELECT StoreCode FROM TB_PRODUCT_IN WHERE InID = ?"), {next.FirstInID}).toString(),
             MakeStoreCode(kDay, 770002));
}

void TestStockInBooking::killedProcessLeavesAllOrNothing()
{
    StockFixture f;
    // Closed before the fork so that parent and child do not share one open database connection;
    // each opens its own when it next needs one.
    CloseAll();
    const pid_t child = fork();
    if (child == 0) {
        // Dies with every row of the line written but before the commit.
        BookStockInLine(line(200, true), kDay, [](db::Connection &, qint32) { _exit(3); });
        // Reached if the booking returns without calling the callback. The different exit code
        // tells that apart, and the child never runs on into the parent's checks.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 3);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), 3);
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY")), 3);
    // The day's counter row was made before the line's transaction began; the line itself is gone.
    QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 100000);
    // The same line goes through afterwards, so the dead process left behind no lock and no
    // half-used numbers.
    QVERIFY(BookStockInLine(line(200, true), kDay).Ok);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), 203);
}

void TestStockInBooking::noteListing()
{
    StockFixture f;
    NoteListing empty = ListLastIn(20240105001LL);
    QCOMPARE(empty.LineCount, 0);
    QCOMPARE(empty.Total.units(), 0);
    QCOMPARE(empty.LabTip, QStringLiteral("共0条，金额合计：0.00"));
    // Even an empty note brings its full set of column names, so a grid can be laid out without
    // rows.
    QCOMPARE(empty.Rows.names.size(), 27);

    // This note gets two lines that count, 2 × 1250.50 and 1 × 3.00, together 2,504.00. The rows
    // after them must stay out: one cancelled, one whose supplier 77 does not exist, one on
    // another note.
    f.addIn(StockFixture::Glucose, 2, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 1250.5);
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 3);
    const qint32 cancelled = f.addIn(StockFixture::Urea, 7, QDate(2025, 1, 1), QStringLiteral("20240105001"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {cancelled});
    const qint32 noSupplier = f.addIn(StockFixture::Urea, 9, QDate(2025, 1, 1), QStringLiteral("20240105001"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET SupplierID = 77 WHERE InID = ?"), {noSupplier});
    f.addIn(StockFixture::Urea, 5, QDate(2025, 1, 1), QStringLiteral("20240105002"));

    const NoteListing l = ListLastIn(20240105001LL);
    QCOMPARE(l.LineCount, 2);
    QCOMPARE(l.Total.standardText(), QStringLiteral("2,504.00"));
    QCOMPARE(l.LabTip, QStringLiteral("共2条，金额合计：2,504.00"));
    // Newest first, "Standard" texts.
    QCOMPARE(l.Rows.rows[0][0].toInt(), 5);
    QCOMPARE(l.Rows.rows[1][6].toString(), QStringLiteral("2.00"));
    QCOMPARE(l.Rows.rows[1][9].toString(), QStringLiteral("2,501.00"));
    QCOMPARE(l.Rows.names.value(9), QStringLiteral("SUM"));
}

void TestStockInBooking::preSupplier()
{
    StockFixture f;
    PreSupplier p = GetPreSupplier();
    QVERIFY(p.Found);
    QCOMPARE(p.SupplierID, 1);
    QCOMPARE(p.Location, QStringLiteral("冰箱2"));
    // The newest row is cancelled, the one before has no supplier row: the one before that counts.
    const qint32 a = f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET SupplierID = 2, Location = '柜A' WHERE InID = ?"), {a});
    const qint32 b = f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET SupplierID = 77 WHERE InID = ?"), {b});
    const qint32 c = f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {c});
    // Going back from the newest row, c is cancelled and b has no matching supplier, so a answers
    // with supplier 2 and its own location.
    p = GetPreSupplier();
    QCOMPARE(p.SupplierID, 2);
    QCOMPARE(p.Supplier, QStringLiteral("样例供应商"));
    QCOMPARE(p.Location, QStringLiteral("柜A"));
    f.exec(QStringLiteral("DELETE FROM TB_PRODUCT_IN"));
    // With no stock-in rows left the result is marked as not found, so Found has to be tested
    // before the other fields are used.
    QVERIFY(!GetPreSupplier().Found);
}

// Runs the tests under QCoreApplication, without a display. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStockInBooking)
#include "tst_stock_in_booking.moc"
