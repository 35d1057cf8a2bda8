// Internal barcode numbering and the EAN-13 check digit.
#include "core/barcodes.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "tests/support/fixture.h"

#include <QTest>

// Checks the EAN-13 check digit on fixed codes and the choice of the next internal barcode on
// databases filled with chosen products. An internal code is the prefix 6903333 followed by a
// five-digit number, and the check digit makes the thirteenth character. GetNextBarcode returns
// the first twelve, one above the largest number stored, and GetCheckDigit works out the last from
// those twelve.
class TestBarcodes : public QObject {
    Q_OBJECT
private slots:
    void checkDigit_data();
    void checkDigit();
    void checkDigitRefuses_data();
    void checkDigitRefuses();
    void nextBarcode_data();
    void nextBarcode();
    void exhaustedRangeRefused();
};

void TestBarcodes::checkDigit_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("digit");
    // GS1's worked examples and everyday EAN-13 codes
    QTest::newRow("gs1 example") << "629104150021" << 3;
    // Digits in odd places add up to 27; those in even places add up to 22 and count three times,
    // giving 66. The total of 93 needs 7 to reach the next multiple of ten.
    QTest::newRow("isbn") << "978030640615" << 7;
    // The weighted sum is 12 + 48 = 60, already a multiple of ten, so the digit must be 0 and not
    // 10.
    QTest::newRow("first internal") << "690333300001" << 0;
    QTest::newRow("second internal") << "690333300002" << 7;
    QTest::newRow("sum ends in 0") << "000000000000" << 0;
    QTest::newRow("13 digits: last ignored") << "9780306406159" << 7;
    QTest::newRow("13th not a digit") << "978030640615X" << 7;
}

void TestBarcodes::checkDigit()
{
    QFETCH(QString, code);
    QFETCH(int, digit);
    QCOMPARE(GetCheckDigit(code), digit);
}

void TestBarcodes::checkDigitRefuses_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("eleven digits") << "69033330000";
    QTest::newRow("letter inside") << "69033A300001";
    QTest::newRow("space") << "6903333 0001";
    // Twelve characters long, so only the last one can cause the refusal. Unicode classes it as a
    // digit, which means a general digit test would let it through.
    QTest::newRow("full-width digit") << QStringLiteral("69033330000１");
}

void TestBarcodes::checkDigitRefuses()
{
    QFETCH(QString, code);
    TempProgram p;
    QVERIFY_THROWS_EXCEPTION(AppError, GetCheckDigit(code));
}

void TestBarcodes::nextBarcode_data()
{
    QTest::addColumn<QStringList>("barcodes");
    QTest::addColumn<QString>("next");
    QTest::newRow("none") << QStringList{} << "690333300001";
    // The second code differs from the internal prefix in its seventh digit, so neither code
    // counts and numbering starts at 00001.
    QTest::newRow("makers' codes only") << QStringList{"9999999999999", "6903334000010"} << "690333300001";
    QTest::newRow("after the first") << QStringList{"6903333000010"} << "690333300002";
    // 6903333001239 carries number 00123, so 00124 follows. It is neither the first nor the last
    // row inserted, and the insert loop marks it discontinued, yet it still counts.
    QTest::newRow("largest wins") << QStringList{"6903333000027", "6903333001239", "6903333000010"}
                                  << "690333300124";
    // A short code would outrank every real one in text order.
    QTest::newRow("short code ignored") << QStringList{"69033339", "6903333000027"} << "690333300003";
    // If 690333399999X were counted, its number 99999 would use up the range. The thirteenth
    // character must therefore be a digit as well.
    QTest::newRow("letters ignored") << QStringList{"690333399999X", "6903333ABCDEF", "6903333000010"}
                                     << "690333300002";
    QTest::newRow("14 digits ignored") << QStringList{"69033339999999", "6903333000010"} << "690333300002";
    QTest::newRow("discontinued counts") << QStringList{"6903333000034"} << "690333300004";
}

void TestBarcodes::nextBarcode()
{
    QFETCH(QStringList, barcodes);
    QFETCH(QString, next);
    TempProgram p;
    QStringList inserts;
    for (int i = 0; i < barcodes.size(); ++i)
        inserts << QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, ProductName, Barcode, Discontinued) "
                                  "VALUES (%1, 'p%1', '%2', %3)")
                       .arg(i + 1)
                       .arg(barcodes[i])
                       .arg(i % 2);
    p.makeStockOfVersion(QStringLiteral("80"), inserts);
    // Leaves the shared recordset open on purpose; the closing check verifies that GetNextBarcode
    // does not leave it open.
    OpenRecordset(QStringLiteral("TB_PRODUCT"));
    QCOMPARE(GetNextBarcode(), next);
    QVERIFY(!SharedRecordset().IsOpen());
}

void TestBarcodes::exhaustedRangeRefused()
{
    TempProgram p;
    // Number 99998 is taken, so 99999 is still given out. Once that is stored too, the next number
    // would need a sixth digit, and the call must throw instead of returning a longer code.
    p.makeStockOfVersion(QStringLiteral("80"),
                         {QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Barcode) VALUES (1, '6903333999981')")});
    QCOMPARE(GetNextBarcode(), QStringLiteral("690333399999"));
    ExecuteSQL(QStringLiteral("Update TB_PRODUCT Set Barcode = '6903333999999' Where ProductID = 1"));
    QVERIFY_THROWS_EXCEPTION(AppError, GetNextBarcode());
}

QTEST_GUILESS_MAIN(TestBarcodes)
#include "tst_barcodes.moc"
