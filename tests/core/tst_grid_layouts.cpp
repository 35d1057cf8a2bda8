// Column layouts of the list grids: widths and header titles by key.
#include "core/common.h"
#include "core/texts.h"
#include "platform/face.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "tests/support/fixture.h"

#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <stdexcept>

using platform::ListGrid;

namespace {
// A bound grid of n columns named c0, c1 ... with widths of 500 twips.
void bound(ListGrid &g, int cols)
{
    QStringList names;
    for (int c = 0; c < cols; ++c)
        names << QStringLiteral("c%1").arg(c);
    // Row 0 is the header, so the two BindRow calls below fill rows 1 and 2; the 2 passed here
    // matches them.
    g.BeginBind(names, 2);
    const QList<QString> cells(cols, QStringLiteral("v"));
    g.BindRow(cells.data(), cols);
    g.BindRow(cells.data(), cols);
    g.EndBind();
    // Widths are set after EndBind. 500 acts as a marker for "untouched": a layout that sets only
    // the first columns leaves 500 in the rest, as FrmSetFridge on four columns gives
    // 0,3000,500,500.
    for (int c = 0; c < cols; ++c)
        g.SetColWidth(c, 500);
}

// Joins the widths in twips into one string, so a single comparison covers every column and a
// failure prints the whole row of numbers. A hidden column reads as 0.
QString widths(const ListGrid &g)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << QString::number(g.ColWidth(c));
    return out.join(QLatin1Char(','));
}

// Reads the header row only. A column whose title the layout leaves alone shows its bound name,
// such as c0.
QString titles(const ListGrid &g)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(0, c);
    return out.join(QLatin1Char(','));
}
} // namespace

// Qt Test runs initTestCase first, then each slot; a slot with a matching _data slot runs once per
// row that the _data slot adds. Each test binds its own grids, so no grid state passes between
// them.
class TestGridLayouts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void everyKeyFitsItsColumnCount();
    void columnsHoldTheirWidestValues_data();
    void columnsHoldTheirWidestValues();
    void unknownKeyChangesNothing();
    void missingColumnGoesToCaller();

private:
    // Lives as long as the test object, because the expected titles in layout_data and the layouts
    // themselves read program texts through GetText.
    std::unique_ptr<TempProgram> m_program;
};

void TestGridLayouts::initTestCase()
{
    // Has to happen here and not in a test body: layout_data calls GetText while building its
    // rows, and that runs after initTestCase but before layout.
    m_program = std::make_unique<TempProgram>();
    m_program->makeRealTexts();
}

void TestGridLayouts::layout_data()
{
    // The column names must match the QFETCH names in layout. Widths and titles are the complete
    // expected row after the call, including columns the layout does not touch.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QString>("titles");
    // Column 0 gets width 0 but keeps its bound name c0, since this layout sets no title for it.
    QTest::newRow("unit") << "FrmSetUnit" << 3 << "0,1000,2000" << QStringLiteral("c0,代码,包装单位");
    // Titles reach column 11 while widths stop at column 2, so columns 3 to 11 stay at 500. The
    // title taken from the text table goes through StripTitleSpaces, as the expected string does
    // here.
    QTest::newRow("manufacturer: widths of 0-2 only")
        << "FrmSetManufacturer" << 12 << "0,1000,2000,500,500,500,500,500,500,500,500,500"
        << QStringLiteral("c0,代码,生产厂商,邮政编码,联系地址,%1,联系人,职务,Email,电话号码,传真号码,移动电话").arg(StripTitleSpaces(GetText(5020)));
    QTest::newRow("company") << "FrmSetCompany" << 12 << "0,2000,2000,500,500,500,500,500,500,500,500,500"
                             << QStringLiteral("c0,实验室,打印名称,邮政编码,联系地址,%1,联系人,职务,Email,电话号码,"
                                               "传真号码,移动电话")
                                    .arg(StripTitleSpaces(GetText(5020)));
    // Columns 0 and 6, the two ID columns, have width 0; the other nineteen are shown.
    QTest::newRow("catalogue with manufacturer number")
        << "FrmSetProduct_ShowProduct" << 21
        << "0,1000,1500,2200,1100,1000,0,1000,1500,1000,1000,1200,1000,1000,1000,1000,1000,1500,1000,2400,1000"
        << QStringLiteral("ID,代码,条形码,品项名称,包装规格,包装单位,生产厂商ID,生产厂商,许可证号,储存条件,品项类别,测试数,"
                          "库存低限,库存高限,招标编码,方法学,导入编码,无需打印条形码,废止,%1,%2")
               .arg(StripTitleSpaces(GetText(1017)), StripTitleSpaces(GetText(5139)));
    // Has the same titles as the catalogue above without its two ID columns, 21 - 2 = 19. No width
    // is set, so all nineteen stay at 500.
    QTest::newRow("catalogue export copy: titles only")
        << "FrmSetProduct_ShowProductP" << 19 << "500,500,500,500,500,500,500,500,500,500,500,500,500,500,500,500,500,500,500"
        << QStringLiteral("代码,条形码,品项名称,包装规格,包装单位,生产厂商,许可证号,储存条件,品项类别,测试数,库存低限,库存高限,"
                          "招标编码,方法学,导入编码,无需打印条形码,废止,%1,%2")
               .arg(StripTitleSpaces(GetText(1017)), StripTitleSpaces(GetText(5139)));
    // The zero widths sit at both ends: columns 0, 1 and 15 hold the IDs.
    QTest::newRow("inventory for stock-out: three literals")
        << "FrmProductOut_ShowInventory" << 16 << "0,0,1000,1500,1500,1500,1000,1200,1200,1000,1000,1000,800,1000,1000,0"
        << QStringLiteral("InventoryID,ProductID,代码,仓储码,条形码,品项名称,包装规格,批号,失效日期,生产厂商,%1,包装单位,单价,"
                          "品项类别,储存位置,InID")
               .arg(StripTitleSpaces(GetText(1315)));
    QTest::newRow("under minimum hides nothing")
        << "FrmQInventory_QInventoryUnderMin" << 9 << "2500,1400,1000,1000,600,1000,2000,1000,1000"
        << QStringLiteral("品项名称,包装规格,生产厂商,%1,包装单位,品项类别,许可证号,库存低限,库存高限")
               .arg(StripTitleSpaces(GetText(1720)));
    // Four of seven columns are hidden: 0, 2, 3 and 6, which include PassWord and the
    // remember-password flag.
    QTest::newRow("users: titles first") << "FrmSetUser" << 7 << "0,1200,0,0,1200,1400,0"
                                         << QStringLiteral("ID,用户名,PassWord,UserRight,%1,废止,记住密码")
                                                .arg(StripTitleSpaces(GetText(3204)));
    QTest::newRow("group list") << "FrmSetGroup_ShowGroup" << 4 << "0,2200,0,0"
                                << QStringLiteral("ID,%1,%2,UserID")
                                       .arg(StripTitleSpaces(GetText(4002)), StripTitleSpaces(GetText(1017)));
    QTest::newRow("barcode labels") << "FrmPrintBarCode" << 13 << "0,0,1200,2200,1100,1100,1000,1200,800,1000,1500,1000,800"
                                    << QStringLiteral("ID,品项名称ID,入库日期,品项名称,包装规格,生产厂商,批号,失效日期,数量,"
                                                      "包装单位,条形码,%1,%2")
                                           .arg(StripTitleSpaces(GetText(3818)), StripTitleSpaces(GetText(1504)));
    // Widths are set for all sixteen columns but titles only for 1 to 3, so c4 to c15, twelve
    // columns, keep the names that binding gave them.
    QTest::newRow("fridge temperatures keep T1..T12")
        << "FrmSetFridge_ShowTmprt" << 16 << "0,1200,1200,1200,1400,1400,1400,1400,1400,1400,1400,1400,1400,1400,1400,1400"
        << QStringLiteral("c0,%1,%2,%3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15")
               .arg(StripTitleSpaces(GetText(5139)), StripTitleSpaces(GetText(3506)), StripTitleSpaces(GetText(3507)));
    // The layout covers two columns and the grid has four; the surplus ones keep both width 500
    // and their names.
    QTest::newRow("extra columns keep what binding gave")
        << "FrmSetFridge" << 4 << "0,3000,500,500" << QStringLiteral("c0,%1,c2,c3").arg(StripTitleSpaces(GetText(3502)));
}

void TestGridLayouts::layout()
{
    QFETCH(QString, key);
    QFETCH(int, cols);
    QFETCH(QString, widths);
    QFETCH(QString, titles);
    ListGrid g;
    bound(g, cols);
    // Turned off beforehand so that the Redraw check below can pass only if SetGridShow turns
    // drawing back on.
    g.SetRedraw(false);
    SetGridShow(key, g);
    // The fetched locals widths and titles hide the helpers of the same names, hence the leading
    // "::".
    QCOMPARE(::widths(g), widths);
    QCOMPARE(::titles(g), titles);
    QVERIFY(g.Redraw());
    QCOMPARE(g.FixedRows(), 1);
}

// Each key names exactly as many columns as its list holds: a grid one column short fails, a grid
// of the right width does not.
void TestGridLayouts::everyKeyFitsItsColumnCount()
{
    // The number of columns each layout needs. A new layout key needs an entry here, and the count
    // of 37 below has to follow.
    const QMap<QString, int> counts{
        {"FrmSetUnit", 3}, {"FrmSetManufacturer", 12}, {"FrmSetStorageCondition", 3}, {"FrmSetCategory", 3},
        {"FrmProductIn_ShowSupplier", 12}, {"FrmSetLocation", 3}, {"FrmSetDepartment", 3}, {"FrmSetHandling", 3},
        {"FrmSetCompany", 12}, {"FrmSetProduct_ShowProduct", 21}, {"FrmSetProduct_ShowProductP", 19},
        {"FrmProductIn_ShowProduct", 10}, {"FrmProductIn_ShowLastIn", 27}, {"FrmProductOut_ShowInventory", 16},
        {"FrmProductOut_ShowLastOut", 23}, {"FrmProductScrap_ShowLastScrap", 24}, {"FrmQIn_DoQueryHZ", 8},
        {"FrmQOut_DoQueryHZ", 8}, {"FrmQScrap_DoQueryHZ", 8}, {"FrmQInventory_DoQuery", 18},
        {"FrmQInventory_DoQueryHZ", 10}, {"FrmQInventory_QInventoryUnderMin", 9}, {"FrmQCancel_In", 28},
        {"FrmQCancel_Out", 24}, {"FrmQCancel_Scrap", 24}, {"FrmProductPO_ShowSavePO", 9}, {"FrmProductPO_MakePO", 14},
        {"FrmProductPORebuild_POItemList", 13}, {"FrmSetGroup_ShowGroup", 4}, {"FrmSetGroup_ShowProduct", 9},
        {"FrmSetGroup_ShowGroupItem", 9}, {"FrmPrintBarCode", 13}, {"FrmPrintStoreCode", 13}, {"FrmSetUser", 7},
        {"FrmSetFridge", 2}, {"FrmSetFridge_ShowTmprt", 16}, {"FrmSetFridge_ShowHumidity", 16}};
    // The set comparison below would not notice a key listed twice; together with the size it
    // does, as the map holds 37 distinct keys.
    QCOMPARE(GridLayoutKeys().size(), 37);
    const QStringList keys = GridLayoutKeys();
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
             QSet<QString>(counts.keyBegin(), counts.keyEnd()));
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        ListGrid exact;
        bound(exact, it.value());
        SetGridShow(it.key(), exact);
        // Binding gives every column a non-empty name, so an empty header here means the layout
        // itself wrote a blank title.
        for (int c = 0; c < exact.Cols(); ++c)
            QVERIFY2(!exact.TextMatrix(0, c).isEmpty(), qPrintable(it.key()));
        ListGrid shorter;
        // One column fewer must fail, which proves that the layout really touches its last column.
        // For FrmSetFridge that is a grid with one column, where asking for column 1 throws.
        bound(shorter, it.value() - 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, SetGridShow(it.key(), shorter));
    }
}

void TestGridLayouts::columnsHoldTheirWidestValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("points");
    // Takes the keys from the program, so a new layout is measured without a change here. With 37
    // keys, one of them left out, and two sizes this makes 72 rows, named like "FrmSetUnit 9pt".
    for (const QString &key : GridLayoutKeys())
        if (key != QLatin1String("FrmSetProduct_ShowProductP")) // the catalogue's export copy, never shown
            for (double points : {9.0, 10.5}) // the program's font and that of the windows that set their own
                QTest::newRow(qPrintable(QStringLiteral("%1 %2pt").arg(key).arg(points))) << key << points;
}

// Every shown column holds its header caption and the widest value it shows in practice, in the
// program's face.
void TestGridLayouts::columnsHoldTheirWidestValues()
{
    QFETCH(QString, key);
    QFETCH(double, points);
    const QString date = QStringLiteral("2027-06-30"), stamp = QStringLiteral("2026-12-16 23:59:59"),
                  code = QStringLiteral("6901234567892"), thousands = QStringLiteral("3,000.00");
    // Keyed by header caption, not by column number, so one entry serves every layout that uses
    // the caption. A caption missing here yields an empty value, and then the caption check is the
    // one that matters.
    const QMap<QString, QString> widest{
        {QStringLiteral("入库日期"), date}, {QStringLiteral("出库日期"), date},
        {QStringLiteral("报损日期"), date}, {QStringLiteral("失效日期"), date},
        {QStringLiteral("订单日期"), date}, {QStringLiteral("审核日期"), date},
        {QStringLiteral("登记日期"), date}, {QStringLiteral("修改时间"), stamp},
        {QStringLiteral("录入时间"), stamp}, {QStringLiteral("撤销时间"), stamp},
        {QStringLiteral("条形码"), code},   {QStringLiteral("仓储码"), code},
        {QStringLiteral("数量"), thousands}, {QStringLiteral("库存量"), thousands},
        {QStringLiteral("库存数量"), thousands}, {QStringLiteral("当前库存"), thousands},
        {QStringLiteral("单价"), thousands}, {QStringLiteral("平均单价"), thousands},
        {QStringLiteral("金额"), QStringLiteral("99,999.99")}};

    ListGrid g;
    QFont f(platform::SongFamily());
    f.setPointSizeF(points);
    g.setFont(f);
    // 28 is the largest count in the table above, that of FrmQCancel_In, so every layout fits
    // without throwing. Surplus columns keep short names like c27 and 500 twips, and pass through
    // the same checks.
    bound(g, 28);
    SetGridShow(key, g);
    const QFontMetrics cells(f);
    // Qt's item delegate insets cell text by the focus frame margin plus one pixel on each side.
    // With a margin of 2 that is 2 * (2 + 1) = 6 pixels.
    const int cellMargin = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    // The header may use another font than the cells, so captions are measured with its own
    // metrics.
    const QFontMetrics header = g.horizontalHeader()->fontMetrics();
    for (int c = 0; c < g.Cols(); ++c) {
        // A hidden column has no width to hold anything and would fail both checks.
        if (g.isColumnHidden(c))
            continue;
        const QString caption = g.TextMatrix(0, c);
        const QString value = widest.value(caption);
        const QString where = QStringLiteral("column %1 \"%2\" (%3 px)").arg(c).arg(caption).arg(g.columnWidth(c));
        // columnWidth is in pixels, unlike ColWidth, so it can be compared with font metrics
        // directly. The 4 is spare room around the caption.
        QVERIFY2(header.horizontalAdvance(caption) + 4 <= g.columnWidth(c), qPrintable(where));
        QVERIFY2(cells.horizontalAdvance(value) + cellMargin <= g.columnWidth(c),
                 qPrintable(where + QStringLiteral(" for ") + value));
    }
}

void TestGridLayouts::unknownKeyChangesNothing()
{
    // Wrong case, a trailing space, an empty key and an unrelated word: the lookup must match the
    // key exactly.
    for (const QString key : {"frmsetunit", "FrmSetUnit ", "", "Nope"}) {
        ListGrid g;
        bound(g, 3);
        // Both settings start out opposite to what is checked below. Even for an unknown key
        // SetGridShow restores one fixed row and drawing; only widths and titles stay as they
        // were.
        g.SetFixedRows(0);
        g.SetRedraw(false);
        SetGridShow(key, g);
        QCOMPARE(widths(g), QStringLiteral("500,500,500"));
        QCOMPARE(titles(g), QStringLiteral("c0,c1,c2"));
        QCOMPARE(g.FixedRows(), 1);
        QVERIFY(g.Redraw());
    }
}

void TestGridLayouts::missingColumnGoesToCaller()
{
    ListGrid g;
    // FrmSetUnit needs three columns, so columns 0 and 1 are set before column 2 throws. Nothing
    // is rolled back.
    bound(g, 2);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, SetGridShow(QStringLiteral("FrmSetUnit"), g));
    // the widths up to the missing column are set; drawing is back on
    QCOMPARE(widths(g), QStringLiteral("0,1000"));
    // Drawing has to come back on even when an exception leaves SetGridShow, or the caller's grid
    // would stay frozen.
    QVERIFY(g.Redraw());
}

QTEST_MAIN(TestGridLayouts)
#include "tst_grid_layouts.moc"
