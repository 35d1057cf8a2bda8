// The main program's start-up.
#include "core/app_state.h"
#include "core/data_access.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/real_dialogs.h"
#include "platform/single_instance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::SingleInstance instance(QStringLiteral("quellaro"));
    if (instance.ActivatePrevInstance() == 1)
        return 0;

    platform::RealDialogs dialogs;
    platform::setDialogs(&dialogs);
    AppState().ProgramFolder = QCoreApplication::applicationDirPath();
    AppState().DatabasePassword = ReadInstalledDatabasePassword(AppState().ProgramFolder);

    if (!LoadSettings())
        return 1;
    AppState().StartDate = platform::today();
    if (!CheckDBFile())
        return 1;
    CloseAll();
    return 0;
}
