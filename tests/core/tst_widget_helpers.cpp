// Combo filling from a query and Enter as Tab.
#include "db/data_access.h"
#include "core/ui/widget_helpers.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// Drives real widgets through the combo, Enter-key and entry-field helpers. The combo tests fill
// from a temporary stock file and look at the items, the recorded dialogs and the connection
// state. The focus tests show a window, wait until it is exposed or active, send keys or clicks,
// and then check where the focus went and what is selected. Focus and activation arrive through
// the event loop, so those steps wait instead of checking at once.
class TestWidgetHelpers : public QObject {
    Q_OBJECT
private slots:
    void fillCombo();
    void fillComboFailureKeepsItems();
    void enterMovesFocus();
    void fieldReachedWithoutMouseSelectsAll_data();
    void fieldReachedWithoutMouseSelectsAll();
};

void TestWidgetHelpers::fillCombo()
{
    TempProgram p;
    p.makeStock({QStringLiteral("CREATE TABLE TB_UNIT (UnitID INTEGER PRIMARY KEY, Unit TEXT(50) COLLATE NOCASE)")});
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    // The table is still empty: the old item is cleared and only the blank asked for by the last
    // argument remains.
    FillCombo(&combo, QStringLiteral("Select Unit From TB_UNIT"), true);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.itemText(0), QString());
    ExecuteSQL(QStringLiteral("Insert Into TB_UNIT Values (1, '盒')"));
    ExecuteSQL(QStringLiteral("Insert Into TB_UNIT Values (2, Null)"));
    // Without the blank, the Null unit is skipped too, which leaves one item from two rows.
    FillCombo(&combo, QStringLiteral("Select Unit From TB_UNIT Order By UnitID"), false);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.itemText(0), QStringLiteral("盒"));
    QVERIFY(!p.dialogs.busy);
}

void TestWidgetHelpers::fillComboFailureKeepsItems()
{
    TempProgram p;
    p.makeStock({QStringLiteral("CREATE TABLE TB_UNIT (UnitID INTEGER PRIMARY KEY, Unit TEXT(50))")});
    QComboBox combo;
    // TB_UNIT has no such column, so the query fails. FillCombo reports it in one box and lets no
    // exception out to the caller.
    FillCombo(&combo, QStringLiteral("Select Nothing From TB_UNIT"), true);
    QCOMPARE(combo.count(), 1); // the blank added before the failure
    QCOMPARE(p.dialogs.messages().size(), 1);
    QVERIFY(!StockConnectionOpen()); // the error box closes every connection
}

void TestWidgetHelpers::enterMovesFocus()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *a = new QLineEdit(&w);
    auto *b = new QLineEdit(&w);
    layout->addWidget(a);
    layout->addWidget(b);
    EnterAsTab filter;
    // Only the first field has the filter, so the move to the second comes from the key press in
    // the first.
    a->installEventFilter(&filter);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    // Escape goes first to show that the filter leaves other keys alone; only then does Return
    // move the focus.
    QTest::keyClick(a, Qt::Key_Escape);
    QVERIFY(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Return);
    QTRY_VERIFY(b->hasFocus());
}

void TestWidgetHelpers::fieldReachedWithoutMouseSelectsAll_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("typed"); // the field after "12" is typed
    QTest::newRow("Enter") << "Enter" << true << "12";
    QTest::newRow("Tab") << "Tab" << true << "12";
    QTest::newRow("the program's focus") << "program" << true << "12";
    QTest::newRow("the program's refocus of the focused field") << "refocus" << true << "12";
    QTest::newRow("back from the program's own box") << "box" << true << "12";
    // The caret was put at the end before leaving, so with nothing selected "12" lands after the
    // old text.
    QTest::newRow("back from another window the user went to") << "window" << false << "免疫组12";
    // The click falls 4 pixels from the left edge, which puts the caret before the first
    // character.
    QTest::newRow("click") << "click" << false << "12免疫组";
}

// Typing or a scan replaces a field's text reached without the mouse; a click places the caret.
void TestWidgetHelpers::fieldReachedWithoutMouseSelectsAll()
{
    QFETCH(QString, how);
    QFETCH(bool, selected);
    QFETCH(QString, typed);
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *a = new QLineEdit(&w);
    auto *combo = new QComboBox(&w);
    combo->setEditable(true);
    layout->addWidget(a);
    layout->addWidget(combo);
    MarkEntryField(a);
    MarkEntryField(combo);
    combo->setEditText(QStringLiteral("免疫组"));
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    if (how == QLatin1String("Enter"))
        QTest::keyClick(a, Qt::Key_Return);
    else if (how == QLatin1String("Tab"))
        QTest::keyClick(a, Qt::Key_Tab);
    else if (how == QLatin1String("program"))
        combo->setFocus();
    else if (how == QLatin1String("refocus")) {
        combo->setFocus();
        // Moves the caret to the end and drops the selection, so a selection found later must come
        // from RefocusEntry. The combo already has the focus at this point.
        combo->lineEdit()->end(false);
        RefocusEntry(combo);
    } else if (how == QLatin1String("box") || how == QLatin1String("window")) {
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        combo->lineEdit()->end(false);
        if (how == QLatin1String("box")) {
            QDialog box(&w);
            QTimer closer;
            // exec() blocks in its own event loop, so a timer has to close the box. It accepts
            // only once the box is active, which makes sure the main window really lost activation
            // first.
            QObject::connect(&closer, &QTimer::timeout, &box, [&box] {
                if (box.isActiveWindow())
                    box.accept();
            });
            closer.start(10);
            box.exec();
        } else {
            // Has no parent and is not modal, unlike the dialog above, and so stands for a window
            // the user chose to go to.
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.hide();
        }
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    } else
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, QPoint(4, combo->lineEdit()->height() / 2));
    QTRY_VERIFY(combo->hasFocus());
    QCOMPARE(combo->lineEdit()->selectedText(), selected ? QStringLiteral("免疫组") : QString());
    // Keys go to whichever widget holds the focus, as from a keyboard or scanner. They replace a
    // selection, or else go in at the caret.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(combo->currentText(), typed);
}

// Widgets need a full QApplication, so the guiless main would not do here.
QTEST_MAIN(TestWidgetHelpers)
#include "tst_widget_helpers.moc"
