// Stock-out and scrap on the benchmark database: a year of each list, a note's lines, the whole
// stock, and the lot search that runs on every keystroke of the reagent field.
#include "db/data_access.h"
#include "db/jet_dialect.h"
#include "stockout/lot_search.h"
#include "movements/out_queries.h"
#include "tests/benchmarks/bench_registry.h"

#include <memory>
#include <optional>

namespace {

// Wraps the value in a list of one, to match the single question mark in the note queries. The
// callers pass it inside a lambda, so the query waits until the parameters are needed and does not
// run while the benchmarks are being registered.
QVariantList largest(const char *sql) { return {GetScalar(QString::fromLatin1(sql))}; }

// The search as typed: its plan and queries, the second in place of the first when that lists
// nothing. The engine runs the same queries.
bench::Case search(const char *operation, std::function<QString()> typed, const char *method)
{
    // Shared by the two callables of the case through a shared_ptr, so both search for the same
    // text. finalSql[i] is the translated form of plan->Queries[i] and takes its parameters from
    // there.
    struct State {
        std::optional<QString> text; // read once, when the database is open
        std::optional<LotSearchPlan> plan;
        QStringList finalSql;
    };
    auto state = std::make_shared<State>();
    // typed may itself query the database, as the store-code case does, so its answer is kept
    // after the first call.
    auto text = [state, typed] {
        if (!state->text)
            state->text = typed();
        return *state->text;
    };
    // The program's side plans the search anew on every run, as a keystroke would. The engine's
    // side keeps its plan and translated statements, so after its first run it measures the
    // queries alone.
    return bench::Case(
               QString::fromUtf8(operation),
               [text, method] { RunLotSearch(PlanLotSearch(MovementKind::Out, text(), QString::fromLatin1(method), true)); },
               [state, text, method](sqlite3 *engine) {
                   if (!state->plan) {
                       state->plan = PlanLotSearch(MovementKind::Out, text(), QString::fromLatin1(method), true);
                       for (const LotQuery &q : state->plan->Queries)
                           state->finalSql.append(db::TranslateJet(q.Statement));
                   }
                   // Stops at the first query that gives rows. If query 0 gives none, query 1
                   // runs; if query 0 gives three, query 1 is skipped, as in the program's search.
                   for (int i = 0; i < state->finalSql.size(); ++i)
                       if (bench::RunOnEngine(engine, state->finalSql[i], state->plan->Queries[i].Params) > 0)
                           break;
               })
        .limits(1.5, 100);
}

} // namespace

// The pieces are joined with nothing between them, so the list query and the year's condition each
// have to end in a way that lets the next piece follow.
QUELLARO_BENCHMARK(bench::Query("Stock-out list, one year",
                                ProductOutListQuery + bench::LastYear(QStringLiteral("TB_PRODUCT_OUT")) +
                                    QStringLiteral("ORDER BY TB_PRODUCT_OUT.OutID DESC"))
                       .limits(1.5, 1000)
                       .repeat(5));
QUELLARO_BENCHMARK(bench::Query("Scrap list, one year",
                                ProductScrapListQuery + bench::LastYear(QStringLiteral("TB_PRODUCT_SCRAP")) +
                                    QStringLiteral("ORDER BY TB_PRODUCT_SCRAP.ScrapID DESC"))
                       .limits(1.5, 1000)
                       .repeat(5));
QUELLARO_BENCHMARK(bench::Query("Lot list, all stock", LotListQuery + LotListOrder).wholeTable().limits(1.5, 1000).repeat(5));
// The added text starts with AND, so the list query must already end inside a WHERE clause. The
// parameter is the highest note number in the table.
QUELLARO_BENCHMARK(bench::Query("Stock-out lines of one note",
                                ProductOutListQuery +
                                    QStringLiteral("AND TB_PRODUCT_OUT.SerialNumber = ? ORDER BY TB_PRODUCT_OUT.OutID DESC"),
                                [] { return largest("SELECT Max(SerialNumber) FROM TB_PRODUCT_OUT"); }));
QUELLARO_BENCHMARK(bench::Query("Scrap lines of one note",
                                ProductScrapListQuery +
                                    QStringLiteral("AND TB_PRODUCT_SCRAP.SerialNumber = ? ORDER BY TB_PRODUCT_SCRAP.ScrapID DESC"),
                                [] { return largest("SELECT Max(SerialNumber) FROM TB_PRODUCT_SCRAP"); }));
QUELLARO_BENCHMARK(search("Lot search, a mnemonic code typed", [] { return QStringLiteral("GAX"); }, "0"));
QUELLARO_BENCHMARK(search("Lot search, part of a name typed", [] { return QStringLiteral("葡萄糖"); }, "3"));
// The join with TB_INVENTORY limits the choice to stock-ins that have a stock row, so the code
// scanned belongs to a lot the search can find. Max passes over stock-ins whose StoreCode is null.
QUELLARO_BENCHMARK(search(
    "Lot search, a store code scanned",
    [] {
        return GetScalar(QStringLiteral("SELECT Max(TB_PRODUCT_IN.StoreCode) FROM TB_PRODUCT_IN INNER JOIN TB_INVENTORY "
                                        "ON TB_PRODUCT_IN.InID = TB_INVENTORY.InID"));
    },
    "0"));
