#pragma once
// Upkeep of the stock database file: compaction, manual backup, restore, the copy at exit and the
// backup folder chooser.
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

struct CurrentUserRecord;

// True when the database was replaced by its compacted copy.
bool CompactDB();
void BackupDB();
void RestoreDB(const CurrentUserRecord &user);
void AutoBacKupIt();
// A folder other than the data folder, without a trailing "/"; "" when the user cancels.
QString ChooseBackupFolder();

QString BackupFileName(const QDate &startDate);
QString ExitCopyFileName(const QDate &startDate, const QTime &clock);

// Copies a database file byte for byte as it stands at one commit, while other programs go on
// saving (they wait for one chunk at most); the target is written beside itself, synced and renamed
// over. beforeRename runs last, when the copy is complete. Throws AppError.
void CopyDatabaseFile(const QString &source, const QString &target, const QString &password,
                      const std::function<void()> &beforeRename = {});

// Test seams: afterExport sees compaction's temporary file before the sizes are compared;
// beforeReplace runs just before the database file is replaced.
struct UpkeepSeams {
    std::function<void(const QString &tmpPath)> afterExport;
    std::function<void()> beforeReplace;
    // After each chunk of a file copy, with no lock held.
    std::function<void(qint64 copied, qint64 total)> afterCopyChunk;
};
UpkeepSeams &UpkeepTestSeams();

// Makes these routines the dispatcher's services.
void InstallUpkeepServices();
