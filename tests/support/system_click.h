#pragma once
// A click as the window system delivers it: to the top-level window first, which then hands it to
// the widget under the pointer (and gives that widget the focus). QTest's widget clicks skip the
// window, so anything that watches the window for clicks would never see them.
#include <QTest>
#include <QWidget>
#include <QWindow>

inline void systemClick(QWidget *widget, QPoint pos = {})
{
    if (pos.isNull())
        pos = widget->rect().center();
    QWindow *window = widget->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(widget->mapToGlobal(pos)));
}
