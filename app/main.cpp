// The main program: the application, the real dialogs, and the start in the program's own folder.
#include "app/program.h"
#include "core/ui/look.h"
#include "platform/dialogs.h"
#include "platform/real_dialogs.h"

#include <QApplication>

int main(int argc, char **argv)
{
    UseChineseSystemLocale();
    QApplication app(argc, argv);
    platform::RealDialogs dialogs;
    platform::setDialogs(&dialogs);
    return RunProgram(app, QCoreApplication::applicationDirPath(), QStringLiteral("quellaro"));
}
