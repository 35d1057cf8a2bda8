#pragma once
// DoIt and UnloadForms: every command of the main window, whoever calls it. The main window is the
// host that opens windows; the rules (rights, closing first, what opens) live here.
#include "core/commands.h"
#include "core/shell_host.h"

#include <QString>
#include <QStringList>
#include <functional>

// Services that other parts of the program provide; until they are installed the defaults do
// nothing (CompactDB reports nothing done).
struct CurrentUserRecord;
struct ServiceHooks {
    std::function<bool()> CompactDB;
    std::function<void()> BackupDB;
    std::function<void(const CurrentUserRecord &user)> RestoreDB; // only a super user restores
    std::function<void()> AutoBacKupIt;
    std::function<void()> LoadPinyinTable;
};
ServiceHooks &Services();
void ResetServices();

void DoIt(Command command);
// Whether the signed-in user may run the command (its right, and the administrator where it needs
// him); false after the refusal was shown. A working window's button that opens another command
// asks this before closing anything, so a refused user keeps the window and what was typed.
bool MayRunCommand(Command command);
// The command of that number, as the menus number them (1 to 47).
inline void DoIt(int number) { DoIt(Command(number)); }
void UnloadForms();

// Desktop programs standing in for the calculator and the text editor; "" when none is installed.
QString FindDesktopProgram(const QStringList &candidates);
QStringList CalculatorPrograms();
QStringList TextEditorPrograms();
