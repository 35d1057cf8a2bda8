/*
 * Carries out the start-up and exit steps that run without a window of their own. Results travel
 * through the shared AppState() and Options() objects rather than return values:
 * LoadInstalledPassword fills the database password, LoadCompanyName or SaveWelcomeCompany fills
 * the names, and RunStartCounter updates the start count. The counter's decision is kept apart in
 * NextOpenTimes, which receives its question and its compaction as functions, while
 * RunStartCounter supplies the real message box and service call. RunStartCounter reads
 * AppState().DatabasePath, so that path must be set before it runs.
 */
#include "core/startup.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/vfs.h>

namespace {

// Empty until SetNetworkProbe fills it; while it is empty, IsNetworkPath asks the real file
// system.
NetworkProbe g_probe;

constexpr qint16 CompactionOfferAfter = 20;

} // namespace

bool FileSystemIsNetwork(const QString &path)
{
    // The folder itself may be missing; its nearest existing parent tells the file system.
    QFileInfo info(path);
    // For a file, or for a path that does not exist, the search starts at the parent folder.
    QString probe = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString up = QFileInfo(probe).absolutePath();
        // The parent of the root is the root itself, so this ends the climb when nothing on the
        // way exists.
        if (up == probe)
            break;
        probe = up;
    }
    struct statfs fs {};
    // A path whose file system cannot be read counts as local, so the compaction offer stays
    // possible for it.
    if (probe.isEmpty() || ::statfs(QFile::encodeName(probe).constData(), &fs) != 0)
        return false;
    // Two of these numbers have the highest of 32 bits set. Where f_type is a signed 32-bit value
    // they would be negative, and the unsigned cast lets them match.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0xFF534D42UL: // CIFS
    case 0x517BUL:     // SMB
    case 0xFE534D42UL: // SMB2
        return true;
    default:
        return false;
    }
}

void SetNetworkProbe(NetworkProbe probe) { g_probe = std::move(probe); }

bool IsNetworkPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    return g_probe ? g_probe(path) : FileSystemIsNetwork(path);
}

std::optional<qint16> NextOpenTimes(qint16 n, bool networkPath, const std::function<bool()> &askCompaction,
                                    const std::function<void()> &compact)
{
    // A stored 20 still becomes 21 without a question; the next start finds 21 and goes on to the
    // offer.
    if (n <= CompactionOfferAfter)
        return qint16(n + 1);
    // On a network folder the count restarts at 1 without a question, so compaction is never
    // offered there.
    if (networkPath)
        return qint16(1);
    // Declining saves nothing: a stored 21 stays 21, and the next start asks again.
    if (!askCompaction())
        return std::nullopt;
    compact();
    return qint16(1);
}

void RunStartCounter(ShellHost *host)
{
    // Both functions run inside this call, so the new count is saved only after the compaction has
    // returned.
    const auto next = NextOpenTimes(
        Options().OpenTimes, IsNetworkPath(AppState().DatabasePath),
        [] {
            return platform::msgBox(GetText(5171) + QStringLiteral("\n\n") + GetText(5172),
                                    platform::Icon::Information, platform::Buttons::OkCancel,
                                    platform::Answer::Ok)
                == platform::Answer::Ok;
        },
        [host] {
            if (host)
                host->showPleaseWait(GetText(5131) + AppState().BusySuffix);
            Services().CompactDB();
            if (host)
                host->closePleaseWait();
        });
    if (!next)
        return;
    Options().OpenTimes = *next;
    SaveSetting(QStringLiteral("OpenTimes"), QString::number(*next));
}

CompanyLoad LoadCompanyName()
{
    try {
        Recordset &rs = OpenRecordset(QStringLiteral("TB_COMPANY"));
        // A row without a name counts as none: the welcome window asks for it.
        if (rs.RecordCount() == 0 || (rs.MoveFirst(), rs.IsNull(0)) || rs.Text(1).trimmed().isEmpty()) {
            rs.Close();
            return CompanyLoad::NeedsWelcome;
        }
        AppState().CompanyName = rs.Text(1).trimmed();
        AppState().PrintName = rs.Text(2).trimmed();
        rs.Close();
        return CompanyLoad::Loaded;
    } catch (const AppError &e) {
        ShowError(e);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    return CompanyLoad::Failed;
}

bool SaveWelcomeCompany(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return false;
    try {
        Recordset &rs = OpenRecordset(QStringLiteral("TB_COMPANY"));
        // The count is read before the recordset is closed; the write below then goes through its
        // own statement.
        const bool hasRow = rs.RecordCount() > 0;
        rs.Close();
        if (hasRow) {
            // The first row (its name blank) takes the name and keeps its record number, so the
            // table keeps one laboratory row.
            ExecuteSQL(QStringLiteral("Update TB_COMPANY Set CompanyName = ?, PrintName = ? "
                                      "Where CompanyID = (Select Min(CompanyID) From TB_COMPANY)"),
                       {name, name});
        } else {
            AppendRow(QStringLiteral("TB_COMPANY"), {1, name, name});
        }
    } catch (const AppError &e) {
        ShowError(e);
        return false;
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
    // Reached only after the row is written, so a failed save leaves the names and the backup
    // folder as they were.
    AppState().CompanyName = name;
    AppState().PrintName = name;
    Options().AutoBacKupDBPath = AddSlash(AppState().ProgramFolder) + QStringLiteral("AutoBackUp");
    SaveSetting(QStringLiteral("AutoBacKupDBPath"), Options().AutoBacKupDBPath);
    return true;
}

void RunExitSequence(const std::function<void()> &closeDemo)
{
    try {
        if (closeDemo)
            closeDemo();
    } catch (...) {
    }
    try {
        // Without a sign-in in this run, the LastUser of an earlier run is kept.
        if (CurrentUser().SignedInThisRun) {
            Options().LastUser = CurrentUser().UserName;
            SaveSetting(QStringLiteral("LastUser"), Options().LastUser);
        }
    } catch (...) {
    }
    try {
        Services().AutoBacKupIt();
    } catch (...) {
    }
    CloseAll();
}

bool LoadInstalledPassword()
{
    AppState().DatabasePassword = ReadInstalledDatabasePassword(AppState().ProgramFolder);
    if (!AppState().DatabasePassword.isEmpty())
        return true;
    platform::msgBox(QStringLiteral("安装不完整：文件 %1 缺失或为空。请重新安装本程序。")
                         .arg(QDir::toNativeSeparators(InstalledPasswordFile(AppState().ProgramFolder))),
                     platform::Icon::Critical);
    return false;
}
