// Lays out the database files of a program folder: Res/Res.dat from the text source (always made
// anew) and Res/Config.dat only when missing (it holds the user's settings). With --stock it makes
// only Data/Quellaro.dat (current schema), with --blank only Data/emptyDB.dat (the migration
// target, oldest schema form); each only when missing, since the user's data may be in it.
#include "db/app_state.h"
#include "db/errors.h"
#include "db/schema.h"
#include "db/store_files.h"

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
    bool stockOnly = false, blankOnly = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--program") && i + 1 < args.size())
            program = args[++i];
        else if (args[i] == QLatin1String("--texts") && i + 1 < args.size())
            texts = args[++i];
        else if (args[i] == QLatin1String("--stock"))
            stockOnly = true;
        else if (args[i] == QLatin1String("--blank"))
            blankOnly = true;
    }
    if (program.isEmpty() || (texts.isEmpty() && !stockOnly && !blankOnly)) {
        std::fprintf(stderr, "usage: make_datfiles --program <folder> (--texts <text source> | --stock | --blank)\n");
        return 2;
    }
    try {
        const QString password = ReadInstalledDatabasePassword(program);
        if (password.isEmpty())
            throw AppError(1, QStringLiteral("No database password in %1").arg(InstalledPasswordFile(program)));
        QDir dir(program);
        dir.mkpath(QStringLiteral("Res"));
        dir.mkpath(QStringLiteral("Data"));

        if (stockOnly || blankOnly) {
            const QString file = dir.filePath(stockOnly ? QStringLiteral("Data/") + QLatin1String(DatabaseFileName)
                                                        : QStringLiteral("Data/emptyDB.dat"));
            const QLatin1String version(stockOnly ? schema::CurrentVersion : schema::OldestVersion);
            if (!QFileInfo::exists(file))
                replaceWith(file, [&](const QString &p) { CreateStockDatabase(p, password, version); });
            return 0;
        }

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
