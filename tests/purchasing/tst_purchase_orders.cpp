// Order numbers, the age filter, saving, approving and deleting orders and the item grid's cell
// rules, on the stock fixture's database.
#include "db/data_access.h"
#include "db/errors.h"
#include "core/settings.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "purchasing/purchase_orders.h"
#include "core/print_request.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

using namespace purchasing;

namespace {

// Gives the 14 columns in the order of the purchasing code's column constants: ColSupplier,
// ColAmount, ColUnitPrice, ColSum and ColPrintRow are used as indexes into this layout. A column
// added or moved here must change in line() too, which fills the same places by tab position.
QStringList itemHeader()
{
    return {QStringLiteral("ProductID"), QStringLiteral("TenderCode"), QStringLiteral("ProductName"),
            QStringLiteral("Specifications"), QStringLiteral("DaysWhenUnseal"), QStringLiteral("Manufacturer"),
            QStringLiteral("Supplier"), QStringLiteral("Amount"), QStringLiteral("Unit"), QStringLiteral("UnitPrice"),
            QStringLiteral("SUM"), QStringLiteral("Out/Days"), QStringLiteral("InventoryAmount"), QStringLiteral("PrintRow")};
}

// An item row: product, supplier, amount, price, money, mark.
QString line(int product, const QString &amount, const QString &price, const QString &sum,
             const QString &mark = QStringLiteral("√"), const QString &supplier = QStringLiteral("示例供应商"))
{
    // 14 tab-separated fields, one for each header column; a tab too few shifts every later value.
    // The first arg() fills %1, then the five-argument arg() fills %2 to %6 in one pass, so a
    // percent sign inside a supplier or amount is not taken for a placeholder.
    return QStringLiteral("%1\t\t名称\t规格\t\t厂家\t%2\t%3\t盒\t%4\t%5\t35┃70\t10\t%6")
        .arg(product)
        .arg(supplier, amount, price, sum, mark);
}

void fillItems(platform::FlexGrid &g, const QStringList &lines) { fillGrid(g, itemHeader(), lines); }

} // namespace

// Runs the purchasing functions on real grids and then reads the tables back with SQL. Qt Test
// runs the private slots in declared order, and a slot with a _data partner once per row of it.
// The tests that use the database build their own StockFixture, so POID and ItemID values start
// afresh in each and can be written out as plain numbers. Within a test the order of steps
// matters, because OrderState, the grid and the fixed clock carry over from one save to the next.
class TestPurchaseOrders : public QObject {
    Q_OBJECT
private slots:
    void strictNumbers_data();
    void strictNumbers();
    void orderNumber();
    void ageFilter_data();
    void ageFilter();
    void saveNewAndResave();
    void refusedSaveWritesNothing_data();
    void refusedSaveWritesNothing();
    void resaveOfApprovedOrGoneOrder();
    void receiptsCarriedOver();
    void receiptsStayOnTheirOwnLine_data();
    void receiptsStayOnTheirOwnLine();
    void approvalAndDeletion();
    void commitCell_data();
    void commitCell();
    void totalsAndPrintCopy();
    void regroupSaves();
    void mergeSteps();
};

void TestPurchaseOrders::strictNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // A refused text is expected to give the value 0, so 0 alone does not tell a bad cell from a
    // real zero; callers need IsStrictNumber for that.
    QTest::newRow("plain") << "12" << true << 12.0;
    QTest::newRow("grouped") << "1,200" << true << 1200.0;
    QTest::newRow("grouped decimals") << "-1,234,567.25" << true << -1234567.25;
    QTest::newRow("blanks") << " 3.5 " << true << 3.5;
    // A comma must be followed by a full group of three digits: "1,200" is 1200, but "1,5" is
    // refused and not read as 15 or 1.5.
    QTest::newRow("short group") << "1,5" << false << 0.0;
    QTest::newRow("leading comma") << ",100" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("hex") << "&H10" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestPurchaseOrders::strictNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QCOMPARE(IsStrictNumber(text), ok);
    QCOMPARE(StrictNumberValue(text), value);
}

void TestPurchaseOrders::orderNumber()
{
    StockFixture f(QDate(2024, 5, 10));
    // The run started on 10 May and the clock has passed midnight.
    platform::setFixedNow(QDateTime(QDate(2024, 5, 11), QTime(0, 5, 9)));
    // The number is the prefix, the day the run started and the clock's present time: 20240510
    // from the fixture and 000509 from 00:05:09 on the next day.
    QCOMPARE(MakePONumber(QStringLiteral("PO")), QStringLiteral("PO20240510000509"));

    platform::ListGrid g;
    OrderState s;
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("12.50"), QStringLiteral("25.00"))});
    QCOMPARE(SavePO(g, s, StockFixture::Admin).number, GetText(1563) + QStringLiteral("20240510000509"));
    fillItems(g, {line(4, QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("30.00"))});
    // The clock stands still, so this save builds the same number as the first, and the clash is
    // settled with the suffix "-2". It becomes a second order because s.newOrder is still true
    // after the first save.
    const SaveOutcome second = SavePO(g, s, StockFixture::Admin);
    QCOMPARE(second.number, GetText(1563) + QStringLiteral("20240510000509-2"));
    // PODate takes the clock's own date, 11 May, although the number carries 10 May. The two may
    // differ by a day around midnight.
    QCOMPARE(f.value(QStringLiteral("SELECT PODate FROM TB_PURCHASEORDER WHERE POID=2")).toDateTime(),
             QDateTime(QDate(2024, 5, 11), QTime(0, 5, 9)));
}

void TestPurchaseOrders::ageFilter_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QList<int>>("listed");
    // Orders 1: the 90-day cut-off day, 2: the day before it, 3: the 180-day cut-off day, 4: the day before.
    QTest::newRow("all") << 0 << QList<int>{4, 3, 2, 1};
    QTest::newRow("90 days") << 1 << QList<int>{1};
    // The 180-day cut-off day itself belongs to this choice and the day before it to the next one,
    // so the two split the orders with no gap and no overlap.
    QTest::newRow("180 days") << 2 << QList<int>{3, 2, 1};
    QTest::newRow("older than 180") << 3 << QList<int>{4};
}

void TestPurchaseOrders::ageFilter()
{
    QFETCH(int, area);
    QFETCH(QList<int>, listed);
    StockFixture f(QDate(2024, 7, 1));
    const QDate d = QDate(2024, 7, 1);
    // Counted back from 1 July 2024 these are 2 April, 1 April, 3 January and 2 January. Each pair
    // stands on both sides of a cut-off, so a filter that is off by one day fails.
    const QList<QDate> days{d.addDays(-90), d.addDays(-91), d.addDays(-180), d.addDays(-181)};
    for (int i = 0; i < days.size(); ++i)
        f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID) VALUES (?, ?, ?, 1)"),
               {i + 1, QStringLiteral("N%1").arg(i + 1), QDateTime(days[i], QTime(15, 30))});
    platform::ListGrid g;
    // The keyword is passed in and becomes part of the returned text, so the same filter can begin
    // a WHERE clause or continue one.
    FillSavedOrders(g, GetPOAgeFilter(area, QStringLiteral("Where")));
    QList<int> got;
    for (int r = 1; r < g.Rows(); ++r)
        got << g.TextMatrix(r, 0).toInt();
    // The order of the rows is compared as well. The oldest date comes first here, which is also
    // the highest POID, so this data does not show which of the two is the sort key.
    QCOMPARE(got, listed);
    // Building the filter has a side effect: the chosen area is kept in the options in memory and
    // in the configuration table, so it outlives the window.
    QCOMPARE(Options().ListPODateArea, qint16(area));
    QCOMPARE(f.configRows().value(QStringLiteral("ListPODateArea")), QString::number(area));
    if (got.size() > 0) {
        QCOMPARE(g.TextMatrix(1, 5), GetText(1565));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("管理员"));
    }
}

void TestPurchaseOrders::saveNewAndResave()
{
    StockFixture f;
    // A line of an older order numbered 41: new lines follow it.
    f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Amount) VALUES (41, 99, 1, 1)"));
    platform::ListGrid g;
    OrderState s;
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("1,250.50"), QStringLiteral("2,501.00")),
                  line(4, QStringLiteral("3"), QStringLiteral("30"), QStringLiteral("90.00"), QString())});
    SaveOutcome out = SavePO(g, s, StockFixture::Admin);
    QCOMPARE(out.kind, SaveOutcome::Saved);
    // The stray item line names POID 99, yet the new order gets 1: order numbers come from the
    // order table, while ItemID runs on over the lines of all orders.
    QCOMPARE(out.poid, 1);
    QCOMPARE(s.currentPOID, 1);
    // A save sets currentPOID but leaves newOrder alone. Code that opens a stored order has to
    // clear the flag itself, as done further down, or the next save makes another order.
    QVERIFY(s.newOrder);
    db::ResultSet rs = f.rows(QStringLiteral("SELECT ItemID, POID, ProductID, Supplier, Amount, UnitPrice, [SUM], "
                                             "[Out/Days], InventoryAmount FROM TB_PURCHASEORDER_ITEM WHERE POID=1 ORDER BY ItemID"));
    QCOMPARE(rs.rows.size(), 2); // unmarked lines are saved too
    // The grouped texts arrive as plain numbers, "1,250.50" as 1250.5 and "2,501.00" as 2501,
    // while Out/Days stays text because of its separator.
    QCOMPARE(rs.rows[0], (QVariantList{42, 1, 1, QStringLiteral("示例供应商"), 2.0, 1250.5, 2501.0,
                                       QStringLiteral("35┃70"), 10.0}));
    QCOMPARE(rs.rows[1].value(0).toInt(), 43);

    // Opened again, approved columns set by hand, saved by another user a day later.
    f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER SET Check_UserID=7, CheckUserName='x' WHERE POID=1"));
    FillOrderItems(g, 1);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.TextMatrix(1, ColUnitPrice), QStringLiteral("1,250.50"));
    // This line was saved without a mark and comes back with one: the print mark belongs to the
    // grid and is not kept with the order.
    QCOMPARE(g.TextMatrix(2, ColPrintRow), QStringLiteral("√"));
    s.newOrder = false;
    platform::setFixedNow(QDateTime(QDate(2024, 1, 6), QTime(8, 0)));
    // newOrder is false and currentPOID is still 1, so this save updates order 1 and replaces its
    // lines. Check_UserID alone does not make the order approved; [Check] was never set, so the
    // save goes through.
    out = SavePO(g, s, StockFixture::Clerk);
    QCOMPARE(out.kind, SaveOutcome::Saved);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER")), 1);
    rs = f.rows(QStringLiteral("SELECT PONumber, PODate, Make_UserID, Check_UserID, CheckUserName FROM TB_PURCHASEORDER"));
    QCOMPARE(rs.rows[0].value(0).toString(), out.number);
    QCOMPARE(rs.rows[0].value(1).toDateTime(), QDateTime(QDate(2024, 1, 6), QTime(8, 0)));
    QCOMPARE(rs.rows[0].value(2).toInt(), StockFixture::Clerk);
    // The resave rewrites date and maker but leaves the approval columns as they were, so the 7
    // set by hand survives.
    QCOMPARE(rs.rows[0].value(3).toInt(), 7);
    // The old lines are deleted inside the same transaction, so the numbers follow line 41 again.
    QCOMPARE(f.value(QStringLiteral("SELECT Min(ItemID) FROM TB_PURCHASEORDER_ITEM WHERE POID=1")).toInt(), 42);

    // The save emptied the grid, but the opened order stays current: rows added afterwards replace
    // its lines, and no new order is made.
    fillItems(g, {line(4, QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("30.00"))});
    out = SavePO(g, s, StockFixture::Clerk);
    QCOMPARE(out.poid, 1);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER")), 1);
    // One line, not three: a resave replaces the stored lines with the grid's rows and does not
    // append to them.
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=1")), 1);

    // A generated order once saved is current, but the new-order flag stays: the next save makes
    // another order.
    s = OrderState{};
    out = SavePO(g, s, StockFixture::Clerk);
    QCOMPARE(out.poid, 2);
    QCOMPARE(s.currentPOID, 2);
    out = SavePO(g, s, StockFixture::Clerk);
    QCOMPARE(out.poid, 3);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER")), 3);
}

void TestPurchaseOrders::refusedSaveWritesNothing_data()
{
    QTest::addColumn<QString>("badLine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    // Each row spoils one cell only, so the reported kind and column can have no other cause.
    QTest::newRow("amount") << line(4, QStringLiteral("abc"), QStringLiteral("30"), QStringLiteral("0.00"))
                            << int(SaveOutcome::NotANumber) << int(ColAmount);
    QTest::newRow("price") << line(4, QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("0.00"))
                           << int(SaveOutcome::NotANumber) << int(ColUnitPrice);
    QTest::newRow("supplier") << line(4, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3.00"),
                                      QStringLiteral("√"), QString(101, QLatin1Char('x')))
                              << int(SaveOutcome::SupplierTooLong) << int(ColSupplier);
}

void TestPurchaseOrders::refusedSaveWritesNothing()
{
    QFETCH(QString, badLine);
    QFETCH(int, kind);
    QFETCH(int, col);
    StockFixture f;
    platform::ListGrid g;
    OrderState s;
    // The bad line stands between two good ones. The first would already be in the table if rows
    // were written as they are read, so the zero counts below show that a refusal leaves nothing
    // behind. Row 0 is the header, which makes the bad line row 2.
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6.00")), badLine,
                  line(1, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6.00"))});
    const SaveOutcome out = SavePO(g, s, StockFixture::Admin);
    QCOMPARE(int(out.kind), kind);
    QCOMPARE(out.row, 2);
    QCOMPARE(out.col, col);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM")), 0);
    // The state is untouched too: after mending the cell the user's next save still starts a new
    // order.
    QCOMPARE(s.currentPOID, 0);
}

void TestPurchaseOrders::resaveOfApprovedOrGoneOrder()
{
    StockFixture f;
    platform::ListGrid g;
    OrderState s;
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6.00"))});
    QCOMPARE(SavePO(g, s, StockFixture::Admin).kind, SaveOutcome::Saved);
    // Approved on another workstation after this one opened it: refused before the bad cell is
    // looked at, since no mended cell would let it be saved.
    QVERIFY(ApprovePO(1, StockFixture::Admin, QStringLiteral("管理员")));
    FillOrderItems(g, 1);
    s.newOrder = false;
    g.SetTextMatrix(1, ColAmount, QStringLiteral("abc"));
    // s.approved is still false here, so the refusal can only come from the [Check] stored in the
    // database, read again at save time. A check of the window's state alone would miss an
    // approval from elsewhere.
    QCOMPARE(SavePO(g, s, StockFixture::Clerk).kind, SaveOutcome::Approved);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PURCHASEORDER_ITEM")).toDouble(), 2.0);
    QCOMPARE(f.value(QStringLiteral("SELECT Make_UserID FROM TB_PURCHASEORDER")).toInt(), StockFixture::Admin);

    // Approved in this window, then rows added to the emptied grid: still refused, no new order.
    s.approved = true;
    fillItems(g, {line(4, QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("30.00")),
                  line(4, QStringLiteral("1"), QStringLiteral("3,0"), QStringLiteral("30.00"))});
    QCOMPARE(SavePO(g, s, StockFixture::Clerk).kind, SaveOutcome::Approved);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER")), 1);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM")), 1);

    // Un-approved and deleted: the deleted order stays current, and saving into it is an error.
    QVERIFY(UnapprovePO(1));
    // The flag has to be cleared by hand, since UnapprovePO knows only the POID. Left true, it
    // could refuse the next save as approved before the missing order is noticed.
    s.approved = false;
    QVERIFY(DeletePO(1));
    // currentPOID is still 1 and newOrder false, so the save looks for a row that no longer
    // exists. This is thrown, not returned as an outcome, and it must not fall back to creating a
    // new order.
    QVERIFY_THROWS_EXCEPTION(AppError, SavePO(g, s, StockFixture::Clerk));
    // The connection is shared, so a transaction left open by the exception would swallow whatever
    // is written next.
    QVERIFY(!StockConnection().inTransaction());
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM")), 0);
}

void TestPurchaseOrders::receiptsCarriedOver()
{
    StockFixture f;
    platform::ListGrid g;
    OrderState s;
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6.00")),
                  line(4, QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("30.00")),
                  line(1, QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("15.00"))});
    QCOMPARE(SavePO(g, s, StockFixture::Admin).kind, SaveOutcome::Saved);
    // Stock-in booked against the second Glucose line and the Urea line, then approval was taken back.
    f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER_ITEM SET HaveInAmount=4, LastInDate='2024-01-05 00:00:00' WHERE ItemID=3"));
    f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER_ITEM SET HaveInAmount=1, LastInDate='2024-01-04 00:00:00' WHERE ItemID=2"));
    QVERIFY(ApprovePO(1, 1, QStringLiteral("管理员")));
    QVERIFY(UnapprovePO(1));
    db::ResultSet head = f.rows(QStringLiteral("SELECT [Check], Check_UserID, CheckUserName, CheckDate FROM TB_PURCHASEORDER"));
    // Taking approval back clears the user, name and date to NULL as well as the flag, so no trace
    // of the old approver stays on an open order.
    QCOMPARE(head.rows[0], (QVariantList{false, QVariant(), QVariant(), QVariant()}));

    FillOrderItems(g, 1);
    s.newOrder = false;
    g.RemoveItem(2); // the Urea line goes, and its receipt with it
    // Changing the amount must not change which stored line this row stands for. With the Urea
    // line gone, the other Glucose line moves from row 3 to row 2, so neither position nor amount
    // can serve as the key.
    g.SetTextMatrix(1, ColAmount, QStringLiteral("8"));
    QCOMPARE(SavePO(g, s, StockFixture::Admin).kind, SaveOutcome::Saved);
    const db::ResultSet rs = f.rows(
        QStringLiteral("SELECT ProductID, Amount, HaveInAmount, LastInDate FROM TB_PURCHASEORDER_ITEM ORDER BY ItemID"));
    QCOMPARE(rs.rows.size(), 2);
    QCOMPARE(rs.rows[0], (QVariantList{1, 8.0, QVariant(), QVariant()}));
    // The receipt of 4 and its date follow the line with amount 5, although that line was deleted
    // and inserted again by the save.
    QCOMPARE(rs.rows[1], (QVariantList{1, 5.0, 4.0, QDateTime(QDate(2024, 1, 5), QTime(0, 0))}));
}

// Two lines of one reagent, the first one received: whichever line the user deletes, a receipt
// never moves onto the other line.
void TestPurchaseOrders::receiptsStayOnTheirOwnLine_data()
{
    QTest::addColumn<int>("removedRow");
    QTest::addColumn<double>("keptAmount");
    QTest::addColumn<QVariant>("keptReceipt");
    // An invalid QVariant stands for NULL, nothing received. Removing row 1 leaves the line of 5
    // with no receipt; removing row 2 leaves the line of 2 with its receipt of 4.
    QTest::newRow("received line deleted") << 1 << 5.0 << QVariant();
    QTest::newRow("open line deleted") << 2 << 2.0 << QVariant(4.0);
}

void TestPurchaseOrders::receiptsStayOnTheirOwnLine()
{
    QFETCH(int, removedRow);
    QFETCH(double, keptAmount);
    QFETCH(QVariant, keptReceipt);
    StockFixture f;
    platform::ListGrid g;
    OrderState s;
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6.00")),
                  line(1, QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("15.00"))});
    QCOMPARE(SavePO(g, s, StockFixture::Admin).kind, SaveOutcome::Saved);
    f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER_ITEM SET HaveInAmount=4, LastInDate='2024-01-05 00:00:00' WHERE ItemID=1"));

    FillOrderItems(g, 1);
    s.newOrder = false;
    g.RemoveItem(removedRow);
    // The added line has the same reagent as the received one and takes the free place in the
    // grid, so it would inherit the receipt if lines were matched by product or by row.
    g.AddItem(line(1, QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("21.00"))); // a new line: nothing received
    QCOMPARE(SavePO(g, s, StockFixture::Admin).kind, SaveOutcome::Saved);
    const db::ResultSet rs =
        f.rows(QStringLiteral("SELECT Amount, HaveInAmount, LastInDate FROM TB_PURCHASEORDER_ITEM ORDER BY ItemID"));
    QCOMPARE(rs.rows.size(), 2);
    QCOMPARE(rs.rows[0][0].toDouble(), keptAmount);
    QCOMPARE(rs.rows[0][1], keptReceipt);
    // Amount and date of a receipt travel together: both are kept or both are NULL.
    QCOMPARE(rs.rows[0][2].isValid(), keptReceipt.isValid());
    QCOMPARE(rs.rows[1], (QVariantList{7.0, QVariant(), QVariant()}));
}

void TestPurchaseOrders::approvalAndDeletion()
{
    StockFixture f;
    // With no such order the three calls return false and do not throw, so a caller can tell that
    // the order has gone by testing the result.
    QVERIFY(!ApprovePO(5, 1, QStringLiteral("管理员")));
    QVERIFY(!UnapprovePO(5));
    QVERIFY(!DeletePO(5));
    f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID) VALUES (5, 'N', '2024-01-01 00:00:00', 2)"));
    f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID) VALUES (1, 5, 1), (2, 5, 4), (3, 6, 4)"));
    QVERIFY(ApprovePO(5, 1, QStringLiteral("管理员")));
    const db::ResultSet rs = f.rows(QStringLiteral("SELECT [Check], Check_UserID, CheckUserName, CheckDate FROM TB_PURCHASEORDER"));
    QCOMPARE(rs.rows[0], (QVariantList{true, 1, QStringLiteral("管理员"), QDateTime(QDate(2024, 1, 5), QTime(10, 20, 34))}));

    OrderState s;
    s.maker = QStringLiteral("2");
    // The maker is held as text and compared with the user's number, so "2" matches 2. A user who
    // is not the maker needs the last argument to be true, and approval stops even the maker.
    QCOMPARE(CheckDelete(s, 2, false), DeleteCheck::Allowed);
    QCOMPARE(CheckDelete(s, 1, true), DeleteCheck::Allowed);
    QCOMPARE(CheckDelete(s, 3, false), DeleteCheck::OtherMaker);
    s.approved = true;
    QCOMPARE(CheckDelete(s, 2, false), DeleteCheck::Approved);

    // Order 5 is still approved in the table and is deleted all the same. DeletePO does not ask
    // about approval or maker; CheckDelete does, so callers must run it first.
    QVERIFY(DeletePO(5));
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM")), 1);
}

void TestPurchaseOrders::commitCell_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("sum");
    // The row starts as 2 × 3.00 = 6.00. Being a number is not enough for an amount: zero and
    // negatives are refused, and the old sum stays.
    QTest::newRow("zero") << int(ColAmount) << "0" << false << "6.00";
    QTest::newRow("negative") << int(ColAmount) << "-3" << false << "6.00";
    QTest::newRow("letters") << int(ColAmount) << "abc" << false << "6.00";
    QTest::newRow("empty") << int(ColUnitPrice) << "" << false << "6.00";
    QTest::newRow("bad group") << int(ColUnitPrice) << "1,5" << false << "6.00";
    QTest::newRow("amount") << int(ColAmount) << "12" << true << "36.00";
    // 2 × 1,200 gives 2,400.00: the comma in the typed price is read as grouping, and the sum is
    // written with grouping and two decimals.
    QTest::newRow("grouped price") << int(ColUnitPrice) << "1,200" << true << "2,400.00";
    // The supplier may be empty, unlike amount and price, and has no effect on the sum.
    QTest::newRow("supplier cleared") << int(ColSupplier) << "" << true << "6.00";
    QTest::newRow("other column") << int(ColUnit) << "瓶" << false << "6.00";
}

void TestPurchaseOrders::commitCell()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    QFETCH(QString, sum);
    StockFixture f;
    platform::ListGrid g;
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("3.00"), QStringLiteral("6.00"))});
    const QString before = g.TextMatrix(1, col);
    QCOMPARE(CommitCell(g, 1, col, typed), stored);
    // An accepted text is stored exactly as typed, so "1,200" does not become "1,200.00"; a
    // refused one leaves the cell as it was.
    QCOMPARE(g.TextMatrix(1, col), stored ? typed : before);
    QCOMPARE(g.TextMatrix(1, ColSum), sum);
}

void TestPurchaseOrders::totalsAndPrintCopy()
{
    StockFixture f;
    platform::ListGrid g;
    platform::ListGrid copy;
    fillItems(g, {line(1, QStringLiteral("2"), QStringLiteral("1,250.50"), QStringLiteral("2,501.00")),
                  line(4, QStringLiteral("3"), QStringLiteral("30"), QStringLiteral("90.00")),
                  line(2, QStringLiteral("1"), QStringLiteral("0.10"), QStringLiteral("0.10"))});
    TogglePrintMark(g, 2);
    QVERIFY(g.TextMatrix(2, ColPrintRow).isEmpty());
    OrderTotal t = ShowPOTotal(g);
    QCOMPARE(t.count, 2);
    // Only marked rows count: 2,501.00 + 0.10 = 2,501.10 with row 2 unmarked. The units are
    // ten-thousandths, hence 25011000, and the sum is exact where adding doubles might not be.
    QCOMPARE(t.total.units(), 25011000);
    // ShowPOTotal also leaves the total in the shared print request, so it has to run again after
    // marks or amounts change and before printing.
    QCOMPARE(PrintRequest().Total, t.total);
    QCOMPARE(TotalLine(t), GetText(1535) + QStringLiteral("2") + GetText(1536) + QStringLiteral("2,501.10"));
    TogglePrintMark(g, 2);
    QCOMPARE(g.TextMatrix(2, ColPrintRow), GetText(1539));

    TogglePrintMark(g, 2);
    CopyGrid(g, copy, true);
    // Columns 0 to 10 are copied, up to the sum; Out/Days, InventoryAmount and the print mark are
    // for the screen only.
    QCOMPARE(copy.Cols(), 11);
    QCOMPARE(gridColumn(copy, 0), (QStringList{QStringLiteral("ProductID"), QStringLiteral("1"), QStringLiteral("2")}));
    // With true the price cells are blanked but the column and its header stay, so the column
    // numbers are the same in both kinds of copy.
    QCOMPARE(gridColumn(copy, ColUnitPrice), (QStringList{QStringLiteral("UnitPrice"), QString(), QString()}));
    CopyGrid(g, copy, false);
    QCOMPARE(copy.TextMatrix(1, ColSum), QStringLiteral("2,501.00"));

    for (int r = 1; r < g.Rows(); ++r)
        g.SetTextMatrix(r, ColPrintRow, QString());
    CopyGrid(g, copy, false);
    // With no row marked the copy is a blank grid of 2 by 2, not a lone header, so its row count
    // does not show that there is nothing to print.
    QCOMPARE(copy.Rows(), 2);
    QCOMPARE(copy.Cols(), 2);
}

void TestPurchaseOrders::regroupSaves()
{
    StockFixture f;
    f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID, [Check]) VALUES "
                          "(1, 'A', '2024-01-01 00:00:00', 1, 0), (2, 'B', '2024-01-02 00:00:00', 1, 1)"));
    f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Supplier, Amount, UnitPrice, [SUM]) "
                          "VALUES (1, 1, 1, 'S', 2, 3, 6), (2, 2, 4, 'S', 1, 30, 30)"));
    const QString sourceLines = QStringLiteral("SELECT * FROM TB_PURCHASEORDER_ITEM WHERE ItemID <= 2 ORDER BY ItemID");
    // A snapshot of the source lines, compared again at the end: regrouping copies lines into
    // other orders and must not move or change the originals.
    const db::ResultSet before = f.rows(sourceLines);

    // Table ③ as the regrouping window holds it: 13 columns, a row copied twice.
    platform::ListGrid g;
    FillOrderItems(g, 1, ItemList::Regrouping);
    // One column fewer than the order grid: this table has no print mark, so its rows need 13
    // fields.
    QCOMPARE(g.Cols(), 13);
    g.AddItem(QStringList{QStringLiteral("1"), {}, {}, {}, {}, {}, QStringLiteral("S"), QStringLiteral("2.00"), {},
                          QStringLiteral("3.00"), QStringLiteral("6.00"), {}, QStringLiteral("0")}
                  .join(QLatin1Char('\t')));
    SaveOutcome out = SaveAsNewPO(g, StockFixture::Clerk);
    QCOMPARE(out.kind, SaveOutcome::Saved);
    QCOMPARE(out.poid, 3);
    QVERIFY(out.number.startsWith(GetText(4108) + QStringLiteral("20240105")));
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=3")), 2);
    // The two new lines get 3 and 4, after the existing 1 and 2. The same product twice in one
    // order is kept as two lines.
    QCOMPARE(f.value(QStringLiteral("SELECT Min(ItemID) FROM TB_PURCHASEORDER_ITEM WHERE POID=3")).toInt(), 3);

    // Into an approved order, even with a bad cell: nothing written.
    QCOMPARE(AddToOldPO(g, 2, StockFixture::Clerk).kind, SaveOutcome::Approved);
    QCOMPARE(AddToOldPO(g, 9, StockFixture::Clerk).kind, SaveOutcome::Gone);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM")), 4);
    g.SetTextMatrix(1, ColUnitPrice, QStringLiteral("x"));
    QCOMPARE(AddToOldPO(g, 2, StockFixture::Clerk).kind, SaveOutcome::Approved);
    // A bad cell of an open target: the stamp is undone with everything else.
    const db::ResultSet stamp = f.rows(QStringLiteral("SELECT PODate, Make_UserID FROM TB_PURCHASEORDER WHERE POID=1"));
    // Order 1 is open, so the save gets as far as stamping date and maker before the bad price is
    // found. The rollback has to cover the stamp, which the next check compares with the values
    // read before.
    QCOMPARE(AddToOldPO(g, 1, StockFixture::Clerk).kind, SaveOutcome::NotANumber);
    QCOMPARE(f.rows(QStringLiteral("SELECT PODate, Make_UserID FROM TB_PURCHASEORDER WHERE POID=1")).rows, stamp.rows);
    g.SetTextMatrix(1, ColUnitPrice, QStringLiteral("3.00"));

    // The clock is moved on so that the new stamp can be told from every earlier time in this
    // test.
    platform::setFixedNow(QDateTime(QDate(2024, 1, 5), QTime(11, 0)));
    out = AddToOldPO(g, 1, StockFixture::Clerk);
    QCOMPARE(out.kind, SaveOutcome::Saved);
    const db::ResultSet head = f.rows(QStringLiteral("SELECT PONumber, PODate, Make_UserID FROM TB_PURCHASEORDER WHERE POID=1"));
    QCOMPARE(head.rows[0], (QVariantList{QStringLiteral("A"), QDateTime(QDate(2024, 1, 5), QTime(11, 0)), StockFixture::Clerk}));
    // One old line plus the two in the grid: AddToOldPO appends, where SavePO replaces. The order
    // keeps its number A, and the grid still held its rows after SaveAsNewPO.
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=1")), 3);
    QCOMPARE(f.rows(sourceLines).rows, before.rows);
}

void TestPurchaseOrders::mergeSteps()
{
    // No fixture is needed, as the steps are tested on grids alone. Step 0 means idle and step 2
    // waiting for the user's answer; refusals, a cancel and a finished merge lead back to 0, and
    // Start must be called again.
    platform::ListGrid empty, lines;
    fillItems(lines, {line(1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.00"))});
    MergeSteps m;
    QVERIFY(!m.Start(empty));
    QCOMPARE(m.MergeStep(), 0);
    QCOMPARE(m.PickTarget(false), MergeSteps::Pick::NotPicking);
    QVERIFY(m.Start(lines));
    // An approved target ends the whole merge and does not wait for another pick.
    QCOMPARE(m.PickTarget(true), MergeSteps::Pick::Approved);
    QCOMPARE(m.MergeStep(), 0);
    QVERIFY(m.Start(lines));
    QCOMPARE(m.PickTarget(false), MergeSteps::Pick::Ask);
    QCOMPARE(m.MergeStep(), 2);
    QVERIFY(!m.Confirm(false, lines));
    QCOMPARE(m.MergeStep(), 0);
    m.Start(lines);
    m.PickTarget(false);
    // The list is passed again at Confirm because it can change while the question is open, so a
    // yes alone is not enough.
    QVERIFY(!m.Confirm(true, empty)); // the list was emptied meanwhile
    m.Start(lines);
    m.PickTarget(false);
    QVERIFY(m.Confirm(true, lines));
    QCOMPARE(m.MergeStep(), 0);
}

// Supplies main(). The test class has Q_OBJECT inside a .cpp file, so its generated moc code must
// be included below the class.
QTEST_MAIN(TestPurchaseOrders)
#include "tst_purchase_orders.moc"
