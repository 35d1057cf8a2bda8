#include "core/passwords.h"

#include "core/common.h"
#include "core/remembered_password.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/password_digest.h"
#include "core/sign_in.h"
#include "core/user_state.h"

ChangePasswordResult ChangePassword(qint32 userId, const QString &oldPassword, const QString &newPassword,
                                    const QString &confirmation, bool refuseInitial)
{
    if (oldPassword.isEmpty() || newPassword.isEmpty() || confirmation.isEmpty())
        return ChangePasswordResult::Incomplete;
    if (newPassword.trimmed() != confirmation.trimmed())
        return ChangePasswordResult::ConfirmationDiffers;
    db::Connection &c = StockConnection();
    const db::ResultSet rs =
        c.query(QStringLiteral("SELECT [PassWord], RememberPSW FROM TB_USER WHERE UserID = ?"), {userId});
    if (rs.rows.isEmpty())
        throw AppError(3021, QStringLiteral("没有找到当前用户的记录，请先登录。"), QStringLiteral("FrmChangePSW"));
    if (rs.rows.first().value(0).toString() != GetMD5(oldPassword.trimmed()))
        return ChangePasswordResult::WrongOldPassword;
    if (refuseInitial && IsInitialPassword(newPassword))
        return ChangePasswordResult::StillInitial;
    const QString digest = GetMD5(newPassword.trimmed());
    if (rs.rows.first().value(1).toString().isEmpty()) {
        c.execute(QStringLiteral("UPDATE TB_USER SET [PassWord] = ? WHERE UserID = ?"), {digest, userId});
    } else {
        // A remembered password follows the change, or the sign-in would offer the old one.
        c.execute(QStringLiteral("UPDATE TB_USER SET [PassWord] = ?, RememberPSW = ? WHERE UserID = ?"),
                  {digest, ProtectRememberedPassword(newPassword.trimmed(), AppState().DatabasePassword), userId});
    }
    if (CurrentUser().UserID == userId)
        CurrentUser().PassWord = digest;
    return ChangePasswordResult::Changed;
}

bool CheckReenteredPassword(const QString &typed)
{
    bool verified = false;
    try {
        verified = GetMD5(typed.trimmed()) == CurrentUser().PassWord;
    } catch (const AppError &e) {
        ShowError(e);
    }
    CurrentUser().PasswordVerified = verified;
    return verified;
}

bool ConfirmPassword()
{
    if (CurrentUser().PasswordVerified)
        return true;
    if (ShellHost *host = CurrentShellHost())
        host->openWindow(QStringLiteral("FrmCheckPSW"), WindowKind::Modal);
    return CurrentUser().PasswordVerified;
}
