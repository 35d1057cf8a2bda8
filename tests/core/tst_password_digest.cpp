// The password digest: RFC 1321's vectors, block boundaries and the code-page rules.
#include "db/errors.h"
#include "core/password_digest.h"

#include <QTest>

class TestPasswordDigest : public QObject {
    Q_OBJECT
private slots:
    void digest_data();
    void digest();
    void doubleByteFails_data();
    void doubleByteFails();
};

void TestPasswordDigest::digest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // RFC 1321, appendix A.5.
    QTest::newRow("empty") << QString() << "D41D8CD98F00B204E9800998ECF8427E";
    QTest::newRow("a") << "a" << "0CC175B9C0F1B6A831C399E269772661";
    QTest::newRow("abc") << "abc" << "900150983CD24FB0D6963F7D28E17F72";
    QTest::newRow("message digest") << "message digest" << "F96B697D7CB7938D525A2F31AAF161D0";
    QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz" << "C3FCD3D76192E4007DFB496CCA67E13B";
    QTest::newRow("alphanumeric")
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789" << "D174AB98D277D9F5A5611C2C9F419D9F";
    QTest::newRow("digits80") << QString("1234567890").repeated(8) << "57EDF4A22BE3C955AC49DA2E2107B67A";
    // The padding falling into one or two final blocks.
    const QString tens = QString("abcdefghij").repeated(13);
    const QList<QPair<int, const char *>> lengths = {
        {55, "33FE4BF95507CE121210433CED6821EB"},  {56, "78E8D6E3C21DC3D68CF8C361FAAEAF51"},
        {63, "4F739960A0F8EF4BFBE8D6EC5D1A0BBE"},  {64, "F18945EB18AF1FC5765C1DE6D76AD167"},
        {65, "4E39DF1B8D2E568D4CBE8334A2B350E9"},  {119, "D20D86251F6CC0B78C76BF411121B563"},
        {120, "2519B4EF63E03A62E0468C93B3CB0BFA"}, {121, "089081191CC6700D4E10DDCCFDCFF773"}};
    for (const auto &[n, md5] : lengths)
        QTest::addRow("length %d", n) << tens.left(n) << md5;
    // Input case matters; the output is always upper case.
    QTest::newRow("upper input") << "ABC" << "902FBDD2B1DF0C4F70B4A5D23525E932";
    // A character the code page lacks counts as '?', one per UTF-16 unit.
    QTest::newRow("unmapped") << QString(QChar(0x00C0)) << "D1457B72C3FB323A2671125AEF3EAB5D";
    QTest::newRow("surrogate pair") << QString("a") + QString::fromUtf8("\xF0\x9F\x98\x80")
                                    << "DD59FECEDD4C2BF8682C6CC05F051F53";
    // The euro sign is a single byte (0x80) in code page 936.
    QTest::newRow("euro") << QString("x") + QChar(0x20AC) << "1BA7F9E8DE43BB82F0220ACC59D158D2";
}

void TestPasswordDigest::digest()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(GetMD5(text), expected);
}

void TestPasswordDigest::doubleByteFails_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese") << QStringLiteral("密码123");
    QTest::newRow("accented latin") << QStringLiteral("caf\u00e9"); // two bytes in code page 936
    QTest::newRow("too long") << QString(32768, QLatin1Char('a'));
}

void TestPasswordDigest::doubleByteFails()
{
    QFETCH(QString, text);
    try {
        GetMD5(text);
        QFAIL("no overflow error");
    } catch (const AppError &e) {
        QCOMPARE(e.info().Number, 6);
        QVERIFY(!e.info().Description.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestPasswordDigest)
#include "tst_password_digest.moc"
