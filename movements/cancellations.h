#pragma once
// The cancellation of one stock-in, stock-out or scrap row: the owner rule, the flag and time, and
// the stock taken back or given back, in one transaction. A refusal shows its message; a failure
// ends in the error box; both return false and change nothing.
#include "core/user_state.h"

#include <QString>

// user: who cancels. entryUser: the row's user as the caller's list shows it (named in the owner
// refusal only).
bool CancelIn(const CurrentUserRecord &user, qint32 inId, const QString &entryUser, const QString &productName);
// amount: the list's amount; the stored amount is what goes back to stock.
bool CancelOut(const CurrentUserRecord &user, qint32 outId, const QString &entryUser, float amount,
               const QString &productName);
bool CancelScrap(const CurrentUserRecord &user, qint32 scrapId, const QString &entryUser, float amount,
                 const QString &productName);

// Whether the user may change a row booked by rowUserId; shows the owner refusal (texts
// 1229-1232) when not.
bool OwnerMayChange(const CurrentUserRecord &user, qint32 rowUserId, const QString &entryUser,
                    bool informationIcon = false);
