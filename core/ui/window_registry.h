#pragma once
// The one table of windows that commands open by name ("FrmProductIn", "FrmOptions" ...). Each
// subsystem registers its windows at start-up; a command whose window is not registered does
// nothing.
#include <QString>
#include <functional>

class QWidget;

using WindowFactory = std::function<QWidget *(QWidget *owner)>;

void RegisterWindow(const QString &name, WindowFactory factory);
bool WindowRegistered(const QString &name);
// A new window, or nullptr when the name is not registered.
QWidget *CreateRegisteredWindow(const QString &name, QWidget *owner);
void ClearWindowRegistry();
// Runs a window as a modal dialog over its owner and returns when it has closed (it is deleted).
void RunModal(QWidget *window);
// Opens a registered window modally; false when it is not registered.
bool OpenModalWindow(const QString &name, QWidget *owner);
