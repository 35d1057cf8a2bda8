// What a note-number field's text is worth as a number: plain digits only, as the row stores them.
// Whether a window may book under it (11 digits, or a note of its table) is tried in the windows.
#include "movements/note_numbers.h"

#include <QTest>

class TestNoteNumbers : public QObject {
    Q_OBJECT
private slots:
    void fieldValue_data();
    void fieldValue();
};

void TestNoteNumbers::fieldValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("value"); // -1: refused
    QTest::newRow("11 digits") << "20240105001" << 20240105001LL;
    QTest::newRow("surrounding spaces trimmed") << " 20240105001 " << 20240105001LL;
    QTest::newRow("tab and newline trimmed") << "\t20240105001\n" << 20240105001LL;
    QTest::newRow("10 digits, an older note") << "2024010500" << 2024010500LL;
    QTest::newRow("13 digits, a package code") << "6948926797540" << 6948926797540LL;
    QTest::newRow("18 digits") << "123456789012345678" << 123456789012345678LL;
    QTest::newRow("note number and a scan, beyond any number") << "202401050012612170000028" << -1LL;
    QTest::newRow("a leading zero, lost as a number") << "02401050011" << -1LL;
    QTest::newRow("zero") << "0" << -1LL;
    QTest::newRow("plus sign") << "+20240105001" << -1LL;
    QTest::newRow("minus sign") << "-20240105001" << -1LL;
    QTest::newRow("space inside") << "20240105 001" << -1LL;
    QTest::newRow("separator") << "20,240,105,001" << -1LL;
    QTest::newRow("decimals") << "20240105001.0" << -1LL;
    QTest::newRow("full-width digits") << QStringLiteral("２０２４０１０５００１") << -1LL;
    QTest::newRow("empty") << "" << -1LL;
    QTest::newRow("spaces only") << "   " << -1LL;
}

void TestNoteNumbers::fieldValue()
{
    QFETCH(QString, field);
    QFETCH(qint64, value);
    QCOMPARE(NoteNumberValue(field), value);
}

QTEST_APPLESS_MAIN(TestNoteNumbers)
#include "tst_note_numbers.moc"
