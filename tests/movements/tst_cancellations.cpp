// Cancelling stock-in, stock-out and scrap rows: who may, what is refused, what stock comes back.
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "stockout/batch_out.h"
#include "movements/cancellations.h"
#include "stockout/lot_search.h"
#include "stockout/stock_out.h"
#include "tests/support/stock_fixture.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

// Every test builds its own StockFixture, where stock-in 1 starts with 10 units in stock row 1.
// Movements are booked through issue, undone through cancel or CancelIn, and then checked in the
// tables themselves, along with the messages the fixture recorded.
class TestCancellations : public QObject {
    Q_OBJECT
private slots:
    void ownerRule_data();
    void ownerRule();
    void stockGoesBack();
    void usedUpLotIsMadeAgain();
    void doubleCancelRestoresOnce_data();
    void doubleCancelRestoresOnce();
    void cancelInWhileIssued();
    void cancelledStockInGetsNothingBack();
    void restoredStockKeepsItsStoredForm();
    void randomIssuesUndoneLeaveTheNoteWhole_data();
    void randomIssuesUndoneLeaveTheNoteWhole();
};

namespace {
// A stock-out (or scrap) of `amount` from stock row `inventoryId`, booked as `userId`.
qint32 issue(qint32 inventoryId, double amount, qint32 userId, MovementKind kind = MovementKind::Out)
{
    // Reads the lot through the list query and PickLot, so the booked line carries the same lot
    // data as a row picked from the list.
    const db::ResultSet lot = ListLots({AllLotsQuery().Statement + QStringLiteral("WHERE TB_INVENTORY.InventoryID = ?"),
                                        {inventoryId}});
    const LotPick p = PickLot(kind, lot.rows.value(0));
    StockOutLine l;
    l.Kind = kind;
    l.Date = QDate(2024, 1, 5);
    l.SerialNumber = QStringLiteral("20240105001");
    l.Department = QStringLiteral("生化组");
    l.Handling = QStringLiteral("张三");
    l.Amount = amount;
    l.UnitPrice = 1;
    l.Lot = p.Lot;
    l.ProductID = p.ProductID;
    l.UserID = userId;
    const StockOutResult r = BookStockOutLine(l);
    // The helper returns a value, so QVERIFY, which leaves by a plain return, can't be used in it.
    // A booking that fails stops the whole program instead.
    if (!r.Ok)
        qFatal("issue failed");
    return r.RowID;
}

// Adds up every stock row of the stock-in. With no row left the sum is NULL, which reads as 0.
double stockOf(StockFixture &f, qint32 inId)
{
    return f.value(QStringLiteral("SELECT Sum(Amount) FROM TB_INVENTORY WHERE InID = ?"), {inId}).toDouble();
}

// The stock row of stock-in row inId (0 when the lot is used up).
qint32 stockRowOf(StockFixture &f, qint32 inId)
{
    return f.value(QStringLiteral("SELECT InventoryID FROM TB_INVENTORY WHERE InID = ?"), {inId}).toInt();
}

BatchHeader batchHeader()
{
    return {QDate(2024, 1, 5), QStringLiteral("20240105002"), QStringLiteral("免疫组"), QStringLiteral("李四")};
}

// Cancels as whoever is signed in at the moment. The listed amount is what a list would have
// shown, and stockGoesBack proves that it does not decide what is restored.
bool cancel(MovementKind kind, qint32 id, float listed = 0)
{
    return kind == MovementKind::Out ? CancelOut(CurrentUser(), id, QStringLiteral("管理员"), listed, QStringLiteral("葡萄糖测定试剂盒"))
                                     : CancelScrap(CurrentUser(), id, QStringLiteral("管理员"), listed, QStringLiteral("葡萄糖测定试剂盒"));
}
} // namespace

void TestCancellations::ownerRule_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("icon");
    QTest::newRow("stock-in") << "IN" << int(platform::Icon::Critical);
    QTest::newRow("stock-out") << "OUT" << int(platform::Icon::Critical);
    // A refused scrap shows the information icon, while the other two show the critical one.
    QTest::newRow("scrap") << "SCRAP" << int(platform::Icon::Information);
}

// The same cancellation is tried twice: the clerk is refused and nothing changes, then the
// administrator succeeds.
void TestCancellations::ownerRule()
{
    QFETCH(QString, table);
    QFETCH(int, icon);
    StockFixture f;
    // The administrator booked everything of the fixture; the clerk may not cancel it.
    const qint32 out = issue(1, 2, StockFixture::Admin);
    const qint32 scrap = issue(1, 1, StockFixture::Admin, MovementKind::Scrap);
    f.signIn(StockFixture::Clerk);
    // CurrentUser is read on each call, so the one lambda serves both sign-ins.
    auto run = [&] {
        // Stock-in 2 is used because nothing was issued from it here. Stock-in 1 has a live
        // stock-out and would be refused for that reason even to its owner.
        if (table == QLatin1String("IN"))
            return CancelIn(CurrentUser(), 2, QStringLiteral("管理员"), QStringLiteral("尿素"));
        if (table == QLatin1String("OUT"))
            return CancelOut(CurrentUser(), out, QStringLiteral("管理员"), 2, QString());
        return CancelScrap(CurrentUser(), scrap, QStringLiteral("管理员"), 1, QString());
    };
    QVERIFY(!run());
    const auto shown = f.dialogs.messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, GetText(1229) + QStringLiteral("李四") + GetText(1230) + QStringLiteral("管理员") + GetText(1231)
                                + QStringLiteral("\r\n\r\n") + GetText(1232));
    QCOMPARE(int(shown[0].icon), icon);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Cancel <> 0")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("Cancel <> 0")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP"), QStringLiteral("Cancel <> 0")), 0);
    // 10 less the 2 issued and the 1 scrapped: the refusal gave nothing back.
    QCOMPARE(stockOf(f, 1), 7.0);
    // A refusal must not leave a transaction open, or later bookings would become part of it.
    QVERIFY(!StockConnection().inTransaction());
    // An administrator may cancel anyone's row.
    f.signIn(StockFixture::Admin);
    QVERIFY(run());
}

void TestCancellations::stockGoesBack()
{
    StockFixture f;
    const qint32 out = issue(1, 7, StockFixture::Admin);
    QCOMPARE(stockOf(f, 1), 3.0);
    // The stored amount goes back, whatever the list showed.
    QVERIFY(cancel(MovementKind::Out, out, 99));
    // Had the listed 99 been used, the stock would be 3 + 99 = 102.
    QCOMPARE(stockOf(f, 1), 10.0);
    const QVariant when = f.value(QStringLiteral("SELECT CancelTime FROM TB_PRODUCT_OUT WHERE OutID = ?"), {out});
    // The time must match to the second, so it can't come from the machine's own clock.
    QCOMPARE(when.toDateTime(), QDateTime(QDate(2024, 1, 5), QTime(10, 20, 34)));
    const qint32 scrap = issue(1, 2, StockFixture::Admin, MovementKind::Scrap);
    QCOMPARE(stockOf(f, 1), 8.0);
    QVERIFY(cancel(MovementKind::Scrap, scrap));
    QCOMPARE(stockOf(f, 1), 10.0);
    // stockOf adds rows up and would not notice a second one, so this checks that the amounts went
    // back into the existing row.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID = 1")), 1);
}

void TestCancellations::usedUpLotIsMadeAgain()
{
    StockFixture f;
    const qint32 out = issue(1, 10, StockFixture::Admin);
    // Issuing all 10 removes the stock row instead of leaving it at 0, so the cancellation has no
    // row to add to.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID = 1")), 0);
    QVERIFY(cancel(MovementKind::Out, out));
    // The lot's stock row is made again, numbered above every other.
    QCOMPARE(f.value(QStringLiteral("SELECT InventoryID FROM TB_INVENTORY WHERE InID = 1")).toInt(), 4);
    QCOMPARE(stockOf(f, 1), 10.0);
}

void TestCancellations::doubleCancelRestoresOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("stock-out") << int(MovementKind::Out);
    QTest::newRow("scrap") << int(MovementKind::Scrap);
}

// The second attempt must be refused with its own message. Restoring the 4 twice would leave 14 in
// stock.
void TestCancellations::doubleCancelRestoresOnce()
{
    QFETCH(int, kind);
    StockFixture f;
    const qint32 id = issue(1, 4, StockFixture::Admin, MovementKind(kind));
    QVERIFY(cancel(MovementKind(kind), id));
    QVERIFY(!cancel(MovementKind(kind), id));
    QCOMPARE(f.dialogs.messages().last().text, GetText(1251));
    QCOMPARE(stockOf(f, 1), 10.0);
    QVERIFY(!cancel(MovementKind(kind), 999)); // no such row
    QVERIFY(!StockConnection().inTransaction());
}

// A live stock-out blocks the cancelling of its stock-in, whereas a live scrap does not. The test
// goes from the refusal to the success by undoing the two stock-outs.
void TestCancellations::cancelInWhileIssued()
{
    StockFixture f;
    const qint32 out = issue(1, 2, StockFixture::Admin);
    const qint32 scrap = issue(1, 1, StockFixture::Admin, MovementKind::Scrap);
    QVERIFY(!CancelIn(CurrentUser(), 1, QStringLiteral("管理员"), QStringLiteral("葡萄糖测定试剂盒")));
    QCOMPARE(f.dialogs.messages().last().text,
             QStringLiteral("葡萄糖测定试剂盒 ") + GetText(1233) + QStringLiteral("\r\n\r\n") + GetText(1234));
    QVERIFY(!StockConnection().inTransaction());
    // Nothing stays open after the refusal: the next booking is kept.
    const qint32 later = issue(1, 1, StockFixture::Admin);
    // 10 - 2 - 1 leaves 7, and the later issue takes it to 6.
    QCOMPARE(stockOf(f, 1), 6.0);
    QVERIFY(cancel(MovementKind::Out, out));
    QVERIFY(cancel(MovementKind::Out, later));
    // Only scrap is left: the stock-in may go, and its stock row with it; the scrap row stays live.
    QVERIFY(CancelIn(CurrentUser(), 1, QStringLiteral("管理员"), QString()));
    // The row still held 9 units, as the scrapped one had not come back; it goes whatever is left
    // in it.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID = 1")), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT Cancel FROM TB_PRODUCT_SCRAP WHERE ScrapID = ?"), {scrap}).toBool(), false);
    QVERIFY(!CancelIn(CurrentUser(), 1, QStringLiteral("管理员"), QString()));
    QCOMPARE(f.dialogs.messages().last().text, GetText(1251));
}

// The reverse order of a normal undo: the stock-in goes first, then the scrap booked from it.
// Giving the 3 units back would create stock for a delivery that no longer counts.
void TestCancellations::cancelledStockInGetsNothingBack()
{
    StockFixture f;
    const qint32 scrap = issue(1, 3, StockFixture::Admin, MovementKind::Scrap);
    QVERIFY(CancelIn(CurrentUser(), 1, QStringLiteral("管理员"), QString()));
    // The scrap row is cancelled; no stock row appears for the cancelled stock-in.
    QVERIFY(cancel(MovementKind::Scrap, scrap));
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID = 1")), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT Cancel FROM TB_PRODUCT_SCRAP WHERE ScrapID = ?"), {scrap}).toBool(), true);
}

void TestCancellations::restoredStockKeepsItsStoredForm()
{
    StockFixture f;
    const qint32 in = f.addIn(StockFixture::Urea, 10.5, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    const qint32 out = issue(stockRowOf(f, in), 10.3, StockFixture::Admin);
    // In double precision 10.5 - 10.3 would come out as 0.2 for this comparison. Single precision
    // holds 10.3 as about 10.3000002, hence 0.1999998.
    QCOMPARE(stockOf(f, in), 0.1999998); // single precision, as the issue figures it
    QVERIFY(cancel(MovementKind::Out, out));
    // Adding in double precision gives 0.1999998 + 10.3 = 10.4999998, which this comparison
    // rejects. The restored sum has to be brought back to the stored form, 10.5.
    QCOMPARE(stockOf(f, in), 10.5);
    // Used up and given back: the stock row made again holds the stored form too.
    const qint32 all = issue(stockRowOf(f, in), 10.5, StockFixture::Admin);
    QCOMPARE(stockRowOf(f, in), 0);
    QVERIFY(cancel(MovementKind::Out, all));
    QCOMPARE(stockOf(f, in), 10.5);
    // A trace of rounding left in the stock would make the note look partly used, and it could not
    // be booked as a batch.
    QVERIFY(BatchNoteIsWhole(QStringLiteral("20240105009")));
    const BatchResult r = BookBatchOut(QStringLiteral("20240105009"), batchHeader(), StockFixture::Admin);
    QVERIFY(r.Ok);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT WHERE OutID = ?"), {r.FirstOutID}).toDouble(), 10.5);
}

void TestCancellations::randomIssuesUndoneLeaveTheNoteWhole_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<double>("received");
    // 10.5 has an exact binary form; 37.33, 1234.56 and 0.7 have none, so repeated adding and
    // subtracting has rounding errors to build up.
    QTest::newRow("a") << 1u << 10.5;
    QTest::newRow("b") << 7u << 37.33;
    QTest::newRow("c") << 42u << 1234.56;
    QTest::newRow("d") << 2024u << 0.7;
}

// Up to 40 random issues and cancellations, then everything still live is undone. Whatever the
// path, the stock must end at the received amount.
void TestCancellations::randomIssuesUndoneLeaveTheNoteWhole()
{
    QFETCH(quint32, seed);
    QFETCH(double, received);
    StockFixture f;
    const qint32 in = f.addIn(StockFixture::Urea, received, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    // A fixed seed repeats the same steps in every run, so a failure can be reproduced.
    QRandomGenerator rnd(seed);
    QList<QPair<qint32, MovementKind>> live;
    for (int step = 0; step < 40; ++step) {
        const qint32 row = stockRowOf(f, in);
        // Listed stock in hundredths, as the pick reads it.
        const qint64 listed = row ? qint64(std::llround(StandardValue(stockOf(f, in)) * 100)) : 0;
        // With stock left, an issue is forced when there is nothing to cancel and otherwise
        // happens two times in three.
        if (listed > 0 && (live.isEmpty() || rnd.bounded(3) > 0)) {
            // Between one hundredth and the whole listed stock: 0.7 is 70 hundredths, so 0.01 to
            // 0.70. The upper end uses the lot up, so stock rows are removed and made again along
            // the way.
            const double amount = double(1 + rnd.bounded(listed)) / 100.0;
            const MovementKind kind = rnd.bounded(4) == 0 ? MovementKind::Scrap : MovementKind::Out;
            live.append({issue(row, amount, StockFixture::Admin, kind), kind});
        } else if (!live.isEmpty()) {
            // Taken from any place in the list, so movements are undone in a different order from
            // the one they were booked in.
            const auto [id, kind] = live.takeAt(rnd.bounded(int(live.size())));
            QVERIFY(cancel(kind, id));
        }
    }
    while (!live.isEmpty()) {
        const auto [id, kind] = live.takeLast();
        QVERIFY(cancel(kind, id));
    }
    QCOMPARE(stockOf(f, in), received);
    const BatchResult r = BookBatchOut(QStringLiteral("20240105009"), batchHeader(), StockFixture::Admin);
    QVERIFY(r.Ok);
    // The note has one stock-in, so one line must take all of it.
    QCOMPARE(r.Lines, 1);
}

QTEST_GUILESS_MAIN(TestCancellations)
#include "tst_cancellations.moc"
