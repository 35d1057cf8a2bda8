#pragma once
// Small helpers for entry windows: combo filling from a query, Enter as Tab, the keys every window
// shares.
#include <QComboBox>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <initializer_list>

class QAbstractButton;
class QLabel;
class QWidget;

// Fills the combo from the first column of the statement's rows (empty texts skipped), after a
// blank item when asked. A failure ends in the error box; the combo keeps what was added.
void FillCombo(QComboBox *combo, const QString &statement, bool addBlank, const QVariantList &params = {});

// The red "*" beside a field that must be filled.
QLabel *RequiredMark(QWidget *parent);

// Enter (13) moves the focus to the next control in tab order; any other key code does nothing.
void EnterToTab(int keyAscii);

// Installed on an entry field: Enter, on the main keys or the keypad, moves on as EnterToTab does
// and goes no further, so no button of the window takes it as well.
class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installed on an entry field: pale yellow (&H00C0FFFF&) while it has the focus, white when left.
class FocusBackColor : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The keys every window of the program shares, on the application (installed when the application
// starts, in every program that links these helpers):
// - Enter or keypad Enter that no control has taken moves the focus on from an entry field, date
//   picker or combo box, unless the window is a dialog with a default button of its own;
// - Enter or keypad Enter on a focused push button presses that button;
// - a dialog's push button is the default only when the dialog made it so, never Qt's first one;
// - Esc with a calendar, drop-down list or menu open closes only that;
// - a button's Alt+letter presses it as a click does (PressAsClicked).
class KeyConventions : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installed on the application with KeyConventions: an entry field reached without the mouse (Enter,
// Tab, a picker or a window's own refocus) selects its whole text, so typing or a scan replaces
// it instead of landing in front of it. A click places the caret as usual; a field given the focus
// back by another program's window keeps its caret, one given it back by one of the program's own
// boxes (a refusal, a question) is selected.
class SelectOnEntry : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *m_leftForWindow = nullptr; // the field that lost the focus to another window or pop-up
    bool m_leftForDialog = false;       // ...to one of the program's own modal boxes or dialogs
};

// Leaves SelectOnEntry out when the window (a dialog, or a working window in the main window) gets
// the focus back: its fields keep the caret where its own code put it after a box (the end of the
// field after a failed save), for windows that take typed names rather than scans.
void KeepCaretAfterBoxes(QWidget *window);

// The program's own refocus of an entry field (after a scan, a question): the field's whole text
// is selected, also when it has the focus already and no focus event comes.
void RefocusEntry(QWidget *field);

// A button pressed from the keyboard (its Alt+letter) as a click presses it: a button a click
// would give the focus gets it first, so the field being left runs its leave step (a lookup field
// takes its highlighted row) before the button acts; a leave step that keeps the focus (a refusal)
// stops the press.
void PressAsClicked(QAbstractButton *button);

// Tab (and so Enter) order: each control after the one before it.
void ChainTabOrder(std::initializer_list<QWidget *> controls);

// An entry field's usual pair: the focus colour and Enter as Tab (filters owned by the field).
void MarkEntryField(QWidget *field);

// An editable drop-down whose list is read from a statement when it is opened while empty; the
// text standing in it stays. A statement that finds nothing is asked again at the next opening.
// Made not editable, it shows the first entry of the list once filled.
class LazyCombo : public QComboBox {
public:
    LazyCombo(QString statement, QWidget *parent, bool addBlank = false);
    void showPopup() override;
    // Reads the list if it is empty.
    void Fill();

private:
    QString m_statement;
    bool m_addBlank;
};

// Closes a working window from inside (its sub-window in the main window, or itself).
void CloseStockWindow(QWidget *window);
// Focus to a control of a working window from another one: its sub-window becomes the active one
// first, so the closing of the other does not hand the focus elsewhere.
void FocusInWorkingWindow(QWidget *control);
