// The command table and the dispatcher's rules, driven through a recording host.
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "tests/support/fixture.h"

#include <QTest>

namespace {

// Stands in for the main window: each request from the dispatcher becomes a short string in log,
// in call order, so a test can compare whole sequences. open keeps a separate picture of which
// windows remain, because log alone doesn't show what an "unload" removed.
class RecordingHost : public ShellHost {
public:
    QStringList log;
    QStringList open; // working windows currently open
    void closeWorkingWindows(const QStringList &order) override
    {
        // Logs one "unload" per call, however many names are passed and even when none of them is
        // open; the effect on particular windows is seen in open.
        log << QStringLiteral("unload");
        for (const QString &w : order)
            open.removeAll(w);
    }
    bool openWindow(const QString &name, WindowKind kind) override
    {
        // The colon in "child:" and "modal:" matters: refusal() searches the joined log for a
        // colon to prove nothing was opened, so entries that open nothing must not contain one.
        log << (kind == WindowKind::Child ? QStringLiteral("child:") : QStringLiteral("modal:")) + name;
        // Modal windows are never added, as they count as finished when this call returns. A child
        // opened twice is listed once, which lets tests compare open with an exact list.
        if (kind == WindowKind::Child && !open.contains(name))
            open << name;
        // Runs while the dispatcher is still inside its open call, so a test can look at the user
        // state as a dialog would find it. The entry is already in log by then.
        if (onOpen)
            onOpen(name);
        return true;
    }
    void closeMainWindow() override { log << QStringLiteral("exit"); }
    void showPleaseWait(const QString &) override { log << QStringLiteral("wait"); }
    void closePleaseWait() override { log << QStringLiteral("/wait"); }
    void showRights(const RightsView &) override { log << QStringLiteral("rights"); }
    // Keeps what follows the last slash, so "x/y/caozuozhinan.html" logs "demo:caozuozhinan.html"
    // and the expected value does not depend on the folder.
    void showDemo(const QString &page) override { log << QStringLiteral("demo:") + page.section(QLatin1Char('/'), -1); }
    std::function<void(const QString &)> onOpen;
};

// One character per right, '1' for granted. The length has to reach the highest position a test
// asks about, which is past the 33 menu rights: the sign-out test reads right 34.
QString AllRights() { return QString(35, QLatin1Char('1')); }

// Fills the current user record directly, without the login dialog. ApplyRights comes last because
// the fields must be set before they are applied. Tests that compare the log clear it after this
// call.
void SignIn(const QString &rights, bool admin = false)
{
    CurrentUser().LoggedIn = true;
    CurrentUser().UserName = QStringLiteral("张三");
    CurrentUser().UserRight = rights;
    CurrentUser().SuperUser = admin;
    ApplyRights();
}

// Grants everything except one right. Positions count from 1 and string indexes from 0, so
// Without(33) clears index 32. The position must lie between 1 and 35; 0, which marks a command
// without a right, would index before the string.
QString Without(int position)
{
    QString r = AllRights();
    r[position - 1] = QLatin1Char('0');
    return r;
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around every data row as well as every plain test, so each row
    // starts with no recorded dialogs, reset rights and services, and an empty log.
    void init()
    {
        m_program = std::make_unique<TempProgram>();
        m_program->makeRealTexts();
        ResetRights();
        ResetServices();
        m_host = std::make_unique<RecordingHost>();
        SetShellHost(m_host.get());
    }
    void cleanup()
    {
        // The dispatcher was given a raw pointer while m_host owns the object, so the pointer is
        // withdrawn before the host is destroyed.
        SetShellHost(nullptr);
        m_host.reset();
        m_program.reset();
    }

    void table_data();
    void table();
    void refusal_data();
    void refusal();
    void commandsClosedByRightsAreTheMenuItems();
    void outsideNumbersOnlySetTheIdleText();
    void productInFollowsInFromPO();
    void signOutClearsRightsBeforeTheDialog();
    void adminCommandsCloseThenRefuse();
    void autoBackupFolderOfferTestsTheOptionsRight();
    void compactionReportsOnlySuccess();
    void labelWindowFollowsBarCodeKind();
    void catalogueStaysBesideAWorkingWindow();

private:
    std::unique_ptr<TempProgram> m_program;
    std::unique_ptr<RecordingHost> m_host;
};

void TestCommands::table_data()
{
    QTest::addColumn<int>("number");
    // An empty key means the command has no toolbar key, and table() then skips the toolbar
    // lookup.
    QTest::addColumn<QString>("key");
    // The position in the rights string, counted from 1; 0 means no right is needed.
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("closes");
    // A log entry that must appear somewhere after the command runs, not necessarily a window:
    // compaction expects "wait". Empty means this column checks nothing.
    QTest::addColumn<QString>("opens");
    QTest::newRow("1 sign in") << 1 << "Login" << 0 << false << true << "modal:FrmLogin";
    QTest::newRow("2 sign out") << 2 << "LogOut" << 0 << false << true << "modal:FrmLogin";
    QTest::newRow("3 compaction") << 3 << "" << 1 << false << false << "wait";
    QTest::newRow("4 backup") << 4 << "" << 2 << false << false << "";
    QTest::newRow("5 restore") << 5 << "" << 3 << false << true << "";
    QTest::newRow("6 exit") << 6 << "Exit" << 0 << false << false << "exit";
    QTest::newRow("7 stock-in") << 7 << "ProductIn" << 4 << false << true << "child:FrmProductIn";
    QTest::newRow("8 stock-out") << 8 << "ProductOut" << 6 << false << true << "child:FrmProductOut";
    QTest::newRow("9 scrap") << 9 << "ProductScrap" << 7 << false << true << "child:FrmProductScrap";
    QTest::newRow("10 orders") << 10 << "PO" << 8 << false << true << "child:FrmProductPO";
    QTest::newRow("11 cancel in") << 11 << "" << 9 << false << true << "child:FrmCancelIn";
    QTest::newRow("12 cancel out") << 12 << "" << 10 << false << true << "child:FrmCancelOut";
    QTest::newRow("13 cancel scrap") << 13 << "" << 11 << false << true << "child:FrmCancelScrap";
    QTest::newRow("14 inventory") << 14 << "QInventory" << 12 << false << true << "child:FrmQInventory";
    QTest::newRow("15 stock-in query") << 15 << "QIn" << 13 << false << true << "child:FrmQIn";
    QTest::newRow("16 stock-out query") << 16 << "QOut" << 14 << false << true << "child:FrmQOut";
    QTest::newRow("17 scrap query") << 17 << "QScrap" << 15 << false << true << "child:FrmQScrap";
    QTest::newRow("18 ledger") << 18 << "" << 17 << false << true << "child:FrmQAll";
    QTest::newRow("19 alerts") << 19 << "" << 18 << false << false << "modal:FrmQTip";
    // The one child window in the table that closes nothing first;
    // catalogueStaysBesideAWorkingWindow() shows the result.
    QTest::newRow("20 catalogue") << 20 << "SetProduct" << 19 << false << false << "child:FrmSetProduct";
    QTest::newRow("21 units") << 21 << "" << 20 << false << false << "modal:FrmSetUnit";
    QTest::newRow("22 manufacturers") << 22 << "" << 21 << false << false << "modal:FrmSetManufacturer";
    QTest::newRow("23 storage") << 23 << "" << 22 << false << false << "modal:FrmSetStorageCondition";
    QTest::newRow("24 categories") << 24 << "" << 23 << false << false << "modal:FrmSetCategory";
    QTest::newRow("25 suppliers") << 25 << "" << 24 << false << false << "modal:FrmSetSupplier";
    QTest::newRow("26 locations") << 26 << "" << 25 << false << false << "modal:FrmSetLocation";
    QTest::newRow("27 departments") << 27 << "" << 26 << false << false << "modal:FrmSetDepartment";
    QTest::newRow("28 claimants") << 28 << "" << 27 << false << false << "modal:FrmSetHandling";
    QTest::newRow("29 users") << 29 << "" << 28 << true << true << "modal:FrmSetUser";
    QTest::newRow("30 laboratory") << 30 << "" << 29 << true << false << "modal:FrmSetCompany";
    // Number 31 is left out because no command has it; outsideNumbersOnlySetTheIdleText() covers
    // it.
    QTest::newRow("32 password") << 32 << "" << 0 << false << false << "modal:FrmChangePSW";
    QTest::newRow("33 calculator") << 33 << "" << 0 << false << false << "";
    QTest::newRow("34 text editor") << 34 << "" << 0 << false << false << "";
    QTest::newRow("35 options") << 35 << "" << 31 << false << true << "modal:FrmOptions";
    QTest::newRow("36 program folder") << 36 << "" << 0 << false << false << "";
    QTest::newRow("37 backup folder") << 37 << "" << 0 << false << false << "";
    QTest::newRow("38 help") << 38 << "Help" << 0 << false << false << "";
    QTest::newRow("39 about") << 39 << "About" << 0 << false << false << "modal:FrmAbout";
    QTest::newRow("40 home page") << 40 << "" << 0 << false << false << "";
    QTest::newRow("41 cancelled") << 41 << "" << 16 << false << true << "child:FrmQCancel";
    QTest::newRow("42 fridge") << 42 << "Fridge" << 30 << false << false << "modal:FrmSetFridge";
    QTest::newRow("43 demo") << 43 << "" << 0 << false << false << "demo:caozuozhinan.html";
    // No window is given here because it depends on BarCodeKind; labelWindowFollowsBarCodeKind()
    // covers both.
    QTest::newRow("44 labels") << 44 << "PrintBarCode" << 5 << false << true << "";
    QTest::newRow("45 version") << 45 << "" << 0 << false << false << "modal:FrmCheckNew";
    QTest::newRow("46 invoice") << 46 << "" << 32 << false << true << "modal:FrmChangeInvoiceNumber";
    QTest::newRow("47 from orders") << 47 << "" << 33 << false << true << "child:FrmProductInFromPO";
}

void TestCommands::table()
{
    QFETCH(int, number);
    QFETCH(QString, key);
    QFETCH(int, right);
    QFETCH(bool, admin);
    QFETCH(bool, closes);
    QFETCH(QString, opens);
    const CommandInfo *c = FindCommand(Command(number));
    QVERIFY(c);
    QCOMPARE(QLatin1String(c->toolbarKey), key);
    QCOMPARE(c->right, right);
    QCOMPARE(c->needsAdministrator, admin);
    QCOMPARE(c->closesWorkingWindows, closes);
    // Goes from the command to its menu entry and back to the number, so the two tables must agree
    // in both directions.
    const MenuEntry *item = FindMenuEntry(QLatin1String(c->menuItem));
    QVERIFY(item);
    QCOMPARE(item->command, Command(number));
    if (!key.isEmpty()) {
        QCOMPARE(ToolbarCommand(key), Command(number));
        // Only buttons ruled by a right carry one to compare; buttons with another rule are passed
        // over.
        for (const ToolButtonInfo &b : Toolbar())
            if (b.command == Command(number) && b.rule == ButtonRule::Right)
                QCOMPARE(b.right, right);
    }

    // All rights and administrator status together, so no command can be refused, including 29 and
    // 30, which need an administrator.
    SignIn(AllRights(), true);
    // With this set, command 7 would take the stock-in from orders route instead of opening
    // FrmProductIn.
    Options().InFromPO = false;
    m_host->log.clear();
    DoIt(number);
    // value(0) gives an empty string for an empty log, so a command that records nothing counts as
    // not closing. Being first also proves that closing comes before opening.
    QCOMPARE(m_host->log.value(0) == QLatin1String("unload"), closes);
    if (!opens.isEmpty())
        QVERIFY2(m_host->log.contains(opens), qPrintable(m_host->log.join(u' ')));
}

void TestCommands::refusal_data()
{
    QTest::addColumn<int>("number");
    // Commands 20 to 28 refuse without a message; the other gated ones show exactly one. So 19
    // expects 1 message and 20 expects 0.
    QTest::addColumn<bool>("silent");
    // Every gated command, refused for a user who lacks only its right.
    for (const CommandInfo &c : Commands())
        if (c.right != 0)
            QTest::addRow("%d", int(c.command)) << int(c.command) << (int(c.command) >= 20 && int(c.command) <= 28);
}

void TestCommands::refusal()
{
    QFETCH(int, number);
    QFETCH(bool, silent);
    // Administrator status is granted so that the missing right is the only possible cause of
    // refusal. For command 44 the right is 5, so index 4 of the string becomes '0'.
    SignIn(Without(FindCommand(Command(number))->right), true);
    Options().InFromPO = false;
    m_host->log.clear();
    DoIt(number);
    // "unload" is allowed here, since a closing command closes the working windows before its
    // right is tested.
    QVERIFY2(!m_host->log.join(u' ').contains(QLatin1String(":")), qPrintable(m_host->log.join(u' ')));
    // Compaction opens no window and its "wait" has no colon, so it needs its own check.
    QVERIFY(!m_host->log.contains(QStringLiteral("wait")));
    QCOMPARE(m_program->dialogs.messages().size(), silent ? 0 : 1);
    if (!silent) {
        QCOMPARE(m_program->dialogs.messages().first().icon, platform::Icon::Critical);
        QVERIFY(m_program->dialogs.messages().first().text.endsWith(QStringLiteral("，") + GetText(6064)));
    }
}

void TestCommands::commandsClosedByRightsAreTheMenuItems()
{
    // Every right of positions 1 to 33 belongs to the command of its menu item.
    for (const RightInfo &r : Rights()) {
        if (r.position > MenuRightCount)
            continue;
        const CommandInfo *c = FindCommand(r.command);
        QVERIFY(c);
        // The reverse of table(): starts from the right and reaches the command, for example
        // position 4 to command 7 and back to 4.
        QCOMPARE(c->right, r.position);
        QCOMPARE(QLatin1String(c->menuItem), QLatin1String(r.menuItem));
    }
}

void TestCommands::outsideNumbersOnlySetTheIdleText()
{
    SignIn(AllRights(), true);
    // 0 and 48 lie just outside the numbers 1 to 47, 31 is the gap inside them, and -1 is a
    // negative number.
    for (int n : {0, 31, 48, -1}) {
        m_host->log.clear();
        DoIt(n);
        QVERIFY(m_host->log.isEmpty());
    }
    QCOMPARE(m_program->dialogs.calls.size(), 0);
}

void TestCommands::productInFollowsInFromPO()
{
    // Right 4 without right 33 while stock-in from orders was used last: closed, then refused.
    SignIn(Without(33));
    m_host->log.clear();
    Options().InFromPO = true;
    DoIt(7);
    // Command 7 closes the windows, then passes to command 47, which closes them again before
    // right 33 is tested. Hence two entries and no window.
    QCOMPARE(m_host->log, QStringList({QStringLiteral("unload"), QStringLiteral("unload")}));
    QCOMPARE(m_program->dialogs.messages().size(), 1);

    // The same user and number now open the plain stock-in window, since only right 4 counts.
    Options().InFromPO = false;
    m_host->log.clear();
    DoIt(7);
    QVERIFY(m_host->log.contains(QStringLiteral("child:FrmProductIn")));
}

void TestCommands::signOutClearsRightsBeforeTheDialog()
{
    SignIn(AllRights());
    CurrentUser().PasswordVerified = true;
    QVERIFY(HasRight(4));
    m_host->log.clear();
    // Starts as true so that the test fails if the dialog is never opened and the callback never
    // runs.
    bool rightDuringDialog = true;
    m_host->onOpen = [&](const QString &) { rightDuringDialog = HasRight(4) || HasRight(34); };
    DoIt(2);
    // The order is the rule: windows closed, the reduced rights shown, and only then the dialog,
    // so nothing stays available behind it.
    QCOMPARE(m_host->log, QStringList({QStringLiteral("unload"), QStringLiteral("rights"), QStringLiteral("modal:FrmLogin")}));
    QVERIFY(!rightDuringDialog);
    QVERIFY(!CurrentUser().LoggedIn);
    QVERIFY(!CurrentUser().PasswordVerified);
    // The name outlives the sign-out, unlike LoggedIn and PasswordVerified.
    QCOMPARE(CurrentUser().UserName, QStringLiteral("张三"));
}

void TestCommands::adminCommandsCloseThenRefuse()
{
    // Right 28 is held, so only the administrator requirement can refuse command 29.
    SignIn(AllRights(), false);
    m_host->open << QStringLiteral("FrmQIn");
    DoIt(29);
    QVERIFY(m_host->open.isEmpty());
    QVERIFY(!m_host->log.contains(QStringLiteral("modal:FrmSetUser")));
    QCOMPARE(m_program->dialogs.messages().size(), 1);
    QCOMPARE(m_program->dialogs.messages().first().icon, platform::Icon::Critical);
}

void TestCommands::autoBackupFolderOfferTestsTheOptionsRight()
{
    // An empty path is what makes command 37 offer to open the options.
    Options().AutoBacKupDBPath.clear();
    SignIn(Without(31));
    m_host->open << QStringLiteral("FrmQIn");
    m_program->dialogs.answer(platform::Answer::Yes);
    DoIt(37);
    QVERIFY(!m_host->log.contains(QStringLiteral("modal:FrmOptions")));
    QCOMPARE(m_program->dialogs.messages().size(), 2); // the offer, then the refusal

    SignIn(AllRights());
    m_program->dialogs.answer(platform::Answer::Yes);
    DoIt(37);
    QVERIFY(m_host->log.contains(QStringLiteral("modal:FrmOptions")));
    // Command 35 closes working windows when run by number, but the options reached through this
    // offer leave them open, so FrmQIn from the first half is still there.
    QVERIFY(!m_host->log.contains(QStringLiteral("unload")));
    QCOMPARE(m_host->open, QStringList{QStringLiteral("FrmQIn")});

    // The accepted offer above has already logged FrmOptions, so the log must be emptied before
    // checking that declining records nothing.
    m_host->log.clear();
    m_program->dialogs.answer(platform::Answer::No);
    DoIt(37);
    QVERIFY(m_host->log.isEmpty());
}

void TestCommands::compactionReportsOnlySuccess()
{
    SignIn(AllRights());
    for (bool done : {false, true}) {
        m_program->dialogs.calls.clear();
        m_host->log.clear();
        // The replacement writes to the host's log, which places the compaction between "wait" and
        // "/wait". ResetServices in init() removes it before the next test.
        Services().CompactDB = [&] {
            m_host->log << QStringLiteral("compact");
            return done;
        };
        DoIt(3);
        // The same sequence is expected for both results: a failed compaction must also take the
        // wait notice down.
        QCOMPARE(m_host->log, QStringList({QStringLiteral("wait"), QStringLiteral("compact"), QStringLiteral("/wait")}));
        QCOMPARE(m_program->dialogs.messages().size(), done ? 1 : 0);
    }
}

void TestCommands::labelWindowFollowsBarCodeKind()
{
    SignIn(AllRights());
    Options().BarCodeKind = QStringLiteral("1");
    DoIt(44);
    Options().BarCodeKind = QStringLiteral("0");
    DoIt(44);
    QVERIFY(m_host->log.contains(QStringLiteral("child:FrmPrintBarCode")));
    QVERIFY(m_host->log.contains(QStringLiteral("child:FrmPrintStoreCode")));
    // These take the kind as an argument, so the current option doesn't matter. Kind "0" gives
    // menu text 3812 and button text 3381; kind "1" gives the next number in each case.
    QCOMPARE(PrintBarCodeMenuText(QStringLiteral("0")), 3812);
    QCOMPARE(PrintBarCodeButtonText(QStringLiteral("0")), 3381);
    QCOMPARE(PrintBarCodeMenuText(QStringLiteral("1")), 3813);
    QCOMPARE(PrintBarCodeButtonText(QStringLiteral("1")), 3382);
}

void TestCommands::catalogueStaysBesideAWorkingWindow()
{
    SignIn(AllRights());
    DoIt(15);
    DoIt(20);
    QCOMPARE(m_host->open, QStringList({QStringLiteral("FrmQIn"), QStringLiteral("FrmSetProduct")}));
    // Command 16 closes both windows before opening its own, so the closing list has to name
    // FrmSetProduct too, although opening the catalogue closed nothing.
    DoIt(16);
    QCOMPARE(m_host->open, QStringList{QStringLiteral("FrmQOut")});
}

// Needs no GUI application, because windows go to the recording host and messages to the fixture's
// dialogs.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
