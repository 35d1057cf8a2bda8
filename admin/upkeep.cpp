/*
 * Compacts, backs up and restores the database file, and makes the copy written at exit.
 * CompactDB() and RestoreDB() replace the live file in the same order: close the connections, take
 * the exclusive lock, write the new file beside the old one, settle the old journal, rename. Both
 * backups only read the live file, through CopyDatabaseFile(), which RestoreDB() uses in the other
 * direction. Helpers report failure by throwing, and each public operation catches that itself.
 * InstallUpkeepServices() makes the operations reachable through Services().
 */
#include "admin/upkeep.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/db_lock.h"
#include "core/dispatcher.h"
#include "db/errors.h"
#include "core/passwords.h"
#include "core/settings.h"
#include "db/sql_engine.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString InUseText = QStringLiteral("数据库正被其他程序或其他工作站使用，无法独占。请关闭其他程序后再试。");

[[noreturn]] void Fail(const QString &description) { throw AppError(75, description); }

// The exclusive lock for one scope; back to shared whatever happens.
class ExclusiveAccess {
public:
    // A refused lock throws out of the constructor, so the destructor does not run and nothing is
    // given back that was not taken.
    explicit ExclusiveAccess(const QString &databasePath)
    {
        if (!TryExclusiveDatabaseLock(databasePath))
            Fail(InUseText);
    }
    ~ExclusiveAccess() { ShareDatabaseLock(); }
    ExclusiveAccess(const ExclusiveAccess &) = delete;
    ExclusiveAccess &operator=(const ExclusiveAccess &) = delete;
};

// Flushes a file or a folder to disk. A path that cannot be opened is skipped without an error.
void SyncPath(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A journal beside the database would be played into the file that replaces it. Opening the
// database first rolls back a hot journal; what stays is stale and removed.
void SettleJournal(const QString &databasePath)
{
    {
        // SQLite rolls back a hot journal at the first read, not at opening, hence the query. The
        // inner scope closes the connection before the journal file is looked at.
        auto c = db::Connection::open(databasePath, AppState().DatabasePassword);
        c->queryNative(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    const QString journal = databasePath + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) && !QFile::remove(journal))
        Fail(QStringLiteral("无法删除日志文件：") + journal);
}

void RenameOver(const QString &from, const QString &to)
{
    // rename() swaps the file in one step when both paths are on one file system; syncing the
    // folder afterwards makes the new name last through a power cut.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        Fail(QStringLiteral("无法替换文件：") + to);
    SyncPath(QFileInfo(to).absolutePath());
}

// Both paths naming the same file or folder after links are resolved.
bool SamePath(const QString &a, const QString &b)
{
    // canonicalFilePath() is empty for a path that does not exist; then the cleaned absolute paths
    // are compared, so "/a/../b" still equals "/b".
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString DataFolder() { return QFileInfo(AppState().DatabasePath).absolutePath(); }

} // namespace

UpkeepSeams &UpkeepTestSeams()
{
    static UpkeepSeams s;
    return s;
}

QString BackupFileName(const QDate &startDate)
{
    // The name holds just the date, so a second backup with the same start date into the same
    // folder replaces the first.
    return startDate.toString(QStringLiteral("yyyyMMdd")) + QLatin1String(DatabaseFileName);
}

QString ExitCopyFileName(const QDate &startDate, const QTime &clock)
{
    // For 5 March 2024 at 14:07 the name begins "20240305_1407"; copies made within one minute
    // share a name.
    return startDate.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + clock.toString(QStringLiteral("HHmm"))
        + QLatin1String(DatabaseFileName);
}

// Copies the database through a connection to source. The target keeps its old content until
// commit(): an exception before that makes QSaveFile discard its temporary file.
void CopyDatabaseFile(const QString &source, const QString &target, const QString &password,
                      const std::function<void()> &beforeRename)
{
    QSaveFile out(target); // a temporary file beside the target, synced and renamed over it
    if (!out.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("无法写入文件：") + target);
    {
        // Read a chunk at a time, so a workstation saving meanwhile waits for one chunk, not for
        // the whole copy.
        auto conn = db::Connection::open(source, password);
        db::FileCopySteps steps;
        steps.afterChunk = UpkeepTestSeams().afterCopyChunk;
        const db::FileCopyResult copied = conn->copyFile(
            [&](qint64 at, const QByteArray &bytes) {
                // Chunks carry their own offset, since a pass can begin again from an earlier
                // position; the seek is skipped while they arrive in sequence.
                if ((out.pos() != at && !out.seek(at)) || out.write(bytes) != bytes.size())
                    Fail(QStringLiteral("无法写入文件：") + target);
            },
            steps);
        // A pass begun again after a longer one leaves no tail of it.
        if (out.size() != copied.bytes && !out.resize(copied.bytes))
            Fail(QStringLiteral("无法写入文件：") + target);
    }
    // Runs with the copy complete and the source connection closed. An exception from it still
    // leaves the target as it was.
    if (beforeRename)
        beforeRename();
    if (!out.commit())
        Fail(QStringLiteral("无法写入文件：") + target);
}

// Returns true when the file was replaced. A larger copy or an error gives false, and the error
// has then been shown already.
bool CompactDB()
{
    platform::BusyCursor busy;
    ShowStatus(GetText(5131), true);
    const QString dbPath = AppState().DatabasePath;
    // Placed in the database's own folder so that the rename stays within one file system.
    const QString tmp = QFileInfo(dbPath).absoluteDir().filePath(QStringLiteral("tmp") + QFileInfo(dbPath).fileName());
    bool replaced = false;
    try {
        CloseAll();
        QCoreApplication::processEvents();
        ExclusiveAccess exclusive(dbPath);
        const qint64 before = QFileInfo(dbPath).size();
        if (QFileInfo::exists(tmp) && !QFile::remove(tmp))
            Fail(QStringLiteral("无法删除临时文件：") + tmp);
        {
            auto source = db::Connection::open(dbPath, AppState().DatabasePassword);
            source->exportTo(tmp, AppState().DatabasePassword);
        }
        if (UpkeepTestSeams().afterExport)
            UpkeepTestSeams().afterExport(tmp);
        const qint64 after = QFileInfo(tmp).size();
        if (after <= before) {
            // The copy must be on disk before it takes the database's name, and the old journal
            // must be gone by then.
            SyncPath(tmp);
            SettleJournal(dbPath);
            if (UpkeepTestSeams().beforeReplace)
                UpkeepTestSeams().beforeReplace();
            RenameOver(tmp, dbPath);
            replaced = true;
        } else {
            QFile::remove(tmp); // a larger copy is no gain
        }
    } catch (const std::exception &e) {
        // The lock is already shared again here, because unwinding destroyed exclusive; other
        // stations are not held up while the message is open.
        QFile::remove(tmp);
        ShowStatus(QString());
        platform::dialogs().setBusyCursor(false);
        platform::msgBox(QString::fromStdString(e.what()), platform::Icon::Warning);
        replaced = false;
    }
    ShowStatus(QString());
    return replaced;
}

QString ChooseBackupFolder()
{
    // Asks again until the folder differs from the database's own or the choice is given up, which
    // returns an empty text.
    for (;;) {
        const QString folder = BrowseForFolder(GetText(5129));
        if (folder.isEmpty())
            return {};
        if (!SamePath(folder, DataFolder()))
            return folder;
        platform::msgBox(GetText(5130), platform::Icon::Warning);
    }
}

void BackupDB()
{
    try {
        ShellHost *host = CurrentShellHost();
        if (host)
            host->showPleaseWait(GetText(5131) + AppState().BusySuffix);
        CloseAll();
        CompactDB(); // a failed compaction has shown its box; the backup goes on
        if (host)
            host->closePleaseWait();
        const QString folder = ChooseBackupFolder();
        if (folder.isEmpty())
            return;
        const QString target = AddSlash(folder) + BackupFileName(AppState().StartDate);
        CopyDatabaseFile(AppState().DatabasePath, target, AppState().DatabasePassword);
        platform::msgBox(GetText(3368) + target, platform::Icon::Information);
    } catch (const AppError &e) {
        ShowError(e);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void RestoreDB(const CurrentUserRecord &user)
{
    if (!user.SuperUser) {
        platform::msgBox(GetText(3364), platform::Icon::Critical);
        return;
    }
    if (platform::msgBox(GetText(3369) + QStringLiteral("\n\n") + GetText(3370), platform::Icon::Question,
                         platform::Buttons::YesNo, platform::Answer::No, GetText(3371))
        != platform::Answer::Yes)
        return;
    if (!ConfirmPassword()) {
        platform::msgBox(GetText(5050), platform::Icon::Critical, platform::Buttons::Ok, platform::Answer::Ok,
                         GetText(3371));
        return;
    }
    const QString chosen = platform::dialogs().openFileName(GetText(3372), Options().AutoBacKupDBPath, QString());
    if (chosen.isEmpty())
        return;
    const QString dbPath = AppState().DatabasePath;
    if (SamePath(chosen, dbPath)) {
        platform::msgBox(GetText(3373), platform::Icon::Information);
        return;
    }
    try {
        const QString password = AppState().DatabasePassword;
        {
            // Tries the chosen file before the live one is touched: a file that does not open with
            // this password, or lacks the table or one of these columns, throws here and ends in
            // the failure message.
            auto probe = db::Connection::openReadOnly(chosen, password);
            probe->query(QStringLiteral("SELECT TB_PRODUCT_IN.SerialNumber, TB_PRODUCT_IN.InvoiceNumber, "
                                        "TB_PRODUCT_IN.Lot, TB_PRODUCT_IN.ExpDate, TB_PRODUCT_IN.Location "
                                        "FROM TB_PRODUCT_IN"));
        }
        CloseAll();
        // Held through the whole copy, so no other station writes to a database about to be
        // replaced.
        ExclusiveAccess exclusive(dbPath);
        CopyDatabaseFile(chosen, dbPath, password, [&] {
            SettleJournal(dbPath);
            if (UpkeepTestSeams().beforeReplace)
                UpkeepTestSeams().beforeReplace();
        });
    } catch (const std::exception &) {
        CloseAll();
        platform::msgBox(GetText(3375), platform::Icon::Warning);
        return;
    }
    platform::msgBox(GetText(3374), platform::Icon::Information);
    if (ShellHost *host = CurrentShellHost())
        host->closeMainWindow();
}

void AutoBacKupIt()
{
    platform::BusyCursor busy;
    ShowStatus(GetText(3367), true);
    try {
        CloseAll();
        // An empty result means the stored folder could not be had; the AutoBackUp folder under
        // ProgramFolder takes its place.
        QString folder = EnsureFolder(Options().AutoBacKupDBPath);
        if (folder.isEmpty())
            folder = AddSlash(AppState().ProgramFolder) + QStringLiteral("AutoBackUp");
        if (Options().AutoBackUp) {
            // When not even the program's own folder can be made, no copy is written.
            const QString made = EnsureFolder(folder);
            if (!made.isEmpty())
                CopyDatabaseFile(AppState().DatabasePath,
                                 made + ExitCopyFileName(AppState().StartDate, platform::now().time()),
                                 AppState().DatabasePassword);
        }
        // Reached with AutoBackUp off as well, so a fallback folder becomes the stored one. A copy
        // that throws skips this and leaves the setting alone.
        Options().AutoBacKupDBPath = folder;
        SaveSetting(QStringLiteral("AutoBacKupDBPath"), folder);
    } catch (...) {
        // The program is ending: a failed copy is not reported.
    }
}

void InstallUpkeepServices()
{
    Services().CompactDB = [] { return CompactDB(); };
    Services().BackupDB = [] { BackupDB(); };
    Services().RestoreDB = [](const CurrentUserRecord &user) { RestoreDB(user); };
    Services().AutoBacKupIt = [] { AutoBacKupIt(); };
}
