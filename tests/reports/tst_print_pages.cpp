// Paging, the print copy, the page layout and the print run on the PDF printer, read back with
// pdftotext.
#include "core/errors.h"
#include "core/settings.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "reports/page_layout.h"
#include "core/print_request.h"
#include "reports/print_run.h"
#include "tests/reports/report_support.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using platform::ListGrid;

namespace {

// A program folder with the real texts, a signed-in user and a fixed clock.
struct ReportProgram {
    ReportProgram()
    {
        p.makeRealTexts();
        CurrentUser().UserName = QStringLiteral("张三");
        platform::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        platform::ResetCurrentPrinter();
        platform::SetCurrentPrinter(platform::PdfPrinterName());
        ResetPrintRequest();
        ResetPreviewState();
        PrintRequest().Title = QStringLiteral("入库单");
        PrintRequest().Kind = QStringLiteral("ProductIn");
    }
    ~ReportProgram() { platform::setFixedNow({}); }
    TempProgram p;
};

// The note copied and paged as the preview does it.
void Prepare(ListGrid &source, ListGrid &copy, int rows)
{
    FillNote(source, rows);
    CopyToPrint(source, copy, Options().PrintRowNumber, QStringLiteral("序号"));
    SetColWideAndPage(copy);
}

} // namespace

class TestPrintPages : public QObject {
    Q_OBJECT
private slots:
    void paging_data();
    void paging();
    void copyWithAndWithoutRowNumbers();
    void kindWidths_data();
    void kindWidths();
    void pageRowsAndSums();
    void printedNote();
    void copiesInOrder();
    void pageGeometry();
    void purchaseOrderWithoutMoney();
    void refusedRuns();
};

void TestPrintPages::paging_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("height");
    QTest::newRow("A4 none") << "A4" << 0 << 0 << 16836;
    QTest::newRow("A4 39") << "A4" << 39 << 1 << 16836;
    QTest::newRow("A4 78") << "A4" << 78 << 2 << 16836;
    QTest::newRow("A4 79") << "A4" << 79 << 3 << 16836;
    QTest::newRow("A5 15") << "A5" << 15 << 1 << 8418;
    QTest::newRow("A5 16") << "A5" << 16 << 2 << 8418;
    QTest::newRow("D1 37") << "D1" << 37 << 1 << 15816;
    QTest::newRow("D1 75") << "D1" << 75 << 3 << 15816;
    QTest::newRow("D2 14") << "D2" << 14 << 1 << 7908;
    QTest::newRow("D2 29") << "D2" << 29 << 3 << 7908;
    QTest::newRow("D3 7") << "D3" << 7 << 1 << 5272;
    QTest::newRow("D3 8") << "D3" << 8 << 2 << 5272;
    QTest::newRow("U1 10") << "U1" << 10 << 1 << 6461;
    QTest::newRow("U1 21") << "U1" << 21 << 3 << 6461;
    QTest::newRow("unknown pages as A4") << "B5" << 40 << 2 << 16836;
}

void TestPrintPages::paging()
{
    QFETCH(QString, paper);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, height);
    ReportProgram r;
    Options().PageKind = paper;
    ListGrid source, copy;
    Prepare(source, copy, rows);
    QCOMPARE(PreviewState().PageCount, pages);
    QCOMPARE(PreviewState().CanvasHeight, height);
    // the last page's signature line stays on its canvas
    const int full = PreviewState().RowsPerPage;
    QVERIFY(1950 + 350 * full + 300 <= height);
    if (pages > 0) {
        const PageRows last = RowsOfPage(copy, pages);
        QCOMPARE(last.last, rows);
        QVERIFY(last.count() >= 1 && last.count() <= full);
    }
}

void TestPrintPages::copyWithAndWithoutRowNumbers()
{
    ReportProgram r;
    ListGrid source, copy;
    FillNote(source, 45);
    CopyToPrint(source, copy, true, QStringLiteral("序号"));
    QCOMPARE(copy.Cols(), source.Cols() + 1);
    QCOMPARE(copy.Rows(), 46);
    QCOMPARE(copy.TextMatrix(0, 1), QStringLiteral("序号"));
    QCOMPARE(copy.TextMatrix(40, 0), source.TextMatrix(40, 0)); // the key stays in column 0
    QCOMPARE(copy.TextMatrix(40, 1), QStringLiteral("40"));      // numbered across pages
    QCOMPARE(copy.TextMatrix(40, 3), source.TextMatrix(40, 2));
    QVERIFY(source.Redraw());

    CopyToPrint(source, copy, false, QStringLiteral("序号"));
    QCOMPARE(copy.Cols(), source.Cols());
    for (int row : {0, 1, 45})
        for (int c = 0; c < source.Cols(); ++c)
            QCOMPARE(copy.TextMatrix(row, c), source.TextMatrix(row, c));
}

void TestPrintPages::kindWidths_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("numbered");
    for (const char *k : {"ProductIn", "ProductOut", "ProductScrap", "ProductInventory"})
        QTest::newRow(k) << k << 9 << 10;
    QTest::newRow("PurchaseOrder") << "PurchaseOrder" << 10 << 11;
    for (const char *k : {"ProductInGather", "ProductOutGather", "ProductScrapGather"})
        QTest::newRow(k) << k << 7 << 8;
}

void TestPrintPages::kindWidths()
{
    QFETCH(QString, kind);
    QFETCH(int, plain);
    QFETCH(int, numbered);
    ReportProgram r;
    ListGrid source, copy;
    PrintRequest().Kind = kind;
    for (bool rowNumbers : {false, true}) {
        Options().PrintRowNumber = rowNumbers;
        Prepare(source, copy, 3);
        QCOMPARE(PreviewState().PrintColumnCount, rowNumbers ? numbered : plain);
        int sum = 0;
        for (int w : PreviewState().ColumnWidths)
            sum += w;
        QCOMPARE(sum, 10500);
    }
    // a kind outside the table keeps what the last report fixed
    PrintRequest().Kind = QStringLiteral("productin");
    SetColWideAndPage(copy);
    QCOMPARE(PreviewState().PrintColumnCount, numbered);
}

void TestPrintPages::pageRowsAndSums()
{
    ReportProgram r;
    ListGrid source, copy;
    Prepare(source, copy, 50);
    QCOMPARE(RowsOfPage(copy, 1).first, 1);
    QCOMPARE(RowsOfPage(copy, 1).last, 39);
    QCOMPARE(RowsOfPage(copy, 2).first, 40);
    QCOMPARE(RowsOfPage(copy, 2).count(), 11);
    QCOMPARE(PageSum(copy, 2).units(), qint64(11 * 12345000));

    // the page sum is exact where single precision would lose the cents
    FillNote(source, 39, QStringLiteral("12,345,678.91"));
    CopyToPrint(source, copy, true, QStringLiteral("序号"));
    QCOMPARE(PageSum(copy, 1).units(), qint64(39) * 123456789100);
    source.SetTextMatrix(1, 9, QStringLiteral("1,234.50"));
    source.SetTextMatrix(2, 9, QStringLiteral("100.00"));
    source.SetRows(3);
    CopyToPrint(source, copy, true, QStringLiteral("序号"));
    SetColWideAndPage(copy);
    QCOMPARE(PageSum(copy, 1).standardText(), QStringLiteral("1,334.50"));
}

void TestPrintPages::printedNote()
{
    ReportProgram r;
    ListGrid source, copy;
    Prepare(source, copy, 50);
    PrintRequest().Total = Money::fromUnits(qint64(50) * 12345000);
    // a text wider than its column is drawn smaller, whole
    copy.SetTextMatrix(3, 5, QStringLiteral("北京某某某某生物技术股份有限公司"));
    copy.SetTextMatrix(4, 5, QStringLiteral("华康医疗器械科技"));
    const QString pdf = PrintPages(copy, {1, 2, 1});
    QVERIFY(pdf.startsWith(r.p.path(QStringLiteral("Report/入库单("))));
    QVERIFY(pdf.endsWith(QStringLiteral("(20261216093000).pdf")));
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 2); // no blank page after the last
    const QString &p1 = pages[0];
    const QString &p2 = pages[1];
    QVERIFY2(p1.startsWith(QStringLiteral("入库单共2页第1页")), qPrintable(p1.left(80)));
    QVERIFY(p1.contains(QStringLiteral("合计金额：61,725.00元")));
    QVERIFY(p1.contains(QStringLiteral("本页小计：48,145.50元")));
    QVERIFY(p2.contains(QStringLiteral("本页小计：13,579.50元")));
    QVERIFY(p1.contains(QStringLiteral("打印日期：2026/12/16")));
    QVERIFY(p1.contains(QStringLiteral("序号入库日期试剂名称规格生产厂家批号数量单位单价")));
    QVERIFY(p1.contains(QStringLiteral("12026-12-16谷丙转氨酶测定试剂盒12×50ml示例生物L00011盒1,234.50")));
    QVERIFY(p1.contains(QStringLiteral("39")) && !p1.contains(QStringLiteral("试剂盒40")));
    QVERIFY(p2.contains(QStringLiteral("402026-12-16谷丙转氨酶测定试剂盒40")));
    QVERIFY(p2.contains(QStringLiteral("试剂盒50")));
    // too long even at 6 points: whole, running on over the lot number
    QVERIFY2(p1.contains(QStringLiteral("北京某某某某生物技术股份有限公司")), qPrintable(p1.left(400)));
    QVERIFY(p1.contains(QStringLiteral("2×50ml华康医疗器械科技L0004")));
    QVERIFY(p2.endsWith(QStringLiteral("负责人：验收人：保管员：制单人：张三")));
}

void TestPrintPages::copiesInOrder()
{
    ReportProgram r;
    ListGrid source, copy;
    Prepare(source, copy, 100); // 3 pages
    QList<qint64> progress;
    const QString pdf = PrintPages(copy, {1, 3, 3}, [&](qint64 done) { progress.append(done); });
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 9);
    for (int i = 0; i < 9; ++i)
        QVERIFY2(pages[i].contains(QStringLiteral("共3页第%1页").arg(i % 3 + 1)), qPrintable(QString::number(i)));
    QCOMPARE(progress.size(), 9);
    QCOMPARE(progress.last(), qint64(9));
    QCOMPARE(PagesToPrint({1, 3, 3}), qint64(9));

    // start after end: the end page alone, once per copy
    const QStringList alone = PdfPages(PrintPages(copy, {3, 2, 2}));
    QCOMPARE(alone.size(), 2);
    QVERIFY(alone[0].contains(QStringLiteral("共3页第2页")) && alone[1].contains(QStringLiteral("共3页第2页")));
    QCOMPARE(PagesToPrint({3, 2, 2}), qint64(2));
    QCOMPARE(PagesToPrint({29, 31, 1}), qint64(3));
    QCOMPARE(PagesToPrint({1, 30000, 500}), qint64(15000000)); // no 16-bit limit
}

void TestPrintPages::pageGeometry()
{
    ReportProgram r;
    ListGrid source, copy;
    Prepare(source, copy, 50);
    const QString pdf = PrintPages(copy, {2, 2, 1});
    // The PDF printer's printable area starts a quarter inch (18 pt) in; A4 is 11906 twips wide,
    // so the table starts at L = (11186 - 10500) / 2 = 343 twips.
    const double margin = 18.0;
    auto at = [&](const QString &text) {
        for (const PdfWord &w : PdfWords(pdf, 1))
            if (w.text == text)
                return w;
        return PdfWord{};
    };
    const PdfWord header = at(QStringLiteral("序号"));
    QVERIFY(qAbs((header.x - margin) * 20 - (343)) <= 10); // positions come back in whole points
    const PdfWord name = at(QStringLiteral("入库日期"));
    QVERIFY(qAbs((name.x - margin) * 20 - (343 + 500)) <= 10); // positions come back in whole points
    const PdfWord date = at(QStringLiteral("打印日期：2026/12/16"));
    QVERIFY(qAbs((date.x - margin) * 20 - (8700)) <= 10); // positions come back in whole points
    const PdfWord total = at(QStringLiteral("合计金额：0.00元"));
    QVERIFY(qAbs((total.x - margin) * 20 - (2500)) <= 10); // positions come back in whole points
    // the signature line sits under the 11 rows of the last page (y 1950 + 350 × 11 = 5800)
    const PdfWord signature = at(QStringLiteral("制单人：张三"));
    QVERIFY(qAbs((signature.x - margin) * 20 - (343 + 8750)) <= 10); // positions come back in whole points
    const PdfWord head = at(QStringLiteral("负责人："));
    QVERIFY2(qAbs((head.y - margin) * 20 - 5800) < 80, qPrintable(QString::number(head.y)));
    QVERIFY(qAbs((header.y - margin) * 20 - 1500) < 80);

    // the canvas: rules from 652 to 11192 twips, the right column rule at 11182
    const QImage canvas = RenderPageCanvas(copy, 2);
    QCOMPARE(canvas.size(), QSize(793, 1122));
    const int yRule = 1410 / 15;
    QCOMPARE(qGray(canvas.pixel(652 / 15 + 1, yRule)), 0);
    QCOMPARE(qGray(canvas.pixel(11182 / 15, 3000 / 15)), 0);
    QCOMPARE(qGray(canvas.pixel(11192 / 15 + 2, yRule)), 255);
    QCOMPARE(qGray(canvas.pixel(11182 / 15, 5660 / 15 + 2)), 255); // column rules end at 5660
}

void TestPrintPages::purchaseOrderWithoutMoney()
{
    ReportProgram r;
    ListGrid source, copy;
    PrintRequest().Kind = QStringLiteral("PurchaseOrder");
    PrintRequest().PONumber = QStringLiteral("CG20261216093000");
    FillNote(source, 5);
    source.SetCols(11); // an order has one report column more
    // a 20-character reagent and a 12-character supplier print whole
    source.SetTextMatrix(2, 2, QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒化学发光法"));
    source.SetTextMatrix(2, 10, QStringLiteral("华康医疗器械科技有限公司"));
    CopyToPrint(source, copy, true, QStringLiteral("序号"));
    SetColWideAndPage(copy);
    Options().Dont_Print_Money = true;
    QString page = PdfPages(PrintPages(copy, {1, 1, 1})).value(0);
    QVERIFY(!page.contains(QStringLiteral("合计金额")) && !page.contains(QStringLiteral("本页小计")));
    QVERIFY(page.contains(QStringLiteral("共1页第1页")) && page.contains(QStringLiteral("打印日期")));
    QVERIFY(page.endsWith(QStringLiteral("订单号：CG20261216093000负责人：审批人：制单人：张三")));
    QVERIFY2(page.contains(QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒化学发光法")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("华康医疗器械科技有限公司")), qPrintable(page));
    Options().Dont_Print_Money = false;
    page = PdfPages(PrintPages(copy, {1, 1, 1})).value(0);
    QVERIFY(page.contains(QStringLiteral("合计金额")) && page.contains(QStringLiteral("本页小计")));
}

void TestPrintPages::refusedRuns()
{
    ReportProgram r;
    ListGrid source, copy;
    Prepare(source, copy, 50);
    for (const PrintRange &range : {PrintRange{1, 2, 0}, PrintRange{1, 3, 1}, PrintRange{0, 1, 1}}) {
        bool thrown = false;
        try {
            PrintPages(copy, range);
        } catch (const AppError &) {
            thrown = true;
        }
        QVERIFY(thrown);
    }
    QVERIFY(QDir(r.p.path(QStringLiteral("Report"))).entryList(QDir::Files).isEmpty());
    // a printer that is not installed cannot be made current
    QVERIFY(!platform::SetCurrentPrinter(QStringLiteral("GoneLaser")));
    QCOMPARE(platform::CurrentPrinter(), platform::PdfPrinterName());
}

QTEST_MAIN(TestPrintPages)
#include "tst_print_pages.moc"
