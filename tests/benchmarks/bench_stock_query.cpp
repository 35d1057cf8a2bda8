// The stock query and the alert window on the laboratory's ten years: the detail and summary lists
// of all stock (answered, bound, marked and totalled), the two stock-level lists, the alert
// window's whole fill and one type-ahead keystroke.
#include "queries/stock_query.h"
#include "tests/benchmarks/bench_registry.h"
#include "tests/benchmarks/text_grid.h"

using namespace queries;

namespace {

const QDate Today(2026, 12, 31);
constexpr int DaysAhead = 30;

void allStock(StockKind kind)
{
    bench::TextGrid g;
    RunStockList(g, kind, StockListStatement(kind), Today, DaysAhead);
}

void level(StockLevel l)
{
    bench::TextGrid g;
    ShowStockLevel(g, l);
}

// What the alert window's ShowGrid runs: two detail lists and the two stock-level lists.
void alertFill()
{
    bench::TextGrid expired, expiring;
    for (auto [grid, condition] : {std::pair{&expired, ExpiredCondition(Today)},
                                   std::pair{&expiring, ExpiringCondition(Today, DaysAhead)}}) {
        const StockStatement s = StockListStatement(StockKind::Detail, condition);
        RunStockList(*grid, StockKind::Detail, s, Today, DaysAhead);
    }
    level(StockLevel::Low);
    level(StockLevel::High);
}

// One keystroke in the reagent box: the code statement, then the list (a single letter matches
// most reagents, the slowest case).
void keystroke()
{
    bench::TextGrid g;
    const StockStatement s = ChooseFilterStatement(StockKind::Detail, StockFilter::Product, QStringLiteral("a"));
    RunStockList(g, StockKind::Detail, s, Today, DaysAhead);
}

} // namespace

QUELLARO_BENCHMARK(bench::Case("Stock query: detail list of all stock", [] { allStock(StockKind::Detail); })
                       .limits(0, 1000)
                       .repeat(3));
QUELLARO_BENCHMARK(bench::Case("Stock query: summary list of all stock", [] { allStock(StockKind::Summary); })
                       .limits(0, 1000)
                       .repeat(3));
QUELLARO_BENCHMARK(bench::Case("Stock query: low-stock list", [] { level(StockLevel::Low); }).limits(0, 500));
QUELLARO_BENCHMARK(bench::Case("Stock query: high-stock list", [] { level(StockLevel::High); }).limits(0, 500));
QUELLARO_BENCHMARK(bench::Case("Alert window: whole fill", alertFill).limits(0, 1000).repeat(3));
QUELLARO_BENCHMARK(bench::Case("Stock query: one type-ahead keystroke", keystroke).limits(0, 200));
