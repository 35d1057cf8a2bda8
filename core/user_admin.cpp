/*
 * Adds, changes and deletes rows of TB_USER for someone who holds the right to set users. Both
 * public operations check that right first, then do their test and their write inside one
 * transaction, and show a refusal only after that transaction has ended. Saving also turns the
 * typed password into a digest and the rights into a fixed-length string. When the saved user is
 * the signed-in one, the record in memory follows after the commit.
 */
#include "core/user_admin.h"

#include "core/common.h"
#include "db/data_access.h"
#include "core/password_digest.h"
#include "core/remembered_password.h"
#include "db/app_state.h"
#include "core/rights.h"
#include "db/schema.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/dialogs.h"

namespace {

bool NameTakenByAnother(db::Connection &c, const QString &name, qint32 exceptId)
{
    const db::ResultSet rs =
        c.query(QStringLiteral("SELECT UserID, UserName FROM TB_USER WHERE UserName = ?"), {name});
    // The rows found are compared again here, letter case included, so a name that differs only in
    // case does not count as taken, however the engine's = compares text.
    for (const QVariantList &r : rs.rows)
        if (r.value(1).toString() == name && r.value(0).toInt() != exceptId)
            return true;
    return false;
}

// One query over every column that records a user's number.
bool UserReferenced(db::Connection &c, qint32 userId)
{
    QStringList parts;
    for (const schema::Table &t : schema::StockTables()) {
        // The user's own row would always match his number, so his table is left out; otherwise
        // nobody could be deleted.
        if (t.name == QLatin1String("TB_USER"))
            continue;
        for (const schema::Column &col : t.columns)
            if (col.name.endsWith(QLatin1String("UserID")))
                parts << QStringLiteral("EXISTS(SELECT 1 FROM [%1] WHERE [%2] = ?1)").arg(t.name, col.name);
    }
    // Every EXISTS term uses the same numbered parameter ?1, so the number is bound once however
    // many columns there are.
    const db::ResultSet rs = c.queryNative(QStringLiteral("SELECT ") + parts.join(QStringLiteral(" OR ")), {userId});
    return rs.rows.value(0).value(0).toLongLong() != 0;
}

} // namespace

QString NormalisedRights(const QString &stored)
{
    // Starts as all "0" and is only ever switched to "1", so the result has exactly RightCount
    // characters even for an empty or short input. Rights count from 1 and characters from 0:
    // right 28 is the character at index 27.
    QString out(RightCount, QLatin1Char('0'));
    for (int n = 1; n <= RightCount; ++n)
        if (RightHeld(stored, n))
            out[n - 1] = QLatin1Char('1');
    return out;
}

SaveUserResult SaveUser(bool addMode, qint32 pickedUserId, const UserEdit &edit)
{
    if (!HasRight(RightSetUser)) {
        WarnNoRight(QStringLiteral(","));
        return SaveUserResult::NoRight;
    }
    const QString name = edit.name.trimmed();
    if (name.isEmpty()) {
        WarnEmptyField(6101);
        return SaveUserResult::EmptyName;
    }
    const QString password = edit.password.trimmed();
    if (addMode && password.isEmpty()) {
        WarnEmptyField(6102);
        return SaveUserResult::EmptyPassword;
    }
    // An empty digest stands for "password not changed" from here on; it selects the UPDATE that
    // leaves the PassWord and RememberPSW columns alone.
    const QString digest = password.isEmpty() ? QString() : GetMD5(password);
    QString rights = NormalisedRights(edit.rights);
    bool superUser = edit.superUser;
    bool discontinued = edit.discontinued;
    CurrentUserRecord &me = CurrentUser();
    // In add mode the picked number is ignored, so a new user never counts as the signed-in one.
    const bool own = !addMode && pickedUserId == me.UserID;
    if (own) {
        // Whatever the editor sent, these three values are forced, so nobody can lock himself out
        // of user administration by saving his own record.
        superUser = true;
        discontinued = false;
        rights[RightSetUser - 1] = QLatin1Char('1');
    }

    db::Connection &c = StockConnection();
    bool duplicate = false;
    {
        db::Transaction tx(c);
        // New numbers start at 1, so 0 excludes no user when adding; when updating, the user's own
        // row may keep its name.
        duplicate = NameTakenByAnother(c, name, addMode ? 0 : pickedUserId);
        if (duplicate) {
            // Rolled back before the message, so no lock is held while it shows.
        } else if (addMode) {
            // With 7 as the highest number the new user gets 8. In an empty table Max gives NULL,
            // which reads as 0, so the first user gets 1.
            const qint32 id =
                c.query(QStringLiteral("SELECT Max(UserID) FROM TB_USER")).rows.value(0).value(0).toInt() + 1;
            c.execute(QStringLiteral("INSERT INTO TB_USER (UserID, UserName, [PassWord], UserRight, SuperUser, "
                                     "Discontinued) VALUES (?, ?, ?, ?, ?, ?)"),
                      {id, name, digest, rights, superUser, discontinued});
        } else if (digest.isEmpty()) {
            c.execute(QStringLiteral("UPDATE TB_USER SET UserName = ?, UserRight = ?, SuperUser = ?, "
                                     "Discontinued = ? WHERE UserID = ?"),
                      {name, rights, superUser, discontinued, pickedUserId});
        } else {
            // A remembered password must not outlive the change: the editor's own one follows it,
            // another user's is forgotten (he types the new one and may tick the box again).
            QString remembered;
            if (own) {
                const QString old = c.query(QStringLiteral("SELECT RememberPSW FROM TB_USER WHERE UserID = ?"),
                                            {pickedUserId})
                                        .rows.value(0)
                                        .value(0)
                                        .toString();
                // The new password is stored as remembered only if one was remembered before;
                // otherwise the empty text is written.
                if (!old.isEmpty())
                    remembered = ProtectRememberedPassword(password, AppState().DatabasePassword);
            }
            c.execute(QStringLiteral("UPDATE TB_USER SET UserName = ?, [PassWord] = ?, UserRight = ?, "
                                     "SuperUser = ?, Discontinued = ?, RememberPSW = ? WHERE UserID = ?"),
                      {name, digest, rights, superUser, discontinued, remembered, pickedUserId});
        }
        if (!duplicate)
            tx.commit();
    }
    if (duplicate) {
        platform::msgBox(GetText(3242), platform::Icon::Information);
        return SaveUserResult::DuplicateName;
    }
    // Reached only after the commit, so a failed save leaves the signed-in user's record and
    // rights as they were.
    if (own) {
        me.UserName = name;
        // Without a new password the digest in memory must stay, or it would no longer match the
        // stored one.
        if (!digest.isEmpty())
            me.PassWord = digest;
        me.UserRight = rights;
        ApplyRights();
    }
    return SaveUserResult::Saved;
}

DeleteUserResult DeleteUser(qint32 userId)
{
    if (!HasRight(RightSetUser)) {
        WarnNoRight(QStringLiteral(","));
        return DeleteUserResult::NoRight;
    }
    // The question comes before the transaction begins, so nothing is held open while the user
    // thinks.
    if (platform::msgBox(GetText(5005), platform::Icon::Warning, platform::Buttons::YesNo, platform::Answer::Yes)
        != platform::Answer::Yes)
        return DeleteUserResult::Declined;
    db::Connection &c = StockConnection();
    bool referenced = false;
    {
        db::Transaction tx(c);
        referenced = UserReferenced(c, userId);
        // A referenced user leaves this block without a commit, so the transaction has ended
        // before the refusal is shown.
        if (!referenced) {
            c.execute(QStringLiteral("DELETE * FROM TB_USER WHERE UserID = ?"), {userId});
            tx.commit();
        }
    }
    if (referenced) {
        platform::msgBox(GetText(3243), platform::Icon::Information);
        return DeleteUserResult::Referenced;
    }
    return DeleteUserResult::Deleted;
}
