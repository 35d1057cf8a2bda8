/*
 * Closes a working window, through its MDI frame when it has one, and lets a plain Esc press in
 * any watched widget do so.
 */
#include "queries/ui/query_window.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWidget>

void CloseWorkingWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

bool EscClosesWindow(QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    // Esc with a modifier, or from another top-level window, is left to its receiver.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !w || w->window() != window->window())
        return false;
    CloseWorkingWindow(window);
    return true;
}

void WatchKeys(QWidget *window)
{
    window->installEventFilter(window);
    for (QWidget *w : window->findChildren<QWidget *>())
        w->installEventFilter(window);
}
