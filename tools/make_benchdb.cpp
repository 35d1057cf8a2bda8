// Makes the benchmark laboratory's stock database (see bench_db.h), keyed with the installation's
// database password.
// Run: make_benchdb [--scale F] [--seed N] [--program <program folder>] <new file>
#include "db/app_state.h"
#include "db/errors.h"
#include "tools/bench_db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

// Exit status is 0 when the database was made, 2 when the command line is unusable and 1 when an
// AppError stopped the work.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDbOptions options;
    QString program = QStringLiteral(QUELLARO_PROGRAM_DIR), target;
    const QStringList args = app.arguments();
    bool ok = true;
    // A failed number conversion clears ok and ends the loop. An option given last without its
    // value fails the i + 1 test, falls through to the final else and is refused, as is a second
    // file name.
    for (int i = 1; i < args.size() && ok; ++i) {
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            options.scale = args[++i].toDouble(&ok);
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            options.seed = args[++i].toULongLong(&ok);
        else if (args[i] == QLatin1String("--program") && i + 1 < args.size())
            program = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && target.isEmpty())
            target = args[i];
        else
            ok = false;
    }
    // Only the form of the arguments is checked here; a well-formed scale such as 5 passes and is
    // refused by MakeBenchDatabase with an AppError.
    if (!ok || target.isEmpty()) {
        std::fprintf(stderr, "usage: make_benchdb [--scale F] [--seed N] [--program <program folder>] <new file>\n"
                             "  F above 0 and at most %g; 1 (default) is ten years of 3,000 reagents\n",
                     MaxBenchScale);
        return 2;
    }
    try {
        const QString password = ReadInstalledDatabasePassword(program);
        if (password.isEmpty())
            throw AppError(1, QStringLiteral("No database password in %1").arg(InstalledPasswordFile(program)));
        // Started after the password is read, so the reported seconds cover only the making of the
        // database.
        QElapsedTimer t;
        t.start();
        const BenchDbCounts n = MakeBenchDatabase(target, password, options);
        // qint64 is long long, which %lld needs. The qPrintable temporaries live until the whole
        // call ends, so their pointers stay valid while printing.
        std::printf("%s: %s to %s, %lld reagents, %lld stock-in, %lld stock-out, %lld scrap, %lld stock rows,\n"
                    "  %lld orders with %lld lines, %lld fridge rows; %.1f s, %.0f MB\n",
                    qPrintable(target), qPrintable(n.first.toString(Qt::ISODate)),
                    qPrintable(n.last.toString(Qt::ISODate)), n.products, n.stockIn, n.stockOut, n.scrap, n.inventory,
                    n.orders, n.orderItems, n.fridgeRows, t.elapsed() / 1000.0,
                    QFileInfo(target).size() / 1048576.0);
    } catch (const AppError &e) {
        std::fprintf(stderr, "make_benchdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
