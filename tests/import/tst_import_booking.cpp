// The checks of an import row in their order, the cells they rewrite, and the booking through
// the stock-in engine in both schemes.
#include "db/data_access.h"
#include "import/import_booking.h"
#include "platform/clock.h"
#include "stockin/store_codes.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

namespace {
// The fixed clock, the row context and the store-code counter share this day. The SQL texts below
// spell it out as 2024-01-05, so they must change along with it.
const QDate kDay(2024, 1, 5);

// The row statuses as the user reads them in the grid, word for word.
const QString Booking = QStringLiteral("正在入库");
const QString Booked = QStringLiteral("入库成功");
// The answer when a row passed its checks but the booking itself failed. A row refused by a check
// gets that check's own message instead.
const QString Failed = QStringLiteral("入库失败");

// A row that passes every check: Glucose (import code "GLU") from 示例供应商.
QStringList goodRow()
{
    // Index 0 is the status and index 1 is sheet column A, so E is 5 (import code) and K is 11
    // (quantity). The filler cells f, g, h, l and n are named after the column they stand in.
    return {QStringLiteral("等待入库"), "2024-01-05", "INV-0105", "示例供应商", "FP-9", "GLU", "f", "g", "h", "L-1",
            "2025-12-31", "3", "l", "12.5", "n", "冰箱3"};
}

// Must run after the fixture is built and before any booking: the reagent look-up, the entry time
// and the store-code counter all depend on what is set here.
void prepare(StockFixture &f)
{
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'GLU' WHERE ProductID = 1"));
    // Gives the "empty E" case a reagent to match; the other cases look for GLU.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = '' WHERE ProductID = 4"));
    // The last digit of the seconds matters: it decides where the counter jumps after a failed
    // store-code row, here 7 and so 770001.
    platform::setFixedNow(QDateTime(kDay, QTime(10, 20, 37)));
    EnsureStoreCodeDay(kDay); // the day's counter row, which the fixture has for yesterday
}
} // namespace

// Each test builds and prepares its own StockFixture, so counters, numbers and rows never carry
// over from one test to the next.
class TstImportBooking : public QObject {
    Q_OBJECT
private slots:
    // Each case replaces one cell of the good row. The amount cell shows how far the checks got:
    // still "3" when an earlier check refused the row, "3.00" once the quantity was accepted and
    // rewritten.
    void checks_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("storeCode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("amountCell"); // K after the checks
        QTest::addColumn<int>("units");          // TB_PRODUCT_IN rows written

        const QString ok = Booked;
        QTest::newRow("no reagent") << 5 << "NOPE" << false << "未找到匹配的试剂" << "3" << 0;
        QTest::newRow("reagent ignores case") << 5 << "glu" << false << ok << "3.00" << 1;
        // Product 4 has the empty import code set in prepare, so an empty cell is looked up like
        // any other code and not refused.
        QTest::newRow("empty E matches the empty import code") << 5 << "" << false << ok << "3.00" << 1;
        QTest::newRow("no supplier") << 3 << "别家" << false << "未找到匹配的供应商" << "3" << 0;
        // Dates as the Chinese (China) regional settings read them.
        QTest::newRow("date 2024/1/5") << 1 << "2024/1/5" << false << ok << "3.00" << 1;
        QTest::newRow("date 2024-1-5") << 1 << "2024-1-5" << false << ok << "3.00" << 1;
        QTest::newRow("date 2024.1.5") << 1 << "2024.1.5" << false << ok << "3.00" << 1;
        QTest::newRow("date 2024年1月5日") << 1 << "2024年1月5日" << false << ok << "3.00" << 1;
        QTest::newRow("date with blanks around") << 1 << " 2024-01-05 " << false << ok << "3.00" << 1;
        QTest::newRow("expiry 2025/12/31") << 10 << "2025/12/31" << false << ok << "3.00" << 1;
        QTest::newRow("date not a day") << 1 << "2024-02-30" << false << "入库日期错误" << "3" << 0;
        QTest::newRow("date 2026/2/30") << 1 << "2026/2/30" << false << "入库日期错误" << "3" << 0;
        QTest::newRow("date month 13") << 1 << "2024.13.1" << false << "入库日期错误" << "3" << 0;
        QTest::newRow("date without day") << 1 << "2024/1" << false << "入库日期错误" << "3" << 0;
        QTest::newRow("expiry 2025年2月30日") << 10 << "2025年2月30日" << false << "失效日期错误" << "3" << 0;
        // 24:00 is not a time of day, so the whole cell is refused although its date part is
        // valid.
        QTest::newRow("date with no time of day") << 1 << "2024-01-05 24:00" << false << "入库日期错误" << "3" << 0;
        QTest::newRow("date with a time but no minutes") << 1 << "2024-01-05 10" << false << "入库日期错误" << "3" << 0;
        QTest::newRow("empty note") << 2 << "" << false << "入库单号不能为空" << "3" << 0;
        // Only a cell of no length counts as empty; two blanks pass and are booked.
        QTest::newRow("blank note is written") << 2 << "  " << false << ok << "3.00" << 1;
        QTest::newRow("empty invoice") << 4 << "" << false << "发票号不能为空" << "3" << 0;
        QTest::newRow("empty lot") << 9 << "" << false << "批号不能为空" << "3" << 0;
        QTest::newRow("expiry not a date") << 10 << "soon" << false << "失效日期错误" << "3" << 0;
        QTest::newRow("empty quantity") << 11 << "" << false << "入库数量不能为空" << "" << 0;
        QTest::newRow("quantity not a number") << 11 << "3x" << false << "入库数量错误" << "3x" << 0;
        // Forty nines are about 1e40, beyond the largest single-precision value of about 3.4e38.
        QTest::newRow("quantity beyond single") << 11 << QString(40, QLatin1Char('9')) << false << "入库数量错误"
                                                << QString(40, QLatin1Char('9')) << 0;
        // 3000000000 fits a single but not a signed 32-bit integer, whose limit is 2147483647. The
        // cell stays as typed, so this refusal comes before the rewrite, unlike that of 201 below.
        QTest::newRow("quantity beyond 32 bits, store code") << 11 << "3000000000" << true << "入库数量错误" << "3000000000" << 0;
        // The amount is rounded to two decimals before it is compared with zero: 0.004 becomes
        // 0.00 and is refused, with the cell left as typed.
        QTest::newRow("0.004 rounds to zero") << 11 << "0.004" << false << "入库数量必须大于零" << "0.004" << 0;
        QTest::newRow("2.001 barcode") << 11 << "2.001" << false << ok << "2.00" << 1;
        // Rounding comes before the whole-number check, so 2.001 counts as 2 and gives two units
        // of one each.
        QTest::newRow("2.001 store code") << 11 << "2.001" << true << ok << "2.00" << 2;
        // The scheme's own limits are checked after the cell has been rewritten, hence "2.50"
        // beside a refusal.
        QTest::newRow("2.5 store code") << 11 << "2.5" << true << "仓储码方案，数量必须整数" << "2.50" << 0;
        QTest::newRow("2.5 barcode") << 11 << "2.5" << false << ok << "2.50" << 1;
        // The first amount above the limit; storeCodeUnits books exactly 200.
        QTest::newRow("201 store code") << 11 << "201" << true << "仓储码方案，数量不得大于200" << "201.00" << 0;
        QTest::newRow("5000 barcode") << 11 << "5,000" << false << ok << "5,000.00" << 1;
        // The price is checked after the quantity, so the amount cell is already rewritten when
        // the price is refused.
        QTest::newRow("empty price") << 13 << "" << false << "单价不能为空" << "3.00" << 0;
        QTest::newRow("price not a number") << 13 << "¥3" << false << "单价错误" << "3.00" << 0;
        QTest::newRow("price beyond money") << 13 << "1" + QString(20, QLatin1Char('0')) << false << "单价错误" << "3.00" << 0;
        QTest::newRow("negative price") << 13 << "-1.005" << false << ok << "3.00" << 1;
        QTest::newRow("tiny price as the reader writes it") << 13 << "0.00001" << false << ok << "3.00" << 1;
        // The checks only ask that the lot is not empty. A text of 256 characters gets past them
        // and is turned down by the booking, which gives the general failure status.
        QTest::newRow("too long a lot fails the booking") << 9 << QString(256, QLatin1Char('x')) << false
                                                         << Failed << "3.00" << 0;
    }
    void checks()
    {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(bool, storeCode);
        QFETCH(int, units);
        StockFixture f;
        prepare(f);
        QStringList row = goodRow();
        row[column] = cell;
        // The fields are the scheme, the user, the day and the run's first stock-in number, where
        // 0 means that none has been given yet.
        importer::RowContext context{storeCode, StockFixture::Clerk, kDay, 0};
        const qint64 before = f.count(QStringLiteral("TB_PRODUCT_IN"));
        QTEST(importer::CheckAndBookRow(row, context), "status");
        QTEST(row.at(11), "amountCell");
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")) - before, units);
        // The fixture's own stock-in numbers end at 3, so anything above is from this row. Each
        // stock-in row must bring one inventory row with it.
        QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID > 3")), units);
        // Called outside a run, the booking must end its own transaction, whether the row was
        // booked, refused or failed.
        QVERIFY(!StockConnection().inTransaction());
    }

    // Cells go in as they stand: the note number, blanks, the rounded amount and price.
    void barcodeRowWritten()
    {
        StockFixture f;
        prepare(f);
        QStringList row = goodRow();
        row[2] = QStringLiteral(" A-7 ");
        row[4] = QStringLiteral(" ");
        row[11] = QStringLiteral("2.001");
        // A half is rounded away from zero: -1.005 becomes -1.01, in the cell as well as in the
        // table.
        row[13] = QStringLiteral("-1.005");
        row[1] = QStringLiteral("2024/1/5");
        row[10] = QStringLiteral("2025年12月31日");
        importer::RowContext context{false, StockFixture::Clerk, kDay, 0};
        QCOMPARE(importer::CheckAndBookRow(row, context), Booked);
        QCOMPARE(row.at(13), QStringLiteral("-1.01"));
        QCOMPARE(context.firstInID, 4);
        const db::ResultSet rs = f.rows(QStringLiteral(
            "SELECT [Date], SerialNumber, SupplierID, InvoiceNumber, ProductID, Lot, ExpDate, Amount, UnitPrice, Location, "
            "UserID, EnterTime, StoreCode, CheckIn FROM TB_PRODUCT_IN WHERE InID = 4"));
        QStringList texts;
        // value(0) gives an empty row when nothing was found, so a missing record fails the
        // comparison below instead of crashing the test.
        for (const QVariant &v : rs.rows.value(0))
            texts << db::DisplayText(v);
        QCOMPARE(texts, (QStringList{"2024-01-05", " A-7 ", "1", " ", "1", "L-1", "2025-12-31", "2", "-1.01", "冰箱3", "2",
                                     "2024-01-05 10:20:37", "", ""}));
        // The acceptance columns are not written: Null, not an empty text.
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"),
                         QStringLiteral("InID = 4 AND CheckIn IS NULL AND ArrivalTemp IS NULL AND AmbientTemp IS NULL "
                                        "AND Appearance IS NULL AND Packing IS NULL")),
                 1);
        QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID = 4")).toDouble(), 2.0);
        // A second row of the run keeps the run's first number.
        QStringList second = goodRow();
        QCOMPARE(importer::CheckAndBookRow(second, context), Booked);
        QCOMPARE(context.firstInID, 4);
    }

    // A text date followed by a time of day is that day.
    void textDateWithTimeBooksTheDay_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expiry");
        QTest::newRow("hours and minutes") << "2024-01-05 10:30" << "2025/12/31 23:59:59";
        QTest::newRow("midnight with seconds") << "2024/1/5 0:00:00" << "2025.12.31 8:00";
        QTest::newRow("written out") << "2024年1月5日 8:00" << " 2025年12月31日 08:05 ";
    }
    void textDateWithTimeBooksTheDay()
    {
        QFETCH(QString, date);
        QFETCH(QString, expiry);
        StockFixture f;
        prepare(f);
        QStringList row = goodRow();
        row[1] = date;
        row[10] = expiry;
        importer::RowContext context{false, StockFixture::Clerk, kDay, 0};
        QCOMPARE(importer::CheckAndBookRow(row, context), Booked);
        const db::ResultSet rs = f.rows(QStringLiteral("SELECT [Date], ExpDate FROM TB_PRODUCT_IN WHERE InID = 4"));
        // DisplayText shows a time of day where there is one, as with EnterTime above, so a bare
        // date here means that the 10:30 was not stored.
        QCOMPARE(db::DisplayText(rs.rows.value(0).value(0)), QStringLiteral("2024-01-05"));
        QCOMPARE(db::DisplayText(rs.rows.value(0).value(1)), QStringLiteral("2025-12-31"));
    }

    void storeCodeUnits()
    {
        StockFixture f;
        prepare(f);
        QStringList row = goodRow();
        row[11] = QStringLiteral("200");
        importer::RowContext context{true, StockFixture::Clerk, kDay, 0};
        // Code holds the last number given out, so the next unit gets Code + 1.
        const qint64 code = f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong();
        QCOMPARE(importer::CheckAndBookRow(row, context), Booked);
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InID >= 4 AND Amount = 1")), 200);
        QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID >= 4 AND Amount = 1")), 200);
        QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), code + 200);
        // Units are numbered from 4, so number 203 is the last of the 200 and carries the last
        // code, code + 200.
        QCOMPARE(f.value(QStringLiteral("SELECT StoreCode FROM TB_PRODUCT_IN WHERE InID = 203")).toString(),
                 MakeStoreCode(kDay, qint32(code + 200)));
    }

    // A unit whose code another workstation took fails the whole row; the counter jumps.
    void failedStoreCodeRowRollsBack_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<qint64>("jumped");
        // The jump goes to the last digit of the seconds written twice, followed by 0001: 37 gives
        // 770001. A 0 counts as 9, so 40 gives 990001.
        QTest::newRow("seconds end in 7") << 37 << qint64(770001);
        QTest::newRow("seconds end in 0") << 40 << qint64(990001);
    }
    void failedStoreCodeRowRollsBack()
    {
        QFETCH(int, second);
        StockFixture f;
        prepare(f);
        // Replaces the time that prepare fixed, so it has to come after that call.
        platform::setFixedNow(QDateTime(kDay, QTime(10, 20, second)));
        const qint32 next = qint32(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong()) + 1;
        // Takes the code of the 151st unit. The first 150 units find theirs free, so the rollback
        // has real work to undo.
        const qint32 taken = f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("X"), 1, 1, kDay, 1,
                                     MakeStoreCode(kDay, next + 150));
        // Counted after the blocking row went in, so an unchanged count means that only the
        // import's units were undone.
        const qint64 inRows = f.count(QStringLiteral("TB_PRODUCT_IN"));
        const qint64 stockRows = f.count(QStringLiteral("TB_INVENTORY"));
        QStringList row = goodRow();
        row[11] = QStringLiteral("200");
        importer::RowContext context{true, StockFixture::Clerk, kDay, 0};
        QCOMPARE(importer::CheckAndBookRow(row, context), Failed);
        // The first number stays in the context although its row was rolled back.
        QCOMPARE(context.firstInID, taken + 1);
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), inRows);
        QCOMPARE(f.count(QStringLiteral("TB_INVENTORY")), stockRows);
        // The jump outlives the rollback. Were it undone too, the next row would run into the same
        // taken code.
        QTEST(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), "jumped");
    }

    void counterFullBooksNothing()
    {
        StockFixture f;
        prepare(f);
        // The counter's last number: the good row needs three codes and none is left.
        f.exec(QStringLiteral("UPDATE TB_STORECODE SET Code = 999999 WHERE SDate = '2024-01-05 00:00:00'"));
        QStringList row = goodRow();
        importer::RowContext context{true, StockFixture::Clerk, kDay, 0};
        const qint64 inRows = f.count(QStringLiteral("TB_PRODUCT_IN"));
        QCOMPARE(importer::CheckAndBookRow(row, context), Failed);
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), inRows);
        // A full counter is left alone; the jump to 770001 that a taken code would cause at this
        // second does not happen.
        QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 999999);
    }

    // A run books its rows in one transaction committed now and then: a failing row is undone
    // alone, and rows whose group was lost before its commit are told as failed.
    void runGroupsRows()
    {
        StockFixture f;
        prepare(f);
        const qint64 inRows = f.count(QStringLiteral("TB_PRODUCT_IN"));
        const qint64 code = f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong();
        importer::RowContext context{false, StockFixture::Clerk, kDay, 0};
        {
            // The run works on the caller's context, not on a copy: changing the scheme below
            // takes effect from the next Book, and firstInID is read back at the end.
            importer::BookingRun run(context);
            QStringList rows[3] = {goodRow(), goodRow(), goodRow()};
            rows[1][9] = QString(256, QLatin1Char('x')); // too long a lot: the booking fails
            rows[1][4] = QStringLiteral("FAILS");
            rows[2][4] = QStringLiteral("UNITS");
            // Rows of the open group are being booked, not booked, until their commit.
            QCOMPARE(run.Book(1, rows[0]), Booking);
            context.storeCodeScheme = true;
            // A failure is told at once, while the open group and row 1 in it stay alive.
            QCOMPARE(run.Book(2, rows[1]), Failed);
            QCOMPARE(run.Book(3, rows[2]), Booking);
            QVERIFY(StockConnection().inTransaction());
            QVERIFY(run.TakeCommitted().isEmpty());
            // An empty answer from Commit means success; the row numbers are fetched separately
            // with TakeCommitted.
            QVERIFY(run.Commit().isEmpty());
            QCOMPARE(run.TakeCommitted(), (QList<int>{1, 3}));
            QVERIFY(!StockConnection().inTransaction());
            // Row 1 adds one barcode record, row 3 adds three store-code units, and the failed row
            // 2 adds nothing.
            QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), inRows + 1 + 3);
            QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InvoiceNumber = 'FAILS'")), 0);
            // The failed store-code row jumped the counter (seconds end in 7); the next row went on from there.
            QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 770001 + 3);
            // Makes sure that the counter really jumped forward and had not been past that point
            // from the start.
            QVERIFY(code < 770001);

            // The connection closed under the run (the error box closes it): rows 4 and 5 were never
            // durable, row 6 books on; the lost store-code row jumps the counter as a failure does.
            platform::setFixedNow(QDateTime(kDay, QTime(10, 21, 48)));
            QStringList more[3] = {goodRow(), goodRow(), goodRow()};
            more[0][4] = more[1][4] = QStringLiteral("LOST");
            more[2][4] = QStringLiteral("AFTER");
            context.storeCodeScheme = false;
            QCOMPARE(run.Book(4, more[0]), Booking);
            context.storeCodeScheme = true;
            QCOMPARE(run.Book(5, more[1]), Booking);
            // Closing drops the open transaction, and rows 4 and 5 with it. The next Book has to
            // notice this and start a new group.
            CloseStockConnection();
            QCOMPARE(run.Book(6, more[2]), Booking);
            QCOMPARE(run.TakeUndone(), (QList<int>{4, 5})); // told at once, before any commit
            QVERIFY(run.TakeCommitted().isEmpty());
            QVERIFY(run.Commit().isEmpty());
            QCOMPARE(run.TakeCommitted(), (QList<int>{6}));
        }
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InvoiceNumber = 'LOST'")), 0);
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InvoiceNumber = 'AFTER'")), 3);
        // The seconds are now 48, so the lost row 5 jumps the counter to 880001, and the three
        // units of row 6 follow.
        QCOMPARE(f.value(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = '2024-01-05 00:00:00'")).toLongLong(), 880001 + 3);
        // Still the number of row 1: neither the commits, the failed row nor the lost group resets
        // it.
        QCOMPARE(context.firstInID, int(inRows) + 1);
    }

    // The run reuses a look-up's answer only while it holds the write lock: a reagent given its
    // import code by another program in the meantime is found by the rows after the commit.
    void lookupsFreshAfterCommit()
    {
        StockFixture f;
        prepare(f);
        importer::RowContext context{false, StockFixture::Clerk, kDay, 0};
        importer::BookingRun run(context);
        QStringList rows[2] = {goodRow(), goodRow()};
        rows[0][5] = rows[1][5] = QStringLiteral("NEW");
        // This miss is the answer that the run must not keep beyond the commit.
        QCOMPARE(run.Book(1, rows[0]), QStringLiteral("未找到匹配的试剂"));
        // Needed although no row was booked: it ends the group and gives up the write lock before
        // the import code changes.
        QVERIFY(run.Commit().isEmpty());
        f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'NEW' WHERE ProductID = 4"));
        QCOMPARE(run.Book(2, rows[1]), Booking);
        QVERIFY(run.Commit().isEmpty());
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("ProductID = 4 AND InvoiceNumber = 'FP-9'")), 1);
    }

    void scalarAndResultList()
    {
        StockFixture f;
        prepare(f);
        // The fixture has no company row, and an empty result is told as the text "-1".
        QCOMPARE(importer::ScalarOrMinusOne(QStringLiteral("SELECT CompanyName FROM TB_COMPANY")), QStringLiteral("-1"));
        QVERIFY(StockConnectionOpen()); // kept for the run's look-ups
        QStringList row = goodRow();
        row[11] = QStringLiteral("1,234.5");
        importer::RowContext context{false, StockFixture::Clerk, kDay, 0};
        QCOMPARE(importer::CheckAndBookRow(row, context), Booked);
        const db::ResultSet rs = StockConnection().query(importer::ResultListStatement(), {context.firstInID});
        // Headers and widths are matched to the query's columns by position, so all three must
        // change together.
        QCOMPARE(rs.names.size(), importer::ResultListHeaders().size());
        QCOMPARE(importer::ResultListWidths().size(), importer::ResultListHeaders().size());
        QCOMPARE(rs.rows.size(), 1);
        QCOMPARE(db::DisplayText(rs.rows.first().at(6)), QStringLiteral("1,234.50"));
        // The line total: 1,234.5 times the price of 12.5 is 15,431.25.
        QCOMPARE(db::DisplayText(rs.rows.first().at(9)), QStringLiteral("15,431.25"));
        QCOMPARE(db::DisplayText(rs.rows.first().at(16)), QStringLiteral("李四"));
        // The trailing blanks belong to the text and are compared too.
        QCOMPARE(importer::RunSummary(1, 2), QStringLiteral("入库成功1行，失败2行               "));
        QCOMPARE(importer::ReadSummary(0), QStringLiteral("成功导入0条数据。                   "));
    }
};

// No widgets are used here, so a core application without a GUI is enough. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstImportBooking)
#include "tst_import_booking.moc"
