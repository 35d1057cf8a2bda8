// Printing on real queues of a private cupsd: jobs on the queue's own paper, the printer
// preferences that the next job uses, refused and aborted jobs reported, and the default printer
// when none was chosen.
#include "db/errors.h"
#include "core/settings.h"
#include "core/texts.h"
#include "labels/sticker_print.h"
#include "labels/ui/label_windows.h"
#include "labels/ui/printer_preferences.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "core/print_request.h"
#include "reports/print_run.h"
#include "tests/labels/barcode_reader.h"
#include "tests/reports/report_support.h"
#include "tests/support/cups_fixture.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace labels;

namespace {

const QString Office = QStringLiteral("Office"); // A5, the system's default
const QString Labels = QStringLiteral("Labels"); // 58 x 40 mm stickers
const QString Plain = QStringLiteral("Plain");   // A4

// Each page's size in whole points, "w x h".
QStringList pageSizes(const QString &pdf)
{
    QProcess p;
    // With a page range pdfinfo prints one "Page N size:" line per page; without -f and -l it
    // prints a single "Page size:" line, which the pattern below does not match. 999 is only an
    // upper bound.
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("999"), pdf});
    p.waitForFinished(30000);
    QStringList sizes;
    const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        // Rounding lets the sizes be compared as text: A5 is 148 x 210 mm, about 419.5 x 595.3
        // points, and becomes "420 x 595".
        sizes << QStringLiteral("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

void chooseLabelPrinter(LabelWindow &w, const QString &name)
{
    const int i = w.CmbRpPrinter()->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    w.CmbRpPrinter()->setCurrentIndex(i);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // sent by hand to make the window treat this as a real pick.
    emit w.CmbRpPrinter()->activated(i);
}

// The dialog is not modal, so the click returns while it is open and it can be found as a child of
// the window. The result is null when the click opened no dialog.
PrinterPreferences *openPreferences(LabelWindow &w)
{
    w.CmdSetPrinter()->click();
    return w.findChild<PrinterPreferences *>();
}

} // namespace

// The cupsd and its queues live for the whole run, while the stock fixture is rebuilt for each
// test. Queue state that a test changes, such as refusing jobs or stored options, therefore has to
// be put back by that test.
class TestCupsPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void jobsTakeTheQueuesPaper_data();
    void jobsTakeTheQueuesPaper();
    void preferencesTakeEffect();
    void refusedAndAbortedJobsAreReported();
    void defaultPrinterWhenNoneIsChosen();

private:
    QString testSticker(const QString &queue);

    std::unique_ptr<CupsFixture> m_cups;
    std::unique_ptr<StockFixture> m_stock;
};

void TestCupsPrinting::initTestCase()
{
    m_cups = std::make_unique<CupsFixture>();
    if (!m_cups->skipReason().isEmpty())
        QSKIP(qPrintable(QStringLiteral("no print system to test on: ") + m_cups->skipReason()));
    QVERIFY(m_cups->addQueue(Office, QStringLiteral("A5"), true));
    // The paper is named by its size in points: 58 mm / 25.4 x 72 is about 164, and 40 mm about
    // 113.
    QVERIFY(m_cups->addQueue(Labels, QStringLiteral("w164h113")));
    QVERIFY(m_cups->addQueue(Plain, QStringLiteral("A4")));
    QVERIFY(platform::PrinterNames().contains(Labels));
}

void TestCupsPrinting::cleanupTestCase() { m_cups.reset(); }

void TestCupsPrinting::init()
{
    m_stock = std::make_unique<StockFixture>(QDate(2026, 12, 16));
    Options().PrinterBarCodeName.clear();
    // The current printer and the page layouts are kept outside the windows and outlast them, so
    // one test's choice would otherwise steer the next test's jobs.
    platform::ResetCurrentPrinter();
    platform::ResetPrinterPageLayouts();
}

void TestCupsPrinting::cleanup()
{
    platform::ResetCurrentPrinter();
    platform::ResetPrinterPageLayouts();
    m_stock.reset();
}

// The test sticker through the label window on that queue; its document as the queue wrote it.
QString TestCupsPrinting::testSticker(const QString &queue)
{
    // The old document goes first, so that the wait below cannot hand back the one of an earlier
    // job.
    m_cups->clearJobFile(queue);
    // Each sticker gets a new window, so preferences set in another window must hold beyond that
    // window to show in the document.
    FrmPrintBarCode w;
    chooseLabelPrinter(w, queue);
    // A failed print adds a message to those the fixture records. The warning only explains the
    // failure in the log; the caller's check of the document decides the result.
    const int shown = int(m_stock->dialogs.messages().size());
    w.CmdTestPrint()->click();
    if (m_stock->dialogs.messages().size() != shown)
        qWarning() << "test sticker failed:" << m_stock->dialogs.messages().last().text;
    return m_cups->waitForJobFile(queue);
}

void TestCupsPrinting::jobsTakeTheQueuesPaper_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("pages");
    // A5 is 420 x 595 points; the sticker paper 164 x 113.
    QTest::newRow("list on A5") << Office << "list" << QStringList{"420 x 595", "420 x 595"};
    QTest::newRow("test sticker on sticker paper") << Labels << "test" << QStringList{"164 x 113"};
    // Three pages, because the run prints two copies of one sticker and one of another, each on
    // its own page.
    QTest::newRow("sticker run on sticker paper") << Labels << "run" << QStringList(3, "164 x 113");
    QTest::newRow("sticker on A5, unscaled") << Office << "test" << QStringList{"420 x 595"};
}

void TestCupsPrinting::jobsTakeTheQueuesPaper()
{
    QFETCH(QString, queue);
    QFETCH(QString, what);
    QFETCH(QStringList, pages);
    m_cups->clearJobFile(queue);
    // The print calls below are given no printer name; they go to the current printer.
    QVERIFY(platform::SetCurrentPrinter(queue));
    QStringList codes;
    if (what == QLatin1String("list")) {
        platform::ListGrid source, copy;
        ResetPrintRequest();
        ResetPreviewState();
        PrintRequest().Title = QStringLiteral("入库单");
        PrintRequest().Kind = QStringLiteral("ProductIn");
        Options().PageKind = QStringLiteral("A5");
        FillNote(source, 20);
        CopyToPrint(source, copy, false, QStringLiteral("序号"));
        SetColWideAndPage(copy);
        QCOMPARE(PrintPages(copy, {1, 2, 1}), QString()); // no PDF of its own: the queue has it
    } else if (what == QLatin1String("test")) {
        QCOMPARE(PrintTestSticker(LabelKind::BarCode, QDate(2026, 12, 16)), QString());
        codes << QStringLiteral("6903333000027");
    } else {
        const std::array<QString, 5> values{QStringLiteral("葡萄糖测定试剂盒"), QStringLiteral("2×50ml"),
                                            QStringLiteral("示例生物"), QStringLiteral("L1"),
                                            QStringLiteral("06-30-2027")};
        QCOMPARE(PrintStickers(LabelKind::BarCode, {{values, QStringLiteral("6901234567892"), QStringLiteral("2")},
                                                    {values, QStringLiteral("6903333000027"), QStringLiteral("1")}}),
                 QString());
        // Page i must carry codes[i], so the code with two copies stands twice before the other
        // one.
        codes << QStringLiteral("6901234567892") << QStringLiteral("6901234567892") << QStringLiteral("6903333000027");
    }
    const QString pdf = m_cups->waitForJobFile(queue);
    QVERIFY2(!pdf.isEmpty(), "the queue wrote no document");
    QCOMPARE(pageSizes(pdf), pages);
    // The second page must hold real rows of the list, not just exist with the right size.
    if (what == QLatin1String("list"))
        QVERIFY(PdfPages(pdf).value(1).contains(QStringLiteral("L0020")));
    // For the list no codes are expected and the loop checks nothing. value(i) gives an empty list
    // for a missing page, which fails the comparison instead of reading past the end.
    const QList<QStringList> decoded = DecodePdfPages(pdf, 300);
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(decoded.value(i), QStringList{codes[i]});
}

void TestCupsPrinting::preferencesTakeEffect()
{
    FrmPrintBarCode w;
    w.show();
    chooseLabelPrinter(w, Plain);
    PrinterPreferences *prefs = openPreferences(w);
    QVERIFY(prefs);
    // Shown beside the window, which goes on working.
    QVERIFY(prefs->isVisible());
    QCOMPARE(prefs->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(prefs->Paper()->currentText(), QStringLiteral("A4"));
    prefs->Paper()->setCurrentIndex(prefs->Paper()->findText(QStringLiteral("58 x 40 mm")));
    QCOMPARE(prefs->Margin(0)->value(), 0.0);
    prefs->accept();
    // The closed dialog may stay a child of the window for a moment. Waiting until it is gone
    // makes sure that the next openPreferences finds the new dialog and not this one.
    QTRY_VERIFY(!w.findChild<PrinterPreferences *>());

    QCOMPARE(pageSizes(testSticker(Plain)), QStringList{"164 x 113"});
    QCOMPARE(DecodePdfPages(m_cups->jobFile(Plain), 300).value(0), QStringList{"6903333000027"});
    // Reopened, the dialog shows what holds.
    prefs = openPreferences(w);
    QCOMPARE(prefs->Paper()->currentText(), QStringLiteral("58 x 40 mm"));

    // A5 turned, kept as the printer's default for the user.
    prefs->Paper()->setCurrentIndex(prefs->Paper()->findText(QStringLiteral("A5")));
    prefs->Landscape()->setChecked(true);
    // 18 / 72 x 25.4 is 6.35 mm; 6.3 would already reach into the margin that the queue cannot
    // print on.
    QCOMPARE(prefs->Margin(1)->minimum(), 6.4); // the queue's 18 points, rounded up
    prefs->StoreAsDefault()->setChecked(true);
    prefs->accept();
    QCOMPARE(pageSizes(testSticker(Plain)), QStringList{"595 x 420"});
    QString options;
    QVERIFY(m_cups->run(QStringLiteral("lpoptions"), {QStringLiteral("-p"), Plain}, &options));
    // In IPP, orientation-requested=4 means landscape.
    QVERIFY2(options.contains(QStringLiteral("media=A5")) && options.contains(QStringLiteral("orientation-requested=4")),
             qPrintable(options));
    platform::ResetPrinterPageLayouts(); // a later start: the printer's own defaults
    const QPageLayout stored = platform::JobPageLayout(Plain);
    // isEquivalentTo compares the size alone, so the name that the queue gives its paper does not
    // matter.
    QVERIFY(stored.pageSize().isEquivalentTo(QPageSize(QPageSize::A5)));
    QCOMPARE(stored.orientation(), QPageLayout::Landscape);
    // Removes the user's stored options for the queue, so that the turned A5 does not outlast this
    // test.
    QVERIFY(m_cups->run(QStringLiteral("lpoptions"), {QStringLiteral("-x"), Plain}));

    // The PDF printer has nothing to set, and says so.
    chooseLabelPrinter(w, platform::PdfPrinterName());
    w.CmdSetPrinter()->click();
    QCOMPARE(m_stock->dialogs.messages().last().text, GetText(3820).arg(platform::PdfPrinterName()));
}

void TestCupsPrinting::refusedAndAbortedJobsAreReported()
{
    // A queue that does not accept jobs.
    QVERIFY(m_cups->run(QStringLiteral("cupsreject"), {Office}));
    FrmPrintBarCode w;
    chooseLabelPrinter(w, Office);
    w.CmdTestPrint()->click();
    QVERIFY(m_stock->dialogs.messages().last().text.contains(GetText(3817)));
    platform::ListGrid source, copy;
    ResetPrintRequest();
    ResetPreviewState();
    PrintRequest().Kind = QStringLiteral("ProductIn");
    FillNote(source, 3);
    CopyToPrint(source, copy, false, QString());
    SetColWideAndPage(copy);
    try {
        PrintPages(copy, {1, 1, 1});
        QFAIL("a refused list counted as printed");
    } catch (const AppError &e) {
        QVERIFY(e.info().Description.startsWith(GetText(2750)));
    }
    // Office is shared by the whole run, and the default printer test, which runs after this one,
    // prints on it.
    QVERIFY(m_cups->run(QStringLiteral("cupsaccept"), {Office}));

    // A queue that takes the job and then stops it: its filter fails.
    const QString broken = QStringLiteral("Broken");
    // The queue accepts the job, and the filter then exits with a failure. The exception expected
    // below therefore depends on following the job after it was handed over.
    QVERIFY(m_cups->addQueue(broken, QStringLiteral("A4"), false, QStringLiteral("/usr/bin/false")));
    QVERIFY(platform::SetCurrentPrinter(broken));
    QVERIFY_THROWS_EXCEPTION(AppError, PrintTestSticker(LabelKind::StoreCode, QDate(2026, 12, 16)));

    // A printer removed after it was made current.
    QVERIFY(m_cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), broken}));
    // Removing the queue does not clear the choice. The name stays current, and the next print
    // must fail with it instead of moving quietly to the default printer.
    QCOMPARE(platform::CurrentPrinter(), broken);
    try {
        PrintTestSticker(LabelKind::StoreCode, QDate(2026, 12, 16));
        QFAIL("a printer that is gone counted as printed");
    } catch (const AppError &e) {
        QVERIFY(e.info().Description.contains(broken));
    }
    for (const auto &call : m_stock->dialogs.calls)
        QVERIFY(call.kind != QLatin1String("url")); // nothing opened as printed
}

void TestCupsPrinting::defaultPrinterWhenNoneIsChosen()
{
    // No label printer saved, or one that is no longer installed: the system's default.
    for (const QString &saved : {QString(), QStringLiteral("Gone")}) {
        // Needed in both passes: a current printer goes before the default, as the end of this
        // test shows, so one left by the first pass would hide what the second is to prove.
        platform::ResetCurrentPrinter();
        Options().PrinterBarCodeName = saved;
        m_cups->clearJobFile(Office);
        FrmPrintStoreCode w;
        w.CmdTestPrint()->click();
        QCOMPARE(pageSizes(m_cups->waitForJobFile(Office)), QStringList{"420 x 595"});
    }
    // A printer made current earlier in the run stays current.
    QVERIFY(platform::SetCurrentPrinter(Labels));
    m_cups->clearJobFile(Labels);
    FrmPrintStoreCode w;
    w.CmdTestPrint()->click();
    QCOMPARE(pageSizes(m_cups->waitForJobFile(Labels)), QStringList{"164 x 113"});
    QCOMPARE(DecodePdfPages(m_cups->jobFile(Labels), 300).value(0), QStringList{"1406011000012"});
}

QTEST_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
