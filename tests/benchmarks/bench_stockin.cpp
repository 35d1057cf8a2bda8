// Stock-in on the benchmark database: note numbers, the supplier proposal, booking a line in both
// schemes, the current note's listing and a year of the stock-in list. The bookings are made on
// the database's last day, so every run adds real lines to that day's note.
#include "db/app_state.h"
#include "db/data_access.h"
#include "movements/note_numbers.h"
#include "stockin/stock_in_booking.h"
#include "movements/stock_in_list.h"
#include "tests/benchmarks/bench_registry.h"

#include <stdexcept>

namespace {

const QDate Today(2026, 12, 31);

// A line of the reagent booked most often, from its usual supplier.
StockInLine line(bool storeCodes, int amount)
{
    static const QVariantList product = [] {
        const Recordset &rs = OpenRecordset(QStringLiteral(
            "SELECT TOP 1 ProductID, SupplierID FROM TB_PRODUCT_IN GROUP BY ProductID, SupplierID ORDER BY Count(*) DESC"));
        return QVariantList{rs.Fields(0), rs.Fields(1)};
    }();
    StockInLine l;
    l.Date = Today;
    static const QString note = NoteNumberText(GetSN(MovementTable::In, false, Today, 0));
    l.SerialNumber = note;
    l.SupplierID = product[1].toInt();
    l.InvoiceNumber = QStringLiteral("20261231");
    l.ProductID = product[0].toInt();
    l.Lot = QStringLiteral("20261201");
    l.ExpDate = Today.addYears(1);
    l.Amount = amount;
    l.UnitPrice = 128.5;
    l.Location = QStringLiteral("冷藏柜01");
    l.UserID = 3;
    l.CheckIn = QStringLiteral("合格");
    l.StoreCodeScheme = storeCodes;
    return l;
}

void book(bool storeCodes, int amount)
{
    const StockInLine l = line(storeCodes, amount);
    if (!BookStockInLine(l, Today).Ok)
        throw std::runtime_error("the booking failed");
}

} // namespace

QUELLARO_BENCHMARK(bench::Case("GetSN: current stock-in note number",
                               [] { GetSN(MovementTable::In, false, Today, 0); })
                       .limits(0, 5)
                       .repeat(51));
QUELLARO_BENCHMARK(bench::Case("GetSN: new stock-out note number", [] { GetSN(MovementTable::Out, true, Today, 0); })
                       .limits(0, 5)
                       .repeat(51));
QUELLARO_BENCHMARK(bench::Case("GetPreSupplier", [] { GetPreSupplier(); }).limits(0, 5).repeat(51));
QUELLARO_BENCHMARK(bench::Case("Current stock-in note listing",
                               [] { ListLastIn(GetSN(MovementTable::In, false, Today, 0)); })
                       .limits(0, 50)
                       .repeat(31));
QUELLARO_BENCHMARK(bench::Query("Stock-in list, one year",
                                ProductInListQuery + bench::LastYear(QStringLiteral("TB_PRODUCT_IN")) +
                                    QStringLiteral("ORDER BY TB_PRODUCT_IN.InID DESC"))
                       .limits(1.5, 1000)
                       .repeat(5));
QUELLARO_BENCHMARK(bench::Query("Stock-in lines of one note",
                                ProductInListQuery +
                                    QStringLiteral("AND TB_PRODUCT_IN.SerialNumber = ? ORDER BY TB_PRODUCT_IN.InID DESC"),
                                [] { return QVariantList{GetScalar(QStringLiteral("SELECT Max(SerialNumber) FROM TB_PRODUCT_IN"))}; }));
// Last: each run adds lines to the day's note, which the listings above would otherwise read.
QUELLARO_BENCHMARK(bench::Case("Stock-in line, barcode scheme", [] { book(false, 4); }).limits(0, 10).repeat(31));
QUELLARO_BENCHMARK(bench::Case("Stock-in line, 200 store-code units", [] { book(true, 200); }).limits(0, 50).repeat(15));
