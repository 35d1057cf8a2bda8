// The label list's rules on a small stock database: the statements of each scheme, the look-ups,
// ticks and the copies total, and internal barcodes given to ticked rows.
#include "db/data_access.h"
#include "db/errors.h"
#include "core/grid_binding.h"
#include "core/texts.h"
#include "labels/label_query.h"
#include "labels/label_rows.h"
#include "labels/set_barcode.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QTest>

using namespace labels;

namespace {

// The rows of a label query, bound as the window binds them.
void runInto(platform::ListGrid &grid, const LabelQuery &q)
{
    // The recordset is closed as soon as the grid is bound; the tests read the cells afterwards,
    // so the grid must not depend on an open recordset.
    Recordset &rs = OpenRecordset(q.Sql, q.Params);
    BindGrid(grid, rs);
    rs.Close();
}

// A label list of the given lines (Tab-separated cells, 13 a line).
void labelLines(platform::FlexGrid &g, const QStringList &lines)
{
    // The header texts are just the column numbers, since the rules under test find their columns
    // by index.
    QStringList header;
    for (int c = 0; c < LabelColumnCount; ++c)
        header << QString::number(c);
    fillGrid(g, header, lines);
}

// A label list of the given (copies, tick) rows; the other columns are filler.
void labelList(platform::FlexGrid &g, const QList<QPair<QString, bool>> &rows)
{
    QStringList lines;
    // Counting the tabs, the copies land in column 11 and the tick in column 12, the last two of
    // the 13. An unticked row has an empty last cell.
    for (const auto &r : rows)
        lines << QStringLiteral("1\t1\t\tname\t\t\t\t\t\t\t\t%1\t%2").arg(r.first, r.second ? TickMark() : QString());
    labelLines(g, lines);
}

} // namespace

// Each test works on a stock database of its own, made in init, so the updates and barcodes of one
// test cannot reach another. The tests call the rules directly on a grid, without a label window.
class TestLabelRules : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_stock.reset(); }
    void baseQueryText_data();
    void baseQueryText();
    void periodQueryConditions_data();
    void periodQueryConditions();
    void listsOnTheDatabase();
    void numberLookups();
    void countPrintPapers_data();
    void countPrintPapers();
    void ticksNeedAList();
    void copiesAnswer_data();
    void copiesAnswer();
    void setBarcodesGivesNumbersInOrder();
    void setBarcodesStopsAtTheLastNumber();
    void setBarcodesReportsAVanishedProduct();

private:
    std::unique_ptr<StockFixture> m_stock;
};

void TestLabelRules::init()
{
    m_stock = std::make_unique<StockFixture>(QDate(2024, 3, 15));
    // A record of a product marked "no barcode label", and one whose booking user is gone.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET NoPrintBCD=1 WHERE ProductID=2"));
    // This record gets InID 4 and the next one InID 5. Both dates lie inside the period used by
    // the period query test, so a record missing there was dropped for its product or its user and
    // not for its date.
    m_stock->addIn(StockFixture::Cholesterol, 3, QDate(2025, 1, 1), QStringLiteral("20240301001"), -1, 10,
                   QDate(2024, 3, 1));
    // No user 77 exists, so the inner join on TB_USER drops this record from the label lists. The
    // amount 4.5 would otherwise give Int(4.5) = 4 copies.
    m_stock->addIn(StockFixture::Glucose, 4.5, QDate(2025, 2, 1), QStringLiteral("20240302001"), -1, 10,
                   QDate(2024, 3, 2), 77);
}

void TestLabelRules::baseQueryText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<QString>("tail");
    // The statement is compared as exact text. It ends in a space because callers append "AND ..."
    // or an ORDER BY clause directly. Each row starts ticked, with the whole part of its amount as
    // copies.
    const QString ticked = QStringLiteral(
        "SELECT TB_PRODUCT_IN.InID, TB_PRODUCT_IN.ProductID, TB_PRODUCT_IN.Date, TB_PRODUCT.ProductName, "
        "TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, TB_PRODUCT_IN.Lot, TB_PRODUCT_IN.ExpDate, "
        "Format(TB_PRODUCT_IN.Amount,'Standard') AS Amount, TB_PRODUCT.Unit, TB_PRODUCT.Barcode,Int(TB_PRODUCT_IN.Amount) "
        "AS 打印张数,'√' AS 打印 FROM TB_SUPPLIER INNER JOIN (TB_USER INNER JOIN (TB_MANUFACTURER INNER JOIN (TB_PRODUCT "
        "INNER JOIN TB_PRODUCT_IN ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_MANUFACTURER.ManufacturerID = "
        "TB_PRODUCT.ManufacturerID) ON TB_USER.UserID = TB_PRODUCT_IN.UserID) ON TB_SUPPLIER.SupplierID = "
        "TB_PRODUCT_IN.SupplierID WHERE TB_PRODUCT_IN.Cancel=False And TB_PRODUCT.NoPrintBCD=False ");
    QTest::newRow("barcode, filter") << int(LabelKind::BarCode) << true << ticked;
    // The flag condition comes last, so cutting the text before it leaves the statement without
    // the filter, still with its closing space.
    QTest::newRow("barcode, no filter") << int(LabelKind::BarCode) << false
                                        << ticked.left(ticked.indexOf(QStringLiteral("And TB_PRODUCT.NoPrint")));
    // The store-code statement differs in two places: the code column is taken from the stock
    // record instead of the product, and records without a store code are left out.
    QString store = ticked;
    store.replace(QStringLiteral("TB_PRODUCT.Barcode,"), QStringLiteral("TB_PRODUCT_IN.StoreCode,"));
    store.replace(QStringLiteral("WHERE TB_PRODUCT_IN.Cancel"),
                  QStringLiteral("WHERE Len(TB_PRODUCT_IN.StoreCode)>0 And TB_PRODUCT_IN.Cancel"));
    QTest::newRow("store code, filter") << int(LabelKind::StoreCode) << true << store;
    QTest::newRow("store code, no filter") << int(LabelKind::StoreCode) << false
                                           << store.left(store.indexOf(QStringLiteral("And TB_PRODUCT.NoPrint")));
}

void TestLabelRules::baseQueryText()
{
    QFETCH(int, kind);
    QFETCH(bool, filter);
    QFETCH(QString, tail);
    QCOMPARE(BaseQuery(LabelKind(kind), filter), tail);
}

void TestLabelRules::periodQueryConditions_data()
{
    QTest::addColumn<QStringList>("boxes"); // supplier, category, product, manufacturer
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<int>("rows");
    // An empty box adds neither a condition nor a parameter. The three rows are records 1 to 3:
    // record 4 falls to the NoPrintBCD filter and record 5 to the missing user.
    QTest::newRow("empty") << QStringList{"", "", "", ""} << "" << QStringList{} << 3;
    // Whether a box counts is decided before trimming: two spaces are not empty, so the condition
    // is added, but the trimmed value gives "%%", which matches any text.
    QTest::newRow("blank supplier and category match all")
        << QStringList{"  ", " ", "", ""}
        << "AND TB_SUPPLIER.Supplier Like ? AND TB_PRODUCT.Category Like ? " << QStringList{"%%", "%%"} << 3;
    // The product text is not trimmed. "%葡萄糖 %" asks for a space after the word, and no listed
    // product name has one.
    QTest::newRow("product keeps its trailing space")
        << QStringList{"", "", "葡萄糖 ", ""} << "AND TB_PRODUCT.ProductName Like ? "
        << QStringList{"%葡萄糖 %"} << 0;
    QTest::newRow("all four, trimmed where they should be")
        << QStringList{" 示例 ", " 生化", "葡萄糖", "示例"}
        << "AND TB_SUPPLIER.Supplier Like ? AND TB_PRODUCT.Category Like ? AND TB_PRODUCT.ProductName Like ? "
           "AND TB_MANUFACTURER.Manufacturer Like ? "
        << QStringList{"%示例%", "%生化%", "%葡萄糖%", "%示例%"} << 1;
    // The text is bound as a parameter and searched for literally within the names, so it finds no
    // row and leaves the statement unchanged.
    QTest::newRow("a quote is only a value") << QStringList{"", "", "' OR 1=1 --", ""}
                                             << "AND TB_PRODUCT.ProductName Like ? "
                                             << QStringList{"%' OR 1=1 --%"} << 0;
}

void TestLabelRules::periodQueryConditions()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, conditions);
    QFETCH(QStringList, params);
    QFETCH(int, rows);
    const QString base = BaseQuery(LabelKind::BarCode, true);
    const QString period = QStringLiteral("AND TB_PRODUCT_IN.Date Between #01-01-2024# And #03-31-2024# ");
    // The parameters are positional, so the values must follow the order of the question marks:
    // supplier, category, product, manufacturer. The period stands before them as literal text and
    // takes no parameter.
    const LabelQuery q = PeriodQuery(base, period, {boxes[0], boxes[1], boxes[2], boxes[3]}, OrderClause(false));
    QCOMPARE(q.Sql, base + period + conditions + QStringLiteral(" ORDER BY TB_PRODUCT_IN.InID DESC"));
    QStringList given;
    for (const QVariant &v : q.Params)
        given << v.toString();
    QCOMPARE(given, params);
    // Inner joins: the record of a vanished user is never listed; NoPrintBCD is filtered.
    platform::ListGrid grid;
    runInto(grid, q);
    // Rows() counts the header row as well, hence the subtraction.
    QCOMPARE(grid.Rows() - 1, rows);
}

void TestLabelRules::listsOnTheDatabase()
{
    platform::ListGrid grid;
    // Barcode scheme without the filter: newest first, the filtered product included.
    runInto(grid, {BaseQuery(LabelKind::BarCode, false) + OrderClause(false), {}});
    // The layout is applied after binding and sets the header texts, such as the copies title
    // checked below.
    SetGridShow(LayoutKey(LabelKind::BarCode), grid);
    QCOMPARE(grid.Cols(), 13);
    QCOMPARE(gridColumn(grid, ColInID).mid(1), (QStringList{"4", "3", "2", "1"}));
    // The list runs from newest to oldest, so row 4 is the record with InID 1, whose amount of 10
    // became its copies.
    QCOMPARE(grid.TextMatrix(4, ColCopies), QStringLiteral("10"));
    QCOMPARE(grid.TextMatrix(4, ColTick), TickMark());
    QCOMPARE(grid.TextMatrix(4, ColCode), QStringLiteral("6901234567892"));
    QCOMPARE(grid.TextMatrix(0, ColCopies), GetText(3818));
    // By date: ascending days, newest record first within a day.
    runInto(grid, {BaseQuery(LabelKind::BarCode, true) + OrderClause(true), {}});
    QCOMPARE(gridColumn(grid, ColInID).mid(1), (QStringList{"3", "2", "1"}));
    // Store-code scheme: only records with a store code.
    runInto(grid, {BaseQuery(LabelKind::StoreCode, true) + OrderClause(false), {}});
    // One of the three records of the filtered barcode list has no store code and is missing here;
    // the two left have one copy each.
    QCOMPARE(gridColumn(grid, ColCode).mid(1), (QStringList{"2401041001243", "2401041001236"}));
    QCOMPARE(*CountPrintPapers(grid), 2);
}

void TestLabelRules::numberLookups()
{
    // Cancelling record 4 and giving it a number of its own makes FP009 a number that no valid
    // record bears.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel=1, InvoiceNumber='FP009' WHERE InID=4"));
    const QString base = BaseQuery(LabelKind::BarCode, false);
    // A blank number gives no query at all, not one that matches nothing, so a caller can leave
    // its present list alone.
    QVERIFY(!NumberLookup(base, NumberKind::SerialNumber, QStringLiteral("   "), OrderClause(false)));
    platform::ListGrid grid;
    const auto serial = NumberLookup(base, NumberKind::SerialNumber, QStringLiteral(" 20240104002 "), OrderClause(false));
    // The trimmed number is compared with =, not Like, so a part of a number finds nothing. One
    // note can cover several records: this one fills two rows below the header.
    QCOMPARE(serial->Sql, base + QStringLiteral("AND TB_PRODUCT_IN.SerialNumber=? ORDER BY TB_PRODUCT_IN.InID DESC"));
    runInto(grid, *serial);
    QCOMPARE(grid.Rows(), 3);
    runInto(grid, *NumberLookup(base, NumberKind::InvoiceNumber, QStringLiteral("FP009"), OrderClause(false)));
    QCOMPARE(grid.Rows(), 1); // only a cancelled record bears it
    // An empty list still counts as a list and gives 0, unlike the fresh grid in ticksNeedAList,
    // which gives no value.
    QCOMPARE(*CountPrintPapers(grid), 0);

    // The invoice list offers cancelled records' numbers; the note list does not; both reach back
    // 1200 days from the start-up date.
    const qint32 old =
        m_stock->addIn(StockFixture::Glucose, 1, QDate(2025, 1, 1), QStringLiteral("20201001001"), -1, 10, QDate(2020, 10, 1));
    // 1200 days before 2024-03-15 is 2020-12-01. This record of 2020-10-01 is two months older, so
    // neither its invoice number nor its note number may be offered.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET InvoiceNumber='FP-OLD' WHERE InID=?"), {old});
    // The numbers are sorted as text, which puts FP009 before FP9.
    QCOMPARE(ComboItems(ListStatement(LabelList::InvoiceNumber, QDate(2024, 3, 15)), false),
             (QStringList{"FP001", "FP002", "FP009", "FP9"}));
    // Newest first. The note of cancelled record 4, 20240301001, is missing, while 20240302001 is
    // offered although its record has no user and does not appear in the label list.
    QCOMPARE(ComboItems(ListStatement(LabelList::SerialNumber, QDate(2024, 3, 15)), false),
             (QStringList{"20240302001", "20240104002", "20240104001"}));
    QVERIFY(ListHasBlank(LabelList::Supplier) && !ListHasBlank(LabelList::SerialNumber));
}

void TestLabelRules::countPrintPapers_data()
{
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<int>("total");
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    QTest::newRow("2.5 rounds to even") << QStringList{"2.5"} << QList<bool>{true} << 2;
    // The running total is rounded at each step: 0 + 1.5 gives 2, then 2 + 1.5 = 3.5 gives 4.
    // Rounding the plain sum of 3 once would give 3.
    QTest::newRow("rounded after each addition") << QStringList{"1.5", "1.5"} << QList<bool>{true, true} << 4;
    // 0 + 0.5 rounds to 0 both times, so the total stays 0 although the plain sum is 1.
    QTest::newRow("halves to zero") << QStringList{"0.5", "0.5"} << QList<bool>{true, true} << 0;
    // A negative count is subtracted: 3 - 1 = 2, with the unticked 7 left out.
    QTest::newRow("unticked rows do not count") << QStringList{"3", "7", "-1"} << QList<bool>{true, false, true} << 2;
    QTest::newRow("no rows") << QStringList{} << QList<bool>{} << 0;
}

void TestLabelRules::countPrintPapers()
{
    QFETCH(QStringList, copies);
    QFETCH(QList<bool>, ticks);
    QFETCH(int, total);
    platform::ListGrid grid;
    QList<QPair<QString, bool>> rows;
    for (int i = 0; i < copies.size(); ++i)
        rows << qMakePair(copies[i], ticks[i]);
    labelList(grid, rows);
    QCOMPARE(*CountPrintPapers(grid), total);
}

void TestLabelRules::ticksNeedAList()
{
    // A fresh grid (2 x 2) holds no list: nothing is ticked or counted.
    platform::ListGrid grid;
    QVERIFY(!CountPrintPapers(grid));
    QVERIFY(!ToggleTick(grid, 1));
    SetAllTicks(grid, true);
    // SetAllTicks must leave the cells of such a grid untouched, since it has no tick column to
    // write to.
    QCOMPARE(grid.TextMatrix(1, 1), QString());

    labelList(grid, {{"2", true}, {"3", true}});
    // The return value tells whether a tick was changed, not its new state: it is true here, where
    // the tick is taken off, and again below, where it comes back. Without row 1 the total falls
    // from 5 to 3.
    QVERIFY(ToggleTick(grid, 1));
    QCOMPARE(*CountPrintPapers(grid), 3);
    QVERIFY(ToggleTick(grid, 1));
    QCOMPARE(grid.TextMatrix(1, ColTick), QStringLiteral("√"));
    QVERIFY(!ToggleTick(grid, 0)); // the header row
    SetAllTicks(grid, false);
    QCOMPARE(*CountPrintPapers(grid), 0);
    SetAllTicks(grid, true);
    QCOMPARE(*CountPrintPapers(grid), 5);
}

void TestLabelRules::copiesAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("cell"); // "-" for no change
    QTest::newRow("whole") << " 3 " << "3";
    // The answer is checked as a number but kept as text, so the closing zero stays; only the
    // blanks around it are removed.
    QTest::newRow("decimal as typed") << "2.50" << "2.50";
    QTest::newRow("signed") << "-1" << "-1";
    QTest::newRow("plus and leading point") << "+.5" << "+.5";
    QTest::newRow("empty") << "  " << "-";
    QTest::newRow("letters") << "3x" << "-";
    // This and the next answer are numbers in some notations, but only a sign, digits and a
    // decimal point are taken.
    QTest::newRow("exponent") << "1e3" << "-";
    QTest::newRow("thousands") << "1,000" << "-";
}

void TestLabelRules::copiesAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, cell);
    const auto got = CopiesAnswer(answer);
    // "-" stands for an answer that was not taken, where CopiesAnswer gives no value and the cell
    // would keep its copies.
    QCOMPARE(got.value_or(QStringLiteral("-")), cell);
}

void TestLabelRules::setBarcodesGivesNumbersInOrder()
{
    // Products without a barcode are set up in both forms, NULL here and an empty string below.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode=NULL WHERE ProductID IN (1, 2)"));
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode='' WHERE ProductID=4"));
    platform::ListGrid grid;
    // Rows: Glucose (empty), Cholesterol (empty), Glucose again (empty), Urea with a cell typed in,
    // Urea unticked.
    const QString tick = TickMark();
    labelLines(grid,
             {QStringLiteral("1\t1\t\ta\t\t\t\t\t\t\t\t1\t") + tick, QStringLiteral("2\t2\t\tb\t\t\t\t\t\t\t \t1\t") + tick,
              QStringLiteral("3\t1\t\ta\t\t\t\t\t\t\t\t1\t") + tick, QStringLiteral("4\t4\t\tc\t\t\t\t\t\t\tx\t1\t") + tick,
              QStringLiteral("5\t4\t\tc\t\t\t\t\t\t\t\t1\t")});
    // The result counts the numbers used, not the rows filled: three cells get a barcode, but both
    // glucose rows share the one of their product. The second row's cell holds a single space,
    // which counts as empty.
    QCOMPARE(SetBarcodes(grid), 2);
    // A number is 6903333, a five-digit count and the EAN-13 check digit. For 00001 the weighted
    // sum is 12 + 3 x 16 = 60, so the digit is 0; for 00002 it is 63, so the digit is 7.
    QCOMPARE(gridColumn(grid, ColCode).mid(1),
             (QStringList{"6903333000010", "6903333000027", "6903333000010", "x", ""}));
    QCOMPARE(m_stock->value(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID=1")).toString(),
             QStringLiteral("6903333000010"));
    QCOMPARE(m_stock->value(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID=2")).toString(),
             QStringLiteral("6903333000027"));
    // Neither the cell that was typed in nor the unticked row may write to the product.
    QCOMPARE(m_stock->value(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID=4")).toString(), QString());

    // A product given a barcode since: its row shows it and no number is used; the next new one
    // follows the largest stored.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode='6901234567892' WHERE ProductID=1"));
    labelLines(grid,
             {QStringLiteral("1\t1\t\ta\t\t\t\t\t\t\t\t1\t") + tick, QStringLiteral("4\t4\t\tc\t\t\t\t\t\t\t\t1\t") + tick});
    // Product 2 still holds count 00002, so product 4 gets 00003. Product 1 is not counted,
    // because its row takes the barcode stored meanwhile.
    QCOMPARE(SetBarcodes(grid), 1);
    QCOMPARE(gridColumn(grid, ColCode).mid(1), (QStringList{"6901234567892", "6903333000034"}));
}

void TestLabelRules::setBarcodesStopsAtTheLastNumber()
{
    // The count in this barcode is 99998, which leaves exactly one number, 99999, for the two
    // products that need one.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode='6903333999985' WHERE ProductID=3"));
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode=NULL WHERE ProductID IN (1, 2)"));
    platform::ListGrid grid;
    labelLines(grid,
             {QStringLiteral("1\t1\t\ta\t\t\t\t\t\t\t\t1\t") + TickMark(),
              QStringLiteral("2\t2\t\tb\t\t\t\t\t\t\t\t1\t") + TickMark()});
    try {
        SetBarcodes(grid);
        QFAIL("the 100000th number was handed out");
    } catch (const AppError &e) {
        // Each product is stored as its row is reached, so the error on the second row does not
        // take back the first.
        QCOMPARE(e.info().Description, GetText(6300));
    }
    // The last number was given and stays; nothing more was written.
    QCOMPARE(gridColumn(grid, ColCode).mid(1), (QStringList{"6903333999994", ""}));
    // The two are the barcode set above on product 3 and the last number, now on product 1.
    QCOMPARE(m_stock->count(QStringLiteral("TB_PRODUCT"), QStringLiteral("Barcode LIKE '6903333%'")), 2);
}

void TestLabelRules::setBarcodesReportsAVanishedProduct()
{
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode=NULL WHERE ProductID=1"));
    platform::ListGrid grid;
    // No product 99 exists, so the second row has nothing to store its number on. The good row
    // stands first to show that its work survives the error.
    labelLines(grid,
             {QStringLiteral("1\t1\t\ta\t\t\t\t\t\t\t\t1\t") + TickMark(),
              QStringLiteral("2\t99\t\tgone\t\t\t\t\t\t\t\t1\t") + TickMark()});
    QVERIFY_THROWS_EXCEPTION(AppError, SetBarcodes(grid));
    // The cell is filled only when the product could be stored, so the failed row shows no number
    // that the database lacks.
    QCOMPARE(gridColumn(grid, ColCode).mid(1), (QStringList{"6903333000010", ""}));
    QCOMPARE(m_stock->value(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID=1")).toString(),
             QStringLiteral("6903333000010"));
}

QTEST_MAIN(TestLabelRules)
#include "tst_label_rules.moc"
