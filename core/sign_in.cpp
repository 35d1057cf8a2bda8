/*
 * Fills an empty stock database with its starting rows, checks a name and password against
 * TB_USER, and keeps the remembered password there. CheckSignIn only reports a result with the row
 * it found; the session changes when TakeSignedInUser is given such a row. Passwords are compared
 * as digests of the trimmed text, so seeding and checking must trim and digest in the same way.
 */
#include "core/sign_in.h"

#include "db/app_state.h"
#include "db/data_access.h"
#include "core/password_digest.h"
#include "core/remembered_password.h"
#include "core/texts.h"
#include "core/user_state.h"

#include <QDir>

namespace {

// A run of text ids with both ends included: {111, 114} inserts four rows.
struct SeedRange {
    int first;
    int last;
    const char *head;
};

// Each seed row is the head followed by one text: the parenthesised values.
const SeedRange SeedRows[] = {
    {134, 134, "INSERT INTO TB_USER ( UserID, UserName, [PassWord], UserRight, SuperUser, Discontinued, RememberPSW ) VALUES "},
    {111, 114, "INSERT INTO TB_CATEGORY (CategoryID,Code,Category) VALUES "},
    {115, 116, "INSERT INTO TB_HANDLING (HandlingID,Code,Handling) VALUES "},
    {117, 120, "INSERT INTO TB_DEPARTMENT (DepartmentID,Code,Department) VALUES "},
    {121, 123, "INSERT INTO TB_MANUFACTURER (ManufacturerID,Code,Manufacturer) VALUES "},
    {124, 124, "INSERT INTO TB_SUPPLIER (SupplierID,Code,Supplier) VALUES "},
    {125, 127, "INSERT INTO TB_UNIT (UnitID,Code,Unit) VALUES "},
    {128, 131, "INSERT INTO TB_STORAGECONDITION (StorageConditionID,Code,StorageCondition) VALUES "},
    {132, 133, "INSERT INTO TB_PRODUCT (ProductID,Code,Barcode,ProductName,Specifications,Unit,ManufacturerID,"
               "WarrantNumber,StorageCondition,Category,DaysWhenUnseal,MinLevel,MaxLevel,Discontinued,EditTime,"
               "UserID,ImportCode) VALUES "},
};

UserRow RowOf(const QVariantList &r)
{
    // The indexes follow the column order of the SELECT in CheckSignIn; change both together.
    UserRow u;
    u.UserID = r.value(0).toInt();
    u.UserName = r.value(1).toString();
    u.PassWord = r.value(2).toString();
    u.UserRight = r.value(3).toString();
    u.SuperUser = r.value(4).toBool();
    u.Discontinued = r.value(5).toBool();
    return u;
}

} // namespace

QString InstalledAdminPasswordFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Res/adminpassword.conf"));
}

QString ReadInstalledAdminPassword(const QString &programFolder)
{
    return ReadInstallSetting(InstalledAdminPasswordFile(programFolder)).trimmed();
}

bool SeedFirstRun(const QString &initialPassword)
{
    db::Connection &c = StockConnection();
    // One user row, even a discontinued one, stops the seeding before anything is written.
    if (c.query(QStringLiteral("SELECT Count(*) FROM TB_USER")).rows.value(0).value(0).toLongLong() > 0)
        return false;
    const QString digest = GetMD5(initialPassword.trimmed());
    // One transaction covers all the tables: were the user row saved without the rest, the count
    // above would stop a later run from adding them. The update at the end needs no WHERE, because
    // TB_USER was empty before and holds only the seeded row.
    db::Transaction tx(c);
    for (const SeedRange &range : SeedRows)
        for (int id = range.first; id <= range.last; ++id)
            c.execute(QLatin1String(range.head) + GetText(id));
    // The seeded administrator signs in with the installation's initial password, not a built-in one.
    c.execute(QStringLiteral("UPDATE TB_USER SET [PassWord] = ?"), {digest});
    tx.commit();
    return true;
}

SignInCheck CheckSignIn(const QString &name, const QString &password)
{
    SignInCheck check;
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) {
        check.result = SignInResult::EmptyName;
        return check;
    }
    if (password.isEmpty()) {
        check.result = SignInResult::EmptyPassword;
        return check;
    }
    const QString digest = GetMD5(password.trimmed());
    const db::ResultSet rs = StockConnection().query(
        QStringLiteral("SELECT UserID, UserName, [PassWord], UserRight, SuperUser, Discontinued FROM TB_USER "
                       "WHERE Discontinued=False AND UserName = ?"),
        {trimmedName});
    // Stands unless a row matches below.
    check.result = SignInResult::NoSuchUser;
    for (const QVariantList &r : rs.rows) {
        // Names must match exactly here, case included, whatever the database's own comparison let
        // through.
        if (r.value(1).toString() != trimmedName)
            continue;
        check.user = RowOf(r);
        // The user row is filled in for WrongPassword too, so a caller must look at the result
        // before using it.
        check.result = check.user.PassWord == digest ? SignInResult::Ok : SignInResult::WrongPassword;
        break;
    }
    return check;
}

QString RememberedPasswordFor(const QString &name)
{
    const db::ResultSet rs =
        StockConnection().query(QStringLiteral("SELECT RememberPSW FROM TB_USER WHERE UserName = ?"), {name});
    if (rs.rows.isEmpty())
        return {};
    return RevealRememberedPassword(rs.rows.first().value(0).toString(), AppState().DatabasePassword);
}

void StoreRememberedPassword(qint32 userId, const QString &clearPassword)
{
    // A password that cannot be protected is stored as "", which also removes the one remembered
    // before.
    StockConnection().execute(QStringLiteral("UPDATE TB_USER SET RememberPSW = ? WHERE UserID = ?"),
                              {ProtectRememberedPassword(clearPassword, AppState().DatabasePassword), userId});
}

bool IsInitialPassword(const QString &password)
{
    // Both sides are trimmed, just as the seeding trims the password before its digest.
    return password.trimmed() == ReadInstalledAdminPassword(AppState().ProgramFolder);
}

void TakeSignedInUser(const UserRow &user)
{
    // PassWord takes the stored digest, not the clear password. The rights string is only copied
    // here: ApplyRights must run afterwards for the menus and order flags to follow it.
    CurrentUserRecord &u = CurrentUser();
    u.UserID = user.UserID;
    u.UserName = user.UserName;
    u.PassWord = user.PassWord;
    u.UserRight = user.UserRight;
    u.SuperUser = user.SuperUser;
    u.LoggedIn = true;
    u.SignedInThisRun = true;
}
