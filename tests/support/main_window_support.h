#pragma once
// The main window as the menu commands need it, for window tests that open their window by its
// command.
#include "db/data_access.h"
#include "core/rights.h"
#include "core/ui/frm_main.h"
#include "core/user_state.h"

// A signed-in user holding every right.
inline void SignInWithEveryRight()
{
    CurrentUser().LoggedIn = true;
    CurrentUser().UserRight = QString(35, QLatin1Char('1'));
    ApplyRights();
}

// Loads and shows the main window with a laboratory on record, then signs in a user holding every
// right. False when the main window does not load.
inline bool OpenMainWindow(FrmMain &main)
{
    StockConnection().execute(QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName) VALUES (1, '检验科')"));
    if (!main.load())
        return false;
    main.show();
    SignInWithEveryRight();
    return true;
}
