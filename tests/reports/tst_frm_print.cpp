// The print preview and the print options dialog, offscreen: paging and navigation, title,
// picture, paper, export, and the print run with its checks.
#include "db/app_state.h"
#include "core/settings.h"
#include "core/ui/frm_pop_menu.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "core/print_request.h"
#include "reports/ui/frm_print.h"
#include "reports/ui/frm_print_option.h"
#include "tests/reports/report_support.h"
#include "tests/support/fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QProgressBar>
#include <QTest>

using platform::Answer;
using platform::ListGrid;

namespace {

// The state the tests start from: a temporary program folder, a fixed user, date and clock, and a
// 50-row note as the grid to print. The print request holds a plain pointer to source, so a test
// creates this object before the preview; the preview is then destroyed first, while the grid
// still exists.
struct PreviewProgram {
    PreviewProgram()
    {
        p.makeRealTexts();
        p.makeConfig();
        CurrentUser().UserName = QStringLiteral("张三");
        AppState().StartDate = QDate(2026, 12, 16);
        platform::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        platform::ResetCurrentPrinter();
        // The print request and preview state are shared by the whole process and outlast a test.
        // They are reset before the fields below are filled in, because a later reset would undo
        // them.
        ResetPrintRequest();
        ResetPreviewState();
        FillNote(source, 50);
        PrintRequest().Grid = &source;
        PrintRequest().Title = QStringLiteral("入库单");
        PrintRequest().Kind = QStringLiteral("ProductIn");
    }
    // Lifts the fixed clock, which would otherwise stay in force after the test.
    ~PreviewProgram() { platform::setFixedNow({}); }
    QStringList reportFiles() const { return QDir(p.path(QStringLiteral("Report"))).entryList(QDir::Files); }

    TempProgram p;
    ListGrid source;
};

} // namespace

class TestFrmPrint : public QObject {
    Q_OBJECT
private slots:
    void opensOnPageOne();
    void navigation();
    void customTitle();
    void picture();
    void paper();
    void exportsPrintedColumns();
    void escCloses();
    void optionPagesAndCopies();
    void optionPrintsRange();
    void optionRefusesAndWarns();
    void optionCopiesBelowTenMillion_data();
    void optionCopiesBelowTenMillion();
    void optionPrinterChoice();
};

void TestFrmPrint::opensOnPageOne()
{
    PreviewProgram r;
    FrmPrint preview;
    // An A4 page takes 39 rows, so 50 rows make one page of 39 and one of 11.
    QCOMPARE(preview.pageList()->count(), 2);
    QCOMPARE(preview.shownPage(), 1);
    // Opening the preview points the request away from the source grid and at the preview's own
    // copy. That copy keeps the key in column 0 and has the row number inserted as column 1.
    QCOMPARE(PrintRequest().Grid, static_cast<platform::FlexGrid *>(preview.printCopy()));
    QCOMPARE(preview.printCopy()->TextMatrix(0, 1), QStringLiteral("序号"));
    // A4 is 11906 by 16836 twips. At 15 twips to a pixel, rounded down, that gives 793 by 1122.
    QCOMPARE(preview.canvas().size(), QSize(793, 1122));
    QCOMPARE(preview.paperButton()->text(), QStringLiteral("A4打印纸"));
    QVERIFY(r.p.dialogs.messages().isEmpty());
}

void TestFrmPrint::navigation()
{
    PreviewProgram r;
    // The note is refilled before the preview is built, because the preview copies and pages it on
    // opening. 100 rows split into 39, 39 and 22.
    FillNote(r.source, 100); // 3 pages
    FrmPrint preview;
    // Command 1 on the first page must leave the page as it is, and so must command 2 on the last
    // page further down. Command 3 jumps to the last page and command 0 to the first.
    preview.command(1);
    QCOMPARE(preview.shownPage(), 1);
    preview.command(2);
    QCOMPARE(preview.shownPage(), 2);
    preview.command(3);
    QCOMPARE(preview.shownPage(), 3);
    const QImage last = preview.canvas();
    preview.command(2);
    QCOMPARE(preview.shownPage(), 3);
    preview.command(0);
    QCOMPARE(preview.shownPage(), 1);
    // Comparing the images shows that the page itself was drawn again, not just that the page
    // number changed.
    QVERIFY(preview.canvas() != last);
}

void TestFrmPrint::customTitle()
{
    PreviewProgram r;
    FrmPrint preview;
    const QImage before = preview.canvas();
    // Answers are queued before the command that asks for them, since the dialog is answered while
    // the command runs. An empty answer keeps the old title.
    r.p.dialogs.answerText(QString());
    preview.command(7);
    QCOMPARE(PrintRequest().Title, QStringLiteral("入库单"));
    r.p.dialogs.answerText(QStringLiteral("三月份入库单"));
    preview.command(7);
    QCOMPARE(PrintRequest().Title, QStringLiteral("三月份入库单"));
    QVERIFY(preview.canvas() != before); // the page is drawn again with the new title
    QCOMPARE(r.p.dialogs.calls.first().text, QStringLiteral("请输入新的报表标题："));
}

void TestFrmPrint::picture()
{
    PreviewProgram r;
    // A title with slashes and dots would name another folder if it went into the file name
    // unchanged.
    PrintRequest().Title = QStringLiteral("入库/../单");
    FrmPrint preview;
    preview.command(2);
    r.p.dialogs.answer(Answer::No);
    preview.command(6);
    // Each slash becomes an underscore while the dots stay, so the file lands directly in the
    // Report folder. The number in the name is the page shown, here 2 after the step forward.
    const QString file = r.p.path(QStringLiteral("Report/入库_.._单 第2页.gif"));
    QVERIFY2(QFile::exists(file), qPrintable(r.reportFiles().join(QLatin1Char(','))));
    const auto messages = r.p.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].text.contains(file) && messages[0].text.startsWith(QStringLiteral("当前页已保存为图片：")));
    QCOMPARE(messages[0].buttons, platform::Buttons::YesNo);
    // the saved picture is the canvas, pixel for pixel
    const QImage back(file);
    // The size is checked first, because the loops below read the canvas at coordinates taken from
    // the saved picture.
    QCOMPARE(back.size(), preview.canvas().size());
    // Every seventh row is compared over its full width. The mask drops the alpha byte, so only
    // red, green and blue count.
    for (int y = 0; y < back.height(); y += 7)
        for (int x = 0; x < back.width(); ++x)
            QCOMPARE(back.pixel(x, y) & 0xFFFFFF, preview.canvas().pixel(x, y) & 0xFFFFFF);
    r.p.dialogs.answer(Answer::Yes);
    preview.command(6);
    // Answering Yes opens the saved picture, which the dialog recorder logs as a call of kind
    // "url" after the message.
    QCOMPARE(r.p.dialogs.calls.last().kind, QStringLiteral("url"));
}

void TestFrmPrint::paper()
{
    PreviewProgram r;
    // The paper is set before the preview is built, so that the first paging already uses it.
    Options().PageKind = QStringLiteral("U1");
    FrmPrint preview;
    QCOMPARE(preview.paperButton()->text(), QStringLiteral("高114mm定制纸"));
    // This paper takes 10 rows a page, so 50 rows make 5 pages.
    QCOMPARE(preview.pageList()->count(), 5);
    preview.command(3);
    // The runner takes the place of showing the menu, which would wait for a user. It triggers the
    // entry for paper D3 and returns it as the one chosen.
    SetMenuRunner([](QMenu *, const QPoint &) {
        QAction *d3 = PopMenu().MNU_Page.value(4);
        d3->trigger();
        return d3;
    });
    preview.paperButton()->click();
    // The runner is global, so it is cleared again before anything else can open a menu.
    SetMenuRunner({});
    QCOMPARE(preview.paperButton()->text(), QStringLiteral("三等分电脑纸"));
    // D3 takes 7 rows a page: 50 rows fill 7 pages and leave one row for an eighth.
    QCOMPARE(preview.pageList()->count(), 8);
    // The preview stood on page 5, the last one, before the change; new paper starts again at page
    // 1.
    QCOMPARE(preview.shownPage(), 1);
    QCOMPARE(preview.canvas().height(), 5272 / 15);
    // The choice is also written to the configuration, not just applied to the open preview.
    QCOMPARE(r.p.configRows().value(QStringLiteral("PageKind")), QStringLiteral("D3"));
}

void TestFrmPrint::exportsPrintedColumns()
{
    PreviewProgram r;
    FrmPrint preview;
    preview.command(5);
    const QStringList files = r.reportFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].endsWith(QStringLiteral(".htm")));
    QFile f(r.p.path(QStringLiteral("Report/") + files[0]));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromLocal8Bit(f.readAll()); // GBK bytes; compare the ASCII parts
    QCOMPARE(html.count(QStringLiteral("<TH ")), 10);          // row number and the nine report columns
    // 1001 is the key of the first row. The angle brackets make the search match a whole cell and
    // not part of a longer text.
    QVERIFY(!html.contains(QStringLiteral(">1001<")));           // never the key column
    // The one cell that reads exactly 50 is the row number of the last row, so the export reaches
    // beyond the 39 rows of the page shown.
    QVERIFY(html.contains(QStringLiteral(">50<")));
}

void TestFrmPrint::escCloses()
{
    PreviewProgram r;
    FrmPrint preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The key goes to the page list, a child widget, so Esc has to close the window from there
    // too.
    QTest::keyClick(preview.pageList(), Qt::Key_Escape);
    QVERIFY(!preview.isVisible());
}

void TestFrmPrint::optionPagesAndCopies()
{
    PreviewProgram r;
    FillNote(r.source, 200); // 6 pages
    FrmPrint preview;
    // The first argument is the page shown in the preview, which the current-page option picks up
    // below.
    FrmPrintOption option(4, &preview);
    QCOMPARE(option.startPages()->count(), 6);
    QCOMPARE(option.startPages()->currentText(), QStringLiteral("1"));
    QCOMPARE(option.endPages()->currentText(), QStringLiteral("6"));
    QVERIFY(option.rangeOption()->isChecked());
    option.currentPageOption()->click();
    QCOMPARE(option.startPages()->currentText(), QStringLiteral("4"));
    QCOMPARE(option.endPages()->currentText(), QStringLiteral("4"));

    QCOMPARE(option.copiesBox()->text(), QStringLiteral("1"));
    option.copiesBox()->clear();
    // Emptying the box puts "1" back at once, so the typed 2 lands behind it and makes 12, while
    // the letters are dropped.
    QTest::keyClicks(option.copiesBox(), QStringLiteral("a2b"));
    QCOMPARE(option.copiesBox()->text(), QStringLiteral("12"));
    option.copiesBox()->setText(QString());
    QCOMPARE(option.copiesBox()->text(), QStringLiteral("1"));
    option.stepCopies(1);
    option.stepCopies(1);
    QCOMPARE(option.copiesBox()->text(), QStringLiteral("3"));
    // From 3, the first 497 steps reach 500 and the other 103 change nothing, because stepping
    // stops there.
    for (int i = 0; i < 600; ++i)
        option.stepCopies(1);
    QCOMPARE(option.copiesBox()->text(), QStringLiteral("500"));
}

void TestFrmPrint::optionPrintsRange()
{
    PreviewProgram r;
    FillNote(r.source, 100); // 3 pages
    Options().PrinterRpName = platform::PdfPrinterName();
    FrmPrint preview;
    FrmPrintOption option(1, &preview);
    // List index 1 is page 2. The end page stays at its preset, the last page, so pages 2 to 3
    // print.
    option.startPages()->setCurrentIndex(1);
    option.copiesBox()->setText(QStringLiteral("2"));
    r.p.dialogs.answer(Answer::No); // do not open the PDF
    option.printRun();
    QCOMPARE(option.result(), int(QDialog::Accepted));
    const QStringList files = r.reportFiles();
    QCOMPARE(files.size(), 1);
    const QStringList pages = PdfPages(r.p.path(QStringLiteral("Report/") + files[0]));
    QCOMPARE(pages.size(), 4);
    // Copies come out as whole sets, 2, 3, 2, 3, and not page by page as 2, 2, 3, 3.
    const int order[] = {2, 3, 2, 3};
    for (int i = 0; i < 4; ++i)
        QVERIFY(pages[i].contains(QStringLiteral("共3页第%1页").arg(order[i])));
    const auto messages = r.p.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].text.startsWith(QStringLiteral("报表已打印到文件：")));
    QVERIFY(preview.printCopy()->Redraw());
}

void TestFrmPrint::optionRefusesAndWarns()
{
    PreviewProgram r;
    // At 39 rows a page this gives 32 pages, enough to choose 31 as the end page below.
    FillNote(r.source, 1240); // more than 31 pages
    Options().PrinterRpName = platform::PdfPrinterName();
    FrmPrint preview;
    {
        FrmPrintOption option(1, &preview);
        QVERIFY(option.endPages()->count() >= 31);
        // The box accepts a 0 set as text; the refusal comes only when the run starts.
        option.copiesBox()->setText(QStringLiteral("0"));
        option.printRun();
        QCOMPARE(r.p.dialogs.messages().last().text, QStringLiteral("份数必须是大于 0 的整数。"));
        QCOMPARE(option.result(), 0); // still open
        // The question counts the end page number times the copies, not the pages that print.
        const struct {
            // The first case asks about 31 × 1 = 31 pages though 3 would print, and the second
            // about 2 × 16 = 32 though 16 would. In the last, start 5 lies after end 3: the end
            // page alone would print 11 times, yet the question says 3 × 11 = 33.
            int start, end, copies, asked;
        } asks[] = {{29, 31, 1, 31}, {2, 2, 16, 32}, {1, 16, 2, 32}, {5, 3, 11, 33}};
        for (const auto &c : asks) {
            option.startPages()->setCurrentIndex(c.start - 1);
            option.endPages()->setCurrentIndex(c.end - 1);
            option.copiesBox()->setText(QString::number(c.copies));
            // Each run takes one answer, so one is queued per case. No keeps the dialog open for
            // the next case.
            r.p.dialogs.answer(Answer::No);
            option.printRun();
            QCOMPARE(r.p.dialogs.messages().last().text,
                     QStringLiteral("将要打印的页数较多（共%1页），确定要继续吗？").arg(c.asked));
            QCOMPARE(r.p.dialogs.messages().last().buttons, platform::Buttons::YesNo);
            QCOMPARE(option.result(), 0);
        }
        // Neither the refused count nor the declined questions may leave a file behind. The next
        // block relies on this when it takes the first file in the folder as its own.
        QVERIFY(r.reportFiles().isEmpty());
    }
    {
        // Pages 5 to 7: the bar runs to 3 of 7, and no question.
        FrmPrintOption option(1, &preview);
        option.startPages()->setCurrentIndex(4);
        option.endPages()->setCurrentIndex(6);
        const int before = int(r.p.dialogs.messages().size());
        r.p.dialogs.answer(Answer::No); // the question about opening the PDF
        option.printRun();
        // Exactly one new message, the one about the finished file, shows that the question of
        // many pages did not come up.
        QCOMPARE(r.p.dialogs.messages().size(), before + 1);
        // The maximum is the end page times the copies, 7 × 1, while the value counts the pages
        // printed, 5 to 7.
        QCOMPARE(option.progressBar()->maximum(), 7);
        QCOMPARE(option.progressBar()->value(), 3);
        QCOMPARE(PdfPages(r.p.path(QStringLiteral("Report/") + r.reportFiles().value(0))).size(), 3);
    }
    {
        // End page 15 with 2 copies is 30: no question.
        FrmPrintOption option(1, &preview);
        option.startPages()->setCurrentIndex(13);
        option.endPages()->setCurrentIndex(14);
        option.copiesBox()->setText(QStringLiteral("2"));
        const int before = int(r.p.dialogs.messages().size());
        r.p.dialogs.answer(Answer::No);
        option.printRun();
        QCOMPARE(r.p.dialogs.messages().size(), before + 1);
        QVERIFY(r.p.dialogs.messages().last().text.startsWith(QStringLiteral("报表已打印到文件：")));
        // 15 × 2 = 30 is the largest product that passes without a question; 31 in the cases above
        // already asks.
        QCOMPARE(option.progressBar()->maximum(), 30);
    }
}

void TestFrmPrint::optionCopiesBelowTenMillion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words");
    const QString scan = QStringLiteral("份数不能大于或等于 10000000，请检查是否误扫了条码。");
    QTest::newRow("9999999, the largest kept: asked") << "9999999"
                                                     << QStringLiteral("将要打印的页数较多（共9999999页），确定要继续吗？");
    QTest::newRow("10000000") << "10000000" << scan;
    QTest::newRow("a scan, nine digits of it kept") << "6901234567892" << scan;
}

// Copies typed over the box's "1" and 确定 clicked: up to 9,999,999 they go on to the question of
// many pages (answered No); ten million or more, such as the nine digits of a scan the box keeps,
// is refused in words, selected in the box, and nothing prints.
void TestFrmPrint::optionCopiesBelowTenMillion()
{
    QFETCH(QString, typed);
    QFETCH(QString, words);
    PreviewProgram r;
    Options().PrinterRpName = platform::PdfPrinterName();
    FrmPrint preview;
    FrmPrintOption option(1, &preview);
    option.endPages()->setCurrentIndex(0); // the question counts the end page times the copies
    option.show();
    QVERIFY(QTest::qWaitForWindowExposed(&option));
    option.copiesBox()->setFocus();
    // With the whole text selected, the first key replaces the "1" instead of adding to it.
    option.copiesBox()->selectAll();
    QTest::keyClicks(option.copiesBox(), typed, {}, 3);
    r.p.dialogs.answer(Answer::No);
    QTest::mouseClick(option.okButton(), Qt::LeftButton);
    // One message in every row: either the question or the refusal, not one after the other.
    QCOMPARE(r.p.dialogs.messages().size(), 1);
    QCOMPARE(r.p.dialogs.messages().last().text, words);
    QCOMPARE(option.result(), 0);
    QVERIFY(option.isVisible());
    QVERIFY(option.copiesBox()->hasFocus());
    // Only the refusal mentions a scan, so this picks out the refused rows. 10000000 has eight
    // digits and stays whole, while the 13-digit scan is cut to 690123456.
    if (words.contains(QStringLiteral("误扫")))
        QCOMPARE(option.copiesBox()->selectedText(), typed.left(9));
    QVERIFY(r.reportFiles().isEmpty());
}

void TestFrmPrint::optionPrinterChoice()
{
    PreviewProgram r;
    Options().PrinterRpName = QStringLiteral("GoneLaser");
    platform::SetCurrentPrinter(platform::PdfPrinterName()); // chosen earlier in this run
    FrmPrint preview;
    FrmPrintOption option(1, &preview);
    // The remembered name is listed and selected although no such printer is installed, and the
    // printers that do exist can still be chosen.
    QCOMPARE(option.printerBox()->currentText(), QStringLiteral("GoneLaser"));
    QVERIFY(option.printerBox()->findText(platform::PdfPrinterName()) >= 0);
    // a remembered printer that is gone: the user is told, the current printer prints
    r.p.dialogs.answer(Answer::Ok);
    // Answers are used in the order the dialogs appear: Ok for the warning about the printer, then
    // No to opening the PDF.
    r.p.dialogs.answer(Answer::No);
    option.printRun();
    const auto messages = r.p.dialogs.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].text, QStringLiteral("上次选择的打印机已不可用：GoneLaser\n本次将使用打印机：")
                                   + platform::CurrentPrinter());
    QCOMPARE(messages[0].icon, platform::Icon::Warning);

    // picking a printer saves it and makes it current
    FrmPrintOption again(1, &preview);
    const int pdf = again.printerBox()->findText(platform::PdfPrinterName());
    again.printerBox()->setCurrentIndex(pdf);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test
    // sends it itself.
    emit again.printerBox()->activated(pdf);
    QCOMPARE(Options().PrinterRpName, platform::PdfPrinterName());
    QCOMPARE(r.p.configRows().value(QStringLiteral("PrinterRpName")), platform::PdfPrinterName());
    QCOMPARE(platform::CurrentPrinter(), platform::PdfPrinterName());
}

// The test class is declared in a .cpp file, so the moc output has to be included at the end,
// after the class.
QTEST_MAIN(TestFrmPrint)
#include "tst_frm_print.moc"
