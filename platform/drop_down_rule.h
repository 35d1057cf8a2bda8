#pragma once
// Every drop-down list of the program, in windows, dialogs and grid cells alike (one filter on the
// application):
// - an opened list highlights the value the drop-down shows (for an editable one the entry equal to
//   its text, none where no entry is), so Enter keeps the value; Enter with nothing highlighted
//   closes the list and keeps the text; Esc closes it as it was;
// - a scan (eight digits or more in a row at a scanner's pace, platform/scan_pace.h)
//   typed into a drop-down that cannot be edited, or into an opened list, changes nothing, its Enter
//   included. A person's digits, however many, go to the list's own search, so a typed note number
//   finds its entry and Enter takes it. Digits are held while they come faster than a person types;
//   digits of a scan that went on before it was known (a pause on the way) are taken back.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "platform/scan_pace.h"

class QComboBox;
class QKeyEvent;
class QWidget;

namespace platform {

class DropDownRule : public QObject {
public:
    explicit DropDownRule(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    void highlightShownValue(QComboBox *combo);
    bool keyEvent(QWidget *receiver, QKeyEvent *key);
    bool digitPressed(QComboBox *combo, QWidget *receiver, bool open, const QKeyEvent *key);
    bool enterPressed(QComboBox *combo, bool open, QKeyEvent *key);
    void sendHeld();
    void takeBackRun();
    int shownRow() const;

    QTimer m_hold;
    QList<HeldKey> m_held;
    QPointer<QComboBox> m_combo; // the drop-down of the run of digits
    QPointer<QWidget> m_receiver;
    bool m_open = false;          // ...typed into its opened list
    DigitRun m_run;               // the digits typed into it, timed
    int m_runFrom = -1;           // the row shown or highlighted when the run began
    bool m_swallowing = false;    // a scan: its remaining digits and its Enter go nowhere
    bool m_sending = false;
};

} // namespace platform
