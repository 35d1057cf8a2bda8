#include "platform/date_edit.h"

#include "platform/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace platform {

namespace {
// The sections of yyyy-MM-dd: where each starts and how many digits it holds.
constexpr int SectionStart[3] = {0, 5, 8};
constexpr int SectionDigits[3] = {4, 2, 2};

bool isSeparator(QChar c) { return c == u'-' || c == u'/' || c == u'.'; }
} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    // The value follows the typing only through the rules below, never through Qt's own reading
    // of a half-typed text.
    setKeyboardTracking(false);
    // A click into the text places the caret for a new typing.
    lineEdit()->installEventFilter(this);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        m_refused = false;
        finishTyping();
    }
    return QDateEdit::eventFilter(watched, event);
}

int DateEdit::sectionAtCaret() const
{
    const QLineEdit *e = lineEdit();
    const int pos = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    return pos <= 4 ? 0 : pos <= 7 ? 1 : 2;
}

void DateEdit::selectSection(int section)
{
    lineEdit()->setSelection(SectionStart[section], SectionDigits[section]);
}

QDate DateEdit::composed() const { return QDate(m_part[0], m_part[1], m_part[2]); }

bool DateEdit::acceptable(const QDate &d) const
{
    return d.isValid() && d >= minimumDate() && d <= maximumDate();
}

void DateEdit::beginRun()
{
    if (m_running)
        return;
    if (m_typed.isEmpty()) {
        m_before = date();
        m_typedFrom = sectionAtCaret();
    }
    const QDate d = date();
    m_part[0] = d.year();
    m_part[1] = d.month();
    m_part[2] = d.day();
    m_section = sectionAtCaret();
    m_buffer.clear();
    m_justMoved = false;
    m_running = true;
}

void DateEdit::showTyped()
{
    // Values the date holds so far follow the typing, so a reader of date() sees what stands there.
    const QDate d = composed();
    if (acceptable(d) && d != date())
        setDate(d);
    const QString text = QStringLiteral("%1-%2-%3")
                             .arg(m_part[0], 4, 10, QLatin1Char('0'))
                             .arg(m_part[1], 2, 10, QLatin1Char('0'))
                             .arg(m_part[2], 2, 10, QLatin1Char('0'));
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    selectSection(m_section);
}

void DateEdit::typeDigit(QChar digit)
{
    beginRun();
    m_typed += digit;
    // Four digits typed from the month or day section can only be a year: the whole date is being
    // typed, so it starts over from the year on the date held before.
    if (m_typedFrom != 0 && m_typed.size() == 4) {
        bool number = false;
        const int year = m_typed.toInt(&number);
        if (number && year >= minimumDate().year() && year <= maximumDate().year()) {
            m_part[0] = year;
            m_part[1] = m_before.month();
            m_part[2] = m_before.day();
            m_section = 1;
            m_buffer.clear();
            m_justMoved = true;
            m_running = true;
            showTyped();
            return;
        }
    }
    m_justMoved = false;
    m_buffer += digit;
    m_part[m_section] = m_buffer.toInt();
    bool full = m_buffer.size() == SectionDigits[m_section];
    if (m_section == 1 && digit > u'1')
        full = true;
    if (m_section == 2 && digit > u'3')
        full = true;
    if (full && m_section == 2) {
        endRun();
        return;
    }
    if (full) {
        ++m_section;
        m_buffer.clear();
        m_justMoved = true;
    }
    showTyped();
}

void DateEdit::typeSeparator()
{
    beginRun();
    m_typed += u'-';
    // A separator right after a section filled up and moved on is the one the user meant.
    if (m_justMoved) {
        m_justMoved = false;
        return;
    }
    if (m_section == 2) {
        endRun();
        return;
    }
    ++m_section;
    m_buffer.clear();
    showTyped();
}

bool DateEdit::endRun()
{
    if (!m_running)
        return true;
    m_running = false;
    m_buffer.clear();
    m_justMoved = false;
    const QDate d = composed();
    if (acceptable(d)) {
        if (d != date())
            setDate(d);
        lineEdit()->setText(d.toString(displayFormat()));
        selectSection(m_section);
        return true;
    }
    // Never another date in its place: the one held before the typing comes back.
    const int section = m_section;
    if (m_before.isValid())
        setDate(m_before);
    lineEdit()->setText(date().toString(displayFormat()));
    selectSection(section);
    resetTyping();
    m_refused = true;
    dialogs().beep();
    return false;
}

void DateEdit::resetTyping()
{
    m_typed.clear();
    m_before = QDate();
    m_justMoved = false;
}

bool DateEdit::finishTyping()
{
    const bool ok = endRun();
    resetTyping();
    return ok;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = event->text();
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        QDateEdit::keyPressEvent(event);
        return;
    default: break;
    }
    const bool refused = std::exchange(m_refused, false);
    if (!isReadOnly() && plain && text.size() == 1) {
        const QChar c = text.at(0);
        if (c >= u'0' && c <= u'9') {
            typeDigit(c);
            event->accept();
            return;
        }
        if (isSeparator(c)) {
            typeSeparator();
            event->accept();
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Qt would blank the section and leave a text that is no date; typing over replaces it.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!finishTyping() || refused) {
            event->accept();
            return;
        }
        break;
    default:
        finishTyping();
        break;
    }
    QDateEdit::keyPressEvent(event);
    // Enter that moved the focus on (Enter as Tab) must not leave a section highlighted here.
    if (!hasFocus())
        lineEdit()->deselect();
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the picker, as the system's does, instead of walking through its sections.
    const bool refused = std::exchange(m_refused, false);
    if (!finishTyping() || refused)
        return true;
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_refused = false;
    finishTyping();
    QDateEdit::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    const bool ok = finishTyping();
    QDateEdit::focusOutEvent(event);
    // A section left highlighted would look like the place the next keys go.
    if (event->reason() != Qt::PopupFocusReason)
        lineEdit()->deselect();
    if (!ok && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    finishTyping();
    QDateEdit::mousePressEvent(event);
}

QAbstractSpinBox::StepEnabled DateEdit::stepEnabled() const
{
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void DateEdit::stepBy(int steps)
{
    // Up and Down step the section under the caret and wrap inside it, as the system picker does;
    // a step that would leave the range does nothing.
    finishTyping();
    const int section = sectionAtCaret();
    const QDate d = date();
    int y = d.year(), m = d.month(), day = d.day();
    if (section == 0)
        y += steps;
    else if (section == 1)
        m = ((m - 1 + steps) % 12 + 12) % 12 + 1;
    if (section == 2) {
        const int days = d.daysInMonth();
        day = ((day - 1 + steps) % days + days) % days + 1;
    } else {
        day = std::min(day, QDate(y, m, 1).daysInMonth());
    }
    const QDate n(y, m, day);
    if (acceptable(n) && n != d)
        setDate(n);
    selectSection(section);
}

DateEdit *MakeDateEdit(QWidget *parent)
{
    auto *d = new DateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    d->setCalendarPopup(true);
    return d;
}

} // namespace platform
