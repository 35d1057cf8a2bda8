// Mnemonic codes from the GB2312 reading table.
#include "core/pinyin.h"

#include <QStringDecoder>
#include <QTest>

namespace {
// The character of a GBK code.
QString gbk(quint16 code)
{
    // The high byte goes first, as GBK stores its two-byte characters: 0xB0A1 becomes the bytes B0
    // A1, which decode to 啊.
    const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
    return QStringDecoder("GBK")(QByteArrayView(bytes, 2));
}
} // namespace

// GetPinyinCode is checked on whole names and GetPinyinInitial on single characters, both reading
// the table that initTestCase loads once before the first test. The exception characters are
// tested by themselves and skipped in the walk over the letter ranges, so the two tests depend on
// the same list.
class TestPinyin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadPinyinTable(); }
    void code_data();
    void code();
    void exceptions();
    void firstLevelFollowsLetterRanges();
    void initialLooksAtFirstCharacterOnly();
};

void TestPinyin::code_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("two hanzi") << QStringLiteral("试剂") << QStringLiteral("SJ");
    QTest::newRow("latin stays") << QStringLiteral("ABC试剂") << QStringLiteral("ABCSJ");
    QTest::newRow("punctuation, lower case") << QStringLiteral("a-1 试剂") << QStringLiteral("A-1 SJ");
    QTest::newRow("oe then second level") << QStringLiteral("噁唑") << QStringLiteral("EZ");
    QTest::newRow("exception 行") << QStringLiteral("行") << QStringLiteral("H");
    QTest::newRow("exception 曾") << QStringLiteral("曾") << QStringLiteral("C");
    QTest::newRow("in range 长") << QStringLiteral("长") << QStringLiteral("C");
    // Each full-width parenthesis gives Z while the plain A between them stays: S, J, Z, A, Z.
    QTest::newRow("full-width parentheses") << QStringLiteral("试剂（A）") << QStringLiteral("SJZAZ");
    QTest::newRow("greek") << QStringLiteral("μl") << QStringLiteral("ZL");
    QTest::newRow("degree sign") << QStringLiteral("37℃") << QStringLiteral("37Z");
    QTest::newRow("first cell") << QStringLiteral("啊") << QStringLiteral("A");
    QTest::newRow("last of row 55") << QStringLiteral("座") << QStringLiteral("Z");
    QTest::newRow("first of row 56") << QStringLiteral("亍") << QStringLiteral("C");
    QTest::newRow("last cell") << QStringLiteral("齄") << QStringLiteral("Z");
    QTest::newRow("empty cells of row 55") << gbk(0xD79C) + gbk(0xD7A0) << QStringLiteral("ZZ");
    QTest::newRow("GBK only") << gbk(0x8140) << QStringLiteral("Z");
    QTest::newRow("hangul unchanged") << QStringLiteral("한a") << QStringLiteral("한A");
    // The character above U+FFFF takes two UTF-16 units and both pass through, so three units go
    // in and three come out.
    QTest::newRow("above U+FFFF unchanged") << QStringLiteral("𠀀x") << QStringLiteral("𠀀X");
    QTest::newRow("second level") << QStringLiteral("丌亓厍氕") << QStringLiteral("JQSP");
    QTest::newRow("empty") << QString() << QString();
}

void TestPinyin::code()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(GetPinyinCode(name), code);
    // One unit of code for each unit of name, so a position in the code points at the same
    // position in the name.
    QCOMPARE(GetPinyinCode(name).size(), name.size());
}

void TestPinyin::exceptions()
{
    // The letters of these characters differ from the ranges their codes fall in: 行 (0xD0D0) lies
    // between the starts of X and Y but gives H.
    const QString chars = QStringLiteral("耙磅辟匙幢弹翟脯蛤夯貉槛侥浚咯咳傀瀑炔刹宿厦挟行畜吁曾栅辗");
    QCOMPARE(GetPinyinCode(chars), QStringLiteral("PPPSZTZPHBMKYXGHGBGCXSJHCXCSN"));
}

// Every first-level character outside the exceptions takes the letter of its range; and no
// initial I, U or V occurs anywhere.
void TestPinyin::firstLevelFollowsLetterRanges()
{
    // The first code of each letter's range. The pairs must stay in ascending order, because the
    // search below keeps the last start that is not above the code.
    const QList<QPair<char, quint16>> starts{
        {'A', 0xB0A1}, {'B', 0xB0C5}, {'C', 0xB2C1}, {'D', 0xB4EE}, {'E', 0xB6EA}, {'F', 0xB7A2}, {'G', 0xB8C1},
        {'H', 0xB9FE}, {'J', 0xBBF7}, {'K', 0xBFA6}, {'L', 0xC0AC}, {'M', 0xC2E8}, {'N', 0xC4C3}, {'O', 0xC5B6},
        {'P', 0xC5BE}, {'Q', 0xC6DA}, {'R', 0xC8BB}, {'S', 0xC8F6}, {'T', 0xCBFA}, {'W', 0xCDDA}, {'X', 0xCEF4},
        {'Y', 0xD1B9}, {'Z', 0xD4D1}};
    // Must hold the same characters as the list in exceptions(); one left out here would be
    // compared with its range's letter and fail.
    const QString exceptions = QStringLiteral("耙磅辟匙幢弹翟脯蛤夯貉槛侥浚咯咳傀瀑炔刹宿厦挟行畜吁曾栅辗");
    int checked = 0;
    for (int row = 0xB0; row <= 0xF7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const quint16 code = quint16(row << 8 | cell);
            // Skips 0xD7FA to 0xD7FE, the five cells at the end of row 55 to which GB2312 assigns
            // no character.
            if (code > 0xD7F9 && code < 0xD8A1)
                continue;
            const QString ch = gbk(code);
            const QString initial = GetPinyinInitial(ch);
            QVERIFY2(initial.size() == 1 && initial.at(0) >= 'A' && initial.at(0) <= 'Z', qPrintable(ch));
            QVERIFY2(initial != "I" && initial != "U" && initial != "V", qPrintable(ch));
            ++checked;
            // Rows above 0xD7 hold the second level, which is ordered by radical and not by
            // reading, so no letter range applies. These characters and the exceptions are still
            // counted and checked for a valid letter.
            if (row > 0xD7 || exceptions.contains(ch))
                continue;
            char want = 0;
            // No break on a match: 0xB0C5 passes the start of A and then that of B, and B, the
            // later one, is kept.
            for (const auto &s : starts)
                if (code >= s.second)
                    want = s.first;
            QVERIFY2(initial == QString(QLatin1Char(want)), qPrintable(ch + QStringLiteral(" ") + initial));
        }
    }
    // 72 rows of 94 cells make 6768, less the five skipped cells 6763. The count shows that the
    // walk left out no other cell.
    QCOMPARE(checked, 6763);
}

void TestPinyin::initialLooksAtFirstCharacterOnly()
{
    // An empty text has no first character and gives an empty initial, not a fallback letter.
    QCOMPARE(GetPinyinInitial(QString()), QString());
    QCOMPARE(GetPinyinInitial(QStringLiteral("ab")), QStringLiteral("A"));
    QCOMPARE(GetPinyinInitial(QStringLiteral("噁a")), QStringLiteral("E"));
    QCOMPARE(GetPinyinInitial(QStringLiteral("试剂")), QStringLiteral("S"));
}

QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
