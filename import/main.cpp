// The import program's start-up: one instance, the shared settings and stock database, then the
// import window behind its sign-in.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/common.h"
#include "core/startup.h"
#include "core/ui/look.h"
#include "import/import_startup.h"
#include "import/ui/frm_import.h"
#include "import/ui/frm_login.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/real_dialogs.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    UseChineseSystemLocale();
    QApplication app(argc, argv);
    // Closing or hiding a window does not end the event loop by itself; the handlers below end it,
    // after closing every connection.
    app.setQuitOnLastWindowClosed(false);
    platform::SingleInstance instance(importer::kTitle);
    // A second start leaves here, before it reads any settings or opens the database.
    if (instance.ActivatePrevInstance() == 1)
        return 0;
    InstallProgramLook(app);
    platform::RealDialogs dialogs;
    // The dialogs object sits on main's stack and is declared before the windows, so it is
    // destroyed after them.
    platform::setDialogs(&dialogs);
    platform::setApplicationTitle(importer::kTitle);
    AppState().ProgramFolder = QCoreApplication::applicationDirPath();
    if (!LoadInstalledPassword())
        return 1;
    if (!importer::LoadSettings())
        return 1;
    AppState().StartDate = platform::today();
    if (!importer::CheckDBFile())
        return 1;

    FrmImport window;
    try {
        // Needs the database that CheckDBFile has just passed, because the caption comes from a
        // query. A failure here ends the program with code 1, before anyone is asked to sign in.
        window.load();
    } catch (const std::exception &e) {
        ShowError(e);
        CloseAll();
        return 1;
    }
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, &window, [&window] {
        window.showNormal();
        window.showMaximized();
        window.raise();
        window.activateWindow();
    });

    FrmLogin login(&window);
    // Closing either window ends the program with every connection closed.
    QObject::connect(&login, &QDialog::rejected, &app, [] {
        CloseAll();
        QCoreApplication::quit();
    });
    QObject::connect(&window, &FrmImport::closing, &app, [] {
        CloseAll();
        QCoreApplication::quit();
    });
    // exec() runs its own event loop. The quit() sent by the rejected handler does not carry over
    // into app.exec(), so a cancelled sign-in has to return here.
    if (login.exec() != QDialog::Accepted) {
        CloseAll();
        return 0;
    }
    return app.exec();
}
