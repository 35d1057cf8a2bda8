// Another workstation's copy at exit runs while this one saves a stock-out. The copy is this
// program started again with --exit-copy, a real process with its own engine and locks, made slow
// between its chunks so that the save falls inside it.
#include "admin/upkeep.h"
#include "core/common.h"
#include "core/settings.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/db_lock.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "stockin/stock_in_booking.h"
#include "stockout/lot_search.h"
#include "stockout/stock_out.h"
#include "tests/support/stock_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

const QDate kDay(2024, 1, 5);
constexpr qint64 CopyMs = 12000;

QString CopyPath(const QString &programFolder)
{
    return programFolder + QStringLiteral("/Copies/") + ExitCopyFileName(kDay, QTime(17, 45));
}

// --exit-copy <program folder>: the exit copy of that folder's database, taking CopyMs in all.
// Prints "copying" once the first chunk is read and "copied" once the last pass is; exit code 0
// when the copy was written.
int ExitCopy(const QString &folder)
{
    platform::ScriptedDialogs dialogs;
    platform::setDialogs(&dialogs);
    AppState().ProgramFolder = folder;
    AppState().DatabasePath = folder + QStringLiteral("/Data/Quellaro.dat");
    AppState().DatabasePassword = TempProgram::password();
    AppState().StartDate = kDay;
    platform::setFixedNow(QDateTime(kDay, QTime(17, 45)));
    Options().AutoBackUp = true;
    Options().AutoBacKupDBPath = folder + QStringLiteral("/Copies");
    HoldDatabaseLock(AppState().DatabasePath);
    QElapsedTimer running;
    running.start();
    bool told = false;
    // Each point of the file is reached no sooner than its share of CopyMs.
    UpkeepTestSeams().afterCopyChunk = [&](qint64 copied, qint64 total) {
        if (!told) {
            std::printf("copying\n");
            std::fflush(stdout);
            told = true;
        }
        if (copied == total) {
            std::printf("copied\n");
            std::fflush(stdout);
            return;
        }
        const qint64 left = CopyMs * copied / total - running.elapsed();
        if (left > 0)
            ::usleep(useconds_t(left) * 1000);
    };
    AutoBacKupIt();
    return told && QFileInfo::exists(CopyPath(folder)) ? 0 : 1;
}

// A file of several chunks, so that saves land between two of them, and another workstation's
// copy of it begun: true once the copy has read its first chunk.
bool beginOthersCopy(StockFixture &f, QProcess &other)
{
    f.execNative(QStringLiteral("CREATE TABLE filler(id INTEGER PRIMARY KEY, x BLOB)"));
    f.execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<6000) "
                                "INSERT INTO filler(x) SELECT randomblob(1000) FROM n"));
    CloseAll();
    HoldDatabaseLock(AppState().DatabasePath);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--exit-copy"), f.path()});
    if (!other.waitForStarted())
        return false;
    while (!other.canReadLine())
        if (!other.waitForReadyRead(30000))
            return false;
    return other.readLine().trimmed() == QByteArray("copying");
}

} // namespace

class TestExitCopyRace : public QObject {
    Q_OBJECT
private slots:
    void stockOutSavedDuringAnotherWorkstationsExitCopy()
    {
        StockFixture f(kDay);
        QProcess other;
        QVERIFY2(beginOthersCopy(f, other), "the other workstation's copy did not start");

        const db::ResultSet lots = ListLots({AllLotsQuery().Statement + QStringLiteral("WHERE TB_INVENTORY.InventoryID = 1"), {}});
        QCOMPARE(lots.rows.size(), 1);
        const LotPick p = PickLot(MovementKind::Out, lots.rows[0]);
        StockOutLine line;
        line.Date = kDay;
        line.SerialNumber = QStringLiteral("20240105001");
        line.Department = QStringLiteral("生化组");
        line.Handling = QStringLiteral("张三");
        line.Amount = 2;
        line.UnitPrice = 12.5;
        line.Lot = p.Lot;
        line.ProductID = p.ProductID;
        line.ProductName = p.ProductName;
        line.UserID = StockFixture::Clerk;
        const StockOutResult booked = BookStockOutLine(line);
        QVERIFY2(booked.Ok, booked.Error ? qPrintable(booked.Error->Description) : qPrintable(booked.Refusal));
        QVERIFY2(other.state() == QProcess::Running, "the copy ended before the save");

        QVERIFY(other.waitForFinished(120000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
        CloseAll();
        ReleaseDatabaseLock();
        // The copy holds the state after the save, whole: it opens, and it is the file's bytes.
        const QString copy = CopyPath(f.path());
        auto c = db::Connection::open(copy, TempProgram::password());
        QCOMPARE(c->queryNative(QStringLiteral("PRAGMA integrity_check")).rows.value(0).value(0).toString(), QStringLiteral("ok"));
        QCOMPARE(c->queryNative(QStringLiteral("SELECT count(*) FROM TB_PRODUCT_OUT")).rows.value(0).value(0).toInt(), 1);
        QCOMPARE(c->queryNative(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InventoryID = 1")).rows.value(0).value(0).toDouble(), 8.0);
        QCOMPARE(c->queryNative(QStringLiteral("SELECT count(*) FROM filler")).rows.value(0).value(0).toInt(), 6000);
        c.reset();
        QCOMPARE(FileBytes(copy), FileBytes(AppState().DatabasePath));
    }

    // Another workstation saves one line after another while this copy runs: the copy begins
    // again after each save, then reads the file whole under one lock. No save may wait for it
    // longer than a moment. 500 ms is far more than a read of this file under one lock takes, even
    // on a busy machine, yet a tenth of the busy wait: a copy that held its lock over a slow step
    // would be seen here long before a save failed.
    void savesWaitOnlyAMomentForAnotherWorkstationsExitCopy()
    {
        StockFixture f(kDay);
        QProcess other;
        QVERIFY2(beginOthersCopy(f, other), "the other workstation's copy did not start");

        // Locks are timed, not the disk nor the opening of the keyed file.
        StockConnection().executeNative(QStringLiteral("PRAGMA synchronous = OFF"));
        int saves = 0;
        qint64 longestMs = 0;
        QElapsedTimer took;
        while (!other.canReadLine() && other.state() == QProcess::Running) {
            StockInLine line;
            line.Date = kDay;
            line.SerialNumber = QStringLiteral("20240105900");
            line.SupplierID = StockFixture::Supplier;
            line.InvoiceNumber = QStringLiteral("SAVES");
            line.ProductID = StockFixture::Urea;
            line.Lot = QStringLiteral("S%1").arg(++saves);
            line.ExpDate = QDate(2026, 1, 1);
            line.Amount = 1;
            line.UnitPrice = 3;
            line.Location = QStringLiteral("冰箱1");
            line.UserID = StockFixture::Clerk;
            took.start();
            const StockInResult booked = BookStockInLine(line, kDay);
            longestMs = std::max(longestMs, took.elapsed());
            QVERIFY2(booked.Ok, booked.Error ? qPrintable(booked.Error->Description) : "refused");
            other.waitForReadyRead(0);
        }
        QCOMPARE(other.readLine().trimmed(), QByteArray("copied"));
        QVERIFY(other.waitForFinished(120000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
        QVERIFY2(longestMs < 500, qPrintable(QStringLiteral("a save waited %1 ms").arg(longestMs)));

        CloseAll();
        ReleaseDatabaseLock();
        // The copy is whole and holds the saves up to its last pass, each with its stock row.
        auto c = db::Connection::open(CopyPath(f.path()), TempProgram::password());
        QCOMPARE(c->queryNative(QStringLiteral("PRAGMA integrity_check")).rows.value(0).value(0).toString(), QStringLiteral("ok"));
        const int inCopy = c->queryNative(QStringLiteral("SELECT count(*) FROM TB_PRODUCT_IN WHERE InvoiceNumber = 'SAVES'"))
                               .rows.value(0).value(0).toInt();
        QVERIFY2(inCopy >= 1 && inCopy <= saves, qPrintable(QStringLiteral("%1 of %2").arg(inCopy).arg(saves)));
        QCOMPARE(c->queryNative(QStringLiteral("SELECT count(*) FROM TB_INVENTORY JOIN TB_PRODUCT_IN ON TB_PRODUCT_IN.InID = "
                                               "TB_INVENTORY.InID WHERE InvoiceNumber = 'SAVES'"))
                     .rows.value(0).value(0).toInt(),
                 inCopy);
    }
};

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--exit-copy") == 0) {
        QCoreApplication app(argc, argv);
        return ExitCopy(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestExitCopyRace t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_exit_copy_race.moc"
