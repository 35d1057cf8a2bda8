#pragma once
// Opens a stock window as the main window does and waits until its first lists are read.
#include <QApplication>
#include <QTest>
#include <memory>

template <class W>
std::unique_ptr<W> openWindow()
{
    auto w = std::make_unique<W>();
    w->resize(1200, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
    [&] { QTRY_VERIFY(w->loaded()); }();
    return w;
}
