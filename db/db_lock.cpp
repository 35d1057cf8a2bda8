#include "db/db_lock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One descriptor per process: closing any descriptor of the file would drop all its fcntl locks.
int g_fd = -1;
QString g_path;

bool SetLock(short type, bool wait)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0; // the whole file
    int rc;
    do {
        rc = ::fcntl(g_fd, wait ? F_SETLKW : F_SETLK, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc == 0;
}

bool OpenLockFile(const QString &databasePath)
{
    const QString path = DatabaseLockPath(databasePath);
    if (g_fd >= 0 && path == g_path)
        return true;
    ReleaseDatabaseLock();
    g_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (g_fd < 0)
        return false;
    g_path = path;
    return true;
}

} // namespace

QString DatabaseLockPath(const QString &databasePath) { return databasePath + QStringLiteral(".lock"); }

bool HoldDatabaseLock(const QString &databasePath)
{
    return OpenLockFile(databasePath) && SetLock(F_RDLCK, true);
}

void ReleaseDatabaseLock()
{
    if (g_fd >= 0)
        ::close(g_fd);
    g_fd = -1;
    g_path.clear();
}

bool TryExclusiveDatabaseLock(const QString &databasePath)
{
    if (!OpenLockFile(databasePath))
        return false;
    return SetLock(F_WRLCK, false);
}

void ShareDatabaseLock()
{
    if (g_fd >= 0)
        SetLock(F_RDLCK, true);
}

bool AloneOnDatabase(const QString &databasePath)
{
    if (g_fd < 0 || g_path != DatabaseLockPath(databasePath))
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    // Asks whether an exclusive lock could be taken: only other processes' locks stand in its way.
    if (::fcntl(g_fd, F_GETLK, &fl) == -1)
        return false;
    return fl.l_type == F_UNLCK;
}
