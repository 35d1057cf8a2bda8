// What a note-number field may hold: the note's 11 digits, yyyymmdd and the day's sequence.
// Anything else (a package code scanned into the field above all) is no note number.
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
    QTest::newRow("10 digits") << "2024010500" << -1LL;
    QTest::newRow("12 digits") << "202401050011" << -1LL;
    QTest::newRow("13 digits, a package code") << "6948926797540" << -1LL;
    QTest::newRow("note number and a scan") << "202401050012612170000028" << -1LL;
    QTest::newRow("a leading zero makes 10 digits") << "02401050011" << -1LL;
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
