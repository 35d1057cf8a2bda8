#pragma once
// The program's real message boxes for a stretch of a test: each box is answered with Enter, as a
// user presses it, and the window gets the focus back afterwards as the window manager gives it.
#include "platform/dialogs.h"
#include "platform/real_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

// The texts of the boxes shown while `act` ran.
inline QStringList withRealBoxes(QWidget *window, const std::function<void()> &act)
{
    platform::Dialogs &previous = platform::dialogs();
    platform::RealDialogs real(window);
    platform::setDialogs(&real);
    QStringList seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen << box->text();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    answer.start(10);
    act();
    answer.stop();
    platform::setDialogs(&previous);
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not get the focus back");
    QApplication::processEvents();
    return seen;
}
