// The reagent ledger on the laboratory's ten years: the overview, the stock-take of every reagent
// and the department and claimant lists, each over the last year.
#include "db/data_access.h"
#include "queries/ledger.h"
#include "tests/benchmarks/bench_registry.h"
#include "tests/benchmarks/text_grid.h"

namespace {

// Both ends are written out, so the figures cover the same year whatever day the benchmark is run.
const queries::Period Year2026{QDate(2026, 1, 1), QDate(2026, 12, 31)};

void overview()
{
    // A new grid for each run keeps rows of the previous listing out of the timing.
    bench::TextGrid g;
    queries::ShowOverview(g, Year2026);
}

void stockTake()
{
    bench::TextGrid g;
    queries::ShowStockTake(g, queries::AllCategoriesCaption(), Year2026);
}

} // namespace

// These two cases have no engine side to compare with, so the ratio is 0 and only the milliseconds
// are limited.
QUELLARO_BENCHMARK(bench::Case("Ledger: overview of one year", overview).limits(0, 500));
QUELLARO_BENCHMARK(bench::Case("Ledger: stock-take of every reagent over one year", stockTake).limits(0, 2000).repeat(3));
// A Query also runs its translation on the engine: ours may take at most 1.5 times as long, and at
// most 500 ms. The statement is built when the cases are made, not during static initialisation.
QUELLARO_BENCHMARK(bench::Query("Ledger: stock-out by department, one year",
                                queries::ClaimListStatement(queries::ClaimList::OutByDepartment, Year2026))
                       .limits(1.5, 500));
QUELLARO_BENCHMARK(bench::Query("Ledger: scrap by department, one year",
                                queries::ClaimListStatement(queries::ClaimList::ScrapByDepartment, Year2026))
                       .limits(1.5, 500));
QUELLARO_BENCHMARK(bench::Query("Ledger: stock-out by claimant, one year",
                                queries::ClaimListStatement(queries::ClaimList::OutByClaimant, Year2026))
                       .limits(1.5, 500));
QUELLARO_BENCHMARK(bench::Query("Ledger: scrap by claimant, one year",
                                queries::ClaimListStatement(queries::ClaimList::ScrapByClaimant, Year2026))
                       .limits(1.5, 500));
