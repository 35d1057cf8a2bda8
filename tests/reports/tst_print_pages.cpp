// Paging, the print copy, the page layout and the print run on the PDF printer, read back with
// pdftotext.
#include "db/errors.h"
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
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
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
    void longestTextsStayInTheirCells_data();
    void longestTextsStayInTheirCells();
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
    // texts wider than their column go into two lines, and the rest of a longer one is cut off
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
    QVERIFY2(p1.contains(QStringLiteral("北京某某某某生")) && p1.contains(QStringLiteral("物技术股份有限L0003")),
             qPrintable(p1.left(400)));
    QVERIFY(!p1.contains(QStringLiteral("公司")));
    QVERIFY(p1.contains(QStringLiteral("华康医疗器")) && p1.contains(QStringLiteral("2×50ml械科技L0004")));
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
    // a 20-character reagent and a 12-character supplier print whole, in two lines
    source.SetTextMatrix(2, 2, QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒化学发光法"));
    source.SetTextMatrix(2, 10, QStringLiteral("华康医疗器械科技有限公司"));
    CopyToPrint(source, copy, true, QStringLiteral("序号"));
    SetColWideAndPage(copy);
    Options().Dont_Print_Money = true;
    QString page = PdfPages(PrintPages(copy, {1, 1, 1})).value(0);
    QVERIFY(!page.contains(QStringLiteral("合计金额")) && !page.contains(QStringLiteral("本页小计")));
    QVERIFY(page.contains(QStringLiteral("共1页第1页")) && page.contains(QStringLiteral("打印日期")));
    QVERIFY(page.endsWith(QStringLiteral("订单号：CG20261216093000负责人：审批人：制单人：张三")));
    QVERIFY2(page.contains(QStringLiteral("乙型肝炎病毒表面抗原检测试剂华康医疗器械")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("盒化学发光法2×50ml示例生物L00021盒1,234.501,234.50科技有限公司")),
             qPrintable(page));
    Options().Dont_Print_Money = false;
    page = PdfPages(PrintPages(copy, {1, 1, 1})).value(0);
    QVERIFY(page.contains(QStringLiteral("合计金额")) && page.contains(QStringLiteral("本页小计")));
}

// Every report layout printed with the longest texts its columns meet: no word crosses into the
// next column, off the page or out of its row, and numbers, dates, lots and codes come back whole.
void TestPrintPages::longestTextsStayInTheirCells_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rowNumbers");
    for (const char *kind : {"ProductIn", "ProductOut", "ProductScrap", "ProductInventory", "PurchaseOrder",
                             "ProductInGather", "ProductOutGather", "ProductScrapGather"})
        for (bool numbered : {false, true})
            QTest::addRow("%s%s", kind, numbered ? " numbered" : "") << QString::fromLatin1(kind) << numbered;
}

void TestPrintPages::longestTextsStayInTheirCells()
{
    QFETCH(QString, kind);
    QFETCH(bool, rowNumbers);
    ReportProgram r;
    PrintRequest().Kind = kind;
    Options().PrintRowNumber = rowNumbers;

    // What each kind's printed columns hold, at their longest.
    const QString name = QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒（化学发光法）"); // 22
    const QString maker = QStringLiteral("北京某某某某生物技术股份有限公司上海分公司销售部"); // 24
    const QString supplier = QStringLiteral("华东医学检测设备有限公司华东医学检测设备有限公司"); // 24
    const QString spec = QStringLiteral("R1:4×40ml+R2:2×20ml"), lot = QStringLiteral("UA2610-20261216"),
                  date = QStringLiteral("2026-12-16"), money = QStringLiteral("99,999.99");
    QStringList cells;
    if (kind == QLatin1String("ProductInventory"))
        cells = {name, spec, lot, QStringLiteral("2027-12-31"), maker, money, QStringLiteral("人份"), money, money};
    else if (kind == QLatin1String("PurchaseOrder"))
        cells = {QStringLiteral("6901234567892"), name, spec, QStringLiteral("100"), maker, supplier, money,
                 QStringLiteral("人份"), money, money};
    else if (kind.endsWith(QLatin1String("Gather")))
        cells = {name, spec, maker, money, QStringLiteral("人份"), money, money};
    else
        cells = {date, name, spec, maker, lot, money, QStringLiteral("人份"), money, money};
    // Texts that must read whole; the long names may go into two lines, the makers may lose their end.
    const QSet<QString> whole{spec, lot, date, money, QStringLiteral("2027-12-31"), QStringLiteral("6901234567892"),
                              QStringLiteral("100"), QStringLiteral("人份"), name};

    ListGrid source, copy;
    QStringList header{QStringLiteral("ID")};
    for (int c = 0; c < cells.size(); ++c)
        header << QStringLiteral("生产厂家");
    source.BeginBind(header, 2);
    for (int row = 0; row < 2; ++row) {
        QStringList line = QStringList{QStringLiteral("1")} + cells;
        source.BindRow(line.constData(), int(line.size()));
    }
    source.EndBind();
    CopyToPrint(source, copy, rowNumbers, QStringLiteral("序号"));
    SetColWideAndPage(copy);
    const QList<int> widths = PreviewState().ColumnWidths;
    QCOMPARE(widths.size(), cells.size() + (rowNumbers ? 1 : 0));
    if (rowNumbers)
        cells.prepend(QStringLiteral("2"));

    const QString pdf = PrintPages(copy, {1, 1, 1});
    // The table starts at 343 twips in the printable area, which starts 18 points in (as above).
    const double origin = 18 * 20 + 343;
    QList<double> rules{origin - 50};
    for (int w : widths)
        rules.append(rules.last() + w);
    rules.last() += 30; // the right rule at L + S − 20
    const double pageRight = 11906;

    QMap<QPair<int, int>, QList<PdfWord>> printed; // (row band, column) -> its words
    for (const PdfWord &w : PdfWords(pdf, 1)) {
        const double x0 = w.x * 20, x1 = w.xMax * 20, y0 = w.y * 20, y1 = w.yMax * 20;
        QVERIFY2(x1 <= pageRight, qPrintable(w.text));
        if (y0 < 18 * 20 + 1410 || y0 > 18 * 20 + 1800 + 350 * 2)
            continue; // the page line and the signature line
        int col = 0;
        while (col + 1 < rules.size() - 1 && x0 >= rules[col + 1])
            ++col;
        QVERIFY2(x0 >= rules[col] && x1 <= rules[col + 1],
                 qPrintable(QStringLiteral("%1 at %2–%3 crosses column %4 (%5–%6)")
                                .arg(w.text).arg(x0).arg(x1).arg(col + 1).arg(rules[col]).arg(rules[col + 1])));
        // Rows: the header between 1410 and 1785, data row j between 1785 + 350 × j and the next rule.
        const double top = y0 - 18 * 20;
        const int band = top < 1785 ? -1 : int((top - 1785) / 350);
        const double bandTop = band < 0 ? 1410 : 1785 + 350 * band, bandBottom = band < 0 ? 1785 : bandTop + 350;
        QVERIFY2(top >= bandTop - 10 && y1 - 18 * 20 <= bandBottom + 10,
                 qPrintable(QStringLiteral("%1 at y %2–%3 leaves its row").arg(w.text).arg(top).arg(y1 - 18 * 20)));
        printed[{band, col}].append(w);
    }
    // A cell's text: its words line by line.
    auto cellText = [&](int band, int col) {
        QList<PdfWord> words = printed.value({band, col});
        std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
            return std::abs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
        });
        QString text;
        for (const PdfWord &w : words)
            text += w.text;
        return text;
    };
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < cells.size(); ++c) {
            const QString got = cellText(row, c);
            const QString &want = rowNumbers && c == 0 ? QString::number(row + 1) : cells[c];
            if (whole.contains(want) || (rowNumbers && c == 0))
                QVERIFY2(got == want, qPrintable(QStringLiteral("column %1: %2").arg(c + 1).arg(got)));
            else
                QVERIFY2(got.size() >= 12 && want.startsWith(got),
                         qPrintable(QStringLiteral("column %1: %2").arg(c + 1).arg(got)));
        }
    QCOMPARE(cellText(-1, 0), rowNumbers ? QStringLiteral("序号") : QStringLiteral("生产厂家"));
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
