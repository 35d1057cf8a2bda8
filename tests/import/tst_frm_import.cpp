// The import window: a workbook read into the item grid, its rows booked, the result list and the
// messages; the scheme option stored at once.
#include "db/app_state.h"
#include "core/settings.h"
#include "core/user_state.h"
#include "import/import_booking.h"
#include "import/ui/frm_import.h"
#include "db/sql_engine.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "stockin/store_codes.h"
#include "tests/support/stock_fixture.h"
#include "xlsx_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// The one day these tests run on. It matches the date text in row(), is set as StartDate in the
// tests that book, and goes into the expected store code, so a change here must be made in row()
// as well.
const QDate kDay(2024, 1, 5);

// The row statuses as the user reads them in the grid, word for word.
const QString Waiting = QStringLiteral("等待入库");
const QString Booking = QStringLiteral("正在入库");
const QString Booked = QStringLiteral("入库成功");
const QString Failed = QStringLiteral("入库失败");

// Saves a picture of the window when QUELLARO_SHOTS names a folder.
void shot(QWidget &w, const QString &name)
{
    // With the variable unset no picture is taken and the tests run the same. The folder has to
    // exist already, because QPixmap::save does not create it, and a failed save does not fail the
    // test.
    const QString dir = qEnvironmentVariable("QUELLARO_SHOTS");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Builds one data row of fifteen cells. The grid puts its status column in front, so cell i is
// read back from grid column i + 1: the amount in cell 10 shows in column 11, the supplier in cell
// 2 shows in column 3.
QVariantList row(const QString &supplier, const QVariant &amount)
{
    // The code GLU finds a product only after the test has set ImportCode on product 1, which is
    // why the booking tests run that UPDATE before they read the workbook.
    return {QStringLiteral("2024-01-05"), QStringLiteral("20240105009"), supplier, QStringLiteral("FP-9"),
            QStringLiteral("GLU"), QVariant(), QVariant(), QVariant(), QStringLiteral("L-1"), QDate(2025, 12, 31),
            amount, QVariant(), 12.5, QVariant(), QStringLiteral("冰箱3")};
}
} // namespace

// Drives the import window through a real workbook file and a real stock database. Each test
// builds its own fixture, writes a workbook into it, queues the path that the file dialog will
// answer, then reads and mostly books. Results are checked in three places: the status column of
// the grid, the recorded messages and the records in TB_PRODUCT_IN. The settings in AppState,
// CurrentUser and Options outlive a test, so a test that books sets them again before it loads the
// window.
class TstFrmImport : public QObject {
    Q_OBJECT
private slots:
    void readAndBook()
    {
        StockFixture f(kDay);
        f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'GLU' WHERE ProductID = 1"));
        f.exec(QStringLiteral("INSERT INTO TB_COMPANY (CompanyName) VALUES ('示例医院检验科')"));
        platform::setFixedNow(QDateTime(kDay, QTime(9, 0, 1)));
        AppState().StartDate = kDay;
        CurrentUser().UserID = StockFixture::Clerk;
        // Set before load(), since the window takes its checked option from here. "0" is the
        // store-code scheme, in which an amount must be whole; that is what refuses the 2.5 row
        // below.
        Options().BarCodeKind = QStringLiteral("0");
        const QString book = f.path(QStringLiteral("rows.xlsx"));
        // One row for each outcome: an amount of 3 that books, a supplier the database does not
        // know, and a fractional amount that the store-code scheme refuses. The header fills just
        // two cells, yet the grid still gets its full width.
        QVERIFY(WriteXlsx(book, {{QStringLiteral("Sheet1"),
                                  {{QStringLiteral("入库日期"), QStringLiteral("入库单号")},
                                   row(QStringLiteral("示例供应商"), 3),
                                   row(QStringLiteral("别家"), 1),
                                   row(QStringLiteral("示例供应商"), 2.5)}}}));

        FrmImport w;
        w.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Quellaro - [Excel文件导入入库] - [示例医院检验科]"));
        QVERIFY(w.OptBarCode[0]->isChecked());
        QCOMPARE(GetSetting(QStringLiteral("BarCodeKind")), QStringLiteral("0"));
        w.resize(1000, 700);
        w.show();

        // A cancelled dialog changes nothing.
        const int emptyRows = w.GridTip->Rows();
        // The answer must be queued before ReadFile, which asks for the path while it runs. An
        // empty path stands for a cancelled dialog.
        f.dialogs.answerPath(QString());
        w.ReadFile();
        QCOMPARE(w.GridTip->Rows(), emptyRows);
        QVERIFY(f.dialogs.messages().isEmpty());

        f.dialogs.answerPath(book);
        w.ReadFile();
        QCOMPARE(f.dialogs.messages().size(), 1);
        // The padding spaces belong to the message text, and the comparison is exact, so they have
        // to be kept here as well.
        QCOMPARE(f.dialogs.messages().last().text, QStringLiteral("成功导入3条数据。                   "));
        QCOMPARE(w.GridTip->Rows(), 4);
        // The status column plus the fifteen cells of row().
        QCOMPARE(w.GridTip->Cols(), 16);
        QCOMPARE(w.GridTip->TextMatrix(0, 0), QStringLiteral("状态提示"));
        QCOMPARE(w.GridTip->TextMatrix(0, 2), QStringLiteral("入库单号"));
        QCOMPARE(w.GridTip->TextMatrix(3, 0), Waiting);
        // The expiry went into the workbook as a date value, not as text, and comes back in the
        // ISO form.
        QCOMPARE(w.GridTip->TextMatrix(1, 10), QStringLiteral("2025-12-31"));
        QCOMPARE(w.GridTip->ColWidth(6), 2000);
        QVERIFY(w.CmdIn->isEnabled());
        QVERIFY(w.PicState->isHidden());
        shot(w, QStringLiteral("frm_import_read"));

        // The scheme changed before the run applies to every row.
        w.OptBarCode[1]->click();
        // The click alone stores the setting. The next line switches back to "0", so the run below
        // uses the store-code scheme and the fractional row is refused.
        QCOMPARE(GetSetting(QStringLiteral("BarCodeKind")), QStringLiteral("1"));
        w.OptBarCode[0]->click();
        w.BookRows();
        QCOMPARE(w.GridTip->TextMatrix(1, 0), Booked);
        // A booked row shows its amount with two decimals, though the workbook holds a plain 3.
        QCOMPARE(w.GridTip->TextMatrix(1, 11), QStringLiteral("3.00"));
        QCOMPARE(w.GridTip->TextMatrix(2, 0), QStringLiteral("未找到匹配的供应商"));
        QCOMPARE(w.GridTip->TextMatrix(3, 0), QStringLiteral("仓储码方案，数量必须整数"));
        QCOMPARE(f.dialogs.messages().last().text, QStringLiteral("入库成功1行，失败2行               "));
        QCOMPARE(f.dialogs.messages().last().icon, platform::Icon::None);
        QVERIFY(!w.CmdIn->isEnabled());
        QVERIFY(w.CmdReadFile->isEnabled());
        // Three store-code units, newest first.
        QCOMPARE(w.GridShow->Rows(), 4);
        QCOMPARE(w.GridShow->TextMatrix(0, 2), QStringLiteral("试剂名称"));
        QCOMPARE(w.GridShow->TextMatrix(1, 2), QStringLiteral("葡萄糖测定试剂盒"));
        // The amount of 3 gave three units, and the newest of them, numbered 100003, stands in the
        // first row under the header.
        QCOMPARE(w.GridShow->TextMatrix(1, 19), MakeStoreCode(kDay, 100003));
        // A width of zero hides the column while its cells stay readable in code.
        QCOMPARE(w.GridShow->ColWidth(0), 0);
        shot(w, QStringLiteral("frm_import_booked"));

        // A second click books nothing until another read.
        const qint64 rows = f.count(QStringLiteral("TB_PRODUCT_IN"));
        // The direct call goes past the disabled button, so this checks that BookRows itself books
        // nothing when no waiting rows are left.
        w.BookRows();
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), rows + 0);
    }

    void rowShownBookedOnlyOnceCommitted_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("commit goes through") << false;
        // Another program reads the file through the commit and past the wait (as an exit copy
        // does): the commit fails and takes the group's bookings back.
        QTest::newRow("commit fails on a held file") << true;
    }
    // Books six rows while a timer compares the grid with the database whenever events are
    // processed. It runs once with a free file and once with a second connection holding it, and
    // expects all rows to end the same way.
    void rowShownBookedOnlyOnceCommitted()
    {
        QFETCH(bool, held);
        StockFixture f(kDay);
        f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'GLU' WHERE ProductID = 1"));
        AppState().StartDate = kDay;
        CurrentUser().UserID = StockFixture::Clerk;
        // Under scheme "1" a sheet row makes one record whatever its amount, so the amounts 1 to 6
        // give six records and the final count can be compared with n.
        Options().BarCodeKind = QStringLiteral("1");
        const int n = 6;
        QList<QVariantList> sheet{{QStringLiteral("入库日期")}};
        for (int r = 1; r <= n; ++r) {
            QVariantList cells = row(QStringLiteral("示例供应商"), r);
            cells[8] = QStringLiteral("ROW-%1").arg(r); // the lot tells the rows apart
            sheet.append(cells);
        }
        const QString book = f.path(QStringLiteral("rows.xlsx"));
        QVERIFY(WriteXlsx(book, {{QStringLiteral("Sheet1"), sheet}}));
        FrmImport w;
        w.load();
        w.resize(1000, 700);
        w.show();
        f.dialogs.answerPath(book);
        QTest::mouseClick(w.CmdReadFile, Qt::LeftButton);
        QCOMPARE(w.GridTip->Rows(), n + 1);

        std::unique_ptr<db::Connection> reader;
        if (held) {
            // The query after BEGIN is what starts the reading; the open transaction then keeps
            // its hold on the file until the ROLLBACK after the run. The connection is declared
            // after the fixture, so it is destroyed before the fixture is.
            reader = db::Connection::open(f.path(QStringLiteral("Data/Quellaro.dat")), TempProgram::password());
            reader->executeNative(QStringLiteral("BEGIN"));
            reader->query(QStringLiteral("SELECT Count(*) FROM TB_PRODUCT_IN"));
        }
        // Whenever the run lets events through: a row that reads booked is committed (another
        // connection sees it), and every row's statuses are kept.
        QList<QStringList> seen(n + 1);
        // Collects the numbers of rows that read booked while the count finds no record with their
        // lot. Indexes follow the grid rows, so entry 0 of seen, the header, stays empty.
        QStringList early;
        QTimer watch;
        // An interval of zero fires on each pass of the event loop, so the watch looks as often as
        // the run lets events through.
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            for (int r = 1; r <= n; ++r) {
                const QString status = w.GridTip->TextMatrix(r, 0);
                // A status is added only when it differs from the last one, so the list reads as
                // the row's path, such as waiting, booking, booked, however often the timer fires.
                if (seen[r].isEmpty() || seen[r].last() != status)
                    seen[r].append(status);
                if (status == Booked &&
                    f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Lot = ?"), {QStringLiteral("ROW-%1").arg(r)}) == 0)
                    early.append(QString::number(r));
            }
        });
        watch.start();
        // The click returns once the whole run is over, so the watch can be stopped and the reader
        // released right after it.
        QTest::mouseClick(w.CmdIn, Qt::LeftButton);
        watch.stop();
        if (reader)
            reader->executeNative(QStringLiteral("ROLLBACK"));

        QVERIFY2(early.isEmpty(), qPrintable(early.join(QLatin1Char(' '))));
        // The loop below allows only this outcome besides waiting and booking. With the file held,
        // a row that showed booked even briefly therefore fails the test.
        const QString final = held ? Failed : Booked;
        bool shownBooking = false;
        for (int r = 1; r <= n; ++r) {
            QCOMPARE(w.GridTip->TextMatrix(r, 0), final);
            // Waiting, being booked, then the outcome: never booked and then failed.
            const QString trail = seen[r].join(QLatin1Char(','));
            for (const QString &status : seen[r])
                QVERIFY2(status == Waiting || status == Booking || status == final, qPrintable(trail));
            shownBooking = shownBooking || seen[r].contains(Booking);
        }
        // Without this the test could pass on nothing: if the run let no events through, seen
        // would be empty and the status checks above would have no entries to look at.
        QVERIFY(shownBooking);
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Lot LIKE 'ROW-%'")), held ? 0 : n);
        QCOMPARE(f.dialogs.messages().last().text, held ? QStringLiteral("入库成功0行，失败6行               ") : QStringLiteral("入库成功6行，失败0行               "));
        shot(w, held ? QStringLiteral("frm_import_commit_failed") : QStringLiteral("frm_import_committed"));
    }

    // A file that cannot be read must not cost the user the rows waiting to be booked, nor the
    // statuses that tell which rows of the last run failed and why.
    void unreadableFileKeepsTheGrid_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("booked"); // the rows were booked before the bad read
        QTest::addColumn<QString>("says");
        // Three kinds of bad file, each tried before and after a run, make six cases. The file
        // name also tells the test body which bad file to build.
        for (const bool booked : {false, true}) {
            const char *when = booked ? "statuses of the last run" : "rows waiting";
            QTest::addRow("not a workbook, %s", when) << QStringLiteral("junk.xls") << booked << QStringLiteral("不是Excel工作簿");
            QTest::addRow("no Sheet1, %s", when) << QStringLiteral("nosheet.xlsx") << booked << QStringLiteral("Sheet1");
            QTest::addRow("cannot be opened, %s", when) << QStringLiteral("folder.xlsx") << booked << QStringLiteral("无法读取");
        }
    }
    void unreadableFileKeepsTheGrid()
    {
        QFETCH(QString, file);
        QFETCH(bool, booked);
        QFETCH(QString, says);
        StockFixture f(kDay);
        f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'GLU' WHERE ProductID = 1"));
        AppState().StartDate = kDay;
        CurrentUser().UserID = StockFixture::Clerk;
        Options().BarCodeKind = QStringLiteral("1");
        const QString good = f.path(QStringLiteral("rows.xlsx"));
        QVERIFY(WriteXlsx(good, {{QStringLiteral("Sheet1"),
                                  {{QStringLiteral("入库日期")}, row(QStringLiteral("示例供应商"), 3), row(QStringLiteral("别家"), 1)}}}));
        const QString bad = f.path(file);
        if (file == QLatin1String("junk.xls")) {
            QFile junk(bad);
            // The file object goes out of scope at the end of this block, which closes it and
            // writes out its buffer before the window reads the file.
            QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a workbook") > 0);
        } else if (file == QLatin1String("nosheet.xlsx")) {
            QVERIFY(WriteXlsx(bad, {{QStringLiteral("Data"), {{QStringLiteral("x")}}}}));
        } else {
            // A folder under the workbook's name: the path exists but cannot be opened as a file.
            QVERIFY(QDir().mkpath(bad));
        }

        FrmImport w;
        w.load();
        w.resize(1000, 700);
        w.show();
        QVERIFY(!w.CmdIn->isEnabled()); // nothing read, nothing to book
        f.dialogs.answerPath(good);
        QTest::mouseClick(w.CmdReadFile, Qt::LeftButton);
        QCOMPARE(w.GridTip->Rows(), 3);
        if (booked)
            QTest::mouseClick(w.CmdIn, Qt::LeftButton);
        // Taken after the optional run, so the same comparison below covers both cases: waiting
        // rows stay waiting, and booked or refused rows keep their outcome.
        const QStringList statuses{w.GridTip->TextMatrix(1, 0), w.GridTip->TextMatrix(2, 0)};
        QCOMPARE(statuses.at(1), booked ? QStringLiteral("未找到匹配的供应商") : Waiting);
        // A run adds a message of its own, so the bad read is checked as one more than the count
        // so far and not against a fixed number.
        const int messages = int(f.dialogs.messages().size());

        f.dialogs.answerPath(bad);
        QTest::mouseClick(w.CmdReadFile, Qt::LeftButton);
        QCOMPARE(f.dialogs.messages().size(), messages + 1);
        QVERIFY2(f.dialogs.messages().last().text.contains(says), qPrintable(f.dialogs.messages().last().text));
        QCOMPARE(w.GridTip->Rows(), 3);
        QCOMPARE(w.GridTip->Cols(), 16);
        QCOMPARE(w.GridTip->TextMatrix(0, 0), QStringLiteral("状态提示"));
        QCOMPARE(w.GridTip->TextMatrix(1, 0), statuses.at(0));
        QCOMPARE(w.GridTip->TextMatrix(2, 0), statuses.at(1));
        QCOMPARE(w.GridTip->TextMatrix(2, 3), QStringLiteral("别家"));
        QVERIFY(w.PicState->isHidden());
        QVERIFY(w.CmdReadFile->isEnabled());
        // The rows waiting can still be booked; a run's statuses cannot be booked again.
        QCOMPARE(w.CmdIn->isEnabled(), !booked);
        shot(w, QStringLiteral("frm_import_bad_file_after_") + (booked ? QStringLiteral("run") : QStringLiteral("read")));
    }

    // A barcode typed into a workbook's quantity or price cell is no quantity or price: its row is
    // refused with a status saying so, and the rows around it are booked.
    void scanSizedQuantityOrPriceRowIsNotBooked()
    {
        StockFixture f(kDay);
        f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'GLU' WHERE ProductID = 1"));
        AppState().StartDate = kDay;
        CurrentUser().UserID = StockFixture::Clerk;
        Options().BarCodeKind = QStringLiteral("1");
        QVariantList scannedPrice = row(QStringLiteral("示例供应商"), 2);
        scannedPrice[12] = QStringLiteral("6964650724041"); // typed as text
        const QString book = f.path(QStringLiteral("scans.xlsx"));
        // Row 1 has a barcode as its amount and row 2 one as its price. Row 3 has 9999999.99, just
        // under the limit of 10000000, and must still be booked.
        QVERIFY(WriteXlsx(book, {{QStringLiteral("Sheet1"),
                                  {{QStringLiteral("入库日期")},
                                   row(QStringLiteral("示例供应商"), 6935515247500.0),
                                   scannedPrice,
                                   row(QStringLiteral("示例供应商"), 9999999.99)}}}));
        FrmImport w;
        w.load();
        w.resize(1000, 700);
        w.show();
        const qint64 before = f.count(QStringLiteral("TB_PRODUCT_IN"));
        f.dialogs.answerPath(book);
        QTest::mouseClick(w.CmdReadFile, Qt::LeftButton);
        // The grid shows all thirteen digits and no exponent form, so the user can recognise the
        // barcode.
        QCOMPARE(w.GridTip->TextMatrix(1, 11), QStringLiteral("6935515247500"));
        QTest::mouseClick(w.CmdIn, Qt::LeftButton);
        QCOMPARE(w.GridTip->TextMatrix(1, 0), QStringLiteral("入库数量超出范围（必须小于10000000）"));
        QCOMPARE(w.GridTip->TextMatrix(2, 0), QStringLiteral("单价超出范围（必须大于-10000000且小于10000000）"));
        QCOMPARE(w.GridTip->TextMatrix(3, 0), Booked);
        QCOMPARE(f.dialogs.messages().last().text, QStringLiteral("入库成功1行，失败2行               "));
        // Only row 3 is added. Its large amount makes one record, because scheme "1" does not
        // split it into units.
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")), before + 1);
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Amount >= 10000000 OR UnitPrice >= 10000000")), 0);
    }

    // A sheet with its header row alone leaves nothing to book.
    void headerAloneOffersNoBooking()
    {
        StockFixture f(kDay);
        const QString book = f.path(QStringLiteral("header.xlsx"));
        QVERIFY(WriteXlsx(book, {{QStringLiteral("Sheet1"), {{QStringLiteral("入库日期"), QStringLiteral("入库单号")}}}}));
        FrmImport w;
        w.load();
        w.show();
        f.dialogs.answerPath(book);
        QTest::mouseClick(w.CmdReadFile, Qt::LeftButton);
        QCOMPARE(f.dialogs.messages().last().text, QStringLiteral("成功导入0条数据。                   "));
        // The header replaces the grid's content even with no data under it, and the button stays
        // disabled because there is no row to book.
        QCOMPARE(w.GridTip->Rows(), 1);
        QCOMPARE(w.GridTip->TextMatrix(0, 2), QStringLiteral("入库单号"));
        QVERIFY(!w.CmdIn->isEnabled());
    }

    void badWorkbookIsRefusedInChinese()
    {
        StockFixture f(kDay);
        FrmImport w;
        w.load();
        const QString path = f.path(QStringLiteral("other.xlsx"));
        QVERIFY(WriteXlsx(path, {{QStringLiteral("Data"), {{QStringLiteral("x")}}}}));
        f.dialogs.answerPath(path);
        w.ReadFile();
        QCOMPARE(f.dialogs.messages().size(), 1);
        // The refusal reads as the import's other messages: a Chinese sentence, no error number.
        QCOMPARE(f.dialogs.messages().first().text, QStringLiteral("工作簿中没有名为“Sheet1”的工作表，无法导入！"));
        QVERIFY(w.CmdReadFile->isEnabled());
        // isHidden() tells whether the panel itself was hidden. It works here although the window
        // is not shown, where isVisible() would be false in any case.
        QVERIFY(w.PicState->isHidden());
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order of their declaration. The moc file is included below because the Q_OBJECT class is defined
// in a source file.
QTEST_MAIN(TstFrmImport)
#include "tst_frm_import.moc"
