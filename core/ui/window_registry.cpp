/*
 * Keeps a table of window factories by name and runs the windows they build as modal ones. Opening
 * by name looks up the factory, calls it with the owner, then blocks until the window is closed
 * and deleted. A name must be registered before it is opened; an unknown one gives nullptr or
 * false.
 */
#include "core/ui/window_registry.h"

#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
QHash<QString, WindowFactory> &Table()
{
    static QHash<QString, WindowFactory> table;
    return table;
}
} // namespace

void RegisterWindow(const QString &name, WindowFactory factory) { Table().insert(name, std::move(factory)); }
bool WindowRegistered(const QString &name) { return Table().contains(name); }

QWidget *CreateRegisteredWindow(const QString &name, QWidget *owner)
{
    const auto it = Table().constFind(name);
    return it == Table().constEnd() ? nullptr : (*it)(owner);
}

void ClearWindowRegistry() { Table().clear(); }

void RunModal(QWidget *window)
{
    if (!window)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        // exec() must return with the dialog still alive, because it is deleted two lines below;
        // delete-on-close would delete it twice.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->exec();
        delete dialog;
        return;
    }
    QPointer<QWidget> w(window);
    QEventLoop loop;
    // The loop ends when the window is destroyed, not when it is hidden, so RunModal returns only
    // because delete-on-close is set below.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->setWindowFlag(Qt::Dialog, true);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec();
}

bool OpenModalWindow(const QString &name, QWidget *owner)
{
    QWidget *w = CreateRegisteredWindow(name, owner);
    if (!w)
        return false;
    RunModal(w);
    return true;
}
