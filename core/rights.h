#pragma once
// ModUserRight: the rights string turned into the main window's enabled items, and the right test
// every window makes.
#include <QHash>
#include <QString>

// Whether position n (1 to 35) of a rights string is held: a digit other than "0" there.
bool RightHeld(const QString &rights, int position);

// What ApplyRights writes on the main window.
struct RightsView {
    QHash<QString, bool> menuEnabled;   // the 33 gated menu items and MNU_DB_LogOut
    QHash<QString, bool> buttonEnabled; // toolbar keys "Login", "LogOut" and the 11 gated buttons
    int logInCaptionText = 5128;
    QString userPanel;                  // panel 3
    bool approvePO = false;
    bool unapprovePO = false;
};
RightsView ComputeRights(bool loggedIn, const QString &rights, const QString &userName);

// Applies CurrentUser's rights to the main window and the two order flags.
void ApplyRights();
// For 1 to 33 the enabled state of the position's menu item, for 34 and 35 the order flags;
// false for every position while nobody is signed in.
bool HasRight(int position);
// Tests and a new run: back to the design state (every item enabled, nobody signed in).
void ResetRights();
