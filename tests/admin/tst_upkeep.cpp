// Compaction, backup, restore and the copy at exit on real keyed files.
#include "admin/upkeep.h"
#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/db_lock.h"
#include "core/dispatcher.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "tests/support/fixture.h"
#include "tests/support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString &path) { return FileBytes(path); }
// QVERIFY returns from this helper only. A failed write is recorded as a test failure, but the
// calling test runs on.
void WriteBytes(const QString &path, const QByteArray &bytes) { QVERIFY(WriteFileBytes(path, bytes)); }

// Another process that works on the database: holds the shared lock until killed.
class OtherProcess {
public:
    // A real second process is needed because fcntl record locks belong to a process: a lock taken
    // by the test itself would not conflict with its own. The constructor returns only after the
    // child has reported over the pipe, so callers can rely on the lock being held.
    explicit OtherProcess(const QString &databasePath)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            qFatal("pipe");
        m_pid = ::fork();
        // The child must not return into the test code, or two processes would run the remaining
        // cases. It waits in an endless loop and ends by SIGKILL, which runs none of the
        // destructors it inherited.
        if (m_pid == 0) {
            const int fd = ::open(QFile::encodeName(DatabaseLockPath(databasePath)).constData(), O_RDWR | O_CREAT, 0666);
            // Start and length stay zero, which for fcntl means the whole file. F_RDLCK makes it a
            // shared lock, and F_SETLKW waits until it is granted.
            struct flock fl {};
            fl.l_type = F_RDLCK;
            fl.l_whence = SEEK_SET;
            ::fcntl(fd, F_SETLKW, &fl);
            (void)!::write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        // Blocks until the child writes its byte, which it does after the lock call.
        char c;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~OtherProcess() { stop(); }
    void stop()
    {
        // The test for a positive number matters: kill with -1 would signal every process the user
        // may signal. Waiting for the child also ensures that its lock is gone when stop returns.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        // Makes a second call harmless, such as the destructor's after an explicit stop.
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// Stands in for the main window. Closing is counted instead of carried out, so a test can check
// whether a restore asked the program to end and still go on itself.
class UpkeepHost : public RecordingHost {
public:
    void closeMainWindow() override { ++closed; }
    void showPleaseWait(const QString &text) override { waits << text; }
    int closed = 0;
    QStringList waits;
};


} // namespace

// One program folder for all cases: each case starts from the same database and settings bytes,
// so the keyed stores are made once.
class TestUpkeep : public QObject {
    Q_OBJECT
private:
    // A pointer, so that the folder is made in initTestCase and removed in cleanupTestCase instead
    // of living as long as the test object.
    std::unique_ptr<TempProgram> p;
    UpkeepHost host;
    // The database and settings bytes as first made. init writes them back before each case, which
    // is much cheaper than creating keyed files again.
    QByteArray m_database;
    QByteArray m_config;
    QString db() const { return AppState().DatabasePath; }
    QString config() const { return p->path(QStringLiteral("Res/Config.dat")); }
    // A super user restores from backup and confirms the question.
    void restoreAsSuperUser(const QString &backup)
    {
        // init has already marked the password as verified, so with this flag no password form
        // stands between the question and the file dialog.
        CurrentUser().SuperUser = true;
        p->dialogs.answer(platform::Answer::Yes);
        p->dialogs.answerPath(backup);
        RestoreDB(CurrentUser());
    }
    // A stock database with many rows, most of them deleted again, so compaction has work.
    void makeWorkingDatabase()
    {
        // Of 3000 blobs of 300 bytes, 100 remain. The 2900 deleted ones leave about 870,000 bytes
        // in free pages, which SQLite keeps in the file until it is rebuilt.
        p->makeStockOfVersion(QStringLiteral("80"),
                              {QStringLiteral("CREATE TABLE filler(id INTEGER PRIMARY KEY, x BLOB)"),
                               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                                              "INSERT INTO filler(x) SELECT randomblob(300) FROM n"),
                               QStringLiteral("DELETE FROM filler WHERE id > 100")});
    }
    QVariantList Summary(const QString &path)
    {
        auto c = db::Connection::open(path, TempProgram::password());
        // Combines the integrity check, the count, total length and hex text of all blobs, and the
        // number of schema objects. The blobs are random, so tests compare a summary from before
        // with one from after instead of fixed values.
        return {c->queryNative(QStringLiteral("PRAGMA integrity_check")).rows.value(0).value(0),
                c->queryNative(QStringLiteral("SELECT count(*), sum(length(x)), group_concat(hex(x)) FROM filler")).rows.value(0),
                c->queryNative(QStringLiteral("SELECT count(*) FROM sqlite_master")).rows.value(0)};
    }

    // The messages after the compaction's own box, which a backup may show first.
    QStringList BackupMessages()
    {
        QStringList texts = MessageTexts(p->dialogs);
        // Drops the first text only if it is neither the refusal (5130) nor the start of the
        // success message (3368). At most one message is removed, so an unexpected second one
        // still fails the test.
        if (!texts.isEmpty() && texts.first() != GetText(5130) && !texts.first().startsWith(GetText(3368)))
            texts.removeFirst();
        return texts;
    }

private slots:
    void initTestCase()
    {
        p = std::make_unique<TempProgram>();
        p->makeRealTexts();
        p->makeConfig();
        makeWorkingDatabase();
        // Connections are closed before the snapshots are taken, so the bytes come from files at
        // rest.
        CloseAll();
        m_database = Bytes(db());
        m_config = Bytes(config());
    }
    void cleanupTestCase() { p.reset(); }
    void init()
    {
        // Comes first because the files below are deleted and rewritten, which must not happen
        // under an open connection.
        CloseAll();
        // Whatever the last case made beside the stores goes; the stores get their first bytes back.
        const QDir folder(p->path());
        for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.fileName() == QLatin1String("Res") || entry.fileName() == QLatin1String("Data"))
                continue;
            // isDir follows links, so a link to a folder is excluded here and removed as a file.
            // Its target stays untouched.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        // Everything in the data folder goes, including the lock file and any journal. SQLite
        // would take a journal left beside the rewritten database for an interrupted change and
        // roll it back into the file.
        QDir data(QFileInfo(db()).absolutePath());
        for (const QString &name : data.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(data.filePath(name));
        WriteBytes(db(), m_database);
        WriteBytes(config(), m_config);
        ResetOptions();
        ResetCurrentUser();
        // Set again after the reset so that cases start with a confirmed password. Those that need
        // the opposite clear it themselves.
        CurrentUser().PasswordVerified = true;
        Options().DBSoure = QFileInfo(db()).absolutePath();
        // Backup names start with this date: 9 March 2026 gives 20260309.
        AppState().StartDate = QDate(2026, 3, 9);
        p->dialogs.calls.clear();
        // A fresh value clears the counters. The object keeps its address, which is what
        // SetShellHost is given.
        host = UpkeepHost();
        SetShellHost(&host);
        // Taken last because the lock file was deleted with the rest of the data folder; a lock
        // taken earlier would sit on the removed file.
        HoldDatabaseLock(db());
    }
    void cleanup()
    {
        // Hooks set by a case may capture its local variables by reference, so they must not
        // survive it.
        UpkeepTestSeams() = {};
        SetShellHost(nullptr);
        platform::setFixedNow({});
        ReleaseDatabaseLock();
    }

    void compactionShrinksAndKeepsEveryRow()
    {
        const QVariantList before = Summary(db());
        const qint64 size = QFileInfo(db()).size();
        const QString tmp = QFileInfo(db()).absoluteDir().filePath(QStringLiteral("tmpQuellaro.dat"));
        // A temporary file from an earlier run must neither stop the compaction nor remain
        // afterwards.
        WriteBytes(tmp, "left over by an interrupted run");
        QVERIFY2(CompactDB(), qPrintable(MessageTexts(p->dialogs).join(QLatin1Char('|'))));
        QVERIFY(QFileInfo(db()).size() < size);
        // A smaller file proves little by itself. The equal summary shows that rows, contents and
        // schema objects came through.
        QCOMPARE(Summary(db()), before);
        QCOMPARE(before.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(!QFileInfo::exists(tmp));
        QVERIFY(!QFileInfo::exists(db() + QStringLiteral("-journal")));
        QVERIFY(p->dialogs.messages().isEmpty());
    }

    void largerCopyIsThrownAway()
    {
        const QByteArray original = Bytes(db());
        // Appends one byte more than the original's whole size. However much the export saved, the
        // copy ends up larger: an original of 1,000,000 bytes exported to 60,000 would become
        // 1,060,001.
        UpkeepTestSeams().afterExport = [&](const QString &tmp) {
            QFile f(tmp);
            f.open(QIODevice::Append);
            f.write(QByteArray(original.size() + 1, 'z'));
        };
        // Keeping the original is not treated as an error: the result is false, but no message
        // appears.
        QVERIFY(!CompactDB());
        QCOMPARE(Bytes(db()), original);
        QVERIFY(!QFileInfo::exists(QFileInfo(db()).absoluteDir().filePath(QStringLiteral("tmpQuellaro.dat"))));
        QVERIFY(p->dialogs.messages().isEmpty());
    }

    void anotherProcessBlocksCompactionAndRestore()
    {
        const QString backup = p->path(QStringLiteral("good.dat"));
        QFile::copy(db(), backup);
        const QByteArray original = Bytes(db());
        // Commits leave a turn for other programs' writers only while there are any.
        QVERIFY(AloneOnDatabase(db()));
        {
            // The inner block bounds the life of the other process. Its destructor waits for the
            // child to end, so the lock is free for the last check.
            OtherProcess other(db());
            QVERIFY(!AloneOnDatabase(db()));
            QVERIFY(!CompactDB());
            QCOMPARE(Bytes(db()), original);
            QCOMPARE(p->dialogs.messages().size(), 1);
            QVERIFY(MessageTexts(p->dialogs).first().contains(QStringLiteral("其他程序")));

            // The backup is a plain copy of the database and would be accepted otherwise, so the
            // refusal comes from the other process alone.
            restoreAsSuperUser(backup);
            QCOMPARE(MessageTexts(p->dialogs).last(), GetText(3375));
            QCOMPARE(Bytes(db()), original);
            QCOMPARE(host.closed, 0);
        }
        // The same call now succeeds, which ties the earlier refusal to the foreign lock.
        QVERIFY(CompactDB());
    }

    void backupCopiesTheFileUnderTheStartDate()
    {
        const QString folder = p->path(QStringLiteral("Backups"));
        QDir().mkpath(folder);
        p->dialogs.answerPath(folder);
        BackupDB();
        const QString target = folder + QStringLiteral("/20260309Quellaro.dat");
        QCOMPARE(Bytes(target), Bytes(db()));
        QCOMPARE(BackupMessages(), QStringList{GetText(3368) + target});

        // A second, shorter copy on the same start date leaves no tail of the first.
        WriteBytes(target, Bytes(target) + QByteArray(100000, 'x'));
        p->dialogs.answerPath(folder);
        BackupDB();
        // Without truncation, the 100,000 bytes appended above would still follow the new content.
        QCOMPARE(Bytes(target), Bytes(db()));
    }

    void backupRefusesTheDataFolder_data()
    {
        // The same folder is given with and without a final slash. Comparing the paths as plain
        // text would let the second one through.
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain") << QString();
        QTest::newRow("trailing slash") << QStringLiteral("/");
    }
    void backupRefusesTheDataFolder()
    {
        QFETCH(QString, suffix);
        p->dialogs.answerPath(QFileInfo(db()).absolutePath() + suffix);
        BackupDB(); // then the browser is cancelled
        QCOMPARE(BackupMessages(), QStringList{GetText(5130)});
        // Looks for files starting with the year, since a backup name begins with the start date.
        QCOMPARE(QDir(QFileInfo(db()).absolutePath()).entryList({QStringLiteral("2026*")}, QDir::Files).size(), 0);
    }

    void restoreRefusals_data()
    {
        // The cases follow the order of the obstacles: rights, the question, the password, the
        // file dialog, and then the chosen file itself. Each names the text that must come last.
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("answer"); // -1: none
        QTest::addColumn<QString>("chosen"); // "db": the database itself, "" cancelled
        QTest::addColumn<int>("lastText");
        QTest::newRow("not an administrator") << false << -1 << QString() << 3364;
        QTest::newRow("No") << true << int(platform::Answer::No) << QString() << 3369;
        QTest::newRow("password not confirmed") << true << int(platform::Answer::Yes) << QStringLiteral("unconfirmed") << 5050;
        QTest::newRow("cancelled") << true << int(platform::Answer::Yes) << QString() << 3369;
        QTest::newRow("the database itself") << true << int(platform::Answer::Yes) << QStringLiteral("db") << 3373;
        QTest::newRow("a link to it") << true << int(platform::Answer::Yes) << QStringLiteral("link") << 3373;
        QTest::newRow("text file") << true << int(platform::Answer::Yes) << QStringLiteral("text") << 3375;
        // This file has a TB_PRODUCT_IN table, so the differing key is what must get it refused.
        QTest::newRow("keyed otherwise") << true << int(platform::Answer::Yes) << QStringLiteral("otherkey") << 3375;
        QTest::newRow("no stock table") << true << int(platform::Answer::Yes) << QStringLiteral("empty") << 3375;
        QTest::newRow("older file, no stock table") << true << int(platform::Answer::Yes) << QStringLiteral("older") << 3375;
        QTest::newRow("missing file") << true << int(platform::Answer::Yes) << QStringLiteral("missing") << 3375;
    }
    void restoreRefusals()
    {
        QFETCH(bool, admin);
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        QFETCH(int, lastText);
        CurrentUser().SuperUser = admin;
        CurrentUser().PasswordVerified = chosen != QLatin1String("unconfirmed");
        // With -1 nothing is scripted, since a user without rights should not get as far as the
        // question.
        if (answer >= 0)
            p->dialogs.answer(platform::Answer(answer));
        QString path;
        if (chosen == QLatin1String("db")) {
            path = db();
        } else if (chosen == QLatin1String("link")) {
            // A link has a path of its own, so the restore must recognise the database by the file
            // behind it.
            path = p->path(QStringLiteral("link.dat"));
            QFile::link(db(), path);
        } else if (chosen == QLatin1String("text")) {
            path = p->path(QStringLiteral("notes.txt"));
            WriteBytes(path, "not a database");
        } else if (chosen == QLatin1String("otherkey")) {
            path = p->path(QStringLiteral("other.dat"));
            // The connection closes at the end of the branch, before the file's bytes are recorded
            // for comparison.
            auto c = db::Connection::create(path, QStringLiteral("another key"));
            c->executeNative(QStringLiteral("CREATE TABLE TB_PRODUCT_IN(SerialNumber, InvoiceNumber, Lot, ExpDate, Location)"));
        } else if (chosen == QLatin1String("empty")) {
            path = p->path(QStringLiteral("empty.dat"));
            auto c = db::Connection::create(path, TempProgram::password());
            c->executeNative(QStringLiteral("CREATE TABLE other(x)"));
        } else if (chosen == QLatin1String("older")) {
            // Written before texts were indexed by the fold of every letter: an ordinary open would
            // rebuild its indexes.
            path = p->path(QStringLiteral("older.dat"));
            auto c = db::Connection::create(path, TempProgram::password());
            c->executeNative(QStringLiteral("CREATE TABLE other(x TEXT COLLATE NOCASE)"));
            c->executeNative(QStringLiteral("CREATE INDEX other_x ON other(x)"));
            // Together with the index, this makes any rebuild visible: it would change the bytes
            // compared after the refused restore.
            c->executeNative(QStringLiteral("PRAGMA user_version = 0"));
        } else if (chosen == QLatin1String("missing")) {
            path = p->path(QStringLiteral("gone.dat"));
        }
        if (!path.isEmpty())
            p->dialogs.answerPath(path);
        const QByteArray original = Bytes(db());
        const QByteArray chosenBytes = Bytes(path);
        RestoreDB(CurrentUser());
        // The chosen file is only read.
        QCOMPARE(Bytes(path), chosenBytes);
        const QStringList texts = MessageTexts(p->dialogs);
        QVERIFY(!texts.isEmpty());
        // Some messages continue after the fixed text, so only the beginning is compared.
        QVERIFY2(texts.last().startsWith(GetText(lastText)), qPrintable(texts.last()));
        QCOMPARE(Bytes(db()), original);
        QCOMPARE(host.closed, 0);
        // Catches an open that creates the missing file while trying to read it.
        if (chosen == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(path));
        // The password is asked again only after the question was answered Yes, before any file.
        QCOMPARE(host.opened, chosen == QLatin1String("unconfirmed") ? QStringList{QStringLiteral("FrmCheckPSW")} : QStringList());
        const bool fileAsked = std::any_of(p->dialogs.calls.begin(), p->dialogs.calls.end(),
                                           [](const platform::DialogCall &c) { return c.kind == QLatin1String("openFile"); });
        // The file dialog may appear only for an administrator who answered Yes and whose password
        // is confirmed. In the other cases the refusal must come before it.
        QCOMPARE(fileAsked, admin && answer == int(platform::Answer::Yes) && chosen != QLatin1String("unconfirmed"));
    }

    void restoreReplacesTheDatabaseAndEnds()
    {
        const QString backup = p->path(QStringLiteral("good.dat"));
        {
            // The rows are deleted for the backup, and the database then gets its first bytes
            // back. The two files differ, so the comparison after the restore cannot pass by
            // accident. The block closes the connection before the copy.
            auto c = db::Connection::open(db(), TempProgram::password());
            c->executeNative(QStringLiteral("DELETE FROM filler"));
        }
        QFile::copy(db(), backup);
        WriteBytes(db(), m_database);
        restoreAsSuperUser(backup);
        QCOMPARE(MessageTexts(p->dialogs).last(), GetText(3374));
        QCOMPARE(Bytes(db()), Bytes(backup));
        // The program must be asked to end exactly once, because what it has loaded belongs to the
        // replaced database.
        QCOMPARE(host.closed, 1);
    }

    void failedWriteKeepsTheDatabase()
    {
        const QString backup = p->path(QStringLiteral("good.dat"));
        QFile::copy(db(), backup);
        {
            auto c = db::Connection::open(backup, TempProgram::password());
            c->executeNative(QStringLiteral("DELETE FROM filler"));
        }
        const QByteArray original = Bytes(db());
        // Throws at the last step before the database is replaced, when the checks on the backup
        // are already over.
        UpkeepTestSeams().beforeReplace = [] { throw std::runtime_error("disk full"); };
        restoreAsSuperUser(backup);
        QCOMPARE(MessageTexts(p->dialogs).last(), GetText(3375));
        QCOMPARE(Bytes(db()), original);
        // A third file would be a temporary copy left behind by the failed restore.
        QCOMPARE(QDir(QFileInfo(db()).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2); // db and lock
    }

    void exitCopy_data()
    {
        QTest::addColumn<bool>("autoBackUp");
        QTest::addColumn<QString>("setting"); // relative to the program folder; "" empty
        QTest::addColumn<QString>("expectedFolder");
        QTest::addColumn<bool>("copied");
        QTest::newRow("copy") << true << QStringLiteral("Copies") << QStringLiteral("Copies/") << true;
        // Even when switched off, the folder setting is still stored with its slash. Only the copy
        // is left out.
        QTest::newRow("switched off") << false << QStringLiteral("Copies") << QStringLiteral("Copies/") << false;
        // The parent folder does not exist either, so the setting cannot be used and the copy goes
        // to AutoBackUp in the program folder.
        QTest::newRow("unreachable folder") << true << QStringLiteral("gone/deeper") << QStringLiteral("AutoBackUp") << true;
        QTest::newRow("no setting") << true << QString() << QStringLiteral("AutoBackUp") << true;
    }
    void exitCopy()
    {
        QFETCH(bool, autoBackUp);
        QFETCH(QString, setting);
        QFETCH(QString, expectedFolder);
        QFETCH(bool, copied);
        // The clock is one day past the start date. The file name takes its date from the start
        // and its time from the clock, without seconds, giving 20260309_1745.
        platform::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(17, 45, 12))); // after midnight
        Options().AutoBackUp = autoBackUp;
        Options().AutoBacKupDBPath = setting.isEmpty() ? QString() : p->path(setting);
        AutoBacKupIt();
        const QString folder = p->path(expectedFolder);
        // The folder actually used must be both saved in the settings file and set in memory, or
        // the two would disagree after a fallback.
        QCOMPARE(p->configRows().value(QStringLiteral("AutoBacKupDBPath")), folder);
        QCOMPARE(Options().AutoBacKupDBPath, folder);
        // AddSlash covers both forms of the expected folder, since the fallback is stored without
        // a final slash.
        const QString copy = AddSlash(folder) + QStringLiteral("20260309_1745Quellaro.dat");
        QCOMPARE(QFileInfo::exists(copy), copied);
        if (copied)
            QCOMPARE(Bytes(copy), Bytes(db()));
        QVERIFY(p->dialogs.messages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpkeep)
#include "tst_upkeep.moc"
