#pragma once
// The main window as the commands and the rights see it: the host that opens and closes windows
// and shows the rights. The main window installs itself; without a host nothing is shown.
#include "core/commands.h"

#include <QString>
#include <QStringList>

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
