// The stock lists on small stock databases: the expiry rule and its quick queries, the result
// line, the summary grouping, the type-ahead's code-then-name choice, and the two stock-level lists
// (the grouped low-stock list against one sum statement per reagent).
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "platform/list_grid.h"
#include "queries/stock_query.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QTest>
#include <memory>

using namespace queries;

// Expiry travels through QTest's data table as a typed column: expiryRule_data stores it and
// QFETCH reads it back, which needs the type known to the metatype system.
Q_DECLARE_METATYPE(queries::Expiry)

namespace {

// Handed to the fixtures as the start-up date and to the queries as today, so the expected results
// do not move with the clock.
const QDate June1(2024, 6, 1);

// The fixture's reagents without any stock row or movement.
std::unique_ptr<StockFixture> bareStock()
{
    // Handed back as a pointer, so the fixture and its database live until the calling test ends.
    auto f = std::make_unique<StockFixture>(June1);
    // Stock rows, movements and stock-in records go together. Reagents stay, so addIn can still
    // book new lots for them and the tests know exactly which rows exist.
    for (const char *t : {"TB_INVENTORY", "TB_PRODUCT_OUT", "TB_PRODUCT_SCRAP", "TB_PRODUCT_IN"})
        f->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    return f;
}

// Texts of one column from row 1 on, because row 0 holds the headings. A grid with headings alone
// gives an empty list.
QStringList column(const platform::FlexGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

} // namespace

// Slots with a _data partner run once per table row. Each test that needs a database builds its
// own fixture, so no test relies on rows another one left behind.
class TestStockQuery : public QObject {
    Q_OBJECT
private slots:
    void expiryRule_data();
    void expiryRule();
    void quickQueriesAndResultLine();
    void summaryGroupsUnitsOfOneBatch();
    void filterTakesCodeThenName();
    void lowStock_data();
    void lowStock();
    void lowStockEqualsOneSumPerReagent();
    void highStock_data();
    void highStock();
    void levelListsWithNothingLeft();
};

// With 30 days ahead from 1 June the window ends on 1 July. A date up to and including the
// start-up date is Expired, a later one up to the window's end is Expiring, anything beyond is
// None.
void TestStockQuery::expiryRule_data()
{
    QTest::addColumn<QString>("expDate");
    QTest::addColumn<int>("days");
    QTest::addColumn<Expiry>("expected");
    QTest::newRow("31 May") << "2024-05-31" << 30 << Expiry::Expired;
    QTest::newRow("1 June, the start-up date") << "2024-06-01" << 30 << Expiry::Expired;
    QTest::newRow("1 July, the last day ahead") << "2024-07-01" << 30 << Expiry::Expiring;
    QTest::newRow("2 July") << "2024-07-02" << 30 << Expiry::None;
    // The time of day counts: noon on 1 July is already past the window's end at midnight, so the
    // mark is None although the day itself is the last one ahead.
    QTest::newRow("1 July at noon") << "2024-07-01 12:00:00" << 30 << Expiry::None;
    // With 0 days ahead the window ends on 1 June itself, where Expired takes precedence, so no
    // date can come out as Expiring.
    QTest::newRow("days ahead 0") << "2024-06-02" << 0 << Expiry::None;
    QTest::newRow("empty") << "" << 30 << Expiry::None;
    // Text that gives no date is treated like an empty one: no mark, and no error.
    QTest::newRow("unreadable") << "2024-13-45" << 30 << Expiry::None;
}

void TestStockQuery::expiryRule()
{
    QFETCH(QString, expDate);
    QFETCH(int, days);
    QFETCH(Expiry, expected);
    QCOMPARE(ExpiryOf(expDate, June1, days), expected);
}

void TestStockQuery::quickQueriesAndResultLine()
{
    auto f = bareStock();
    // addIn returns the InID of the new record, which the later updates and the lot texts use. The
    // lots sit on both sides of the two limits, 1 June and 1 July.
    const int in31May = f->addIn(StockFixture::Glucose, 1, QDate(2024, 5, 31));
    const int in1Jun = f->addIn(StockFixture::Glucose, 1, June1);
    const int in1Jul = f->addIn(StockFixture::Urea, 1, QDate(2024, 7, 1));
    f->addIn(StockFixture::Urea, 1, QDate(2024, 7, 2));
    const int noExpiry = f->addIn(StockFixture::Urea, 1, QDate(2030, 1, 1));
    // A price above a thousand makes the total show whether the thousands separator is written.
    f->exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET UnitPrice = 1234.5 WHERE InID = ?"), {in31May});
    // addIn wants a date, so the missing expiry is made afterwards by clearing the column.
    f->exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET ExpDate = NULL WHERE InID = ?"), {noExpiry});

    platform::ListGrid grid;
    // Runs the detail list and returns its lot numbers from column 3. They are sorted as text so
    // that the statement's row order does not matter; expected lists must therefore be in text
    // order too, where L10 comes before L9.
    auto lots = [&](const QString &condition) {
        RunStockList(grid, StockKind::Detail, StockListStatement(StockKind::Detail, condition), June1, 30);
        QStringList l = column(grid, 3);
        l.sort();
        return l;
    };
    const auto lot = [](int inId) { return QStringLiteral("L%1").arg(inId); };
    QCOMPARE(lots(ExpiredCondition(June1)), (QStringList{lot(in31May), lot(in1Jun)}));
    // The expiring query includes the start-up date, so the lot of 1 June is found by both quick
    // queries, whereas ExpiryOf marks it Expired. Even with 0 days ahead that one lot remains.
    QCOMPARE(lots(ExpiringCondition(June1, 30)), (QStringList{lot(in1Jun), lot(in1Jul)}));
    QCOMPARE(lots(ExpiringCondition(June1, 0)), (QStringList{lot(in1Jun)}));

    // Every row, the one without expiry date too: marked and totalled, nothing aborted.
    StockRun all = RunStockList(grid, StockKind::Detail, StockListStatement(StockKind::Detail), June1, 30);
    QCOMPARE(grid.Cols(), 18);
    // One mark per listed row, None included: two Expired (31 May, 1 June), one Expiring (1 July),
    // and None for 2 July and for the lot without a date.
    QCOMPARE(all.marks.size(), 5);
    QCOMPARE(all.marks.count(Expiry::Expired), 2);
    QCOMPARE(all.marks.count(Expiry::Expiring), 1);

    const StockRun expired =
        RunStockList(grid, StockKind::Detail, StockListStatement(StockKind::Detail, ExpiredCondition(June1)), June1, 30);
    // One unit at 1234.50 plus the 1 June lot's 10.00.
    QCOMPARE(expired.total.standardText(), QStringLiteral("1,244.50"));
    const QString title = StockTitle(1717, June1);
    // StockTitle appends the date as month-day-year and the closing bracket to the numbered text.
    QCOMPARE(title, GetText(1717) + QStringLiteral("06-01-2024)"));
    QCOMPARE(StockResultLine(title, 1, Money::fromDouble(1234.5)),
             title + GetText(5162) + QStringLiteral("1") + GetText(1224) + QStringLiteral("1,234.50"));
}

void TestStockQuery::summaryGroupsUnitsOfOneBatch()
{
    // The fixture's two store-code units of Urea share batch, expiry, price and supplier.
    StockFixture f(June1);
    platform::ListGrid grid;
    // The category is passed as a bound parameter beside the condition, not written into the SQL.
    const StockRun run = RunStockList(grid, StockKind::Summary,
                                      StockListStatement(StockKind::Summary, CategoryCondition(), {QStringLiteral("免疫")}),
                                      June1, 30);
    QCOMPARE(grid.Cols(), 10);
    // Headings plus one group: two units of one at 30.00 each become amount 2.00 and value 60.00.
    // Had the store code been part of the grouping, there would be two rows.
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.TextMatrix(1, 0), QString::number(StockFixture::Urea));
    QCOMPARE(grid.TextMatrix(1, 6), QStringLiteral("2.00"));
    QCOMPARE(grid.TextMatrix(1, 9), QStringLiteral("60.00"));
    QCOMPARE(run.total.standardText(), QStringLiteral("60.00"));
    // Expired by 1 June 2025: the summary keeps the groups whose expiry passes.
    RunStockList(grid, StockKind::Summary, StockListStatement(StockKind::Summary, ExpiredCondition(QDate(2025, 4, 1))),
                 QDate(2025, 4, 1), 30);
    QCOMPARE(column(grid, 0), QStringList{QString::number(StockFixture::Urea)});
}

void TestStockQuery::filterTakesCodeThenName()
{
    StockFixture f(June1);
    platform::ListGrid grid;
    // "ns" is in the code of 尿素 (NS) only.
    StockStatement s = ChooseFilterStatement(StockKind::Detail, StockFilter::Product, QStringLiteral("  ns "));
    // The typed text is trimmed, put in upper case and wrapped in wildcards before it is bound: "
    // ns " becomes %NS%.
    QCOMPARE(s.params, QVariantList{QStringLiteral("%NS%")});
    RunStockList(grid, StockKind::Detail, s, June1, 30);
    QCOMPARE(column(grid, 1), (QStringList{QStringLiteral("尿素"), QStringLiteral("尿素")}));
    // No code holds "葡萄": the name statement.
    s = ChooseFilterStatement(StockKind::Summary, StockFilter::Product, QStringLiteral("葡萄"));
    // The summary is a grouped statement, so its name filter stands in the HAVING clause.
    QVERIFY(s.sql.contains(QStringLiteral("HAVING TB_PRODUCT.ProductName LIKE ?")));
    RunStockList(grid, StockKind::Summary, s, June1, 30);
    QCOMPARE(column(grid, 1), QStringList{QStringLiteral("葡萄糖测定试剂盒")});
    // Supplier and manufacturer boxes, by name; a typed quote is a value, not SQL.
    s = ChooseFilterStatement(StockKind::Detail, StockFilter::Supplier, QStringLiteral("示例供应"));
    RunStockList(grid, StockKind::Detail, s, June1, 30);
    // Headings plus the fixture's three stock rows, one of Glucose and two of Urea.
    QCOMPARE(grid.Rows(), 4);
    s = ChooseFilterStatement(StockKind::Detail, StockFilter::Manufacturer, QStringLiteral("x' OR '1'='1"));
    RunStockList(grid, StockKind::Detail, s, June1, 30);
    // Headings only. Joined into the SQL text, the quote would have ended the literal and the OR
    // would have matched every row.
    QCOMPARE(grid.Rows(), 1);
    // Blanks give an empty statement, the sign for the caller that there is nothing to run.
    QVERIFY(ChooseFilterStatement(StockKind::Detail, StockFilter::Product, QStringLiteral("   ")).sql.isEmpty());
}

// One reagent (Glucose) with the given levels and stock rows; the other reagents are discontinued.
void TestStockQuery::lowStock_data()
{
    QTest::addColumn<QVariant>("minLevel");
    QTest::addColumn<bool>("discontinued");
    QTest::addColumn<QVariantList>("stock");
    QTest::addColumn<QString>("listed"); // the stock column, or "" when not listed
    // Rows are summed before the test, 2.5 + 2.5 = 5.00, and stock equal to the minimum already
    // counts as low.
    QTest::newRow("stock 5, min 5") << QVariant(5) << false << QVariantList{2.5, 2.5} << "5.00";
    QTest::newRow("stock 5, min 4") << QVariant(4) << false << QVariantList{5} << "";
    QTest::newRow("no min, stock 5") << QVariant() << false << QVariantList{5} << "";
    // Without a minimum a reagent is still listed once its stock is 0 or below.
    QTest::newRow("no min, stock 0") << QVariant() << false << QVariantList{0} << "0.00";
    QTest::newRow("no min, below 0") << QVariant() << false << QVariantList{-1} << "-1.00";
    // A reagent that has no stock row must not drop out of the list: its missing sum counts as 0.
    QTest::newRow("no stock row") << QVariant(1) << false << QVariantList{} << "0.00";
    QTest::newRow("min 5, stock 4.996 shown as 5.00") << QVariant(5) << false << QVariantList{4.996} << "5.00";
    // Stock 0 against minimum 5 would be low, but discontinued reagents are left out.
    QTest::newRow("discontinued, nothing left") << QVariant(5) << true << QVariantList{0} << "";
}

void TestStockQuery::lowStock()
{
    QFETCH(QVariant, minLevel);
    QFETCH(bool, discontinued);
    QFETCH(QVariantList, stock);
    QFETCH(QString, listed);
    auto f = bareStock();
    // The bare stock leaves the other reagents at 0, which counts as low, so they would be listed
    // beside Glucose if they were not discontinued.
    f->exec(QStringLiteral("UPDATE TB_PRODUCT SET Discontinued = 1 WHERE ProductID <> 1"));
    f->exec(QStringLiteral("UPDATE TB_PRODUCT SET MinLevel = ?, Discontinued = ? WHERE ProductID = 1"),
            {minLevel, discontinued ? 1 : 0});
    for (const QVariant &amount : stock)
        f->addIn(StockFixture::Glucose, amount.toDouble(), QDate(2025, 1, 1));
    platform::ListGrid grid;
    const LevelResult result = ShowStockLevel(grid, StockLevel::Low);
    if (listed.isEmpty()) {
        // The two empty results differ: NoRows means the statement returned no reagent, here
        // because all are discontinued; NothingLeft means Glucose was read but is not low.
        QCOMPARE(result, discontinued ? LevelResult::NoRows : LevelResult::NothingLeft);
        return;
    }
    QCOMPARE(result, LevelResult::Listed);
    QCOMPARE(grid.Cols(), 9);
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("葡萄糖测定试剂盒"));
    QCOMPARE(grid.TextMatrix(1, 3), listed);
}

void TestStockQuery::lowStockEqualsOneSumPerReagent()
{
    StockFixture f(June1);
    // Cancelled stock-in rows still count (the stock list tests no cancel flag); a stock row whose
    // stock-in record is gone counts for nobody.
    const int cancelled = f.addIn(StockFixture::Amylase, 1, QDate(2025, 1, 1));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {cancelled});
    f.addStock(999, 100);
    // Urea's sum becomes 2 + 0.004 = 2.004, shown as 2.00. With the minimum of 2 set below it is
    // low, because the shown amount is compared; the raw sum would be above the minimum.
    f.addIn(StockFixture::Urea, 0.004, QDate(2025, 1, 1));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET MinLevel = 2 WHERE ProductID = 4"));
    // Multiples of 3 have no minimum, the others get id % 7. Odd ids receive id % 5 + 0.5 in
    // stock, even ids none. Reagent 5 has 0.5 against 5 and is low, 7 has 2.5 against 0 and is
    // not, 6 is listed at 0.00.
    for (int id = 5; id < 40; ++id)
        f.exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Unit, ManufacturerID, Category, "
                              "MinLevel, Discontinued) VALUES (?, 'X', ?, '盒', 1, '生化', ?, 0)"),
               {id, QStringLiteral("试剂%1").arg(id), id % 3 == 0 ? QVariant() : QVariant(id % 7)});
    for (int id = 5; id < 40; id += 2)
        f.addIn(id, id % 5 + 0.5, QDate(2025, 1, 1));

    // The oracle: the first statement, then one sum per reagent with its number bound.
    auto c = db::Connection::open(AppState().DatabasePath, StockFixture::password());
    const db::ResultSet first = c->query(LowStockStatement());
    QStringList expected;
    for (const QVariantList &row : first.rows) {
        // Column 3 of the first statement is the reagent number. QList's value() yields a default
        // instead of failing if no row comes back, and the line below turns that into 0.
        const QVariant sum = c->query(QStringLiteral("SELECT DISTINCTROW Sum(TB_INVENTORY.Amount) AS SUMAmount FROM "
                                                     "TB_PRODUCT_IN INNER JOIN TB_INVENTORY ON TB_PRODUCT_IN.InID = "
                                                     "TB_INVENTORY.InID WHERE TB_PRODUCT_IN.ProductID=?"),
                                      {row.value(3)})
                                 .rows.value(0)
                                 .value(0);
        // The sum is formatted to two decimals, then parsed back and narrowed to float, so the
        // comparison works on the rounded amount. Comparing the raw sum would change the result
        // for borderline stock.
        const QString shown = db::FormatStandard(sum.isValid() ? sum.toDouble() : 0);
        const float amount = float(NumericValue(shown));
        // Column 7 is the minimum, also taken as display text; an empty text means that no minimum
        // is set.
        const QString min = db::DisplayText(row.value(7), first.kinds.value(7));
        if (amount <= 0 || (!min.isEmpty() && float(NumericValue(min)) >= amount))
            expected << row.value(0).toString() + QLatin1Char('|') + shown;
    }
    // Keeps the comparison from passing on a nearly empty list.
    QVERIFY(expected.size() > 5);

    platform::ListGrid grid;
    QCOMPARE(ShowStockLevel(grid, StockLevel::Low), LevelResult::Listed);
    QStringList got;
    for (int r = 1; r < grid.Rows(); ++r)
        got << grid.TextMatrix(r, 0) + QLatin1Char('|') + grid.TextMatrix(r, 3);
    // Compares order as well as content: the grouped list has to keep the row order of the first
    // statement.
    QCOMPARE(got, expected);
}

void TestStockQuery::highStock_data()
{
    QTest::addColumn<QVariant>("maxLevel");
    QTest::addColumn<bool>("discontinued");
    QTest::addColumn<QVariantList>("stock");
    QTest::addColumn<bool>("listed");
    // The sum 4 + 6 = 10 reaches the maximum, and reaching it is enough.
    QTest::newRow("max 10, stock 10") << QVariant(10) << false << QVariantList{4, 6} << true;
    QTest::newRow("max 10, stock 9.99") << QVariant(10) << false << QVariantList{9.99} << false;
    QTest::newRow("no max") << QVariant() << false << QVariantList{100} << false;
    // Unlike the low list, the high list keeps discontinued reagents.
    QTest::newRow("discontinued at its max") << QVariant(10) << true << QVariantList{10} << true;
    // The high list starts from stock rows. Without one the reagent is not listed, even though 0
    // would reach a maximum of 0.
    QTest::newRow("no stock row, max 0") << QVariant(0) << false << QVariantList{} << false;
}

void TestStockQuery::highStock()
{
    QFETCH(QVariant, maxLevel);
    QFETCH(bool, discontinued);
    QFETCH(QVariantList, stock);
    QFETCH(bool, listed);
    auto f = bareStock();
    f->exec(QStringLiteral("UPDATE TB_PRODUCT SET MaxLevel = 1000"));
    f->exec(QStringLiteral("UPDATE TB_PRODUCT SET MaxLevel = ?, Discontinued = ? WHERE ProductID = 1"),
            {maxLevel, discontinued ? 1 : 0});
    for (const QVariant &amount : stock)
        f->addIn(StockFixture::Glucose, amount.toDouble(), QDate(2025, 1, 1));
    // This row also keeps the statement from coming back empty when Glucose has no stock, so an
    // unlisted case ends as NothingLeft and not as NoRows.
    f->addIn(StockFixture::Urea, 3, QDate(2025, 1, 1)); // far below its maximum
    platform::ListGrid grid;
    const LevelResult result = ShowStockLevel(grid, StockLevel::High);
    QCOMPARE(result, listed ? LevelResult::Listed : LevelResult::NothingLeft);
    if (listed) {
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("葡萄糖测定试剂盒"));
        QCOMPARE(grid.TextMatrix(1, 8), maxLevel.toString());
    } else {
        // NothingLeft replaces the nine-column list by a grid of one column and two rows.
        QCOMPARE(grid.Cols(), 1);
        QCOMPARE(grid.Rows(), 2);
    }
}

void TestStockQuery::levelListsWithNothingLeft()
{
    auto f = bareStock();
    platform::ListGrid grid;
    // No stock rows at all: the high list's statement finds nothing, a header-only grid.
    QCOMPARE(ShowStockLevel(grid, StockLevel::High), LevelResult::NoRows);
    // NoRows keeps the nine headings and has no data row, unlike the one-column grid of
    // NothingLeft.
    QCOMPARE(grid.Cols(), 9);
    QCOMPARE(grid.Rows(), 1);
    QCOMPARE(grid.TextMatrix(0, 3), GetText(1720));
    f->exec(QStringLiteral("UPDATE TB_PRODUCT SET Discontinued = 1"));
    QCOMPARE(ShowStockLevel(grid, StockLevel::Low), LevelResult::NoRows);
    // The result line of a level list carries a count and no money total.
    QCOMPARE(StockLevelResultLine(QStringLiteral("T"), 0), QStringLiteral("T") + GetText(5162) + QStringLiteral("0") + GetText(1721));
}

QTEST_MAIN(TestStockQuery)
#include "tst_stock_query.moc"
