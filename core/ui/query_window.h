#pragma once
// What the query windows share: Esc closes a working window from inside, whether it sits in the
// main window's work area or stands alone.

class QObject;
class QEvent;
class QWidget;

// For a window's event filter: Esc pressed in any control of the window (not in a pop-up of its
// own, such as an open calendar) closes it. True when the key was taken.
bool EscClosesWindow(QWidget *window, QObject *watched, QEvent *event);
// The window sees the keys of every control it holds.
void WatchKeys(QWidget *window);
