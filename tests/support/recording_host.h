#pragma once
// A shell host for tests: it records the windows asked for, runs an optional stand-in for them
// and does nothing else. A test overrides what it watches.
#include "core/dispatcher.h"

#include <QStringList>
#include <functional>

class RecordingHost : public ShellHost {
public:
    void closeWorkingWindows(const QStringList &) override {}
    bool openWindow(const QString &name, WindowKind) override
    {
        opened << name;
        if (onOpen)
            onOpen(name);
        return true;
    }
    void closeMainWindow() override {}
    void showPleaseWait(const QString &) override {}
    void closePleaseWait() override {}
    void showRights(const RightsView &) override {}
    void showDemo(const QString &) override {}

    QStringList opened;
    std::function<void(const QString &)> onOpen;
};
