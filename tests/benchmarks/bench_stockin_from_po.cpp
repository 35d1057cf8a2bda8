// Stock-in from purchase orders on the ten-year laboratory, with 5,000 approved orders of four
// items added to the copy and one approved order of 200 items of the reagents booked most: the
// order list with maker and approver names, opening the big order with each reagent's newest lot,
// a run of 50 barcode rows and a store-code row of 200 units. Bookings go to the last day's note.
// A smaller laboratory (the smoke run's) has fewer reagents: the big order then holds every reagent
// booked, and the run and the store-code row take what it holds.
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_layouts.h"
#include "movements/note_numbers.h"
#include "stockin/po_stock_in.h"
#include "tests/benchmarks/bench_registry.h"
#include "tests/benchmarks/text_grid.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The orders are spread backwards from this day and the bookings are made on it, so both move
// together if it changes.
const QDate Today(2026, 12, 31);
// Asked of the query as TOP 200 and so the upper bound of the big order's size; code that indexes
// the order goes by the real list sizes instead.
constexpr int kBigOrderItems = 200;
constexpr int kRunRows = 50;
// The run takes indexes 0 to 49, so 60 lies outside it whenever the big order has at least 61
// items.
constexpr int kStoreCodeItem = 60; // an item the run of barcode rows leaves alone

// bigItems and bigProducts run in parallel: the same index gives an order line's ItemID and the
// ProductID on that line. Whatever adds to one list has to add to the other.
struct Orders {
    qint32 bigOrder = 0;
    QList<qint32> bigItems;
    QList<qint32> bigProducts;
    qint32 supplier = 0;
};

// Made once, in one transaction, on the benchmark's copy of the database.
const Orders &orders()
{
    // The static runs this block on the first call and hands back the same ids afterwards, so the
    // inserts are not repeated by later runs. If it throws, the static stays unset and the next
    // call starts the block again.
    static const Orders o = [] {
        Orders made;
        db::Connection &c = StockConnection();
        const db::ResultSet users = c.query(QStringLiteral("SELECT Min(UserID), Max(UserID) FROM TB_USER"));
        const QVariant maker = users.rows.value(0).value(0), approver = users.rows.value(0).value(1);
        const db::ResultSet products = c.query(QStringLiteral(
            "SELECT TOP %1 ProductID, Max(SupplierID) FROM TB_PRODUCT_IN GROUP BY ProductID ORDER BY Count(*) DESC")
                                                       .arg(kBigOrderItems));
        if (products.rows.isEmpty())
            throw std::runtime_error("no reagent was booked");
        // The number of reagents found, which may be below 200. It is the divisor of the item
        // loop's remainder, so the check for an empty result has to come before it.
        const qsizetype n = products.rows.size();
        // The supplier of the most booked reagent stands for every line booked from the big order,
        // whichever reagent the line holds.
        made.supplier = products.rows.first().value(1).toInt();
        db::Transaction tx(c);
        // On an empty table Max gives null, which toInt turns into 0, so numbering starts at 1.
        // Both counters are raised before use and so continue after the highest existing id.
        qint32 poid = c.query(QStringLiteral("SELECT Max(POID) FROM TB_PURCHASEORDER")).rows.value(0).value(0).toInt();
        qint32 item = c.query(QStringLiteral("SELECT Max(ItemID) FROM TB_PURCHASEORDER_ITEM")).rows.value(0).value(0).toInt();
        const QString order = QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID, [Check], "
                                             "Check_UserID, CheckDate) VALUES (?, ?, ?, ?, True, ?, ?)");
        const QString line = QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Amount, UnitPrice, "
                                            "HaveInAmount) VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < 5000; ++i) {
            // Integer division spreads the orders evenly over 3650 days: i = 0 falls 3650 days
            // before Today, i = 2500 falls 1825 days before, and i = 4999 gives 3650 / 5000 = 0,
            // which is Today itself. Approval is dated one day after the order.
            const QDateTime date(Today.addDays(-(5000 - i) * 3650 / 5000), QTime(10, 0));
            c.execute(order, {++poid, QStringLiteral("CG%1").arg(poid), date, maker, approver, date.addDays(1)});
            // Each order takes the next four reagents and wraps round at n. With n = 200, order 0
            // takes indexes 0 to 3, order 49 takes 196 to 199 and order 50 starts again at 0.
            // Items with odd k have 5 of their 10 already in HaveInAmount, the others hold null
            // there.
            for (int k = 0; k < 4; ++k)
                c.execute(line, {++item, poid, products.rows.at((i * 4 + k) % n).value(0), 10, 12.5,
                                 k % 2 ? QVariant(5) : QVariant()});
        }
        made.bigOrder = ++poid;
        c.execute(order, {poid, QStringLiteral("CG%1").arg(poid), QDateTime(Today, QTime(9, 0)), maker, approver,
                          QDateTime(Today, QTime(9, 30))});
        // One item for each reagent, in order of bookings, with nothing received yet. The item id
        // is stored after it was raised, so it is the id just inserted.
        for (const QVariantList &p : products.rows) {
            c.execute(line, {++item, poid, p.value(0), 1000, 12.5, QVariant()});
            made.bigItems << item;
            made.bigProducts << p.value(0).toInt();
        }
        tx.commit();
        return made;
    }();
    return o;
}

StockInLine rowLine(qint32 product, double amount, bool storeCodes)
{
    // Read on the first call and kept, so all rows booked here share one note, and later calls do
    // not add a GetSN query to the measured time.
    static const QString note = NoteNumberText(GetSN(MovementTable::In, false, Today, 0));
    StockInLine l;
    l.Date = Today;
    l.SerialNumber = note;
    l.SupplierID = orders().supplier;
    l.InvoiceNumber = QStringLiteral("20261231");
    l.ProductID = product;
    l.Lot = QStringLiteral("20261201");
    l.ExpDate = Today.addYears(1);
    l.Amount = amount;
    l.UnitPrice = 12.5;
    l.Location = QStringLiteral("冷藏柜01");
    l.UserID = 3;
    l.CheckIn = QStringLiteral("合格");
    l.StoreCodeScheme = storeCodes;
    return l;
}

// Books one line of the big order. The index must lie within the order's item list, which the
// callers see to with std::min; it picks the reagent and the matching ItemID together.
void bookRow(int index, double amount, bool storeCodes)
{
    const Orders &o = orders();
    if (!BookPOInRow(rowLine(o.bigProducts.at(index), amount, storeCodes), o.bigItems.at(index), Today).Ok)
        throw std::runtime_error("the booking failed");
}

} // namespace

QUELLARO_BENCHMARK(bench::Case("From orders: 5,000 approved orders with names",
                               [] {
                                   // Makes sure the orders exist before they are listed. Whichever
                                   // case calls this first also bears the time of making them.
                                   orders();
                                   bench::TextGrid g;
                                   BindGrid(g, ApprovedOrderRows({}));
                                   SetGridShow(QStringLiteral("FrmProductPO_ShowSavePO"), g);
                                   // The grid counts its header row: 5,000 orders, the big order
                                   // and the header make 5002.
                                   if (g.Rows() < 5002)
                                       throw std::runtime_error("the approved orders are not listed");
                               })
                       .limits(0, 200)
                       .repeat(11));
QUELLARO_BENCHMARK(bench::Case("From orders: open an order of 200 items, prefilled",
                               [] {
                                   const db::ResultSet rs = OrderItemRows(orders().bigOrder);
                                   QStringList cells;
                                   // Turns every cell into the text a grid would show, so the
                                   // formatting is measured along with the query.
                                   for (const QVariantList &row : rs.rows)
                                       for (int c = 0; c < row.size(); ++c)
                                           cells << db::DisplayText(row[c], rs.kinds.value(c));
                                   // The row count is compared first, and the big order has at
                                   // least one item, so first() is reached only when there is a
                                   // row. Column 6 of that row must hold text, otherwise the
                                   // prefill did not happen.
                                   if (rs.rows.size() != orders().bigItems.size() ||
                                       rs.rows.first().value(6).toString().isEmpty())
                                       throw std::runtime_error("the order is not prefilled");
                               })
                       .limits(0, 300)
                       .repeat(11));
QUELLARO_BENCHMARK(bench::Case("From orders: a run of 50 barcode rows",
                               [] {
                                   // With 30 reagents booked the run has 30 rows, since bookRow
                                   // must not index past the item list.
                                   const int rows = std::min<int>(kRunRows, orders().bigItems.size());
                                   for (int i = 0; i < rows; ++i)
                                       bookRow(i, 2.5, false);
                               })
                       .limits(0, 1000)
                       .repeat(7));
QUELLARO_BENCHMARK(bench::Case("From orders: a store-code row of 200 units", [] {
                                   // Falls back to the last item of a small order: with 200 items
                                   // the index is 60, with 30 items it is 29. The amount is a
                                   // whole number here because the row is booked in units, unlike
                                   // the 2.5 of the barcode rows.
                                   bookRow(std::min<int>(kStoreCodeItem, orders().bigItems.size() - 1), 200, true);
                               })
                       .limits(0, 50)
                       .repeat(11));
