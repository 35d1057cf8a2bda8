// Digits typed into text fields as a person and a scanner type them: only a scanner's are
// remembered as scanned, timed by each key's own stamp where it carries one.
#include "platform/scan_watch.h"
#include "tests/support/paced_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

class TestScanWatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qApp->installEventFilter(new platform::TextScanWatch(qApp)); }
    void init() { platform::ForgetScans(); }
    void stampedKeys_data();
    void stampedKeys();
    void unstampedKeysByTheProgramsClock_data();
    void unstampedKeysByTheProgramsClock();
    void aPersonsKeysNeverScan();
    void editedAwayIsForgotten();
    void aCellKeepsItsScanWhileItShowsIt();
    void paceEdges_data();
    void paceEdges();
    void aScanBelongsToItsField();
    void oneDigitDeletedIsStillTheScan();
    void undoBringsTheScanBack_data();
    void undoBringsTheScanBack();
};

namespace {

// The field's own scans hold digits of the value.
bool Scanned(const QObject *field, const QString &value)
{
    return !platform::ScannedDigitsIn(field, value).isEmpty();
}

struct Fields {
    QWidget window;
    QLineEdit *line = new QLineEdit(&window);
    QComboBox *combo = new QComboBox(&window);
    QPlainTextEdit *plain = new QPlainTextEdit(&window);
    Fields()
    {
        combo->setEditable(true);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(line);
        layout->addWidget(combo);
        layout->addWidget(plain);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }
    QWidget *field(const QString &kind)
    {
        return kind == QLatin1String("line") ? static_cast<QWidget *>(line)
               : kind == QLatin1String("combo") ? static_cast<QWidget *>(combo)
                                                : static_cast<QWidget *>(plain);
    }
    QString text(const QString &kind)
    {
        return kind == QLatin1String("line") ? line->text()
               : kind == QLatin1String("combo") ? combo->currentText()
                                                : plain->toPlainText();
    }
};

} // namespace

void TestScanWatch::stampedKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("scan");
    for (const char *kind : {"line", "combo", "plain"})
        for (const char *typed : {"13812345678", "王工20150123", "6948926797540", "69012345"})
            for (int gap : {150, 100, 30, 3})
                QTest::addRow("%s: %s at %d ms", kind, typed, gap)
                    << QString::fromLatin1(kind) << QString::fromUtf8(typed) << gap << (gap <= 30);
}

// Keys stamped apart and handed over at once (the program was busy): their stamps tell the pace.
void TestScanWatch::stampedKeys()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    Fields f;
    f.field(kind)->setFocus();
    TypeAtPace(typed, gapMs);
    QCOMPARE(f.text(kind), typed);
    QCOMPARE(Scanned(f.field(kind), f.text(kind)), scan);
}

void TestScanWatch::unstampedKeysByTheProgramsClock_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("scan");
    QTest::newRow("150 ms") << 150 << false;
    QTest::newRow("3 ms") << 3 << true;
    QTest::newRow("at once") << 0 << true;
}

// Keys without a stamp are timed when the program handles them.
void TestScanWatch::unstampedKeysByTheProgramsClock()
{
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    Fields f;
    f.line->setFocus();
    QTest::keyClicks(f.line, QStringLiteral("6948926797540"), {}, gapMs);
    QCOMPARE(Scanned(f.line, f.line->text()), scan);
}

// A held key repeating, a paste and a scanner's pace broken by a person's typing are no scan.
void TestScanWatch::aPersonsKeysNeverScan()
{
    Fields f;
    f.line->setFocus();
    ulong stamp = PacedKeyClock() += 10'000;
    for (int i = 0; i < 12; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), i > 0);
        press.setTimestamp(stamp += 30);
        QApplication::sendEvent(f.line, &press);
    }
    QCOMPARE(f.line->text(), QStringLiteral("111111111111"));
    QVERIFY(!Scanned(f.line, f.line->text()));

    QApplication::clipboard()->setText(QStringLiteral("6948926797540"));
    f.combo->setFocus();
    QTest::keyClick(f.combo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.combo->currentText(), QStringLiteral("6948926797540"));
    QVERIFY(!Scanned(f.combo, f.combo->currentText()));

    f.plain->setFocus();
    TypeAtPace(QStringLiteral("1234"), 3);
    TypeAtPace(QStringLiteral("5678"), 3); // a new run: the stamps jumped
    QVERIFY(!Scanned(f.plain, f.plain->toPlainText()));
}

// The scan deleted from its field: the same digits typed by the person afterwards are theirs.
void TestScanWatch::editedAwayIsForgotten()
{
    Fields f;
    f.line->setFocus();
    TypeAsScanner(QStringLiteral("6948926797540"));
    QVERIFY(Scanned(f.line, f.line->text()));
    QTest::keyClick(f.line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.line, Qt::Key_Delete);
    TypeAsPerson(QStringLiteral("6948926797540"));
    QVERIFY(!Scanned(f.line, f.line->text()));
}

// A cell's scan is the cell's: it stays while the cell shows it, after its editor went, and is
// forgotten once the cell no longer holds it or the grid is gone. Another cell's same digits are
// no scan.
void TestScanWatch::aCellKeepsItsScanWhileItShowsIt()
{
    const QString scan = QStringLiteral("6948926797540");
    QPointer<QTableWidget> gone;
    {
        QWidget window;
        auto *grid = new QTableWidget(2, 1, &window);
        gone = grid;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setItem(0, 0, new QTableWidgetItem);
        grid->setItem(1, 0, new QTableWidgetItem(scan));
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        grid->editItem(grid->item(0, 0));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        TypeAsScanner(scan);
        QVERIFY(!Scanned(grid, scan)); // a grid's scans are its cells'
        QVERIFY(!platform::ScannedDigitsIn({grid, 0, 0}, scan).isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(grid->item(0, 0)->text(), scan);
        QTRY_VERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QCOMPARE(platform::ScannedDigitsIn({grid, 0, 0}, scan), scan);
        QCOMPARE(platform::ScannedDigitsIn({grid, 1, 0}, scan), QString());
        grid->insertRow(0);
        QCOMPARE(platform::ScannedDigitsIn({grid, 1, 0}, scan), scan); // the row moved down
        grid->item(1, 0)->setText(QStringLiteral("华东"));
        QCOMPARE(platform::ScannedDigitsIn({grid, 1, 0}, scan), QString());
        grid->item(1, 0)->setText(scan); // put back by other means than an undo: no scan
        QCOMPARE(platform::ScannedDigitsIn({grid, 1, 0}, scan), QString());
        grid->setCurrentCell(2, 0);
        grid->editItem(grid->item(2, 0));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        TypeAsScanner(QStringLiteral("6901234567892"));
    }
    QVERIFY(!gone);
    QCOMPARE(platform::ScannedDigitsIn({gone.data(), 2, 0}, QStringLiteral("6901234567892")), QString());
}

void TestScanWatch::paceEdges_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QList<int>>("gapsMs"); // before each key after the first
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("scanned");
    const QList<int> at55(12, 55), at50(12, 50);
    QTest::newRow("13 digits at 55 ms a key: a person") << "6942447769772" << at55 << false << "";
    QTest::newRow("13 digits at 50 ms a key: a scan") << "6942447769772" << at50 << false << "6942447769772";
    QTest::newRow("4 + 4 split by 500 ms: no scan") << "12345678" << QList<int>{3, 3, 3, 500, 3, 3, 3} << false << "";
    QTest::newRow("4 + 4 split by 450 ms: a scan") << "12345678" << QList<int>{3, 3, 3, 450, 3, 3, 3} << false
                                                   << "12345678";
    QTest::newRow("a key stamped before the one before begins a new run")
        << "12345678" << QList<int>{3, 3, 3, -100, 3, 3, 3} << false << "";
    QTest::newRow("keypad digits at 3 ms: a scan") << "6942447769772" << QList<int>(12, 3) << true << "6942447769772";
}

// Keys stamped by the window system at the given gaps, into a line edit.
void TestScanWatch::paceEdges()
{
    QFETCH(QString, digits);
    QFETCH(QList<int>, gapsMs);
    QFETCH(bool, keypad);
    QFETCH(QString, scanned);
    Fields f;
    f.line->setFocus();
    ulong stamp = PacedKeyClock() += 10'000;
    const Qt::KeyboardModifiers mods = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0)
            stamp += ulong(qint64(gapsMs[i - 1]));
        const QString c(digits.at(i));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.toInt(), mods, c);
        press.setTimestamp(stamp);
        QApplication::sendEvent(f.line, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + c.toInt(), mods, c);
        release.setTimestamp(stamp + 1);
        QApplication::sendEvent(f.line, &release);
    }
    PacedKeyClock() = stamp + 1000;
    QCOMPARE(f.line->text(), digits);
    QCOMPARE(platform::ScannedDigitsIn(f.line, f.line->text()), scanned);
}

// A scan is its field's: the same digits typed by a person into another field of the window, or
// of another window, are the person's.
void TestScanWatch::aScanBelongsToItsField()
{
    Fields other, f;
    f.line->setFocus();
    TypeAsScanner(QStringLiteral("6920000012345"));
    f.combo->setFocus();
    TypeAsPerson(QStringLiteral("批号6920000012345外箱破损"));
    QVERIFY(Scanned(f.line, f.line->text()));
    QVERIFY(!Scanned(f.combo, f.combo->currentText()));
    QApplication::setActiveWindow(&other.window);
    other.line->setFocus();
    TypeAsPerson(QStringLiteral("6920000012345"));
    QVERIFY(!Scanned(other.line, other.line->text()));
    QVERIFY(Scanned(f.line, f.line->text()));
}

// The scan with one digit deleted still holds twelve scanned digits.
void TestScanWatch::oneDigitDeletedIsStillTheScan()
{
    Fields f;
    f.line->setFocus();
    TypeAsScanner(QStringLiteral("6948926797540"));
    QTest::keyClick(f.line, Qt::Key_Backspace);
    QCOMPARE(f.line->text(), QStringLiteral("694892679754"));
    QCOMPARE(platform::ScannedDigitsIn(f.line, f.line->text()), QStringLiteral("694892679754"));
}

void TestScanWatch::undoBringsTheScanBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byMenu");
    for (const char *kind : {"line", "combo", "plain"})
        for (bool byMenu : {false, true})
            QTest::addRow("%s, %s", kind, byMenu ? "撤消 in its menu" : "Ctrl+Z") << QString::fromLatin1(kind) << byMenu;
}

// Deleted, then brought back by an undo: the scan again. Deleted, then typed back by the person:
// theirs.
void TestScanWatch::undoBringsTheScanBack()
{
    QFETCH(QString, kind);
    QFETCH(bool, byMenu);
    const QString scan = QStringLiteral("6948926797540");
    Fields f;
    QWidget *field = f.field(kind);
    field->setFocus();
    TypeAtPace(QStringLiteral("库存"), 150);
    TypeAsScanner(scan);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(f.text(kind), QString());
    QVERIFY(!Scanned(field, QStringLiteral("库存") + scan));
    if (byMenu) {
        QWidget *editor = kind == QLatin1String("combo") ? static_cast<QWidget *>(f.combo->lineEdit()) : field;
        if (kind == QLatin1String("plain"))
            editor = f.plain->viewport();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(editor, &menuEvent);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *undo = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("edit-undo") || a->text().contains(QLatin1String("Undo"))
                || a->text().contains(QStringLiteral("撤消")))
                undo = a;
        QVERIFY(undo);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(undo).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(f.text(kind), QStringLiteral("库存") + scan);
    QCOMPARE(platform::ScannedDigitsIn(field, f.text(kind)), scan);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    TypeAsPerson(scan);
    QCOMPARE(f.text(kind), scan);
    QCOMPARE(platform::ScannedDigitsIn(field, f.text(kind)), QString());
}

QTEST_MAIN(TestScanWatch)
#include "tst_scan_watch.moc"
