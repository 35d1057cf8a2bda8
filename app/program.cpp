/*
 * Brings the program up in a fixed order: single-instance check, look, password, window and
 * service registration, splash, settings, database check and upgrade, main window, sign-in, and
 * then the event loop. Later steps read what earlier ones put in AppState, so the order matters. A
 * step that fails before the main window is made ends the run with code 1.
 */
#include "app/program.h"

#include "admin/upkeep.h"
#include "app/window_table.h"
#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/help.h"
#include "core/rights.h"
#include "db/schema.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/ui/frm_splash.h"
#include "core/ui/help_viewer.h"
#include "core/ui/look.h"
#include "core/ui/window_registry.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>

int RunProgram(QApplication &app, const QString &programFolder, const QString &instanceKey)
{
    // Closing the last visible window does not end the event loop; something has to quit the
    // application explicitly.
    app.setQuitOnLastWindowClosed(false);

    // A second start brings the running instance to the front and ends before it reads anything.
    platform::SingleInstance instance(instanceKey);
    if (instance.ActivatePrevInstance() == 1)
        return 0;

    InstallProgramLook(app);
    AppState().ProgramFolder = programFolder;
    if (!LoadInstalledPassword())
        return 1;
    platform::setApplicationTitle(QStringLiteral("Quellaro"));
    RegisterWindows();
    InstallHelpViewer();
    InstallUpkeepServices();

    // Becomes null by itself when the window is deleted on closing, so the handler below and the
    // check after the sign-in see that it is gone.
    QPointer<FrmMain> mainWindow;
    auto splash = std::make_unique<FrmSplash>();
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, &app, [&] {
        if (mainWindow)
            mainWindow->bringToFront();
        else if (splash) {
            splash->raise();
            splash->activateWindow();
        }
    });
    splash->show();
    splash->repaint();

    if (!LoadSettings())
        return 1;
    AppState().HelpFile = HelpFilePath(AppState().ProgramFolder, GetText(3));
    AppState().StartDate = platform::today();
    if (!CheckDBFile())
        return 1;
    if (!UpgradeDatabase())
        return 1;
    AppState().IdleStatusText = GetText(5054);
    AppState().BusySuffix = GetText(5055);
    platform::setApplicationTitle(GetText(1));

    mainWindow = new FrmMain;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    // A main window that does not load ends the run with code 0, unlike the failures above.
    if (!mainWindow->load()) {
        delete mainWindow;
        return 0;
    }
    mainWindow->setWindowIcon(app.style()->standardIcon(QStyle::SP_ComputerIcon));
    // Without a window manager nothing maximises: start with the whole screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        mainWindow->setGeometry(screen->availableGeometry());
    mainWindow->showMaximized();
    splash.reset();

    RunStartCounter(mainWindow);
    Services().LoadPinyinTable();

    // The sign-in shows the idle text and applies the rights when it closes; without it nothing
    // gated is usable.
    if (!OpenModalWindow(QStringLiteral("FrmLogin"), mainWindow)) {
        ShowStatus(QString());
        ApplyRights();
    }
    // The main window can be closed, and so deleted, while the sign-in is open; entering the loop
    // then would leave it running without a main window.
    if (!mainWindow)
        return 0;
    return app.exec();
}
