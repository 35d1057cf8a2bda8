#include "platform/drop_down_rule.h"

#include "platform/scan_watch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <utility>

namespace platform {

namespace {

// Digits are held until the keys pause this long, so a scan is known before any of its digits reaches
// the list; a person's digits go on to the list's own search one by one.
constexpr int HoldMs = 60;

bool IsEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The drop-down a key goes to: a closed one that cannot be edited (open = false), or any one whose
// list is open and has the key (open = true). An editable drop-down's own text is not a list.
QComboBox *KeyedDropDown(QWidget *receiver, bool *open)
{
    if (auto *combo = qobject_cast<QComboBox *>(receiver)) {
        *open = false;
        return combo->isEditable() ? nullptr : combo;
    }
    auto *view = qobject_cast<QAbstractItemView *>(receiver);
    if (!view || !view->isVisible())
        return nullptr;
    for (QWidget *w = view->parentWidget(); w; w = w->parentWidget())
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            *open = true;
            return combo->view() == view ? combo : nullptr;
        }
    return nullptr;
}

// The pop-up frame that holds a drop-down's list, shown as the list opens.
QComboBox *ComboOfListFrame(QObject *watched)
{
    auto *combo = watched->parent() ? qobject_cast<QComboBox *>(watched->parent()) : nullptr;
    auto *frame = qobject_cast<QWidget *>(watched);
    return combo && frame && frame->isWindow() && frame->isAncestorOf(combo->view()) ? combo : nullptr;
}

void Highlight(QComboBox *combo, int row)
{
    QAbstractItemView *view = combo->view();
    const QModelIndex index = row < 0 ? QModelIndex()
                                      : combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    if (!index.isValid()) {
        // Through the view: its focus, which comes next, would otherwise highlight the first entry.
        view->setCurrentIndex(QModelIndex());
        view->selectionModel()->clearSelection();
        return;
    }
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
}

} // namespace

DropDownRule::DropDownRule(QObject *parent) : QObject(parent)
{
    m_hold.setSingleShot(true);
    m_hold.setInterval(HoldMs);
    connect(&m_hold, &QTimer::timeout, this, &DropDownRule::sendHeld);
}

bool DropDownRule::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (QComboBox *combo = ComboOfListFrame(watched))
            highlightShownValue(combo);
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (!m_sending && watched->isWidgetType())
            return keyEvent(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
        break;
    default:
        break;
    }
    return false;
}

// Qt highlights the drop-down's current entry, which an editable one keeps at its first entry
// whatever text it was given: Enter would take that entry in place of the text, and a pick of the
// first entry would be no change and leave the text. The current entry becomes the one equal to
// the text, or none, the text staying.
void DropDownRule::highlightShownValue(QComboBox *combo)
{
    if (!combo->isEditable()) {
        Highlight(combo, combo->currentIndex());
        return;
    }
    const QString text = combo->currentText();
    const int row = combo->findText(text);
    if (combo->currentIndex() != row) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(row);
        if (row < 0)
            combo->setEditText(text);
    }
    Highlight(combo, row);
}

bool DropDownRule::keyEvent(QWidget *receiver, QKeyEvent *key)
{
    bool open = false;
    QComboBox *combo = KeyedDropDown(receiver, &open);
    if (IsDigitKey(key)) // also the digit's shortcut check, which goes to the window
        return combo && key->type() == QEvent::KeyPress && digitPressed(combo, receiver, open, key);
    if (!m_held.isEmpty())
        sendHeld();
    if (combo && IsEnter(key))
        return enterPressed(combo, open, key);
    if (key->type() == QEvent::KeyPress)
        m_swallowing = false;
    return false;
}

bool DropDownRule::digitPressed(QComboBox *combo, QWidget *receiver, bool open, const QKeyEvent *key)
{
    bool stamped = false;
    const qint64 time = KeyTime(key, &stamped);
    // A held key's repeats are a person's: they begin no scan.
    const bool sameRun = combo == m_combo && open == m_open && receiver == m_receiver && !key->isAutoRepeat()
                         && m_run.continuedBy(time, stamped);
    if (m_swallowing && sameRun) {
        m_run.add(key->text().at(0), time, stamped);
        return true;
    }
    m_swallowing = false;
    if (!sameRun) {
        sendHeld();
        m_combo = combo;
        m_receiver = receiver;
        m_open = open;
        m_run.clear();
        m_runFrom = shownRow();
    }
    if (!key->isAutoRepeat())
        m_run.add(key->text().at(0), time, stamped);
    if (m_run.atScannerPace()) {
        m_hold.stop();
        m_held.clear();
        takeBackRun();
        m_swallowing = true;
        return true;
    }
    m_held.append({key->key(), key->modifiers(), key->text()});
    m_hold.start();
    return true;
}

bool DropDownRule::enterPressed(QComboBox *combo, bool open, QKeyEvent *key)
{
    bool stamped = false;
    const qint64 time = KeyTime(key, &stamped);
    if (m_swallowing && combo == m_combo && m_run.continuedBy(time, stamped)) {
        // The scan's Enter: the list stays as it was, open or closed.
        if (key->type() == QEvent::KeyPress)
            m_swallowing = false;
        key->accept();
        return true;
    }
    m_swallowing = false;
    if (open && !combo->view()->currentIndex().isValid()) {
        // An editable drop-down's text that is no entry: Enter keeps it.
        key->accept();
        combo->hidePopup();
        return true;
    }
    return false;
}

void DropDownRule::sendHeld()
{
    m_hold.stop();
    const QList<HeldKey> keys = std::exchange(m_held, {});
    m_sending = true;
    for (const HeldKey &k : keys) {
        if (!m_receiver || !m_receiver->isVisible())
            break; // the list closed meanwhile
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QCoreApplication::sendEvent(m_receiver, &press);
    }
    m_sending = false;
}

int DropDownRule::shownRow() const
{
    if (!m_combo)
        return -1;
    if (!m_open)
        return m_combo->currentIndex();
    const QModelIndex current = m_combo->view()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Digits of the scan that went on before it was known (the keys paused on the way) are undone: the
// list shows, or the drop-down holds, what it did before them.
void DropDownRule::takeBackRun()
{
    if (!m_combo || shownRow() == m_runFrom)
        return;
    if (m_open) {
        Highlight(m_combo, m_runFrom);
        return;
    }
    m_combo->setCurrentIndex(m_runFrom);
    // The search announced its entry as the user's pick; the way back is announced the same way.
    emit m_combo->activated(m_runFrom);
    emit m_combo->textActivated(m_combo->currentText());
}

} // namespace platform
