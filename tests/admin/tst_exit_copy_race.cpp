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
// Prints "copying" once the first chunk is read; exit code 0 when the copy was written.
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
        const qint64 left = CopyMs * copied / total - running.elapsed();
        if (left > 0)
            ::usleep(useconds_t(left) * 1000);
    };
    AutoBacKupIt();
    return told && QFileInfo::exists(CopyPath(folder)) ? 0 : 1;
}

} // namespace

class TestExitCopyRace : public QObject {
    Q_OBJECT
private slots:
    void stockOutSavedDuringAnotherWorkstationsExitCopy()
    {
        StockFixture f(kDay);
        // Several chunks of the copy, so the save lands between two of them.
        f.execNative(QStringLiteral("CREATE TABLE filler(id INTEGER PRIMARY KEY, x BLOB)"));
        f.execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<6000) "
                                    "INSERT INTO filler(x) SELECT randomblob(1000) FROM n"));
        CloseAll();
        HoldDatabaseLock(AppState().DatabasePath);

        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--exit-copy"), f.path()});
        QVERIFY(other.waitForStarted());
        while (!other.canReadLine())
            QVERIFY2(other.waitForReadyRead(30000), "the copy did not start");
        QCOMPARE(other.readLine().trimmed(), QByteArray("copying"));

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
