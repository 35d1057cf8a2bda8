#pragma once
// The start-up and exit steps that need no window: the start counter with its compaction offer,
// the laboratory's name and the exit sequence.
#include <QString>
#include <functional>
#include <optional>

class ShellHost;

// Reads the installation's database password; a missing or empty file is an installation fault,
// told once by its name (no store can be opened without it). False means the program must end.
bool LoadInstalledPassword();
// Whether a path lies on a network file system (NFS, CIFS, SMB). Tests replace the probe.
bool IsNetworkPath(const QString &path);
using NetworkProbe = std::function<bool(const QString &)>;
void SetNetworkProbe(NetworkProbe probe); // empty: the real file-system test
bool FileSystemIsNetwork(const QString &path);

// The new value of OpenTimes for a start with n stored, or nullopt when nothing is saved.
// askCompaction is asked only when the offer is due on a local data folder; compact runs when it
// says yes, and its outcome does not matter.
std::optional<qint16> NextOpenTimes(qint16 n, bool networkPath, const std::function<bool()> &askCompaction,
                                    const std::function<void()> &compact);
// The start counter step: question box, please-wait window, compaction, OpenTimes saved.
void RunStartCounter(ShellHost *host);

enum class CompanyLoad { Loaded, NeedsWelcome, Failed };
// Fills AppState.CompanyName and PrintName from the first row of TB_COMPANY.
CompanyLoad LoadCompanyName();
// The welcome window's OK: stores the trimmed name as both names, in the first row (lowest CompanyID)
// when the table has one, else in a new row with CompanyID 1, so the table keeps one laboratory
// row; then sets the automatic backup folder. False when the name is blank or the row could not be
// written (shown).
bool SaveWelcomeCompany(const QString &typed);

// Exit steps after the please-wait window: the demo window closed, LastUser saved when someone
// signed in during this run, the automatic copy, every connection closed. A failing step does not
// keep the later ones from running.
void RunExitSequence(const std::function<void()> &closeDemo);
