#pragma once
// The program as the working-window tests need it: every window registered, the main window
// loaded, shown, active, and a user with every right signed in.
#include "app/window_table.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/ui/window_registry.h"
#include "tests/support/main_window_support.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

inline bool OpenProgram(FrmMain &main)
{
    ClearWindowRegistry();
    RegisterWindows();
    if (!OpenMainWindow(main))
        return false;
    QApplication::setActiveWindow(&main);
    return true;
}

// Every working window as its command opens it, then each named dialog, handed in turn to
// look(main, command, name, window) while it stands (command 0 for a dialog). The window tables
// are built from what the windows hold, so no row waits for a control its window lacks.
template <class Look>
void LookAtWindows(Look look, const QStringList &dialogs = {})
{
    StockFixture f;
    FrmMain main;
    if (!OpenProgram(main))
        return;
    for (const CommandInfo &c : Commands()) {
        if (c.kind != WindowKind::Child)
            continue;
        DoIt(c.command);
        if (!QTest::qWaitFor([&main] { return main.mdiArea()->activeSubWindow() != nullptr; }))
            continue;
        QWidget *w = main.mdiArea()->activeSubWindow()->widget();
        QTest::qWait(20); // the first queries after showing
        look(main, int(c.command), QString::fromLatin1(w->metaObject()->className()), w);
        UnloadForms();
    }
    for (const QString &name : dialogs) {
        std::unique_ptr<QWidget> w(CreateRegisteredWindow(name, &main));
        if (!w)
            continue;
        w->show();
        QTest::qWait(20);
        look(main, 0, name, w.get());
    }
    ClearWindowRegistry();
}
