#pragma once
// The program's real message boxes for a stretch of a test: each box is answered with Enter, as a
// user presses it, and the window gets the focus back afterwards as the window manager gives it.
#include "platform/dialogs.h"
#include "platform/real_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>

#include <functional>

// The real dialogs for a stretch; at its end the test's own come back and the window gets the
// focus back.
inline void withRealDialogs(QWidget *window, const std::function<void()> &act)
{
    platform::Dialogs &previous = platform::dialogs();
    platform::RealDialogs real(window);
    platform::setDialogs(&real);
    act();
    platform::setDialogs(&previous);
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not get the focus back");
    QApplication::processEvents();
}

// The texts of the boxes shown while `act` ran.
inline QStringList withRealBoxes(QWidget *window, const std::function<void()> &act)
{
    QStringList seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen << box->text();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    withRealDialogs(window, [&] {
        answer.start(10);
        act();
        answer.stop();
    });
    return seen;
}

// The same with the program's real input boxes: typed is keyed into a box over its selected text,
// keyDelay ms a key (3 as a scanner types, 150 as a person does), then Enter. The texts of the
// message boxes shown while `act` ran.
inline QStringList withRealPrompt(QWidget *window, const QString &typed, const std::function<void()> &act,
                                  int keyDelay = 3)
{
    QStringList seen;
    bool busy = false; // typing waits between keys, and the timer fires meanwhile
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (busy)
            return;
        const QScopedValueRollback<bool> typing(busy, true);
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *prompt = qobject_cast<QInputDialog *>(modal); prompt && prompt->isVisible()) {
            auto *edit = prompt->findChild<QLineEdit *>();
            QTest::keyClicks(edit, typed, {}, keyDelay);
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            seen << box->text();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        }
    });
    withRealDialogs(window, [&] {
        keys.start(10);
        act();
        keys.stop();
    });
    return seen;
}
