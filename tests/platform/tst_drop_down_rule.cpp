// Drop-down lists opened with the mouse and typed into as a person and a scanner do: a field that
// may be typed into, one that may not, and an item grid's list cell.
#include "platform/drop_down_rule.h"
#include "platform/item_grid.h"
#include "tests/support/drop_down_keys.h"
#include "tests/support/paced_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

const QStringList Locations{QStringLiteral("4号冰箱第2层"), QStringLiteral("常温货架A2"), QStringLiteral("常温货架B4")};
const QString Scan = QStringLiteral("6901234567892");
const QString Ean8 = QStringLiteral("69012345");
// Stock-in note numbers and an invoice number, as a note or invoice list holds them.
const QStringList Numbers{QStringLiteral("20261231001"), QStringLiteral("20261230005"), QStringLiteral("20261230004"),
                          QStringLiteral("00107707"), QStringLiteral("00107710")};

QStringList Days()
{
    QStringList days;
    for (int d = 1; d <= 28; ++d)
        days << QString::number(d);
    return days;
}

// A scanner: each key 3 to 8 ms after the one before, then Enter.
void TypeScan(const QString &code = Scan)
{
    for (int i = 0; i < code.size(); ++i)
        QTest::keyClick(ListKeyTarget(), code.at(i).toLatin1(), {}, 3 + i % 6);
    QTest::keyClick(ListKeyTarget(), Qt::Key_Return, {}, 5);
}

// A person: digits a fifth of a second apart.
void TypeSlowly(const QString &digits)
{
    for (QChar c : digits)
        QTest::keyClick(ListKeyTarget(), c.toLatin1(), {}, 200);
    QTest::qWait(150);
}

// One kind of drop-down on a window, at its value.
struct DropDown {
    QWidget window;
    QLineEdit *other = nullptr;
    QComboBox *field = nullptr;
    platform::ItemGrid *grid = nullptr;
    std::unique_ptr<QSignalSpy> picked;

    explicit DropDown(const QString &kind, const QString &value)
    {
        auto *layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        if (kind == QLatin1String("grid")) {
            grid = new platform::ItemGrid(&window);
            grid->SetCols(2);
            grid->SetRows(2);
            grid->SetColWidth(1, 160);
            grid->SetColumnKind(1, platform::CellKind::List);
            grid->SetListItems(1, Locations);
            grid->SetTextMatrix(1, 1, value);
            layout->addWidget(grid);
        } else {
            field = new QComboBox(&window);
            field->setEditable(kind != QLatin1String("fixed"));
            field->addItems(kind == QLatin1String("numbers") ? Numbers : field->isEditable() ? Locations : Days());
            field->setCurrentText(value);
            picked = std::make_unique<QSignalSpy>(field, &QComboBox::activated);
            layout->addWidget(field);
        }
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }
    // The drop-down with the focus: a grid cell is opened by a double-click.
    QComboBox *focus()
    {
        if (field) {
            field->setFocus();
            return field;
        }
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        return qobject_cast<QComboBox *>(QApplication::focusWidget());
    }
    // What the window holds: a grid's cell once a click elsewhere has closed its editor.
    QString value()
    {
        if (field)
            return field->currentText();
        QTest::mouseClick(other, Qt::LeftButton);
        return grid->TextMatrix(1, 1);
    }
};

} // namespace

class TestDropDownRule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qApp->installEventFilter(new platform::DropDownRule(qApp)); }
    void openedListKeepsTheValue_data();
    void openedListKeepsTheValue();
    void scanIntoAClosedListChangesNothing_data();
    void scanIntoAClosedListChangesNothing();
    void longNumberTakenAtAPersonsPace_data();
    void longNumberTakenAtAPersonsPace();
    void keysTimedByTheirOwnStamps_data();
    void keysTimedByTheirOwnStamps();
    void aHeldDigitKeySearchesAnOpenedList();
};

void TestDropDownRule::openedListKeepsTheValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("keys"); // after ▼: "Enter", "keypad Enter", "Esc", "scan", or digits typed slowly
    QTest::addColumn<QString>("kept");
    const QString b4 = QStringLiteral("常温货架B4");
    for (const char *kind : {"editable", "grid"}) {
        const QString k = QLatin1String(kind);
        QTest::addRow("%s: Enter", kind) << k << b4 << "Enter" << b4;
        QTest::addRow("%s: keypad Enter", kind) << k << b4 << "keypad Enter" << b4;
        QTest::addRow("%s: Down, Esc", kind) << k << b4 << "Esc" << b4;
        QTest::addRow("%s: a scan", kind) << k << b4 << "scan" << b4;
        QTest::addRow("%s: a scan, then Enter", kind) << k << b4 << "scan Enter" << b4;
        QTest::addRow("%s: 4 typed, Enter", kind) << k << b4 << "4" << Locations.first();
        QTest::addRow("%s: a name of no entry, Enter", kind) << k << QStringLiteral("5号冰箱") << "Enter"
                                                             << QStringLiteral("5号冰箱");
    }
    QTest::newRow("not editable: Enter") << "fixed" << "28" << "Enter" << "28";
    QTest::newRow("not editable: keypad Enter") << "fixed" << "28" << "keypad Enter" << "28";
    QTest::newRow("not editable: a scan") << "fixed" << "28" << "scan" << "28";
    QTest::newRow("not editable: a scan, then Enter") << "fixed" << "28" << "scan Enter" << "28";
    QTest::newRow("not editable: an EAN-8 scan, then Enter") << "fixed" << "28" << "ean8 Enter" << "28";
    QTest::newRow("not editable: 6 typed, Enter") << "fixed" << "28" << "6" << "6";
}

// ▼ clicked, keys on the open list: it opens on the value shown, so Enter or Esc keeps it; a scan
// finds nothing and its Enter takes nothing; digits a person types find their entry.
void TestDropDownRule::openedListKeepsTheValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, keys);
    QFETCH(QString, kept);
    DropDown d(kind, value);
    QComboBox *combo = d.focus();
    QVERIFY(combo);
    OpenListByArrow(combo);
    QWidget *list = ListKeyTarget();
    if (keys == QLatin1String("Enter"))
        QTest::keyClick(list, Qt::Key_Return);
    else if (keys == QLatin1String("keypad Enter"))
        QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    else if (keys == QLatin1String("Esc")) {
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Escape);
    } else if (keys.startsWith(QLatin1String("scan")) || keys.startsWith(QLatin1String("ean8"))) {
        TypeScan(keys.startsWith(QLatin1String("ean8")) ? Ean8 : Scan);
        QVERIFY(QApplication::activePopupWidget()); // the scan's Enter took nothing
        QTest::qWait(600);
        QTest::keyClick(ListKeyTarget(), keys.endsWith(QLatin1String("Enter")) ? Qt::Key_Return : Qt::Key_Escape);
    } else {
        TypeSlowly(keys);
        QTest::keyClick(ListKeyTarget(), Qt::Key_Return);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(d.value(), kept);
}

void TestDropDownRule::scanIntoAClosedListChangesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("EAN-13") << Scan;
    QTest::newRow("EAN-8") << Ean8;
}

// A scan into a closed list that cannot be edited: the value stays and nothing is announced as
// picked; its Enter moves nowhere. Digits a person types pick their entry as before.
void TestDropDownRule::scanIntoAClosedListChangesNothing()
{
    QFETCH(QString, code);
    DropDown d(QStringLiteral("fixed"), QStringLiteral("28"));
    QComboBox *combo = d.focus();
    QTRY_VERIFY(combo->hasFocus());
    TypeScan(code);
    QTest::qWait(150);
    QCOMPARE(combo->currentText(), QStringLiteral("28"));
    QCOMPARE(d.picked->size(), 0);
    QVERIFY(combo->hasFocus());
    QTest::qWait(600);
    TypeSlowly(QStringLiteral("6"));
    QCOMPARE(combo->currentText(), QStringLiteral("6"));
    QCOMPARE(d.picked->size(), 1);
}

void TestDropDownRule::longNumberTakenAtAPersonsPace_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("taken");
    for (const char *digits : {"20261230005", "00107707"}) {
        QTest::addRow("%s at 150 ms a key", digits) << QString::fromLatin1(digits) << 150 << true;
        QTest::addRow("%s at 100 ms a key", digits) << QString::fromLatin1(digits) << 100 << true;
        QTest::addRow("%s at 30 ms a key", digits) << QString::fromLatin1(digits) << 30 << false;
        QTest::addRow("%s at 3 ms a key", digits) << QString::fromLatin1(digits) << 3 << false;
    }
}

// ▼ of a list of note and invoice numbers, one typed, then Enter: a person's keys find the entry
// and Enter takes it however long the number is; the same digits at a scanner's pace take nothing,
// the list stays open on the value shown.
void TestDropDownRule::longNumberTakenAtAPersonsPace()
{
    QFETCH(QString, digits);
    QFETCH(int, gapMs);
    QFETCH(bool, taken);
    DropDown d(QStringLiteral("numbers"), Numbers.first());
    OpenListByArrow(d.focus());
    PressAtPace(digits, gapMs);
    if (!taken) {
        QVERIFY(QApplication::activePopupWidget());
        QTest::qWait(600);
        QTest::keyClick(ListKeyTarget(), Qt::Key_Return);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(d.value(), taken ? digits : Numbers.first());
}

void TestDropDownRule::keysTimedByTheirOwnStamps_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("taken");
    QTest::newRow("stamped 150 ms apart") << 150 << true;
    QTest::newRow("stamped 100 ms apart") << 100 << true;
    QTest::newRow("stamped 30 ms apart") << 30 << false;
    QTest::newRow("stamped 3 ms apart") << 3 << false;
}

// The program was busy while a note number was typed: its keys come all at once, each stamped with
// when it was pressed. A person's stamps take the note; a scanner's take nothing.
void TestDropDownRule::keysTimedByTheirOwnStamps()
{
    QFETCH(int, gapMs);
    QFETCH(bool, taken);
    const QString note = Numbers.at(1);
    DropDown d(QStringLiteral("numbers"), Numbers.first());
    OpenListByArrow(d.focus());
    TypeAtPace(note, gapMs, ListKeyTarget());
    PressPacedEnter(ListKeyTarget());
    if (!taken) {
        QVERIFY(QApplication::activePopupWidget()); // the scan's Enter took nothing
        QTest::qWait(600);
        QTest::keyClick(ListKeyTarget(), Qt::Key_Return);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(d.value(), taken ? note : Numbers.first());
}

// A digit key held down repeats at a scanner's pace, but its repeats are a person's: the opened
// list is searched by them and its Enter takes what they found.
void TestDropDownRule::aHeldDigitKeySearchesAnOpenedList()
{
    DropDown d(QStringLiteral("numbers"), Numbers.first());
    OpenListByArrow(d.focus());
    ulong stamp = PacedKeyClock() += 10'000;
    for (int i = 0; i < 12; ++i, stamp += 30) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"), i > 0);
        press.setTimestamp(stamp);
        QApplication::sendEvent(ListKeyTarget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"), i < 11);
        release.setTimestamp(stamp + 1);
        QApplication::sendEvent(ListKeyTarget(), &release);
    }
    QTest::qWait(600);
    QTest::keyClick(ListKeyTarget(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY2(d.value() == QLatin1String("00107707") || d.value() == QLatin1String("00107710"), qPrintable(d.value()));
}

QTEST_MAIN(TestDropDownRule)
#include "tst_drop_down_rule.moc"
