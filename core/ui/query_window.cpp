/*
 * Lets a window act as event filter for itself and its controls, so that a plain Esc closes it
 * wherever the focus is.
 */
#include "core/ui/query_window.h"

#include "core/ui/widget_helpers.h"

#include <QKeyEvent>
#include <QWidget>

bool EscClosesWindow(QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !w || w->window() != window->window())
        return false;
    CloseStockWindow(window);
    return true;
}

void WatchKeys(QWidget *window)
{
    // The search for children is recursive but done once: controls added later are not watched.
    window->installEventFilter(window);
    for (QWidget *w : window->findChildren<QWidget *>())
        w->installEventFilter(window);
}
