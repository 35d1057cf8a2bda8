/*
 * Holds the one shared start-up record, resolves paths against its program folder, and reads
 * one-line setting files. ProgramFolder must be set before ProgramPath is used.
 */
#include "db/app_state.h"

#include <QDir>
#include <QFile>

namespace {
AppStateRecord g_state;
}

AppStateRecord &AppState() { return g_state; }

void ResetAppState() { g_state = AppStateRecord{}; }

QString ProgramPath(const QString &relative) { return QDir(g_state.ProgramFolder).filePath(relative); }

QString InstalledPasswordFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Res/dbpassword.conf"));
}

QString ReadInstalledDatabasePassword(const QString &programFolder)
{
    return ReadInstallSetting(InstalledPasswordFile(programFolder));
}

QString ReadInstallSetting(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = f.readLine();
    // Only line ends are cut, of either style; spaces belong to the value, so "ab \r\n" gives "ab
    // ".
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
