// Stock-in from purchase orders, the rules: the order list and its age filter, an order's items
// with their prefill, the received state, the checks of a run and the booking of one row.
#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/settings.h"
#include "core/texts.h"
#include "purchasing/purchase_orders.h"
#include "stockin/po_stock_in.h"
#include "stockin/store_codes.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

namespace {

// Turns one result column into the texts DisplayText gives for that column's kind, so the tests
// compare formatted output such as "1,000.00" and not raw database values. A missing column yields
// an empty value instead of an assert, because both lookups use value().
QStringList column(const db::ResultSet &rs, int col)
{
    QStringList out;
    for (const QVariantList &r : rs.rows)
        out << db::DisplayText(r.value(col), rs.kinds.value(col));
    return out;
}

// A complete ticked row.
POInRow goodRow()
{
    // The order is ticked, lot, expiry, quantity, price. The tests blank or replace single fields
    // of this row, so it has to pass every row check by itself; otherwise an expected step would
    // be hidden by an earlier one.
    return {true, QStringLiteral("L1"), QStringLiteral("2025-01-05"), QStringLiteral("2"), QStringLiteral("12.50"), {}};
}

// Builds the line that BookPOInRow books. Only product, quantity and numbering scheme vary; the
// date and the serial number stay fixed because later queries look for exactly these values.
StockInLine lineFor(qint32 product, double amount, bool storeCodes)
{
    StockInLine l;
    l.Date = QDate(2024, 1, 5);
    l.SerialNumber = QStringLiteral("20240105001");
    l.SupplierID = StockFixture::Supplier;
    l.InvoiceNumber = QStringLiteral("FP1");
    l.ProductID = product;
    l.Lot = QStringLiteral("L1");
    l.ExpDate = QDate(2025, 1, 5);
    l.Amount = amount;
    l.UnitPrice = 20;
    l.UserID = StockFixture::Admin;
    l.StoreCodeScheme = storeCodes;
    return l;
}

} // namespace

class TestPOStockIn : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row it added. No fields are kept between tests: those that need a database build their own
    // StockFixture, so each can run alone.
    void ageFilter_data();
    void ageFilter();
    void orderListByAge_data();
    void orderListByAge();
    void orderItemsWithPrefill();
    void receivedState_data();
    void receivedState();
    void runChecks_data();
    void runChecks();
    void expiryQuestionGoesOnWithNo();
    void bookingAddsToTheItem();
    void storeCodeRowOf200Units();
    void failedRowLeavesTheItem();
    void counterFailuresAreTold_data();
    void counterFailuresAreTold();
};

void TestPOStockIn::ageFilter_data()
{
    // The column name and type must match the QFETCH in the test exactly, or the fetch aborts at
    // run time.
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("connector");
    QTest::addColumn<QString>("condition");
    QTest::newRow("all") << 0 << "AND" << "";
    // Counted back from the fixture's day, 2024-07-01: 90 days earlier is 2 April and 180 days
    // earlier is 3 January. The literal is written month-day-year between # signs.
    QTest::newRow("90 days") << 1 << "AND" << "AND TB_PURCHASEORDER.PODate>=#04-02-2024#";
    QTest::newRow("180 days") << 2 << "AND" << "AND TB_PURCHASEORDER.PODate>=#01-03-2024#";
    // Uses the same cut-off day as the 180-day filter but with < in place of >=, so an order falls
    // into one of the two and never into both.
    QTest::newRow("older") << 3 << "Where" << "Where TB_PURCHASEORDER.PODate<#01-03-2024#";
}

void TestPOStockIn::ageFilter()
{
    QFETCH(int, area);
    QFETCH(QString, connector);
    QFETCH(QString, condition);
    // The fixed day makes the expected cut-off dates constants.
    StockFixture f(QDate(2024, 7, 1));
    QCOMPARE(purchasing::GetPOAgeFilter(area, connector), condition);
    // Asking for the filter also remembers the chosen area, both in the options in memory and in
    // the stored configuration.
    QCOMPARE(Options().ListPODateArea, area);
    QCOMPARE(f.configRows().value(QStringLiteral("ListPODateArea")), QString::number(area));
}

void TestPOStockIn::orderListByAge_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("approvers");
    // Never B, which is not approved; C is dated on the cut-off day itself, after midnight.
    QTest::newRow("all") << 0 << QStringList{"5", "4", "2", "1"} << QStringList{"管理员", "管理员", "管理员", "0"};
    QTest::newRow("90 days") << 1 << QStringList{"5", "4"} << QStringList{"管理员", "管理员"};
    QTest::newRow("180 days") << 2 << QStringList{"5", "4", "2"} << QStringList{"管理员", "管理员", "管理员"};
    QTest::newRow("older") << 3 << QStringList{"1"} << QStringList{"0"};
}

void TestPOStockIn::orderListByAge()
{
    QFETCH(int, area);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, approvers);
    StockFixture f;
    f.addPurchaseOrders();
    // With the AND connector the text can only continue a condition the query already has; for
    // area 0 it is empty and adds nothing.
    const db::ResultSet rs = ApprovedOrderRows(purchasing::GetPOAgeFilter(area, QStringLiteral("AND")));
    // The columns are read by position below, so a column added or removed has to fail here first.
    QCOMPARE(rs.names.size(), 9);
    QCOMPARE(column(rs, 0), orders);
    QCOMPARE(column(rs, 7), approvers);
    for (const QVariantList &r : rs.rows) {
        QCOMPARE(r.value(4).toString(), QStringLiteral("李四"));
        QCOMPARE(r.value(5).toString(), GetText(1564));
    }
    if (area == 3)
        QCOMPARE(column(rs, 2), QStringList{AppState().StartDate.addDays(-400).toString(Qt::ISODate)});
}

void TestPOStockIn::orderItemsWithPrefill()
{
    StockFixture f;
    f.addPurchaseOrders();
    // A newer stock-in of Glucose that was cancelled does not count.
    const qint32 cancelled = f.addIn(StockFixture::Glucose, 1, QDate(2026, 1, 1));
    // The lot text makes a wrong choice visible: if the cancelled row were used for the prefill,
    // column 6 would read CANCELLED instead of L2301.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel=1, Lot='CANCELLED' WHERE InID=?"), {cancelled});
    const db::ResultSet rs = OrderItemRows(StockFixture::OrderA);
    QCOMPARE(rs.names.size(), 16);
    QCOMPARE(column(rs, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(column(rs, 3), (QStringList{"葡萄糖测定试剂盒", "肌酐", "尿酸"}));
    // Only the first item has an earlier stock-in to copy from; the other two get empty texts in
    // columns 6, 7 and 11.
    QCOMPARE(column(rs, 6), (QStringList{"L2301", "", ""}));
    QCOMPARE(column(rs, 7), (QStringList{"2025-06-30", "", ""}));
    QCOMPARE(column(rs, 11), (QStringList{"冰箱1", "", ""}));
    QCOMPARE(column(rs, 10), (QStringList{"12.50", "20.00", "8.00"}));
    QCOMPARE(column(rs, 12), (QStringList{"10.00", "10.00", "999.00"}));
    // Received quantities, next to the ordered ones in column 12. An item without any receipt
    // shows an empty text and not 0.00, and ReceivedState has to accept that.
    QCOMPARE(column(rs, 13), (QStringList{"", "9.00", "1,000.00"}));
    QCOMPARE(column(rs, 15), (QStringList{"True", "True", "True"}));
    // An order without items gives an empty result.
    QCOMPARE(OrderItemRows(StockFixture::OrderE).rows.size(), 0);
}

void TestPOStockIn::receivedState_data()
{
    QTest::addColumn<QString>("ordered");
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("state");
    // The enum is carried as int, so a failing comparison prints both numbers.
    QTest::newRow("nothing") << "10.00" << "" << int(Received::Not);
    QTest::newRow("9 of 10") << "10.00" << "9.00" << int(Received::Partly);
    // Must not be rounded to whole units: 9.50 would become 10 and the item would wrongly count as
    // complete.
    QTest::newRow("9.5 of 10") << "10.00" << "9.50" << int(Received::Partly);
    QTest::newRow("10 of 10") << "10.00" << "10.00" << int(Received::Fully);
    // Receiving more than was ordered is still Fully, so the comparison is "at least", not
    // "equal".
    QTest::newRow("12 of 10") << "10.00" << "12.00" << int(Received::Fully);
    // As numbers, not as texts: "1,000.00" sorts before "999.00".
    QTest::newRow("1000 of 999") << "999.00" << "1,000.00" << int(Received::Fully);
}

void TestPOStockIn::receivedState()
{
    QFETCH(QString, ordered);
    QFETCH(QString, received);
    QFETCH(int, state);
    QCOMPARE(int(ReceivedState(ordered, received)), state);
}

void TestPOStockIn::runChecks_data()
{
    QTest::addColumn<bool>("storeCodes");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("exp");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("price");
    // A row's step is its row number times 100 plus the number of the check. The tested row is the
    // second, so a blank lot, the first check, gives 201.
    QTest::addColumn<int>("step"); // 0: passes
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("text");
    const QString d = QStringLiteral("2025-01-05");
    // A fractional quantity is fine without store codes, and the price may contain a thousands
    // separator.
    QTest::newRow("passes") << false << "L2" << d << "2.5" << "1,250.00" << 0 << -1 << 0;
    QTest::newRow("lot blank") << false << " " << d << "2" << "1" << 201 << 7 << 6026;
    QTest::newRow("expiry empty") << false << "L2" << "" << "2" << "1" << 202 << 8 << 6027;
    // Looks like a date but does not exist in the calendar; it ends in the same step as an empty
    // expiry.
    QTest::newRow("expiry not a date") << false << "L2" << "2025-02-30" << "2" << "1" << 202 << 8 << 6027;
    QTest::newRow("quantity empty") << false << "L2" << d << "" << "1" << 204 << 9 << 6028;
    // The empty price is step 205 and the non-numeric quantity 206: both cells are checked for
    // content before either is read as a number.
    QTest::newRow("price empty") << false << "L2" << d << "2" << "" << 205 << 11 << 6029;
    QTest::newRow("quantity letters") << false << "L2" << d << "abc" << "1" << 206 << 9 << 5030;
    QTest::newRow("quantity 0") << false << "L2" << d << "0" << "1" << 207 << 9 << 1235;
    QTest::newRow("quantity negative") << false << "L2" << d << "-1" << "1" << 207 << 9 << 1235;
    // Judged after rounding to two decimals: 0.004 becomes 0.00 and is refused like 0.
    QTest::newRow("quantity reads 0.00") << false << "L2" << d << "0.004" << "1" << 207 << 9 << 1235;
    QTest::newRow("store codes 2.5") << true << "L2" << d << "2.5" << "1" << 208 << 9 << 1241;
    // With store codes each unit becomes a stock-in row of its own, so the quantity must be whole
    // and at most 200. 201 is the first refused value, 200 the last accepted, and without store
    // codes 500 passes.
    QTest::newRow("store codes 201") << true << "L2" << d << "201" << "1" << 209 << 9 << 1245;
    QTest::newRow("store codes 200") << true << "L2" << d << "200" << "1" << 0 << -1 << 0;
    QTest::newRow("barcodes 500") << false << "L2" << d << "500" << "1" << 0 << -1 << 0;
    QTest::newRow("price letters") << false << "L2" << d << "2" << "abc" << 210 << 11 << 5030;
}

void TestPOStockIn::runChecks()
{
    QFETCH(bool, storeCodes);
    QFETCH(QString, lot);
    QFETCH(QString, exp);
    QFETCH(QString, amount);
    QFETCH(QString, price);
    QFETCH(int, step);
    QFETCH(int, cell);
    QFETCH(int, text);
    StockFixture f;
    const POInHeader header{QDate(2024, 1, 5), QStringLiteral("20240105001"), QStringLiteral("示例供应商"),
                            QStringLiteral("FP1")};
    // Row 3 is not ticked: its empty cells are never checked.
    const QList<POInRow> rows{goodRow(), {true, lot, exp, amount, price, {}}, {}};
    const LineCheck c = CheckPOInRun(header, rows, {QDate(2024, 1, 5), 60, storeCodes});
    QCOMPARE(c.step, step);
    QCOMPARE(c.focus, cell);
    // A passing run has no row, text or question to look at.
    if (!step)
        return;
    QCOMPARE(CheckRow(c), 2);
    QVERIFY(!c.question);
    QVERIFY2(c.text.startsWith(StripTitleSpaces(GetText(text))), qPrintable(c.text));
    // The message ends with a blank line and the row number, so the user can find the row in the
    // grid.
    QVERIFY2(c.text.endsWith(QStringLiteral("\r\n\r\n行号：2")), qPrintable(c.text));
    // The message for the 200-unit limit is made of two texts, and both must be present.
    if (text == 1245)
        QVERIFY(c.text.contains(GetText(1246)));
}

void TestPOStockIn::expiryQuestionGoesOnWithNo()
{
    StockFixture f;
    const StockInContext ctx{QDate(2024, 1, 5), 60, false};
    POInHeader header{QDate(2024, 1, 5), QStringLiteral("20240105001"), QStringLiteral("示例供应商"), QStringLiteral("FP1")};
    POInRow soon = goodRow();
    // Counted from 2024-01-05: 26 days left in January, 29 in February of the leap year and 4 in
    // March make 59, one below the limit of 60 in the context.
    soon.ExpDate = QStringLiteral("2024-03-04"); // 59 days
    POInRow exact = goodRow();
    exact.ExpDate = QStringLiteral("2024-03-05"); // 60 days: no question
    POInRow bad = goodRow();
    bad.Lot.clear();
    // The order matters: the first row must pass silently, the second must ask, and the third must
    // be reached only after the question is answered.
    const QList<POInRow> rows{exact, soon, bad};
    LineCheck c = CheckPOInRun(header, rows, ctx);
    QVERIFY(c.question);
    QCOMPARE(c.step, 203);
    QVERIFY(c.text.startsWith(GetText(6065) + QStringLiteral(":2\r\n\r\n") + GetText(1226) + QStringLiteral("59")));
    // The question is worded so that No continues the run. A caller that treats Yes as consent
    // would turn the user's decision around.
    QCOMPARE(c.goOnAnswer, platform::Answer::No);
    // Resuming at 204 skips the question just answered; starting at 203 would ask it again. The
    // rest of row 2 passes, and row 3 stops at its blank lot, step 301.
    c = CheckPOInRun(header, rows, ctx, c.step + 1);
    QCOMPARE(c.step, 301);
    // The header: another year asks first; an empty or not numeric note number stops.
    header.Date = QDate(2023, 12, 31);
    // The header lies only five days before the context date, but in another year, which is what
    // triggers the question.
    QCOMPARE(CheckPOInRun(header, rows, ctx).text, GetText(1225));
    header.SerialNumber = QStringLiteral("2024-1");
    // Starts behind the year question, which would still apply because the date is unchanged.
    // Header checks have small step numbers, below the 100s of the rows.
    c = CheckPOInRun(header, rows, ctx, 2);
    QCOMPARE(c.step, 3);
    // The refusal also tells the caller which input to clear.
    QCOMPARE(c.emptied, QList<int>{2});
}

void TestPOStockIn::bookingAddsToTheItem()
{
    StockFixture f;
    f.addPurchaseOrders();
    // Gives item 2 an earlier receipt of 3 while item 1 has none, so both starting points are
    // covered: nothing + 2.5 = 2.5 and 3 + 2.5 = 5.5. Overwriting instead of adding would leave
    // 2.5 in both.
    f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER_ITEM SET HaveInAmount=3 WHERE ItemID=2"));
    QVERIFY(BookPOInRow(lineFor(StockFixture::Glucose, 2.5, false), 1, QDate(2024, 1, 5)).Ok);
    QVERIFY(BookPOInRow(lineFor(StockFixture::Creatinine, 2.5, false), 2, QDate(2024, 1, 5)).Ok);
    const db::ResultSet items =
        f.rows(QStringLiteral("SELECT HaveInAmount, LastInDate FROM TB_PURCHASEORDER_ITEM WHERE ItemID IN (1, 2) ORDER BY ItemID"));
    QCOMPARE(items.rows[0][0].toDouble(), 2.5);
    QCOMPARE(items.rows[1][0].toDouble(), 5.5);
    // The last receipt date is stored as a date and time at midnight.
    QCOMPARE(items.rows[0][1].toDateTime(), QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    // Without store codes each booking makes one stock-in row and one inventory row with the whole
    // quantity, fractions included.
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Amount=2.5 AND SerialNumber='20240105001'")), 2);
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("Amount=2.5")), 2);
}

void TestPOStockIn::storeCodeRowOf200Units()
{
    StockFixture f;
    f.addPurchaseOrders();
    const StockInResult r = BookPOInRow(lineFor(StockFixture::Creatinine, 200, true), 2, QDate(2024, 1, 5));
    QVERIFY(r.Ok);
    // One row of amount 1 per unit, not one row of 200.
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("ProductID=5 AND Amount=1")), 200);
    // Every inventory row of the booking has an id from FirstInID upwards.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID>=? AND Amount=1"), {r.FirstInID}), 200);
    QCOMPARE(f.value(QStringLiteral("SELECT Min(StoreCode) FROM TB_PRODUCT_IN WHERE ProductID=5")).toString(),
             MakeStoreCode(QDate(2024, 1, 5), 100001));
    // Numbers 100001 to 100200 are exactly 200 codes, so the range ends where the quantity says.
    QCOMPARE(f.value(QStringLiteral("SELECT Max(StoreCode) FROM TB_PRODUCT_IN WHERE ProductID=5")).toString(),
             MakeStoreCode(QDate(2024, 1, 5), 100200));
    // The fixture starts this item at 9 received, and 9 + 200 = 209: the row's quantity is added
    // once, however many stock-in rows it was split into.
    QCOMPARE(f.value(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=2")).toDouble(), 209.0);
}

void TestPOStockIn::failedRowLeavesTheItem()
{
    StockFixture f;
    f.addPurchaseOrders();
    // The update of the order item fails inside the row's transaction.
    f.failItemUpdate(2);
    // Taken before the booking, because only the difference matters and not how many rows the
    // fixture holds.
    const qint64 ins = f.count(QStringLiteral("TB_PRODUCT_IN"));
    const StockInResult r = BookPOInRow(lineFor(StockFixture::Creatinine, 2, false), 2, QDate(2024, 1, 5));
    QVERIFY(!r.Ok);
    QVERIFY(r.Error);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), ins);
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID=?"), {r.FirstInID}), 0);
    // Still the fixture's 9. Stock-in, inventory and order item change together or not at all.
    QCOMPARE(f.value(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=2")).toDouble(), 9.0);
}

// Which failures of a row are the day's counter's: those end a run, the others only fail the row.
void TestPOStockIn::counterFailuresAreTold_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<bool>("storeCodes");
    QTest::addColumn<bool>("counterError");
    QTest::addColumn<bool>("jumped");
    // Renaming the table makes reading the counter fail before any number is taken, so it is a
    // counter error without a jump.
    QTest::newRow("counter unreadable") << "ALTER TABLE TB_STORECODE RENAME TO TB_STORECODE_GONE" << true << true << false;
    QTest::newRow("counter cannot move")
        << "CREATE TRIGGER no_move BEFORE UPDATE ON TB_STORECODE BEGIN SELECT RAISE(ABORT, 'injected'); END" << true
        << true << false;
    // The counter has already moved when the item update fails, and it is not rolled back with the
    // row. Its numbers are used up, which CounterJumped reports.
    QTest::newRow("row fails, counter moved")
        << "CREATE TRIGGER no_item BEFORE UPDATE ON TB_PURCHASEORDER_ITEM BEGIN SELECT RAISE(ABORT, 'injected'); END"
        << true << false << true;
    // The same trigger without store codes: no number is drawn, so neither flag is set.
    QTest::newRow("barcode row fails")
        << "CREATE TRIGGER no_item BEFORE UPDATE ON TB_PURCHASEORDER_ITEM BEGIN SELECT RAISE(ABORT, 'injected'); END"
        << false << false << false;
}

void TestPOStockIn::counterFailuresAreTold()
{
    QFETCH(QString, breakage);
    QFETCH(bool, storeCodes);
    QFETCH(bool, counterError);
    QFETCH(bool, jumped);
    StockFixture f;
    f.addPurchaseOrders();
    // Has to run before the breakage, while the counter table is still intact. The no_move trigger
    // fires only on UPDATE, so the day's counter must already exist for the booking to run into
    // it.
    EnsureStoreCodeDay(QDate(2024, 1, 5));
    f.execNative(breakage);
    const qint64 ins = f.count(QStringLiteral("TB_PRODUCT_IN"));
    const StockInResult r = BookPOInRow(lineFor(StockFixture::Creatinine, 2, storeCodes), 2, QDate(2024, 1, 5));
    QVERIFY(!r.Ok);
    QVERIFY(r.Error);
    // Only whether a counter error is set is compared, not its content. It comes in addition to
    // Error, which is set in all four cases.
    QCOMPARE(bool(r.CounterError), counterError);
    QCOMPARE(r.CounterJumped, jumped);
    // Whatever the cause, a failed row leaves no stock-in rows and the item's received quantity as
    // it was.
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), ins);
    QCOMPARE(f.value(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=2")).toDouble(), 9.0);
}

// Runs with a core application only, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPOStockIn)
#include "tst_po_stock_in.moc"
