// Which names and free texts hold a scan that a scanner put there, and the words that say so. A
// scan is what the key watcher remembered as scanned; the same digits a person typed are the
// person's.
#include "core/scanned_text.h"
#include "platform/scan_pace.h"
#include "tests/support/fixture.h"

#include <QTest>

class TestScannedText : public QObject {
    Q_OBJECT
private slots:
    void init() { platform::ForgetScans(); }
    void rule_data();
    void rule();
    void editedAwayFromItsFieldIsForgotten();
    void words();
};

void TestScannedText::rule_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("scanned"); // what a scanner put into a field; "" none
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("name");     // names, codes and short free texts
    QTest::addColumn<bool>("freeText"); // a scrap cause, a contact line, a report title
    const QString scan = QStringLiteral("6942447769772");
    QTest::newRow("plain name") << "常温货架A2" << scan << "" << false << false;
    QTest::newRow("scan after a name") << "常温货架A26942447769772" << scan << "" << true << false;
    QTest::newRow("scan before a name") << "6942447769772冷库" << scan << "" << true << false;
    QTest::newRow("scan alone") << "6942447769772" << scan << "" << true << true;
    QTest::newRow("scan in blanks") << "  6942447769772  " << scan << "" << true << true;
    QTest::newRow("eight of the scan's digits left") << "常温69424477" << scan << "" << true << false;
    QTest::newRow("seven of the scan's digits left") << "常温6942447" << scan << "" << false << false;
    QTest::newRow("reading and scan") << "5.16942447769772" << scan << "" << true << false;
    QTest::newRow("time and scan") << "15:30|6942447769772" << scan << "" << true << false;
    QTest::newRow("a person's mobile number") << "13812345678" << scan << "" << false << false;
    QTest::newRow("a person's number, nothing scanned") << "6942447769772" << "" << "" << false << false;
    QTest::newRow("a staff number after a name") << "王工20150123" << scan << "" << false << false;
    QTest::newRow("a catalogue number after a name") << "试剂B 05092744190" << scan << "" << false << false;
    QTest::newRow("unchanged stored scan") << "6942447769772" << scan << "6942447769772" << false << false;
    QTest::newRow("unchanged but for blanks") << " 6942447769772" << scan << "6942447769772 " << false << false;
    QTest::newRow("scan after a stored name") << "常温货架A26942447769772" << scan << "常温货架A2" << true << false;
    QTest::newRow("empty") << "" << scan << "" << false << false;
}

void TestScannedText::rule()
{
    QFETCH(QString, value);
    QFETCH(QString, scanned);
    QFETCH(QString, stored);
    QFETCH(bool, name);
    QFETCH(bool, freeText);
    platform::RememberScan(nullptr, scanned);
    QCOMPARE(ReadsAsScan(ScanRule::Name, value, stored), name);
    QCOMPARE(ReadsAsScan(ScanRule::ShortText, value, stored), name);
    QCOMPARE(ReadsAsScan(ScanRule::FreeText, value, stored), freeText);
}

// A field that still shows its scan keeps it; once its text lost the digits, the same digits
// elsewhere (pasted, or typed by the person) are no scan.
void TestScannedText::editedAwayFromItsFieldIsForgotten()
{
    QObject field;
    field.setProperty("text", QStringLiteral("王工6942447769772"));
    platform::RememberScan(&field, QStringLiteral("6942447769772"));
    QVERIFY(ReadsAsScan(ScanRule::Name, QStringLiteral("王工6942447769772")));
    field.setProperty("text", QStringLiteral("王工"));
    QVERIFY(!ReadsAsScan(ScanRule::Name, QStringLiteral("王工6942447769772")));
}

void TestScannedText::words()
{
    TempProgram p;
    p.makeRealTexts();
    platform::RememberScan(nullptr, QStringLiteral("6942447769772"));
    const QString alone = QStringLiteral("不能只由 8 位或更多数字组成，请检查是否误扫了条码。");
    const QString within = QStringLiteral("不能含有连续 8 位或更多的数字，请检查是否误扫了条码。");
    QCOMPARE(ScanRefusal(ScanRule::Name, QStringLiteral("6942447769772")), alone);
    QCOMPARE(ScanRefusal(ScanRule::Name, QStringLiteral("常温货架A26942447769772")), within);
    QCOMPARE(ScanRefusal(ScanRule::FreeText, QStringLiteral("6942447769772")), alone);
    QCOMPARE(ScanRefusal(ScanRule::FreeText, QStringLiteral("常温货架A26942447769772")), QString());
    QCOMPARE(ScanRefusal(ScanRule::ShortText, QStringLiteral("2×50测试6942447769772")), within);
    QCOMPARE(ScanRefusal(ScanRule::Name, QStringLiteral("6942447769772"), QStringLiteral("6942447769772")), QString());
}

QTEST_GUILESS_MAIN(TestScannedText)
#include "tst_scanned_text.moc"
