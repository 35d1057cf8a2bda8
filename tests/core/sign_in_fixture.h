#pragma once
// What the sign-in rule and window tests share: their program folder and users written straight
// into TB_USER.
#include "db/data_access.h"
#include "core/password_digest.h"
#include "tests/support/fixture.h"

inline const QString AllRights(35, QLatin1Char('1'));

// Real texts, a version-80 stock database and the installation's administrator password
// "first-Pass". False when the password file cannot be written.
inline bool PrepareSignInProgram(TempProgram &p)
{
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("80"));
    return WriteFileBytes(p.path(QStringLiteral("Res/adminpassword.conf")), "first-Pass\n");
}

// A super user with the password's digest.
inline void AddUser(int id, const QString &name, const QString &password, bool discontinued = false,
                    const QString &rights = AllRights)
{
    StockConnection().execute(QStringLiteral("INSERT INTO TB_USER (UserID, UserName, [PassWord], UserRight, SuperUser, "
                                             "Discontinued) VALUES (?, ?, ?, ?, True, ?)"),
                              {id, name, GetMD5(password), rights, discontinued});
}

// The first column of the statement's first row.
inline QString FirstCell(const QString &sql) { return StockConnection().query(sql).rows.value(0).value(0).toString(); }
