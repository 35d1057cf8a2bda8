// The label window's statements on the benchmark database: a year of the label list, a note's and
// an invoice's look-up (run at every keystroke) and the two 1,200-day number lists.
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "db/jet_dialect.h"
#include "labels/label_query.h"
#include "movements/periods.h"
#include "tests/benchmarks/bench_registry.h"
#include "tests/benchmarks/text_grid.h"

using namespace labels;

namespace {
// Being defined above the registrations matters: objects at namespace scope in one file are
// initialised in the order they are written, and the statements below are built from this date. A
// fixed day also keeps their text the same on every run.
const QDate Today(2026, 12, 31);
}

// Only the statement text is handed on, without the query's Params, so a filter that needs bound
// values would not fit this form.
QUELLARO_BENCHMARK(bench::Query("Label list, one year",
                                PeriodQuery(BaseQuery(LabelKind::BarCode, true), bench::LastYear(QStringLiteral("TB_PRODUCT_IN")),
                                            {}, OrderClause(false))
                                    .Sql)
                       .limits(1.5, 1000)
                       .repeat(5));
// The x merely gets the statement built; the value bound to it comes from the lambda, which
// fetches the highest SerialNumber in the table. NumberLookup's result is dereferenced unchecked,
// so it must yield a query for this text.
QUELLARO_BENCHMARK(bench::Query("Label look-up of one note",
                                NumberLookup(BaseQuery(LabelKind::BarCode, true), NumberKind::SerialNumber,
                                             QStringLiteral("x"), OrderClause(false))
                                    ->Sql,
                                [] { return QVariantList{GetScalar(QStringLiteral("SELECT Max(SerialNumber) FROM TB_PRODUCT_IN"))}; })
                       .limits(1.5, 50));
QUELLARO_BENCHMARK(bench::Query("Label look-up of one invoice",
                                NumberLookup(BaseQuery(LabelKind::BarCode, true), NumberKind::InvoiceNumber,
                                             QStringLiteral("x"), OrderClause(false))
                                    ->Sql,
                                [] { return QVariantList{GetScalar(QStringLiteral("SELECT Max(InvoiceNumber) FROM TB_PRODUCT_IN"))}; })
                       .limits(1.5, 50));
QUELLARO_BENCHMARK(bench::Query("Label note-number list, 1200 days", ListStatement(LabelList::SerialNumber, Today))
                       .limits(1.5, 300));
QUELLARO_BENCHMARK(bench::Query("Label invoice list, 1200 days", ListStatement(LabelList::InvoiceNumber, Today))
                       .limits(1.5, 300));

// The "不限" list: every stock-in of ten years read and shown in the window's grid, as the window does.
namespace {
QString wholeTableStatement()
{
    // The true asks for the unlimited period, which is why both ends can be the same day.
    return PeriodQuery(BaseQuery(LabelKind::BarCode, true),
                       *GetPeriodFilter(QStringLiteral("TB_PRODUCT_IN"), true, Today, Today), {}, OrderClause(false))
        .Sql;
}
} // namespace
// The lambda is called on the spot, because planJet has to be set on a named Case before it is
// registered.
QUELLARO_BENCHMARK([] {
    const QString sql = wholeTableStatement();
    bench::Case c(
        "Label list, every year (whole table shown)",
        [sql] {
            // A new grid for each run, so every run fills an empty one.
            bench::TextGrid grid;
            Recordset &rs = OpenRecordset(sql);
            BindGrid(grid, rs);
            rs.Close();
        },
        [native = db::TranslateJet(sql)](sqlite3 *engine) { bench::RunOnEngine(engine, native); });
    c.planJet = sql;
    return c.wholeTable().limits(1.5, 5000).repeat(3);
}());
