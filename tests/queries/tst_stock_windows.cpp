// The stock query and alert windows offscreen: marking by expiry, the list kind, the category menu,
// the type-ahead boxes, the stock-level messages, print and export; the alert window's fill, its
// check box, command 19, and the sign-in that shows it only when something needs attention.
#include "db/app_state.h"
#include "core/dispatcher.h"
#include "core/password_digest.h"
#include "core/pick_result.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_main.h"
#include "core/ui/frm_pop_menu.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "queries/ui/frm_q_inventory.h"
#include "queries/ui/frm_q_tip.h"
#include "core/print_request.h"
#include "tests/queries/query_window_checks.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/main_window_support.h"
#include "tests/support/stock_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace queries;

namespace {

// Start-up date of every fixture here. Titles show it as 06-01-2024, export file names as
// 20240601.
const QDate June1(2024, 6, 1);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// Finds a row by its lot in column 3, so the colour checks do not depend on the list's order.
// Gives -1 if the lot is not listed.
int rowOfLot(const platform::FlexGrid &g, const QString &lot)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 3) == lot)
            return r;
    return -1;
}

QStringList tabTexts(const FrmQTip &w)
{
    QStringList t;
    for (int i = 0; i < 4; ++i)
        t << w.SSTab()->tabText(i);
    return t;
}

// Builds the expected tab captions from texts 2102 to 2105, each followed by its count in
// brackets. The list must hold four counts, in tab order.
QStringList captions(const QStringList &counts)
{
    QStringList t;
    for (int i = 0; i < 4; ++i)
        t << GetText(2102 + i) + QLatin1Char('(') + counts[i] + QLatin1Char(')');
    return t;
}

} // namespace

// The tests drive real windows against one fixture and read back grids, captions, saved settings
// and recorded messages. Options, the menu runner and the window registry are global, so init and
// cleanup give each test a fresh state.
class TestStockWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quickQueriesMarkExpiry();
    void listKindIsSavedAndUsedNext();
    void categoryMenu();
    void typeAheadBoxes();
    void levelListsAndTheirMessages();
    void exportAndPrint();
    void alertWindowFillsAfterItAppeared();
    void signInShowsAlertsOnlyWhenDue();

private:
    // Newest file in the fixture's Report folder as text: the first line is the file name, the
    // content follows. Empty if nothing was written.
    QString exported() { return newestReport(m_stock->path(QStringLiteral("Report"))); }
    std::unique_ptr<StockFixture> m_stock;
};

void TestStockWindows::init()
{
    m_stock = std::make_unique<StockFixture>(June1);
    // With 30 days ahead from 1 June, 1 July is the last day that counts as expiring.
    Options().Days2Exp = 30;
}

// QTest calls this after a failed test too, so a menu choice, a registered window or a changed
// option cannot leak into the next test.
void TestStockWindows::cleanup()
{
    SetMenuRunner(nullptr);
    ClearWindowRegistry();
    m_stock.reset();
    ResetOptions();
}

void TestStockWindows::quickQueriesMarkExpiry()
{
    // One lot for each mark: expired, expiring on the last day of the window, and one day beyond
    // it.
    const int may31 = m_stock->addIn(StockFixture::Glucose, 1, QDate(2024, 5, 31));
    const int jul1 = m_stock->addIn(StockFixture::Glucose, 1, QDate(2024, 7, 1));
    const int jul2 = m_stock->addIn(StockFixture::Glucose, 1, QDate(2024, 7, 2));
    const auto lot = [](int inId) { return QStringLiteral("L%1").arg(inId); };
    FrmQInventory w;
    QCOMPARE(w.windowTitle(), GetText(5156));
    QVERIFY(w.OptKind(0)->isChecked());
    w.CmdQFast(0)->click();
    // The reference stays good across the clicks below, since the window refills the same grid.
    platform::ListGrid &g = *w.GridShow();
    QCOMPARE(g.Cols(), 18);
    // Headings, the fixture's three stock rows and the three new lots.
    QCOMPARE(g.Rows(), 7);
    QCOMPARE(g.RowForeColor(rowOfLot(g, lot(may31))), Red);
    QCOMPARE(g.RowForeColor(rowOfLot(g, lot(jul1))), Blue);
    // An invalid colour means the row was given none, so 2 July is left unmarked.
    QVERIFY(!g.RowForeColor(rowOfLot(g, lot(jul2))).isValid());
    QCOMPARE(w.LabTip()->text(), StockTitle(1715, June1) + GetText(5162) + QStringLiteral("6") + GetText(1224)
                                     + QStringLiteral("215.00"));
    // Running a list also records what a later print would be about.
    QCOMPARE(PrintRequest().Kind, QStringLiteral("ProductInventory"));

    // Button 3 is the expired query and finds the lot of 31 May; button 2 below is the expiring
    // one and finds 1 July. The fixture's own lots are in neither.
    w.CmdQFast(3)->click();
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.RowForeColor(1), Red);
    QVERIFY(w.LabTip()->text().startsWith(GetText(1717) + QStringLiteral("06-01-2024)") + GetText(5162) + QStringLiteral("1")));
    w.CmdQFast(2)->click();
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, 3), lot(jul1));
    QCOMPARE(g.RowForeColor(1), Blue);
    QVERIFY(m_stock->dialogs.messages().isEmpty());
}

void TestStockWindows::listKindIsSavedAndUsedNext()
{
    FrmQInventory w;
    w.CmdQFast(0)->click();
    // Choosing the kind stores it at once, both in the options and in the configuration table, but
    // does not rerun the list: the grid keeps its 18 detail columns until the next query.
    w.OptKind(1)->click();
    QCOMPARE(Options().INV_QKind, QStringLiteral("1"));
    QCOMPARE(m_stock->configRows().value(QStringLiteral("INV_QKind")), QStringLiteral("1"));
    QCOMPARE(w.GridShow()->Cols(), 18); // nothing ran
    w.CmdQFast(0)->click();
    QCOMPARE(w.GridShow()->Cols(), 10);
    QCOMPARE(w.GridShow()->Rows(), 3); // the two store-code units of one batch make one row
    // A new window takes its list kind from the saved option.
    FrmQInventory again;
    QVERIFY(again.OptKind(1)->isChecked());
}

void TestStockWindows::categoryMenu()
{
    FrmQInventory w;
    QStringList items;
    for (QAction *a : PopMenu().MNU_Category)
        items << a->text();
    // Sorted because the order of the menu entries is not what is checked.
    items.sort();
    QCOMPARE(items, (QStringList{QStringLiteral("免疫"), QStringLiteral("生化")}));
    // The choice must be in place before the click, since the click opens the menu and goes on
    // with whatever was picked.
    pickCategory(QStringLiteral("免疫"));
    w.CmdQFast(1)->click();
    QCOMPARE(w.GridShow()->Rows(), 3);
    QCOMPARE(w.GridShow()->TextMatrix(1, 1), QStringLiteral("尿素"));
    // The picked category is put in front of the title.
    QCOMPARE(PrintRequest().Title, QStringLiteral("免疫") + StockTitle(1715, June1));
    // Closed without a pick: the list (here the supplier filter's) stays, the boxes are emptied.
    w.CmbSupplier()->setEditText(QStringLiteral("SLGY"));
    // Setting the text runs the filter directly, with no button: headings and three rows.
    QCOMPARE(w.GridShow()->Rows(), 4);
    // An empty choice stands for a menu closed without a pick.
    pickCategory(QString());
    w.CmdQFast(1)->click();
    QCOMPARE(w.GridShow()->Rows(), 4);
    QVERIFY(w.CmbSupplier()->currentText().isEmpty());
}

void TestStockWindows::typeAheadBoxes()
{
    FrmQInventory w;
    w.CmbManufacturer()->setEditText(QStringLiteral("slsw"));
    QCOMPARE(w.GridShow()->Rows(), 4);
    w.CmbProduct()->setEditText(QStringLiteral("n"));
    // Typing in one box empties the others, so a single filter is in force at a time.
    QVERIFY(w.CmbManufacturer()->currentText().isEmpty());
    // Matches the code of Urea, whose two units give two rows under the headings. Lower case works
    // here as it did for the manufacturer.
    w.CmbProduct()->setEditText(QStringLiteral("ns"));
    QCOMPARE(w.GridShow()->Rows(), 3);
    QCOMPARE(w.LabTip()->text().left(GetText(1724).size()), GetText(1724));
    // Blanks only: nothing runs, the other boxes stay.
    w.CmbSupplier()->setEditText(QStringLiteral("  "));
    QCOMPARE(w.CmbProduct()->currentText(), QStringLiteral("ns"));
    QCOMPARE(w.GridShow()->Rows(), 3);
    // The list comes on the first drop-down and keeps what was typed.
    QCOMPARE(w.CmbProduct()->count(), 0);
    // Called directly in place of opening the drop-down. Filling must neither replace the typed
    // text nor set off another query, hence the checks on text and grid after it.
    w.CmbProduct()->Fill();
    QCOMPARE(w.CmbProduct()->count(), 5);
    QCOMPARE(w.CmbProduct()->currentText(), QStringLiteral("ns"));
    QCOMPARE(w.GridShow()->Rows(), 3);
}

void TestStockWindows::levelListsAndTheirMessages()
{
    FrmQInventory w;
    // Glucose 10 over its minimum 5, Urea 2 without one: nothing is low.
    w.CmdQFast(0)->click();
    // Button 4 is the low-stock list and button 5 the high-stock one.
    w.CmdQFast(4)->click();
    // The one-column grid of a level list with nothing to show; the result line is cleared and a
    // message box gives the reason.
    QCOMPARE(w.GridShow()->Cols(), 1);
    QCOMPARE(w.GridShow()->Rows(), 2);
    QVERIFY(w.LabTip()->text().isEmpty());
    QCOMPARE(m_stock->dialogs.messages().size(), 1);
    QCOMPARE(m_stock->dialogs.messages().first().text, GetText(1722));
    // After such an empty result neither export nor print may leave a file behind.
    w.CmdExport()->click();
    w.CmdPrint()->click();
    QVERIFY(exported().isEmpty());

    // Urea has exactly 2 in stock, and reaching the maximum is enough to be listed.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET MaxLevel = 2 WHERE ProductID = 4"));
    w.CmdQFast(5)->click();
    QCOMPARE(w.GridShow()->Cols(), 9);
    QCOMPARE(w.GridShow()->Rows(), 2);
    QCOMPARE(w.LabTip()->text(), StockTitle(1719, June1) + GetText(5162) + QStringLiteral("1") + GetText(1721));
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET MaxLevel = NULL"));
    w.CmdQFast(5)->click();
    QCOMPARE(m_stock->dialogs.messages().last().text, GetText(1723));
}

void TestStockWindows::exportAndPrint()
{
    // The name carries the characters that are special in HTML. The exported sheet is markup, so
    // they must arrive escaped or they would be read as tags.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET ProductName = '<b>&\"x' WHERE ProductID = 1"));
    FrmQInventory w;
    w.CmdQFast(0)->click();
    w.CmdExport()->click();
    QString file = exported();
    // The file name is the list's title followed by a bracket that opens with the start-up date.
    QVERIFY2(file.startsWith(StockTitle(1715, June1) + QStringLiteral("(20240601")), qPrintable(file.left(60)));
    QVERIFY(file.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(".xls")));
    QVERIFY(file.contains(QStringLiteral("&lt;b&gt;&amp;&quot;x")));
    QVERIFY(!file.contains(QStringLiteral("<b>&")));
    // The folder is emptied so that the next exported() can find nothing but the next file.
    QDir(m_stock->path(QStringLiteral("Report"))).removeRecursively();

    // A custom title names the file, "/" and all, inside Report/; the result line keeps its title.
    Options().TitleDefaultInv = false;
    Options().CustomTitleInv = QStringLiteral("库存/月报");
    const QString line = w.LabTip()->text();
    w.CmdExport()->click();
    file = exported();
    // A slash cannot stand in a file name, so it becomes an underscore there, while the print
    // title keeps it.
    QVERIFY2(file.startsWith(QStringLiteral("库存_月报(")), qPrintable(file.left(60)));
    QCOMPARE(PrintRequest().Title, QStringLiteral("库存/月报"));
    QCOMPARE(w.LabTip()->text(), line);
    QDir(m_stock->path(QStringLiteral("Report"))).removeRecursively();

    // Print of a stock-level list writes a workbook with the reagent names; no preview opens.
    Options().TitleDefaultInv = true;
    // Both reagents in stock, Glucose with 10 and Urea with 2, reach a maximum of 1.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET MaxLevel = 1"));
    w.CmdQFast(5)->click();
    w.CmdPrint()->click();
    file = exported();
    QVERIFY(file.startsWith(StockTitle(1719, June1) + QStringLiteral("(")));
    QVERIFY(file.contains(QStringLiteral("尿素")));
    QVERIFY(file.contains(GetText(6003)));
}

void TestStockWindows::alertWindowFillsAfterItAppeared()
{
    // Nothing due: every tab "(0)", no message box, no alerts.
    Options().TipWhenLogin = false;
    // Starts as true so that the check below proves the fill resets the flag when nothing is due.
    AppState().AlertsExist = true;
    {
        FrmQTip w;
        QCOMPARE(w.windowTitle(), GetText(2101));
        // Before the fill the captions are plain; the counts in brackets are added by it.
        QCOMPARE(w.SSTab()->tabText(0), GetText(2102));
        QVERIFY(w.loadTimerActive());
        w.show();
        // The fill runs from the window's timer, so this waits with the event loop running until
        // the captions have changed.
        QTRY_COMPARE(tabTexts(w), captions({"0", "0", "0", "0"}));
        QVERIFY(!AppState().AlertsExist);
        QVERIFY(!w.CheTip()->isChecked());
        QVERIFY(m_stock->dialogs.messages().isEmpty());
        // Really centred on the screen.
        const QRect screen = w.screen()->availableGeometry();
        // Halving odd sizes can move the centre by one pixel.
        QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
        // Ticking the box saves the setting as the text "True".
        w.CheTip()->click();
        QVERIFY(Options().TipWhenLogin);
        QCOMPARE(m_stock->configRows().value(QStringLiteral("TipWhenLogin")), QStringLiteral("True"));
    }

    // One batch expiring on the start-up date is in both tabs, uncoloured; the summary kind does
    // not change them. A double-click on a list closes the window.
    Options().INV_QKind = QStringLiteral("1");
    m_stock->addIn(StockFixture::Urea, 1, June1);
    FrmQTip w;
    // Without the timer the fill happens in the direct ShowGrid call, so the counts can be checked
    // at once and no second fill can interfere.
    w.disableLoadTimer();
    w.ShowGrid();
    // The expired and the expiring condition both include the start-up date, so one lot counts in
    // the first two tabs.
    QCOMPARE(tabTexts(w), captions({"1", "1", "0", "0"}));
    QVERIFY(AppState().AlertsExist);
    // 18 columns is the detail layout, although the saved kind is the summary.
    QCOMPARE(w.GridShow(0)->Cols(), 18);
    QVERIFY(!w.GridShow(0)->RowForeColor(1).isValid());
    w.show();
    // The mouse events need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    doubleClickCell(w.GridShow(0), 1, shownCol(w.GridShow(0)));
    QVERIFY(!w.isVisible());
}

void TestStockWindows::signInShowsAlertsOnlyWhenDue()
{
    // Sign-in and command 19 get the alert window through the registry by name, so it has to be
    // registered before either is used.
    RegisterWindow(QStringLiteral("FrmQTip"), [](QWidget *owner) { return new FrmQTip(owner); });
    // All users get the same password digest, so signIn needs nothing but a user name.
    m_stock->exec(QStringLiteral("UPDATE TB_USER SET [PassWord] = ?"), {GetMD5(QStringLiteral("pw"))});
    const int expired = m_stock->addIn(StockFixture::Urea, 1, QDate(2024, 5, 1));

    // Signs in and reports the tab captions of the alert window that came up, or nothing.
    auto signIn = [](const QString &user) {
        // User and rights are global; without the reset, a sign-in would still see those of the
        // one before.
        ResetCurrentUser();
        ResetRights();
        QStringList seen;
        // A modal alert window holds up the OK click until it is closed. The timer ticks inside
        // that window's event loop, reads the captions and closes it; it must be started before
        // the click, or the test would hang.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&seen] {
            if (auto *tip = qobject_cast<FrmQTip *>(QApplication::activeModalWidget())) {
                // Read at the first tick, so the counts must already be filled when the sign-in
                // brings the window up.
                seen = tabTexts(*tip);
                tip->CmdClose()->click();
            }
        });
        probe.start(0);
        FrmLogin login;
        login.CmbUserName->setEditText(user);
        login.txtPassWord->setText(QStringLiteral("pw"));
        login.CmdOK->click();
        return seen;
    };
    Options().TipWhenLogin = true;
    QCOMPARE(signIn(QStringLiteral("管理员")), captions({"1", "0", "0", "0"}));
    QVERIFY(CurrentUser().LoggedIn);
    // Without the alert right, or with the setting off: no window.
    QVERIFY(signIn(QStringLiteral("李四")).isEmpty());
    Options().TipWhenLogin = false;
    QVERIFY(signIn(QStringLiteral("管理员")).isEmpty());
    // Dealt with: the next sign-in of the same run finds nothing and shows nothing.
    Options().TipWhenLogin = true;
    // Removing the stock row is enough to settle the alert; the stock-in record stays.
    m_stock->exec(QStringLiteral("DELETE FROM TB_INVENTORY WHERE InID = ?"), {expired});
    QVERIFY(signIn(QStringLiteral("管理员")).isEmpty());
    QVERIFY(!AppState().AlertsExist);

    // Command 19 opens it whatever is due.
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    QStringList seen;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&seen] {
        auto *tip = qobject_cast<FrmQTip *>(QApplication::activeModalWidget());
        // Opened by command, the window appears before its fill, so the probe lets ticks pass
        // until the last tab shows a count. Closing it earlier would record plain captions.
        if (tip && tip->SSTab()->tabText(3).endsWith(QStringLiteral(")"))) {
            seen = tabTexts(*tip);
            tip->close();
        }
    });
    probe.start(0);
    // Returns after the probe has closed the window, so seen is complete on the next line.
    DoIt(19);
    QCOMPARE(seen, captions({"0", "0", "0", "0"}));
    QVERIFY(m_stock->dialogs.messages().isEmpty());
}

int main(int argc, char **argv)
{
    // The application object has to exist before any window is built, and it outlives the test
    // object declared after it.
    QApplication app(argc, argv);
    TestStockWindows t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_stock_windows.moc"
