// The main window, the welcome window and the About window, offscreen.
#include "db/app_state.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_demo.h"
#include "core/ui/frm_main.h"
#include "core/ui/frm_welcome.h"
#include "core/ui/help_viewer.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "tests/support/fixture.h"
#include "tests/support/main_window_support.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
// A working window that records its closing handler.
class ClosingWindow : public QWidget {
public:
    // The log belongs to the caller and must outlive the window, since closeEvent writes to it.
    ClosingWindow(QStringList *log, QString name) : m_log(log), m_name(std::move(name)) {}
    void closeEvent(QCloseEvent *e) override
    {
        *m_log << m_name;
        e->accept();
    }

private:
    QStringList *m_log;
    QString m_name;
};
} // namespace

class TestShellWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The texts, the settings store and the stock database must be in place before a window
        // loads, because captions and the status bar are filled from them.
        m_program = std::make_unique<TempProgram>();
        m_program->makeRealTexts();
        m_program->makeConfig();
        m_program->makeStock({QStringLiteral("CREATE TABLE TB_COMPANY (CompanyID INTEGER, CompanyName TEXT, PrintName TEXT)"),
                              QStringLiteral("INSERT INTO TB_COMPANY VALUES (1, '检验科', '检验科')")});
        // Rights, services and the window registry belong to the whole process and would otherwise
        // carry over from the case before.
        ResetRights();
        ResetServices();
        ClearWindowRegistry();
    }
    void cleanup()
    {
        // Some registered factories hold references to local variables of their case. They have to
        // go before the next case could call them.
        ClearWindowRegistry();
        m_program.reset();
    }
    void captionsComeFromTheTextStore();
    void toolbarKeysAreExact();
    void rightsEnableItemsAndButtons();
    void workingWindowsCloseInOrder();
    void sameCommandTwiceOpensANewWindow();
    void welcomeRefusesABlankClose();
    void aboutKeyOpensMigrationOnlyForAdministrators();
    void demoMenu_data();
    void demoMenu();

private:
    std::unique_ptr<TempProgram> m_program;
};

void TestShellWindows::captionsComeFromTheTextStore()
{
    // Set before load, which chooses the bar-code captions from it: kind 0 gives texts 3812 and
    // 3381, kind 1 gives 3813 and 3382.
    Options().BarCodeKind = QStringLiteral("0");
    FrmMain w;
    QVERIFY(w.load());
    // Entries without a text number and separators have nothing to compare. The bar-code item is
    // left out because its caption depends on BarCodeKind; it is checked on its own below.
    for (const MenuEntry &m : MainMenu()) {
        if (m.textId == 0 || QLatin1String(m.designCaption) == QLatin1String("-") || m.command == Command::PrintBarCode)
            continue;
        QCOMPARE(w.menuItem(QLatin1String(m.name))->text(), GetText(m.textId));
    }
    QCOMPARE(w.menuItem(QStringLiteral("MNU_DO_ProductInFromPO"))->text(), QStringLiteral("从订单入库(&F)"));
    QCOMPARE(w.menuItem(QStringLiteral("MNU_DO_PrintBarCode"))->text(), GetText(3812));
    QCOMPARE(w.toolButton(QStringLiteral("PrintBarCode"))->text(), GetText(3381));
    QCOMPARE(w.toolButton(QStringLiteral("QIn"))->text(), GetText(3355));
    // the help window's title shares the menu item's text, without its marker
    QCOMPARE(HelpViewer().windowTitle(), QStringLiteral("帮助主题 - Quellaro"));
    // Switching the kind while the window is open must change the menu item and the button
    // together, without a new load.
    w.setBarCodeCaptions(QStringLiteral("1"));
    QCOMPARE(w.menuItem(QStringLiteral("MNU_DO_PrintBarCode"))->text(), GetText(3813));
    QCOMPARE(w.toolButton(QStringLiteral("PrintBarCode"))->text(), GetText(3382));
    // The company name comes from the TB_COMPANY row written in init.
    QCOMPARE(w.statusPanel(2), QStringLiteral("检验科"));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" V8.0.286")));
}

void TestShellWindows::toolbarKeysAreExact()
{
    QCOMPARE(ToolbarCommand(QStringLiteral("Exit")), Command::Exit);
    // Keys are compared with letter case. An unknown or empty key gives Command::None, not an
    // error.
    QCOMPARE(ToolbarCommand(QStringLiteral("exit")), Command::None);
    QCOMPARE(ToolbarCommand(QStringLiteral("QInventory")), Command::QueryInventory);
    QCOMPARE(ToolbarCommand(QStringLiteral("Qinventory")), Command::None);
    QCOMPARE(ToolbarCommand(QString()), Command::None);
}

void TestShellWindows::rightsEnableItemsAndButtons()
{
    FrmMain w;
    QVERIFY(w.load());
    CurrentUser().LoggedIn = true;
    CurrentUser().UserName = QStringLiteral("张三");
    // Holds the fourth right alone, which is what stock-in needs. Stock-in from an order stays
    // disabled, and About needs no right.
    CurrentUser().UserRight = QStringLiteral("0001");
    // Changing CurrentUser does nothing to the menus by itself; ApplyRights carries the change
    // over to them.
    ApplyRights();
    QVERIFY(w.menuItem(QStringLiteral("MNU_DO_ProductIn"))->isEnabled());
    QVERIFY(w.toolButton(QStringLiteral("ProductIn"))->isEnabled());
    QVERIFY(!w.menuItem(QStringLiteral("MNU_DO_ProductInFromPO"))->isEnabled());
    // Signing in is switched off while someone is signed in.
    QVERIFY(!w.toolButton(QStringLiteral("Login"))->isEnabled());
    QVERIFY(w.menuItem(QStringLiteral("MNU_HELP_About"))->isEnabled());
    QCOMPARE(w.menuItem(QStringLiteral("MNU_DB_LogIn"))->text(), GetText(5126));
    QCOMPARE(w.statusPanel(3), GetText(5127) + QStringLiteral("张三"));

    // UserRight still holds "0001", so this shows that a right counts for nothing unless LoggedIn
    // is set.
    CurrentUser().LoggedIn = false;
    ApplyRights();
    QVERIFY(!w.menuItem(QStringLiteral("MNU_DO_ProductIn"))->isEnabled());
    QVERIFY(w.toolButton(QStringLiteral("Login"))->isEnabled());
    QVERIFY(w.toolButton(QStringLiteral("Exit"))->isEnabled());
    QCOMPARE(w.statusPanel(3), GetText(105));
}

void TestShellWindows::workingWindowsCloseInOrder()
{
    // Declared before the main window so that it is destroyed after it: windows still open at the
    // end write to this list when they close.
    QStringList closed;
    // The name is captured by value, because the loop variable is gone by the time the factory
    // runs.
    for (const QString &name : {QStringLiteral("FrmQIn"), QStringLiteral("FrmSetProduct")})
        RegisterWindow(name, [&closed, name](QWidget *) { return new ClosingWindow(&closed, name); });
    FrmMain w;
    QVERIFY(w.load());
    SignInWithEveryRight();
    // Command 15 comes first because it closes the working windows before opening its own. Command
    // 20 leaves them open, so two windows remain.
    DoIt(15);
    DoIt(20);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
    QVERIFY(w.workingWindow(QStringLiteral("FrmQIn"))->isMaximized());
    DoIt(20); // brought to the front, not opened twice
    QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
    UnloadForms();
    // Windows close in the order in which they were opened.
    QCOMPARE(closed, QStringList({QStringLiteral("FrmQIn"), QStringLiteral("FrmSetProduct")}));
    DoIt(14); // not registered yet: nothing opens
    QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
}

// A command that closes the working windows and opens its own, chosen while its window is open:
// the old window goes and exactly one new window is there, every time.
void TestShellWindows::sameCommandTwiceOpensANewWindow()
{
    RegisterWindow(QStringLiteral("FrmQIn"), [](QWidget *) { return new QWidget; });
    FrmMain w;
    QVERIFY(w.load());
    SignInWithEveryRight();
    // A QPointer turns null when its object is destroyed, so the check below proves that the old
    // window was really deleted and not just hidden.
    QPointer<QWidget> previous;
    // The first round opens with nothing to replace; the second and third each replace a window.
    for (int round = 0; round < 3; ++round) {
        DoIt(15);
        // No event loop runs between the rounds, so windows marked with deleteLater would stay
        // alive unless their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *open = w.workingWindow(QStringLiteral("FrmQIn"));
        QVERIFY(open);
        QVERIFY(open != previous.data());
        QVERIFY(!previous);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
        QVERIFY(!w.mdiArea()->subWindowList().first()->isHidden());
        previous = open;
    }
}

void TestShellWindows::welcomeRefusesABlankClose()
{
    FrmWelcome w;
    w.show();
    // Spaces alone count as blank.
    w.companyBox()->setText(QStringLiteral("   "));
    // QDialog also calls reject for the Escape key, so the refusal has to sit there and not just
    // in the OK button.
    w.reject();
    QVERIFY(w.isVisible());
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QVERIFY(w.isVisible());
    // One message for the two attempts together.
    QCOMPARE(m_program->dialogs.messages().size(), 1);
    w.companyBox()->setText(QStringLiteral("检验科 "));
    w.reject(); // allowed with a typed name, and nothing is saved
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestShellWindows::aboutKeyOpensMigrationOnlyForAdministrators()
{
    int opened = 0;
    RegisterWindow(QStringLiteral("FrmDBUpdate"), [&opened](QWidget *owner) {
        ++opened;
        auto *d = new QDialog(owner);
        // Closes the dialog as soon as an event loop runs. If it is opened modally, the test would
        // otherwise wait for a person. With d as context the call is dropped if the dialog is
        // already gone.
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    struct Case {
        bool loggedIn, admin;
        QString key;
        int expected;
    };
    // Each of the first three cases breaks one condition: not signed in, not an administrator,
    // capital U. The last meets all of them.
    const QList<Case> cases{{false, true, QStringLiteral("u"), 0},
                            {true, false, QStringLiteral("u"), 0},
                            {true, true, QStringLiteral("U"), 0},
                            {true, true, QStringLiteral("u"), 1}};
    for (const Case &c : cases) {
        opened = 0;
        CurrentUser().LoggedIn = c.loggedIn;
        CurrentUser().SuperUser = c.admin;
        FrmAbout about;
        about.show();
        // The key goes to the OK button, so the window has to catch it even though a child
        // received it.
        QTest::keyClicks(about.okButton(), c.key);
        QCOMPARE(opened, c.expected);
        QVERIFY(about.isVisible());
    }
}

void TestShellWindows::demoMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    // An empty shortcut text means that the item must have none. The enabled column does not
    // depend on rights, as nobody is signed in here.
    QTest::newRow("sign in") << "MNU_DB_LogIn" << "Ctrl+L" << false;
    QTest::newRow("exit") << "MNU_DB_Exit" << "Ctrl+E" << true;
    QTest::newRow("stock-in") << "MNU_DO_ProductIn" << "Ctrl+I" << true;
    QTest::newRow("stock-out") << "MNU_DO_ProductOut" << "Ctrl+O" << true;
    QTest::newRow("scrap") << "MNU_DO_ProductScrap" << "Ctrl+S" << false;
    QTest::newRow("orders") << "MNU_DO_PO" << "Ctrl+P" << true;
    QTest::newRow("inventory differs from the main menu") << "MNU_QUERY_Inventory" << "Ctrl+V" << true;
    QTest::newRow("catalogue") << "MNU_SET_Product" << "Ctrl+R" << true;
    QTest::newRow("categories") << "MNU_SET_Category" << "" << true;
    QTest::newRow("units") << "MNU_SET_Unit" << "" << false;
    QTest::newRow("about") << "MNU_HELP_About" << "" << false;
    QTest::newRow("home page") << "MNU_HELP_WebLink" << "" << true;
    QTest::newRow("guide") << "MNU_FirstUse" << "" << true;
}

void TestShellWindows::demoMenu()
{
    QFETCH(QString, item);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    FrmDemo demo;
    QAction *a = demo.menuItem(item);
    QVERIFY(a);
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    QCOMPARE(a->isEnabled(), enabled);
    // The demo menu has no bar-code item; menuItem gives null for a name it does not have.
    QVERIFY(!demo.menuItem(QStringLiteral("MNU_DO_PrintBarCode")));
}

QTEST_MAIN(TestShellWindows)
#include "tst_shell_windows.moc"
