// The numeric test of entry fields, "Standard" texts read back, single precision, rounding, money.
#include "db/numbers.h"

#include <QTest>

// Checks the number rules at their edges without a database: which texts count as numbers, how
// single precision and halves are rounded, how money adds up in whole units, and when a typed
// value looks like a scan. The table-driven tests come in pairs, the _data slot giving the rows
// and its partner checking one row per call. No state passes between the tests, so their order
// does not matter.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void numericTest_data();
    void numericTest();
    void singlePrecision();
    void halfEven();
    void moneySumsExactly();
    void moneyFromText_data();
    void moneyFromText();
    void likelyScan_data();
    void likelyScan();
};

void TestNumbers::numericTest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12" << true << 12.0;
    QTest::newRow("blanks and sign") << "  -3.5 " << true << -3.5;
    QTest::newRow("plus") << "+7" << true << 7.0;
    // Commas are accepted as the "Standard" format writes them, so a displayed text can be read
    // back.
    QTest::newRow("standard text") << "1,200.00" << true << 1200.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("hex") << "0x1A" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    // Blanks are allowed around a number, not within it.
    QTest::newRow("inner blank") << "1 2" << false << 0.0;
}

void TestNumbers::numericTest()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, value);
    QCOMPARE(IsNumeric(text), numeric);
    // Asked for refused texts too: their value must be 0, not a partly read number.
    QCOMPARE(NumericValue(text), value);
}

void TestNumbers::singlePrecision()
{
    // The float difference is 0.19999980926... as a double; seven significant digits leave
    // 0.1999998.
    QCOMPARE(SingleValue(10.5f - 10.3f), 0.1999998);
    QCOMPARE(SingleText(10.5f - 10.3f), QStringLiteral("0.1999998"));
    QCOMPARE(SingleValue(10.3f - 0.1f), 10.2);
    // Seven whole digits still fit and appear without an exponent.
    QCOMPARE(SingleText(1234567.0), QStringLiteral("1234567"));
    QCOMPARE(StandardValue(2.346), 2.35);
    QCOMPARE(StandardValue(2.345), 2.35); // halves away from zero, as the "Standard" text
}

void TestNumbers::halfEven()
{
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4, -2.5 to -2. qRound would turn
    // 2.5 into 3.
    QCOMPARE(RoundHalfEven(2.5), 2);
    QCOMPARE(RoundHalfEven(3.5), 4);
    QCOMPARE(RoundHalfEven(0.4), 0);
    QCOMPARE(RoundHalfEven(-2.5), -2);
    QCOMPARE(RoundHalfEven(7.0), 7);
}

void TestNumbers::moneySumsExactly()
{
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::fromText(QStringLiteral("0.10"));
    // A unit is a ten-thousandth: ten times 1000 units is exactly 10000. Adding 0.1 ten times as a
    // double ends just below 1.
    QCOMPARE(total.units(), 10000);
    QCOMPARE(total.standardText(), QStringLiteral("1.00"));
    QCOMPARE((Money::fromText(QStringLiteral("1,234.50")) + Money::fromText(QStringLiteral("10.00"))).standardText(),
             QStringLiteral("1,244.50"));
    QCOMPARE(Money::fromText(QStringLiteral("-2.5")).units(), -25000);
    // Text that is no number counts as zero and raises no error.
    QCOMPARE(Money::fromText(QStringLiteral("abc")).units(), 0);
    QCOMPARE(Money::fromDouble(1250.5 * 2).units(), 25010000);
    QCOMPARE(Money().standardText(), QStringLiteral("0.00"));
}

// The list cells' plain form is read by hand; anything else through the pattern. Both must agree.
void TestNumbers::moneyFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::newRow("standard") << "1,234.5678" << qint64(12345678);
    // 1.23455 is 12345.5 units and goes up to 12346; the next row, at 12345.4, goes down.
    QTest::newRow("fifth place rounds up") << "1.23455" << qint64(12346);
    QTest::newRow("fifth place below half") << "1.23454" << qint64(12345);
    // Minus half a unit goes away from zero, to -1.
    QTest::newRow("negative tiny") << "-0.00005" << qint64(-1);
    // Commas are dropped wherever they stand after the first digit, so this is 1234; a comma in
    // front, as in ",5" below, makes the text invalid.
    QTest::newRow("commas anywhere") << "12,34" << qint64(12340000);
    QTest::newRow("trailing point") << "5." << qint64(50000);
    QTest::newRow("blanks") << " 1.5 " << qint64(15000);
    QTest::newRow("plus") << "+1.5" << qint64(15000);
    QTest::newRow("leading point") << ".25" << qint64(2500);
    // The result has 19 digits, close to the limit of qint64 (about 9.22e18) and past what a
    // double holds exactly, so it has to be built from whole numbers.
    QTest::newRow("fifteen whole digits") << "123456789012345.5" << qint64(1234567890123455000);
    QTest::newRow("minus alone") << "-" << qint64(0);
    QTest::newRow("comma first") << ",5" << qint64(0);
    QTest::newRow("two points") << "1.2.3" << qint64(0);
}

void TestNumbers::moneyFromText()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromText(text).units(), units);
}

void TestNumbers::likelyScan_data()
{
    QTest::addColumn<bool>("count"); // LikelyCountScan, else LikelyScan on the typed value
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("sign");
    // The signs travel as int, so the enum need not be registered as a test data type.
    const int none = int(ScanSign::None), size = int(ScanSign::Size), decimals = int(ScanSign::Decimals),
              fraction = int(ScanSign::Fraction);
    QTest::newRow("four decimals") << false << "1.2345" << "" << none;
    QTest::newRow("five decimals") << false << "1.23456" << "" << decimals;
    // The size limit lies at ten million: this value just passes, the next one is caught, and the
    // minus sign further down makes no difference.
    QTest::newRow("9,999,999.99") << false << "9,999,999.99" << "" << none;
    QTest::newRow("10,000,000") << false << "10,000,000" << "" << size;
    QTest::newRow("-10,000,000") << false << "-10000000" << "" << size;
    // A value left as the database gave it passes; changed, it is tested.
    QTest::newRow("stored, unchanged") << false << " 2.123456" << "2.123456 " << none;
    // Only the last digit differs from the stored value, but that is enough for its six decimals
    // to be tested.
    QTest::newRow("stored, changed") << false << "2.123457" << "2.123456" << decimals;
    // Thirteen digits are far over the size limit; the value passes because it equals the stored
    // one.
    QTest::newRow("stored scan, unchanged") << false << "6901234567892" << "6901234567892" << none;
    QTest::newRow("count 9999999") << true << "9999999" << "" << none;
    QTest::newRow("count 10000000") << true << "10000000" << "" << size;
    // A count is judged by its value, not its spelling: 3.00 is whole, while 2.5 below is a
    // fraction.
    QTest::newRow("count whole with decimals") << true << "3.00" << "" << none;
    QTest::newRow("count fraction") << true << "2.5" << "" << fraction;
    QTest::newRow("count, stored unchanged") << true << "2.5" << "2.5" << none;
}

void TestNumbers::likelyScan()
{
    QFETCH(bool, count);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, sign);
    // LikelyScan also takes the number already read from the text; LikelyCountScan works from the
    // two texts alone.
    const ScanSign got = count ? LikelyCountScan(typed, stored) : LikelyScan(typed, NumericValue(typed), stored);
    QCOMPARE(int(got), sign);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
