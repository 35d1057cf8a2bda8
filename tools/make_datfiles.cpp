// Lays out the database files of a program folder: Res/Res.dat from the text source (always made
// anew), Res/Config.dat and Data/Quellaro.dat only when missing (they hold the user's settings and
// stock), Data/emptyDB.dat (the blank migration target) always anew.
#include "core/app_state.h"
#include "core/errors.h"
#include "core/store_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

namespace {

// Builds into a temporary file beside the target and renames it over, so a failed build leaves
// no half-made file.
void replaceWith(const QString &target, const std::function<void(const QString &)> &make)
{
    const QString tmp = target + QStringLiteral(".tmp");
    QFile::remove(tmp);
    make(tmp);
    QFile::remove(target);
    if (!QFile::rename(tmp, target))
        throw AppError(1, QStringLiteral("Could not replace %1").arg(target));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString program, texts;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--program"))
            program = args[i + 1];
        else if (args[i] == QLatin1String("--texts"))
            texts = args[i + 1];
    }
    if (program.isEmpty() || texts.isEmpty()) {
        std::fprintf(stderr, "usage: make_datfiles --program <folder> --texts <text source>\n");
        return 2;
    }
    try {
        const QString password = ReadInstalledDatabasePassword(program);
        if (password.isEmpty())
            throw AppError(1, QStringLiteral("No database password in %1").arg(InstalledPasswordFile(program)));
        QDir dir(program);
        dir.mkpath(QStringLiteral("Res"));
        dir.mkpath(QStringLiteral("Data"));

        QFile source(texts);
        if (!source.open(QIODevice::ReadOnly))
            throw AppError(1, QStringLiteral("Cannot read %1").arg(texts));
        const TextEntries entries = ParseTextSource(QString::fromUtf8(source.readAll()));
        replaceWith(dir.filePath(QStringLiteral("Res/Res.dat")),
                    [&](const QString &p) { CreateTextDatabase(p, password, entries); });

        const QString config = dir.filePath(QStringLiteral("Res/Config.dat"));
        if (!QFileInfo::exists(config))
            replaceWith(config, [&](const QString &p) { CreateConfigDatabase(p, password); });
    } catch (const AppError &e) {
        std::fprintf(stderr, "make_datfiles: %s\n", e.what());
        return 1;
    }
    return 0;
}
