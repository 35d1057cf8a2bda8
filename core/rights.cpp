/*
 * Turns the digits of a user's rights string into enabled menu items, toolbar buttons and two
 * order flags. ComputeRights only calculates; ApplyRights stores the result and passes it to the
 * main window, and HasRight answers from what was stored, not from the string. A changed rights
 * string therefore takes effect only after ApplyRights has run again.
 */
#include "core/rights.h"

#include "core/commands.h"
#include "core/shell_host.h"
#include "core/texts.h"
#include "core/user_state.h"

namespace {
// The enabled state of the gated menu items as last applied; empty = the design state.
QHash<QString, bool> g_menuEnabled;
}

// Positions count from 1: in "105" positions 1 and 3 are held and 2 is not. A position past the
// end is not held.
bool RightHeld(const QString &rights, int position)
{
    if (position < 1 || position > rights.size())
        return false;
    const QChar c = rights.at(position - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') && c != QLatin1Char('0');
}

RightsView ComputeRights(bool loggedIn, const QString &rights, const QString &userName)
{
    RightsView v;
    for (const RightInfo &r : Rights()) {
        // Needs the table sorted by position, because the first entry past the menu rights ends
        // the loop.
        if (r.position > MenuRightCount)
            break;
        v.menuEnabled.insert(QLatin1String(r.menuItem), loggedIn && RightHeld(rights, r.position));
    }
    v.menuEnabled.insert(QStringLiteral("MNU_DB_LogOut"), loggedIn);
    for (const ToolButtonInfo &b : Toolbar()) {
        switch (b.rule) {
        case ButtonRule::Right:
            v.buttonEnabled.insert(QLatin1String(b.key), loggedIn && RightHeld(rights, b.right));
            break;
        case ButtonRule::SignedOut:
            v.buttonEnabled.insert(QLatin1String(b.key), !loggedIn);
            break;
        case ButtonRule::SignedIn:
            v.buttonEnabled.insert(QLatin1String(b.key), loggedIn);
            break;
        // These buttons get no entry, so the view says nothing about them.
        case ButtonRule::Separator:
        case ButtonRule::Always:
            break;
        }
    }
    v.approvePO = loggedIn && RightHeld(rights, 34);
    v.unapprovePO = loggedIn && RightHeld(rights, 35);
    v.logInCaptionText = loggedIn ? 5126 : 5128;
    v.userPanel = loggedIn ? GetText(5127) + userName : GetText(105);
    return v;
}

void ApplyRights()
{
    CurrentUserRecord &u = CurrentUser();
    const RightsView v = ComputeRights(u.LoggedIn, u.UserRight, u.UserName);
    // Stored before the host is told, so a HasRight call made while it updates already sees the
    // new state.
    g_menuEnabled = v.menuEnabled;
    u.RightApprovePO = v.approvePO;
    u.RightUnapprovePO = v.unapprovePO;
    if (ShellHost *host = CurrentShellHost())
        host->showRights(v);
}

bool HasRight(int position)
{
    const CurrentUserRecord &u = CurrentUser();
    if (!u.LoggedIn)
        return false;
    if (position == 34)
        return u.RightApprovePO;
    if (position == 35)
        return u.RightUnapprovePO;
    if (position < 1 || position > MenuRightCount)
        return false;
    // Needs the entry for position n at index n - 1 of the table.
    const QString item = QLatin1String(Rights()[position - 1].menuItem);
    return g_menuEnabled.value(item, true);
}

void ResetRights() { g_menuEnabled.clear(); }
