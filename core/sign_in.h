#pragma once
// The sign-in rules shared by both programs: first-run seeding, the name and password check, and
// the remembered password. No windows here.
#include <QString>

// The installation's initial administrator password, a file beside the database password in Res/.
QString InstalledAdminPasswordFile(const QString &programFolder);
QString ReadInstalledAdminPassword(const QString &programFolder);

// On a stock database whose user table is empty: the first user (text 134, whose digest becomes
// that of initialPassword) and the sample rows (texts 111 to 133), all in one transaction, so a
// failure leaves the table empty and the next start seeds again. False when nothing was needed.
bool SeedFirstRun(const QString &initialPassword);

struct UserRow {
    qint32 UserID = 0;
    QString UserName;
    QString PassWord;
    QString UserRight;
    bool SuperUser = false;
    bool Discontinued = false;
};

enum class SignInResult { EmptyName, EmptyPassword, NoSuchUser, WrongPassword, Ok };
struct SignInCheck {
    SignInResult result = SignInResult::NoSuchUser;
    UserRow user;
};
// The active user whose name equals the trimmed name exactly (letter case included) and whose digest
// is that of the trimmed password. A blank name, or an empty password (a password of spaces is none
// and is checked as the empty text), is refused before the database is asked. Throws AppError when the password cannot be digested or the
// database fails.
SignInCheck CheckSignIn(const QString &name, const QString &password);

// The clear remembered password of the first user named so (letter case ignored, discontinued
// users included); "" when there is none.
QString RememberedPasswordFor(const QString &name);
// Stores the password protected, or "" to forget it.
void StoreRememberedPassword(qint32 userId, const QString &clearPassword);

// Whether a typed password is the installation's initial one, which must be changed before use.
bool IsInitialPassword(const QString &password);

// CurrentUser takes a checked user's row and is signed in.
void TakeSignedInUser(const UserRow &user);
