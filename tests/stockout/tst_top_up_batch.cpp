// Topping up the newest stock-out line by "+N", and issuing a whole stock-in note at once.
#include "db/data_access.h"
#include "core/texts.h"
#include "stockin/stock_in_booking.h"
#include "stockout/batch_out.h"
#include "movements/cancellations.h"
#include "stockout/lot_search.h"
#include "stockout/top_up.h"
#include "tests/support/stock_fixture.h"

#include <QTest>
#include <cmath>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// Covers two ways of issuing stock without filling in a line: adding "+N" to an existing stock-out
// line, and booking out every line of a stock-in note in one go. The tests put stock-ins and out
// lines into a fresh StockFixture, call TopUpNewestLine or BookBatchOut, and compare the out rows
// with the stock rows. Both must keep received = issued + stock, and a refusal must leave the
// tables as they were. The last test kills a process in the middle of a batch to show that this
// holds for a crash too.
class TestTopUpBatch : public QObject {
    Q_OBJECT
private slots:
    void topUp_data();
    void topUp();
    void topUpOfAnotherUsersLineRefusedSoNoOneChangesTheirBooking();
    void topUpMovesLineAndStockByTheSameRoundedAmount_data();
    void topUpMovesLineAndStockByTheSameRoundedAmount();
    void batchIssuesTheWholeNote();
    void batchRefusesATouchedNote_data();
    void batchRefusesATouchedNote();
    void batchHeaderChecks();
    void noteList();
    void killedBatchLeavesAllOrNothing();
};

namespace {
const QDate kDay(2024, 1, 5);

// One stock-out line of `amount` from stock-in row inId, as userId.
void addOut(StockFixture &f, qint32 outId, qint32 inId, double amount, qint32 userId = StockFixture::Admin)
{
    // Writes the out row only and leaves the stock alone, so a caller has to give addIn the stock
    // that remains after this line.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "InID, UserID, EnterTime, Cancel) VALUES (?, ?, '20240105001', '生化组', '张三', ?, 1, ?, ?, ?, 0)"),
           {outId, kDay, amount, inId, userId, QDateTime(kDay, QTime(9, 0))});
}

// The department carries blanks that the booked rows must not have, and the number differs from
// that of the note being issued, 20240105002.
BatchHeader header()
{
    return {kDay, QStringLiteral("20240105003"), QStringLiteral(" 免疫组 "), QStringLiteral("李四")};
}
} // namespace

void TestTopUpBatch::topUp_data()
{
    QTest::addColumn<double>("lineAmount");
    QTest::addColumn<double>("stock"); // -1: no stock row
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("refocus");
    QTest::addColumn<double>("lineAfter");
    QTest::addColumn<double>("stockAfter"); // -1: no stock row
    QTest::addColumn<QString>("why");       // what the status line says, as the user reads it
    // 2 is more than the 1.5 left, so nothing is added at all, not even the part that is covered.
    QTest::newRow("not covered") << 3.0 << 1.5 << "+2" << int(TopUpResult::NotCovered) << true << 3.0 << 1.5 << QStringLiteral("该批号库存只剩 1.50，不够追加 2.00，未追加。");
    // Stock and top-up are equal, so the stock row is removed instead of staying at 0.
    QTest::newRow("exactly covered") << 3.0 << 2.0 << "+2" << int(TopUpResult::Done) << true << 5.0 << -1.0 << QString();
    QTest::newRow("large line") << 1200.0 << 10.0 << "+5" << int(TopUpResult::Done) << true << 1205.0 << 5.0 << QString();
    QTest::newRow("decimals") << 1.25 << 1.0 << "+0.5" << int(TopUpResult::Done) << true << 1.75 << 0.5 << QString();
    // 10.5 - 10.3 in single precision; listed as 0.20, it covers a top-up by 0.2.
    QTest::newRow("stored 0.1999998 covers 0.2") << 3.0 << 0.1999998 << "+0.2" << int(TopUpResult::Done) << true << 3.2
                                                 << -1.0 << QString();
    QTest::newRow("lot gone") << 3.0 << -1.0 << "+1" << int(TopUpResult::NoStockRow) << true << 3.0 << -1.0 << QStringLiteral("本单最新一行的批号已没有库存，未追加。");
    QTest::newRow("zero") << 3.0 << 5.0 << "+0" << int(TopUpResult::NotPositive) << true << 3.0 << 5.0 << QStringLiteral("追加的数量必须大于 0，未追加。");
    // What follows the first plus is read as a number, here -1, so this is an amount of the wrong
    // size and not a text to ignore.
    QTest::newRow("negative") << 3.0 << 5.0 << "+-1" << int(TopUpResult::NotPositive) << true << 3.0 << 5.0 << QStringLiteral("追加的数量必须大于 0，未追加。");
    // 0.004 is above zero but rounds to 0.00. It gets a text of its own, because the general one
    // would seem untrue to a user who typed a positive number.
    QTest::newRow("zero at two decimals") << 3.0 << 5.0 << "+0.004" << int(TopUpResult::NotPositive) << true << 3.0
                                          << 5.0 << QStringLiteral("追加的数量 0.004 按两位小数计为 0.00，未追加。");
    QTest::newRow("letters") << 3.0 << 5.0 << "+ab" << int(TopUpResult::NotApplicable) << false << 3.0 << 5.0 << QString();
    QTest::newRow("plus alone") << 3.0 << 5.0 << "+" << int(TopUpResult::NotApplicable) << false << 3.0 << 5.0 << QString();
    QTest::newRow("no plus") << 3.0 << 5.0 << "2" << int(TopUpResult::NotApplicable) << false << 3.0 << 5.0 << QString();
    // The plus has to be the first character; with a blank before it the text is no top-up, and
    // the focus stays where it is.
    QTest::newRow("leading blank") << 3.0 << 5.0 << " +2" << int(TopUpResult::NotApplicable) << false << 3.0 << 5.0 << QString();
}

void TestTopUpBatch::topUp()
{
    QFETCH(double, lineAmount);
    QFETCH(double, stock);
    QFETCH(QString, typed);
    QFETCH(int, outcome);
    QFETCH(bool, refocus);
    QFETCH(double, lineAfter);
    QFETCH(double, stockAfter);
    QFETCH(QString, why);
    StockFixture f;
    const qint32 in = f.addIn(StockFixture::Urea, 20, QDate(2025, 1, 1), QStringLiteral("20240105001"), stock);
    addOut(f, 1, in, lineAmount);
    const TopUpResult r = TopUpNewestLine(typed, 1, QStringLiteral("管理员"));
    QCOMPARE(int(r.Outcome), outcome);
    QCOMPARE(r.Refocus, refocus);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT WHERE OutID = 1")).toDouble(), lineAfter);
    const QVariant s = f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID = ?"), {in});
    QCOMPARE(s.isValid() ? s.toDouble() : -1.0, stockAfter);
    QVERIFY(f.dialogs.messages().isEmpty());
    // A top-up that writes nothing says why.
    QCOMPARE(r.Why, why);
    // A note without lines: nothing written, and a number still says why.
    const TopUpResult none = TopUpNewestLine(typed, 0, QString());
    // Every number gives NoLine here, even +0 and +-1, so the missing line is noticed before the
    // amount is judged. Text that is no top-up stays NotApplicable.
    QCOMPARE(int(none.Outcome), int(refocus ? TopUpResult::NoLine : TopUpResult::NotApplicable));
    QCOMPARE(none.Refocus, refocus);
    QCOMPARE(none.Why, refocus ? QStringLiteral("本单还没有出库记录，无法追加数量。") : QString());
}

void TestTopUpBatch::topUpOfAnotherUsersLineRefusedSoNoOneChangesTheirBooking()
{
    StockFixture f;
    const qint32 in = f.addIn(StockFixture::Urea, 20, QDate(2025, 1, 1), QStringLiteral("20240105001"), 10);
    addOut(f, 1, in, 2, StockFixture::Admin);
    // The line belongs to Admin, so from here on the signed-in user is not the one who booked it.
    f.signIn(StockFixture::Clerk);
    const TopUpResult r = TopUpNewestLine(QStringLiteral("+1"), 1, QStringLiteral("管理员"));
    QCOMPARE(int(r.Outcome), int(TopUpResult::Refused));
    QVERIFY(f.dialogs.messages().value(0).text.startsWith(GetText(1229) + QStringLiteral("李四")));
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT WHERE OutID = 1")).toDouble(), 2.0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID = ?"), {in}).toDouble(), 10.0);
}

void TestTopUpBatch::topUpMovesLineAndStockByTheSameRoundedAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("nCents"); // N as the amount field shows it
    QTest::newRow("0.005") << "+0.005" << qint64(1);
    QTest::newRow("0.045") << "+0.045" << qint64(5);
    // 0.125 is exact in binary and lies right between two cents; it must go up to 13, where
    // rounding halves to even would give 12.
    QTest::newRow("0.125") << "+0.125" << qint64(13);
    // The nearest double to 1.005 lies slightly below it, so rounding the binary value would give
    // 100 cents. The expected 101 follows the decimal digits as typed.
    QTest::newRow("1.005") << "+1.005" << qint64(101);
    QTest::newRow("0.335") << "+0.335" << qint64(34);
    QTest::newRow("2.5") << "+2.5" << qint64(250);
    QTest::newRow("0.01") << "+0.01" << qint64(1);
    QTest::newRow("3") << "+3" << qint64(300);
}

// Received 10.00, issued 1.00, stock 9.00: after the top-up the line and the stock have moved by the
// same cents, so received = issued + stock still holds to the cent.
void TestTopUpBatch::topUpMovesLineAndStockByTheSameRoundedAmount()
{
    QFETCH(QString, typed);
    QFETCH(qint64, nCents);
    StockFixture f;
    const qint32 in = f.addIn(StockFixture::Urea, 10, QDate(2025, 1, 1), QStringLiteral("20240105001"), 9);
    addOut(f, 1, in, 1);
    QCOMPARE(int(TopUpNewestLine(typed, 1, QStringLiteral("管理员")).Outcome), int(TopUpResult::Done));
    // Whole cents make the sums below exact; llround takes off the error left by the
    // multiplication.
    const auto cents = [](const QVariant &v) { return qint64(std::llround(v.toDouble() * 100.0)); };
    const qint64 received = cents(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_IN WHERE InID = ?"), {in}));
    const qint64 issued = cents(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT WHERE OutID = 1")));
    const qint64 stock = cents(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID = ?"), {in}));
    QCOMPARE(issued, 100 + nCents);
    // With +1.005 the line goes from 100 to 201 cents and the stock from 900 to 799, together
    // still 1000. Rounding the two sides separately could lose or gain a cent.
    QCOMPARE(stock, 900 - nCents);
    QCOMPARE(issued + stock, received);
    // Stored exactly as two decimals, not a cent's fraction off.
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT WHERE OutID = 1")).toDouble(), double(100 + nCents) / 100.0);
}

void TestTopUpBatch::batchIssuesTheWholeNote()
{
    StockFixture f;
    // A stock of -2 keeps the full received amount in stock, which a note needs in order to count
    // as whole.
    const qint32 a = f.addIn(StockFixture::Glucose, 10, QDate(2025, 1, 1), QStringLiteral("20240105002"), -2, 12.5);
    const qint32 b = f.addIn(StockFixture::Urea, 5, QDate(2025, 1, 1), QStringLiteral("20240105002"), -2, 3.333);
    const qint32 c = f.addIn(StockFixture::Urea, 2.5, QDate(2025, 1, 1), QStringLiteral("20240105002"), -2, 1);
    // This line has no stock and is then cancelled. If cancelled lines counted, the note would not
    // be whole and the batch would be refused.
    const qint32 cancelled = f.addIn(StockFixture::Urea, 0.333, QDate(2025, 1, 1), QStringLiteral("20240105002"), -1);
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {cancelled});
    QCOMPARE(ListInNote(QStringLiteral("20240105002")).LineCount, 3);
    // Blanks around the note number are accepted.
    QVERIFY(BatchNoteIsWhole(QStringLiteral(" 20240105002 ")));
    const BatchResult r = BookBatchOut(QStringLiteral("20240105002"), header(), StockFixture::Clerk);
    QVERIFY(r.Ok);
    QCOMPARE(r.Lines, 3);
    QCOMPARE(r.FirstOutID, 1);
    const db::ResultSet rows = f.rows(QStringLiteral("SELECT OutID, SerialNumber, Department, Handling, Amount, UnitPrice, "
                                                     "InID, UserID, Date FROM TB_PRODUCT_OUT ORDER BY OutID"));
    QCOMPARE(rows.rows.size(), 3);
    const QList<qint32> order{c, b, a}; // newest line first, as listed
    const QList<double> amounts{2.5, 5, 10};
    // The price of 3.333 given to the stock-in appears as 3.33 on the out row.
    const QList<double> prices{1, 3.33, 12.5};
    for (int i = 0; i < 3; ++i) {
        // The out numbers run on without gaps from FirstOutID, so the newest line of the note gets
        // the lowest one.
        QCOMPARE(rows.rows[i][0].toInt(), i + 1);
        QCOMPARE(rows.rows[i][1].toString(), QStringLiteral("20240105003"));
        QCOMPARE(rows.rows[i][2].toString(), QStringLiteral("免疫组"));
        QCOMPARE(rows.rows[i][3].toString(), QStringLiteral("李四"));
        QCOMPARE(rows.rows[i][4].toDouble(), amounts[i]);
        QCOMPARE(rows.rows[i][5].toDouble(), prices[i]);
        QCOMPARE(rows.rows[i][6].toInt(), order[i]);
        QCOMPARE(rows.rows[i][7].toInt(), StockFixture::Clerk);
    }
    // Each line takes its entire lot, so all three stock rows are gone.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID IN (?, ?, ?)"), {a, b, c}), 0);
    // A second run finds no stock: refused, nothing more written.
    const BatchResult again = BookBatchOut(QStringLiteral("20240105002"), header(), StockFixture::Clerk);
    QCOMPARE(again.RefusalText, 1301);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 3);
}

// Each row names one way in which a note stops being whole; the test body makes the matching
// change. All of them must end in the same refusal, text 1301.
void TestTopUpBatch::batchRefusesATouchedNote_data()
{
    QTest::addColumn<QString>("touch");
    QTest::newRow("partly issued") << "partly";
    QTest::newRow("scrapped") << "scrap";
    QTest::newRow("in-then-out line") << "inThenOut";
    QTest::newRow("no live line") << "cancelled";
    QTest::newRow("no such note") << "none";
}

void TestTopUpBatch::batchRefusesATouchedNote()
{
    QFETCH(QString, touch);
    StockFixture f;
    const QString note = touch == QLatin1String("none") ? QStringLiteral("20240105099") : QStringLiteral("20240105002");
    const qint32 a = f.addIn(StockFixture::Glucose, 10, QDate(2025, 1, 1), QStringLiteral("20240105002"));
    if (touch == QLatin1String("partly"))
        f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount = 9 WHERE InID = ?"), {a});
    // A single cent missing from the 10 is enough for the note to count as touched.
    if (touch == QLatin1String("scrap"))
        f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount = 9.99 WHERE InID = ?"), {a});
    // The first line of the note stays whole. The second is booked in and straight out again, so
    // it alone must cause the refusal.
    if (touch == QLatin1String("inThenOut")) {
        StockInLine l;
        l.Date = kDay;
        l.SerialNumber = QStringLiteral("20240105002");
        l.SupplierID = 1;
        l.ProductID = StockFixture::Urea;
        l.ExpDate = QDate(2025, 1, 1);
        l.Amount = 2;
        l.UserID = 1;
        l.Out = InThenOut{kDay, QStringLiteral("20240105001"), QStringLiteral("生化组"), QStringLiteral("张三")};
        QVERIFY(BookStockInLine(l, kDay).Ok);
    }
    if (touch == QLatin1String("cancelled"))
        f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {a});
    // Counted after the setup, because the in-then-out case has already written an out row of its
    // own.
    const qint64 outRows = f.count(QStringLiteral("TB_PRODUCT_OUT"));
    // The question and the booking are tested separately: BookBatchOut has to refuse by itself,
    // even when nobody asked BatchNoteIsWhole first.
    QVERIFY(!BatchNoteIsWhole(note));
    const BatchResult r = BookBatchOut(note, header(), StockFixture::Admin);
    QVERIFY(!r.Ok);
    QCOMPARE(r.RefusalText, 1301);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), outRows);
    QVERIFY(!StockConnection().inTransaction());
}

void TestTopUpBatch::batchHeaderChecks()
{
    StockFixture f;
    BatchHeader h = header();
    QVERIFY(CheckBatchHeader(h, kDay).passed());
    h.Date = QDate(2023, 12, 31);
    LineCheck c = CheckBatchHeader(h, kDay);
    QVERIFY(c.question);
    // Going on past the question about the date, which lies in the year before kDay, meets no
    // further objection.
    QVERIFY(CheckBatchHeader(h, kDay, c.step + 1).passed());
    h = header();
    h.SerialNumber = QStringLiteral("abc");
    c = CheckBatchHeader(h, kDay);
    QCOMPARE(c.text, QStringLiteral("出库单号应为 11 位数字（8 位日期加 3 位当天序号），请检查是否误扫了条码。"));
    // Field 2 is the number; it is emptied so that a barcode scanned by mistake does not stay in
    // it.
    QCOMPARE(c.emptied, QList<int>{2});
    h = header();
    h.Department.clear();
    QCOMPARE(CheckBatchHeader(h, kDay).action, LineAction::ListAllDepartments);
    h = header();
    // A blank alone counts as empty, the same as a cleared field.
    h.Handling = QStringLiteral(" ");
    c = CheckBatchHeader(h, kDay);
    QCOMPARE(c.text, QStringLiteral("认领人不能为空！"));
    QCOMPARE(c.action, LineAction::ListAllHandlings);
}

void TestTopUpBatch::noteList()
{
    StockFixture f;
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105002"));
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20200101001"), -2, 1, QDate(2020, 9, 21));
    // Exactly 1200 days before kDay is already too old, so the limit itself is excluded along with
    // the day before it.
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20200101002"), -2, 1, QDate(2020, 9, 22));
    const qint32 cancelled = f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {cancelled});
    // 1200 days before 2024-01-05 is 2020-09-22: only later notes, newest first.
    QCOMPARE(BatchNoteList(kDay), (QStringList{"20240105002", "20240104002", "20240104001"}));
}

void TestTopUpBatch::killedBatchLeavesAllOrNothing()
{
    StockFixture f;
    for (int i = 0; i < 50; ++i)
        f.addIn(StockFixture::Urea, 1 + i, QDate(2025, 1, 1), QStringLiteral("20240105002"));
    // An SQLite connection must not be carried across a fork, so all are closed first; parent and
    // child then each open their own.
    CloseAll();
    const pid_t child = fork();
    if (child == 0) {
        // Dies inside the batch's transaction, once every out row is written.
        sqlite3 *h = StockConnection().handle();
        // _exit ends the process at once, with no commit, rollback or destructor, much as a crash
        // would. Status 3 tells the parent that it died at this point.
        sqlite3_create_function(h, "die", 0, SQLITE_UTF8, nullptr, [](sqlite3_context *, int, sqlite3_value **) { _exit(3); },
                                nullptr, nullptr);
        // A temporary trigger exists only on the child's connection, so the parent's retry is not
        // hit by it. It fires at the first stock row deleted.
        StockConnection().executeNative(QStringLiteral("CREATE TEMP TRIGGER die_on_delete AFTER DELETE ON TB_INVENTORY "
                                                       "BEGIN SELECT die(); END"));
        BookBatchOut(QStringLiteral("20240105002"), header(), StockFixture::Admin);
        // Reached only if the trigger never fired; the status 0 then fails the test. It also keeps
        // the child from running on into the parent's part.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status means something only after a normal exit, so this has to come before the
    // next check.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 3);
    // Reads the database after the child's death: its unfinished transaction must have left no
    // trace, although the out rows had been written inside it.
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
    // The 50 lines added here plus the 3 stock rows that the fixture starts with.
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY")), 53);
    // The same note must go through after the crash, which shows that no lock and no half-issued
    // line is left to block it.
    const BatchResult r = BookBatchOut(QStringLiteral("20240105002"), header(), StockFixture::Admin);
    QVERIFY(r.Ok);
    QCOMPARE(r.Lines, 50);
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY")), 3);
}

QTEST_GUILESS_MAIN(TestTopUpBatch)
#include "tst_top_up_batch.moc"
