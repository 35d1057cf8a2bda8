#pragma once
// Exclusive access to the stock database across processes and workstations. Every process working
// on the database holds a shared POSIX byte-range lock (fcntl, the lock SQLite itself relies on) on
// a lock file beside it; compaction and restore turn theirs exclusive without waiting.
#include <QString>

QString DatabaseLockPath(const QString &databasePath);
// Takes the shared lock for this process, waiting while another process holds it exclusively (a
// running compaction or restore). False when the lock file cannot be opened.
bool HoldDatabaseLock(const QString &databasePath);
void ReleaseDatabaseLock();
// Turns this process's lock exclusive; false at once when another process holds the file.
bool TryExclusiveDatabaseLock(const QString &databasePath);
// Back to the shared lock after the exclusive work.
void ShareDatabaseLock();
// True when this process holds the shared lock of that database and no other process holds one:
// no other program has the file open, so none can be waiting to write to it.
bool AloneOnDatabase(const QString &databasePath);
