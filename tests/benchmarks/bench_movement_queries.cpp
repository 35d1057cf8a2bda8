// The movement query windows on the laboratory's ten years: each detail and summary list of one
// year run, bound and totalled as the windows do, the unlimited stock-in list, the cancelled
// records, a note- or invoice-number keystroke and the first drop-down of the number lists.
#include "db/data_access.h"
#include "db/jet_dialect.h"
#include "queries/movement_query.h"
#include "tests/benchmarks/bench_registry.h"
#include "tests/benchmarks/text_grid.h"

#include <memory>

using namespace queries;

namespace {

// The benchmark laboratory's last day stands for the start-up date.
const QDate Today(2026, 12, 31);
const PeriodChoice Year2026{PeriodPreset::ThisYear, QDate(2026, 1, 1), QDate(2026, 12, 31)};
const PeriodChoice Everything{PeriodPreset::Unlimited, QDate(2026, 12, 31), QDate(2026, 12, 31)};

// A list run into a grid of texts against the engine reading the same final SQL.
bench::Case listCase(const QString &operation, const std::function<PreparedList()> &make, double maxMs)
{
    auto list = std::make_shared<PreparedList>(make());
    auto finalSql = std::make_shared<QString>(db::TranslateJet(list->statement));
    bench::Case c(
        operation,
        [list] {
            bench::TextGrid g;
            RunList(g, *list);
        },
        [list, finalSql](sqlite3 *engine) { bench::RunOnEngine(engine, *finalSql, list->params); });
    c.planJet = list->statement;
    // Binding every cell as display text and totalling the money column come on top of the read.
    return c.limits(1.5, maxMs);
}

bench::Case searchCase(const QString &operation, Movement m, bool summary, const PeriodChoice &period, double maxMs)
{
    return listCase(operation, [=] { return *MovementQuery(m).Search(period, {}, summary); }, maxMs);
}

// One keystroke of a lookup: the newest number of the kind, looked up as the detail list.
bench::Case lookupCase(const QString &operation, Movement m, NumberBox box, const QString &column)
{
    const QString table = TraitsOf(m).table;
    auto number = std::make_shared<QString>();
    auto statement = [m, box, number, table, column] {
        if (number->isEmpty())
            *number = GetScalar(QStringLiteral("SELECT Max(%1) FROM %2 WHERE Date >= #12-01-2026#").arg(column, table));
        return *MovementQuery(m).Lookup(box, *number, false);
    };
    bench::Case c(
        operation,
        [statement] {
            bench::TextGrid g;
            RunList(g, statement());
        },
        [statement](sqlite3 *engine) {
            const PreparedList l = statement();
            bench::RunOnEngine(engine, db::TranslateJet(l.statement), l.params);
        });
    c.planJet = MovementQuery(m).Lookup(box, QStringLiteral("1"), false)->statement;
    return c.limits(3, 100);
}

// The first drop-down of a number list: every number of the last 1,200 days.
bench::Case numberListCase(const QString &operation, Movement m, NumberBox box)
{
    const QString statement = MovementQuery(m).NumberListStatement(box, Today);
    bench::Case c(
        operation, [statement] { ComboItems(statement, false); },
        [statement](sqlite3 *engine) { bench::RunOnEngine(engine, db::TranslateJet(statement)); });
    c.planJet = statement;
    return c.limits(1.5, 500);
}

} // namespace

QUELLARO_BENCHMARK(searchCase("Stock-in query: detail of one year", Movement::In, false, Year2026, 1000));
QUELLARO_BENCHMARK(searchCase("Stock-in query: summary of one year", Movement::In, true, Year2026, 1000));
QUELLARO_BENCHMARK(searchCase("Stock-out query: detail of one year", Movement::Out, false, Year2026, 1000));
QUELLARO_BENCHMARK(searchCase("Stock-out query: summary of one year", Movement::Out, true, Year2026, 1000));
QUELLARO_BENCHMARK(searchCase("Scrap query: detail of one year", Movement::Scrap, false, Year2026, 1000));
QUELLARO_BENCHMARK(searchCase("Scrap query: summary of one year", Movement::Scrap, true, Year2026, 1000));
QUELLARO_BENCHMARK(searchCase("Stock-in query: unlimited detail", Movement::In, false, Everything, 5000)
                       .wholeTable()
                       .repeat(3));
QUELLARO_BENCHMARK(listCase("Cancelled stock-in of one year", [] { return *CancelledList(Movement::In, Year2026); }, 1000));
QUELLARO_BENCHMARK(listCase("Cancelled stock-out of one year", [] { return *CancelledList(Movement::Out, Year2026); }, 1000));
QUELLARO_BENCHMARK(listCase("Cancelled scrap of one year", [] { return *CancelledList(Movement::Scrap, Year2026); }, 1000));
QUELLARO_BENCHMARK(lookupCase("Stock-in query: note-number keystroke", Movement::In, NumberBox::Note,
                              QStringLiteral("SerialNumber")));
QUELLARO_BENCHMARK(lookupCase("Stock-in query: invoice-number keystroke", Movement::In, NumberBox::Invoice,
                              QStringLiteral("InvoiceNumber")));
QUELLARO_BENCHMARK(lookupCase("Stock-out query: note-number keystroke", Movement::Out, NumberBox::Note,
                              QStringLiteral("SerialNumber")));
QUELLARO_BENCHMARK(numberListCase("Stock-in query: note-number list", Movement::In, NumberBox::Note));
QUELLARO_BENCHMARK(numberListCase("Stock-in query: invoice-number list", Movement::In, NumberBox::Invoice));
QUELLARO_BENCHMARK(numberListCase("Stock-out query: note-number list", Movement::Out, NumberBox::Note));
QUELLARO_BENCHMARK(numberListCase("Scrap query: note-number list", Movement::Scrap, NumberBox::Note));
