// The sign-in, password change and password re-entry windows, offscreen.
#include "core/common.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/password_digest.h"
#include "core/passwords.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/sign_in.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "core/ui/frm_change_psw.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_set_user.h"
#include "platform/list_grid.h"
#include "tests/core/sign_in_fixture.h"
#include "tests/support/grid_mouse.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Runs once the next modal dialog is up.
void WhenModal(std::function<void(QWidget *)> act)
{
    // The zero timer fires from the next event loop that runs, which is the one the modal dialog
    // starts. It therefore has to be queued before the click that opens the dialog, since that
    // click does not return until the dialog has closed.
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        // A failed check here returns from the lambda only; the failure is recorded and the test
        // function carries on.
        QVERIFY(w);
        act(w);
    });
}
} // namespace

// The tests share one temporary program and drive the real windows through their public child
// widgets. They then compare the global user record, the TB_USER rows and the recorded dialogs
// with what the action should have left. Users are added after init() has emptied the tables and
// before a FrmLogin is built, because the window fills its name list and remembered password while
// being constructed.
class TestSignInWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { m_p.reset(); }

    void firstRunSignsInWithTheInitialPasswordAndForcesAChange();
    void forcedChangeCancelledSignsNobodyIn();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void rememberedPasswordFillsTheBox();
    void passwordChangeSignsOut();
    void rememberedPasswordFollowsAChange_data();
    void rememberedPasswordFollowsAChange();
    void checkWindow_data();
    void checkWindow();

private:
    // Built once in initTestCase() and kept until the last test has run, so anything a test
    // changes in it has to be undone by init().
    std::unique_ptr<TempProgram> m_p;
};

void TestSignInWindows::initTestCase()
{
    m_p = std::make_unique<TempProgram>();
    // If this check fails, Qt Test runs none of the test functions, so they may rely on a prepared
    // program.
    QVERIFY(PrepareSignInProgram(*m_p));
}

// Runs before each test function and again before each of its data rows, so rows cannot see each
// other's users, options or messages.
void TestSignInWindows::init()
{
    db::Transaction tx(StockConnection());
    for (const char *t : {"TB_USER", "TB_CATEGORY", "TB_HANDLING", "TB_DEPARTMENT", "TB_MANUFACTURER", "TB_SUPPLIER",
                          "TB_UNIT", "TB_STORAGECONDITION", "TB_PRODUCT"})
        StockConnection().executeNative(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    tx.commit();
    ResetCurrentUser();
    ResetRights();
    ResetOptions();
    // Must come after ResetOptions(), which would otherwise be free to put the option back.
    Options().TipWhenLogin = false;
    // Cleared last, so that the message counts in the tests start at zero whatever the steps above
    // reported.
    m_p->dialogs.calls.clear();
}

void TestSignInWindows::firstRunSignsInWithTheInitialPasswordAndForcesAChange()
{
    FrmLogin w;
    QCOMPARE(w.windowTitle(), GetText(2801));
    // init() deleted all users, so this single name can only appear because building the window on
    // an empty user table provides one.
    QCOMPARE(w.CmbUserName->count(), 1); // the seeded administrator
    const QString admin = w.CmbUserName->itemText(0);
    QCOMPARE(w.CmbUserName->currentText(), admin);
    QCOMPARE(CurrentStatusText(), GetText(106));
    w.txtPassWord->setText(QStringLiteral("first-Pass"));
    w.CheRememberPSW->setChecked(true);
    // The click on CmdOK below blocks inside the forced change window, so the whole conversation
    // with that window is prepared here in advance.
    WhenModal([](QWidget *d) {
        auto *change = qobject_cast<FrmChangePSW *>(d);
        QVERIFY(change);
        // The initial password again is refused, then a new one is taken.
        change->TxtFileld[0]->setText(QStringLiteral("first-Pass"));
        // Box 0 takes the old password, box 1 the new one and box 2 its repetition.
        change->TxtFileld[1]->setText(QStringLiteral("first-Pass"));
        change->TxtFileld[2]->setText(QStringLiteral("first-Pass"));
        change->CmdCHPW->click();
        QVERIFY(change->isVisible());
        // Box 0 is not filled again: this refusal leaves the old password standing, unlike a wrong
        // old password, which empties that box (see passwordChangeSignsOut).
        change->TxtFileld[1]->setText(QStringLiteral("lab-2026"));
        change->TxtFileld[2]->setText(QStringLiteral("lab-2026"));
        change->CmdCHPW->click();
    });
    w.show();
    w.CmdOK->click();
    // By now both windows are closed: accepting the new password also completes the sign-in that
    // was waiting for it.
    QVERIFY(!w.isVisible());
    QVERIFY(CurrentUser().LoggedIn);
    QCOMPARE(CurrentUser().UserName, admin);
    // The record holds the digest of the new password, so it was updated after the first check
    // against the initial one.
    QCOMPARE(CurrentUser().PassWord, GetMD5(QStringLiteral("lab-2026")));
    QVERIFY(HasRight(28));
    const QStringList texts = [&] {
        QStringList t;
        for (const auto &c : m_p->dialogs.messages())
            t << c.text;
        return t;
    }();
    // Compares the complete list, so an extra message or a different order fails too.
    QCOMPARE(texts, (QStringList{GetText(2510), GetText(2511)}));
    // The new password is the one remembered, and never in the clear.
    QCOMPARE(RememberedPasswordFor(admin), QStringLiteral("lab-2026"));
    QVERIFY(!FirstCell(QStringLiteral("SELECT RememberPSW FROM TB_USER")).contains(QStringLiteral("lab")));
    QCOMPARE(CheckSignIn(admin, QStringLiteral("first-Pass")).result, SignInResult::WrongPassword);
}

// The password itself is accepted here, yet cancelling the change must undo the sign-in: the login
// window stays open, the user record is still blank with UserID 0, and the password has to be
// typed again.
void TestSignInWindows::forcedChangeCancelledSignsNobodyIn()
{
    FrmLogin w;
    w.txtPassWord->setText(QStringLiteral("first-Pass"));
    WhenModal([](QWidget *d) { qobject_cast<FrmChangePSW *>(d)->CmdCancel->click(); });
    w.show();
    w.CmdOK->click();
    QVERIFY(w.isVisible());
    QVERIFY(!CurrentUser().LoggedIn);
    QCOMPARE(CurrentUser().UserID, 0);
    QVERIFY(w.txtPassWord->text().isEmpty());
}

// The message column holds the text number expected, or 0 where the text is not looked up by
// number but searched for a phrase. A name of two blanks counts as no name, and "ANNA" does not
// match "anna", so it gets the same answer 109 as a discontinued user.
void TestSignInWindows::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("message");
    QTest::newRow("no name") << "  " << "pw" << 107;
    QTest::newRow("no password") << "anna" << "" << 108;
    QTest::newRow("wrong case") << "ANNA" << "pw" << 109;
    QTest::newRow("discontinued") << "gone" << "pw" << 109;
    QTest::newRow("wrong password") << "anna" << "px" << 110;
    QTest::newRow("double-byte password") << "anna" << "密码" << 0;
}

void TestSignInWindows::refusalsChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, message);
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    AddUser(2, QStringLiteral("bert"), QStringLiteral("b"));
    // The last argument marks the user as discontinued, which is why the list below holds two
    // names and not three.
    AddUser(3, QStringLiteral("gone"), QStringLiteral("pw"), true);
    // Bert signed in before and signed out.
    TakeSignedInUser(CheckSignIn(QStringLiteral("bert"), QStringLiteral("b")).user);
    CurrentUser().LoggedIn = false;
    // A copy, taken while the record still carries bert's UserID 2 and digest. Starting from a
    // blank record would not show whether a refusal overwrites or clears it.
    const CurrentUserRecord before = CurrentUser();
    FrmLogin w;
    QCOMPARE(w.CmbUserName->count(), 2); // active users only
    // Typed as free text, because the names under test include ones that are not in the list.
    w.CmbUserName->setEditText(name);
    w.txtPassWord->setText(password);
    w.show();
    w.CmdOK->click();
    QVERIFY(w.isVisible());
    // One refusal gives exactly one message; a second box on top of the first would fail here.
    QCOMPARE(m_p->dialogs.messages().size(), 1);
    const platform::DialogCall shown = m_p->dialogs.messages().first();
    if (message) {
        QCOMPARE(shown.text, GetText(message));
        // Just 109, the unknown name, is shown as a warning. A wrong password, 110, comes with the
        // information icon like the missing entries 107 and 108.
        QCOMPARE(shown.icon, message == 109 ? platform::Icon::Warning : platform::Icon::Information);
        QCOMPARE(shown.title, GetText(5128));
    } else {
        QVERIFY2(shown.text.contains(QStringLiteral("双字节")), qPrintable(shown.text)); // the error box, in words
    }
    QCOMPARE(CurrentUser().UserID, before.UserID);
    QCOMPARE(CurrentUser().PassWord, before.PassWord);
    QVERIFY(!CurrentUser().LoggedIn);
}

void TestSignInWindows::rememberedPasswordFillsTheBox()
{
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    AddUser(2, QStringLiteral("bert"), QStringLiteral("b"));
    StoreRememberedPassword(2, QStringLiteral("b"));
    StockConnection().execute(QStringLiteral("UPDATE TB_USER SET RememberPSW = 'pw' WHERE UserID = 1")); // old clear form
    // Has to be set before the window is built, since the constructor picks the name and fills in
    // the password from it.
    Options().LastUser = QStringLiteral("bert");
    FrmLogin w;
    QCOMPARE(w.CmbUserName->currentText(), QStringLiteral("bert"));
    QCOMPARE(w.txtPassWord->text(), QStringLiteral("b"));
    QVERIFY(w.CheRememberPSW->isChecked());
    // The lookup follows every edit and wants the full name: "ann" matches nobody, so bert's
    // password and tick must disappear, and one more letter brings up anna's.
    w.CmbUserName->setEditText(QStringLiteral("ann"));
    QVERIFY(w.txtPassWord->text().isEmpty());
    QVERIFY(!w.CheRememberPSW->isChecked());
    w.CmbUserName->setEditText(QStringLiteral("anna"));
    QCOMPARE(w.txtPassWord->text(), QStringLiteral("pw"));
    // Signing in with the box unticked forgets it.
    w.CheRememberPSW->setChecked(false);
    w.show();
    w.CmdOK->click();
    QVERIFY(CurrentUser().LoggedIn);
    // A null and an empty string compare equal in Qt, so either form of a cleared column passes.
    QCOMPARE(FirstCell(QStringLiteral("SELECT RememberPSW FROM TB_USER WHERE UserID = 1")), QString());
}

void TestSignInWindows::passwordChangeSignsOut()
{
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    TakeSignedInUser(CheckSignIn(QStringLiteral("anna"), QStringLiteral("pw")).user);
    // Set by hand so that the check at the end can show the sign-out clearing it.
    CurrentUser().PasswordVerified = true;
    FrmChangePSW w;
    w.TxtFileld[0]->setText(QStringLiteral("bad"));
    w.TxtFileld[1]->setText(QStringLiteral("n1"));
    w.TxtFileld[2]->setText(QStringLiteral("n1"));
    w.show();
    w.CmdCHPW->click();
    QVERIFY(w.TxtFileld[0]->text().isEmpty());
    QCOMPARE(w.TxtFileld[1]->text(), QStringLiteral("n1")); // the new boxes keep their text
    w.TxtFileld[0]->setText(QStringLiteral("pw"));
    // Only the old password was typed again; the second attempt succeeds with the new ones kept
    // from the first.
    w.CmdCHPW->click();
    QVERIFY(!w.isVisible());
    // Takes the last message, so whatever the wrong first attempt reported does not matter. The
    // text differs from those of the forced change during sign-in.
    QCOMPARE(m_p->dialogs.messages().last().text, GetText(2509));
    QVERIFY(!CurrentUser().LoggedIn); // command 2 signed him out
    QVERIFY(!CurrentUser().PasswordVerified);
    // Signing out keeps the rest of the record, here with the digest already replaced by the new
    // one.
    QCOMPARE(CurrentUser().PassWord, GetMD5(QStringLiteral("n1")));
}

void TestSignInWindows::rememberedPasswordFollowsAChange_data()
{
    QTest::addColumn<bool>("byTheUser");
    QTest::newRow("own change") << true;
    QTest::newRow("users editor") << false;
}

// Both users remember their passwords; one changes his own, or the administrator sets bert's. The
// next sign-in fills in no old password and the remembered box works.
void TestSignInWindows::rememberedPasswordFollowsAChange()
{
    QFETCH(bool, byTheUser);
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    AddUser(2, QStringLiteral("bert"), QStringLiteral("b"));
    StoreRememberedPassword(1, QStringLiteral("pw"));
    StoreRememberedPassword(2, QStringLiteral("b"));
    const QString who = byTheUser ? QStringLiteral("anna") : QStringLiteral("bert");
    TakeSignedInUser(CheckSignIn(QStringLiteral("anna"), QStringLiteral("pw")).user);
    ApplyRights();
    if (byTheUser) {
        // The window lives in this block and is destroyed before the login window is built.
        FrmChangePSW change;
        change.show();
        QTest::keyClicks(change.TxtFileld[0], QStringLiteral("pw"));
        QTest::keyClicks(change.TxtFileld[1], QStringLiteral("n1"));
        QTest::keyClicks(change.TxtFileld[2], QStringLiteral("n1"));
        QTest::mouseClick(change.CmdCHPW, Qt::LeftButton);
        QVERIFY(!CurrentUser().LoggedIn);
    } else {
        FrmSetUser users;
        users.show();
        int row = 1;
        // Looks for the name in column 1, starting at row 1. The check after the loop catches
        // running off the end before the click uses the row.
        while (row < users.GridShow->Rows() && users.GridShow->TextMatrix(row, 1) != who)
            ++row;
        QVERIFY(row < users.GridShow->Rows());
        clickCell(users.GridShow, row, 1);
        QTest::keyClicks(users.TxtUserSet[1], QStringLiteral("b2"));
        QTest::mouseClick(users.CmdSet[1], Qt::LeftButton);
        // Typing adds to whatever the box holds, so this also shows that it held nothing else when
        // the new password was entered.
        QCOMPARE(CheckSignIn(who, QStringLiteral("b2")).result, SignInResult::Ok);
    }
    // Anna's own remembered password stays hers when the editor changed bert's.
    if (!byTheUser)
        QCOMPARE(RememberedPasswordFor(QStringLiteral("anna")), QStringLiteral("pw"));

    Options().LastUser = who;
    FrmLogin w;
    w.show();
    // The two ways differ on purpose: a user's own change carries the remembered password over to
    // "n1", while a change in the editor drops it, leaving box and tick empty.
    if (byTheUser) {
        QCOMPARE(w.txtPassWord->text(), QStringLiteral("n1"));
        QVERIFY(w.CheRememberPSW->isChecked());
    } else {
        QVERIFY(w.txtPassWord->text().isEmpty());
        QVERIFY(!w.CheRememberPSW->isChecked());
        QTest::keyClicks(w.txtPassWord, QStringLiteral("b2"));
        w.CheRememberPSW->setFocus();
        // Space toggles the box that has the focus, as a user at the keyboard would do it.
        QTest::keyClick(w.CheRememberPSW, Qt::Key_Space);
        QVERIFY(w.CheRememberPSW->isChecked());
    }
    QTest::mouseClick(w.CmdOK, Qt::LeftButton);
    QVERIFY(CurrentUser().LoggedIn);
    // In the editor case nothing above signs anna out, so it is the name and not LoggedIn that
    // proves bert got in.
    QCOMPARE(CurrentUser().UserName, who);
    QCOMPARE(RememberedPasswordFor(who), byTheUser ? QStringLiteral("n1") : QStringLiteral("b2"));
}

// Cancel leaves the user unverified even with the right password. Closing the window by its frame
// counts as confirming: " pw " is trimmed and accepted.
void TestSignInWindows::checkWindow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("verified");
    QTest::newRow("ok") << "pw" << "ok" << true;
    QTest::newRow("wrong") << "px" << "ok" << false;
    QTest::newRow("cancel") << "pw" << "cancel" << false;
    QTest::newRow("close box") << " pw " << "close" << true;
}

void TestSignInWindows::checkWindow()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(bool, verified);
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    TakeSignedInUser(CheckSignIn(QStringLiteral("anna"), QStringLiteral("pw")).user);
    FrmCheckPSW w;
    // As default button it is also what Enter presses in this dialog.
    QVERIFY(w.CmdCHPW->isDefault());
    w.show();
    w.TxtFileld->setText(typed);
    if (how == QLatin1String("ok"))
        w.CmdCHPW->click();
    else if (how == QLatin1String("cancel"))
        w.CmdCancel->click();
    else
        w.close();
    QCOMPARE(CurrentUser().PasswordVerified, verified);
}

// Widgets need a full QApplication, which this macro creates. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSignInWindows)
#include "tst_sign_in_windows.moc"
