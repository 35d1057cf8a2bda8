// Note numbers, store codes and the checks of a stock-in line.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/texts.h"
#include "movements/note_numbers.h"
#include "stockin/stock_in_check.h"
#include "stockin/store_codes.h"
#include "platform/clock.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

// Checks the rules applied before a stock-in line is booked: which note number is proposed, how
// store codes and their daily counter are formed, and which input CheckStockInLine stops at. The
// number and counter tests put rows into the fixture database and compare the next value. The line
// checks run as numbered steps: a result carries the step where it stopped, and a question that is
// answered with the go-on button is resumed by calling again with that step plus one. The dates
// rest on a start day of 5 January 2024.
class TestStockInRules : public QObject {
    Q_OBJECT
private slots:
    void noteNumbers_data();
    void noteNumbers();
    void dialogNoteNumbers();
    void noteNumberFieldValue();
    void storeCodes();
    void checks_data();
    void checks();
    void questionsGoOnWhenAnsweredNo();
    void expiryMarginBoundary();
};

// Each row gives the stored note numbers, whether a new number is wanted, the number now in the
// field, and the result. The field matters when no usable number is stored and a new one is asked
// for: then the result is field + 1. With a usable number stored, the larger of it and the day's
// start decides.
void TestStockInRules::noteNumbers_data()
{
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<bool>("newDH");
    QTest::addColumn<qint64>("field");
    QTest::addColumn<qint64>("expected");
    const QStringList none;
    QTest::newRow("empty") << none << false << 0LL << 20240105001LL;
    QTest::newRow("empty, new: field + 1") << none << true << 20240105001LL << 20240105002LL;
    QTest::newRow("yesterday") << QStringList{"20240104012"} << false << 0LL << 20240105001LL;
    // Differs from the empty table: yesterday's note is a usable number, so the day opens at 001
    // and the field's 001 is not raised to 002.
    QTest::newRow("yesterday, new") << QStringList{"20240104012"} << true << 20240105001LL << 20240105001LL;
    QTest::newRow("today") << QStringList{"20240105003", "20240105007"} << false << 0LL << 20240105007LL;
    QTest::newRow("today, new") << QStringList{"20240105007"} << true << 20240105007LL << 20240105008LL;
    // A number dated after the start day is kept and counted on from; it does not fall back to
    // today.
    QTest::newRow("later date") << QStringList{"20240109003"} << false << 0LL << 20240109003LL;
    QTest::newRow("later date, new") << QStringList{"20240109003"} << true << 0LL << 20240109004LL;
    // Plain integer addition: 20240105999 + 1 runs over into the date part and gives 20240106000.
    QTest::newRow("999 carries") << QStringList{"20240105999"} << true << 0LL << 20240106000LL;
    QTest::newRow("stray 9 passed over") << QStringList{"20240105007", "9"} << false << 0LL << 20240105007LL;
    // Compared as text, both "9" and "2024A105999" would sort above the real number. They have to
    // be left out before the highest is taken, which leaves 007 and so 008.
    QTest::newRow("stray 9 passed over, new") << QStringList{"20240105007", "9", "2024A105999"} << true << 0LL
                                              << 20240105008LL;
    QTest::newRow("only a stray number") << QStringList{"9"} << false << 0LL << 20240105001LL;
    QTest::newRow("only a stray number, new") << QStringList{"9"} << true << 20240105004LL << 20240105005LL;
}

void TestStockInRules::noteNumbers()
{
    QFETCH(QStringList, serials);
    QFETCH(bool, newDH);
    QFETCH(qint64, field);
    QFETCH(qint64, expected);
    StockFixture f;
    // Every second row is cancelled. In the "today" case that is the one holding 007, the expected
    // result, so leaving out cancelled rows would give 003.
    for (int i = 0; i < serials.size(); ++i)
        f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_SCRAP (ScrapID, SerialNumber, Cancel) VALUES (?, ?, ?)"),
               {i + 1, serials[i], i % 2}); // cancelled rows count too
    QCOMPARE(GetSN(MovementTable::Scrap, newDH, AppState().StartDate, field), expected);
    // The stock-in table of the fixture holds yesterday's notes only.
    QCOMPARE(GetSN(MovementTable::In, false, AppState().StartDate, 0), 20240105001LL);
}

void TestStockInRules::dialogNoteNumbers()
{
    StockFixture f;
    QCOMPARE(GetDialogSN(MovementTable::Out, false, AppState().StartDate), 20240105001LL);
    // The dialog variant takes no field value, so on an empty table a new number is the day's
    // first one, not one above it.
    QCOMPARE(GetDialogSN(MovementTable::Out, true, AppState().StartDate), 20240105001LL);
    // The stray "9" must be passed over here as well, leaving 004 as the highest and 005 as the
    // next.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, SerialNumber) VALUES (1, '20240105004'), (2, '9')"));
    QCOMPARE(GetDialogSN(MovementTable::Out, false, AppState().StartDate), 20240105004LL);
    QCOMPARE(GetDialogSN(MovementTable::Out, true, AppState().StartDate), 20240105005LL);
}

// Spaces around the number are accepted; grouping commas, signs, decimals and empty text give -1,
// so -1 has to be tested for before the value is used as a note number.
void TestStockInRules::noteNumberFieldValue()
{
    QCOMPARE(NoteNumberValue(QStringLiteral(" 20240105001 ")), 20240105001LL);
    QCOMPARE(NoteNumberValue(QStringLiteral("2024,0105")), -1LL);
    QCOMPARE(NoteNumberValue(QStringLiteral("-20240105001")), -1LL);
    QCOMPARE(NoteNumberValue(QStringLiteral("20240105001.5")), -1LL);
    QCOMPARE(NoteNumberValue(QString()), -1LL);
    QCOMPARE(NoteNumberText(20240105001LL), QStringLiteral("20240105001"));
}

void TestStockInRules::storeCodes()
{
    const QDate day(2024, 1, 5);
    // The code is yymmdd, the six-digit counter and a check digit. The expected digits agree with
    // the EAN-13 rule: weighting 240105100001 by 1 and 3 in turn gives 36, and 4 more makes 40.
    // With counter 100009 the sum is 60, so the check digit is 0.
    QCOMPARE(MakeStoreCode(day, 100001), QStringLiteral("2401051000014"));
    QCOMPARE(MakeStoreCode(day, 100009), QStringLiteral("2401051000090"));

    StockFixture f;
    // A new day's row comes beside yesterday's; older rows go.
    f.exec(QStringLiteral("INSERT INTO TB_STORECODE (SDate, Code) VALUES ('2024-01-03 00:00:00', 100007)"));
    EnsureStoreCodeDay(day);
    // The row of 3 January is gone, the fixture's row of 4 January stays, and the one for 5
    // January is new.
    QCOMPARE(f.count(QStringLiteral("TB_STORECODE")), 2);
    QCOMPARE(f.count(QStringLiteral("TB_STORECODE"), QStringLiteral("SDate = '2024-01-04 00:00:00'")), 1);
    // The base is the next counter to hand out, one above the stored value, which for a fresh day
    // is 100000.
    QCOMPARE(GetStoreCodeBase(day), FirstStoreCodeCounter);
    EnsureStoreCodeDay(day); // the day's row is kept as it is
    QCOMPARE(GetStoreCodeBase(day), FirstStoreCodeCounter);

    // Jumps: the seconds digit twice, 0 counting as 9, never below the stored counter or the day's codes.
    platform::setFixedNow(QDateTime(day, QTime(10, 0, 17)));
    QCOMPARE(JumpStoreCodeCounter(day), 770001);
    // The jump stores 770001 as if it were already used, so the next code takes 770002.
    QCOMPARE(GetStoreCodeBase(day), 770002);
    platform::setFixedNow(QDateTime(day, QTime(10, 0, 30)));
    QCOMPARE(JumpStoreCodeCounter(day), 990001);
    platform::setFixedNow(QDateTime(day, QTime(10, 0, 7)));
    // Second 07 would give 770001, below the stored 990001. The counter stays where it is, since
    // going back could repeat codes.
    QCOMPARE(JumpStoreCodeCounter(day), 990001);
    // The stored counter is put back on purpose to a value below a code already in the stock-in
    // table. The jump would give 770001, but the day's code 770300 is higher and wins.
    f.exec(QStringLiteral("UPDATE TB_STORECODE SET Code = 100000 WHERE SDate = '2024-01-05 00:00:00'"));
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105001"), 1, 10, day, StockFixture::Admin,
            MakeStoreCode(day, 770300));
    QCOMPARE(JumpStoreCodeCounter(day), 770300);
    QCOMPARE(f.count(QStringLiteral("TB_STORECODE")), 2);
}

// Step 0 with focus -1 means the line passed. Otherwise step is where the check stopped, focus the
// field to go to, and emptied the fields to clear. amountText and priceText are filled as their
// checks are passed, so a line stopped at the price already has its amount text.
void TestStockInRules::checks_data()
{
    QTest::addColumn<bool>("storeCode");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QList<int>>("emptied");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("priceText");
    const QString sn = QStringLiteral("20240105001");
    const QString sup = QStringLiteral("示例供应商");
    const QString prod = QStringLiteral("尿素");
    const QList<int> none;
    QTest::newRow("passes") << false << sn << sup << prod << "1200" << "12.5" << 0 << "" << -1 << none << "1,200.00" << "12.50";
    QTest::newRow("no note number") << false << " " << sup << prod << "1" << "1" << 2 << "入库单号不能为空！" << 2 << none << "" << "";
    const QString noNote = QStringLiteral("入库单号应为 11 位数字（8 位日期加 3 位当天序号），请检查是否误扫了条码。");
    QTest::newRow("letters in note number") << false << "2024010500a" << sup << prod << "1" << "1" << 3 << noNote << 2
                                            << QList<int>{2} << "" << "";
    QTest::newRow("signed note number") << false << "-20240105001" << sup << prod << "1" << "1" << 3 << noNote << 2
                                        << QList<int>{2} << "" << "";
    QTest::newRow("no supplier") << false << sn << "" << prod << "1" << "1" << 4 << "供应商不能为空！" << 3 << none << "" << "";
    QTest::newRow("no reagent") << false << sn << sup << "" << "1" << "1" << 6 << "品项名称不能为空！" << 5 << none << "" << "";
    // Blank input counts as missing: it gets its own text and nothing is emptied, whereas letters
    // or 0 clear the field.
    QTest::newRow("no quantity") << false << sn << sup << prod << " " << "1" << 9 << "数量不能为空！" << 8 << none << "" << "";
    QTest::newRow("quantity of letters") << false << sn << sup << prod << "abc" << "1" << 9 << "#5030" << 8
                                         << QList<int>{8} << "" << "";
    QTest::newRow("quantity 0") << false << sn << sup << prod << "0" << "1" << 9 << "#1235" << 8 << QList<int>{8} << "" << "";
    QTest::newRow("quantity -1") << false << sn << sup << prod << "-1" << "1" << 9 << "#1235" << 8 << QList<int>{8} << "" << "";
    // The value is judged as it reads with two decimals: 0.004 reads 0.00 and is refused like 0.
    QTest::newRow("quantity reading 0.00") << false << sn << sup << prod << "0.004" << "1" << 9 << "#1235" << 8
                                           << QList<int>{8} << "" << "";
    // The test for zero comes before the one for whole units, so this gives text 1235 and not
    // 1241.
    QTest::newRow("quantity reading 0.00, store codes") << true << sn << sup << prod << "0.004" << "1" << 9 << "#1235"
                                                        << 8 << QList<int>{8} << "" << "";
    QTest::newRow("half a unit") << true << sn << sup << prod << "2.5" << "1" << 9 << "#1241" << 8 << QList<int>{8} << "" << "";
    // Reads 2.00 with two decimals, so it counts as a whole number of units although the typed
    // value is not one.
    QTest::newRow("2.001 units") << true << sn << sup << prod << "2.001" << "1" << 0 << "" << -1 << none << "2.00" << "1.00";
    QTest::newRow("2.001 barcode") << false << sn << sup << prod << "2.001" << "1" << 0 << "" << -1 << none << "2.00" << "1.00";
    QTest::newRow("200 units") << true << sn << sup << prod << "200" << "1" << 0 << "" << -1 << none << "200.00" << "1.00";
    // The limit of 200 units holds for store codes, where a unit is a row of its own; the same 201
    // passes in the barcode scheme.
    QTest::newRow("201 units") << true << sn << sup << prod << "201" << "1" << 9 << "#1245\r\n\r\n#1246" << 8
                               << QList<int>{8} << "" << "";
    QTest::newRow("201 barcode") << false << sn << sup << prod << "201" << "1" << 0 << "" << -1 << none << "201.00" << "1.00";
    QTest::newRow("no price") << false << sn << sup << prod << "1" << "" << 10 << "单价不能为空！" << 9 << none << "1.00" << "";
    QTest::newRow("price of letters") << false << sn << sup << prod << "1" << "x" << 10 << "#5030" << 9 << QList<int>{9}
                                      << "1.00" << "";
    // A price has to be a number but may be zero or negative.
    QTest::newRow("price 0") << false << sn << sup << prod << "1" << "0" << 0 << "" << -1 << none << "1.00" << "0.00";
    QTest::newRow("price -3") << false << sn << sup << prod << "1" << "-3" << 0 << "" << -1 << none << "1.00" << "-3.00";
}

namespace {
// "#n" stands for text n, so the table shows which text a check gives.
QString expand(QString text)
{
    // Each pass replaces the first "#nnnn" and searches again from the start, because a
    // replacement shifts the positions after it. "#1245\r\n\r\n#1246" takes two passes. The loop
    // ends as long as no inserted text itself holds a "#" followed by four digits.
    static const QRegularExpression re(QStringLiteral("#(\\d{4})"));
    QRegularExpressionMatch m;
    while ((m = re.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), GetText(m.captured(1).toInt()));
    return text;
}

// A line that passes every step, so a test changes just the fields it is about. Its expiry date
// lies 366 days after the start day, far above the margin of 60.
StockInFields validFields()
{
    StockInFields f;
    f.Date = QDate(2024, 1, 5);
    f.SerialNumber = QStringLiteral("20240105001");
    f.Supplier = QStringLiteral("示例供应商");
    f.InvoiceNumber = QStringLiteral("FP1");
    f.Product = QStringLiteral("尿素");
    f.Lot = QStringLiteral("L1");
    f.ExpDate = QDate(2025, 1, 5);
    f.Amount = QStringLiteral("1");
    f.Price = QStringLiteral("1");
    return f;
}
} // namespace

void TestStockInRules::checks()
{
    QFETCH(bool, storeCode);
    QFETCH(QString, serial);
    QFETCH(QString, supplier);
    QFETCH(QString, product);
    QFETCH(QString, amount);
    QFETCH(QString, price);
    QFETCH(int, step);
    QFETCH(QString, text);
    QFETCH(int, focus);
    QFETCH(QList<int>, emptied);
    QFETCH(QString, amountText);
    QFETCH(QString, priceText);
    StockFixture p;
    StockInFields f = validFields();
    f.SerialNumber = serial;
    f.Supplier = supplier;
    f.Product = product;
    f.Amount = amount;
    f.Price = price;
    // The context holds the start day, the least number of days to expiry and the scheme. The
    // check begins at the first step, as no starting step is given.
    const LineCheck c = CheckStockInLine(f, {QDate(2024, 1, 5), 60, storeCode});
    QCOMPARE(c.step, step);
    // The cases in the table either pass or are refused; the steps that ask the user have their
    // own test below.
    QCOMPARE(c.question, false);
    QCOMPARE(c.text, expand(text));
    QCOMPARE(c.focus, focus);
    QCOMPARE(c.emptied, emptied);
    QCOMPARE(c.amountText, amountText);
    QCOMPARE(c.priceText, priceText);
    // For a missing supplier or product the result also asks the caller to open the full list to
    // choose from.
    if (step == 4)
        QCOMPARE(c.action, LineAction::ListAllSuppliers);
    if (step == 6)
        QCOMPARE(c.action, LineAction::ListAllProducts);
}

void TestStockInRules::questionsGoOnWhenAnsweredNo()
{
    StockFixture p;
    StockInFields f = validFields();
    f.Date = QDate(2023, 12, 30);
    // The days are counted from the start day, not from the line's date: from 30 December the
    // distance would be +4.
    f.ExpDate = QDate(2024, 1, 3); // already expired: d = -2
    const StockInContext ctx{QDate(2024, 1, 5), 60, false};
    LineCheck c = CheckStockInLine(f, ctx);
    QCOMPARE(c.step, 1);
    QVERIFY(c.question);
    // Yes means going back to correct the field and is the default, so pressing Enter by habit
    // does not wave the line through.
    QCOMPARE(c.defaultButton, platform::Answer::Yes);
    QCOMPARE(c.goOnAnswer, platform::Answer::No);
    QCOMPARE(c.focus, 1);
    // Answering No resumes after the step that asked. Starting at the first step again would put
    // the same question forever.
    c = CheckStockInLine(f, ctx, c.step + 1);
    QCOMPARE(c.step, 8);
    QVERIFY(c.question);
    QVERIFY(c.text.startsWith(GetText(1226) + QStringLiteral("-2，") + GetText(1236) + QStringLiteral("60\r\n")));
    QVERIFY(c.text.endsWith(GetText(1238) + QStringLiteral("？")));
    // The joined texts read as sentences, the numbers where the join puts them.
    QCOMPARE(c.text, QStringLiteral("该批号距失效日期的天数为-2，少于规定的最短有效天数60\r\n请核对失效日期。\r\n\r\n"
                                    "是否返回修改失效日期？"));
    QCOMPARE(c.focus, 7);
    // The remaining steps, quantity and price, still run after the second No; the line passes
    // because both are valid.
    c = CheckStockInLine(f, ctx, c.step + 1);
    QVERIFY(c.passed());
}

void TestStockInRules::expiryMarginBoundary()
{
    StockFixture p;
    StockInFields f = validFields();
    const StockInContext ctx{QDate(2024, 1, 5), 60, false};
    // Exactly 60 days (5 March 2024) is enough; 59 days brings the question, so the comparison is
    // strictly less than the margin.
    f.ExpDate = ctx.StartDate.addDays(60);
    QVERIFY(CheckStockInLine(f, ctx).passed());
    f.ExpDate = ctx.StartDate.addDays(59);
    const LineCheck c = CheckStockInLine(f, ctx);
    QCOMPARE(c.step, 8);
    QVERIFY(c.text.startsWith(GetText(1226) + QStringLiteral("59，")));
}

QTEST_GUILESS_MAIN(TestStockInRules)
#include "tst_stock_in_rules.moc"
