// The movement query windows offscreen: load, a search with its result line, the refusal of a
// reversed period, a lookup per keystroke and per pick, a picker click, export and print under the
// custom title, a printed list read back, the stock-out window's own lists, the cancelled-record
// window, Esc and the four commands.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "queries/ui/frm_q_cancel.h"
#include "queries/ui/frm_q_movement.h"
#include "core/print_request.h"
#include "reports/print_run.h"
#include "reports/ui/frm_print.h"
#include "tests/reports/report_support.h"
#include "tests/support/drop_down_keys.h"
#include "tests/support/main_window_support.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>

namespace {

// What the print preview was given, read while it is open; it then closes. With `pdf` the report
// is printed on the PDF printer first.
struct PreviewSeen {
    // Copied from the print request while the preview is open, so it is the title at that moment,
    // custom or computed.
    QString title;
    QString kind;
    QString total;
    // What PrintPages returned, ready for PdfPages; empty unless printing was asked for.
    QString pdf;
};
// Clicks a print button whose preview is modal and returns what the preview was given. The click
// does not return until the preview closes, so the reading and the closing are done by a timer
// that fires inside the preview's own event loop. If the active modal window is not a print
// preview the result stays empty, and the comparisons in the calling test fail.
PreviewSeen openPreview(QPushButton *print, bool pdf = false)
{
    PreviewSeen seen;
    // Queued before the click, since no line after the click runs while the preview is open.
    QTimer::singleShot(0, [&seen, pdf] {
        auto *preview = qobject_cast<FrmPrint *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        seen = {PrintRequest().Title, PrintRequest().Kind, PrintRequest().Total.standardText(), QString()};
        // Printing comes before the reject, while the preview and its print copy are still there.
        if (pdf)
            seen.pdf = PrintPages(*preview->printCopy(), {1, 1, 1});
        // Ends the modal loop, which lets the click below return.
        preview->reject();
    });
    print->click();
    return seen;
}

// The files of Report/, and the text of one read from GBK.
QStringList reportFiles(const StockFixture &f)
{
    // Sorted by name, and empty when the folder does not exist, so a size check also covers
    // "nothing was written".
    return QDir(f.path(QStringLiteral("Report"))).entryList(QDir::Files, QDir::Name);
}
QString reportText(const StockFixture &f, const QString &name)
{
    QFile file(QDir(f.path(QStringLiteral("Report"))).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder gbk("GBK");
    return gbk(file.readAll());
}

// How a computed title names a period of one calendar month: its number, then text 5098. For May
// the tests build the same with 5.
QString monthOne() { return QStringLiteral("1") + GetText(5098); }

} // namespace

// Checks the movement windows against a stock database that each test makes for itself, because
// the start-up date differs: 5 January 2024 in most tests, 10 June 2024 for the cancelled records.
// A search or lookup fills the grid, the result line and the shared print request, and export and
// print then work from that request. The stock-in window carries the checks of search, lookup and
// titles; the stock-out and cancelled-record tests look at what is particular to those windows.
class TestFrmQMovement : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void loadAndSearch();
    void reversedPeriodStillEmptiesTheNumberBoxes();
    void lookupPerKeystrokeAndPick();
    void noteTypedIntoTheOpenedListIsLookedUp();
    void pickerClickMakesThePeriodCustom();
    void exportAndPrintTitles();
    void printedListReadsBack();
    void stockOutWindow();
    void cancelledRecords();
    void escAndCommands();
};

void TestFrmQMovement::cleanup()
{
    // The options and the registry are process-wide. Without the reset a custom title or a stored
    // preset would reach the next test's window.
    ResetOptions();
    ClearWindowRegistry();
}

void TestFrmQMovement::loadAndSearch()
{
    StockFixture f(QDate(2024, 1, 5));
    // Set before the window is made, because the window reads its options as it loads.
    Options().OrderByDate = 1;
    FrmQIn w;
    QCOMPARE(w.windowTitle(), GetText(5164));
    QVERIFY(w.OptRQ(0)->isChecked());
    // Preset 0 is the calendar month of the start-up date, so 5 January opens on 1 to 31 January.
    QCOMPARE(w.DTPrq(0)->date(), QDate(2024, 1, 1));
    QCOMPARE(w.DTPrq(1)->date(), QDate(2024, 1, 31));
    QVERIFY(w.OptKind(0)->isChecked());
    QVERIFY(w.CheOrderByDate()->isChecked());
    QCOMPARE(f.configRows().value(QStringLiteral("OrderByDate")), QStringLiteral("1")); // written at load
    // The accessor gives null for a box this window does not have.
    QVERIFY(!w.CmbDepartment());

    w.CmdQ()->click();
    // The fixture's three stock-in lines of 4 January: 125.00 + 30.00 + 30.00.
    QCOMPARE(w.GridShow()->Rows(), 4);
    QCOMPARE(w.GridShow()->Cols(), 27);
    QCOMPARE(PrintRequest().Kind, QStringLiteral("ProductIn"));
    // The result line is the title, text 5162, the number of lines, text 1224 and the sum of
    // money.
    QCOMPARE(w.LabTip()->text(), monthOne() + GetText(1805) + GetText(5162) + QStringLiteral("3") + GetText(1224)
                                     + QStringLiteral("185.00"));

    // The list kind takes effect at the next search; the order box is saved at once.
    w.OptKind(1)->setChecked(true);
    // Still the 27 columns of the detailed list, since no search has run since the choice.
    QCOMPARE(w.GridShow()->Cols(), 27);
    w.CheOrderByDate()->click();
    QCOMPARE(f.configRows().value(QStringLiteral("OrderByDate")), QStringLiteral("0"));
    w.CmdQ()->click();
    QCOMPARE(PrintRequest().Kind, QStringLiteral("ProductInGather"));
    // The three lines gather into two rows under the header, and the total below is unchanged at
    // 185.00.
    QCOMPARE(w.GridShow()->Rows(), 3);
    QCOMPARE(w.GridShow()->Cols(), 8);
    QCOMPARE(PrintRequest().Total.standardText(), QStringLiteral("185.00"));

    // A stored custom preset opens on the start-up date.
    Options().QueryDefaultDate = 5;
    FrmQScrap scrap;
    QVERIFY(scrap.OptRQ(5)->isChecked());
    QCOMPARE(scrap.DTPrq(0)->date(), QDate(2024, 1, 5));
    QCOMPARE(scrap.DTPrq(1)->date(), QDate(2024, 1, 5));
}

void TestFrmQMovement::reversedPeriodStillEmptiesTheNumberBoxes()
{
    StockFixture f(QDate(2024, 1, 5));
    FrmQIn w;
    // Each key runs a lookup, and the last one completes the number, which finds one line under
    // the header.
    QTest::keyClicks(w.CmbSN()->lineEdit(), QStringLiteral("20240104001"));
    QCOMPARE(w.GridShow()->Rows(), 2);
    const QString tip = w.LabTip()->text();
    // No invoice number is just these two letters, so the grid is left with its header alone and
    // the result line changes. That line is kept as the state the refused search must not touch.
    QTest::keyClicks(w.CmbInvoiceNumber()->lineEdit(), QStringLiteral("FP"));
    const QString before = w.LabTip()->text();
    QVERIFY(before != tip);
    w.OptRQ(4)->click();
    QCOMPARE(w.DTPrq(0)->date(), QDate(2024, 1, 1)); // unlimited keeps the pickers
    w.DTPrq(0)->setDate(QDate(2024, 6, 1));
    // 1 June to 31 May is reversed by one day.
    w.DTPrq(1)->setDate(QDate(2024, 5, 31));
    w.CmdQ()->click();
    QCOMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(f.dialogs.messages().last().text, GetText(1807));
    QCOMPARE(f.dialogs.messages().last().icon, platform::Icon::Warning);
    // The number boxes are emptied although the search is refused, so the clearing does not depend
    // on a valid period.
    QVERIFY(w.CmbSN()->currentText().isEmpty());
    QVERIFY(w.CmbInvoiceNumber()->currentText().isEmpty());
    QCOMPARE(w.LabTip()->text(), before);
    // The header alone is what the last lookup left; the refused search has not filled the grid.
    QCOMPARE(w.GridShow()->Rows(), 1);
}

void TestFrmQMovement::lookupPerKeystrokeAndPick()
{
    StockFixture f(QDate(2024, 1, 5));
    FrmQIn w;
    QTest::keyClicks(w.CmbInvoiceNumber()->lineEdit(), QStringLiteral("FP00"));
    QCOMPARE(w.GridShow()->Rows(), 1); // a part of a number matches nothing
    // The fifth character completes FP002, which stands on two of the stock-in lines: 2 + 1 header
    // = 3 rows.
    QTest::keyClicks(w.CmbInvoiceNumber()->lineEdit(), QStringLiteral("2"));
    QCOMPARE(w.GridShow()->Rows(), 3);
    // A lookup's title names the number and no period.
    QCOMPARE(PrintRequest().Title, GetText(1806) + QStringLiteral("FP002") + GetText(1805));

    // The note list is read on its first drop-down, newest first, and keeps what was typed.
    QTest::keyClicks(w.CmbSN()->lineEdit(), QStringLiteral("2024"));
    // Opening the popup is what fills the list; it is closed again at once because only the
    // filling matters here.
    w.CmbSN()->showPopup();
    w.CmbSN()->hidePopup();
    // Three stock-in lines lie on two notes, and each note is offered once.
    QCOMPARE(w.CmbSN()->count(), 2);
    QCOMPARE(w.CmbSN()->itemText(0), QStringLiteral("20240104002"));
    QCOMPARE(w.CmbSN()->currentText(), QStringLiteral("2024"));
    // A pick looks the number up.
    w.CmbSN()->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt sends only for a user's choice,
    // so the signal is sent by hand to stand for the pick.
    emit w.CmbSN()->activated(1);
    QCOMPARE(w.GridShow()->Rows(), 2);
    QCOMPARE(PrintRequest().Title, GetText(5158) + QStringLiteral("20240104001") + GetText(1805));
}

// The note list opened by its ▼, an 11-digit note typed at a person's pace, Enter: the note is
// taken and looked up.
void TestFrmQMovement::noteTypedIntoTheOpenedListIsLookedUp()
{
    StockFixture f(QDate(2024, 1, 5));
    FrmQIn w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Typed keys go to the focus widget of the active window, so the window must be active before
    // the box takes the focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CmbSN()->setFocus();
    OpenListByArrow(w.CmbSN());
    TypeIntoListAtPace(QStringLiteral("20240104001"), 150);
    // The whole number must arrive in the box although the list was open while it was typed; a key
    // taken by the list would leave it short.
    QCOMPARE(w.CmbSN()->currentText(), QStringLiteral("20240104001"));
    QCOMPARE(w.GridShow()->Rows(), 2);
    QCOMPARE(PrintRequest().Title, GetText(5158) + QStringLiteral("20240104001") + GetText(1805));
}

void TestFrmQMovement::pickerClickMakesThePeriodCustom()
{
    StockFixture f(QDate(2024, 1, 5));
    FrmQOut w;
    w.show();
    QVERIFY(w.OptRQ(0)->isChecked());
    // The mouse event has to go to the child line edit, which covers the text part of the picker.
    QLineEdit *text = w.DTPrq(1)->findChild<QLineEdit *>();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2));
    // The click moves the choice from preset 0 to custom, and both pickers go to the start-up date
    // in place of 1 and 31 January.
    QVERIFY(w.OptRQ(5)->isChecked());
    QCOMPARE(w.DTPrq(0)->date(), QDate(2024, 1, 5));
    QCOMPARE(w.DTPrq(1)->date(), QDate(2024, 1, 5));
    // While custom is selected a click changes nothing.
    w.DTPrq(0)->setDate(QDate(2023, 12, 1));
    // If this click reset the period as the first one did, 1 December would turn back into 5
    // January.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2));
    QCOMPARE(w.DTPrq(0)->date(), QDate(2023, 12, 1));
    // A key typed into a picker counts as a click.
    w.OptRQ(2)->click();
    // Preset 2 is chosen first so that the key has a preset to leave.
    QTest::keyClick(w.DTPrq(0), Qt::Key_Up);
    QVERIFY(w.OptRQ(5)->isChecked());
}

// Typed filter text reaches the title and the export; the custom title replaces it on print and
// export only.
void TestFrmQMovement::exportAndPrintTitles()
{
    StockFixture f(QDate(2024, 1, 5));
    // The name holds path characters and markup, so one supplier tests both the file name and the
    // escaping of the text.
    f.exec(QStringLiteral("UPDATE TB_SUPPLIER SET Supplier = 'a/../b<i>' WHERE SupplierID = 1"));
    FrmQIn w;
    w.CmdExport()->click(); // nothing listed yet
    QVERIFY(reportFiles(f).isEmpty());

    // Setting the text runs no search by itself here; the filter is applied by the click that
    // follows.
    w.CmbSupplier()->setEditText(QStringLiteral("a/../b<i>"));
    w.CmdQ()->click();
    QCOMPARE(w.GridShow()->Rows(), 4);
    const QString computed = monthOne() + QStringLiteral("a/../b<i>") + GetText(5102) + GetText(1805);
    QCOMPARE(PrintRequest().Title, computed);
    w.CmdExport()->click();
    QStringList files = reportFiles(f);
    QCOMPARE(files.size(), 1);
    // In the file name the slash and the angle brackets become underscores and the dots stay:
    // a/../b turns into a_.._b.
    QVERIFY2(files[0].startsWith(QStringLiteral("1") + GetText(5098) + QStringLiteral("a_.._b_i_")), qPrintable(files[0]));
    const QString html = reportText(f, files[0]);
    QVERIFY(html.contains(QStringLiteral("a/../b&lt;i&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<i>")));
    QVERIFY(!html.contains(QStringLiteral("InID"))); // the key column is left out
    // Removed so that the next export is the only file and files[0] is sure to be it.
    QDir(f.path(QStringLiteral("Report"))).removeRecursively();

    // The custom text is used once the default title is switched off, so both options are set. No
    // new search is made: the export itself must take the new title.
    Options().TitleDefaultIn = false;
    Options().CustomTitleIn = QStringLiteral("检验科月报");
    w.CmdExport()->click();
    files = reportFiles(f);
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].startsWith(QStringLiteral("检验科月报(20240105")));
    QCOMPARE(PrintRequest().Title, Options().CustomTitleIn);
    // The result line keeps the computed title, while the print request now carries the custom
    // one.
    QVERIFY(w.LabTip()->text().startsWith(computed + GetText(5162)));
    const PreviewSeen seen = openPreview(w.CmdPrint());
    QCOMPARE(seen.title, Options().CustomTitleIn);
    QCOMPARE(seen.kind, QStringLiteral("ProductIn"));
    QCOMPARE(seen.total, QStringLiteral("185.00"));

    // The next search computes its own title again.
    w.CmdQ()->click();
    QCOMPARE(PrintRequest().Title, computed);
}

void TestFrmQMovement::printedListReadsBack()
{
    StockFixture f(QDate(2024, 1, 5));
    platform::ResetCurrentPrinter();
    // The PDF printer makes a file whose text can be read back.
    platform::SetCurrentPrinter(platform::PdfPrinterName());
    FrmQIn w;
    w.CmdQ()->click();
    const PreviewSeen seen = openPreview(w.CmdPrint(), true);
    // Empty would mean that no preview came up or that nothing was printed.
    QVERIFY(!seen.pdf.isEmpty());
    const QStringList pages = PdfPages(seen.pdf);
    QCOMPARE(pages.size(), 1);
    const QString &p = pages[0];
    QVERIFY2(p.contains(monthOne() + GetText(1805)), qPrintable(p.left(80)));
    QVERIFY(p.contains(QStringLiteral("葡萄糖测定试剂盒")));
    // Two of the three stock-in lines are of this reagent, so a line lost in printing would show
    // here.
    QCOMPARE(p.count(QStringLiteral("尿素")), 2);
    QVERIFY(p.contains(QStringLiteral("185.00")));
    // The chosen printer is process-wide and cleanup does not touch it.
    platform::ResetCurrentPrinter();
}

void TestFrmQMovement::stockOutWindow()
{
    StockFixture f(QDate(2024, 1, 5));
    // O7 counts, with 2 at 12.5 = 25.00. O8 is cancelled and is the only row of its department,
    // which separates the lists of choices from the search result.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, "
                          "UnitPrice, InID, UserID, Cancel) VALUES (1, '2024-01-04 00:00:00', 'O7', '生化组', '张三', 2, "
                          "12.5, 1, 1, 0), (2, '2024-01-04 00:00:00', 'O8', '旧部门', '张三', 1, 12.5, 1, 1, 1)"));
    FrmQOut w;
    QCOMPARE(w.windowTitle(), GetText(5160));
    // Null again stands for boxes that this window lacks.
    QVERIFY(!w.CmbInvoiceNumber());
    QVERIFY(!w.CmbManufacturer());
    w.CmdQ()->click();
    QCOMPARE(w.GridShow()->Rows(), 2);
    QCOMPARE(w.GridShow()->Cols(), 23);
    QCOMPARE(PrintRequest().Kind, QStringLiteral("ProductOut"));
    QCOMPARE(w.LabTip()->text(), monthOne() + GetText(1904) + GetText(5162) + QStringLiteral("1") + GetText(1224)
                                     + QStringLiteral("25.00"));
    // The department list holds the names of the table's own rows, cancelled ones too, after a blank.
    w.CmbDepartment()->showPopup();
    w.CmbDepartment()->hidePopup();
    QCOMPARE(w.CmbDepartment()->itemText(0), QString());
    // Greater than 0 means both found and not in the place of the blank; findText gives -1 for a
    // missing name.
    QVERIFY(w.CmbDepartment()->findText(QStringLiteral("旧部门")) > 0);
    w.CmbDepartment()->setEditText(QStringLiteral("旧部门"));
    w.CmdQ()->click();
    // The department can be chosen, but its one row is cancelled, so the search leaves the header
    // alone.
    QCOMPARE(w.GridShow()->Rows(), 1);
    // The note list offers only non-cancelled notes.
    w.CmbSN()->showPopup();
    w.CmbSN()->hidePopup();
    QCOMPARE(w.CmbSN()->count(), 1);
}

void TestFrmQMovement::cancelledRecords()
{
    StockFixture f(QDate(2024, 6, 10));
    const QDate may(2024, 5, 20);
    // Both stock-outs are of 20 May. The first was cancelled on 3 June, so its own date and its
    // cancel time fall in different months; the second is not cancelled.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "InID, UserID, EnterTime, Cancel, CancelTime) VALUES "
                          "(1, ?, 'O1', '生化组', '张三', 2, 12.5, 1, 1, ?, 1, '2024-06-03 10:00:00'), "
                          "(2, ?, 'O2', '生化组', '张三', 3, 12.5, 1, 1, ?, 0, NULL)"),
           {may, QDateTime(may, QTime(9, 0)), may, QDateTime(may, QTime(9, 0))});
    Options().QueryDefaultDate = 1; // last month: May
    // A custom title is switched on to show that this window ignores it.
    Options().TitleDefaultOut = false;
    Options().CustomTitleOut = QStringLiteral("出库月报");
    FrmQCancel w;
    QCOMPARE(w.windowTitle(), GetText(3408));
    QCOMPARE(w.DTPrq(0)->date(), QDate(2024, 5, 1));
    w.CmdQ(0)->click();
    QCOMPARE(w.GridShow()->Rows(), 1);
    QCOMPARE(w.GridShow()->Cols(), 28);
    w.CmdQ(1)->click();
    // Only O1 is listed. It was cancelled in June but is found under May, so the period is not
    // matched against the cancel time.
    QCOMPARE(w.GridShow()->Rows(), 2);
    QCOMPARE(w.GridShow()->TextMatrix(1, 19), QStringLiteral("2024-06-03 10:00:00"));
    const QString title = QStringLiteral("5") + GetText(5098) + GetText(3405);
    // 2 at 12.5 gives 25.00; O2 would have added 37.50.
    QCOMPARE(w.LabTip()->text(), title + GetText(5162) + QStringLiteral("1") + GetText(1224) + QStringLiteral("25.00"));
    const PreviewSeen seen = openPreview(w.CmdPrint());
    QCOMPARE(seen.kind, QStringLiteral("ProductOut"));
    QCOMPARE(seen.total, QStringLiteral("25.00"));
    QCOMPARE(seen.title, title); // never a custom title here
    w.CmdExport()->click();
    // value(0) is an empty string when no file was written, so the check then fails instead of
    // reading past the list.
    QVERIFY(reportFiles(f).value(0).startsWith(QStringLiteral("5") + GetText(5098)));

    // June holds no stock-out that was cancelled then; a reversed period lists nothing.
    w.OptRQ(0)->click();
    w.CmdQ(1)->click();
    QCOMPARE(w.GridShow()->Rows(), 1);
    w.OptRQ(4)->click();
    // The pickers stand on June and unlimited keeps them, so a start of 1 July lies one day after
    // the end.
    w.DTPrq(0)->setDate(QDate(2024, 7, 1));
    w.CmdQ(2)->click();
    QCOMPARE(f.dialogs.messages().last().text, GetText(1807));
    QCOMPARE(w.GridShow()->Cols(), 24);
}

void TestFrmQMovement::escAndCommands()
{
    StockFixture f(QDate(2024, 1, 5));
    {
        // In a block of its own, so that this area is gone before the main window is made.
        QMdiArea area;
        auto *w = new FrmQCancel;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow *sub = area.addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        sub->show();
        QPointer<FrmQCancel> alive(w);
        // Sent to a date picker, which takes keys of its own, so Esc must still reach the window
        // from there.
        QTest::keyClick(w->DTPrq(0), Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
    }

    ResetRights();
    // The commands find their windows by name in the registry, so each one is registered before
    // its command runs.
    RegisterWindow(QStringLiteral("FrmQIn"), [](QWidget *owner) { return new FrmQIn(owner); });
    RegisterWindow(QStringLiteral("FrmQOut"), [](QWidget *owner) { return new FrmQOut(owner); });
    RegisterWindow(QStringLiteral("FrmQScrap"), [](QWidget *owner) { return new FrmQScrap(owner); });
    RegisterWindow(QStringLiteral("FrmQCancel"), [](QWidget *owner) { return new FrmQCancel(owner); });
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    DoIt(15);
    QVERIFY(qobject_cast<FrmQIn *>(main.workingWindow(QStringLiteral("FrmQIn"))));
    DoIt(16);
    QVERIFY(qobject_cast<FrmQOut *>(main.workingWindow(QStringLiteral("FrmQOut"))));
    // Opening the next query window takes the previous one away.
    QVERIFY(!main.workingWindow(QStringLiteral("FrmQIn")));
    DoIt(17);
    QVERIFY(qobject_cast<FrmQScrap *>(main.workingWindow(QStringLiteral("FrmQScrap"))));
    DoIt(41);
    QVERIFY(qobject_cast<FrmQCancel *>(main.workingWindow(QStringLiteral("FrmQCancel"))));
}

int main(int argc, char **argv)
{
    // The application object must exist before a widget is made, and it outlives the test object.
    QApplication app(argc, argv);
    TestFrmQMovement t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frm_q_movement.moc"
