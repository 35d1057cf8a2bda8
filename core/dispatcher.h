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
// The command of that number, as the menus number them (1 to 47).
inline void DoIt(int number) { DoIt(Command(number)); }
void UnloadForms();

// Desktop programs standing in for the calculator and the text editor; "" when none is installed.
QString FindDesktopProgram(const QStringList &candidates);
QStringList CalculatorPrograms();
QStringList TextEditorPrograms();
