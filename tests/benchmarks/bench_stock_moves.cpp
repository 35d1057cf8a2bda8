// Stock movements on the benchmark laboratory: the lot search and pick of the busiest reagent,
// stock-out and scrap lines with their checks, cancellations and a batch issue.
// Work a run needs beforehand (notes to issue, lines to cancel) is made in the warm-up run.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/user_state.h"
#include "movements/note_numbers.h"
#include "stockin/stock_in_booking.h"
#include "stockout/batch_out.h"
#include "movements/cancellations.h"
#include "stockout/lot_search.h"
#include "stockout/stock_out.h"
#include "tests/benchmarks/bench_registry.h"

#include <QMap>
#include <stdexcept>

namespace {

constexpr int Runs = 7;

// The program's today is the last day of the laboratory's movements; an administrator works.
struct Reagent {
    qint32 id = 0;
    QString name;
    QString barcode;
};
struct Context {
    QDate day;
    Reagent typical; // the median reagent by number of stock-in rows, with stock
    Reagent busiest; // the most stock-in rows of all (units booked one by one)
    Reagent booked;  // the one the stock-in benchmarks book into, so the others' lot lists stay as they were
};

Reagent reagent(qint32 id)
{
    return {id, GetScalar(QStringLiteral("SELECT ProductName FROM TB_PRODUCT WHERE ProductID = ?"), {id}),
            GetScalar(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID = ?"), {id})};
}

const Context &context()
{
    static const Context c = [] {
        Context x;
        x.day = bench::LastDay();
        AppState().StartDate = x.day;
        CurrentUser().UserID = 1;
        CurrentUser().UserName = GetScalar(QStringLiteral("SELECT UserName FROM TB_USER WHERE UserID = 1"));
        CurrentUser().SuperUser = true;
        Recordset &rs = OpenRecordset(QStringLiteral(
            "SELECT ProductID FROM TB_PRODUCT_IN WHERE ProductID IN (SELECT TB_PRODUCT_IN.ProductID FROM TB_PRODUCT_IN "
            "INNER JOIN TB_INVENTORY ON TB_PRODUCT_IN.InID = TB_INVENTORY.InID) GROUP BY ProductID ORDER BY Count(*)"));
        rs.Move(rs.RecordCount() / 2);
        const qint32 typical = qint32(rs.Fields(0).toLongLong());
        rs.MoveLast();
        const qint32 busiest = qint32(rs.Fields(0).toLongLong());
        rs.MoveFirst();
        const qint32 booked = qint32(rs.Fields(0).toLongLong());
        x.typical = reagent(typical);
        x.booked = reagent(booked);
        x.busiest = reagent(busiest);
        return x;
    }();
    return c;
}

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

StockInLine stockInLine(bool storeCodes, double amount, const QString &serial = {})
{
    const Context &c = context();
    StockInLine l;
    l.Date = c.day;
    l.SerialNumber = serial.isEmpty() ? NoteNumberText(GetSN(MovementTable::In, false, c.day, 0)) : serial;
    l.SupplierID = 1;
    l.InvoiceNumber = QStringLiteral("BENCH");
    l.ProductID = c.booked.id;
    l.Lot = QStringLiteral("B1");
    l.ExpDate = c.day.addYears(1);
    l.Amount = amount;
    l.UnitPrice = 3.5;
    l.UserID = 1;
    l.CheckIn = QStringLiteral("合格");
    l.StoreCodeScheme = storeCodes;
    return l;
}

// A lot of the reagent with plenty of stock, booked once per reagent and kind.
PickedLot &benchLot(MovementKind kind, const Reagent &reagent)
{
    static QMap<QPair<int, qint32>, PickedLot> lots;
    PickedLot &lot = lots[{int(kind), reagent.id}];
    if (lot.InventoryID == 0) {
        StockInLine in = stockInLine(false, 100000);
        in.ProductID = reagent.id;
        const StockInResult r = BookStockInLine(in, context().day);
        check(r.Ok, "stock-in failed");
        const db::ResultSet rs =
            ListLots({AllLotsQuery().Statement + QStringLiteral("WHERE TB_INVENTORY.InID = ?"), {r.FirstInID}});
        lot = PickLot(kind, rs.rows.value(0)).Lot;
    }
    return lot;
}

void bookOne(MovementKind kind, const Reagent &reagent)
{
    const Context &c = context();
    PickedLot &lot = benchLot(kind, reagent);
    const StockOutFields fields{c.day, NoteNumberText(FirstNoteNumber(c.day)), QStringLiteral("生化组"), QStringLiteral("张三"),
                                reagent.name, QStringLiteral("1"), QStringLiteral("3.5")};
    const LineCheck checked = CheckStockOutLine(kind, fields, lot, c.day, ReadLotFacts(lot, reagent.id), 16);
    check(checked.passed() || checked.step == 17, "checks failed");
    StockOutLine l;
    l.Kind = kind;
    l.Date = c.day;
    l.SerialNumber = fields.SerialNumber;
    l.Department = fields.Department;
    l.Handling = fields.Handling;
    l.Amount = 1;
    l.UnitPrice = 3.5;
    l.Lot = lot;
    l.ProductID = reagent.id;
    l.ProductName = reagent.name;
    l.UserID = 1;
    const StockOutResult r = BookStockOutLine(l);
    check(r.Ok, "stock-out failed");
    lot.Stock = r.NewStock;
}

} // namespace

// Lot search, one keystroke each, for the busiest reagent (tens of thousands of single units):
// two letters of its name under the automatic method (the code first, then the name) and its
// scanned barcode; the pick's default amount for a typical reagent and the busiest one.
QUELLARO_BENCHMARK(bench::Case("Lot search, busiest reagent's name", [] {
                       RunLotSearch(PlanLotSearch(MovementKind::Out, context().busiest.name.left(2), QStringLiteral("0"), false));
                   }).limits(0, 100).repeat(Runs));
QUELLARO_BENCHMARK(bench::Case("Lot search, busiest reagent's barcode", [] {
                       RunLotSearch(PlanLotSearch(MovementKind::Out, context().busiest.barcode, QStringLiteral("0"), false));
                   }).limits(0, 100).repeat(Runs));
QUELLARO_BENCHMARK(bench::Case("Default amount of a pick", [] { LastIssuedAmount(context().typical.id); })
                       .limits(0, 10)
                       .repeat(21));
QUELLARO_BENCHMARK(bench::Case("Default amount, busiest reagent", [] { LastIssuedAmount(context().busiest.id); })
                       .limits(0, 10)
                       .repeat(21));

// Stock-out and scrap lines: checks 16-17, the booking and the low-stock test.
QUELLARO_BENCHMARK(bench::Case("Stock-out line with lot checks and low stock", [] {
                       bookOne(MovementKind::Out, context().typical);
                   }).limits(0, 20).repeat(Runs));
QUELLARO_BENCHMARK(bench::Case("Scrap line with lot checks and low stock", [] {
                       bookOne(MovementKind::Scrap, context().typical);
                   }).limits(0, 20).repeat(Runs));
QUELLARO_BENCHMARK(bench::Case("Stock-out line, busiest reagent", [] { bookOne(MovementKind::Out, context().busiest); })
                       .limits(0, 20)
                       .repeat(Runs));
QUELLARO_BENCHMARK(bench::Case("CancelOut of a stock-out line", [] {
                       static qint32 next = 0;
                       if (next == 0)
                           next = GetScalar(QStringLiteral("SELECT Min(OutID) FROM TB_PRODUCT_OUT WHERE UserID = 1 AND "
                                                           "Cancel = False AND Date >= ?"),
                                            {context().day})
                                      .toInt();
                       check(CancelOut(CurrentUser(), next++, QString(), 0, QString()), "cancellation failed");
                   }).limits(0, 20).repeat(Runs));

// A stock-in note of 200 lines issued at once; the notes are booked in the warm-up run.
QUELLARO_BENCHMARK(bench::Case("Batch issue of a 200-line note", [] {
                       static QStringList notes;
                       static bool made = false;
                       if (!made) {
                           made = true;
                           for (int i = 0; i < Runs + 1; ++i) {
                               const QString sn = QStringLiteral("%1").arg(FirstNoteNumber(context().day) + 900 + i);
                               check(BookStockInLine(stockInLine(true, 200, sn), context().day).Ok, "stock-in failed");
                               notes.append(sn);
                           }
                       }
                       const BatchHeader h{context().day, NoteNumberText(FirstNoteNumber(context().day)),
                                           QStringLiteral("生化组"), QStringLiteral("张三")};
                       const BatchResult r = BookBatchOut(notes.takeFirst(), h, 1);
                       check(r.Ok && r.Lines == 200, "batch failed");
                   }).limits(0, 200).repeat(Runs));

