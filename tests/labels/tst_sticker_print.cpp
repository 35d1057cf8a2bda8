// Stickers on paper: which rows a run prints and how often, the pages the PDF printer writes (their
// size, texts and order), the barcodes a scanner reads back from them, and runs that fail halfway.
#include "core/common.h"
#include "db/errors.h"
#include "core/settings.h"
#include "core/texts.h"
#include "labels/label_rows.h"
#include "labels/sticker.h"
#include "labels/sticker_print.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "tests/labels/barcode_reader.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace labels;

namespace {

// One row of the label list with just the cells the tests vary; labelList fills in the rest.
struct Row {
    bool ticked;
    QString code;
    QString copies;
    // The default lets most tests give three values and name a maker only where its length
    // matters.
    QString maker = QStringLiteral("示例生物");
};

// Replaces the grid's content with one header row and one line per Row. Row n gets the name 试剂n
// and the lot Ln, so a text found on a page tells which row it came from.
void labelList(platform::FlexGrid &g, const QList<Row> &rows)
{
    QStringList header;
    for (int c = 0; c < LabelColumnCount; ++c)
        header << QString::number(c);
    QStringList lines;
    int n = 0;
    for (const Row &r : rows) {
        ++n;
        // The first arg call puts n into its three places, then the second fills %2 to %5 in one
        // pass: code, copies, tick, maker. The name is given blanks on both sides on purpose, as
        // planSkipsRows expects 试剂1 without them.
        lines << QStringLiteral("%1\t1\t2024-01-04\t 试剂%1 \t2×50ml\t%5\tL%1\t2025-06-30\t10.00\t盒\t%2\t%3\t%4")
                     .arg(n)
                     .arg(r.code, r.copies, r.ticked ? TickMark() : QString(), r.maker);
    }
    fillGrid(g, header, lines);
}

// Returns what the program wrote to standard output, waiting up to 60 seconds. A program that
// cannot start gives an empty string, which the callers see as missing text or a page count of -1.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text without white space, as pdftotext reads it.
QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).remove(QRegularExpression(QStringLiteral("\\s")));
}

// Gives -1 when pdfinfo prints no page count, so an unreadable file can't pass for one with the
// expected number of pages.
int pdfPages(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Bare file names without the folder; a caller that opens one has to put Report/ in front again.
QStringList reportFiles(const StockFixture &f)
{
    return QDir(f.path(QStringLiteral("Report"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// A sticker drawn as a label printer of the given resolution would print it.
QImage stickerImage(const StickerText &s, int dpi)
{
    // There are 1440 twips to the inch and the fraction is cut off: 3240 x 2250 twips become 456 x
    // 317 pixels at 203 dpi and 675 x 468 at 300 dpi.
    QImage image(StickerSize.width() * dpi / 1440, StickerSize.height() * dpi / 1440, QImage::Format_RGB32);
    // An inch is 0.0254 m, and adding 0.5 rounds to the nearest whole number: 203 dpi gives 7992
    // dots per metre.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn; white
    // stands for the paper.
    image.fill(Qt::white);
    QPainter p(&image);
    // From here on the painter takes twips, the unit of the sticker's layout. At 203 dpi one pixel
    // covers about 7.1 twips.
    p.scale(dpi / 1440.0, dpi / 1440.0);
    DrawSticker(p, s, StickerCaptions(), dpi);
    p.end();
    return image;
}

} // namespace

// Qt Test calls init and cleanup around every test function, and again for each row of a _data
// function, so no test sees the files or the printer choice of another. Most tests fill a
// ListGrid, let PlanPrintRun pick the rows, hand them to PrintStickers and then examine the PDF
// with outside tools.
class TestStickerPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void planSkipsRows();
    void stickerCount_data();
    void stickerCount();
    void runToThePdfPrinter();
    void failingRunSendsWhatWasMade();
    void nothingToPrintLeavesNoFile();
    void testStickers_data();
    void testStickers();
    void decodesAtLabelPrinterResolution_data();
    void decodesAtLabelPrinterResolution();
    void labelPrinterIsChosenByExactName();
    void longestTextsStayOnTheSticker();

private:
    // Lives from init to cleanup; reports are looked for under its Report folder.
    std::unique_ptr<StockFixture> m_stock;
};

void TestStickerPrint::init()
{
    // This day differs from the 20 March that testStickers passes in, so a sticker dated from the
    // wrong source shows there.
    m_stock = std::make_unique<StockFixture>(QDate(2024, 3, 15));
    // The current printer is shared by the whole program, which is why cleanup has to reset it.
    platform::SetCurrentPrinter(platform::PdfPrinterName());
}

void TestStickerPrint::cleanup()
{
    platform::ResetCurrentPrinter();
    m_stock.reset();
}

// Seven rows go in and two come out. The unticked row, the 12-digit code, the wrong check digit,
// the letter and the empty code are dropped without an error.
void TestStickerPrint::planSkipsRows()
{
    platform::ListGrid grid;
    labelList(grid, {{true, QStringLiteral(" 6901234567892 "), QStringLiteral("1")},
                     {false, QStringLiteral("6903333000027"), QStringLiteral("1")},
                     {true, QStringLiteral("690123456789"), QStringLiteral("1")},
                     {true, QStringLiteral("6907654321001"), QStringLiteral("1")}, // wrong check digit
                     {true, QStringLiteral("69076543210O1"), QStringLiteral("1")}, // a letter O
                     {true, QString(), QStringLiteral("1")},
                     {true, QStringLiteral("2401041001236"), QStringLiteral("2.5")}});
    const QList<PlannedRow> rows = PlanPrintRun(grid);
    QCOMPARE(rows.size(), 2);
    // The code was entered with a blank on either side; the plan holds it trimmed.
    QCOMPARE(rows[0].Code, QStringLiteral("6901234567892"));
    QCOMPARE(rows[0].Values[0], QStringLiteral("试剂1"));
    QCOMPARE(rows[0].Values[4], QStringLiteral("2025-06-30"));
    QCOMPARE(rows[1].Code, QStringLiteral("2401041001236"));
    // The plan keeps the copies as typed. StickerCount turns them into a number later, so a bad
    // cell does not fail here.
    QCOMPARE(rows[1].Copies, QStringLiteral("2.5"));
    // Only a header row, or one column: nothing.
    grid.SetRows(1);
    QVERIFY(PlanPrintRun(grid).isEmpty());
}

void TestStickerPrint::stickerCount_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<int>("count"); // -99: refused
    const int bc = int(LabelKind::BarCode), sc = int(LabelKind::StoreCode);
    QTest::newRow("3") << bc << "3" << 3;
    QTest::newRow("0") << bc << "0" << 0;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
    // give 3 and 4.
    QTest::newRow("2.5 to even") << bc << "2.5" << 2;
    QTest::newRow("3.5 to even") << bc << "3.5" << 4;
    // The negative number comes back as it is, not raised to 0, so a caller must treat anything
    // below 1 as no stickers.
    QTest::newRow("negative prints none") << bc << "-2" << -2;
    // A store-code label ignores the copies cell: 7 still gives one.
    QTest::newRow("store code: one") << sc << "7" << 1;
    QTest::newRow("no number") << bc << "drei" << -99;
    // Three thousand million is beyond the 2147483647 a 32-bit int can hold, and has to be refused
    // rather than wrap round.
    QTest::newRow("too large") << bc << "3000000000" << -99;
}

void TestStickerPrint::stickerCount()
{
    QFETCH(int, kind);
    QFETCH(QString, copies);
    QFETCH(int, count);
    if (count == -99)
        QVERIFY_THROWS_EXCEPTION(AppError, StickerCount(LabelKind(kind), copies));
    else
        QCOMPARE(StickerCount(LabelKind(kind), copies), count);
}

// Covers a whole run for both kinds of label. For barcodes the copies 3, 0 and 2.5 make 3 + 0 + 2
// = 5 pages, and the unticked row adds none.
void TestStickerPrint::runToThePdfPrinter()
{
    platform::ListGrid grid;
    labelList(grid, {{true, QStringLiteral("6901234567892"), QStringLiteral("3")},
                     {true, QStringLiteral("6903333000027"), QStringLiteral("0")},
                     {true, QStringLiteral("6903333000010"), QStringLiteral("2.5"), QStringLiteral("上海某某某某生物科技股份有限公司")},
                     {false, QStringLiteral("2401041001236"), QStringLiteral("4")}});
    const QString pdf = PrintStickers(LabelKind::BarCode, PlanPrintRun(grid));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(pdfPages(pdf), 5); // no blank page after the last
    // Each page is the sticker, 3240 x 2250 twips (the PDF writer keeps whole points: 162 x 113).
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("162 x 113 pts")));
    const QString text = pdfText(pdf);
    // Counters are searched in the raw output, not in the stripped text: without white space the
    // digits of a code could run into the counter next to them and spoil the word boundary.
    QRegularExpression counters(QStringLiteral("\\b\\d+/\\d+\\b"));
    QStringList found;
    for (auto it = counters.globalMatch(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})); it.hasNext();)
        found << it.next().captured();
    // The numbering starts again with each row, and its total is the rounded count: 2.5 copies
    // read 1/2 and 2/2. The order also shows that rows print as listed.
    QCOMPARE(found, (QStringList{"1/3", "2/3", "3/3", "1/2", "2/2"}));
    for (const QString &caption : StickerCaptions()) {
        QVERIFY(caption.endsWith(QLatin1Char(':')));
        // The caption loses its blanks here because pdfText has removed them from the page text as
        // well.
        QVERIFY2(text.contains(caption.simplified().remove(QLatin1Char(' '))), qPrintable(caption));
    }
    // The third list row is the second one printed, so this shows that its own values are used.
    QVERIFY(text.contains(QStringLiteral("试剂3")));
    // A long maker's name is drawn smaller, whole, and ends inside its line (3165 twips).
    QVERIFY(text.contains(QStringLiteral("上海某某某某生物科技股份有限公司")));
    // With -bbox pdftotext writes the box of each word in points, counted from the page's left
    // edge.
    const auto maker = QRegularExpression(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>上海某某"))
                           .match(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QVERIFY(maker.hasMatch());
    // One point is 20 twips. The extra 10 twips, half a point, allow for rounding in the PDF.
    QVERIFY2(maker.captured(1).toDouble() * 20 <= 3165 + 10, qPrintable(maker.captured(1)));
    QVERIFY(text.contains(QStringLiteral("L1")));
    // A scanner reads every page's code.
    const QList<QStringList> pages = DecodePdfPages(pdf, 300);
    QCOMPARE(pages.size(), 5);
    const QStringList expected{"6901234567892", "6901234567892", "6901234567892", "6903333000010", "6903333000010"};
    // Comparing with a list of one code also fails when a page has no readable symbol or more than
    // one.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(pages[i], QStringList{expected[i]});

    // Store-code scheme: one page per row, no counter.
    labelList(grid, {{true, QStringLiteral("2401041001236"), QStringLiteral("3")},
                     {true, QStringLiteral("2401041001243"), QStringLiteral("0")}});
    const QString stores = PrintStickers(LabelKind::StoreCode, PlanPrintRun(grid));
    // The copies 3 and 0 make no difference here: two rows, two pages.
    QCOMPARE(pdfPages(stores), 2);
    QVERIFY(!pdfText(stores).contains(QLatin1Char('/')));
    QCOMPARE(DecodePdfPages(stores, 300), (QList<QStringList>{{"2401041001236"}, {"2401041001243"}}));
}

// The plan accepts the row with the copies "zwei"; the run fails when it reaches it. The first
// row's two stickers are kept, and the third row is not printed.
void TestStickerPrint::failingRunSendsWhatWasMade()
{
    platform::ListGrid grid;
    labelList(grid, {{true, QStringLiteral("6901234567892"), QStringLiteral("2")},
                     {true, QStringLiteral("6903333000027"), QStringLiteral("zwei")},
                     {true, QStringLiteral("6903333000010"), QStringLiteral("1")}});
    QVERIFY_THROWS_EXCEPTION(AppError, PrintStickers(LabelKind::BarCode, PlanPrintRun(grid)));
    // The document was ended: the two stickers made before the bad cell reached the printer.
    const QStringList files = reportFiles(*m_stock);
    // The call threw and returned no path, so the file has to be found in the folder.
    QCOMPARE(files.size(), 1);
    const QString pdf = m_stock->path(QStringLiteral("Report/") + files.first());
    QCOMPARE(pdfPages(pdf), 2);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("2/2")));
}

// One row is unticked and the other has 8 digits instead of 13, so the plan is empty. The run then
// returns an empty path, and no PDF is created, not even one without pages.
void TestStickerPrint::nothingToPrintLeavesNoFile()
{
    platform::ListGrid grid;
    labelList(grid, {{false, QStringLiteral("6901234567892"), QStringLiteral("2")},
                     {true, QStringLiteral("12345678"), QStringLiteral("2")}});
    QCOMPARE(PrintStickers(LabelKind::BarCode, PlanPrintRun(grid)), QString());
    QVERIFY(reportFiles(*m_stock).isEmpty());
}

void TestStickerPrint::testStickers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("counter");
    QTest::newRow("barcode") << int(LabelKind::BarCode) << "6903333000027" << "40ml*2+10ml*2" << "1/1";
    QTest::newRow("store code") << int(LabelKind::StoreCode) << "1406011000012" << "40ml*2+101ml*2" << "";
}

void TestStickerPrint::testStickers()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(QString, spec);
    // Used only as a flag: an empty counter means that no 1/1 may appear on the sticker.
    QFETCH(QString, counter);
    // The clock's day, not the start-up day.
    const QDate today(2024, 3, 20);
    const QString pdf = PrintTestSticker(LabelKind(kind), today);
    QCOMPARE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    // The colon before the text is the end of its caption, so the value must follow the caption
    // directly.
    QVERIFY(text.contains(QStringLiteral(":") + spec));
    QVERIFY(text.contains(QStringLiteral(":MADEINCHINA")));
    QVERIFY(text.contains(QStringLiteral("20240320")));
    // The second date is one year after the day passed in, written month first.
    QVERIFY(text.contains(QStringLiteral("03-20-2025")));
    QCOMPARE(text.contains(QStringLiteral("1/1")), !counter.isEmpty());
    QCOMPARE(DecodePdfPages(pdf, 300), QList<QStringList>{{code}});
}

void TestStickerPrint::decodesAtLabelPrinterResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("counter");
    QTest::newRow("203 dpi") << 203 << "200/200";
    QTest::newRow("300 dpi") << 300 << "9999/9999";
}

// Draws straight into an image at the printer's resolution, without a PDF between, so the bars
// must stay readable after being rounded to coarse dots.
void TestStickerPrint::decodesAtLabelPrinterResolution()
{
    QFETCH(int, dpi);
    QFETCH(QString, counter);
    StickerText s = TestSticker(LabelKind::BarCode, QDate(2024, 3, 20));
    s.Counter = counter;
    QCOMPARE(DecodeEan13(stickerImage(s, dpi)), QStringList{s.Code});
    // No symbol for a code zint would refuse; the sticker is not drawn.
    s.Code = QStringLiteral("6903333000028");
    // Only the return value counts here, so a tiny image will do. It is declared before the
    // painter so that it outlives it.
    QImage blank(10, 10, QImage::Format_RGB32);
    QPainter p(&blank);
    // The check digit of 690333300002 is 7, so a code ending in 8 is refused.
    QVERIFY(!DrawSticker(p, s, StickerCaptions(), dpi));
}

void TestStickerPrint::labelPrinterIsChosenByExactName()
{
    // init has already chosen the PDF printer. Without this reset the last check would hold even
    // if SelectLabelPrinter did nothing.
    platform::ResetCurrentPrinter();
    const QString before = platform::CurrentPrinter();
    Options().PrinterBarCodeName = QStringLiteral("pdf"); // differs only in case
    SelectLabelPrinter();
    // A name that matches no printer exactly leaves the current choice alone.
    QCOMPARE(platform::CurrentPrinter(), before);
    Options().PrinterBarCodeName = platform::PdfPrinterName();
    SelectLabelPrinter();
    QCOMPARE(platform::CurrentPrinter(), platform::PdfPrinterName());
}

// The longest texts a sticker meets stay on it and inside their own line: a 22-character name and
// a 24-character maker go into two lines of a legible size, the rest reads whole, and the bars are
// still read.
void TestStickerPrint::longestTextsStayOnTheSticker()
{
    const QString name = QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒（化学发光法）");
    const QString maker = QStringLiteral("北京某某某某生物技术股份有限公司上海分公司销售部");
    // The order is that of the lines on the sticker, so values[k] can be compared with line k
    // below.
    const QStringList values{name, QStringLiteral("R1:4×40ml+R2:2×20ml"), maker, QStringLiteral("UA2610-20261216"),
                             QStringLiteral("2027-12-31")};
    QStringList header;
    for (int c = 0; c < LabelColumnCount; ++c)
        header << QString::number(c);
    platform::ListGrid grid;
    fillGrid(grid, header,
             {QStringLiteral("1\t1\t2024-01-04\t%1\t%2\t%3\t%4\t%5\t10.00\t盒\t6901234567892\t1\t%6")
                  .arg(values[0], values[1], values[2], values[3], values[4], TickMark())});
    const QString pdf = PrintStickers(LabelKind::BarCode, PlanPrintRun(grid));
    QCOMPARE(pdfPages(pdf), 1);

    // Twips from the sticker's corner: values from 1050 to 3165, line k from 150 + 255 k.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QStringList> lines(5);
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        // Points times 20 give twips, the unit of all the limits below.
        const double x0 = m.captured(1).toDouble() * 20, y0 = m.captured(2).toDouble() * 20,
                     x1 = m.captured(3).toDouble() * 20, y1 = m.captured(4).toDouble() * 20;
        QString text = m.captured(5);
        QVERIFY2(x0 >= 0 && x1 <= 3240 && y1 <= 2250, qPrintable(text));
        // The five value lines end at 150 + 5 x 255 = 1425. A word ending left of 1050 lies wholly
        // in the caption column.
        if (y0 >= 1425 || x1 < 1050)
            continue; // the counter, the digits under the bars and captions alone
        // A value that follows its caption closely is read as one word with it.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        // Cuts at the first colon, the caption's own. The specification has colons too, but when
        // it stands alone it starts at the value column and is left whole.
        if (x0 < 1040 && colon >= 0)
            text = text.mid(colon + 1);
        QVERIFY2(x1 <= 3165 + 10, qPrintable(QStringLiteral("%1 ends at %2").arg(text).arg(x1)));
        const int k = std::clamp(int((y0 - 150 + 10) / 255), 0, 4);
        QVERIFY2(y1 <= 150 + 255 * (k + 1) + 10, qPrintable(QStringLiteral("%1 runs into the next line").arg(text)));
        QVERIFY2(y1 - y0 >= 6, qPrintable(QStringLiteral("%1 is %2 points high").arg(text).arg((y1 - y0) / 20)));
        lines[k] << text;
    }
    // A wrapped name or maker arrives in several pieces. None of the values contains a blank, so
    // joining the pieces without a separator must give back the exact text.
    for (int k = 0; k < 5; ++k)
        QCOMPARE(lines[k].join(QString()), values[k]);
    QCOMPARE(DecodePdfPages(pdf, 300), QList<QStringList>{{QStringLiteral("6901234567892")}});
}

// Drawing text needs a GUI application object, which this macro creates.
QTEST_MAIN(TestStickerPrint)
#include "tst_sticker_print.moc"
