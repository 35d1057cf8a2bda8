// The users and rights editor, offscreen.
#include "db/data_access.h"
#include "core/password_digest.h"
#include "core/rights.h"
#include "core/sign_in.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "core/ui/frm_set_user.h"
#include "platform/list_grid.h"
#include "tests/support/fixture.h"
#include "tests/support/grid_mouse.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Gives the first cell of the result as text. A result without rows yields an empty string,
// because value(0) on an empty list returns a default value, so a missing user shows up as a
// failed comparison and not as a crash.
QString Col(const QString &sql) { return StockConnection().query(sql).rows.value(0).value(0).toString(); }

// Searches column 1 for an exact, case-sensitive name. The search starts at 1 because row 0 holds
// the headings, and -1 means the name is not listed.
int RowOf(platform::ListGrid *grid, const QString &name)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 1) == name)
            return r;
    return -1;
}
} // namespace

// Drives the editor window through its own widgets and then checks the outcome in three places:
// the widgets, the TB_USER rows and the rights in force. All cases share one program folder; init
// puts the two users back and signs anna in, so each case starts from the same state.
class TestSetUserWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { m_p.reset(); }

    void captionsAndList();
    void clickPicksTheUser();
    void addEditAndDelete();
    void ownRecordKeepsTheEditorsRights();
    void escapeCloses();

private:
    void click(FrmSetUser &w, const QString &name);
    std::unique_ptr<TempProgram> m_p;
};

void TestSetUserWindow::initTestCase()
{
    m_p = std::make_unique<TempProgram>();
    m_p->makeRealTexts();
    m_p->makeStockOfVersion(QStringLiteral("80"));
}

void TestSetUserWindow::init()
{
    // The table is emptied so that ids are predictable: anna is 1, bert is 2, and addEditAndDelete
    // expects the next user to get 3.
    StockConnection().executeNative(QStringLiteral("DELETE FROM TB_USER"));
    // One character for each of the 35 rights. Right n stands at position n counted from 1, so its
    // check box has index n - 1.
    const QString all(35, QLatin1Char('1'));
    // The two booleans are SuperUser and Discontinued, in that order. The digest and the last
    // value are filled on purpose: the empty-cell checks in captionsAndList would prove nothing
    // with empty columns.
    StockConnection().execute(QStringLiteral("INSERT INTO TB_USER VALUES (1, 'anna', ?, ?, True, False, 'x')"),
                              {GetMD5(QStringLiteral("pw")), all});
    StockConnection().execute(QStringLiteral("INSERT INTO TB_USER VALUES (2, 'bert', ?, '0101', False, True, Null)"),
                              {GetMD5(QStringLiteral("b"))});
    // The signed-in user and the rights are global and outlive a case, and
    // ownRecordKeepsTheEditorsRights cuts anna's down. They are reset first, then taken from the
    // fresh row; ApplyRights comes last because it works from the current user.
    ResetCurrentUser();
    ResetRights();
    TakeSignedInUser(CheckSignIn(QStringLiteral("anna"), QStringLiteral("pw")).user);
    ApplyRights();
    m_p->dialogs.calls.clear();
}

void TestSetUserWindow::click(FrmSetUser &w, const QString &name)
{
    const int row = RowOf(w.GridShow, name);
    // Refuses both -1 and the heading row. A failure returns from this helper alone; the calling
    // case runs on, though Qt Test still marks it as failed.
    QVERIFY(row > 0);
    clickCell(w.GridShow, row, 1);
}

void TestSetUserWindow::captionsAndList()
{
    FrmSetUser w;
    QCOMPARE(w.windowTitle(), GetText(3201));
    QCOMPARE(w.CheUserRight[0]->text(), GetText(3212));
    // Text numbers do not run in step with the index: 3212 + 27 would be 3239, but box 27 carries
    // text 3237.
    QCOMPARE(w.CheUserRight[27]->text(), GetText(3237));
    QCOMPARE(w.CheUserRight[31]->text(), QStringLiteral("修改发票号"));
    QCOMPARE(w.CheUserRight[34]->text(), QStringLiteral("重组订单"));
    // The frame title shows the mode: text 3240 on opening, 3241 once a user has been picked.
    QCOMPARE(w.FamSet->title(), GetText(3240));
    // CmdSet[2] deletes, and no user is picked yet.
    QVERIFY(!w.CmdSet[2]->isEnabled());
    // Name order; neither the digest nor the remembered password reaches a cell.
    QCOMPARE(w.GridShow->Rows(), 3);
    QCOMPARE(w.GridShow->TextMatrix(1, 1), QStringLiteral("anna"));
    for (int r = 1; r < 3; ++r) {
        QCOMPARE(w.GridShow->TextMatrix(r, 2), QString());
        QCOMPARE(w.GridShow->TextMatrix(r, 6), QString());
    }
    // These columns are hidden by a width of 0, so their cells still exist and can be read.
    for (int c : {0, 2, 3, 6})
        QCOMPARE(w.GridShow->ColWidth(c), 0);
    QCOMPARE(w.GridShow->ColWidth(1), 1200);
    QCOMPARE(w.GridShow->TextMatrix(0, 4), GetText(3204));
}

void TestSetUserWindow::clickPicksTheUser()
{
    FrmSetUser w;
    w.show();
    w.TxtUserSet[1]->setText(QStringLiteral("typed"));
    click(w, QStringLiteral("bert"));
    QCOMPARE(w.TxtUserSet[0]->text(), QStringLiteral("bert"));
    QCOMPARE(w.TxtUserSet[1]->text(), QStringLiteral("typed")); // a click keeps the password box
    QVERIFY(!w.CheSuperUser->isChecked());
    QVERIFY(w.CheDiscontinued->isChecked());
    // A short rights string shows its own positions, the rest unticked.
    QVERIFY(!w.CheUserRight[0]->isChecked());
    // bert holds '0101', so the second and fourth characters tick the boxes with index 1 and 3.
    // Index 34 lies beyond the string and counts as not held.
    QVERIFY(w.CheUserRight[1]->isChecked());
    QVERIFY(w.CheUserRight[3]->isChecked());
    QVERIFY(!w.CheUserRight[34]->isChecked());
    QCOMPARE(w.FamSet->title(), GetText(3241));
    QVERIFY(!w.AddMode);
    QVERIFY(w.CmdSet[2]->isEnabled());
    click(w, QStringLiteral("anna"));
    QVERIFY(!w.CmdSet[2]->isEnabled()); // never one's own record
    // CmdSet[0] starts a new user: it switches to add mode and empties the name box.
    w.CmdSet[0]->click();
    QVERIFY(w.AddMode);
    QVERIFY(w.TxtUserSet[0]->text().isEmpty());
}

void TestSetUserWindow::addEditAndDelete()
{
    FrmSetUser w;
    w.show();
    // The spaces are meant to be cut off: the checks below look for plain 'carl'.
    w.TxtUserSet[0]->setText(QStringLiteral(" carl "));
    w.TxtUserSet[1]->setText(QStringLiteral("c1"));
    w.QxAllSel(true);
    // Box 2 stands for right 3, so the third character of the saved string becomes 0 and the
    // others stay 1.
    w.CheUserRight[2]->setChecked(false);
    w.CmdSet[1]->click();
    QCOMPARE(CheckSignIn(QStringLiteral("carl"), QStringLiteral("c1")).user.UserRight,
             QStringLiteral("11011111111111111111111111111111111"));
    QCOMPARE(Col(QStringLiteral("SELECT UserID FROM TB_USER WHERE UserName = 'carl'")), QStringLiteral("3"));
    QVERIFY(w.AddMode);
    // Three users and the heading row.
    QCOMPARE(w.GridShow->Rows(), 4);
    // Edit bert: no password typed keeps his.
    click(w, QStringLiteral("bert"));
    // bert starts out discontinued, and CheckSignIn does not find discontinued users. His sign-in
    // below therefore proves that the flag was saved as well as that the old digest was kept.
    w.CheDiscontinued->setChecked(false);
    w.CmdSet[1]->click();
    QCOMPARE(CheckSignIn(QStringLiteral("bert"), QStringLiteral("b")).result, SignInResult::Ok);
    // Delete carl after the question.
    click(w, QStringLiteral("carl"));
    // The answer has to be waiting before the click, because the question is asked while the click
    // is being handled.
    m_p->dialogs.answer(platform::Answer::Yes);
    w.CmdSet[2]->click();
    QCOMPARE(Col(QStringLiteral("SELECT Count(*) FROM TB_USER")), QStringLiteral("2"));
    QCOMPARE(w.GridShow->Rows(), 3);
}

void TestSetUserWindow::ownRecordKeepsTheEditorsRights()
{
    FrmSetUser w;
    w.show();
    click(w, QStringLiteral("anna"));
    w.CheSuperUser->setChecked(false);
    w.CheDiscontinued->setChecked(true);
    w.QxAllSel(false);
    w.CmdSet[1]->click();
    // Read back from the table. 'pw' still works because the password box was left empty.
    const UserRow me = CheckSignIn(QStringLiteral("anna"), QStringLiteral("pw")).user;
    QVERIFY(me.SuperUser);
    QVERIFY(!me.Discontinued);
    QVERIFY(RightHeld(me.UserRight, 28));
    // HasRight looks at the rights in force, so these two checks show that the save applied anna's
    // new rights without a new sign-in. Right 28 is the one this editor itself needs.
    QVERIFY(!HasRight(1));
    QVERIFY(HasRight(28));
}

void TestSetUserWindow::escapeCloses()
{
    FrmSetUser w;
    w.show();
    w.TxtUserSet[0]->setFocus();
    // The key goes to a text box and not to the window, so the window must close even when a child
    // has the focus.
    QTest::keyClick(w.TxtUserSet[0], Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestSetUserWindow)
#include "tst_set_user_window.moc"
