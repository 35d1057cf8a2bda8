// Which names and free texts read as a barcode that a scanner put there, and the words that say so.
#include "core/scanned_text.h"
#include "tests/support/fixture.h"

#include <QTest>

class TestScannedText : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void words();
};

void TestScannedText::rule_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("name");     // names, codes and short free texts
    QTest::addColumn<bool>("freeText"); // a scrap cause
    QTest::newRow("plain name") << "常温货架A2" << "" << false << false;
    QTest::newRow("scan after a name") << "常温货架A26942447769772" << "" << true << false;
    QTest::newRow("scan before a name") << "6942447769772冷库" << "" << true << false;
    QTest::newRow("code with a scan") << "CWHJA26942447769772" << "" << true << false;
    QTest::newRow("scan alone") << "6939543065686" << "" << true << true;
    QTest::newRow("scan in blanks") << "  69395430  " << "" << true << true;
    QTest::newRow("eight digits") << "12345678" << "" << true << true;
    QTest::newRow("seven digits") << "1234567" << "" << false << false;
    QTest::newRow("seven digits twice") << "1234567-1234567" << "" << false << false;
    QTest::newRow("seven digits after words") << "2×50测试1234567" << "" << false << false;
    QTest::newRow("eight digits after words") << "2×50测试12345678" << "" << true << false;
    QTest::newRow("time and scan") << "15:30|6942447769772" << "" << true << false;
    QTest::newRow("reading and scan") << "5.16901234567892" << "" << true << false;
    QTest::newRow("cause quoting a lot") << "批号20231205破损" << "" << true << false;
    QTest::newRow("reading") << "4.5" << "" << false << false;
    QTest::newRow("empty") << "" << "" << false << false;
    QTest::newRow("unchanged stored scan") << "6942447769772" << "6942447769772" << false << false;
    QTest::newRow("unchanged but for blanks") << " 6942447769772" << "6942447769772 " << false << false;
    QTest::newRow("changed from a stored scan") << "6942447769773" << "6942447769772" << true << true;
    QTest::newRow("scan after a stored name") << "常温货架A26942447769772" << "常温货架A2" << true << false;
    QTest::newRow("stored words and scan") << "2×50测试6901234567892" << "2×50测试6901234567892" << false << false;
}

void TestScannedText::rule()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(bool, name);
    QFETCH(bool, freeText);
    QCOMPARE(ReadsAsScan(ScanRule::Name, value, stored), name);
    QCOMPARE(ReadsAsScan(ScanRule::ShortText, value, stored), name);
    QCOMPARE(ReadsAsScan(ScanRule::FreeText, value, stored), freeText);
}

void TestScannedText::words()
{
    TempProgram p;
    p.makeRealTexts();
    const QString alone = QStringLiteral("不能只由 8 位或更多数字组成，请检查是否误扫了条码。");
    const QString within = QStringLiteral("不能含有连续 8 位或更多的数字，请检查是否误扫了条码。");
    QCOMPARE(ScanRefusal(ScanRule::Name, QStringLiteral("6942447769772")), alone);
    QCOMPARE(ScanRefusal(ScanRule::Name, QStringLiteral("常温货架A26942447769772")), within);
    QCOMPARE(ScanRefusal(ScanRule::FreeText, QStringLiteral("6942447769772")), alone);
    QCOMPARE(ScanRefusal(ScanRule::FreeText, QStringLiteral("常温货架A26942447769772")), QString());
    QCOMPARE(ScanRefusal(ScanRule::ShortText, QStringLiteral("6942447769772")), alone);
    QCOMPARE(ScanRefusal(ScanRule::ShortText, QStringLiteral("2×50测试6942447769772")), within);
    QCOMPARE(ScanRefusal(ScanRule::Name, QStringLiteral("6942447769772"), QStringLiteral("6942447769772")), QString());
}

QTEST_GUILESS_MAIN(TestScannedText)
#include "tst_scanned_text.moc"
