// Stock-out and scrap lines: their checks, the stock decrease, the low-stock state, and a lot
// changed by another workstation between pick and save.
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "stockout/lot_search.h"
#include "stockout/stock_out.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

// Books stock-out and scrap lines against a database that each test sets up afresh through
// StockFixture, then reads the tables back. A test picks a lot with pickLot, has CheckStockOutLine
// judge the typed fields, turns the pick into a line with lineFor and saves it with
// BookStockOutLine. The check stops at the first step that objects, and a caller goes on past a
// question by calling again from the next step. A pick is a snapshot of its stock row, so it has
// to be taken again after each booking on that row.
class TestStockOut : public QObject {
    Q_OBJECT
private slots:
    void stockDecrease_data();
    void stockDecrease();
    void issuingTheListedRestRemovesTheRow();
    void lowStock();
    void lotChangedElsewhere_data();
    void lotChangedElsewhere();
    void scrapRow();
    void checks_data();
    void checks();
    void questionsAndLotChecks();
    void lotsInStockWhereverTheSplitFalls();
};

namespace {
const QDate kDay(2024, 1, 5);

// Takes the InventoryID of a stock row, not the InID that addIn returns. The row is read as it
// stands now, so the pick goes stale as soon as that row changes.
LotPick pickLot(MovementKind kind, qint32 inventoryId)
{
    const db::ResultSet rs = ListLots({AllLotsQuery().Statement + QStringLiteral("WHERE TB_INVENTORY.InventoryID = ?"),
                                       {inventoryId}});
    // QVERIFY ends a function with a plain return, which does not fit one that returns a value, so
    // a missing lot aborts the run here before row 0 of an empty result is touched.
    if (rs.rows.isEmpty())
        qFatal("no such lot");
    return PickLot(kind, rs.rows[0]);
}

// Only the lot and the product come from the pick. The kind defaults to Out and has to be given
// again for scrap, even when the pick was already made for scrap.
StockOutLine lineFor(const LotPick &p, double amount, MovementKind kind = MovementKind::Out)
{
    StockOutLine l;
    l.Kind = kind;
    l.Date = kDay;
    l.SerialNumber = QStringLiteral("20240105001");
    // The blanks around the department, and those around the cause, go into the booking as they
    // are; scrapRow expects both stored without them.
    l.Department = QStringLiteral(" 生化组 ");
    l.Handling = QStringLiteral("张三");
    l.Amount = amount;
    l.UnitPrice = 12.5;
    l.Cause = QStringLiteral(" 过期 ");
    l.Lot = p.Lot;
    l.ProductID = p.ProductID;
    l.ProductName = p.ProductName;
    l.UserID = StockFixture::Clerk;
    return l;
}
} // namespace

void TestStockOut::stockDecrease_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("stored");  // the stock row's Amount, "" when removed
    QTest::addColumn<QString>("listed");
    // 10.5 - 10.3 in single precision leaves about 0.1999998. The stored rest keeps that value,
    // while the list shows it as 0.20.
    QTest::newRow("single precision rest") << 10.5 << "10.3" << "10.30" << "0.1999998" << "0.20";
    QTest::newRow("tenth off") << 10.3 << "0.1" << "0.10" << "10.2" << "10.20";
    // The check turns 2.346 into 2.35 and the stock falls by that: 10 - 2.35 = 7.65. Taking off
    // the typed figure would leave 7.654.
    QTest::newRow("typed with three decimals") << 10.0 << "2.346" << "2.35" << "7.65" << "7.65";
    QTest::newRow("whole stock") << 3.0 << "3" << "3.00" << "" << "";
    // At this size seven significant digits leave no room for cents: 1234567.89 less 1 is
    // 1234566.89, stored as 1234567.
    QTest::newRow("large stock, single precision") << 1234567.89 << "1" << "1.00" << "1234567" << "1,234,567.00";
}

void TestStockOut::stockDecrease()
{
    QFETCH(double, stock);
    QFETCH(QString, typed);
    QFETCH(QString, amountText);
    QFETCH(QString, stored);
    QFETCH(QString, listed);
    // Both kinds must decrease the stock alike. The fixture is built inside the loop so that scrap
    // starts from the full stock again.
    for (MovementKind kind : {MovementKind::Out, MovementKind::Scrap}) {
        StockFixture f;
        const qint32 in = f.addIn(StockFixture::Urea, stock, QDate(2025, 1, 1), QStringLiteral("20240105001"), stock);
        const qint32 inventoryId = f.value(QStringLiteral("SELECT InventoryID FROM TB_INVENTORY WHERE InID = ?"), {in}).toInt();
        const LotPick p = pickLot(kind, inventoryId);
        StockOutFields fields{kDay, QStringLiteral("20240105001"), QStringLiteral("生化组"), QStringLiteral("张三"),
                              p.ProductName, typed, QStringLiteral("12.5")};
        // A single call passes only when no question comes up either, so the added lot must not be
        // expired on kDay nor, for Out, have an earlier one of the same reagent in stock.
        const LineCheck c = CheckStockOutLine(kind, fields, p.Lot, kDay, ReadLotFacts(p.Lot, p.ProductID));
        QVERIFY2(c.passed(), qPrintable(c.text));
        QCOMPARE(c.amountText, amountText);
        // The amount booked is the check's rounded text read back as a number, not the typed text.
        // That is how the line and the stock come to move by the same 2.35.
        const StockOutResult r = BookStockOutLine(lineFor(p, NumericValue(c.amountText), kind));
        QVERIFY(r.Ok);
        const QString table = kind == MovementKind::Out ? QStringLiteral("TB_PRODUCT_OUT") : QStringLiteral("TB_PRODUCT_SCRAP");
        QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM %1").arg(table)).toDouble(), NumericValue(amountText));
        const db::ResultSet rest = f.rows(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID = ?"), {in});
        if (stored.isEmpty()) {
            QVERIFY(rest.rows.isEmpty());
        } else {
            // Fifteen digits expose the rest as stored; at two decimals 0.1999998 and 0.2 would
            // look the same.
            QCOMPARE(QString::number(rest.rows[0][0].toDouble(), 'g', 15), stored);
            QCOMPARE(pickLot(kind, inventoryId).StockText, listed);
        }
    }
}

// The user sees 0.20 while the row holds 0.1999998. Check and booking both have to accept the
// listed figure as the whole lot, or a rest that nobody can issue stays behind.
void TestStockOut::issuingTheListedRestRemovesTheRow()
{
    StockFixture f;
    const qint32 in = f.addIn(StockFixture::Urea, 10.5, QDate(2025, 1, 1));
    const qint32 inventoryId = f.value(QStringLiteral("SELECT InventoryID FROM TB_INVENTORY WHERE InID = ?"), {in}).toInt();
    QVERIFY(BookStockOutLine(lineFor(pickLot(MovementKind::Out, inventoryId), 10.3)).Ok);
    const LotPick p = pickLot(MovementKind::Out, inventoryId);
    QCOMPARE(p.StockText, QStringLiteral("0.20"));
    // One cent above the listed stock is refused; the listed stock itself empties the lot.
    StockOutFields fields{kDay, QStringLiteral("20240105001"), QStringLiteral("生化组"), QStringLiteral("张三"),
                          p.ProductName, QStringLiteral("0.21"), QStringLiteral("1")};
    // With empty facts there is no in date or earliest expiry to compare with, so the amount alone
    // decides.
    LineCheck c = CheckStockOutLine(MovementKind::Out, fields, p.Lot, kDay, {});
    QCOMPARE(c.step, 11);
    QCOMPARE(c.text, GetText(1304) + QStringLiteral("0.2") + GetText(1305));
    // Field 6 is the amount, numbered as in the focus column of checks_data.
    QCOMPARE(c.emptied, QList<int>{6});
    fields.Amount = QStringLiteral("0.20");
    // Compared with the raw 0.1999998, an amount of 0.20 would be too much; it passes because the
    // listed two decimals count.
    QVERIFY(CheckStockOutLine(MovementKind::Out, fields, p.Lot, kDay, {}).passed());
    QVERIFY(BookStockOutLine(lineFor(p, 0.20)).Ok);
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID = ?"), {in}), 0);
}

// Takes Glucose from 10 to 5, 4 and 0 and reads the low-stock state from the result of each
// booking. Every step picks anew, since a pick with an outdated amount is refused.
void TestStockOut::lowStock()
{
    StockFixture f;
    // Glucose: minimum level 5, its one lot holds 10.
    StockOutResult r = BookStockOutLine(lineFor(pickLot(MovementKind::Out, 1), 5));
    QVERIFY(r.Ok);
    QVERIFY(!r.Low.Visible); // at the minimum level
    r = BookStockOutLine(lineFor(pickLot(MovementKind::Out, 1), 1));
    QVERIFY(r.Low.Visible);
    QCOMPARE(r.Low.Text, GetText(1321) + QStringLiteral("葡萄糖测定试剂盒") + GetText(1323) + QStringLiteral("4.00")
                             + GetText(1324) + QStringLiteral("5.00"));
    // Scrap lowers the same stock. Once it is empty the text changes to 1322 and names neither a
    // rest nor a minimum.
    r = BookStockOutLine(lineFor(pickLot(MovementKind::Scrap, 1), 4, MovementKind::Scrap));
    QVERIFY(r.Ok);
    QCOMPARE(r.Low.Text, GetText(1321) + QStringLiteral("葡萄糖测定试剂盒") + GetText(1322));
    // Urea has no minimum level: hidden until its last lot is gone.
    r = BookStockOutLine(lineFor(pickLot(MovementKind::Out, 2), 1));
    // Urea still has the lot in stock row 3, so issuing from row 2 shows nothing.
    QVERIFY(!r.Low.Visible);
    r = BookStockOutLine(lineFor(pickLot(MovementKind::Out, 3), 1));
    QVERIFY(r.Low.Visible);
    QCOMPARE(r.Low.Text, GetText(1321) + QStringLiteral("尿素") + GetText(1322));
}

void TestStockOut::lotChangedElsewhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    // 7 would still cover the 2 that are asked for. The booking is refused all the same, because
    // the stock is no longer the 10 that the pick recorded.
    QTest::newRow("lowered") << "UPDATE TB_INVENTORY SET Amount = 7 WHERE InventoryID = 1" << "7";
    QTest::newRow("used up") << "DELETE FROM TB_INVENTORY WHERE InventoryID = 1" << "0";
    // The InventoryID still exists but now belongs to another InID. Matching on InventoryID alone
    // would take the stock from the wrong lot; the picked one counts as 0.
    QTest::newRow("row taken by another lot") << "UPDATE TB_INVENTORY SET InID = 2 WHERE InventoryID = 1" << "0";
}

void TestStockOut::lotChangedElsewhere()
{
    QFETCH(QString, change);
    QFETCH(QString, shown);
    for (MovementKind kind : {MovementKind::Out, MovementKind::Scrap}) {
        StockFixture f;
        const LotPick p = pickLot(kind, 1);
        f.exec(change); // another workstation, after the pick
        const StockOutResult r = BookStockOutLine(lineFor(p, 2, kind));
        QVERIFY(!r.Ok);
        // A changed lot is an expected outcome with a text for the user, kept apart from a
        // database error.
        QVERIFY(!r.Error);
        QCOMPARE(r.Refusal, GetText(1304) + shown + GetText(kind == MovementKind::Out ? 1305 : 1419));
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")) + f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);
        // A transaction left open by the refusal would swallow whatever this connection writes
        // next.
        QVERIFY(!StockConnection().inTransaction());
    }
}

// Compares the entire row by SELECT *, so a column added to the scrap table or moved within it
// also shows up here.
void TestStockOut::scrapRow()
{
    StockFixture f;
    const StockOutResult r = BookStockOutLine(lineFor(pickLot(MovementKind::Scrap, 1), 2.5, MovementKind::Scrap));
    QVERIFY(r.Ok);
    QCOMPARE(r.RowID, 1);
    QStringList cells;
    for (const QVariant &v : f.rows(QStringLiteral("SELECT * FROM TB_PRODUCT_SCRAP")).rows.value(0))
        cells.append(db::DisplayText(v));
    QCOMPARE(cells, (QStringList{"1", "2024-01-05", "20240105001", "生化组", "张三", "2.5", "12.5", "过期", "1", "2",
                                 "2024-01-05 10:20:34", "False", ""}));
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InventoryID = 1")).toDouble(), 7.5);
}

// Each row but the last spoils one field of a good line and names the step that must stop it. An
// expected text such as #1317 stands for the text with that id.
void TestStockOut::checks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("handling");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("action");
    const int out = int(MovementKind::Out), scrap = int(MovementKind::Scrap);
    const QString sn = QStringLiteral("20240105001");
    const int none = int(LineAction::None);
    QTest::newRow("no out number") << out << "" << "生化组" << "张三" << "尿素" << "1" << "1" << 2 << "出库单号不能为空！" << 2 << none;
    QTest::newRow("no scrap number") << scrap << "" << "生化组" << "张三" << "尿素" << "1" << "1" << 2 << "报损单号不能为空！" << 2 << none;
    QTest::newRow("letters in number") << out << "abc" << "生化组" << "张三" << "尿素" << "1" << "1" << 3
                                       << "出库单号应为 11 位数字（8 位日期加 3 位当天序号），请检查是否误扫了条码。" << 2 << none;
    QTest::newRow("new scrap note of 10 digits") << scrap << "2024010500" << "生化组" << "张三" << "尿素" << "1" << "1" << 3
                                                 << "报损单号应为 11 位数字（8 位日期加 3 位当天序号），请检查是否误扫了条码。" << 2
                                                 << none;
    QTest::newRow("no department") << out << sn << " " << "张三" << "尿素" << "1" << "1" << 4 << "认领部门不能为空！" << 3
                                   << int(LineAction::ListAllDepartments);
    QTest::newRow("no claimant") << out << sn << "生化组" << "" << "尿素" << "1" << "1" << 5 << "认领人不能为空！" << 4
                                 << int(LineAction::ListAllHandlings);
    QTest::newRow("no reagent, out") << out << sn << "生化组" << "张三" << "" << "1" << "1" << 6 << "品项名称不能为空！" << 5
                                     << int(LineAction::ListAllLots);
    // Stops at the same step and field as Out, but scrap offers the expiring lots where Out offers
    // all of them.
    QTest::newRow("no reagent, scrap") << scrap << sn << "生化组" << "张三" << "" << "1" << "1" << 6 << "品项名称不能为空！" << 5
                                       << int(LineAction::ListExpiringLots);
    QTest::newRow("no amount") << out << sn << "生化组" << "张三" << "尿素" << "" << "1" << 7 << "数量不能为空！" << 6 << none;
    QTest::newRow("amount of letters") << out << sn << "生化组" << "张三" << "尿素" << "x" << "1" << 8 << "请输入有效的数字！" << 6 << none;
    QTest::newRow("amount 0, out") << out << sn << "生化组" << "张三" << "尿素" << "0" << "1" << 9 << "#1317" << 6 << none;
    // The amount is -2 here: zero and negative amounts stop at the same step, for scrap with its
    // own text.
    QTest::newRow("amount 0, scrap") << scrap << sn << "生化组" << "张三" << "尿素" << "-2" << "1" << 9 << "#1417" << 6 << none;
    // 0.001 is a number above zero but reads 0.00 at two decimals, so the step has to judge the
    // rounded amount.
    QTest::newRow("amount reading 0.00") << out << sn << "生化组" << "张三" << "尿素" << "0.001" << "1" << 9 << "#1317" << 6 << none;
    QTest::newRow("above stock, scrap") << scrap << sn << "生化组" << "张三" << "尿素" << "10.01" << "1" << 11 << "#1304" << 6
                                        << none;
    QTest::newRow("no price") << out << sn << "生化组" << "张三" << "尿素" << "1" << " " << 12 << "单价不能为空！" << 7 << none;
    QTest::newRow("price of letters") << scrap << sn << "生化组" << "张三" << "尿素" << "1" << "a" << 13 << "请输入有效的数字！" << 7
                                      << none;
    // Two limits that are allowed: the whole stock of 10 and a price of 0. Step 0 and focus -1
    // stand for no objection.
    QTest::newRow("passes") << out << sn << "生化组" << "张三" << "尿素" << "10" << "0" << 0 << "" << -1 << none;
}

void TestStockOut::checks()
{
    QFETCH(int, kind);
    QFETCH(QString, serial);
    QFETCH(QString, department);
    QFETCH(QString, handling);
    QFETCH(QString, product);
    QFETCH(QString, amount);
    QFETCH(QString, price);
    QFETCH(int, step);
    QFETCH(QString, text);
    QFETCH(int, focus);
    QFETCH(int, action);
    StockFixture f;
    PickedLot lot{1, 1, QDate(2025, 6, 30), 10};
    // The lot came in the day before kDay and is itself the earliest to expire, so neither fact
    // can raise an objection of its own.
    const LineCheck c = CheckStockOutLine(MovementKind(kind), {kDay, serial, department, handling, product, amount, price},
                                          lot, kDay, {QDate(2024, 1, 4), QDate(2025, 6, 30)});
    QCOMPARE(c.step, step);
    // Only the beginning is compared for an id, since such a text can go on with figures, as 1304
    // does with the stock.
    if (text.startsWith(QLatin1Char('#')))
        QVERIFY2(c.text.startsWith(GetText(text.mid(1).toInt())), qPrintable(c.text));
    else
        QCOMPARE(c.text, text);
    QCOMPARE(c.focus, focus);
    QCOMPARE(int(c.action), action);
}

// One line sets off several checks at once. The test walks through them like a user who chooses to
// go on each time, restarting at the step after the one just answered.
void TestStockOut::questionsAndLotChecks()
{
    StockFixture f;
    using platform::Answer;
    const StockOutFields fields{QDate(2023, 12, 28), QStringLiteral("20240105001"), QStringLiteral("生化组"),
                                QStringLiteral("张三"), QStringLiteral("尿素"), QStringLiteral("1"), QStringLiteral("1")};
    // An expired lot (expiry = start-up date), stocked in after the out date, with an earlier lot in stock.
    const PickedLot lot{1, 1, kDay, 10};
    const LotFacts facts{QDate(2023, 12, 29), QDate(2024, 1, 2)};
    LineCheck c = CheckStockOutLine(MovementKind::Out, fields, lot, kDay, facts);
    QCOMPARE(c.step, 1);
    QCOMPARE(c.icon, platform::Icon::Warning);
    // Here No goes on and Yes is the default; at step 15 it is the other way round. Enter never
    // goes on in either, and a caller must compare with goOnAnswer instead of assuming Yes.
    QCOMPARE(c.defaultButton, Answer::Yes);
    QCOMPARE(c.goOnAnswer, Answer::No);
    c = CheckStockOutLine(MovementKind::Out, fields, lot, kDay, facts, c.step + 1);
    QCOMPARE(c.step, 15);
    QCOMPARE(c.text, GetText(1318) + "\r\n\r\n" + GetText(1319) + "\r\n\r\n" + GetText(1320));
    QCOMPARE(c.title, GetText(6042) + QStringLiteral("：2023-12-28"));
    QCOMPARE(c.defaultButton, Answer::No);
    QCOMPARE(c.goOnAnswer, Answer::Yes);
    QCOMPARE(c.focus, 5);
    c = CheckStockOutLine(MovementKind::Out, fields, lot, kDay, facts, c.step + 1);
    QCOMPARE(c.step, 16);
    QCOMPARE(c.text, GetText(1331) + QStringLiteral("2023-12-28") + GetText(1332) + QStringLiteral("2023-12-29") + GetText(1333));
    QCOMPARE(c.icon, platform::Icon::Critical);
    // This is a refusal, not a question, so no answer leads past it.
    QVERIFY(!c.question);
    // Out on the in date passes; the earlier lot is asked about.
    StockOutFields sameDay = fields;
    // The new date is still in 2023 and the lot still expired, so the next call starts at step 16
    // to leave out both questions.
    sameDay.Date = QDate(2023, 12, 29);
    c = CheckStockOutLine(MovementKind::Out, sameDay, lot, kDay, facts, 16);
    QCOMPARE(c.step, 17);
    QCOMPARE(c.text, GetText(1335) + "\r\n\r\n" + GetText(1336) + QStringLiteral("2024-01-05") + GetText(1337)
                         + QStringLiteral("2024-01-02") + "\r\n\r\n" + GetText(1338));
    QCOMPARE(c.defaultButton, Answer::No);
    QVERIFY(CheckStockOutLine(MovementKind::Out, sameDay, lot, kDay, facts, 18).passed());
    // The picked lot being the earliest asks nothing.
    QVERIFY(CheckStockOutLine(MovementKind::Out, sameDay, lot, kDay, {QDate(2023, 12, 29), kDay}, 16).passed());
    // Scrap asks only the year (with the question icon) and refuses the early date in its own words.
    c = CheckStockOutLine(MovementKind::Scrap, fields, lot, kDay, facts);
    QCOMPARE(c.icon, platform::Icon::Question);
    // Landing on 16 straight from 2 shows that scrap skips the expired-lot question at 15.
    c = CheckStockOutLine(MovementKind::Scrap, fields, lot, kDay, facts, 2);
    QCOMPARE(c.step, 16);
    QVERIFY(c.text.startsWith(GetText(1431)));
    QVERIFY(CheckStockOutLine(MovementKind::Scrap, sameDay, lot, kDay, facts, 2).passed());

    // The facts as read: the lot's in date and the reagent's earliest lot in stock.
    f.addIn(StockFixture::Glucose, 3, QDate(2024, 9, 1), QStringLiteral("20240105001"), 3);
    // The in date belongs to the lot passed in, while the earliest expiry is that of the lot just
    // added, ahead of 2025-06-30.
    const LotFacts read = ReadLotFacts({1, 1, QDate(2025, 6, 30), 10}, StockFixture::Glucose);
    QCOMPARE(read.InDate, QDate(2024, 1, 4));
    QCOMPARE(read.EarliestExpiry, QDate(2024, 9, 1));
}

void TestStockOut::lotsInStockWhereverTheSplitFalls()
{
    StockFixture f;
    // Glucose's stock-ins 1, 4, 6, 7, 8, 10 among Urea's; 4 and 7 (the earliest expiries) used up.
    const QString sn = QStringLiteral("20240105001");
    // A stock of -1 records the stock-in without a stock row, which is how a used-up lot looks.
    f.addIn(StockFixture::Glucose, 5, QDate(2024, 9, 1), sn, -1);
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1));
    f.addIn(StockFixture::Glucose, 5, QDate(2024, 11, 1), sn, 2.5);
    f.addIn(StockFixture::Glucose, 5, QDate(2024, 8, 1), sn, -1);
    f.addIn(StockFixture::Glucose, 5, QDate(2025, 1, 1), sn, 0.1999998);
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1));
    f.addIn(StockFixture::Glucose, 5, QDate(2024, 12, 1), sn, 3);
    // In the order of the stock-ins 1, 6, 8 and 10, not by expiry, and with the amounts unrounded.
    const QStringList glucose{"2025-06-30 10", "2024-11-01 2.5", "2025-01-01 0.1999998", "2024-12-01 3"};
    const auto read = [](qint32 productId, int recent) {
        QStringList lots;
        for (const LotInStock &l : ReadLotsInStock(productId, recent))
            lots.append(l.ExpDate.toDate().toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(l.Amount.toDouble(), 'g', 10));
        return lots;
    };
    // The same lots in the same order, whichever stock-in the newest ones begin at (the split
    // landing on a used-up one or on one in stock), and when all are among the newest.
    for (int recent = 1; recent <= 7; ++recent)
        QCOMPARE(read(StockFixture::Glucose, recent), glucose);
    QCOMPARE(read(StockFixture::Urea, 1).size(), 4);
    QVERIFY(read(StockFixture::Cholesterol, 1).isEmpty());

    // The lots expiring on 2024-08-01 and 2024-09-01 are used up and must not count as the
    // earliest.
    QCOMPARE(ReadLotFacts({1, 1, QDate(2025, 6, 30), 10}, StockFixture::Glucose).EarliestExpiry, QDate(2024, 11, 1));
    // The lots add up to 10 + 2.5 + 0.1999998 + 3 = 15.6999998, shown as 15.70 and just below a
    // minimum of 16.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET MinLevel = 16 WHERE ProductID = 1"));
    const LowStock low = ReadLowStock(StockFixture::Glucose, QStringLiteral("葡萄糖测定试剂盒"));
    QVERIFY(low.Visible);
    QCOMPARE(low.Text, GetText(1321) + QStringLiteral("葡萄糖测定试剂盒") + GetText(1323) + QStringLiteral("15.70")
                           + GetText(1324) + QStringLiteral("16.00"));
}

QTEST_GUILESS_MAIN(TestStockOut)
#include "tst_stock_out.moc"
