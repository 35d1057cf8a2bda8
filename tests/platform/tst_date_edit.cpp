// The shared date picker driven with real key clicks: whatever was selected before, a typed date
// ends up exactly as typed, or is refused where it is typed: the typing stays in view, marked, the
// focus stays, and no other date takes its place.
#include "platform/clock.h"
#include "platform/date_edit.h"
#include "platform/item_grid.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/system_click.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace platform;

namespace {

// Where the caret is put before typing, as a user would put it.
enum class Caret { SelectAll, Home, ClickYear, ClickMonth, ClickDay, TabIn };

void clickAt(DateEdit *e, int position)
{
    QLineEdit *line = e->findChild<QLineEdit *>();
    const int y = line->height() / 2;
    for (int x = 0; x < line->width(); ++x) {
        if (line->cursorPositionAt(QPoint(x, y)) == position) {
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, y));
            return;
        }
    }
    QFAIL("no point of the text gives that caret position");
}

struct Window {
    QWidget w;
    QLineEdit *before = new QLineEdit(&w);
    DateEdit *edit;
    QLineEdit *after;
    explicit Window(DateKind kind = DateKind::Booking) : edit(MakeDateEdit(&w, kind)), after(new QLineEdit(&w))
    {
        auto *l = new QVBoxLayout(&w);
        l->addWidget(before);
        l->addWidget(edit);
        l->addWidget(after);
        w.show();
        QApplication::setActiveWindow(&w);
    }
    void place(Caret caret)
    {
        switch (caret) {
        case Caret::TabIn:
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            return;
        case Caret::SelectAll:
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            return;
        case Caret::Home:
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_Home);
            return;
        case Caret::ClickYear: clickAt(edit, 2); break;
        case Caret::ClickMonth: clickAt(edit, 6); break;
        case Caret::ClickDay: clickAt(edit, 9); break;
        }
    }
};

int beeps(const ScriptedDialogs &d)
{
    return int(std::count_if(d.calls.begin(), d.calls.end(), [](const DialogCall &c) { return c.kind == "beep"; }));
}

// The text of the date notice in view in the window, else "".
QString noticeIn(const QWidget *window)
{
    for (const QLabel *l : window->findChildren<QLabel *>(QStringLiteral("dateRefusal")))
        if (l->isVisible())
            return l->text();
    return {};
}

// Where the system sends a key: into an open pop-up, else to the focus.
QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// A picker with a button on every side: its notice has nowhere free and covers the one below.
struct Surrounded {
    QWidget w;
    QPushButton *above = new QPushButton(QStringLiteral("上"), &w);
    QPushButton *left = new QPushButton(QStringLiteral("左"), &w);
    DateEdit *edit = MakeDateEdit(&w);
    QPushButton *right = new QPushButton(QStringLiteral("右"), &w);
    QPushButton *below = new QPushButton(QStringLiteral("试剂盘点"), &w);
    QLineEdit *field = new QLineEdit(&w);
    QLabel *caption = new QLabel(QStringLiteral("失效日期"), &w);
    int belowClicks = 0;
    Surrounded()
    {
        auto *l = new QGridLayout(&w);
        l->addWidget(above, 0, 1);
        l->addWidget(left, 1, 0);
        l->addWidget(edit, 1, 1);
        l->addWidget(right, 1, 2);
        l->addWidget(below, 2, 1);
        l->addWidget(field, 3, 1);
        l->addWidget(caption, 4, 1);
        QObject::connect(below, &QPushButton::clicked, below, [this] { ++belowClicks; });
        w.show();
        QApplication::setActiveWindow(&w);
    }
};

} // namespace

class TstDateEdit : public QObject {
    Q_OBJECT
private slots:
    void typedDates_data();
    void typedDates();
    void periodPickerSpansTheListsDates_data();
    void periodPickerSpansTheListsDates();
    void refusedKeystrokeWaitsForRetyping_data();
    void refusedKeystrokeWaitsForRetyping();
    void escGivesUpRefusedTyping();
    void clickElsewhereTakesTheRetypedDate();
    void refusalNoticeHidesNoField();
    void onlyTypingChangesTheDate_data();
    void onlyTypingChangesTheDate();
    void upDownStepTheSectionUnderTheCaret_data();
    void upDownStepTheSectionUnderTheCaret();
    void gridCellTakesTheTypedDate_data();
    void gridCellTakesTheTypedDate();
    void emptyGridCellGetsOnlyAGivenDate_data();
    void emptyGridCellGetsOnlyAGivenDate();
    void prefillAfterNoDateShowsItsDate_data();
    void prefillAfterNoDateShowsItsDate();
    void digitsBeyondADateGiveTheHeldDateBack_data();
    void digitsBeyondADateGiveTheHeldDateBack();
    void gridDateCellHoldsOnlyTheRange_data();
    void gridDateCellHoldsOnlyTheRange();
    void openCalendarTakesNoTypedDate_data();
    void openCalendarTakesNoTypedDate();
    void noticeTakesNoClickAndGoesAtTheNextAction_data();
    void noticeTakesNoClickAndGoesAtTheNextAction();
};

void TstDateEdit::typedDates_data()
{
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("expected"); // invalid: refused, the typing shown as below
    QTest::addColumn<QString>("shown");
    const QDate refused;
    QTest::newRow("Ctrl+A, dashes") << Caret::SelectAll << "2028-03-15" << QDate(2028, 3, 15) << QString();
    QTest::newRow("Home, dashes") << Caret::Home << "2029-04-20" << QDate(2029, 4, 20) << QString();
    QTest::newRow("Home, this year's next October") << Caret::Home << "2027-10-31" << QDate(2027, 10, 31) << QString();
    QTest::newRow("Tab in, dashes") << Caret::TabIn << "2028-01-15" << QDate(2028, 1, 15) << QString();
    QTest::newRow("click into the year") << Caret::ClickYear << "2028-01-15" << QDate(2028, 1, 15) << QString();
    QTest::newRow("click into the month, whole date") << Caret::ClickMonth << "2028-01-15" << QDate(2028, 1, 15) << QString();
    QTest::newRow("click into the day, whole date") << Caret::ClickDay << "2028-01-15" << QDate(2028, 1, 15) << QString();
    QTest::newRow("click into the day, Feb 30th's digits are a year") << Caret::ClickDay << "2030-02-28" << QDate(2030, 2, 28) << QString();
    QTest::newRow("Home, eight digits") << Caret::Home << "20270331" << QDate(2027, 3, 31) << QString();
    QTest::newRow("click into the day, eight digits") << Caret::ClickDay << "20270331" << QDate(2027, 3, 31) << QString();
    QTest::newRow("Ctrl+A, slashes") << Caret::SelectAll << "2028/3/15" << QDate(2028, 3, 15) << QString();
    QTest::newRow("Ctrl+A, dots") << Caret::SelectAll << "2028.3.15" << QDate(2028, 3, 15) << QString();
    QTest::newRow("one-digit month and day") << Caret::Home << "2028-1-5" << QDate(2028, 1, 5) << QString();
    QTest::newRow("day left half typed, then Tab") << Caret::Home << "2028-12-1" << QDate(2028, 12, 1) << QString();
    QTest::newRow("the day alone") << Caret::ClickDay << "07" << QDate(2026, 12, 7) << QString();
    QTest::newRow("the month alone") << Caret::ClickMonth << "3" << QDate(2026, 3, 16) << QString();
    QTest::newRow("leap day") << Caret::SelectAll << "2028-02-29" << QDate(2028, 2, 29) << QString();
    QTest::newRow("no leap day") << Caret::SelectAll << "2027-02-29" << refused << "2027-02-29";
    QTest::newRow("no 30th of February") << Caret::SelectAll << "2025-02-30" << refused << "2025-02-30";
    QTest::newRow("no 13th month") << Caret::SelectAll << "2028-13-01" << refused << "2028-13-01";
    QTest::newRow("year before the range") << Caret::SelectAll << "1500-03-15" << refused << "1500-03-15";
    QTest::newRow("half a year") << Caret::SelectAll << "28-03-15" << refused << "0028-03-15";
    QTest::newRow("the range's first day") << Caret::SelectAll << "1900-01-01" << QDate(1900, 1, 1) << QString();
    QTest::newRow("the range's last day") << Caret::SelectAll << "2099-12-31" << QDate(2099, 12, 31) << QString();
    QTest::newRow("the day before the range") << Caret::SelectAll << "1899-12-31" << refused << "1899-12-31";
    QTest::newRow("the year after the range") << Caret::SelectAll << "2100-01-01" << refused << "2100-01-01";
}

void TstDateEdit::typedDates()
{
    QFETCH(Caret, caret);
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
    QFETCH(QString, shown);
    ScriptedDialogs dialogs;
    Window win;
    const QDate start(2026, 12, 16);
    win.edit->setDate(start);
    win.place(caret);
    QVERIFY(win.edit->hasFocus());
    QTest::keyClicks(win.edit, keys);
    QTest::keyClick(win.edit, Qt::Key_Tab);
    if (expected.isValid()) {
        QCOMPARE(win.edit->date(), expected);
        QCOMPARE(win.edit->findChild<QLineEdit *>()->text(), expected.toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(win.after->hasFocus());
        QVERIFY(!win.edit->findChild<QLineEdit *>()->hasSelectedText());
        QCOMPARE(beeps(dialogs), 0);
    } else {
        // Neither the date held before nor any other date comes back in its place.
        QCOMPARE(win.edit->findChild<QLineEdit *>()->text(), shown);
        QVERIFY(win.edit->refusal().contains(shown));
        QVERIFY(win.edit->hasFocus());
        QVERIFY(beeps(dialogs) >= 1);
    }
}

void TstDateEdit::periodPickerSpansTheListsDates_data()
{
    QTest::addColumn<bool>("period");
    QTest::addColumn<QString>("keys"); // scan: typed 3 ms apart, then Enter
    QTest::addColumn<QDate>("expected"); // invalid: refused, the date held kept
    QTest::addColumn<QString>("notice");
    const QDate refused;
    const QString range = QStringLiteral("超出范围（1601-01-01 至 9999-12-31）");
    QTest::newRow("period: its first day") << true << "16010101" << QDate(1601, 1, 1) << QString();
    QTest::newRow("period: its last day") << true << "99991231" << QDate(9999, 12, 31) << QString();
    QTest::newRow("period: the day before it") << true << "1600-12-31" << refused << range;
    QTest::newRow("period: a scan is no date") << true << "scan:6942447769772" << QDate(2004, 1, 25)
                                               << QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为 2004-01-25");
    QTest::newRow("booking: 1601 is no booking's year") << false << "16010101" << refused
                                                         << QStringLiteral("超出范围（1900-01-01 至 2099-12-31）");
    QTest::newRow("booking: nor 9999") << false << "99991231" << refused << QStringLiteral("超出范围（1900-01-01 至 2099-12-31）");
}

// A period's picker reaches every date a list may be read for, and holds 2004-01-25 until a preset
// sets it; its typing keeps the picker's rules. A booking's picker keeps its narrower range.
void TstDateEdit::periodPickerSpansTheListsDates()
{
    QFETCH(bool, period);
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
    QFETCH(QString, notice);
    ScriptedDialogs dialogs;
    Window win(period ? DateKind::Period : DateKind::Booking);
    if (period) {
        QCOMPARE(win.edit->date(), QDate(2004, 1, 25));
        QCOMPARE(win.edit->calendarWidget()->minimumDate(), QDate(1601, 1, 1));
        QCOMPARE(win.edit->calendarWidget()->maximumDate(), QDate(9999, 12, 31));
    } else {
        win.edit->setDate(QDate(2004, 1, 25));
    }
    win.place(Caret::SelectAll);
    if (keys.startsWith(QLatin1String("scan:"))) {
        QTest::keyClicks(win.edit, keys.mid(5), {}, 3);
        QTest::keyClick(win.edit, Qt::Key_Return);
    } else {
        QTest::keyClicks(win.edit, keys);
        QTest::keyClick(win.edit, Qt::Key_Tab);
    }
    QCOMPARE(win.edit->date(), expected.isValid() ? expected : QDate(2004, 1, 25));
    if (notice.isEmpty())
        QCOMPARE(win.edit->notice(), QString());
    else
        QVERIFY2(win.edit->notice().contains(notice), qPrintable(win.edit->notice()));
    if (!expected.isValid())
        QVERIFY(win.edit->hasFocus());
}

// The keystroke that makes an impossible date is refused where it is typed: the typed part stays,
// the section waits selected, a notice shows why, and nothing moves the focus or the date until the
// section is typed again.
void TstDateEdit::refusedKeystrokeWaitsForRetyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("30 February") << "2025-02-30" << "2025-02-30" << "30" << "28" << QDate(2025, 2, 28);
    QTest::newRow("31 April") << "2025-04-31" << "2025-04-31" << "31" << "30" << QDate(2025, 4, 30);
    QTest::newRow("29 February, common year") << "2027-02-29" << "2027-02-29" << "29" << "28" << QDate(2027, 2, 28);
    QTest::newRow("13th month") << "2025-13" << "2025-13-20" << "13" << "12" << QDate(2025, 12, 20);
    QTest::newRow("year before the range") << "1500" << "1500-04-20" << "1500" << "2025" << QDate(2025, 4, 20);
}

void TstDateEdit::refusedKeystrokeWaitsForRetyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    QFETCH(QString, retyped);
    QFETCH(QDate, expected);
    ScriptedDialogs dialogs;
    Window win;
    const QDate before(2029, 4, 20);
    win.edit->setDate(before);
    win.place(Caret::SelectAll);
    QTest::keyClicks(win.edit, keys);
    QLineEdit *line = win.edit->findChild<QLineEdit *>();
    QCOMPARE(line->text(), shown);
    QCOMPARE(line->selectedText(), selected);
    QVERIFY(win.edit->refusal().contains(shown));
    QCOMPARE(win.edit->notice(), win.edit->refusal());
    QCOMPARE(beeps(dialogs), 1);
    // Tab, Enter and a click elsewhere leave the refused date standing, never the one held before.
    QTest::keyClick(win.edit, Qt::Key_Tab);
    QTest::keyClick(win.edit, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::mouseClick(win.after, Qt::LeftButton);
    QTRY_VERIFY(win.edit->hasFocus());
    QCOMPARE(line->text(), shown);
    QVERIFY(!win.edit->refusal().isEmpty());

    QTest::keyClicks(win.edit, retyped);
    QTest::keyClick(win.edit, Qt::Key_Tab);
    QCOMPARE(win.edit->date(), expected);
    QCOMPARE(line->text(), expected.toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(win.edit->refusal().isEmpty());
    QVERIFY(win.after->hasFocus());
}

// Esc first gives up a refused typing and shows the date held before it; the picker keeps the focus.
void TstDateEdit::escGivesUpRefusedTyping()
{
    ScriptedDialogs dialogs;
    Window win;
    win.edit->setDate(QDate(2029, 4, 20));
    win.place(Caret::SelectAll);
    QTest::keyClicks(win.edit, QStringLiteral("2025-02-30"));
    QVERIFY(!win.edit->refusal().isEmpty());
    QTest::keyClick(win.edit, Qt::Key_Escape);
    QVERIFY(win.edit->refusal().isEmpty());
    QCOMPARE(win.edit->findChild<QLineEdit *>()->text(), QStringLiteral("2029-04-20"));
    QCOMPARE(win.edit->date(), QDate(2029, 4, 20));
    QVERIFY(win.edit->hasFocus());
}

// A click outside the picker first ends the typing: a date retyped after a refusal is taken and the
// click goes on to where it was aimed; a date still refused keeps the focus, its notice saying why.
void TstDateEdit::clickElsewhereTakesTheRetypedDate()
{
    ScriptedDialogs dialogs;
    Window win;
    win.edit->setDate(QDate(2029, 4, 20));
    win.place(Caret::SelectAll);
    QTest::keyClicks(win.edit, QStringLiteral("2025-02-30"));
    systemClick(win.after);
    QTRY_VERIFY(win.edit->hasFocus());
    QVERIFY(win.edit->refusal().startsWith(QStringLiteral("没有 2025-02-30 这一天")));

    QTest::keyClick(win.edit, Qt::Key_3);
    systemClick(win.after);

    QVERIFY(win.edit->refusal().isEmpty());
    QCOMPARE(win.edit->date(), QDate(2025, 2, 3));
    QCOMPARE(win.edit->findChild<QLineEdit *>()->text(), QStringLiteral("2025-02-03"));
    QTRY_VERIFY(win.after->hasFocus());
}

// In a column of fields the notice sits beside the picker, not over the field below or above it.
void TstDateEdit::refusalNoticeHidesNoField()
{
    ScriptedDialogs dialogs;
    Window win;
    // Fields of their own width in a wider window, as the windows have them: room beside them.
    for (QWidget *w : {static_cast<QWidget *>(win.before), static_cast<QWidget *>(win.edit), static_cast<QWidget *>(win.after)})
        win.w.layout()->setAlignment(w, Qt::AlignLeft);
    win.w.resize(600, win.w.height());
    QVERIFY(QTest::qWaitForWindowExposed(&win.w));
    win.place(Caret::SelectAll);
    QTest::keyClicks(win.edit, QStringLiteral("2025-02-30"));
    auto *notice = win.w.findChild<QLabel *>(QStringLiteral("dateRefusal"));
    QVERIFY(notice && notice->isVisible());
    const QRect shown(notice->mapToGlobal(QPoint(0, 0)), notice->size());
    for (QWidget *field : {static_cast<QWidget *>(win.before), static_cast<QWidget *>(win.after)})
        QVERIFY(!shown.intersects(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())));
    QVERIFY(!shown.intersects(QRect(win.edit->mapToGlobal(QPoint(0, 0)), win.edit->size())));
}

// A click on the frame, the text or the calendar arrow, the wheel and the page keys never change the
// date; the arrow opens the calendar, and Esc closes it with the date as it was.
void TstDateEdit::onlyTypingChangesTheDate_data()
{
    QTest::addColumn<QString>("action");
    for (const char *a : {"frame", "text year", "text month", "text day", "arrow", "wheel", "page keys"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TstDateEdit::onlyTypingChangesTheDate()
{
    QFETCH(QString, action);
    Window win;
    const QDate start(2026, 12, 16);
    win.edit->setDate(start);
    win.edit->setFocus();
    QLineEdit *line = win.edit->findChild<QLineEdit *>();
    clickAt(win.edit, 2); // the year under the caret: a step would jump a year
    if (action == QLatin1String("frame")) {
        for (QPoint p : {QPoint(1, 1), QPoint(1, win.edit->height() - 2), QPoint(line->x() + 2, 1)})
            QTest::mouseClick(win.edit, Qt::LeftButton, {}, p);
    } else if (action.startsWith(QLatin1String("text"))) {
        clickAt(win.edit, action.endsWith(QLatin1String("year")) ? 1 : action.endsWith(QLatin1String("month")) ? 6 : 9);
    } else if (action == QLatin1String("arrow")) {
        QTest::mouseClick(win.edit, Qt::LeftButton, {}, QPoint(win.edit->width() - 4, win.edit->height() / 2));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (action == QLatin1String("wheel")) {
        for (int delta : {120, -120, 120}) {
            QWheelEvent wheel(QPointF(line->width() / 2.0, line->height() / 2.0), QPointF(), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(line, &wheel);
        }
    } else {
        QTest::keyClick(win.edit, Qt::Key_PageUp);
        QTest::keyClick(win.edit, Qt::Key_PageDown);
        QTest::keyClick(win.edit, Qt::Key_PageDown);
    }
    QCOMPARE(win.edit->date(), start);
    QCOMPARE(line->text(), QStringLiteral("2026-12-16"));
}

void TstDateEdit::upDownStepTheSectionUnderTheCaret_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QDate>("back"); // after the opposite key: the same section stepped back
    const int up = Qt::Key_Up, down = Qt::Key_Down;
    QTest::newRow("year up") << QDate(2026, 12, 31) << 2 << up << QDate(2027, 12, 31) << QDate(2026, 12, 31);
    QTest::newRow("year up from a leap day") << QDate(2028, 2, 29) << 2 << up << QDate(2029, 2, 28) << QDate(2028, 2, 28);
    QTest::newRow("month up wraps in the year") << QDate(2026, 12, 31) << 6 << up << QDate(2026, 1, 31) << QDate(2026, 12, 31);
    QTest::newRow("month down to a shorter month") << QDate(2026, 12, 31) << 6 << down << QDate(2026, 11, 30) << QDate(2026, 12, 30);
    QTest::newRow("day up wraps in the month") << QDate(2026, 12, 31) << 9 << up << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("day down") << QDate(2026, 12, 31) << 9 << down << QDate(2026, 12, 30) << QDate(2026, 12, 31);
    QTest::newRow("year down out of the range stays") << QDate(1900, 5, 5) << 2 << down << QDate(1900, 5, 5) << QDate(1901, 5, 5);
    QTest::newRow("year up out of the range stays") << QDate(2099, 5, 5) << 2 << up << QDate(2099, 5, 5) << QDate(2098, 5, 5);
}

void TstDateEdit::upDownStepTheSectionUnderTheCaret()
{
    QFETCH(QDate, start);
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    QFETCH(QDate, back);
    Window win;
    win.edit->setDate(start);
    clickAt(win.edit, position);
    QTest::keyClick(win.edit, Qt::Key(key));
    QCOMPARE(win.edit->date(), expected);
    // The caret stays in its section: the opposite key steps the same section back.
    QTest::keyClick(win.edit, Qt::Key(key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up));
    QCOMPARE(win.edit->date(), back);
}

void TstDateEdit::gridCellTakesTheTypedDate_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("refused");
    QTest::newRow("typed onto the cell") << false << "2028-01-15" << false;
    QTest::newRow("Ctrl+A in the editor") << true << "2028-01-15" << false;
    QTest::newRow("eight digits") << false << "20280115" << false;
    QTest::newRow("refused after Ctrl+A") << true << "2025-02-30" << true;
    QTest::newRow("refused, typed onto the cell") << false << "2025-02-30" << true;
}

// A date taken ends the editing without a beep; a refused one beeps, and Enter ends nothing: the
// typing stays in the open editor, the date before never shows, and the cell keeps its date.
void TstDateEdit::gridCellTakesTheTypedDate()
{
    QFETCH(bool, selectAll);
    QFETCH(QString, keys);
    QFETCH(bool, refused);
    const QString before = QStringLiteral("2027-06-30");
    ScriptedDialogs dialogs;
    ItemGrid grid;
    grid.SetCols(3);
    grid.SetColumnKind(2, CellKind::Date);
    grid.AddItem(QStringLiteral("a\t") + before);
    grid.AddItem(QStringLiteral("b\t") + before);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.FocusCell(1, 2);
    DateEdit *editor = nullptr;
    QStringList shown; // every text the editor shows once the typing has begun
    const auto watch = [&] {
        editor = qobject_cast<DateEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QObject::connect(editor->findChild<QLineEdit *>(), &QLineEdit::textChanged, editor,
                         [&shown](const QString &t) { shown << t; });
    };
    if (selectAll) {
        QTest::keyClick(grid.viewport(), Qt::Key_F2);
        watch();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
    } else {
        // The first key starts the editor and is typed into it.
        QTest::keyClick(&grid, keys.at(0).toLatin1());
        watch();
        QTest::keyClicks(editor, keys.mid(1));
    }
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    if (!refused) {
        QCOMPARE(beeps(dialogs), 0);
        QTRY_VERIFY(!qobject_cast<DateEdit *>(QApplication::focusWidget()));
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("2028-01-15"));
        return;
    }
    QVERIFY(beeps(dialogs) >= 1);
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->findChild<QLineEdit *>()->text(), keys);
    QVERIFY2(!shown.contains(before), qPrintable(shown.join(u' ')));
    QCOMPARE(grid.TextMatrix(1, 2), before);
    // Esc gives the typing up, a second Esc the editing.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(editor->findChild<QLineEdit *>()->text(), before);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!qobject_cast<DateEdit *>(QApplication::focusWidget()));
    QCOMPARE(grid.TextMatrix(1, 2), before);
}

void TstDateEdit::emptyGridCellGetsOnlyAGivenDate_data()
{
    QTest::addColumn<QString>("steps"); // done in the editor opened on the empty cell, in order
    QTest::addColumn<QString>("cell");  // the cell afterwards
    QTest::newRow("Enter") << "Enter" << "";
    QTest::newRow("keypad Enter") << "KeypadEnter" << "";
    QTest::newRow("Tab") << "Tab" << "";
    QTest::newRow("Esc") << "Esc" << "";
    QTest::newRow("a click on another cell") << "click" << "";
    QTest::newRow("half typed, Esc") << "type:2028-01 Esc" << "";
    QTest::newRow("calendar opened, Esc, Enter") << "calendar calendarEsc Enter" << "";
    QTest::newRow("a date typed, Enter") << "type:2028-01-15 Enter" << "2028-01-15";
    QTest::newRow("a date typed, Tab") << "type:20280115 Tab" << "2028-01-15";
    QTest::newRow("Up, Enter: today") << "Up Enter" << "2026-03-10";
    QTest::newRow("today picked in the calendar, Enter") << "calendar calendarEnter Enter" << "2026-03-10";
}

// An empty cell's editor shows no date, not today's: leaving it untouched leaves the cell empty,
// so nothing reads a date the user never gave. A date typed, stepped to or picked is written.
void TstDateEdit::emptyGridCellGetsOnlyAGivenDate()
{
    QFETCH(QString, steps);
    QFETCH(QString, cell);
    ScriptedDialogs dialogs;
    platform::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    ItemGrid grid;
    grid.SetCols(3);
    grid.SetColumnKind(2, CellKind::Date);
    grid.AddItem(QStringLiteral("a\t"));
    grid.AddItem(QStringLiteral("b\t2027-06-30"));
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.FocusCell(1, 2);
    QTest::keyClick(grid.viewport(), Qt::Key_F2);
    auto *editor = qobject_cast<DateEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QLineEdit *line = editor->findChild<QLineEdit *>();
    QCOMPARE(line->text(), QString());
    for (const QString &step : steps.split(u' ')) {
        QWidget *popup = QApplication::activePopupWidget();
        QWidget *calendar = popup && popup->focusWidget() ? popup->focusWidget() : popup;
        if (step == QLatin1String("Enter"))
            QTest::keyClick(editor, Qt::Key_Return);
        else if (step == QLatin1String("KeypadEnter"))
            QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
        else if (step == QLatin1String("Tab"))
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (step == QLatin1String("Esc"))
            QTest::keyClick(editor, Qt::Key_Escape);
        else if (step == QLatin1String("Up"))
            QTest::keyClick(editor, Qt::Key_Up);
        else if (step == QLatin1String("click"))
            systemClick(grid.viewport(), grid.visualItemRect(grid.item(1, 1)).center());
        else if (step.startsWith(QLatin1String("type:")))
            QTest::keyClicks(editor, step.mid(5));
        else if (step == QLatin1String("calendar")) {
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() - 4, editor->height() / 2));
            QTRY_VERIFY(QApplication::activePopupWidget());
            // It opens on today.
            QCOMPARE(QApplication::activePopupWidget()->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 3, 10));
        } else if (step == QLatin1String("calendarEnter") || step == QLatin1String("calendarEsc")) {
            QVERIFY(calendar);
            QTest::keyClick(calendar, step.endsWith(QLatin1String("Enter")) ? Qt::Key_Return : Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(line->text(), step.endsWith(QLatin1String("Enter")) ? QStringLiteral("2026-03-10") : QString());
        } else {
            QFAIL(qPrintable(step));
        }
        if (step == QLatin1String("Up"))
            QCOMPARE(line->text(), QStringLiteral("2026-03-10"));
    }
    QTRY_VERIFY(!qobject_cast<DateEdit *>(QApplication::focusWidget()));
    QCOMPARE(grid.TextMatrix(1, 2), cell);
    QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("2027-06-30"));
    QCOMPARE(beeps(dialogs), 0);
    platform::setFixedNow({});
}

void TstDateEdit::prefillAfterNoDateShowsItsDate_data()
{
    QTest::addColumn<QDate>("prefill");
    QTest::addColumn<bool>("asQDateEdit"); // set through the base class, as most windows hold it
    // Today is the date a picker without one holds hidden.
    QTest::newRow("today") << QDate(2026, 3, 10) << false;
    QTest::newRow("another day") << QDate(2026, 9, 6) << false;
    QTest::newRow("another day, as a QDateEdit") << QDate(2026, 9, 6) << true;
    // A window that has no date to give (a null field) leaves the picker empty.
    QTest::newRow("no date") << QDate() << false;
    QTest::newRow("no date, as a QDateEdit") << QDate() << true;
}

// A picker left without a date (a reagent's stored expiry it cannot hold), then given the next
// reagent's date by the window: the date shows, is held, and Tab keeps it. Given no date, it stays
// empty through Tab.
void TstDateEdit::prefillAfterNoDateShowsItsDate()
{
    QFETCH(QDate, prefill);
    QFETCH(bool, asQDateEdit);
    platform::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    Window win;
    win.edit->setNoDate();
    QVERIFY(!win.edit->hasDate());
    QLineEdit *line = win.edit->findChild<QLineEdit *>();
    QCOMPARE(line->text(), QString());
    if (asQDateEdit)
        static_cast<QDateEdit *>(win.edit)->setDate(prefill);
    else
        win.edit->setDate(prefill);
    const bool given = prefill.isValid();
    QCOMPARE(line->text(), prefill.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(win.edit->hasDate(), given);
    win.place(Caret::TabIn);
    QTest::keyClick(win.edit, Qt::Key_Tab);
    QVERIFY(win.after->hasFocus());
    QCOMPARE(win.edit->hasDate(), given);
    if (given)
        QCOMPARE(win.edit->date(), prefill);
    QCOMPARE(line->text(), prefill.toString(QStringLiteral("yyyy-MM-dd")));
    platform::setFixedNow({});
}

void TstDateEdit::digitsBeyondADateGiveTheHeldDateBack_data()
{
    QTest::addColumn<QString>("where");  // year, day: the window's picker; cell, emptyCell: a grid cell's editor
    QTest::addColumn<QString>("keys");   // typed at a scanner's speed
    QTest::addColumn<QString>("end");    // the key after them; "pause": a wait, then 2028-03-15 and Tab typed
    QTest::addColumn<QString>("notice"); // shown once the keys are typed; "": none, and no beep
    QTest::addColumn<QString>("shown");  // the date at the end
    const QString kept = QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为 2026-12-16");
    const QString none = QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为空");
    const QString held = QStringLiteral("2026-12-16");
    QTest::newRow("scan from the year") << "year" << "2612071000490" << "" << kept << held;
    QTest::newRow("scan from the day") << "day" << "6913060900001" << "" << kept << held;
    QTest::newRow("scan whose first four digits are no year of the range") << "year" << "6942447769772" << "" << kept << held;
    QTest::newRow("nine digits") << "year" << "202803151" << "" << kept << held;
    QTest::newRow("scan, Tab: the focus moves on") << "year" << "6948926797540" << "Tab" << kept << held;
    QTest::newRow("scan, a pause: typing is taken again") << "year" << "2612071000490" << "pause" << kept << "2028-03-15";
    QTest::newRow("eight digits are a date") << "year" << "20280315" << "Tab" << "" << "2028-03-15";
    QTest::newRow("scan into an empty cell, Enter") << "emptyCell" << "2612071000490" << "Enter" << none << "";
    QTest::newRow("nine digits into an empty cell, Enter") << "emptyCell" << "202803151" << "Enter" << none << "";
    QTest::newRow("scan into a dated cell, Enter") << "cell" << "6948926797540" << "Enter" << kept << held;
    QTest::newRow("eight digits into a cell, Enter") << "cell" << "20280315" << "Enter" << "" << "2028-03-15";
}

// A date holds eight digits: more typed at once are a scan in the wrong field. The typing is refused
// with a beep and a notice, the date held before it comes back (none in an empty cell), even when a
// date was already taken from the first eight, and the rest of the scan and its Enter change
// nothing: nothing stores 2612-07-10 or 6913-06-09.
void TstDateEdit::digitsBeyondADateGiveTheHeldDateBack()
{
    QFETCH(QString, where);
    QFETCH(QString, keys);
    QFETCH(QString, end);
    QFETCH(QString, notice);
    QFETCH(QString, shown);
    ScriptedDialogs dialogs;
    const bool inGrid = where.endsWith(QLatin1String("ell"));
    std::unique_ptr<Window> win;
    ItemGrid grid;
    DateEdit *edit = nullptr;
    if (inGrid) {
        grid.SetCols(3);
        grid.SetColumnKind(2, CellKind::Date);
        grid.AddItem(where == QLatin1String("cell") ? QStringLiteral("a\t2026-12-16") : QStringLiteral("a\t"));
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.FocusCell(1, 2);
        // The scan lands on the cell: its first digit opens the editor.
        QTest::keyClick(&grid, keys.at(0).toLatin1());
        edit = qobject_cast<DateEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        QTest::keyClicks(edit, keys.mid(1), {}, 2);
    } else {
        win = std::make_unique<Window>();
        edit = win->edit;
        edit->setDate(QDate(2026, 12, 16));
        win->place(where == QLatin1String("day") ? Caret::ClickDay : Caret::Home);
        QTest::keyClicks(edit, keys, {}, 2);
    }
    QLineEdit *line = edit->findChild<QLineEdit *>();
    QCOMPARE(edit->notice(), notice);
    QCOMPARE(beeps(dialogs), notice.isEmpty() ? 0 : 1);
    // The held date is a good one: nothing is locked, the picker simply shows it.
    QVERIFY(edit->refusal().isEmpty());
    if (!notice.isEmpty())
        QCOMPARE(line->text(), where == QLatin1String("emptyCell") ? QString() : QStringLiteral("2026-12-16"));

    if (end == QLatin1String("pause")) {
        QTest::qWait(700);
        QTest::keyClicks(edit, QStringLiteral("2028-03-15"));
        end = QStringLiteral("Tab");
    }
    if (end == QLatin1String("Tab"))
        QTest::keyClick(edit, Qt::Key_Tab);
    else if (end == QLatin1String("Enter"))
        QTest::keyClick(edit, Qt::Key_Return);
    if (inGrid) {
        QTRY_VERIFY(!qobject_cast<DateEdit *>(QApplication::focusWidget()));
        QCOMPARE(grid.TextMatrix(1, 2), shown);
        return;
    }
    QCOMPARE(edit->date(), QDate::fromString(shown, QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(line->text(), shown);
    QVERIFY(end.isEmpty() ? edit->hasFocus() : win->after->hasFocus());
}

void TstDateEdit::gridDateCellHoldsOnlyTheRange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("held");
    QTest::newRow("a scan booked as an expiry once") << "6977-02-28" << "";
    QTest::newRow("the day before the range") << "1899-12-31" << "";
    QTest::newRow("the range's first day") << "1900-01-01" << "1900-01-01";
    QTest::newRow("the range's last day") << "2099-12-31" << "2099-12-31";
}

// A date cell filled from stored rows holds only what its picker could: an absurd stored date comes
// in empty, to be given again, instead of being booked once more. Other columns keep their text.
void TstDateEdit::gridDateCellHoldsOnlyTheRange()
{
    QFETCH(QString, stored);
    QFETCH(QString, held);
    ItemGrid grid;
    grid.SetCols(3);
    grid.SetColumnKind(2, CellKind::Date);
    grid.AddItem(stored + u'\t' + stored);
    grid.AddItem(QStringLiteral("b\t2027-06-30"));
    grid.SetTextMatrix(2, 2, stored);
    QCOMPARE(grid.TextMatrix(1, 2), held);
    QCOMPARE(grid.TextMatrix(2, 2), held);
    QCOMPARE(grid.TextMatrix(1, 1), stored);
}

void TstDateEdit::openCalendarTakesNoTypedDate_data()
{
    QTest::addColumn<QString>("where");  // picker, cell, emptyCell (today is 2026-03-10)
    QTest::addColumn<QString>("open");   // arrow: a click on ▼; F4, AltDown: the keyboard
    QTest::addColumn<QString>("keys");   // after the calendar opened; scan: typed 3 ms apart
    QTest::addColumn<QString>("shown");  // the date afterwards
    QTest::addColumn<QString>("notice"); // "": none, and no beep
    const QString scan = QStringLiteral("End scan:6942447769772 Enter");
    const auto kept = [](const char *d) { return QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为 %1").arg(QLatin1String(d)); };
    // End moves the calendar's day to the month's last (2026-12-31): a digit gives back the date
    // held when it opened.
    QTest::newRow("picker: ▼, End, a scan, Enter") << "picker" << "arrow" << scan << "2026-12-16" << kept("2026-12-16");
    QTest::newRow("picker: ▼, a scan, Enter") << "picker" << "arrow" << "scan:6942447769772 Enter" << "2026-12-16" << kept("2026-12-16");
    QTest::newRow("picker: ▼, a scan of the range's years") << "picker" << "arrow" << "scan:2012071000490 Enter" << "2026-12-16" << kept("2026-12-16");
    QTest::newRow("picker: F4, End, a scan, Enter") << "picker" << "F4" << scan << "2026-12-16" << kept("2026-12-16");
    QTest::newRow("picker: Alt+Down, End, a scan, Enter") << "picker" << "AltDown" << scan << "2026-12-16" << kept("2026-12-16");
    QTest::newRow("picker: ▼, a date typed, Enter") << "picker" << "arrow" << "type:20280315 Enter" << "2028-03-15" << "";
    QTest::newRow("picker: ▼, End, a year typed, Enter") << "picker" << "arrow" << "End type:2028 Enter" << "2028-12-16" << "";
    QTest::newRow("picker: ▼, keys move the day, Enter") << "picker" << "arrow" << "Right Right Enter" << "2026-12-18" << "";
    QTest::newRow("cell: ▼, End, a scan, Enter") << "cell" << "arrow" << scan << "2026-12-16" << kept("2026-12-16");
    QTest::newRow("cell: F4, a scan, Enter") << "cell" << "F4" << "scan:6942447769772 Enter" << "2026-12-16" << kept("2026-12-16");
    QTest::newRow("cell: ▼, keys move the day, Enter") << "cell" << "arrow" << "End Enter Enter" << "2026-12-31" << "";
    QTest::newRow("empty cell: ▼, End, a scan, Enter") << "emptyCell" << "arrow" << scan << ""
                                                      << QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为空");
    QTest::newRow("empty cell: ▼, a scan, Enter") << "emptyCell" << "arrow" << "scan:6942447769772 Enter" << ""
                                                 << QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为空");
}

// The open calendar moves its day with its keys but makes no date of typed digits: they go to the
// picker's own typing, from the date held when the calendar opened, so a scan there gives that
// date back, says so, and its Enter changes nothing (it once made 6977-02-28, and after End the
// month's last day). The calendar, like the picker, ends at 1900 and 2099.
void TstDateEdit::openCalendarTakesNoTypedDate()
{
    QFETCH(QString, where);
    QFETCH(QString, open);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, notice);
    ScriptedDialogs dialogs;
    platform::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    std::unique_ptr<Window> win;
    ItemGrid grid;
    DateEdit *edit = nullptr;
    if (where == QLatin1String("picker")) {
        win = std::make_unique<Window>();
        edit = win->edit;
        edit->setDate(QDate(2026, 12, 16));
        edit->setFocus();
    } else {
        grid.SetCols(3);
        grid.SetColumnKind(2, CellKind::Date);
        grid.AddItem(where == QLatin1String("cell") ? QStringLiteral("a\t2026-12-16") : QStringLiteral("a\t"));
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.FocusCell(1, 2);
        QTest::keyClick(grid.viewport(), Qt::Key_F2);
        edit = qobject_cast<DateEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
    }
    if (open == QLatin1String("arrow"))
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    else if (open == QLatin1String("F4"))
        QTest::keyClick(edit, Qt::Key_F4);
    else
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *calendar = QApplication::activePopupWidget()->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2099, 12, 31));

    for (const QString &step : keys.split(u' ')) {
        if (step.startsWith(QLatin1String("scan:")) || step.startsWith(QLatin1String("type:"))) {
            const int delay = step.startsWith(QLatin1String("scan:")) ? 3 : 0;
            for (QChar c : step.mid(5))
                QTest::keyClick(keyTarget(), c.toLatin1(), {}, delay);
        } else if (step == QLatin1String("Enter")) {
            QTest::keyClick(keyTarget(), Qt::Key_Return);
        } else if (step == QLatin1String("End")) {
            QTest::keyClick(keyTarget(), Qt::Key_End);
        } else if (step == QLatin1String("Right")) {
            QTest::keyClick(keyTarget(), Qt::Key_Right);
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QVERIFY(!QApplication::activePopupWidget());
    if (win) {
        QCOMPARE(edit->date(), QDate::fromString(shown, QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(edit->findChild<QLineEdit *>()->text(), shown);
    } else {
        QPointer<DateEdit> editor = edit;
        QTRY_VERIFY(!editor);
        QCOMPARE(grid.TextMatrix(1, 2), shown);
    }
    // In a grid the scan's Enter closes the editor: its notice stays to be read.
    QCOMPARE(noticeIn(win ? &win->w : static_cast<QWidget *>(&grid)), notice);
    QCOMPARE(beeps(dialogs), notice.isEmpty() ? 0 : 1);
    if (!win) {
        // It goes at the next key, with its editor gone.
        QTest::keyClick(grid.viewport(), Qt::Key_Left);
        QCOMPARE(noticeIn(&grid), QString());
    }
    platform::setFixedNow({});
}

void TstDateEdit::noticeTakesNoClickAndGoesAtTheNextAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stays");
    QTest::newRow("a click on the button under it") << "click the button" << false;
    QTest::newRow("a click elsewhere") << "click the field" << false;
    // Nothing there takes the focus: only the click itself can take the notice away.
    QTest::newRow("a click on a caption") << "click the caption" << false;
    QTest::newRow("a click on the window's bare edge") << "click the bare edge" << false;
    QTest::newRow("a key") << "Right" << false;
    QTest::newRow("the window moves the focus") << "focus the field" << false;
    QTest::newRow("the scan's own Tab, then a key") << "Tab" << true;
}

// A scan's notice lies over the button below the picker (every other place is taken). The button
// still gets its click, and the notice goes at the next key, click or change of focus; only the
// scan's own last key leaves it to be read.
void TstDateEdit::noticeTakesNoClickAndGoesAtTheNextAction()
{
    QFETCH(QString, action);
    QFETCH(bool, stays);
    ScriptedDialogs dialogs;
    Surrounded s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.edit->setDate(QDate(2026, 12, 16));
    clickAt(s.edit, 2);
    QTest::keyClicks(s.edit, QStringLiteral("6942447769772"), {}, 3);
    QVERIFY(!s.edit->notice().isEmpty());
    auto *notice = s.w.findChild<QLabel *>(QStringLiteral("dateRefusal"));
    QVERIFY(notice);
    const QRect covered = notice->geometry().intersected(QRect(s.below->mapTo(&s.w, QPoint(0, 0)), s.below->size()));
    QVERIFY2(!covered.isEmpty(), "the notice should cover the button for this test");

    // What the user does next comes after reading it.
    if (!stays)
        QTest::qWait(600);
    if (action == QLatin1String("click the button")) {
        systemClick(&s.w, covered.center());
        QCOMPARE(s.belowClicks, 1);
    } else if (action == QLatin1String("click the field")) {
        systemClick(s.field);
        QVERIFY(s.field->hasFocus());
    } else if (action == QLatin1String("click the caption") || action == QLatin1String("click the bare edge")) {
        if (action.endsWith(QLatin1String("caption")))
            systemClick(s.caption);
        else
            systemClick(&s.w, QPoint(1, 1));
        QVERIFY(s.edit->hasFocus());
    } else if (action == QLatin1String("Right")) {
        QTest::keyClick(s.edit, Qt::Key_Right);
    } else if (action == QLatin1String("focus the field")) {
        s.field->setFocus(Qt::OtherFocusReason);
    } else {
        QTest::keyClick(s.edit, Qt::Key_Tab);
        QVERIFY(!s.edit->hasFocus());
    }
    QCOMPARE(s.edit->notice().isEmpty(), !stays);
    if (stays) {
        QTest::qWait(600);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QVERIFY(s.edit->notice().isEmpty());
    }
    QCOMPARE(s.edit->date(), QDate(2026, 12, 16));
}

QTEST_MAIN(TstDateEdit)
#include "tst_date_edit.moc"
