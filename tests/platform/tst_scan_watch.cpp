// Digits typed into text fields as a person and a scanner type them: only a scanner's are
// remembered as scanned, timed by each key's own stamp where it carries one.
#include "platform/scan_watch.h"
#include "tests/support/paced_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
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
    void aGridRemembersItsCellsScansUntilItCloses();
};

namespace {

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
    QCOMPARE(platform::HoldsScannedDigits(f.text(kind)), scan);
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
    QCOMPARE(platform::HoldsScannedDigits(f.line->text()), scan);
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
    QVERIFY(!platform::HoldsScannedDigits(f.line->text()));

    QApplication::clipboard()->setText(QStringLiteral("6948926797540"));
    f.combo->setFocus();
    QTest::keyClick(f.combo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.combo->currentText(), QStringLiteral("6948926797540"));
    QVERIFY(!platform::HoldsScannedDigits(f.combo->currentText()));

    f.plain->setFocus();
    TypeAtPace(QStringLiteral("1234"), 3);
    TypeAtPace(QStringLiteral("5678"), 3); // a new run: the stamps jumped
    QVERIFY(!platform::HoldsScannedDigits(f.plain->toPlainText()));
}

// The scan deleted from its field: the same digits typed by the person afterwards are theirs.
void TestScanWatch::editedAwayIsForgotten()
{
    Fields f;
    f.line->setFocus();
    TypeAsScanner(QStringLiteral("6948926797540"));
    QVERIFY(platform::HoldsScannedDigits(f.line->text()));
    QTest::keyClick(f.line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.line, Qt::Key_Delete);
    TypeAsPerson(QStringLiteral("6948926797540"));
    QVERIFY(!platform::HoldsScannedDigits(f.line->text()));
}

// A cell's editor goes when the cell is left, its scan kept by the grid until the window closes.
void TestScanWatch::aGridRemembersItsCellsScansUntilItCloses()
{
    const QString scan = QStringLiteral("6948926797540");
    {
        QWidget window;
        auto *grid = new QTableWidget(1, 1, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setItem(0, 0, new QTableWidgetItem);
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        grid->editItem(grid->item(0, 0));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        TypeAsScanner(scan);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(grid->item(0, 0)->text(), scan);
        QTRY_VERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QVERIFY(platform::HoldsScannedDigits(grid->item(0, 0)->text()));
    }
    QVERIFY(!platform::HoldsScannedDigits(scan));
}

QTEST_MAIN(TestScanWatch)
#include "tst_scan_watch.moc"
