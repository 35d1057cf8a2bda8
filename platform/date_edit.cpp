#include "platform/date_edit.h"

#include "platform/date_notice.h"

#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {
// The sections of yyyy-MM-dd: where each starts and how many digits it holds.
constexpr int SectionStart[3] = {0, 5, 8};
constexpr int SectionDigits[3] = {4, 2, 2};
constexpr int DateDigits = 8;
// The dates a booking's picker holds: a year beyond them is a typing or a scan gone wrong, never a
// reagent's.
const QDate FirstDate(1900, 1, 1);
const QDate LastDate(2099, 12, 31);
// A period's pickers hold the list's whole span, and a fixed day until a preset sets them.
const QDate FirstPeriodDate(1601, 1, 1);
const QDate LastPeriodDate(9999, 12, 31);
const QDate PeriodStart(2004, 1, 25);

bool isSeparator(QChar c) { return c == u'-' || c == u'/' || c == u'.'; }

// Keys a window may have as shortcuts (F5, Alt+S, Esc …).
bool mayBeShortcut(const QKeyEvent *key)
{
    return (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
           || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35) || key->key() == Qt::Key_Escape;
}

} // namespace

// While a refused date stands, a click elsewhere in the picker's window does nothing: the save
// button, a grid row or another field would otherwise act on a date the user did not give.
// Pop-ups (the calendar) and other windows are not touched.
class DateEdit::Lock : public QObject {
public:
    explicit Lock(DateEdit *edit) : QObject(edit), m_edit(edit) { QCoreApplication::instance()->installEventFilter(this); }
    ~Lock() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!active || !m_edit->m_refused || !m_edit->isVisible())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            if (!outside(watched, static_cast<QMouseEvent *>(event)))
                return false;
            if (event->type() == QEvent::MouseButtonRelease)
                return true;
            // A date retyped since the refusal is taken first, and the click goes where it was
            // aimed; only a date still refused holds the focus.
            return !(m_edit->finishTyping() && !m_edit->m_refused);
        case QEvent::KeyPress: {
            // Esc gives up the refused typing before it can reach the window.
            const auto *key = static_cast<QKeyEvent *>(event);
            auto *w = qobject_cast<QWidget *>(watched);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && w
                && (w == m_edit || m_edit->isAncestorOf(w))) {
                m_edit->giveUpTyping();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

    // Cleared when the refusal ends: the lock may be ending inside its own filter.
    bool active = true;

private:
    bool outside(QObject *watched, const QMouseEvent *event) const
    {
        QWidget *top = m_edit->window();
        QWidget *target = nullptr;
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            // A click from the system reaches the window before any widget gets the focus.
            if (window != top->windowHandle())
                return false;
            target = top->childAt(event->position().toPoint());
        } else {
            target = qobject_cast<QWidget *>(watched);
            if (!target || target->window() != top)
                return false;
        }
        return target && target != m_edit && !m_edit->isAncestorOf(target);
    }

    DateEdit *m_edit;
};

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    // The value follows the typing only through the rules below, never through Qt's own reading
    // of a half-typed text.
    setKeyboardTracking(false);
    // Qt's validator would "mend" a shown text such as 2027-02-29 into another date.
    lineEdit()->setValidator(nullptr);
    // A click into the text places the caret for a new typing.
    lineEdit()->installEventFilter(this);
    // A date set from outside (the calendar, the window) ends whatever was being typed.
    connect(this, &QDateTimeEdit::dateChanged, this, [this](QDate d) {
        // Qt's Enter may announce the date held again after a typing it was not told of.
        const bool same = d == m_known;
        m_known = d;
        if (m_ownChange || same)
            return;
        // Qt's Enter announces the held date again: that gives no date.
        if (m_noDate && d == m_noDateHeld)
            return;
        takeOutsideDate();
    });
}

void DateEdit::takeOutsideDate()
{
    m_noDate = false;
    m_running = false;
    m_buffer.clear();
    resetTyping();
    clearRefusal();
    hideNotice();
}

void DateEdit::setDate(QDate d)
{
    if (!m_noDate || !d.isValid()) {
        QDateEdit::setDate(d);
        return;
    }
    // Without a date the picker holds today hidden: the same date given now changes no value, so
    // Qt would announce nothing and the picker stay empty.
    takeOutsideDate();
    m_ownChange = true;
    QDateEdit::setDate(d);
    m_ownChange = false;
    m_known = date();
    showHeld();
}

DateEdit::~DateEdit()
{
    delete m_lock;
    // A scan's notice stays to be read after a grid cell's editor has closed; its watch takes it.
    if (m_notice && m_noticeWatch && m_notice->isVisible() && !m_refused)
        m_noticeWatch->leaveSoon();
    else
        delete m_notice;
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_calendarWatched && watched == calendarWidget()) {
        m_calendarFrom = date();
        m_calendarFromNoDate = m_noDate;
    }
    if (event->type() == QEvent::KeyPress && calendarKey(watched, static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress)
            countRun(false);
        if (event->type() == QEvent::MouseButtonPress && !m_refused) {
            finishTyping();
        } else if (event->type() == QEvent::MouseButtonRelease && m_refused) {
            // The refused date is retyped from the section clicked.
            m_section = sectionAtCaret();
            m_buffer.clear();
            m_justMoved = false;
            m_typed.clear();
            m_typedFrom = m_section;
            selectSection(m_section);
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

bool DateEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // A shortcut of the window first ends the typing, a date retyped after a refusal too;
        // while a refused date stands, the window gets none (Esc gives up the typing, see the
        // lock).
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_running && mayBeShortcut(key) && !IsModifierKey(key->key())
            && !(m_refused && key->key() == Qt::Key_Escape))
            finishTyping();
        if (m_refused) {
            event->accept();
            return true;
        }
    }
    return QDateEdit::event(event);
}

QString DateEdit::refusal() const { return m_refused && m_notice ? m_notice->text() : QString(); }

QString DateEdit::notice() const { return m_notice && m_notice->isVisible() ? m_notice->text() : QString(); }

int DateEdit::sectionAtCaret() const
{
    const QLineEdit *e = lineEdit();
    const int pos = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    return pos <= 4 ? 0 : pos <= 7 ? 1 : 2;
}

void DateEdit::selectSection(int section)
{
    // Qt reads the text again at every caret move and would take a half-typed date as the value.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setSelection(SectionStart[section], SectionDigits[section]);
}

QDate DateEdit::composed() const { return QDate(m_part[0], m_part[1], m_part[2]); }

bool DateEdit::acceptable(const QDate &d) const
{
    return d.isValid() && d >= minimumDate() && d <= maximumDate();
}

bool DateEdit::sectionAcceptable() const
{
    switch (m_section) {
    case 0: return m_part[0] >= minimumDate().year() && m_part[0] <= maximumDate().year();
    case 1: return m_part[1] >= 1 && m_part[1] <= 12;
    default: return acceptable(composed());
    }
}

void DateEdit::takeDate(const QDate &d)
{
    m_noDate = false;
    m_ownChange = true;
    if (d != date())
        setDate(d);
    m_ownChange = false;
}

void DateEdit::setNoDate()
{
    m_running = false;
    m_buffer.clear();
    resetTyping();
    clearRefusal();
    hideNotice();
    const QDate today = now().date();
    m_ownChange = true;
    QDateEdit::setDate(acceptable(today) ? today : minimumDate());
    m_ownChange = false;
    m_noDate = true;
    m_noDateHeld = date();
    showHeld();
    guardCalendar();
}

void DateEdit::guardCalendar()
{
    if (!calendarPopup() || m_calendarWatched)
        return;
    m_calendarWatched = true;
    QCalendarWidget *calendar = calendarWidget();
    // Qt's calendar makes a date of its own from typed digits, outside every rule of the picker.
    calendar->setDateEditEnabled(false);
    calendar->installEventFilter(this);
    for (QWidget *w : calendar->findChildren<QWidget *>()) {
        // Its year box, opened by a click on the year, keeps its digits: the range bounds it.
        if (!qobject_cast<QAbstractSpinBox *>(w))
            w->installEventFilter(this);
    }
    // The calendar opens on today; picking today itself changes no date, so Qt says nothing.
    const auto picked = [this](QDate d) {
        if (m_noDate && acceptable(d)) {
            takeDate(d);
            showHeld();
        }
    };
    connect(calendar, &QCalendarWidget::clicked, this, picked);
    connect(calendar, &QCalendarWidget::activated, this, picked);
}

// Opens the calendar as a click on the arrow does, so it shows and starts from the held date alike.
void DateEdit::openCalendar()
{
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

// A digit typed into the open calendar closes it and is typed into the picker from the year, so a
// date typed there is taken whole and a scan meets the ninth-digit rule. Its other keys move its day.
bool DateEdit::calendarKey(QObject *watched, QKeyEvent *key)
{
    auto *part = qobject_cast<QWidget *>(watched);
    const QString text = key->text();
    if (!part || !calendarPopup() || part->window() == window())
        return false;
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || text.size() != 1
        || text.at(0) < u'0' || text.at(0) > u'9')
        return false;
    QWidget *popup = calendarWidget()->window();
    if (popup && popup->isVisible())
        popup->hide();
    giveBackCalendarStart();
    if (!hasFocus())
        setFocus(Qt::PopupFocusReason);
    if (!m_refused) {
        finishTyping();
        const QSignalBlocker block(lineEdit());
        lineEdit()->selectAll();
    }
    if (!isReadOnly())
        typeDigit(text.at(0));
    return true;
}

// The calendar's keys move its day and the picker's date with it; a digit typed there is no choice
// of that day (End, then a scan, once booked the month's last day), so the date held when the
// calendar opened comes back before the digit is typed.
void DateEdit::giveBackCalendarStart()
{
    if (!m_calendarFrom.isValid())
        return;
    if (m_calendarFromNoDate) {
        if (!m_noDate)
            setNoDate();
    } else if (m_noDate || date() != m_calendarFrom) {
        takeDate(m_calendarFrom);
        showHeld();
    }
    m_calendarFrom = QDate();
}

void DateEdit::showHeld()
{
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(m_noDate ? QString() : date().toString(displayFormat()));
}

// Without a date the held one shows as nothing, and the empty text stands for it: Qt's own reading
// of the text (Enter, the focus leaving) finds no change.
QString DateEdit::textFromDateTime(const QDateTime &dt) const
{
    // Only the held date stands for none: another one set from outside shows at once.
    if (m_noDate && dt.date() == m_noDateHeld)
        return {};
    return QDateEdit::textFromDateTime(dt);
}

QDateTime DateEdit::dateTimeFromText(const QString &text) const
{
    if (m_noDate && text.trimmed().isEmpty())
        return dateTime();
    return QDateEdit::dateTimeFromText(text);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    if (m_noDate && input.trimmed().isEmpty())
        return QValidator::Acceptable;
    return QDateEdit::validate(input, pos);
}

void DateEdit::beginRun()
{
    if (m_running)
        return;
    if (m_typed.isEmpty()) {
        m_before = date();
        m_beforeNoDate = m_noDate;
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
    const QString text = QStringLiteral("%1-%2-%3")
                             .arg(m_part[0], 4, 10, QLatin1Char('0'))
                             .arg(m_part[1], 2, 10, QLatin1Char('0'))
                             .arg(m_part[2], 2, 10, QLatin1Char('0'));
    if (lineEdit()->text() != text) {
        const QSignalBlocker block(lineEdit());
        lineEdit()->setText(text);
    }
    selectSection(m_section);
}

// Counts the digits of one run: a key that is no digit, a click, the focus or a pause ends it.
void DateEdit::countRun(bool digit)
{
    if (!digit || !m_runClock.isValid() || m_runClock.elapsed() > ScanPauseMs) {
        m_runDigits = 0;
        m_runBeeped = false;
    }
    if (digit) {
        ++m_runDigits;
        m_runClock.restart();
    }
}

// Whether the key is a scan's tail, swallowed after an overrun.
bool DateEdit::swallowed()
{
    if (!m_swallowing)
        return false;
    if (m_swallowClock.elapsed() > ScanPauseMs) {
        m_swallowing = false;
        return false;
    }
    m_swallowClock.restart();
    return true;
}

// A typed digit or separator: false while a scan's tail is swallowed; else the notice of an
// overrun goes, and a new typing has the date's eight digits of room.
bool DateEdit::typingGoesOn()
{
    if (swallowed())
        return false;
    if (!m_refused)
        hideNotice();
    if (m_typed.isEmpty())
        m_digitRoom = DateDigits;
    return true;
}

void DateEdit::typeDigit(QChar digit)
{
    countRun(true);
    if (!typingGoesOn())
        return;
    if (m_digitRoom == 0 || m_runDigits > DateDigits) {
        takeBackOverrun();
        return;
    }
    --m_digitRoom;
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
    if (full && !sectionAcceptable()) {
        refuse();
        return;
    }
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
    if (!typingGoesOn())
        return;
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
    const QDate d = composed();
    if (!acceptable(d)) {
        refuse();
        return false;
    }
    m_running = false;
    m_buffer.clear();
    m_justMoved = false;
    clearRefusal();
    takeDate(d);
    lineEdit()->setText(d.toString(displayFormat()));
    selectSection(m_section);
    return true;
}

void DateEdit::refuse()
{
    // What was typed stays in view, marked, its section selected for retyping; the date held
    // before does not come back by itself, and no other date takes its place.
    m_refused = true;
    m_buffer.clear();
    m_justMoved = false;
    // The retyping has the refused sections' digits, and no more.
    m_digitRoom = 0;
    for (int s = m_section; s < 3; ++s)
        m_digitRoom += SectionDigits[s];
    showTyped();
    QPalette p = lineEdit()->palette();
    p.setColor(QPalette::Text, Qt::red);
    lineEdit()->setPalette(p);

    const QString typed = lineEdit()->text();
    const QDate d = composed();
    const QString text =
        d.isValid() ? QStringLiteral("日期 %1 超出范围（%2 至 %3），请重新输入")
                          .arg(typed, minimumDate().toString(displayFormat()), maximumDate().toString(displayFormat()))
                    : QStringLiteral("没有 %1 这一天，请重新输入").arg(typed);
    showNotice(text);
    if (!m_lock)
        m_lock = new Lock(this);
    beepOnce();
}

// One beep for a run of keys, however often it is refused on the way.
void DateEdit::beepOnce()
{
    if (m_runDigits > 0 && m_runBeeped)
        return;
    m_runBeeped = m_runDigits > 0;
    dialogs().beep();
}

// More digits than a date holds: a scan landed here. The date held before the typing comes back
// whole, even when a date was already taken from the first eight digits, and it is a good date, so
// nothing is locked.
void DateEdit::takeBackOverrun()
{
    const QDate before = m_before;
    const bool noDate = m_beforeNoDate;
    m_running = false;
    m_buffer.clear();
    clearRefusal();
    resetTyping();
    if (noDate)
        setNoDate();
    else if (before.isValid())
        takeDate(before);
    showHeld();
    // Typed again after the scan, a date starts from its year.
    if (hasFocus() && !m_noDate) {
        const QSignalBlocker block(lineEdit());
        lineEdit()->selectAll();
    }
    m_swallowing = true;
    m_swallowClock.start();
    showNotice(m_noDate ? QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为空")
                        : QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为 %1")
                              .arg(date().toString(displayFormat())));
    beepOnce();
}

void DateEdit::showNotice(const QString &text)
{
    if (m_notice && m_notice->parentWidget() != DateNotice::hostOf(this))
        delete m_notice;
    if (!m_notice)
        m_notice = new DateNotice(this);
    if (!m_notice->showBy(this, text))
        return;
    if (m_noticeWatch)
        m_noticeWatch->stay();
    else
        m_noticeWatch = new NoticeWatch(this, m_notice);
}

void DateEdit::hideNotice()
{
    if (m_noticeWatch) {
        m_noticeWatch->stop();
        m_noticeWatch->deleteLater();
        m_noticeWatch = nullptr;
    }
    if (m_notice)
        m_notice->hide();
}

// A key of the scan that an overrun is swallowing.
bool DateEdit::inScanTail() const
{
    return m_swallowing && m_swallowClock.isValid() && m_swallowClock.elapsed() <= ScanPauseMs;
}

void DateEdit::clearRefusal()
{
    if (!m_refused)
        return;
    m_refused = false;
    if (m_lock) {
        m_lock->active = false;
        m_lock->deleteLater();
        m_lock = nullptr;
    }
    hideNotice();
    lineEdit()->setPalette(QPalette());
}

void DateEdit::giveUpTyping()
{
    const int section = m_section;
    m_running = false;
    m_buffer.clear();
    resetTyping();
    clearRefusal();
    lineEdit()->setText(m_noDate ? QString() : date().toString(displayFormat()));
    if (hasFocus())
        selectSection(section);
}

void DateEdit::resetTyping()
{
    m_typed.clear();
    m_before = QDate();
    m_justMoved = false;
    m_swallowing = false;
}

bool DateEdit::finishTyping()
{
    const bool ok = endRun();
    if (ok)
        resetTyping();
    return ok;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        QDateEdit::keyPressEvent(event);
        return;
    default: break;
    }
    const QString text = event->text();
    const bool digit = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                       && text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
    if (!digit)
        countRun(false);
    if (calendarOpenKey(event) || typingKey(event) || refusedCaretKey(event)) {
        event->accept();
        return;
    }
    passOnKey(event);
}

// F4 and Alt+Down open the calendar, as on the system's own picker; a typing still refused first
// says so again.
bool DateEdit::calendarOpenKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!calendarPopup() || isReadOnly()
        || !((event->key() == Qt::Key_F4 && mods == Qt::NoModifier) || (event->key() == Qt::Key_Down && mods == Qt::AltModifier)))
        return false;
    if (m_refused || finishTyping())
        openCalendar();
    return true;
}

// Digits and separators type the date; letters and other marks are no part of one.
bool DateEdit::typingKey(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = event->text();
    if (isReadOnly() || !plain || text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if (c >= u'0' && c <= u'9')
        typeDigit(c);
    else if (isSeparator(c))
        typeSeparator();
    return c.isPrint();
}

// The caret moves through a refused date for retyping; nothing steps it.
bool DateEdit::refusedCaretKey(QKeyEvent *event)
{
    if (!m_refused)
        return false;
    const bool all = event->matches(QKeySequence::SelectAll);
    int section = -1;
    switch (event->key()) {
    case Qt::Key_Left: section = std::max(0, m_section - 1); break;
    case Qt::Key_Right: section = std::min(2, m_section + 1); break;
    case Qt::Key_Home: section = 0; break;
    case Qt::Key_End: section = 2; break;
    default:
        if (all)
            section = 0;
        break;
    }
    if (section < 0)
        return false;
    m_section = section;
    m_buffer.clear();
    m_justMoved = false;
    m_typed.clear();
    m_typedFrom = section;
    if (all)
        lineEdit()->selectAll();
    else
        selectSection(section);
    return true;
}

// Any other key ends the typing first; only a date taken lets it act.
void DateEdit::passOnKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_refused)
        hideNotice();
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Qt would blank the section and leave a text that is no date; typing over replaces it.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Only Up and Down step the date.
        event->accept();
        return;
    default:
        break;
    }
    if (!finishTyping()) {
        event->accept();
        return;
    }
    // Without a date there is no section for Qt's Enter to select.
    if (m_noDate && lineEdit()->text().isEmpty() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        QAbstractSpinBox::keyPressEvent(event);
    else
        QDateEdit::keyPressEvent(event);
    // Enter that moved the focus on must not leave a section highlighted here.
    if (!hasFocus())
        lineEdit()->deselect();
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the picker, as the system's does, instead of walking through its sections; a
    // refused date keeps it here.
    if (!finishTyping())
        return true;
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    countRun(false);
    if (!m_refused)
        finishTyping();
    // Without a date there is no section to select.
    if (m_noDate && lineEdit()->text().isEmpty())
        QAbstractSpinBox::focusInEvent(event);
    else
        QDateEdit::focusInEvent(event);
    if (m_refused)
        showTyped();
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    const bool toPopup = event->reason() == Qt::PopupFocusReason;
    const bool ok = m_refused && toPopup ? false : finishTyping();
    QDateEdit::focusOutEvent(event);
    // Qt writes the held date back into the text: a refused date stays in view.
    if (m_refused)
        showTyped();
    // A section left highlighted would look like the place the next keys go.
    if (!toPopup)
        lineEdit()->deselect();
    if (!m_refused && m_noticeWatch && m_notice && m_notice->isVisible())
        m_noticeWatch->leaveSoon();
    if (!ok && !toPopup && event->reason() != Qt::ActiveWindowFocusReason)
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    countRun(false);
    if (!m_refused)
        finishTyping();
    QDateEdit::mousePressEvent(event);
}

void DateEdit::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls what lies under the picker and never changes the date.
    event->ignore();
}

void DateEdit::hideEvent(QHideEvent *event)
{
    // A hidden picker keeps no typing half done; a refused one shows its date again.
    if (m_running && !m_refused && acceptable(composed()))
        finishTyping();
    else if (m_running || m_refused)
        giveUpTyping();
    m_swallowing = false;
    // A grid cell's editor closing leaves a scan's notice to be read; a window hidden takes it.
    if (!isHidden())
        hideNotice();
    QDateEdit::hideEvent(event);
}

QAbstractSpinBox::StepEnabled DateEdit::stepEnabled() const
{
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void DateEdit::stepBy(int steps)
{
    // Up and Down step the section under the caret and wrap inside it, as the system picker does;
    // a step that would leave the range does nothing.
    if (!finishTyping())
        return;
    const int section = sectionAtCaret();
    if (m_noDate) {
        // Without a date the first step shows today's, to step on from.
        takeDate(date());
        showHeld();
        selectSection(section);
        return;
    }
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
    if (acceptable(n))
        takeDate(n);
    selectSection(section);
}

bool DateInRange(const QDate &d) { return d.isValid() && d >= FirstDate && d <= LastDate; }

DateEdit *MakeDateEdit(QWidget *parent, DateKind kind)
{
    auto *d = new DateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    if (kind == DateKind::Period) {
        d->setDateRange(FirstPeriodDate, LastPeriodDate);
        d->setDate(PeriodStart);
    } else {
        d->setDateRange(FirstDate, LastDate);
    }
    d->setCalendarPopup(true);
    d->guardCalendar();
    // With the calendar pop-up, Qt reads a click on the frame as the down button (both are
    // subcontrol 2) and steps the date back: no step buttons, the keys still step.
    d->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Without step buttons the size hint leaves out the pop-up arrow, and a tight layout would cut
    // the date's last digits.
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00"))
                       + d->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
    return d;
}

} // namespace platform
