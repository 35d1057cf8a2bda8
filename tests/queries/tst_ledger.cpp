// The ledger's figures on small stock databases: the default period, the overview to the cent, the
// stock-take list against one statement per reagent, its drop rule and totals, the claim lists.
#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "platform/list_grid.h"
#include "queries/ledger.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QTest>
#include <memory>

using namespace queries;

namespace {

// The whole of a leap February, both days included; it is also the default period for the start-up
// date that emptyStock uses.
const Period February{QDate(2024, 2, 1), QDate(2024, 2, 29)};

// A stock database without movements: the fixture's reference rows only.
std::unique_ptr<StockFixture> emptyStock()
{
    auto f = std::make_unique<StockFixture>(QDate(2024, 3, 15));
    // Stock-in rows go last because the rows of the other three tables refer to them by InID.
    for (const char *t : {"TB_INVENTORY", "TB_PRODUCT_OUT", "TB_PRODUCT_SCRAP", "TB_PRODUCT_IN"})
        f->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    return f;
}

// Adds one stock-in at midnight of the given day, under supplier 1 and user 1. An empty QVariant
// as price stores a null price, which the tests use for lines without one. It adds no stock: a
// test that needs some inserts its own TB_INVENTORY row, so stock and movements can be set apart
// on purpose.
void addIn(StockFixture &f, int inId, int product, const QString &date, double amount, const QVariant &price,
           bool cancelled = false)
{
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, Date, SerialNumber, SupplierID, ProductID, Amount, UnitPrice, "
                          "UserID, Cancel) VALUES (?, ?, 'S', 1, ?, ?, ?, 1, ?)"),
           {inId, date + QStringLiteral(" 00:00:00"), product, amount, price, cancelled ? 1 : 0});
}

// Adds one stock-out or scrap row; the two tables take the same columns apart from the name of the
// key. The inId is written as given, so a test can point it at a stock-in row that does not exist.
void addMove(StockFixture &f, const char *table, int id, int inId, const QString &date, double amount,
             const QVariant &price, bool cancelled = false, const QString &department = QStringLiteral("生化组"),
             const QString &claimant = QStringLiteral("张三"))
{
    // Any table other than TB_PRODUCT_OUT is taken as the scrap table.
    const QString key = QLatin1String(table) == QLatin1String("TB_PRODUCT_OUT") ? QStringLiteral("OutID")
                                                                                : QStringLiteral("ScrapID");
    f.exec(QStringLiteral("INSERT INTO %1 (%2, Date, SerialNumber, Department, Handling, Amount, UnitPrice, InID, UserID, "
                          "Cancel) VALUES (?, ?, 'S', ?, ?, ?, ?, ?, 1, ?)")
               .arg(QLatin1String(table), key),
           {id, date + QStringLiteral(" 00:00:00"), department, claimant, amount, price, inId, cancelled ? 1 : 0});
}

// Finds a reagent by the hidden key in column 0 and returns its grid row, or -1 when it is not
// listed. The search starts below the header, and the totals row has an empty key, so neither can
// match.
int rowOf(const platform::FlexGrid &g, int productId)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == QString::number(productId))
            return r;
    return -1;
}

} // namespace

// Calls the ledger functions directly on a grid, without a window. Apart from the period test,
// each test starts from emptyStock and adds just the rows its figures need, so an expected value
// can be worked out from the lines above it. The larger stock-take test also compares the grouped
// result with separate statements for each reagent. A function ending in _data supplies the rows
// for the test of the same name.
class TestLedger : public QObject {
    Q_OBJECT
private slots:
    void defaultPeriod_data();
    void defaultPeriod();
    void overviewToTheCent();
    void overviewOfAnEmptyPeriod();
    void stockTakeEqualsOneStatementPerReagent();
    void stockTakeDropRule_data();
    void stockTakeDropRule();
    void stockTakeOfOnlyIdleReagentsIsBlank();
    void stockTakeAveragePriceAndTotals();
    void claimLists();
};

void TestLedger::defaultPeriod_data()
{
    QTest::addColumn<QDate>("startUp");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // The month before January lies in the previous year.
    QTest::newRow("January") << QDate(2025, 1, 20) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("leap March") << QDate(2024, 3, 15) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("March") << QDate(2023, 3, 15) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    // April has no 31st, so the day of the start-up date must not carry over into the period.
    QTest::newRow("month end") << QDate(2024, 5, 31) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
}

void TestLedger::defaultPeriod()
{
    QFETCH(QDate, startUp);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const Period p = DefaultLedgerPeriod(startUp);
    QCOMPARE(p.start, from);
    QCOMPARE(p.end, to);
    // BETWEEN includes both ends, so the last day of the period counts.
    QCOMPARE(PeriodCondition(p), QStringLiteral("BETWEEN #%1# AND #%2#").arg(FormatJetDate(from), FormatJetDate(to)));
}

// Millions before the start, cents in the period; the start day counts in the period, the end day
// too, cancelled rows nowhere; the stock value does not follow the period.
void TestLedger::overviewToTheCent()
{
    auto f = emptyStock();
    // Opening money: 4,000,000.07 in, less 1,999,999.99 out, less 0.05 scrapped, is 2,000,000.03.
    addIn(*f, 1, 1, QStringLiteral("2024-01-31"), 1, 4000000.07);
    addIn(*f, 2, 1, QStringLiteral("2024-01-10"), 1, 999, true);
    addMove(*f, "TB_PRODUCT_OUT", 1, 1, QStringLiteral("2024-01-20"), 1, 1999999.99);
    addMove(*f, "TB_PRODUCT_OUT", 2, 1, QStringLiteral("2024-01-20"), 1, 5, true);
    addMove(*f, "TB_PRODUCT_SCRAP", 1, 1, QStringLiteral("2024-01-21"), 1, 0.05);
    // Dated on the start day and so counted in the period, not in the opening: 2 at 500.05 is
    // 1,000.10.
    addIn(*f, 3, 1, QStringLiteral("2024-02-01"), 2, 500.05);
    addIn(*f, 4, 1, QStringLiteral("2024-02-02"), 2, 7, true);
    // Dated on the end day, which still counts: 0.20 out.
    addMove(*f, "TB_PRODUCT_OUT", 3, 3, QStringLiteral("2024-02-29"), 1, 0.2);
    addMove(*f, "TB_PRODUCT_SCRAP", 2, 3, QStringLiteral("2024-02-10"), 1, 3, true);
    // The stock is valued at the price of its stock-in row: 1 at 500.05 and 2 at 4,000,000.07 make
    // 8,000,500.19. The amounts do not follow from the movements above, so the figure can only
    // come from this table.
    f->exec(QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (1, 1, 3), (2, 2, 1)"));

    platform::ListGrid g;
    ShowOverview(g, February);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.Cols(), 7);
    // Column 5 is opening plus in, less out, less scrap: 2,000,000.03 + 1,000.10 - 0.20 - 0.00 =
    // 2,000,999.93.
    const QStringList money{GetText(3116), QStringLiteral("2,000,000.03"), QStringLiteral("1,000.10"),
                            QStringLiteral("0.20"), QStringLiteral("0.00"), QStringLiteral("2,000,999.93"),
                            QStringLiteral("8,000,500.19")};
    // Counts of rows, not amounts: one stock-in, one stock-out, no scrap and two stock rows, with
    // the cancelled ones left out. Opening and closing have no count and stay blank.
    const QStringList counts{GetText(3117), QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                             QString(), QStringLiteral("2")};
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(g.TextMatrix(1, c), money[c]);
        QCOMPARE(g.TextMatrix(2, c), counts[c]);
        QCOMPARE(g.ColWidth(c), 1400);
    }
    QCOMPARE(g.TextMatrix(0, 0), WithoutAccessKey(GetText(3105))); // a header shows no access key
    QCOMPARE(g.TextMatrix(0, 6), GetText(3115));
    // The tag is the title of the list, with its dates written month first.
    QCOMPARE(g.Tag(), QStringLiteral("02-01-2024") + GetText(5101) + QStringLiteral("02-29-2024") + GetText(3120));
}

void TestLedger::overviewOfAnEmptyPeriod()
{
    auto f = emptyStock();
    addIn(*f, 1, 1, QStringLiteral("2024-01-31"), 3, 0.35);
    f->exec(QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (1, 3, 1)"));
    platform::ListGrid g;
    // Start and end are the same day, a period of one day in which nothing moved.
    ShowOverview(g, Period{QDate(2024, 3, 1), QDate(2024, 3, 1)});
    // The three movement columns show zeros, not blanks, when the sums find no rows.
    for (int c = 2; c <= 4; ++c) {
        QCOMPARE(g.TextMatrix(1, c), QStringLiteral("0.00"));
        QCOMPARE(g.TextMatrix(2, c), QStringLiteral("0"));
    }
    // 3 at 0.35 is 1.05. With no movement the closing equals the opening, and the same three
    // pieces are in stock.
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("1.05"));
    QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("1.05"));
    QCOMPARE(g.TextMatrix(1, 6), QStringLiteral("1.05"));
}

// The grouped figures against the per-reagent statements, on rows cancelled, orphaned (a stock-out
// of a stock-in row that is gone, a stock-in of a reagent that is gone) and without price.
void TestLedger::stockTakeEqualsOneStatementPerReagent()
{
    auto f = emptyStock();
    addIn(*f, 1, 1, QStringLiteral("2024-01-05"), 10, 12.345);
    // The only valid stock-in of reagent 1 in February has no price: its quantity counts while its
    // money is unknown.
    addIn(*f, 2, 1, QStringLiteral("2024-02-01"), 4, QVariant());
    addIn(*f, 3, 1, QStringLiteral("2024-02-03"), 5, 8, true);
    addIn(*f, 4, 4, QStringLiteral("2023-12-31"), 7.5, 3.333);
    addIn(*f, 5, 4, QStringLiteral("2024-02-29"), 2, 1.005);
    addIn(*f, 6, 99, QStringLiteral("2024-02-05"), 3, 2);  // reagent gone
    // Reagent 2 is discontinued and idle in February, with no stock row, but the quantity of 1
    // brought over from January keeps it in the list.
    addIn(*f, 7, 2, QStringLiteral("2024-01-02"), 1, 9.99);
    // 31 January is the last day of the opening, and 1 February in the next line is the first day
    // of the period, so the pair tests the border from both sides.
    addMove(*f, "TB_PRODUCT_OUT", 1, 1, QStringLiteral("2024-01-31"), 2.5, 12.345);
    addMove(*f, "TB_PRODUCT_OUT", 2, 1, QStringLiteral("2024-02-01"), 1, 12.345);
    addMove(*f, "TB_PRODUCT_OUT", 3, 1, QStringLiteral("2024-02-02"), 1, 12.345, true);
    addMove(*f, "TB_PRODUCT_OUT", 4, 42, QStringLiteral("2024-02-02"), 1, 5);  // stock-in row gone
    // Its stock-in row 42 does not exist, so it cannot be traced to a reagent.
    addMove(*f, "TB_PRODUCT_OUT", 5, 2, QStringLiteral("2024-02-10"), 1, QVariant());
    addMove(*f, "TB_PRODUCT_SCRAP", 1, 4, QStringLiteral("2024-01-15"), 0.5, 3.333);
    addMove(*f, "TB_PRODUCT_SCRAP", 2, 4, QStringLiteral("2024-02-15"), 1, 3.333);
    addMove(*f, "TB_PRODUCT_SCRAP", 3, 5, QStringLiteral("2024-02-16"), 1, 1.005, true);
    // The stock rows for 42 and 6 are orphans too: one has no stock-in row, the other leads to the
    // missing reagent 99.
    f->exec(QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (1, 6.5, 1), (2, 3, 2), "
                           "(3, 6, 4), (4, 2, 5), (5, 1, 42), (6, 1, 6)"));

    platform::ListGrid g;
    QCOMPARE(ShowStockTake(g, AllCategoriesCaption(), February), StockTake::Listed);
    QCOMPARE(g.Cols(), 22);
    // Read without a grid, the rows are the grid's rows between the header and the totals.
    const StockTakeRows read = ReadStockTake(AllCategoriesCaption(), February);
    // The grid has two rows more than were read: the header and the totals.
    QCOMPARE(int(read.rows.size()) + 2, g.Rows());
    for (int r = 0; r < int(read.rows.size()); ++r)
        for (int c = 0; c < StockTakeColumns; ++c)
            QCOMPARE(read.rows[size_t(r)][size_t(c)], g.TextMatrix(r + 1, c));

    // The oracle: seven statements per reagent, as written for one reagent at a time.
    const QString a = QStringLiteral("#02-01-2024#");
    const QString cond = PeriodCondition(February);
    // Runs one statement and returns its first row, copied out before the recordset is closed.
    // With no row at all the list is empty, and value() on it then gives an invalid QVariant, as
    // for a null sum.
    const auto pair = [](const QString &sql) {
        Recordset &rs = OpenRecordset(sql);
        const QVariantList row = rs.Data().rows.value(0);
        rs.Close();
        return row;
    };
    int listed = 0;
    for (int p : {1, 2, 3, 4}) {
        // The row is looked up by key, so the comparison does not depend on the order of the list.
        const int r = rowOf(g, p);
        if (p == 3) { // its manufacturer row is missing
            QCOMPARE(r, -1);
            continue;
        }
        QVERIFY(r > 0);
        ++listed;
        const QString P = QString::number(p);
        // q1 to q3 are quantity and money before the period: in, out and scrap. Out and scrap
        // reach the reagent through their stock-in row, and the inner join drops a row whose
        // stock-in is gone.
        const QVariantList q1 = pair(QStringLiteral("SELECT Sum(TB_PRODUCT_IN.Amount) AS [Sum 之 数量], Sum(TB_PRODUCT_IN.Amount*TB_PRODUCT_IN.UnitPrice) AS [Sum 之 金额] FROM TB_PRODUCT INNER JOIN TB_PRODUCT_IN ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID WHERE TB_PRODUCT.ProductID=") + P + QStringLiteral(" AND TB_PRODUCT_IN.Cancel=False AND TB_PRODUCT_IN.Date < ") + a);
        const QVariantList q2 = pair(QStringLiteral("SELECT Sum(TB_PRODUCT_OUT.Amount) AS [Sum 之 数量], Sum(TB_PRODUCT_OUT.Amount*TB_PRODUCT_OUT.UnitPrice) AS [Sum 之 金额] FROM TB_PRODUCT INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_PRODUCT_OUT ON TB_PRODUCT_IN.InID = TB_PRODUCT_OUT.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID WHERE TB_PRODUCT.ProductID=") + P + QStringLiteral(" AND TB_PRODUCT_OUT.Cancel=False AND TB_PRODUCT_OUT.Date < ") + a);
        const QVariantList q3 = pair(QStringLiteral("SELECT Sum(TB_PRODUCT_SCRAP.Amount) AS [Sum 之 数量], Sum(TB_PRODUCT_SCRAP.Amount*TB_PRODUCT_SCRAP.UnitPrice) AS [Sum 之 金额] FROM TB_PRODUCT INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_PRODUCT_SCRAP ON TB_PRODUCT_IN.InID = TB_PRODUCT_SCRAP.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID WHERE TB_PRODUCT.ProductID=") + P + QStringLiteral(" AND TB_PRODUCT_SCRAP.Cancel=False AND TB_PRODUCT_SCRAP.Date < ") + a);
        // q4 to q6 are the same three sums inside the period.
        const QVariantList q4 = pair(QStringLiteral("SELECT Sum([TB_PRODUCT_IN].[Amount]) AS SUMAmount,Sum(TB_PRODUCT_IN.Amount*TB_PRODUCT_IN.UnitPrice) AS [Sum 之 金额] FROM TB_PRODUCT_IN WHERE TB_PRODUCT_IN.ProductID=") + P + QStringLiteral(" AND TB_PRODUCT_IN.Cancel=False AND TB_PRODUCT_IN.Date ") + cond);
        const QVariantList q5 = pair(QStringLiteral("SELECT Sum([TB_PRODUCT_OUT].[Amount]) AS SUMAmount, Sum(TB_PRODUCT_OUT.Amount*TB_PRODUCT_OUT.UnitPrice) AS [Sum 之 金额] FROM TB_PRODUCT_IN INNER JOIN TB_PRODUCT_OUT ON TB_PRODUCT_IN.InID = TB_PRODUCT_OUT.InID WHERE TB_PRODUCT_IN.ProductID=") + P + QStringLiteral(" AND TB_PRODUCT_OUT.Cancel=False AND TB_PRODUCT_OUT.Date ") + cond);
        const QVariantList q6 = pair(QStringLiteral("SELECT Sum([TB_PRODUCT_SCRAP].[Amount]) AS SUMAmount, Sum(TB_PRODUCT_SCRAP.Amount*TB_PRODUCT_SCRAP.UnitPrice) AS [Sum 之 金额] FROM TB_PRODUCT_IN INNER JOIN TB_PRODUCT_SCRAP ON TB_PRODUCT_IN.InID = TB_PRODUCT_SCRAP.InID WHERE TB_PRODUCT_IN.ProductID=") + P + QStringLiteral(" AND TB_PRODUCT_SCRAP.Cancel=False AND TB_PRODUCT_SCRAP.Date ") + cond);
        // q7 reads the stock and does not depend on the period. Its average is taken over the
        // stock rows and takes no account of the amounts they hold. The statement formats its
        // figures itself, so they are compared as text.
        const QVariantList q7 = pair(QStringLiteral("SELECT DISTINCTROW Format(Sum(TB_INVENTORY.Amount),'Standard') AS SUMINVAmount, Format(Sum(TB_INVENTORY.Amount*TB_PRODUCT_IN.UnitPrice),'Standard') AS SUMINV, Format(Avg(TB_PRODUCT_IN.UnitPrice),'Standard') AS AVGUnitPrice FROM TB_PRODUCT_IN INNER JOIN TB_INVENTORY ON TB_PRODUCT_IN.InID=TB_INVENTORY.InID WHERE TB_PRODUCT_IN.ProductID=") + P);

        // A sum over no rows is null and counts as 0.
        const auto qty = [](const QVariantList &q) { return q.value(0).isValid() ? q.value(0).toDouble() : 0.0; };
        // Each sum is brought to the cent before the subtraction. For reagent 1 that is 123.45 in
        // and 30.8625 out, taken as 30.86, which leaves 92.59.
        const auto money = [](const QVariantList &q) {
            return q.value(0).isValid() ? Money::fromDouble(StandardValue(q.value(1).toDouble())) : Money();
        };
        const auto std = [](const QVariant &v) { return db::FormatStandard(v.toDouble()); };
        QCOMPARE(g.TextMatrix(r, 5), db::FormatStandard(qty(q1) - qty(q2) - qty(q3)));
        QCOMPARE(g.TextMatrix(r, 6), (money(q1) - money(q2) - money(q3)).standardText());
        // Each movement fills two columns, quantity and then money: 7 and 8 for in, 9 and 10 for
        // out, 11 and 12 for scrap.
        int c = 7;
        for (const QVariantList &q : {q4, q5, q6}) {
            QCOMPARE(g.TextMatrix(r, c), q.value(0).isValid() ? std(q.value(0)) : QStringLiteral("0.00"));
            // Three cases: no rows gives 0.00, a known sum is shown, and rows that all lack a
            // price give a blank. Reagent 1 shows 4.00 in column 7 and a blank in column 8.
            QCOMPARE(g.TextMatrix(r, c + 1), !q.value(0).isValid() ? QStringLiteral("0.00")
                                             : q.value(1).isValid() ? std(q.value(1))
                                                                    : QString());
            c += 2;
        }
        // The closing is worked out from the texts in the grid, so a row adds up exactly as it is
        // shown.
        const auto shown = [&](int col) { return Money::fromText(g.TextMatrix(r, col)); };
        QCOMPARE(g.TextMatrix(r, 13), (shown(5) + shown(7) - shown(9) - shown(11)).standardText());
        QCOMPARE(g.TextMatrix(r, 14), (shown(6) + shown(8) - shown(10) - shown(12)).standardText());
        // An empty text means that the reagent has no stock row; its quantity, value and average
        // price then read 0.00.
        const bool stock = !q7.value(0).toString().isEmpty();
        QCOMPARE(g.TextMatrix(r, 15), stock ? q7.value(0).toString() : QStringLiteral("0.00"));
        QCOMPARE(g.TextMatrix(r, 16), stock ? q7.value(1).toString() : QStringLiteral("0.00"));
        QCOMPARE(g.TextMatrix(r, 18), stock ? q7.value(2).toString() : QStringLiteral("0.00"));
    }
    // Three reagents and the totals row; the reagent that is gone and the orphaned rows list nowhere.
    QCOMPARE(listed, 3);
    // The header, the three reagents and the totals.
    QCOMPARE(g.Rows(), 1 + 3 + 1);
    // Spot figures, so the oracle is not the only witness: reagent 1 opened with 7.5 at 92.59.
    const int r1 = rowOf(g, 1);
    // 10 in less 2.5 out before February. In the period come 4 in, and 1 + 1 out, of which one has
    // no price, so the closing is 7.5 + 4 - 2 = 9.50.
    QCOMPARE(g.TextMatrix(r1, 5), QStringLiteral("7.50"));
    QCOMPARE(g.TextMatrix(r1, 6), QStringLiteral("92.59"));
    QCOMPARE(g.TextMatrix(r1, 7), QStringLiteral("4.00"));
    QCOMPARE(g.TextMatrix(r1, 9), QStringLiteral("2.00"));
    QCOMPARE(g.TextMatrix(r1, 13), QStringLiteral("9.50"));
}

void TestLedger::stockTakeDropRule_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("discontinued");
    QTest::addColumn<bool>("kept");
    // Reagent 2 (discontinued in the fixture), reagent 1 stays listed beside it.
    const QString in = QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, Date, SupplierID, ProductID, Amount, UnitPrice, UserID, Cancel) VALUES ");
    const QString out = QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, Amount, UnitPrice, InID, UserID, Cancel) VALUES ");
    // 2 in at 10 and 2 out at 7 leave a quantity of 0 but money of 6. The leftover money alone
    // does not keep a discontinued reagent.
    QTest::newRow("idle with opening money") << QStringList{in + "(1, '2024-01-02 00:00:00', 1, 2, 2, 10, 1, 0)",
                                                            out + "(1, '2024-01-03 00:00:00', 2, 7, 1, 1, 0)"}
                                             << true << false;
    // The same movements with half a unit in stock: the stock row is what keeps it.
    QTest::newRow("stock") << QStringList{in + "(1, '2024-01-02 00:00:00', 1, 2, 2, 10, 1, 0)",
                                          out + "(1, '2024-01-03 00:00:00', 2, 7, 1, 1, 0)",
                                          "INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (1, 0.5, 1)"}
                           << true << true;
    // Here the stock-out falls on the first day of the period, so the reagent has moved in it and
    // stays, although its closing quantity is 0.
    QTest::newRow("stock-out in the period") << QStringList{in + "(1, '2024-01-02 00:00:00', 1, 2, 2, 10, 1, 0)",
                                                            out + "(1, '2024-02-01 00:00:00', 2, 7, 1, 1, 0)"}
                                             << true << true;
    // A cancelled row is no movement, so the reagent still counts as idle.
    QTest::newRow("only a cancelled stock-in") << QStringList{in + "(1, '2024-02-02 00:00:00', 1, 2, 2, 10, 1, 1)"}
                                               << true << false;
    // The rule concerns discontinued reagents only: one still in use is listed even with zeros
    // throughout.
    QTest::newRow("not discontinued, all zero") << QStringList{} << false << true;
}

void TestLedger::stockTakeDropRule()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, discontinued);
    QFETCH(bool, kept);
    auto f = emptyStock();
    for (const QString &sql : rows)
        f->exec(sql);
    // The flag is written for each case, so the result does not rest on how the fixture left it.
    f->exec(QStringLiteral("UPDATE TB_PRODUCT SET Discontinued = ? WHERE ProductID = 2"), {discontinued ? 1 : 0});
    platform::ListGrid g;
    QCOMPARE(ShowStockTake(g, QStringLiteral("生化"), February), StockTake::Listed);
    QCOMPARE(rowOf(g, 2) > 0, kept);
    // Reagent 1 has no movements either but is still in use, so it shows that the list was made
    // and only the other row was dropped.
    QVERIFY(rowOf(g, 1) > 0);
    QCOMPARE(g.TextMatrix(g.Rows() - 1, 4), GetText(3138));
}

void TestLedger::stockTakeOfOnlyIdleReagentsIsBlank()
{
    auto f = emptyStock();
    f->exec(QStringLiteral("UPDATE TB_PRODUCT SET Category = '停用' WHERE ProductID = 2"));
    platform::ListGrid g;
    // A title from an earlier list, which must be gone when the result is blank.
    g.SetTag(QStringLiteral("earlier"));
    // Collects both arguments of every progress call in one flat list.
    QList<int> progress;
    QCOMPARE(ShowStockTake(g, QStringLiteral("停用"), February, [&](int r, int n) { progress << r << n; }),
             StockTake::NothingLeft);
    // The blank grid has two rows and two columns, so the row count alone does not tell that it is
    // empty; that is what HasDataRow is for.
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.Cols(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            QVERIFY(g.TextMatrix(r, c).isEmpty());
    QVERIFY(g.Tag().isEmpty());
    QVERIFY(!HasDataRow(g));
    // One call with 1 and 2: progress is reported for the reagent even though it is then dropped.
    QCOMPARE(progress, (QList<int>{1, 2}));
}

// Two stock rows priced 10 and 20 average 15 whatever they hold; the totals row adds the shown money.
void TestLedger::stockTakeAveragePriceAndTotals()
{
    auto f = emptyStock();
    // An average weighted by amount would be (1 x 10 + 9 x 20) / 10 = 19, so the 15.00 expected
    // below shows the plain one. The value of this stock is 10 + 180 = 190.00.
    addIn(*f, 1, 1, QStringLiteral("2024-02-05"), 1, 10);
    addIn(*f, 2, 1, QStringLiteral("2024-02-06"), 9, 20);
    // 3 at 0.1051 is 0.3153. Bought in January, it belongs to the opening, and the same 3 are
    // still in stock.
    addIn(*f, 3, 4, QStringLiteral("2024-01-06"), 3, 0.1051);
    addIn(*f, 4, 2, QStringLiteral("2024-02-07"), 1, 0.1149);
    f->exec(QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (1, 1, 1), (2, 9, 2), (3, 3, 3)"));
    platform::ListGrid g;
    ShowStockTake(g, AllCategoriesCaption(), February);
    const int r1 = rowOf(g, 1);
    QCOMPARE(g.TextMatrix(r1, 18), QStringLiteral("15.00"));
    QCOMPARE(g.TextMatrix(r1, 16), QStringLiteral("190.00"));
    const int t = g.Rows() - 1;
    QCOMPARE(g.TextMatrix(t, 4), GetText(3138));
    QCOMPARE(g.TextMatrix(t, 6), QStringLiteral("0.32"));   // 0.3153 shown as 0.32
    QCOMPARE(g.TextMatrix(t, 8), QStringLiteral("190.11")); // 190.00 + 0.1149 shown as 0.11
    // 190.00 for reagent 1 and 0.3153 shown as 0.32 for reagent 4.
    QCOMPARE(g.TextMatrix(t, 16), QStringLiteral("190.32"));
    // The totals row sums money only: quantities, the average price and the key stay blank.
    for (int c : {0, 1, 5, 7, 9, 11, 13, 15, 17, 18, 19})
        QVERIFY2(g.TextMatrix(t, c).isEmpty(), qPrintable(QString::number(c)));
    // The key column is hidden by its zero width, but its text is still there for rowOf to read.
    QCOMPARE(g.ColWidth(0), 0);
    QCOMPARE(g.ColWidth(1), 2000);
    QCOMPARE(g.ColWidth(19), 700);
    QCOMPARE(g.TextMatrix(0, 19), StripTitleSpaces(GetText(6013)));
    QCOMPARE(g.Tag(), QStringLiteral("02-01-2024") + GetText(5101) + QStringLiteral("02-29-2024") + GetText(3139));
}

void TestLedger::claimLists()
{
    auto f = emptyStock();
    addIn(*f, 1, 1, QStringLiteral("2024-01-02"), 10, 2.5);
    // This row and the next are on the first and last day of the period, for one department and
    // two claimants. The markup characters must reach the grid unchanged.
    addMove(*f, "TB_PRODUCT_OUT", 1, 1, QStringLiteral("2024-02-01"), 2, 2.5, false, QStringLiteral("<b>&\""));
    addMove(*f, "TB_PRODUCT_OUT", 2, 1, QStringLiteral("2024-02-29"), 1, 2.5, false, QStringLiteral("<b>&\""), QStringLiteral("李四"));
    // Cancelled, and the next row lies one day after the end: neither may appear in a sum.
    addMove(*f, "TB_PRODUCT_OUT", 3, 1, QStringLiteral("2024-02-15"), 3, 2.5, true);
    addMove(*f, "TB_PRODUCT_OUT", 4, 1, QStringLiteral("2024-03-01"), 3, 2.5);
    addMove(*f, "TB_PRODUCT_SCRAP", 1, 1, QStringLiteral("2024-02-03"), 1, 2.5, false, QStringLiteral("免疫组"));

    platform::ListGrid g;
    ShowClaimList(g, ClaimList::OutByDepartment, February);
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("<b>&\""));
    // (2 + 1) at 2.5 is 7.50, both claimants together.
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("7.50"));
    QCOMPARE(g.TextMatrix(0, 0), GetText(3131));
    QCOMPARE(g.TextMatrix(0, 1), GetText(3133));
    QCOMPARE(g.ColWidth(0), 1400);
    QCOMPARE(g.Tag(), QStringLiteral("02-01-2024") + GetText(5101) + QStringLiteral("02-29-2024") + GetText(3103)
                          + GetText(5161));
    // The claim lists have no key column to leave out, so an export begins at column 0.
    QCOMPARE(ExportFirstColumn(g), 0);

    ShowClaimList(g, ClaimList::OutByClaimant, February);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.TextMatrix(0, 0), GetText(6045));
    // Sorted before the comparison, because the order of the claimants is not part of the check.
    // The sums are 2 at 2.5 and 1 at 2.5.
    QStringList sums{g.TextMatrix(1, 1), g.TextMatrix(2, 1)};
    sums.sort();
    QCOMPARE(sums, (QStringList{QStringLiteral("2.50"), QStringLiteral("5.00")}));

    ShowClaimList(g, ClaimList::ScrapByDepartment, February);
    // The scrap list replaces the previous one in the same grid: its one department and the
    // header.
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("免疫组"));
    QCOMPARE(g.TextMatrix(0, 1), GetText(3134));

    // A period without scrap: the header alone, nothing to export.
    ShowClaimList(g, ClaimList::ScrapByClaimant, Period{QDate(2024, 3, 1), QDate(2024, 3, 31)});
    // Unlike the stock-take with nothing left, which blanks the grid, an empty claim list keeps
    // its header row.
    QCOMPARE(g.Rows(), 1);
    QVERIFY(!HasDataRow(g));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestLedger t;
    // The result of qExec becomes the exit code, which is 0 when the tests pass.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ledger.moc"
