#include "core/ui/widget_helpers.h"

#include "core/common.h"
#include "db/data_access.h"
#include "platform/dialogs.h"
#include "platform/drop_down_rule.h"
#include "platform/scan_watch.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QWidget>

namespace {

// Enter on the main keys or on the keypad (which Qt marks with the keypad modifier).
bool IsEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier);
}

// An entry field, date picker or combo box (or the text part inside one), not a cell editor of a
// grid, whose Enter the grid handles.
bool IsEntryControl(QWidget *w)
{
    const auto entry = [](QWidget *x) {
        return qobject_cast<QLineEdit *>(x) || qobject_cast<QAbstractSpinBox *>(x) || qobject_cast<QComboBox *>(x);
    };
    if (!entry(w) && !(w->parentWidget() && entry(w->parentWidget())))
        return false;
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return false;
    return true;
}

bool HasDefaultButton(QWidget *window)
{
    if (!qobject_cast<QDialog *>(window))
        return false;
    const auto buttons = window->findChildren<QPushButton *>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QPushButton *b) { return b->isDefault() && b->isVisible(); });
}

void InstallKeyConventions()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new KeyConventions(app));
    app->installEventFilter(new SelectOnEntry(app));
    // Every drop-down keeps the value it shows when opened; a scan into a list changes nothing.
    app->installEventFilter(new platform::DropDownRule(app));
    // A run of digits typed at a scanner's pace into a text field is remembered for its text rule.
    app->installEventFilter(new platform::TextScanWatch(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallKeyConventions)

QLabel *RequiredMark(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("*"), parent);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

void FillCombo(QComboBox *combo, const QString &statement, bool addBlank, const QVariantList &params)
{
    try {
        combo->clear();
        if (addBlank)
            combo->addItem(QString());
        Recordset &rs = OpenRecordset(statement, params);
        if (rs.RecordCount() == 0) {
            rs.Close();
            return;
        }
        platform::dialogs().setBusyCursor(true);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString s = rs.Text(0);
            if (!s.isEmpty())
                combo->addItem(s);
        }
        rs.Close();
        platform::dialogs().setBusyCursor(false);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void EnterToTab(int keyAscii)
{
    if (keyAscii != 13)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focus, &tab);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent *>(event))) {
        EnterToTab(13);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyConventions::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Shown children come first: a button made the default (by the dialog, by a button box)
        // already is one. Qt would make the first other button the default now.
        if (auto *dialog = qobject_cast<QDialog *>(watched)) {
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (!b->isDefault())
                    b->setAutoDefault(false);
        }
        break;
    case QEvent::KeyPress: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !IsEnter(static_cast<QKeyEvent *>(event)))
            break;
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        // Enter that went up to the window untaken.
        if (w->isWindow() && w->windowType() != Qt::Popup && !HasDefaultButton(w)) {
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus->window() == w && IsEntryControl(focus)) {
                EnterToTab(13);
                return true;
            }
        }
        break;
    }
    case QEvent::Shortcut: {
        // A button's own letter. Qt would press it after a short show of the press with the focus
        // left where it was: the field being left would do its leave step only after the button
        // had acted, and the key's release would land in it. Two buttons sharing the letter keep
        // Qt's turn-taking.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
            PressAsClicked(button);
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        // A window's Esc shortcut must not fire past an open pop-up: the pop-up takes the key.
        auto *w = qobject_cast<QWidget *>(watched);
        QWidget *popup = QApplication::activePopupWidget();
        if (w && popup && w->window() == popup && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FocusBackColor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? QColor(255, 255, 192) : QColor(Qt::white));
            w->setPalette(p);
        }
    }
    return QObject::eventFilter(watched, event);
}

// The text box of an entry field: a line edit of its own or an editable drop-down's; none for a
// drop-down's inner line edit itself, a date picker (it keeps its sections) or a grid cell editor.
static QLineEdit *TextOfEntryField(QObject *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    auto *line = qobject_cast<QLineEdit *>(field);
    if (!line || qobject_cast<QAbstractSpinBox *>(line->parentWidget()) || qobject_cast<QComboBox *>(line->parentWidget()))
        return nullptr;
    return line;
}

static const char KeepCaretProperty[] = "keepCaretAfterBoxes";

static bool KeepsCaretAfterBoxes(const QWidget *field)
{
    for (const QWidget *w = field; w; w = w->parentWidget())
        if (w->property(KeepCaretProperty).toBool())
            return true;
    return false;
}

void KeepCaretAfterBoxes(QWidget *window) { window->setProperty(KeepCaretProperty, true); }

bool SelectOnEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    // Only entry fields count: the application filter also sees the focus events handed to the
    // style, the native window and an editable drop-down's inner line edit.
    QLineEdit *edit = TextOfEntryField(watched);
    if (!edit || !IsEntryControl(edit))
        return QObject::eventFilter(watched, event);
    const auto *field = static_cast<QWidget *>(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (event->type() == QEvent::FocusOut) {
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            m_leftForWindow = watched;
            const QWidget *modal = QApplication::activeModalWidget();
            m_leftForDialog = modal && modal != field->window();
        }
        return QObject::eventFilter(watched, event);
    }
    const QObject *left = std::exchange(m_leftForWindow, nullptr);
    const bool backFromDialog = std::exchange(m_leftForDialog, false);
    if (reason == Qt::ActiveWindowFocusReason && KeepsCaretAfterBoxes(field))
        return QObject::eventFilter(watched, event);
    // Back from another program's window the field is as the user left it; back from one of our
    // own boxes (a refusal, a question) it is the program's refocus, and the next scan must
    // replace the text rather than land in front of it.
    // Back from the menu bar (Esc or a second Alt) the field keeps its caret: the user was typing.
    if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason
        || (reason == Qt::ActiveWindowFocusReason && left == watched && !backFromDialog))
        return QObject::eventFilter(watched, event);
    edit->selectAll();
    return QObject::eventFilter(watched, event);
}

void PressAsClicked(QAbstractButton *button)
{
    if (!button->isVisible() || !button->isEnabled())
        return;
    if ((button->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus && !button->hasFocus()) {
        button->setFocus(Qt::ShortcutFocusReason);
        if (QApplication::focusWidget() != button || !button->isVisible() || !button->isEnabled())
            return;
    }
    button->click();
}

void RefocusEntry(QWidget *field)
{
    field->setFocus();
    if (!field->hasFocus())
        return;
    if (QLineEdit *edit = TextOfEntryField(field))
        edit->selectAll();
}

void ChainTabOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *before = nullptr;
    for (QWidget *w : controls) {
        if (!w)
            continue;
        if (before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
}

void MarkEntryField(QWidget *field)
{
    // An editable combo box takes the focus events of its own line edit: the colour goes with the
    // combo box.
    auto *combo = qobject_cast<QComboBox *>(field->parentWidget());
    QWidget *focused = combo && combo->lineEdit() == field ? combo : field;
    focused->installEventFilter(new FocusBackColor(field));
    field->installEventFilter(new EnterAsTab(field));
}

LazyCombo::LazyCombo(QString statement, QWidget *parent, bool addBlank)
    : QComboBox(parent), m_statement(std::move(statement)), m_addBlank(addBlank)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void LazyCombo::showPopup()
{
    Fill();
    QComboBox::showPopup();
}

void LazyCombo::Fill()
{
    if (count() > 0)
        return;
    const QString text = currentText();
    const QSignalBlocker block(this);
    FillCombo(this, m_statement, m_addBlank);
    if (isEditable()) {
        setCurrentIndex(-1);
        setEditText(text);
    }
}

void CloseStockWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

void FocusInWorkingWindow(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            break;
        }
    control->setFocus();
}
