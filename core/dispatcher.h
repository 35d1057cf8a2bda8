#pragma once
// DoIt and UnloadForms: every command of the main window, whoever calls it. The main window is the
// host that opens windows; the rules (rights, closing first, what opens) live here.
#include "core/commands.h"

#include <QString>
#include <QStringList>
#include <functional>

struct RightsView;

class ShellHost {
public:
    virtual ~ShellHost() = default;
    // Closes those of the named working windows that are open, in this order, each running its
    // own closing handler.
    virtual void closeWorkingWindows(const QStringList &order) = 0;
    // Opens a window of the window table as a working window (brought to the front when already
    // open) or as a modal dialog (returns when it has closed). False when no such window exists.
    virtual bool openWindow(const QString &name, WindowKind kind) = 0;
    virtual void closeMainWindow() = 0;
    // The please-wait window: shown without being modal and repainted at once.
    virtual void showPleaseWait(const QString &text) = 0;
    virtual void closePleaseWait() = 0;
    virtual void showRights(const RightsView &view) = 0;
    // The demo window, shown beside the main window at a local page.
    virtual void showDemo(const QString &page) = 0;
};

void SetShellHost(ShellHost *host);
ShellHost *CurrentShellHost();

// Services that other parts of the program provide; until they are installed the defaults do
// nothing (CompactDB reports nothing done).
struct ServiceHooks {
    std::function<bool()> CompactDB;
    std::function<void()> BackupDB;
    std::function<void()> RestoreDB;
    std::function<void()> AutoBacKupIt;
    std::function<void()> LoadPinyinTable;
};
ServiceHooks &Services();
void ResetServices();

void DoIt(int index);
void UnloadForms();

// Desktop programs standing in for the calculator and the text editor; "" when none is installed.
QString FindDesktopProgram(const QStringList &candidates);
QStringList CalculatorPrograms();
QStringList TextEditorPrograms();
