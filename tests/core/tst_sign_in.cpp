// Sign-in rules: first-run seeding, the name and password check, the remembered password, the
// password change and re-entry, and saving and deleting users.
#include "core/common.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/password_digest.h"
#include "core/passwords.h"
#include "core/remembered_password.h"
#include "core/rights.h"
#include "db/schema.h"
#include "core/sign_in.h"
#include "core/texts.h"
#include "core/user_admin.h"
#include "core/user_state.h"
#include "tests/core/sign_in_fixture.h"
#include "tests/support/recording_host.h"

#include <QTest>

// Exercises the sign-in and user-administration functions without a window, on real tables in one
// temporary program. A case usually adds users with AddUser, signs one in through signInAs, calls
// the function under test and reads the outcome back from TB_USER, through CheckSignIn or from
// CurrentUser(). The signed-in user, the rights and the shell host are global, so init resets the
// first two and cleanup removes the host. Dialog answers are queued beforehand and messages are
// recorded, so nothing waits for input.
class TestSignIn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { m_p.reset(); }

    void seedingWritesTheFirstUserAndSamples();
    void seedingSkipsATableWithRows();
    void failedSeedingLeavesTheTableEmpty();
    void signInCheck_data();
    void signInCheck();
    void rememberedPasswordIsProtected();
    void rememberedPasswordForms_data();
    void rememberedPasswordForms();
    void changePassword_data();
    void changePassword();
    void changeRefusesTheInitialPasswordWhenForced();
    void reentryIsAskedOncePerSignIn();
    void reentryWithADoubleBytePasswordFails();
    void saveUser_data();
    void saveUser();
    void ownRecordStaysAnActiveAdministrator();
    void deleteUser_data();
    void deleteUser();

private:
    void signInAs(int id);
    std::unique_ptr<TempProgram> m_p;
};

// One program folder for all cases (keying new files is slow); each case starts on empty tables.
void TestSignIn::initTestCase()
{
    m_p = std::make_unique<TempProgram>();
    // A failure here makes Qt Test skip all the cases, which could not run without the program.
    QVERIFY(PrepareSignInProgram(*m_p));
}

void TestSignIn::init()
{
    db::Transaction tx(StockConnection());
    // DB_VERSION keeps its row, so the stock still carries its version after the clearing. The
    // other tables are emptied in one transaction and take effect together at the commit.
    for (const schema::Table &t : schema::StockTables())
        if (t.name != QLatin1String("DB_VERSION"))
            StockConnection().executeNative(QStringLiteral("DELETE FROM [%1]").arg(t.name));
    tx.commit();
    ResetCurrentUser();
    ResetRights();
    m_p->dialogs.calls.clear();
}

// The host is a local variable of the case that sets it. Qt Test calls cleanup even after a failed
// check, so the global pointer does not outlive the object.
void TestSignIn::cleanup() { SetShellHost(nullptr); }

// Signs a user in by the same steps as init of the user editor's test: check, take over, apply
// rights. It works for active users whose password is "pw". An unknown id gives an empty name,
// which CheckSignIn reports as EmptyName, so the comparison fails.
void TestSignIn::signInAs(int id)
{
    const db::ResultSet rs =
        StockConnection().query(QStringLiteral("SELECT UserName FROM TB_USER WHERE UserID = ?"), {id});
    const SignInCheck check = CheckSignIn(rs.rows.value(0).value(0).toString(), QStringLiteral("pw"));
    // A failure leaves this helper alone; the case goes on with nobody newly signed in.
    QCOMPARE(check.result, SignInResult::Ok);
    TakeSignedInUser(check.user);
    ApplyRights();
}

void TestSignIn::seedingWritesTheFirstUserAndSamples()
{
    QVERIFY(SeedFirstRun(ReadInstalledAdminPassword(m_p->path())));
    const db::ResultSet user = StockConnection().query(
        QStringLiteral("SELECT UserName, [PassWord], UserRight, SuperUser, Discontinued FROM TB_USER"));
    // Comes before the indexed reads below, which need a first row.
    QCOMPARE(user.rows.size(), 1);
    QCOMPARE(user.rows[0][1].toString(), GetMD5(QStringLiteral("first-Pass")));
    // One character for each of the 35 rights.
    QCOMPARE(user.rows[0][2].toString().size(), 35);
    QVERIFY(RightHeld(user.rows[0][2].toString(), RightSetUser));
    QVERIFY(user.rows[0][3].toBool());
    QVERIFY(!user.rows[0][4].toBool());
    // The expected number of sample rows in each table. A change to the seeding data has to be
    // followed here.
    const QList<QPair<const char *, int>> counts = {{"TB_CATEGORY", 4}, {"TB_HANDLING", 2}, {"TB_DEPARTMENT", 4},
                                                    {"TB_MANUFACTURER", 3}, {"TB_SUPPLIER", 1}, {"TB_UNIT", 3},
                                                    {"TB_STORAGECONDITION", 4}, {"TB_PRODUCT", 2}};
    for (const auto &[table, n] : counts)
        QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table)).toInt(), n);
    // The seeded administrator signs in with the installation's password, and only with it.
    const QString name = user.rows[0][0].toString();
    QCOMPARE(CheckSignIn(name, QStringLiteral(" first-Pass ")).result, SignInResult::Ok);
    // A password of one space is wrong, not empty: it is trimmed and compared like any other. A
    // box with no characters at all gives EmptyPassword.
    QCOMPARE(CheckSignIn(name, QStringLiteral(" ")).result, SignInResult::WrongPassword);
    QVERIFY(IsInitialPassword(QStringLiteral("first-Pass ")));
}

void TestSignIn::seedingSkipsATableWithRows()
{
    // The last argument makes the user discontinued, so even a table with nobody able to sign in
    // counts as filled.
    AddUser(5, QStringLiteral("old"), QStringLiteral("x"), true);
    QVERIFY(!SeedFirstRun(QStringLiteral("first-Pass")));
    QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_USER")), QStringLiteral("1"));
    // The samples go in together with the first user or not at all.
    QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_CATEGORY")), QStringLiteral("0"));
}

void TestSignIn::failedSeedingLeavesTheTableEmpty()
{
    // A sample row that clashes with one already there fails half-way through the seeding.
    StockConnection().execute(QStringLiteral("INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (2, 'X', 'X')"));
    // The clash comes after other rows have been written, so the zero counts below prove that the
    // whole seeding is rolled back.
    QVERIFY_THROWS_EXCEPTION(AppError, SeedFirstRun(QStringLiteral("first-Pass")));
    QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_USER")), QStringLiteral("0"));
    QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_CATEGORY")), QStringLiteral("0"));
    StockConnection().execute(QStringLiteral("DELETE * FROM TB_UNIT"));
    // Once the clashing row is gone the seeding succeeds, which shows that the failed attempt left
    // nothing behind to block it.
    QVERIFY(SeedFirstRun(QStringLiteral("first-Pass")));
}

void TestSignIn::signInCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("userId");
    const int ok = int(SignInResult::Ok), none = int(SignInResult::NoSuchUser), wrong = int(SignInResult::WrongPassword);
    QTest::newRow("exact") << "anna" << "pw" << ok << 1;
    QTest::newRow("spaces around") << "  anna " << " pw  " << ok << 1;
    // The id is still filled in for a wrong password, because the user was found.
    QTest::newRow("wrong password") << "anna" << "PW" << wrong << 1;
    // Sign-in names are compared with letter case, so "ANNA" matches neither "anna" nor "Anna",
    // while the next row finds the second of the two.
    QTest::newRow("other letter case") << "ANNA" << "pw" << none << 0;
    QTest::newRow("case twin") << "Anna" << "twin" << ok << 2;
    // A discontinued user gives the same answer as an unknown one, even with the right password.
    QTest::newRow("discontinued") << "gone" << "pw" << none << 0;
    QTest::newRow("unknown") << "nobody" << "pw" << none << 0;
    QTest::newRow("quotes") << "O'Brien \"B\"" << "pw" << ok << 4;
    // The three spaces trim to an empty password, which is what this user has. Without any
    // character the last row stops earlier, with EmptyPassword.
    QTest::newRow("spaces-only password") << "blank" << "   " << ok << 5;
    QTest::newRow("blank name") << " " << "pw" << int(SignInResult::EmptyName) << 0;
    QTest::newRow("empty password") << "blank" << "" << int(SignInResult::EmptyPassword) << 0;
}

void TestSignIn::signInCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, result);
    QFETCH(int, userId);
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    AddUser(2, QStringLiteral("Anna"), QStringLiteral("twin"));
    AddUser(3, QStringLiteral("gone"), QStringLiteral("pw"), true);
    AddUser(4, QStringLiteral("O'Brien \"B\""), QStringLiteral("pw"));
    AddUser(5, QStringLiteral("blank"), QString());
    const SignInCheck check = CheckSignIn(name, password);
    QCOMPARE(int(check.result), result);
    QCOMPARE(check.user.UserID, userId);
    QCOMPARE(CurrentUser().LoggedIn, false); // the check alone changes nobody
}

void TestSignIn::rememberedPasswordIsProtected()
{
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    StoreRememberedPassword(1, QStringLiteral("secret-1"));
    // No WHERE is needed, as there is one user.
    const QString stored = FirstCell(QStringLiteral("SELECT RememberPSW FROM TB_USER"));
    QVERIFY(!stored.contains(QStringLiteral("secret")));
    // A protected value is longer than the password itself and still has to fit the column.
    QVERIFY(stored.size() <= RememberPSWWidth);
    // This lookup ignores letter case, unlike CheckSignIn, which would not find "ANNA".
    QCOMPARE(RememberedPasswordFor(QStringLiteral("ANNA")), QStringLiteral("secret-1"));
    // Each store gives another text.
    StoreRememberedPassword(1, QStringLiteral("secret-1"));
    QVERIFY(FirstCell(QStringLiteral("SELECT RememberPSW FROM TB_USER")) != stored);
    // Another installation's key opens nothing.
    QCOMPARE(RevealRememberedPassword(stored, QStringLiteral("other")), QString());
    // Storing an empty password clears the field, so nothing is offered afterwards.
    StoreRememberedPassword(1, QString());
    QCOMPARE(FirstCell(QStringLiteral("SELECT RememberPSW FROM TB_USER")), QString());
    QCOMPARE(RememberedPasswordFor(QStringLiteral("anna")), QString());
}

void TestSignIn::rememberedPasswordForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("revealed");
    // Text without the leading mark is taken as a password stored in clear and returned as it is.
    QTest::newRow("old clear value") << "oldpass" << "oldpass";
    QTest::newRow("empty") << "" << "";
    // Text that has the mark but cannot be opened gives an empty string. The stored text itself
    // must not come back as if it were a password.
    QTest::newRow("damaged") << QStringLiteral("\u203B1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") << "";
    QTest::newRow("not base64") << QStringLiteral("\u203B1:%%%") << "";
}

void TestSignIn::rememberedPasswordForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, revealed);
    QCOMPARE(RevealRememberedPassword(stored, TempProgram::password()), revealed);
}

void TestSignIn::changePassword_data()
{
    QTest::addColumn<QString>("oldPw");
    QTest::addColumn<QString>("newPw");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("signsInWith");
    const int changed = int(ChangePasswordResult::Changed);
    QTest::newRow("changed") << "pw" << "new" << "new" << changed << "new";
    // The three passwords are trimmed before they are compared, so " new " and "new" agree.
    QTest::newRow("spaces differ only") << " pw" << " new " << "new" << changed << "new";
    // Two spaces and one space both trim to nothing and agree, so this is accepted as a change to
    // an empty password. A box without any character, as in the next row, is Incomplete.
    QTest::newRow("spaces only") << "pw" << "  " << " " << changed << " ";
    QTest::newRow("empty box") << "pw" << "new" << "" << int(ChangePasswordResult::Incomplete) << "pw";
    QTest::newRow("confirmation differs") << "pw" << "new" << "neW" << int(ChangePasswordResult::ConfirmationDiffers)
                                          << "pw";
    QTest::newRow("wrong old") << "PW" << "new" << "new" << int(ChangePasswordResult::WrongOldPassword) << "pw";
}

void TestSignIn::changePassword()
{
    QFETCH(QString, oldPw);
    QFETCH(QString, newPw);
    QFETCH(QString, confirm);
    QFETCH(int, result);
    QFETCH(QString, signsInWith);
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    StoreRememberedPassword(1, QStringLiteral("pw"));
    signInAs(1);
    QCOMPARE(int(ChangePassword(1, oldPw, newPw, confirm)), result);
    // In the rows that refuse the change signsInWith is "pw", so the same checks prove that the
    // old password still works, in the table and in CurrentUser.
    QCOMPARE(CheckSignIn(QStringLiteral("anna"), signsInWith).result, SignInResult::Ok);
    QCOMPARE(CurrentUser().PassWord, GetMD5(signsInWith.trimmed()));
    // The remembered password follows a change (the one of spaces only is not remembered), kept
    // protected.
    QCOMPARE(RememberedPasswordFor(QStringLiteral("anna")), signsInWith.trimmed());
    // The guard is needed because contains() is true for an empty string, so the row with spaces
    // alone would fail here.
    if (result == int(ChangePasswordResult::Changed) && !signsInWith.trimmed().isEmpty())
        QVERIFY(!FirstCell(QStringLiteral("SELECT RememberPSW FROM TB_USER")).contains(signsInWith.trimmed()));
}

void TestSignIn::changeRefusesTheInitialPasswordWhenForced()
{
    AddUser(1, QStringLiteral("admin"), QStringLiteral("first-Pass"));
    // The last argument turns the forced change on. The old password is right and both new ones
    // agree, so the refusal can come from the initial password alone.
    QCOMPARE(ChangePassword(1, QStringLiteral("first-Pass"), QStringLiteral("first-Pass"), QStringLiteral("first-Pass"), true),
             ChangePasswordResult::StillInitial);
    QCOMPARE(ChangePassword(1, QStringLiteral("first-Pass"), QStringLiteral("mine"), QStringLiteral("mine"), true),
             ChangePasswordResult::Changed);
    // Nobody signed in yet: CurrentUser keeps what it had.
    QCOMPARE(CurrentUser().PassWord, QString());
    // No row for the user: an error, not a silent success.
    QVERIFY_THROWS_EXCEPTION(AppError, ChangePassword(9, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")));
    // A double-byte new password is an error and changes nothing.
    QVERIFY_THROWS_EXCEPTION(AppError, ChangePassword(1, QStringLiteral("mine"), QStringLiteral("新"), QStringLiteral("新")));
    // The password from the successful change still works after both failures above.
    QCOMPARE(CheckSignIn(QStringLiteral("admin"), QStringLiteral("mine")).result, SignInResult::Ok);
}

void TestSignIn::reentryIsAskedOncePerSignIn()
{
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    RecordingHost host;
    SetShellHost(&host);
    QString typed = QStringLiteral("wrong");
    // Plays the person at the re-entry window. typed is captured by reference, so the new value
    // set below is used at the next opening.
    host.onOpen = [&](const QString &name) {
        if (name == QLatin1String("FrmCheckPSW"))
            CheckReenteredPassword(typed);
    };
    signInAs(1);
    // A wrong entry does not count as asked: the next call opens the window again.
    QVERIFY(!ConfirmPassword());
    typed = QStringLiteral(" pw ");
    QVERIFY(ConfirmPassword());
    QVERIFY(ConfirmPassword()); // no window the second time
    // Three calls, two openings: one for the wrong entry and one for the right one. The third call
    // relied on the earlier success.
    QCOMPARE(host.opened, QStringList(2, QStringLiteral("FrmCheckPSW")));
    // Signing in anew asks again.
    DoIt(2);
    QCOMPARE(host.opened.last(), QStringLiteral("FrmLogin"));
    // Emptied so that the last check sees just the openings after the new sign-in.
    host.opened.clear();
    signInAs(1);
    QVERIFY(ConfirmPassword());
    QCOMPARE(host.opened, QStringList{QStringLiteral("FrmCheckPSW")});
}

void TestSignIn::reentryWithADoubleBytePasswordFails()
{
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    signInAs(1);
    // Set to true first, so that the check below shows the failure clearing an earlier success and
    // not merely leaving a false value.
    CurrentUser().PasswordVerified = true;
    // The error is turned into a message and a false result here, whereas ChangePassword lets it
    // out as an exception.
    QVERIFY(!CheckReenteredPassword(QStringLiteral("密码")));
    QVERIFY(!CurrentUser().PasswordVerified);
    QCOMPARE(m_p->dialogs.messages().size(), 1); // reported in the error box
}

void TestSignIn::saveUser_data()
{
    QTest::addColumn<bool>("addMode");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expectedName");   // user 2's name, or the new user's
    QTest::addColumn<QString>("signsInWith");
    QTest::addColumn<QString>("carlRemembers"); // user 2's remembered password afterwards
    const int saved = int(SaveUserResult::Saved);
    QTest::newRow("new user") << true << 0 << "  ben " << " b1 " << saved << "ben" << "b1" << "c";
    // A new user's password of spaces is refused as empty, although CheckSignIn accepts spaces as
    // an entry.
    QTest::newRow("new without password") << true << 0 << "ben" << "  " << int(SaveUserResult::EmptyPassword) << ""
                                           << "" << "c";
    QTest::newRow("name of spaces") << true << 0 << "   " << "b1" << int(SaveUserResult::EmptyName) << "" << ""
                                    << "c";
    QTest::newRow("same name exactly") << true << 0 << "carl" << "b1" << int(SaveUserResult::DuplicateName) << ""
                                       << "" << "c";
    // Names that differ in letter case are different users, in line with the sign-in check.
    QTest::newRow("name in other case") << true << 0 << "Carl" << "b1" << saved << "Carl" << "b1" << "c";
    // An empty password box on an edit leaves the digest and the remembered password alone, so the
    // renamed user still signs in with "c".
    QTest::newRow("edit keeps digest") << false << 2 << "carla" << "" << saved << "carla" << "c" << "c";
    // Set by someone else: the remembered old one is forgotten.
    QTest::newRow("edit sets password") << false << 2 << "carl" << "c2" << saved << "carl" << "c2" << "";
    QTest::newRow("edit to another's name") << false << 2 << "anna" << "" << int(SaveUserResult::DuplicateName)
                                            << "carl" << "c" << "c";
    // -1 is not a result value; it tells saveUser to expect an exception.
    QTest::newRow("double-byte password") << true << 0 << "ben" << "密" << -1 << "" << "" << "c";
}

void TestSignIn::saveUser()
{
    QFETCH(bool, addMode);
    QFETCH(int, picked);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, result);
    QFETCH(QString, expectedName);
    QFETCH(QString, signsInWith);
    QFETCH(QString, carlRemembers);
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    AddUser(2, QStringLiteral("carl"), QStringLiteral("c"));
    StoreRememberedPassword(2, QStringLiteral("c"));
    signInAs(1);
    // A copy, so that a later change to the live record cannot alter the values it is compared
    // with.
    const CurrentUserRecord before = CurrentUser();
    // The two booleans are administrator and discontinued, followed by the ticked rights.
    const UserEdit edit{name, password, false, false, QStringLiteral("1010")};
    if (result < 0) {
        QVERIFY_THROWS_EXCEPTION(AppError, SaveUser(addMode, picked, edit));
        // The exception must leave no half-added user: anna and carl remain.
        QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_USER")), QStringLiteral("2"));
        return;
    }
    QCOMPARE(int(SaveUser(addMode, picked, edit)), result);
    // Found by id and not by name, because some rows rename the user.
    QCOMPARE(RevealRememberedPassword(FirstCell(QStringLiteral("SELECT RememberPSW FROM TB_USER WHERE UserID = 2")),
                                      AppState().DatabasePassword),
             carlRemembers);
    // Two users to begin with, and a third when a new one was saved.
    const int expectedRows = addMode && result == int(SaveUserResult::Saved) ? 3 : 2;
    QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_USER")).toInt(), expectedRows);
    // An empty expected name marks a refused new user, for whom there is nobody to sign in.
    if (!expectedName.isEmpty()) {
        const SignInCheck check = CheckSignIn(expectedName, signsInWith);
        QCOMPARE(check.result, SignInResult::Ok);
        if (result == int(SaveUserResult::Saved)) {
            // A short rights string is filled up with zeros on saving: 4 + 31 = 35 characters.
            QCOMPARE(check.user.UserRight, QStringLiteral("1010") + QString(31, QLatin1Char('0')));
            QCOMPARE(check.user.SuperUser, false);
        }
    }
    // Another user's record never touches the signed-in user.
    QCOMPARE(CurrentUser().UserName, before.UserName);
    QCOMPARE(CurrentUser().UserRight, before.UserRight);
    QVERIFY(HasRight(1));
}

void TestSignIn::ownRecordStaysAnActiveAdministrator()
{
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    StoreRememberedPassword(1, QStringLiteral("pw"));
    signInAs(1);
    // Unticked administrator, ticked discontinued, no right at all, a new name and password.
    QCOMPARE(SaveUser(false, 1, UserEdit{QStringLiteral(" Anna B "), QStringLiteral("np"), false, true, QString()}),
             SaveUserResult::Saved);
    const SignInCheck check = CheckSignIn(QStringLiteral("Anna B"), QStringLiteral("np"));
    QCOMPARE(check.result, SignInResult::Ok);
    // The administrator flag stays set, and the successful sign-in above shows that she was not
    // discontinued either.
    QVERIFY(check.user.SuperUser);
    // 27 zeros, a one and 7 zeros: right 28, the one for editing users, is put back although no
    // right was passed. Without it she would lock herself out of this editor.
    QCOMPARE(check.user.UserRight, QString(27, QLatin1Char('0')) + QLatin1Char('1') + QString(7, QLatin1Char('0')));
    QCOMPARE(CurrentUser().UserName, QStringLiteral("Anna B"));
    // The live record follows the table, so a later password re-entry is compared with the new
    // password.
    QCOMPARE(CurrentUser().PassWord, GetMD5(QStringLiteral("np")));
    // Her own remembered password follows the change she made.
    QCOMPARE(RememberedPasswordFor(QStringLiteral("Anna B")), QStringLiteral("np"));
    // The menus follow at once.
    QVERIFY(!HasRight(1));
    QVERIFY(HasRight(RightSetUser));
    // Without right 28 nothing is saved.
    StockConnection().execute(QStringLiteral("UPDATE TB_USER SET UserRight = '0'"));
    // The right is taken from the live record as well as from the table row, so the refusal does
    // not depend on which of them is read.
    CurrentUser().UserRight = QStringLiteral("0");
    ApplyRights();
    // Name and password are both filled in, so the missing right is the sole ground for refusal.
    QCOMPARE(SaveUser(true, 0, UserEdit{QStringLiteral("x"), QStringLiteral("x"), false, false, QString()}),
             SaveUserResult::NoRight);
    QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_USER")), QStringLiteral("1"));
}

void TestSignIn::deleteUser_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    const int yes = int(platform::Answer::Yes);
    // An empty reference means that no other table mentions the user.
    QTest::newRow("no rows") << "" << yes << int(DeleteUserResult::Deleted);
    QTest::newRow("declined") << "" << int(platform::Answer::No) << int(DeleteUserResult::Declined);
    QTest::newRow("stock-in") << "INSERT INTO TB_PRODUCT_IN (InID, UserID) VALUES (1, 2)" << yes
                              << int(DeleteUserResult::Referenced);
    QTest::newRow("catalogue") << "INSERT INTO TB_PRODUCT (ProductID, UserID) VALUES (1, 2)" << yes
                               << int(DeleteUserResult::Referenced);
    // The approver stands in Check_UserID and not in UserID, so both columns have to be searched.
    QTest::newRow("order approver") << "INSERT INTO TB_PURCHASEORDER (POID, Check_UserID) VALUES (1, 2)" << yes
                                    << int(DeleteUserResult::Referenced);
    QTest::newRow("fridge") << "INSERT INTO TB_FRIDGE_TEMPERATURE (TemperatureID, UserID) VALUES (1, 2)" << yes
                            << int(DeleteUserResult::Referenced);
    // This row belongs to user 1 and must not hold up the deletion of user 2.
    QTest::newRow("another user's rows") << "INSERT INTO TB_PRODUCT_IN (InID, UserID) VALUES (1, 1)" << yes
                                         << int(DeleteUserResult::Deleted);
}

void TestSignIn::deleteUser()
{
    QFETCH(QString, reference);
    QFETCH(int, answer);
    QFETCH(int, result);
    AddUser(1, QStringLiteral("anna"), QStringLiteral("pw"));
    AddUser(2, QStringLiteral("carl"), QStringLiteral("c"));
    if (!reference.isEmpty())
        StockConnection().execute(reference);
    signInAs(1);
    // Queued before the call, because DeleteUser asks its question while it runs.
    m_p->dialogs.answer(platform::Answer(answer));
    QCOMPARE(int(DeleteUser(2)), result);
    const bool gone = result == int(DeleteUserResult::Deleted);
    // The row goes on Deleted alone; a declined question and a reference both leave it.
    QCOMPARE(FirstCell(QStringLiteral("SELECT Count(*) FROM TB_USER WHERE UserID = 2")), gone ? QStringLiteral("0") : QStringLiteral("1"));
    // A referenced user is refused with text 3243 as the last message.
    if (result == int(DeleteUserResult::Referenced))
        QCOMPARE(m_p->dialogs.messages().last().text, GetText(3243));
}

QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_sign_in.moc"
