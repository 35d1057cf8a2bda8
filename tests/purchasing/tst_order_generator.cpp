// The order generator's figures and suggested amounts, the supplier range, the combination range
// and the add-products dialog's listings, on the stock fixture's database.
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_tools.h"
#include "db/numbers.h"
#include "platform/list_grid.h"
#include "purchasing/order_generator.h"
#include "purchasing/purchase_orders.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

using namespace purchasing;

namespace {

// A fixed date handed to StockFixture, so the distances in days counted below don't depend on the
// clock.
const QDate Today(2024, 6, 1);
// The SQL text in Case writes this id as a literal 5, in the INSERT and in the WHERE of list(), so
// a change here must be made there too.
constexpr qint32 Probe = 5; // a reagent of the case's own

// Issued amounts by days before the start-up date.
using Issues = QList<QPair<int, double>>;

// One reagent in a database of its own, so the expected figures of a row depend only on the
// arguments given. An unset QVariant stands for an empty limit or an empty number of tests per
// package.
struct Case {
    StockFixture f{Today};
    // The probe reagent with its limits and tests per package; one stock-in holding the stock,
    // issued as given.
    Case(const QVariant &tests, const QVariant &minLevel, const QVariant &maxLevel, double stock, const Issues &issues)
    {
        // The tests per package go into DaysWhenUnseal, despite the column's name; the suggested
        // amounts by test count divide by it.
        f.exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Unit, ManufacturerID, Category, "
                              "DaysWhenUnseal, MinLevel, MaxLevel, Discontinued) VALUES (5, 'TS', '测试试剂', '盒', 1, "
                              "'生化', ?, ?, ?, 0)"),
             {tests, minLevel, maxLevel});
        // The stock-in is dated 300 days back, earlier than the oldest issue used by a row (200
        // days), and its price of 8 is the one countPO expects in the grid.
        const qint32 in = f.addIn(Probe, 100, Today.addYears(1), QStringLiteral("S1"), stock, 8, Today.addDays(-300));
        int outId = 1;
        // An issue carries no product id; it reaches the reagent through the InID of its stock-in.
        // Hence the stock-in has to be added first and its id kept.
        for (const auto &[daysAgo, amount] : issues)
            f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, Amount, InID, Cancel) VALUES (?, ?, ?, ?, 0)"),
                   {outId++, Today.addDays(-daysAgo), amount, in});
    }
    void list(platform::FlexGrid &g)
    {
        // The filter leaves only the probe reagent, so it always stands in row 1, under the
        // header.
        ListProduct(ReagentListSelect() + QStringLiteral("WHERE TB_PRODUCT.ProductID=5"), g);
    }
};

// The row of a reagent (tests pin no order among Chinese names); 0 when not listed.
int rowOf(const platform::FlexGrid &g, qint32 product)
{
    // Row 0 holds the headers, so the search starts at 1 and 0 is free to mean not found. A caller
    // that doesn't check for 0 reads header texts, which then fail its comparison.
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, ColProductID) == QString::number(product))
            return r;
    return 0;
}

QStringList sortedIds(const platform::FlexGrid &g)
{
    // The first entry of the column is the header and is cut off. The ids are sorted as text,
    // which would put "10" before "5"; the expected lists here hold single digits only.
    QStringList ids = gridColumn(g, ColProductID).mid(1);
    ids.sort();
    return ids;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with the one of the same
// name ending in _data, which supplies its rows. The slots that need a database each build their
// own fixture, so none depends on what an earlier one left behind.
class TestOrderGenerator : public QObject {
    Q_OBJECT
private slots:
    void countPO_data();
    void countPO();
    void testCount_data();
    void testCount();
    void priceSupplierAndRanges();
    void groupedLookUpsMatchPerReagent();
    void dialogListings();
};

// Kind 1 orders by consumption, kind 2 by a number of tests, kind 3 by the stock limits. For kinds
// 1 and 3 num is the days to cover, for kind 2 the tests wanted. The expected outDays joins the
// amount issued and the days it is spread over; an empty amount means the row must disappear.
void TestOrderGenerator::countPO_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("num");
    QTest::addColumn<QVariant>("tests");
    QTest::addColumn<QVariant>("minLevel");
    QTest::addColumn<QVariant>("maxLevel");
    QTest::addColumn<double>("stock");
    QTest::addColumn<Issues>("issues");
    QTest::addColumn<QString>("amount"); // "" dropped
    QTest::addColumn<QString>("outDays");
    QTest::addColumn<QString>("inventory");
    const QVariant none;
    const Issues used{{70, 20}, {10, 15}};
    // 20 + 15 = 35 issued, the first 70 days ago, makes 0.5 a day. For 30 days that is 15, less
    // the 10 in stock leaves 5.
    QTest::newRow("35 over 70 days") << 1 << 30 << none << none << none << 10.0 << used << "5" << "35┃70" << "10";
    // An issue older than the 182-day window adds nothing to the consumption but stretches the
    // period to the full window: 35 / 182 * 30 is about 5.8, less than the 10 held, so nothing is
    // ordered.
    QTest::newRow("issued before the window") << 1 << 30 << none << none << none << 10.0 << (Issues{{200, 5}} + used)
                                              << "" << "" << "";
    // The period is never taken shorter than 7 days. 7 issued over 7 days gives 30 for 30 days;
    // with the real 3 days it would be 70.
    QTest::newRow("first issue 3 days ago") << 1 << 30 << none << none << none << 0.0 << Issues{{3, 7}} << "30" << "7┃7"
                                            << "0";
    // Without any issue the period is the whole window of 182 days. A reagent with neither use nor
    // stock is still suggested once, while the next row shows that any stock left drops it.
    QTest::newRow("no use, no stock") << 1 << 30 << none << none << none << 0.0 << Issues{} << "1" << "0┃182" << "0";
    QTest::newRow("no use, stock") << 1 << 30 << none << none << none << 2.0 << Issues{} << "" << "" << "";
    QTest::newRow("1000 tests, 100 a package") << 2 << 1000 << QVariant(100) << none << none << 0.0 << Issues{} << "10"
                                               << "0┃182" << "0";
    // 1000 / 300 is 3.33 and is rounded up to 4, since only whole packages can be ordered.
    QTest::newRow("1000 tests, 300 a package") << 2 << 1000 << QVariant(300) << none << none << 0.0 << Issues{} << "4"
                                               << "0┃182" << "0";
    // An empty number of tests per package gives the amount 1, whereas 0 or a negative number in
    // the next rows drops the reagent. Null and 0 must therefore not be merged.
    QTest::newRow("tests per package empty") << 2 << 1000 << none << none << none << 0.0 << Issues{} << "1" << "0┃182"
                                             << "0";
    QTest::newRow("tests per package 0") << 2 << 1000 << QVariant(0) << none << none << 0.0 << Issues{} << "" << "" << "";
    QTest::newRow("tests per package below 0") << 2 << 1000 << QVariant(-5) << none << none << 0.0 << Issues{} << ""
                                               << "" << "";
    QTest::newRow("test count 0") << 2 << 0 << QVariant(100) << none << none << 0.0 << Issues{} << "" << "" << "";
    // The empty package size decides before the test count does: even 0 tests give 1 here, while
    // the row above with 100 a package is dropped.
    QTest::newRow("test count 0, tests empty") << 2 << 0 << none << none << none << 0.0 << Issues{} << "1" << "0┃182"
                                               << "0";
    // Below the minimum, the order fills up to the maximum: 20 - 3 = 17.
    QTest::newRow("limits 5 to 20, 3 held") << 3 << 30 << none << QVariant(5) << QVariant(20) << 3.0 << Issues{} << "17"
                                            << "0┃182" << "3";
    // With a maximum of 0 the order fills up to the minimum instead: 5 - 3 = 2.
    QTest::newRow("limits, max 0") << 3 << 30 << none << QVariant(5) << QVariant(0) << 3.0 << Issues{} << "2" << "0┃182"
                                   << "3";
    // Stock equal to the minimum is enough; only stock below it leads to an order.
    QTest::newRow("limits, 5 held") << 3 << 30 << none << QVariant(5) << QVariant(20) << 5.0 << Issues{} << "" << "" << "";
    // A minimum of 0 counts as no limit, so the result is the same 5 as in the first row, worked
    // out from the consumption.
    QTest::newRow("limits, min 0 uses consumption") << 3 << 30 << none << QVariant(0) << QVariant(20) << 10.0 << used
                                                    << "5" << "35┃70" << "10";
    // Stock is rounded half to even before the limits are applied: 2.5 becomes 2 and 5 - 2 = 3,
    // while in the next row 3.5 becomes 4 and 5 - 4 = 1.
    QTest::newRow("stock 2.5 counts 2") << 3 << 30 << none << QVariant(5) << QVariant(0) << 2.5 << Issues{} << "3"
                                        << "0┃182" << "2";
    QTest::newRow("stock 3.5 counts 4") << 3 << 30 << none << QVariant(5) << QVariant(0) << 3.5 << Issues{} << "1"
                                        << "0┃182" << "4";
}

void TestOrderGenerator::countPO()
{
    QFETCH(int, kind);
    QFETCH(int, num);
    QFETCH(QVariant, tests);
    QFETCH(QVariant, minLevel);
    QFETCH(QVariant, maxLevel);
    QFETCH(double, stock);
    // The alias is needed here: the comma in QPair<int, double> would split the arguments of the
    // QFETCH macro. The type must also be the one given to addColumn.
    QFETCH(Issues, issues);
    QFETCH(QString, amount);
    QFETCH(QString, outDays);
    QFETCH(QString, inventory);
    Case c(tests, minLevel, maxLevel, stock, issues);
    platform::ListGrid g;
    c.list(g);
    // The header and the probe reagent. Checked before CountPO, so that a later missing row can
    // only be its doing.
    QCOMPARE(g.Rows(), 2);
    CountPO(kind, num, g);
    // Holds for the dropped rows too: a reagent without a suggestion goes silently.
    QVERIFY(c.f.dialogs.messages().isEmpty());
    if (amount.isEmpty()) {
        // The return is needed because the columns compared further down no longer exist in a
        // reset grid.
        QCOMPARE(g.Cols(), 1); // the only row dropped: the grid is reset
        return;
    }
    QCOMPARE(g.TextMatrix(1, ColAmount), amount);
    QCOMPARE(g.TextMatrix(1, ColOutDays), outDays);
    QCOMPARE(g.TextMatrix(1, ColInventory), inventory);
    QCOMPARE(g.TextMatrix(1, ColUnitPrice), QStringLiteral("8"));
    // The sum is price times suggested amount, in the standard format: 8 * 5 = 40 for the first
    // data row.
    QCOMPARE(g.TextMatrix(1, ColSum), db::FormatStandard(8.0 * amount.toDouble()));
}

void TestOrderGenerator::testCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result"); // TestCount
    QTest::addColumn<int>("count");
    QTest::newRow("plain") << "1000" << int(TestCount::Ok) << 1000;
    QTest::newRow("grouped") << "1,000" << int(TestCount::Ok) << 1000;
    QTest::newRow("whole with decimals") << "2.00" << int(TestCount::Ok) << 2;
    // The limit between a count and a scanned code: one more, 10000000, is reported as a scan.
    QTest::newRow("9999999, the largest count") << "9999999" << int(TestCount::Ok) << 9999999;
    // Half goes to the even neighbour: 2.5 gives 2, while 3.5000 in the next row gives 4.
    QTest::newRow("2.5 rounds to even") << "2.5" << int(TestCount::Ok) << 2;
    QTest::newRow("four decimals round") << "3.5000" << int(TestCount::Ok) << 4;
    // The number of decimals alone makes this a scan, since the value itself is small enough for a
    // count.
    QTest::newRow("five decimals are a scan") << "3.50001" << int(TestCount::Scan) << 0;
    QTest::newRow("a scan after the point") << "1000.6901234567892" << int(TestCount::Scan) << 0;
    QTest::newRow("10000000") << "10000000" << int(TestCount::Scan) << 0;
    QTest::newRow("empty") << "" << int(TestCount::Empty) << 0;
    QTest::newRow("letters") << "abc" << int(TestCount::NotANumber) << 0;
    // A plain conversion to double would read this as 1000; exponents have to be refused as not a
    // number.
    QTest::newRow("exponent") << "1e3" << int(TestCount::NotANumber) << 0;
    // Above the qint32 maximum of 2147483647, so the size must be judged before the value is
    // narrowed.
    QTest::newRow("beyond 32 bits") << "3000000000" << int(TestCount::Scan) << 0;
}

void TestOrderGenerator::testCount()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, count);
    // Starting at 0 matches the count expected with each refused text, so a refusal must not leave
    // a partial number in n.
    qint32 n = 0;
    QCOMPARE(int(ReadTestCount(text, &n)), result);
    QCOMPARE(n, count);
}

void TestOrderGenerator::priceSupplierAndRanges()
{
    StockFixture f(Today);
    // Glucose: received from supplier 1, then from supplier 2 dated earlier but with the larger
    // InID; a newer cancelled stock-in does not count.
    f.addIn(StockFixture::Glucose, 5, Today.addYears(1), QStringLiteral("S2"), 0, 9.75, Today.addDays(-400));
    // The literal 4 is the InID the fixture gives to the first stock-in added, the one just above.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET SupplierID=2 WHERE InID=4"));
    // Its price of 99 would show up in place of 9.75 if cancelled stock-ins were counted.
    const qint32 cancelled = f.addIn(StockFixture::Glucose, 5, Today.addYears(1), QStringLiteral("S3"), 0, 99);
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel=1 WHERE InID=?"), {cancelled});
    // A reagent never received, in a combination with factor 1.5 and 100 tests a package.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Unit, ManufacturerID, Category, "
                          "DaysWhenUnseal, Discontinued) VALUES (5, 'XJ', '新试剂', '盒', 1, '免疫', 100, 0)"));
    f.exec(QStringLiteral("INSERT INTO TB_GROUP (GroupID, [Group], UserID) VALUES (1, '组合', 1)"));
    // ItemID 1 is reagent 5 and ItemID 2 is reagent 2, so the order of the items differs from that
    // of the product ids and can be told apart below.
    f.exec(QStringLiteral("INSERT INTO TB_GROUP_ITEM (ItemID, GroupID, ProductID, POFactor) VALUES (1, 1, 5, 1.5), "
                          "(2, 1, 2, 1)"));

    platform::ListGrid g;
    // All reagents by consumption: nothing was issued, so only what holds no stock is ordered.
    QVERIFY(GenerateOrder(AreaAll, {}, 0, 0, RuleConsumption, 30, g));
    // Reagent 5 has never been received, so it has no stock, and also no price and no supplier;
    // these show as 0 and as an empty text.
    QCOMPARE(gridColumn(g, ColProductID).mid(1), (QStringList{QStringLiteral("5")}));
    QCOMPARE(g.TextMatrix(1, ColUnitPrice), QStringLiteral("0"));
    QCOMPARE(g.TextMatrix(1, ColSum), QStringLiteral("0.00"));
    QCOMPARE(g.TextMatrix(1, ColSupplier), QString());

    // Supplier 1's range drops Glucose, whose latest stock-in came from supplier 2, and keeps the
    // reagent never received.
    f.exec(QStringLiteral("DELETE FROM TB_INVENTORY"));
    // With the inventory emptied and nothing issued, each reagent in the range gets a suggestion,
    // so the ids left show the range alone.
    QVERIFY(GenerateOrder(AreaSupplier, {}, StockFixture::Supplier, 0, RuleConsumption, 30, g));
    QCOMPARE(sortedIds(g), (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    QVERIFY(GenerateOrder(AreaSupplier, {}, 2, 0, RuleConsumption, 30, g));
    // Reagent 5 appears under supplier 2 as it did under supplier 1: having no stock-in, it
    // belongs to no supplier and is offered for both.
    QCOMPARE(sortedIds(g), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    const int glucose = rowOf(g, StockFixture::Glucose);
    QCOMPARE(g.TextMatrix(glucose, ColSupplier), QStringLiteral("样例供应商"));
    QCOMPARE(g.TextMatrix(glucose, ColUnitPrice), QStringLiteral("9.75"));

    // The combination keeps its discontinued reagent and its order; the factor counts and goes.
    QVERIFY(GenerateOrder(AreaGroup, {}, 0, 1, RuleTests, 1000, g));
    QCOMPARE(g.Cols(), ItemColumnCount);
    QCOMPARE(gridColumn(g, ColProductID).mid(1), (QStringList{QStringLiteral("5"), QStringLiteral("2")}));
    // 1000 tests * 1.5 / 100 a package = 15; without the factor it would be 10.
    QCOMPARE(g.TextMatrix(1, ColAmount), QStringLiteral("15"));
    QCOMPARE(g.TextMatrix(2, ColAmount), QStringLiteral("1"));

    // A category without anything to order: every row dropped, grid reset.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET DaysWhenUnseal=50"));
    QVERIFY(!GenerateOrder(AreaCategory, QStringLiteral("生化"), 0, 0, RuleTests, 0, g));
    QCOMPARE(g.Cols(), 1);
}

// Recomputes the figures of each listed reagent with single statements and compares them with what
// the listing filled in. The fixed numbers at the end guard against both sides being wrong in the
// same way.
void TestOrderGenerator::groupedLookUpsMatchPerReagent()
{
    StockFixture f(Today);
    // Cancelled stock-ins and issues, a stock-in whose supplier row is gone (its own later one
    // with a Null price), issues inside and before the window.
    const qint32 a = f.addIn(StockFixture::Glucose, 20, Today.addYears(1), QStringLiteral("A"), 4, 11, Today.addDays(-100));
    const qint32 b = f.addIn(StockFixture::Urea, 20, Today.addYears(1), QStringLiteral("B"), 2.5, 31, Today.addDays(-50));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET SupplierID=77 WHERE InID=?"), {b});
    // The negative stock must be netted in the sum: b and c together add 2.5 - 1 = 1.5 to Urea's
    // inventory.
    const qint32 c = f.addIn(StockFixture::Urea, 3, Today.addYears(1), QStringLiteral("C"), -1, 0, Today.addDays(-20));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET UnitPrice=NULL, SupplierID=77 WHERE InID=?"), {c});
    const qint32 d = f.addIn(StockFixture::Amylase, 2, Today.addYears(1), QStringLiteral("D"), 2, 15, Today.addDays(-5));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel=1 WHERE InID=?"), {d});
    // Issues 1 to 3 concern Glucose: 3 before the window, 4 inside it and a cancelled 6. Issues 4
    // and 5 concern Urea, 2 and 1, both inside. The dates and stock-in ids are bound in the order
    // of the question marks, so a new row shifts the list below.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, Amount, InID, Cancel) VALUES "
                          "(1, ?, 3, 1, 0), (2, ?, 4, ?, 0), (3, ?, 6, ?, 1), (4, ?, 2, ?, 0), (5, ?, 1, 2, 0)"),
           {Today.addDays(-300), Today.addDays(-90), a, Today.addDays(-60), a, Today.addDays(-40), b, Today.addDays(-2)});

    platform::ListGrid g;
    ListAllReagents(g, false);
    QCOMPARE(g.Rows(), 4); // Amylase has no manufacturer row
    // The first day of the window counts as inside: the statements below use >= for the window and
    // < for what lies before it.
    const QString start = QLatin1Char('#') + FormatJetDate(Today.addDays(-182)) + QLatin1Char('#');
    for (int r = 1; r < g.Rows(); ++r) {
        const QString p = g.TextMatrix(r, ColProductID);
        // The per-reagent statements, as the figures were once read.
        const db::ResultSet sup = StockConnection().query(
            QStringLiteral("SELECT TOP 1 TB_PRODUCT_IN.SupplierID, TB_SUPPLIER.Supplier FROM TB_SUPPLIER INNER JOIN "
                           "TB_PRODUCT_IN ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID WHERE "
                           "TB_PRODUCT_IN.ProductID=%1 AND TB_PRODUCT_IN.Cancel=False ORDER BY TB_PRODUCT_IN.InID DESC")
                .arg(p));
        QCOMPARE(g.TextMatrix(r, ColSupplier), sup.rows.isEmpty() ? QString() : sup.rows[0].value(1).toString());
        // There is no supplier join here, so the newest uncancelled stock-in gives the price even
        // if its supplier is unknown. Price and supplier of one row can thus come from different
        // stock-ins.
        const db::ResultSet price = StockConnection().query(
            QStringLiteral("SELECT TB_PRODUCT_IN.UnitPrice FROM TB_PRODUCT_IN WHERE TB_PRODUCT_IN.ProductID=%1 AND "
                           "TB_PRODUCT_IN.Cancel=False ORDER BY TB_PRODUCT_IN.InID DESC")
                .arg(p));
        const QVariant pv = price.rows.isEmpty() ? QVariant() : price.rows[0].value(0);
        // No stock-in and a Null price both show as 0; an older price is not used in place of a
        // Null.
        QCOMPARE(g.TextMatrix(r, ColUnitPrice), pv.isValid() ? QString::number(pv.toDouble()) : QStringLiteral("0"));
        const QString c1 = GetScalar(QStringLiteral("SELECT DISTINCTROW Sum(TB_PRODUCT_OUT.Amount) AS SUMAmount FROM "
                                                    "TB_PRODUCT_IN INNER JOIN TB_PRODUCT_OUT ON "
                                                    "TB_PRODUCT_IN.InID=TB_PRODUCT_OUT.InID WHERE TB_PRODUCT_OUT.Cancel=False "
                                                    "AND TB_PRODUCT_OUT.Date>=%1 AND TB_PRODUCT_IN.ProductID=%2")
                                         .arg(start, p));
        const QString s = GetScalar(QStringLiteral("SELECT DISTINCTROW Sum([TB_INVENTORY].[Amount]) AS SUMAmount FROM "
                                                   "TB_PRODUCT_IN INNER JOIN TB_INVENTORY ON TB_PRODUCT_IN.InID = "
                                                   "TB_INVENTORY.InID WHERE TB_PRODUCT_IN.ProductID=%1")
                                        .arg(p));
        // The earliest issue inside the window, or before it.
        const auto firstIssue = [&](const QString &window) {
            return GetScalar(QStringLiteral("SELECT Min(TB_PRODUCT_OUT.Date) AS MinDate FROM TB_PRODUCT_IN INNER JOIN "
                                            "TB_PRODUCT_OUT ON TB_PRODUCT_IN.InID = TB_PRODUCT_OUT.InID WHERE "
                                            "TB_PRODUCT_IN.ProductID=%1 AND TB_PRODUCT_OUT.Cancel=False AND "
                                            "TB_PRODUCT_OUT.Date%2%3")
                                 .arg(p, window, start));
        };
        const QString first = firstIssue(QStringLiteral(">="));
        const QString before = firstIssue(QStringLiteral("<"));
        ReagentFigures fig;
        fig.consumption = float(NumericValue(c1));
        fig.stock = qint32(RoundHalfEven(NumericValue(s)));
        // "0" is what stands for no such issue here. Otherwise the first ten characters hold the
        // ISO date, and any time after it is ignored.
        if (first != QLatin1String("0"))
            fig.days = float(QDate::fromString(first.left(10), Qt::ISODate).daysTo(Today));
        // Has to follow the assignment above, because it overrides it: for Glucose the first issue
        // inside the window gives 90 days, and the one 300 days back makes it 182.
        if (before != QLatin1String("0"))
            fig.days = 182;
        // The same lower bound of 7 days that countPO checks with an issue 3 days old; it keeps
        // one recent issue from being blown up into a huge daily use.
        fig.days = std::max(fig.days, 7.0f);
        QCOMPARE(g.TextMatrix(r, ColOutDays), OutPerDays(fig));
        QCOMPARE(g.TextMatrix(r, ColInventory), QString::number(fig.stock));
    }
    // The figures the fixture was made for: Glucose issued in and before the window, Urea's
    // latest supplier row missing so an earlier one's supplier shows, its newest price Null.
    const int urea = rowOf(g, StockFixture::Urea);
    // 2 + 1 issued, the first 40 days ago and none before the window.
    QCOMPARE(g.TextMatrix(urea, ColOutDays), QStringLiteral("3┃40"));
    QCOMPARE(g.TextMatrix(urea, ColUnitPrice), QStringLiteral("0"));
    QCOMPARE(g.TextMatrix(urea, ColSupplier), QStringLiteral("示例供应商"));
    QCOMPARE(g.TextMatrix(urea, ColInventory), QStringLiteral("4"));
    // Only the 4 counts: the 6 is cancelled and the 3 lies before the window, where it still sets
    // the period to 182 days.
    QCOMPARE(g.TextMatrix(rowOf(g, StockFixture::Glucose), ColOutDays), QStringLiteral("4┃182"));
}

void TestOrderGenerator::dialogListings()
{
    StockFixture f(Today);
    // Reagent 5 has "AB" in its code, reagent 6 only in its name, so one search text can tell the
    // two lookups apart. Their package sizes are 0 and Null.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Unit, ManufacturerID, Category, "
                          "DaysWhenUnseal, Discontinued) VALUES (5, 'XAB', '试剂甲', '盒', 1, '免疫', 0, 0), "
                          "(6, 'QT', 'ab名称', '盒', 1, '免疫', NULL, 0)"));
    platform::ListGrid g;
    // A code match is final: the name holding "ab" is not listed.
    SearchReagents(QStringLiteral(" ab "), g, true);
    QCOMPARE(gridColumn(g, ColProductID).mid(1), QStringList{QStringLiteral("5")});
    // Tests per package 0 gives no suggestion, but the dialog keeps the row with amount 1.
    QCOMPARE(g.TextMatrix(1, ColAmount), QStringLiteral("1"));
    // No code contains this text, so the search goes on to the names.
    SearchReagents(QStringLiteral("名称"), g, true);
    QCOMPARE(gridColumn(g, ColProductID).mid(1), QStringList{QStringLiteral("6")});
    ListAllReagents(g, true);
    QCOMPARE(g.Rows(), 5); // not the discontinued one, not the one without a manufacturer row
    // The flag false also lists the discontinued reagent, hence one row more than above.
    ListAllReagents(g, false);
    QCOMPARE(g.Rows(), 6);
    for (int r = 1; r < g.Rows(); ++r)
        QCOMPARE(g.TextMatrix(r, ColAmount), QStringLiteral("1"));
    // This listing stays in g and supplies the rows added to the order below, so it needs at least
    // two reagents.
    ListCategoryReagents(QStringLiteral("免疫"), g, true);
    QCOMPARE(g.Rows(), 4);

    // Adding: the emptied order grid takes the header first; a second add of the same reagent is
    // refused.
    platform::ListGrid order;
    // A reset grid is down to one column, so the first add has to rebuild the columns and the
    // header as well as append its row.
    ResetGrid(order);
    QCOMPARE(AddProductToPO(g, 1, order), AddResult::Added);
    QCOMPARE(order.Rows(), 2);
    QCOMPARE(order.Cols(), ItemColumnCount);
    QCOMPARE(order.TextMatrix(0, ColProductName), QStringLiteral("ProductName"));
    QCOMPARE(order.TextMatrix(1, ColProductID), g.TextMatrix(1, ColProductID));
    QCOMPARE(AddProductToPO(g, 1, order), AddResult::Duplicate);
    // A refused duplicate must leave the order untouched: after this add the grid has 3 rows, the
    // header and two reagents.
    QCOMPARE(AddProductToPO(g, 2, order), AddResult::Added);
    QCOMPARE(order.Rows(), 3);
    // An added row starts out marked for printing.
    QCOMPARE(order.TextMatrix(2, ColPrintRow), QStringLiteral("√"));
}

// Provides main() and runs the slots. The class with Q_OBJECT is declared in a .cpp, so the moc
// file has to be included after it, or its meta-object is missing when linking.
QTEST_MAIN(TestOrderGenerator)
#include "tst_order_generator.moc"
