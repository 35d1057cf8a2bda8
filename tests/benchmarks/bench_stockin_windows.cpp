// What the stock-in windows run per keystroke and at opening on the benchmark database: the
// reagent and supplier type-ahead, the prefill from a reagent's newest stock-in, the window's first
// queries, and the invoice-number change's number list and note listing.
#include "catalogue/reference_lists.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/menu_lists.h"
#include "stockin/invoice_change.h"
#include "movements/note_numbers.h"
#include "movements/stock_in_list.h"
#include "stockin/stock_in_lookup.h"
#include "tests/benchmarks/bench_registry.h"

#include <stdexcept>

namespace {

const QDate Today(2026, 12, 31);

// The reagent booked most often, with its code and barcode.
struct Reagent {
    qint32 id = 0;
    QString code, barcode;
};
const Reagent &Busiest()
{
    // Queried on the first call and kept. The first case to ask for the reagent therefore carries
    // this query in its first run, and later runs measure their own work alone. The inner join
    // guarantees that the reagent has at least one stock-in.
    static const Reagent r = [] {
        const Recordset &rs = OpenRecordset(QStringLiteral(
            "SELECT TOP 1 TB_PRODUCT.ProductID, TB_PRODUCT.Code, TB_PRODUCT.Barcode FROM TB_PRODUCT INNER JOIN "
            "TB_PRODUCT_IN ON TB_PRODUCT.ProductID=TB_PRODUCT_IN.ProductID GROUP BY TB_PRODUCT.ProductID, "
            "TB_PRODUCT.Code, TB_PRODUCT.Barcode ORDER BY Count(*) DESC"));
        return Reagent{rs.Fields(0).toInt(), rs.Text(1), rs.Text(2)};
    }();
    return r;
}

// The rows themselves are not used. A result that tests false ends the case with an error, so that
// a search that was not carried out does not count as a fast one.
void search(const QString &text, const QString &method)
{
    if (!SearchProductRows(text, method))
        throw std::runtime_error("no search");
}

} // namespace

// The text comes from a real code, so the search has something to find. The three reagent cases
// pass the same method and differ in the text alone.
QUELLARO_BENCHMARK(bench::Case("Reagent type-ahead, two letters of a code",
                               [] { search(Busiest().code.left(2), QStringLiteral("0")); })
                       .limits(0, 100)
                       .repeat(21));
QUELLARO_BENCHMARK(bench::Case("Reagent type-ahead, a name (no code matches)",
                               [] { search(QStringLiteral("测定"), QStringLiteral("0")); })
                       .limits(0, 100)
                       .repeat(21));
// left(8) gives the whole barcode when it is shorter than eight digits.
QUELLARO_BENCHMARK(bench::Case("Reagent type-ahead, eight digits of a barcode",
                               [] { search(Busiest().barcode.left(8), QStringLiteral("0")); })
                       .limits(0, 100)
                       .repeat(21));
// The result of FindReferenceList is dereferenced at once, so the name has to be that of an
// existing list.
QUELLARO_BENCHMARK(bench::Case("Supplier type-ahead",
                               [] { SearchReferenceRows(*FindReferenceList(QStringLiteral("FrmSetSupplier")), QStringLiteral("yy")); })
                       .limits(0, 100)
                       .repeat(21));
QUELLARO_BENCHMARK(bench::Case("Prefill from a reagent's newest stock-in",
                               [] {
                                   // The busiest reagent has been booked in at least once, so a
                                   // missing prefill is an error and not an empty case.
                                   if (!GetProductPrefill(Busiest().id))
                                       throw std::runtime_error("no prefill");
                               })
                       .limits(0, 5)
                       .repeat(51));
QUELLARO_BENCHMARK(bench::Case("Reagents of a supplier (quick list)",
                               [] {
                                   // The list is asked for by the supplier's name, not by its id.
                                   // The name is looked up inside the case, so each run measures
                                   // that small query too.
                                   ProductsOfSupplierRows(GetScalar(QStringLiteral(
                                                              "SELECT TOP 1 Supplier FROM TB_SUPPLIER ORDER BY SupplierID")),
                                                          Today);
                               })
                       .limits(0, 300)
                       .repeat(7));
QUELLARO_BENCHMARK(bench::Case("Stock-in window's first queries",
                               [] {
                                   // This sets the program-wide start date, and it stays set after
                                   // the case. Code that depends on another day has to set its own
                                   // before it runs.
                                   AppState().StartDate = Today;
                                   SupplierMenuItems();
                                   CategoryMenuItems();
                                   // The number is read once and passed on to the listing, so the
                                   // note listed is the one GetSN gave.
                                   const qint64 sn = GetSN(MovementTable::In, false, Today, 0);
                                   GetPreSupplier();
                                   ListLastIn(sn);
                               })
                       .limits(0, 300)
                       .repeat(7));
// NoteNumberListStatement only supplies the statement for the day; ComboItems turns it into the
// list's entries.
QUELLARO_BENCHMARK(bench::Case("Invoice change: the note number list",
                               [] { ComboItems(NoteNumberListStatement(Today), false); })
                       .limits(0, 300)
                       .repeat(7));
QUELLARO_BENCHMARK(bench::Case("Invoice change: one note's lines",
                               [] {
                                   // Takes the highest note number in the table at each run, so
                                   // stock-ins booked by other benchmarks can change which note is
                                   // listed and how many lines it has. The lookup is part of the
                                   // measured time.
                                   ListInvoiceNote(GetScalar(QStringLiteral("SELECT Max(SerialNumber) FROM TB_PRODUCT_IN")));
                               })
                       .limits(0, 100)
                       .repeat(21));
