// Runs every registered benchmark (bench_registry.h) on the benchmark database and prints one
// table: our median time, the engine's median time for the same final SQL, their ratio, the
// figure asked for, and the query plan of each statement.
// Run: bench_all [--db <stock database>] [--runs N] [--only <text in the operation>] [--smoke]
// Without --db it makes the default ten-year database once, in build/benchmarks/benchdb/.
// It exits 1 when a row missed what was asked. With --smoke (CTest's run on a small database) times
// and ratios are shown but not held against their figures: only a row that failed or reads a
// movement table whole counts, since a plan does not depend on the database's size.
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/db_lock.h"
#include "db/errors.h"
#include "db/jet_dialect.h"
#include "db/schema.h"
#include "db/sql_engine.h"
#include "tests/benchmarks/bench_registry.h"
#include "tools/bench_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Calls f runs + 1 times and leaves the first call out of the figures. runs must be at least 1,
// because the result is read from the list of timed calls. An exception from f passes straight
// through to the caller, so a failed benchmark gives no median.
double medianMs(const std::function<void()> &f, int runs)
{
    f(); // warm-up: page cache, key cache, lazily read parameters
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.append(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 21 runs this is index 10, the true middle; with an even count such as 4 it is index 2,
    // the slower of the two middle times.
    return ms[ms.size() / 2];
}

// The plan in short ("TB_PRODUCT_IN by TB_PRODUCT_IN_Date, TB_PRODUCT by key ..."), and whether a
// movement or stock table is read whole.
QString plan(sqlite3 *engine, const QString &jet, bool *scansMovements)
{
    // The prefix goes on after the translation, so the translator sees only the statement itself.
    // The engine explains the statement without running it, so its ? parameters can stay unbound.
    const QByteArray sql = "EXPLAIN QUERY PLAN " + db::TranslateJet(jet).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(engine, sql.constData(), sql.size(), &st, nullptr) != SQLITE_OK)
        return QStringLiteral("(no plan: %1)").arg(QString::fromUtf8(sqlite3_errmsg(engine)));
    // Group 1 is the verb, 2 the table, 3 the way in (empty without USING) and 4 the name of an
    // ordinary index. "SEARCH TABLE TB_PRODUCT_IN USING INDEX TB_PRODUCT_IN_Date (Date>?)" gives
    // SEARCH, TB_PRODUCT_IN, "INDEX TB_PRODUCT_IN_Date" and TB_PRODUCT_IN_Date.
    static const QRegularExpression step(
        QStringLiteral(R"(^(SCAN|SEARCH) TABLE (\w+)(?: AS \w+)?(?: USING (?:COVERING )?(INDEX (\w+)|INTEGER PRIMARY KEY|AUTOMATIC COVERING INDEX|AUTOMATIC INDEX))?)"));
    // Anchored at both ends, so TB_PRODUCT, whose name begins the same way, does not count as a
    // movement table.
    static const QRegularExpression movement(QStringLiteral("^TB_(PRODUCT_IN|PRODUCT_OUT|PRODUCT_SCRAP|INVENTORY)$"));
    QStringList parts;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Column 3 of a plan row is its description. The text is copied here because the engine's
        // pointer holds only until the next step.
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        const auto m = step.match(detail);
        if (!m.hasMatch()) {
            // Sorting for ORDER BY, GROUP BY or DISTINCT is reported in lines of this kind, which
            // name no table. Other lines that do not match the pattern are left out of the short
            // plan.
            if (detail.contains(QLatin1String("TEMP B-TREE")))
                parts.append(QStringLiteral("sort"));
            continue;
        }
        QString how;
        if (m.captured(1) == QLatin1String("SCAN") && m.captured(3).isEmpty()) {
            how = QStringLiteral("whole");
            if (movement.match(m.captured(2)).hasMatch())
                *scansMovements = true;
        } else if (!m.captured(4).isEmpty()) {
            // "all by X" is a walk along the entire index X, "by X" a search for part of it.
            how = (m.captured(1) == QLatin1String("SCAN") ? QStringLiteral("all by ") : QStringLiteral("by ")) + m.captured(4);
        } else if (m.captured(3).startsWith(QLatin1String("INTEGER"))) {
            how = QStringLiteral("by key");
        } else {
            // The engine fills a temporary index by reading the table first, so for a movement
            // table this counts like a whole read.
            how = QStringLiteral("by a temporary index");
            if (movement.match(m.captured(2)).hasMatch())
                *scansMovements = true;
        }
        parts.append(m.captured(2) + QLatin1Char(' ') + how);
    }
    sqlite3_finalize(st);
    return parts.join(QStringLiteral(", "));
}

// Three decimals below 10 ms keep short calls readable: 0.05 prints as 0.050, while 12.34 prints
// as 12.3.
QString number(double ms) { return ms < 10 ? QString::number(ms, 'f', 3) : QString::number(ms, 'f', 1); }

// Exit code 2 means the run could not be carried out, as against 1 for missed rows. It returns
// rather than exits, so that main's locals are still destroyed and the scratch folder goes with
// them.
int fail(const QString &message)
{
    std::fprintf(stderr, "bench_all: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString path, only, program = QStringLiteral(QUELLARO_PROGRAM_DIR);
    // 0 leaves each benchmark its own number of runs. A --runs value that is not a number also
    // becomes 0, and a negative one has the same effect.
    int runs = 0;
    bool smoke = false;
    const QStringList args = app.arguments();
    // An option that needs a value but stands last fails its i + 1 test and ends in the usage
    // message. When an option is repeated, the last value counts.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == QLatin1String("--program") && i + 1 < args.size())
            program = args[++i];
        else if (args[i] == QLatin1String("--smoke"))
            smoke = true;
        else
            return fail(QStringLiteral("usage: bench_all [--db <stock database>] [--runs N] [--only <text>] "
                                       "[--program <program folder>] [--smoke]"));
    }
    // Needed before the file is looked for, since the same password serves to make the default
    // database and to open it.
    const QString password = ReadInstalledDatabasePassword(program);
    if (password.isEmpty())
        return fail(QStringLiteral("no database password in %1").arg(InstalledPasswordFile(program)));

    if (path.isEmpty()) {
        path = QStringLiteral(QUELLARO_BENCH_DIR "/benchdb/") + QLatin1String(DatabaseFileName);
        if (!QFileInfo::exists(path)) {
            QDir().mkpath(QFileInfo(path).path());
            std::printf("Making the benchmark database %s ...\n", qPrintable(path));
            std::fflush(stdout);
            QElapsedTimer t;
            t.start();
            try {
                MakeBenchDatabase(path, password);
            } catch (const AppError &e) {
                return fail(QString::fromUtf8(e.what()));
            }
            std::printf("made in %.1f s, %.0f MB\n", t.elapsed() / 1000.0, QFileInfo(path).size() / 1048576.0);
        }
    } else if (!QFileInfo(path).isFile()) {
        return fail(QStringLiteral("the benchmark database %1 does not exist; make it with make_benchdb, or leave "
                                   "out --db to have it made").arg(path));
    }

    // Benchmarks may write (bookings, numbering): they run on a fresh copy, never on the file itself.
    QTemporaryDir scratch(QStringLiteral(QUELLARO_BENCH_DIR "/run-XXXXXX"));
    // The folder's name is unique to this run, so two runs at once do not share a copy. The folder
    // is removed when scratch is destroyed.
    const QString copy = scratch.filePath(QLatin1String(DatabaseFileName));
    if (!scratch.isValid() || !QFile::copy(path, copy))
        return fail(QStringLiteral("cannot copy %1 into %2").arg(path, scratch.path()));
    // From here path means the copy; original is kept for the messages, which should name the file
    // the user knows.
    const QString original = path;
    path = copy;

    // Declared after scratch, so it is destroyed first and the copy is closed before its folder is
    // removed.
    std::unique_ptr<db::Connection> engine;
    QString summary;
    try {
        engine = db::Connection::open(path, password);
        const db::ResultSet v = engine->queryNative(QStringLiteral("SELECT Ver FROM DB_VERSION"));
        // value() gives an empty text when the table has no row, so such a file is refused as
        // version "" instead of reading past the end.
        const QString version = v.rows.value(0).value(0).toString();
        if (version != QLatin1String("80"))
            return fail(QStringLiteral("%1 is a stock database of version \"%2\"; the benchmarks need version 80")
                            .arg(original, version));
        const db::ResultSet n = engine->queryNative(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM TB_PRODUCT), (SELECT COUNT(*) FROM TB_PRODUCT_IN), "
            "(SELECT COUNT(*) FROM TB_PRODUCT_OUT), (SELECT COUNT(*) FROM TB_PRODUCT_SCRAP), "
            "(SELECT COUNT(*) FROM TB_INVENTORY), (SELECT Min(Date) FROM TB_PRODUCT_IN), (SELECT Max(Date) FROM TB_PRODUCT_IN)"));
        const QVariantList r = n.rows.value(0);
        summary = QStringLiteral("%1 reagents, %2 stock-in, %3 stock-out, %4 scrap, %5 stock rows, %6 to %7")
                      .arg(r.value(0).toLongLong()).arg(r.value(1).toLongLong()).arg(r.value(2).toLongLong())
                      .arg(r.value(3).toLongLong()).arg(r.value(4).toLongLong())
                      .arg(r.value(5).toString().left(10), r.value(6).toString().left(10));
        // A file made before an index was added gets it as the program's start would give it, so the
        // figures are those of an up-to-date file.
        const auto indexCount = [&engine] {
            return engine->queryNative(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type = 'index'"))
                .rows.value(0).value(0).toLongLong();
        };
        // Taken before the indexes are added: the difference between the two counts is what gets
        // reported, so indexes the engine made by itself cancel out.
        const qint64 indexes = indexCount();
        QElapsedTimer t;
        t.start();
        schema::AddMissingIndexes(*engine);
        if (const qint64 added = indexCount() - indexes)
            std::printf("Added %lld missing indexes to the copy in %.1f s\n", added, t.elapsed() / 1000.0);
    } catch (const std::exception &e) {
        return fail(QStringLiteral("%1 is not a stock database readable with the installation's password (%2)")
                        .arg(original, QString::fromUtf8(e.what())));
    }
    // The benchmarks open their own connections from these two values, so both must be set before
    // the first one runs, and must point to the copy.
    AppState().DatabasePath = path;
    AppState().DatabasePassword = password;
    // As the program holds it from its start.
    HoldDatabaseLock(path);

    std::printf("Benchmark database %s (run on a copy): %s\n\n", qPrintable(original), qPrintable(summary));
    // The column widths here must stay the same as those in the row's format below.
    std::printf("%-48s %10s %10s %7s  %-16s %-6s %s\n", "operation", "ours ms", "engine ms", "ratio", "asked",
                "result", "plan");
    int ran = 0, missed = 0;
    for (const bench::Case &c : bench::Registered()) {
        if (!only.isEmpty() && !c.operation.contains(only, Qt::CaseInsensitive))
            continue;
        ++ran;
        const int n = runs > 0 ? runs : c.runs;
        QString ours = QStringLiteral("-"), base = QStringLiteral("-"), ratio = QStringLiteral("-"), planText, verdict;
        QStringList problems;
        // Each benchmark has its own try, so one failure does not stop the rest. Figures found
        // before the exception stay in the row, and the others remain "-".
        try {
            const double o = medianMs(c.ours, n);
            ours = number(o);
            // A limit of 0 means none was set. A time exactly on the limit passes.
            if (!smoke && c.maxMs > 0 && o > c.maxMs)
                problems.append(QStringLiteral("time"));
            if (c.engine) {
                sqlite3 *h = engine->handle();
                const double e = medianMs([&] { c.engine(h); }, n);
                base = number(e);
                ratio = QString::number(o / e, 'f', 2) + QStringLiteral("x");
                // Compared unrounded: 3.008 ms against 2 ms with a limit of 1.5 misses, although
                // the row shows 1.50x.
                if (!smoke && c.maxRatio > 0 && o > c.maxRatio * e)
                    problems.append(QStringLiteral("ratio"));
            }
            if (!c.planJet.isEmpty()) {
                // Starts false for each benchmark, because plan() only ever sets it to true.
                bool scans = false;
                planText = plan(engine->handle(), c.planJet, &scans);
                if (scans && !c.readsWhole)
                    problems.append(QStringLiteral("scan"));
            }
        } catch (const std::exception &e) {
            problems.append(QStringLiteral("failed: ") + QString::fromUtf8(e.what()));
        }
        QStringList asked;
        if (c.maxRatio > 0 && c.engine)
            asked.append(QStringLiteral("<=%1x").arg(c.maxRatio));
        if (c.maxMs > 0)
            asked.append(QStringLiteral("<=%1 ms").arg(c.maxMs));
        verdict = problems.isEmpty() ? QStringLiteral("ok") : problems.join(QLatin1Char(','));
        // Counts rows, not problems: a row with "time,ratio" adds one.
        if (!problems.isEmpty())
            ++missed;
        std::printf("%-48s %10s %10s %7s  %-16s %-6s %s\n", qPrintable(c.operation), qPrintable(ours), qPrintable(base),
                    qPrintable(ratio), qPrintable(asked.join(QLatin1Char(' '))), qPrintable(verdict),
                    qPrintable(planText));
        // Shows each row as soon as it is finished, even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    // Closes the application's own connections before main returns and the scratch folder is
    // removed.
    CloseAll();
    // A --only text that matches nothing ends as an error, so a mistyped name does not pass as a
    // run with no misses.
    if (ran == 0)
        return fail(QStringLiteral("no benchmark's operation contains \"%1\"").arg(only));
    std::printf("\n%d rows, %d missed%s\n", ran, missed, smoke ? " (smoke run: times and ratios not held)" : "");
    return missed ? 1 : 0;
}
