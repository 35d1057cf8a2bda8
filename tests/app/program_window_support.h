#pragma once
// The program as the working-window tests need it: every window registered, the main window
// loaded, shown, active, and a user with every right signed in.
#include "app/window_table.h"
#include "core/ui/window_registry.h"
#include "tests/support/main_window_support.h"

#include <QApplication>

inline bool OpenProgram(FrmMain &main)
{
    ClearWindowRegistry();
    RegisterWindows();
    if (!OpenMainWindow(main))
        return false;
    QApplication::setActiveWindow(&main);
    return true;
}
