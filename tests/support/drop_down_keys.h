#pragma once
// A drop-down's list opened with the mouse and typed into, as a person or a scanner types.
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "tests/support/paced_keys.h"

// Where a key goes: the opened list, or the focus.
inline QWidget *ListKeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// A click on the drop-down's ▼.
inline void ClickArrow(QComboBox *combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
}

// A click on the drop-down's ▼; the list opens.
inline void OpenListByArrow(QComboBox *combo)
{
    ClickArrow(combo);
    QTRY_VERIFY(QApplication::activePopupWidget());
}

// Each digit pressed gapMs after the one before (a key click would wait twice), then Enter.
inline void PressAtPace(const QString &digits, int gapMs)
{
    for (QChar c : digits) {
        QWidget *target = ListKeyTarget();
        QTest::keyPress(target, c.toLatin1(), {}, gapMs);
        QTest::keyRelease(target, c.toLatin1(), {}, 0);
    }
    QTest::keyClick(ListKeyTarget(), Qt::Key_Return, {}, gapMs);
}

// The digits at a pace, then Enter: a person at 100 ms or slower, a scanner at a few ms. A scan's
// Enter leaves the list open: after a pause, Enter closes it on what it shows.
inline void TypeIntoListAtPace(const QString &digits, int gapMs)
{
    PressAtPace(digits, gapMs);
    if (QApplication::activePopupWidget()) {
        QTest::qWait(600);
        QTest::keyClick(ListKeyTarget(), Qt::Key_Return);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The digits and Enter stamped gapMs apart, all delivered at once into the opened list, as when the
// program was busy while they were typed. A scan's Enter leaves the list open: a later Enter
// closes it on what it shows.
inline void TypeIntoListByStamps(const QString &digits, int gapMs)
{
    TypeAtPaceInto(digits, gapMs, ListKeyTarget);
    PressPacedEnter(ListKeyTarget());
    if (QApplication::activePopupWidget()) {
        PacedKeyClock() += 10'000;
        PressPacedEnter(ListKeyTarget());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The paces a window's list is typed at, and whether the typed number is taken at each.
inline void AddPaceRows()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a person at 150 ms a key") << 150 << true;
    QTest::newRow("a person at 100 ms a key") << 100 << true;
    QTest::newRow("a scanner at 30 ms a key") << 30 << false;
    QTest::newRow("a scanner at 3 ms a key") << 3 << false;
}
