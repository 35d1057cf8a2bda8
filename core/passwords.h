#pragma once
// The password change and the re-entry asked before actions that undo stock movements or replace the
// database.
#include <QString>

enum class ChangePasswordResult { Incomplete, ConfirmationDiffers, WrongOldPassword, StillInitial, Changed };

// Changes the password of a user's row: nothing when a box is empty, refused when the confirmation
// differs or the old password is wrong, and (when refuseInitial) when the new one is the
// installation's initial password. CurrentUser.PassWord follows when the row is his, and so does a
// remembered password (the change needs the old password, so it is the user's own). Throws AppError
// when a password cannot be digested, the row is missing or the database fails.
ChangePasswordResult ChangePassword(qint32 userId, const QString &oldPassword, const QString &newPassword,
                                    const QString &confirmation, bool refuseInitial = false);

// The re-entry's check: PasswordVerified := whether the typed password's digest is CurrentUser's. A
// password that cannot be digested is reported and counts as wrong.
bool CheckReenteredPassword(const QString &typed);

// True when the signed-in user has confirmed his password since he signed in; otherwise asks for it
// (window "FrmCheckPSW") and returns whether it was typed correctly.
bool ConfirmPassword();
