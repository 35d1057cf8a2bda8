// Database upkeep on the benchmark database: compaction into a keyed copy renamed over the file,
// and the byte copy that the manual backup, the copy at exit and the restore make.
#include "admin/upkeep.h"
#include "db/app_state.h"
#include "db/sql_engine.h"
#include "tests/benchmarks/bench_registry.h"
#include "platform/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

QString Beside(const QString &name) { return QFileInfo(AppState().DatabasePath).absoluteDir().filePath(name); }

// Texts come from the built program folder; a box would mean the run failed.
void RunQuiet(const std::function<void()> &work)
{
    if (AppState().ProgramFolder.isEmpty())
        AppState().ProgramFolder = QStringLiteral(QUELLARO_PROGRAM_DIR);
    platform::ScriptedDialogs dialogs;
    work();
    if (!dialogs.messages().isEmpty())
        throw std::runtime_error(dialogs.messages().first().text.toStdString());
}

} // namespace

// Each run exports the whole file into a keyed copy and renames it over the file (a larger copy is
// thrown away, which costs the same).
QUELLARO_BENCHMARK(bench::Case("Compaction of the stock database", [] { RunQuiet([] { CompactDB(); }); })
                       .limits(0, 30000)
                       .repeat(1));

// A backup or the copy at exit: the file's bytes a chunk at a time, each under a read lock of its
// own, synced and renamed into place. The engine's figure is a plain file copy.
QUELLARO_BENCHMARK(bench::Case(
    "Backup or exit copy of the stock database", [] {
        RunQuiet([] {
            CopyDatabaseFile(AppState().DatabasePath, Beside(QStringLiteral("20260309Quellaro.dat")),
                             AppState().DatabasePassword);
        });
    },
    [](sqlite3 *) {
        const QString target = Beside(QStringLiteral("plain-copy.dat"));
        QFile::remove(target);
        QFile::copy(AppState().DatabasePath, target);
        QFile::remove(target);
    }).limits(0, 10000).repeat(3));

// The same bytes read under one read lock, as the copy does once a file keeps changing: the longest
// another workstation's save may then wait, well inside its busy timeout.
QUELLARO_BENCHMARK(bench::Case("Exit copy of the stock database under one lock", [] {
    const QString target = Beside(QStringLiteral("one-lock-copy.dat"));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the copy");
    auto c = db::Connection::open(AppState().DatabasePath, AppState().DatabasePassword);
    db::FileCopySteps steps;
    steps.restartsBeforeOneLock = 0;
    c->copyFile([&](qint64, const QByteArray &bytes) { out.write(bytes); }, steps);
    out.close();
    QFile::remove(target);
}).limits(0, 1000).repeat(3));
