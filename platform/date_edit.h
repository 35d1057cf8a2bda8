#pragma once
// The date picker of every window and of the item grid's date cells: shown as yyyy-MM-dd with a
// drop-down calendar, typed section by section. Digits replace the section under the caret and
// move on when it is full; "-", "/" or "." moves to the next section; a whole date (2028-03-15,
// 2028/3/15, 2028.3.15, 20280315) typed from anywhere sets exactly that date. Only typing, Up and
// Down and the calendar change the date: a click places the caret or opens the calendar, the wheel
// and the page keys change nothing. F4 and Alt+Down open the calendar as a click on its arrow does.
//
// The date changes when the typing ends with a whole date. A keystroke that makes a date that does
// not exist or lies outside the range is refused where it is typed: what was typed stays in view,
// marked, with its section selected for retyping and a notice under the picker, and the picker
// keeps the focus. Until a good date is typed or picked, clicks elsewhere in the window and the
// window's shortcuts do nothing, so nothing can read a date the user did not give; Esc gives up
// the typing and shows the date held before it again.
//
// A date holds eight digits: a ninth typed since the caret was placed is a scan's tail, not a date.
// That typing is refused with a beep and a notice, the date held before it (or no date) comes back,
// and the digits that follow are swallowed until the caret is placed again (focus, a click, any key
// that is not typing) or the keys pause, so the scan's Enter leaves the date as it was. Nine digits
// in one unbroken run are a scan too, whatever was refused on the way (a scan's first four digits
// are seldom a year of the range).
//
// The open calendar moves its day with its own keys but takes no typed date: a digit closes it,
// gives back the date held when it opened (its keys' moves were no choice) and is typed into the
// picker, from the year, under the rules above.
//
// A notice takes no click (what lies under it gets the click) and goes at the next key, click or
// change of focus anywhere in the program; the rest of the scan that raised it and the scan's Enter
// leave it standing, and it goes a few seconds after the focus has left.
//
// A picker may also hold no date (an empty grid cell): it shows nothing until a date is typed,
// picked from the calendar or stepped to with Up or Down, and Enter, Tab, the focus leaving or Esc
// leave it without one.
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPointer>

namespace platform {

class DateNotice;

// What a picker's date is for. A booking's (a movement's day, an expiry, a fridge reading's day)
// lies in 1900-01-01 to 2099-12-31: a year beyond is a typing or a scan gone wrong. A period a list
// is read for may reach 1601-01-01 to 9999-12-31, and until a preset sets it holds 2004-01-25.
enum class DateKind { Booking, Period };

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    ~DateEdit() override;

    // Ends the typing in progress: true when the typed date (if any) was taken, false when it was
    // refused and is waiting to be typed again.
    bool finishTyping();
    void stepBy(int steps) override;
    // The notice of a refused date while it stands, else "".
    QString refusal() const;
    // The notice in view, else "".
    QString notice() const;
    // No date until the user gives one; typing and the calendar start from the clock's today.
    void setNoDate();
    // A date given by the window (a prefill) shows, also when it is the one held hidden without a
    // date. Hides QDateTimeEdit::setDate, which says nothing when the date does not change.
    void setDate(QDate d);
    bool hasDate() const { return !m_noDate; }

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    StepEnabled stepEnabled() const override;
    QString textFromDateTime(const QDateTime &dt) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    class Lock;
    friend class Lock;
    class NoticeWatch;
    friend class NoticeWatch;
    friend DateEdit *MakeDateEdit(QWidget *parent, DateKind kind);

    void takeOutsideDate();
    bool calendarOpenKey(QKeyEvent *event);
    bool typingKey(QKeyEvent *event);
    bool refusedCaretKey(QKeyEvent *event);
    void passOnKey(QKeyEvent *event);
    int sectionAtCaret() const;
    void typeDigit(QChar digit);
    void typeSeparator();
    void beginRun();
    bool endRun();
    void resetTyping();
    void showTyped();
    void selectSection(int section);
    QDate composed() const;
    bool acceptable(const QDate &d) const;
    bool sectionAcceptable() const;
    void refuse();
    void giveUpTyping();
    void clearRefusal();
    void takeDate(const QDate &d);
    void showHeld();
    bool swallowed();
    bool typingGoesOn();
    void takeBackOverrun();
    void showNotice(const QString &text);
    void hideNotice();
    bool inScanTail() const;
    void guardCalendar();
    void openCalendar();
    void giveBackCalendarStart();
    bool calendarKey(QObject *watched, QKeyEvent *key);
    void countRun(bool digit);
    void beepOnce();

    // What was typed since the caret was last placed (focus, click, a movement key), and the date
    // before it: a whole date is recognised from it.
    QString m_typed;
    QDate m_before;
    int m_typedFrom = 0;
    bool m_beforeNoDate = false;
    // Digits the typing may still have: a whole date's eight from where the caret was placed, the
    // refused sections' after a refusal. Past them, what follows is swallowed.
    int m_digitRoom = 0;
    bool m_swallowing = false;
    QElapsedTimer m_swallowClock;
    // Digits typed in one run, no other key, click or pause between them.
    int m_runDigits = 0;
    bool m_runBeeped = false;
    QElapsedTimer m_runClock;
    // The run in progress: the date being composed, section by section. The picker's date stays
    // the one held before until the run ends with a whole date.
    bool m_running = false;
    int m_part[3] = {0, 0, 0};
    int m_section = 0;
    QString m_buffer;
    bool m_justMoved = false;
    // A refused date stands, waiting to be typed again.
    bool m_refused = false;
    bool m_ownChange = false;
    // The date last announced, to tell a new date from the same one announced again.
    QDate m_known;
    // Holding no date: the date held is only where typing and the calendar start.
    bool m_noDate = false;
    QDate m_noDateHeld;
    bool m_calendarWatched = false;
    // The date held when the calendar last opened, and whether it was none.
    QDate m_calendarFrom;
    bool m_calendarFromNoDate = false;
    // Lies over the window, not in a window of its own: clicks pass through it to what it covers.
    QPointer<DateNotice> m_notice;
    QPointer<NoticeWatch> m_noticeWatch;
    Lock *m_lock = nullptr;
};

// A picker set up as every window has it: yyyy-MM-dd, the calendar drop-down and no step buttons,
// the range of its kind (typed, stepped or picked in the calendar alike). Every picker and grid
// date cell is made here.
DateEdit *MakeDateEdit(QWidget *parent, DateKind kind = DateKind::Booking);

// Whether a booking's picker can hold the date: a stored one outside the range is not carried into
// a field.
bool DateInRange(const QDate &d);

} // namespace platform
