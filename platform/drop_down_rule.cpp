#include "platform/drop_down_rule.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <numeric>
#include <utility>

namespace platform {

namespace {

// A scan: eight digits or more in a row (no list entry a person picks by typing is that long) at a
// scanner's pace. A scanner sends each digit 3-30 ms after the one before; a person's keys come
// 100 ms apart or slower (a quick typist's seldom under 70), so a person's 11-digit note number is
// no scan. The pace is judged over the run's last eight digits, their longest gap left out: one
// pause (the program busy for a moment) does not turn a scan into typing.
constexpr int ScanDigits = 8;
constexpr int ScanGapMs = 50; // the longest average gap of a scan
// A pause this long ends a run of digits, and a scan's Enter comes within it.
constexpr int RunPauseMs = 500;
// Digits are held until the keys pause this long, so a scan is known before any of its digits reaches
// the list; a person's digits go on to the list's own search one by one.
constexpr int HoldMs = 60;

// The last digits of a run (their times in ms) came at a scanner's pace.
bool AtScannerPace(const QList<qint64> &times)
{
    QList<qint64> gaps;
    for (qsizetype i = 1; i < times.size(); ++i)
        gaps.append(times.at(i) - times.at(i - 1));
    if (gaps.isEmpty())
        return false;
    std::sort(gaps.begin(), gaps.end());
    gaps.removeLast();
    return std::accumulate(gaps.begin(), gaps.end(), qint64(0)) <= gaps.size() * qint64(ScanGapMs);
}

bool IsDigit(const QKeyEvent *key)
{
    const QString t = key->text();
    return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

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
    m_clock.start();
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
    if (IsDigit(key)) // also the digit's shortcut check, which goes to the window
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
    const bool sameRun = combo == m_combo && open == m_open && receiver == m_receiver && m_lastKey.isValid()
                         && m_lastKey.elapsed() <= RunPauseMs;
    m_lastKey.restart();
    if (m_swallowing && sameRun)
        return true;
    m_swallowing = false;
    if (!sameRun) {
        sendHeld();
        m_combo = combo;
        m_receiver = receiver;
        m_open = open;
        m_runTimes.clear();
        m_runFrom = shownRow();
    }
    m_runTimes.append(m_clock.elapsed());
    if (m_runTimes.size() > ScanDigits)
        m_runTimes.removeFirst();
    if (m_runTimes.size() == ScanDigits && AtScannerPace(m_runTimes)) {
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
    if (m_swallowing && combo == m_combo && m_lastKey.isValid() && m_lastKey.elapsed() <= RunPauseMs) {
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
