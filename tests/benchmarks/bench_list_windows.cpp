// The long lists of the movement query and cancellation windows into the real list grid, shown:
// a year's stock-in and stock-out detail lists with their layout and total, and the cancellation
// windows' lists of a year and of the whole table, each painted once.
// Run: build/benchmarks/bench_list_windows [--db <stock database>] [--screenshot <png of the
// stock-in list>] (bench_all makes the default database; offscreen is fine, the picture wants a
// real display such as xvfb-run). Only reads the database.
#include "db/app_state.h"
#include "core/grid_binding.h"
#include "platform/list_grid.h"
#include "queries/movement_query.h"
#include "core/grid_layouts.h"
#include "stockout/cancel_search.h"
#include "movements/periods.h"
#include "tools/bench_db.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace queries;

namespace {

// The median of three runs after a warm-up.
double medianMs(const std::function<void()> &f)
{
    f();
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[1];
}

void report(const char *what, int rows, double ms, double asked)
{
    std::printf("%-46s %7d rows %9.1f ms  (asked <= %.0f ms) %s\n", what, rows, ms, asked,
                ms <= asked ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString path = QStringLiteral(QUELLARO_BENCH_DIR "/benchdb/") + QLatin1String(DatabaseFileName);
    QString screenshot;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--db"))
            path = args[i + 1];
        else if (args[i] == QLatin1String("--screenshot"))
            screenshot = args[i + 1];
    }
    const QString program = QStringLiteral(QUELLARO_PROGRAM_DIR);
    const QString password = ReadInstalledDatabasePassword(program);
    if (!QFileInfo::exists(path) || password.isEmpty()) {
        std::fprintf(stderr, "no benchmark database at %s (bench_all makes it)\n", qPrintable(path));
        return 1;
    }
    AppState().ProgramFolder = program;
    AppState().DatabasePath = path;
    AppState().DatabasePassword = password;

    platform::ListGrid grid;
    grid.resize(1200, 700);
    grid.show();
    QApplication::processEvents();

    const PeriodChoice year{PeriodPreset::ThisYear, QDate(2026, 1, 1), QDate(2026, 12, 31)};
    for (Movement m : {Movement::In, Movement::Out}) {
        const PreparedList list = *MovementQuery(m).Search(year, {}, false);
        const double ms = medianMs([&] {
            RunList(grid, list);
            QApplication::processEvents();
        });
        report(m == Movement::In ? "Stock-in query window: detail of one year" : "Stock-out query window: detail of one year",
               grid.Rows() - 1, ms, 1000);
        if (m == Movement::In && !screenshot.isEmpty() && !grid.grab().save(screenshot))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(screenshot));
    }
    for (MovementTable t : {MovementTable::In, MovementTable::Out}) {
        for (bool unlimited : {false, true}) {
            const std::optional<QString> period =
                GetPeriodFilter(MovementTableName(t), unlimited, QDate(2026, 1, 1), QDate(2026, 12, 31));
            const CancelStatement s = CancelPeriodSearch(t, *period, {}, CancelSortClause(t, true));
            const double ms = medianMs([&] {
                grid.SetRedraw(false);
                BindStatement(grid, s.Statement, s.Params);
                SetGridShow(t == MovementTable::In ? QStringLiteral("FrmProductIn_ShowLastIn")
                                                   : QStringLiteral("FrmProductOut_ShowLastOut"),
                            grid);
                QApplication::processEvents();
            });
            const char *what = t == MovementTable::In ? (unlimited ? "Cancel stock-in window: unlimited" : "Cancel stock-in window: a year")
                                                      : (unlimited ? "Cancel stock-out window: unlimited" : "Cancel stock-out window: a year");
            report(what, grid.Rows() - 1, ms, unlimited ? 10000 : 1000);
        }
    }
    return 0;
}
