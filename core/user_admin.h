#pragma once
// Saving and deleting users for the users and rights editor.
#include "core/commands.h"

#include <QString>

inline constexpr int RightSetUser = 28;

struct UserEdit {
    QString name;      // as typed; stored trimmed
    QString password;  // as typed; empty keeps an existing user's digest
    bool superUser = false;
    bool discontinued = false;
    QString rights;    // 35 characters "0"/"1"
};

enum class SaveUserResult { NoRight, EmptyName, EmptyPassword, DuplicateName, Saved };

// Adds a user (addMode) or updates the picked one. The signed-in user's own record always stays an
// active administrator with right 28; saving it updates CurrentUser and applies the rights at once.
// A name that another user has exactly (letter case included) is refused: that user could never
// sign in. Shows the no-right, empty-field and duplicate messages itself; throws AppError on a
// database failure or a password that cannot be digested, with nothing stored.
SaveUserResult SaveUser(bool addMode, qint32 pickedUserId, const UserEdit &edit);

enum class DeleteUserResult { NoRight, Declined, Referenced, Deleted };

// Asks, then deletes a user that no stock, catalogue, order, combination or fridge row refers to;
// such a user is refused with a pointer to the discontinued flag (lists join users, so his rows
// would vanish from them). Throws AppError on a database failure, with nothing deleted.
DeleteUserResult DeleteUser(qint32 userId);

// The rights string shown as 35 boxes: a missing or non-digit position, or "0", is unticked.
QString NormalisedRights(const QString &stored);
