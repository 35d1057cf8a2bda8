// Two programs writing the same stock database at once: one commits one-row transactions back to
// back (the import's row-by-row booking), the other saves now and then (a window's save). Neither
// may fail for the lock alone, and no row may be lost. The writers are this program started again
// with --writer, so they are real processes with their own engine and locks. Reading the file
// (its salt at an open, its bytes for a copy) leaves the locks a program holds on it in place.
#include "db/app_state.h"
#include "db/sql_engine.h"
#include "tests/support/fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <iostream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// --writer <database> <tag> <rows> <pause ms> <for ms>: waits for "go" on its input, then writes
// rows each in a transaction of its own, pausing after each, until it has written <rows> rows (0: no
// limit) or <for ms> have passed (0: no limit). Prints the number of rows; exit code 0 when every
// write succeeded.
int Writer(const QStringList &args)
{
    const QString path = args.value(2), tag = args.value(3);
    const int rows = args.value(4).toInt(), pauseMs = args.value(5).toInt(), forMs = args.value(6).toInt();
    auto c = db::Connection::open(path, TempProgram::password());
    // Locks are what is tested, not the disk: commits without waiting for it keep the run short.
    c->executeNative(QStringLiteral("PRAGMA synchronous = OFF"));
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    QElapsedTimer running;
    running.start();
    int failed = 0, written = 0;
    while ((rows == 0 || written < rows) && (forMs == 0 || running.elapsed() < forMs)) {
        ++written;
        try {
            db::Transaction tx(*c);
            c->execute(QStringLiteral("INSERT INTO T (Who, N) VALUES (?, ?)"), {tag, written});
            tx.commit();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s row %d: %s\n", qPrintable(tag), written, e.what());
            ++failed;
        }
        if (pauseMs > 0)
            ::usleep(useconds_t(pauseMs) * 1000);
    }
    std::printf("%d\n", written);
    return failed ? 2 : 0;
}

// SQLite's lock bytes: a writer takes the reserved byte first; readers hold bytes of the shared
// range, which a commit needs to itself.
constexpr off_t PendingByte = 0x40000000;
constexpr off_t ReservedByte = PendingByte + 1;
constexpr off_t SharedFirst = PendingByte + 2;
constexpr off_t SharedSize = 510;

// Whether another process could take a write lock on these bytes of the file now.
bool OtherProcessCanLock(const QString &path, off_t start, off_t length)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = start;
        fl.l_len = length;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class TestTwoWriters : public QObject {
    Q_OBJECT
private slots:
    // Opening a file reads its salt, and a copy reads the whole file: neither may close a
    // descriptor of its own on the file, which would drop every lock this process holds on it.
    void locksOutliveReadingTheFile_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::addColumn<QString>("read");
        for (const bool writing : {true, false}) {
            const char *held = writing ? "write transaction, " : "read transaction, ";
            QTest::newRow(QByteArray(held).append("open").constData()) << writing << QStringLiteral("open");
            QTest::newRow(QByteArray(held).append("open read-only").constData()) << writing << QStringLiteral("read-only");
            QTest::newRow(QByteArray(held).append("copy").constData()) << writing << QStringLiteral("copy");
        }
    }
    void locksOutliveReadingTheFile()
    {
        QFETCH(bool, writing);
        QFETCH(QString, read);
        TempProgram p;
        p.makeStock({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Who TEXT, N INTEGER)")});
        const QString db = AppState().DatabasePath;
        auto holder = db::Connection::open(db, TempProgram::password());
        if (writing) {
            holder->begin();
            holder->execute(QStringLiteral("INSERT INTO T (Who, N) VALUES ('holder', 1)"));
        } else {
            holder->executeNative(QStringLiteral("BEGIN"));
            holder->queryNative(QStringLiteral("SELECT count(*) FROM T"));
        }
        const off_t start = writing ? ReservedByte : SharedFirst;
        const off_t length = writing ? 1 : SharedSize;
        QVERIFY(!OtherProcessCanLock(db, start, length));

        if (read == QLatin1String("open")) {
            db::Connection::open(db, TempProgram::password());
        } else if (read == QLatin1String("read-only")) {
            db::Connection::openReadOnly(db, TempProgram::password());
        } else {
            auto reader = db::Connection::open(db, TempProgram::password());
            qint64 copied = 0;
            reader->copyFile([&](qint64, const QByteArray &bytes) { copied += bytes.size(); });
            QCOMPARE(copied, QFileInfo(db).size());
        }
        QVERIFY2(!OtherProcessCanLock(db, start, length), "the lock was dropped");
        holder->rollback();
        QVERIFY(OtherProcessCanLock(db, start, length));
    }

    // Another connection commits between every two chunks: the copy begins again each time, then
    // reads the small file whole under one lock; a file too slow for that is tried again until the
    // give-up time, and never copied torn. The copy's clock moves by the test alone: a millisecond
    // for each reading (each lock lasts one), ten seconds for each save.
    void copyOfAFileThatKeepsChanging_data()
    {
        QTest::addColumn<qint64>("oneLockMs");
        QTest::addColumn<qint64>("giveUpMs");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<int>("saves");
        // The reads so far judge a whole read to take some 30 ms.
        QTest::newRow("read whole at last") << qint64(1000) << qint64(0) << true << 3;
        QTest::newRow("too slow for one lock, given up when due") << qint64(0) << qint64(0) << false << 3;
        QTest::newRow("too slow for one lock, tried again until 45 s") << qint64(0) << qint64(45000) << false << 5;
    }
    void copyOfAFileThatKeepsChanging()
    {
        QFETCH(qint64, oneLockMs);
        QFETCH(qint64, giveUpMs);
        QFETCH(bool, copied);
        TempProgram p;
        p.makeStock({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Who TEXT, N INTEGER)"),
                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                                    "INSERT INTO T (Who, N) SELECT hex(randomblob(200)), i FROM n")});
        const QString db = AppState().DatabasePath;
        auto writer = db::Connection::open(db, TempProgram::password());
        auto reader = db::Connection::open(db, TempProgram::password());
        db::FileCopySteps steps;
        steps.chunkBytes = 64 * 1024;
        steps.oneLockMs = oneLockMs;
        steps.giveUpMs = giveUpMs;
        qint64 nowNs = 0;
        steps.clockNs = [&] { return nowNs += 1000000; };
        int saves = 0;
        steps.afterChunk = [&](qint64 copied, qint64 total) {
            // Ten saves at most: a copy that never gave up ends, copied, and fails the row.
            if (copied == total || saves == 10)
                return;
            db::Transaction tx(*writer);
            writer->execute(QStringLiteral("INSERT INTO T (Who, N) VALUES ('writer', ?)"), {++saves});
            tx.commit();
            nowNs += qint64(10000) * 1000000;
        };
        QByteArray copy;
        const auto write = [&](qint64 at, const QByteArray &bytes) {
            copy.resize(std::max<qsizetype>(copy.size(), at + bytes.size()));
            std::copy(bytes.begin(), bytes.end(), copy.begin() + at);
        };
        if (copied) {
            const db::FileCopyResult r = reader->copyFile(write, steps);
            QCOMPARE(r.restarts, steps.restartsBeforeOneLock);
            copy.truncate(r.bytes);
            QCOMPARE(copy, FileBytes(db));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::exception, reader->copyFile(write, steps));
        }
        QTEST(saves, "saves");
    }

    void neitherWriterFailsNorLosesARow()
    {
        TempProgram p;
        p.makeStock({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Who TEXT, N INTEGER)")});
        const QString db = AppState().DatabasePath;
        struct Run {
            QString tag;
            int rows;
            int pauseMs;
            int forMs;
        };
        // The bulk writer runs longer than the busy timeout: a save that had to wait for its end would
        // fail.
        const Run runs[2] = {{QStringLiteral("bulk"), 0, 0, db::BusyTimeoutMs + 1000},
                             {QStringLiteral("window"), 30, 100, 0}};
        QProcess writers[2];
        for (int i = 0; i < 2; ++i) {
            writers[i].start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--writer"), db, runs[i].tag, QString::number(runs[i].rows),
                              QString::number(runs[i].pauseMs), QString::number(runs[i].forMs)});
            QVERIFY(writers[i].waitForStarted());
        }
        // Both have opened the file before either writes.
        for (QProcess &w : writers) {
            while (!w.canReadLine())
                QVERIFY2(w.waitForReadyRead(30000), "a writer did not start");
            QCOMPARE(w.readLine().trimmed(), QByteArray("ready"));
        }
        for (QProcess &w : writers)
            w.write("go\n");
        int written[2];
        for (int i = 0; i < 2; ++i) {
            QVERIFY(writers[i].waitForFinished(120000));
            QVERIFY2(writers[i].exitCode() == 0, writers[i].readAllStandardError().constData());
            written[i] = writers[i].readAllStandardOutput().trimmed().toInt();
        }
        QCOMPARE(written[1], 30);
        QVERIFY(written[0] > 30);
        auto c = db::Connection::open(db, TempProgram::password());
        for (int i = 0; i < 2; ++i) {
            const db::ResultSet rs = c->queryNative(
                QStringLiteral("SELECT count(*), count(DISTINCT N), min(N), max(N) FROM T WHERE Who = ?"), {runs[i].tag});
            QCOMPARE(rs.rows.value(0), (QVariantList{written[i], written[i], 1, written[i]}));
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--writer") == 0) {
        QStringList args;
        for (int i = 0; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return Writer(args);
    }
    QCoreApplication app(argc, argv);
    TestTwoWriters t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_two_writers.moc"
