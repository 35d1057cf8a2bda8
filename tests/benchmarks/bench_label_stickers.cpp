// The label window's list and stickers on the benchmark database: a year of stock-ins bound to the
// list grid with its layout, select all with the count, and 1,000 stickers to the PDF printer.
// Run: build/benchmarks/bench_label_stickers [--db <stock database>] (bench_all makes the default
// database; offscreen is fine)
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "labels/label_query.h"
#include "labels/label_rows.h"
#include "labels/sticker_print.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "core/grid_layouts.h"
#include "tools/bench_db.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace labels;

namespace {

double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void report(const char *what, double ms, double asked)
{
    std::printf("%-52s %9.1f ms  (asked <= %.0f ms) %s\n", what, ms, asked, ms <= asked ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString path = QStringLiteral(QUELLARO_BENCH_DIR "/benchdb/") + QLatin1String(DatabaseFileName);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--db"))
        path = args[2];
    const QString password = ReadInstalledDatabasePassword(QStringLiteral(QUELLARO_PROGRAM_DIR));
    if (!QFileInfo::exists(path) || password.isEmpty()) {
        std::fprintf(stderr, "no benchmark database at %s (bench_all makes it)\n", qPrintable(path));
        return 1;
    }
    QTemporaryDir program;
    AppState().ProgramFolder = program.path();
    AppState().DatabasePath = path;
    AppState().DatabasePassword = password;

    platform::ListGrid grid;
    const LabelQuery year = PeriodQuery(BaseQuery(LabelKind::BarCode, false),
                                        QStringLiteral("AND TB_PRODUCT_IN.Date Between #01-01-2026# And #12-31-2026# "),
                                        {}, OrderClause(false));
    OpenRecordset(year.Sql, year.Params).Close(); // warm the cache, as a second query would find it
    const double query = timed([&] {
        Recordset &rs = OpenRecordset(year.Sql, year.Params);
        BindGrid(grid, rs);
        rs.Close();
        SetGridShow(LayoutKey(LabelKind::BarCode), grid);
        CountPrintPapers(grid);
    });
    std::printf("one year: %d rows\n", grid.Rows() - 1);
    report("Label list, one year, queried, bound and counted", query, 1000);
    const double selectAll = timed([&] {
        SetAllTicks(grid, true);
        CountPrintPapers(grid);
    });
    report("Select all and the count", selectAll, 100);

    // 1,000 stickers: the first rows with a valid code, copies raised to make up the run.
    QList<PlannedRow> rows = PlanPrintRun(grid);
    if (rows.isEmpty()) {
        std::fprintf(stderr, "no row of the year has a valid EAN-13\n");
        return 1;
    }
    QList<PlannedRow> run;
    for (int i = 0; i < 100; ++i) {
        PlannedRow r = rows[i % rows.size()];
        r.Copies = QStringLiteral("10");
        run << r;
    }
    platform::SetCurrentPrinter(platform::PdfPrinterName());
    QString pdf;
    const double print = timed([&] { pdf = PrintStickers(LabelKind::BarCode, run); });
    report("1,000 stickers to the PDF printer", print, 10000);
    std::printf("PDF %.1f MB\n", QFileInfo(pdf).size() / 1048576.0);
    return 0;
}
