// The shared date picker driven with real key clicks: whatever was selected before, a typed date
// ends up exactly as typed, or is refused with the earlier date back and the focus kept.
#include "platform/date_edit.h"
#include "platform/item_grid.h"
#include "platform/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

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
    DateEdit *edit = MakeDateEdit(&w);
    QLineEdit *after = new QLineEdit(&w);
    Window()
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

} // namespace

class TstDateEdit : public QObject {
    Q_OBJECT
private slots:
    void typedDates_data();
    void typedDates();
    void clickDoesNotStep();
    void upDownStepTheSectionUnderTheCaret_data();
    void upDownStepTheSectionUnderTheCaret();
    void gridCellTakesTheTypedDate_data();
    void gridCellTakesTheTypedDate();
};

void TstDateEdit::typedDates_data()
{
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("expected"); // invalid: refused
    const QDate refused;
    QTest::newRow("Ctrl+A, dashes") << Caret::SelectAll << "2028-03-15" << QDate(2028, 3, 15);
    QTest::newRow("Home, dashes") << Caret::Home << "2029-04-20" << QDate(2029, 4, 20);
    QTest::newRow("Home, this year's next October") << Caret::Home << "2027-10-31" << QDate(2027, 10, 31);
    QTest::newRow("Tab in, dashes") << Caret::TabIn << "2028-01-15" << QDate(2028, 1, 15);
    QTest::newRow("click into the year") << Caret::ClickYear << "2028-01-15" << QDate(2028, 1, 15);
    QTest::newRow("click into the month, whole date") << Caret::ClickMonth << "2028-01-15" << QDate(2028, 1, 15);
    QTest::newRow("click into the day, whole date") << Caret::ClickDay << "2028-01-15" << QDate(2028, 1, 15);
    QTest::newRow("click into the day, Feb 30th's digits are a year") << Caret::ClickDay << "2030-02-28" << QDate(2030, 2, 28);
    QTest::newRow("Home, eight digits") << Caret::Home << "20270331" << QDate(2027, 3, 31);
    QTest::newRow("click into the day, eight digits") << Caret::ClickDay << "20270331" << QDate(2027, 3, 31);
    QTest::newRow("Ctrl+A, slashes") << Caret::SelectAll << "2028/3/15" << QDate(2028, 3, 15);
    QTest::newRow("Ctrl+A, dots") << Caret::SelectAll << "2028.3.15" << QDate(2028, 3, 15);
    QTest::newRow("one-digit month and day") << Caret::Home << "2028-1-5" << QDate(2028, 1, 5);
    QTest::newRow("day left half typed, then Tab") << Caret::Home << "2028-12-1" << QDate(2028, 12, 1);
    QTest::newRow("the day alone") << Caret::ClickDay << "07" << QDate(2026, 12, 7);
    QTest::newRow("the month alone") << Caret::ClickMonth << "3" << QDate(2026, 3, 16);
    QTest::newRow("leap day") << Caret::SelectAll << "2028-02-29" << QDate(2028, 2, 29);
    QTest::newRow("no leap day") << Caret::SelectAll << "2027-02-29" << refused;
    QTest::newRow("no 30th of February") << Caret::SelectAll << "2025-02-30" << refused;
    QTest::newRow("no 13th month") << Caret::SelectAll << "2028-13-01" << refused;
    QTest::newRow("year before the range") << Caret::SelectAll << "1500-03-15" << refused;
    QTest::newRow("half a year") << Caret::SelectAll << "28-03-15" << refused;
}

void TstDateEdit::typedDates()
{
    QFETCH(Caret, caret);
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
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
        QCOMPARE(win.edit->date(), start);
        QCOMPARE(win.edit->findChild<QLineEdit *>()->text(), QStringLiteral("2026-12-16"));
        QVERIFY(win.edit->hasFocus());
        QCOMPARE(beeps(dialogs), 1);
    }
}

// A click into the text only places the caret; it never steps the date.
void TstDateEdit::clickDoesNotStep()
{
    Window win;
    win.edit->setDate(QDate(2026, 12, 16));
    for (int position : {1, 6, 9}) {
        clickAt(win.edit, position);
        QCOMPARE(win.edit->date(), QDate(2026, 12, 16));
    }
}

void TstDateEdit::upDownStepTheSectionUnderTheCaret_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");
    const int up = Qt::Key_Up, down = Qt::Key_Down;
    QTest::newRow("year up") << QDate(2026, 12, 31) << 2 << up << QDate(2027, 12, 31);
    QTest::newRow("year up from a leap day") << QDate(2028, 2, 29) << 2 << up << QDate(2029, 2, 28);
    QTest::newRow("month up wraps in the year") << QDate(2026, 12, 31) << 6 << up << QDate(2026, 1, 31);
    QTest::newRow("month down to a shorter month") << QDate(2026, 12, 31) << 6 << down << QDate(2026, 11, 30);
    QTest::newRow("day up wraps in the month") << QDate(2026, 12, 31) << 9 << up << QDate(2026, 12, 1);
    QTest::newRow("day down") << QDate(2026, 12, 31) << 9 << down << QDate(2026, 12, 30);
    QTest::newRow("year down out of the range stays") << QDate(1601, 5, 5) << 2 << down << QDate(1601, 5, 5);
}

void TstDateEdit::upDownStepTheSectionUnderTheCaret()
{
    QFETCH(QDate, start);
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    Window win;
    win.edit->setDate(start);
    clickAt(win.edit, position);
    QTest::keyClick(win.edit, Qt::Key(key));
    QCOMPARE(win.edit->date(), expected);
    // The caret stays in its section: a second step moves the same section back.
    QTest::keyClick(win.edit, Qt::Key(key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up));
    if (expected != start && expected.day() == start.day())
        QCOMPARE(win.edit->date(), start);
}

void TstDateEdit::gridCellTakesTheTypedDate_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed onto the cell") << false << "2028-01-15" << "2028-01-15";
    QTest::newRow("Ctrl+A in the editor") << true << "2028-01-15" << "2028-01-15";
    QTest::newRow("eight digits") << false << "20280115" << "2028-01-15";
    QTest::newRow("refused leaves the cell") << true << "2025-02-30" << "2027-06-30";
}

void TstDateEdit::gridCellTakesTheTypedDate()
{
    QFETCH(bool, selectAll);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    ScriptedDialogs dialogs;
    ItemGrid grid;
    grid.SetCols(3);
    grid.SetColumnKind(2, CellKind::Date);
    grid.AddItem(QStringLiteral("a\t2027-06-30"));
    grid.AddItem(QStringLiteral("b\t2027-06-30"));
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.FocusCell(1, 2);
    if (selectAll) {
        QTest::keyClick(grid.viewport(), Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<DateEdit *>(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        // The first key starts the editor and is typed into it.
        QTest::keyClick(&grid, keys.at(0).toLatin1());
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<DateEdit *>(editor));
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QTRY_COMPARE(grid.TextMatrix(1, 2), expected);
}

QTEST_MAIN(TstDateEdit)
#include "tst_date_edit.moc"
