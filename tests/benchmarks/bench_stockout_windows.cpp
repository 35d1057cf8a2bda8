// What the stock-out, scrap, batch and cancellation windows run on the benchmark database, without
// the widgets: a keystroke's lot search bound into a grid and coloured by expiry, a 13-digit scan
// through to the issue and relisting, each window's first queries, and the cancellation lists of
// a year and of a whole table.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "db/jet_dialect.h"
#include "core/menu_lists.h"
#include "core/settings.h"
#include "core/user_state.h"
#include "core/grid_layouts.h"
#include "movements/note_numbers.h"
#include "stockout/batch_out.h"
#include "stockout/cancel_search.h"
#include "stockout/lot_search.h"
#include "movements/out_queries.h"
#include "movements/periods.h"
#include "stockout/stock_out.h"
#include "tests/benchmarks/bench_registry.h"
#include "tests/benchmarks/text_grid.h"

#include <stdexcept>

namespace {

struct Context {
    QDate day;       // the program's today: the last day of the laboratory's movements
    qint32 id = 0;   // the reagent with the most lots in stock
    QString name, barcode;
};

const Context &context()
{
    static const Context c = [] {
        Context x;
        x.day = bench::LastDay();
        x.id = GetScalar(QStringLiteral("SELECT TOP 1 TB_PRODUCT_IN.ProductID FROM TB_PRODUCT_IN INNER JOIN TB_INVENTORY "
                                        "ON TB_PRODUCT_IN.InID = TB_INVENTORY.InID GROUP BY TB_PRODUCT_IN.ProductID "
                                        "ORDER BY Count(*) DESC"))
                   .toInt();
        x.name = GetScalar(QStringLiteral("SELECT ProductName FROM TB_PRODUCT WHERE ProductID = ?"), {x.id});
        x.barcode = GetScalar(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID = ?"), {x.id});
        if (x.barcode.size() != 13)
            throw std::runtime_error("the busiest reagent has no 13-digit barcode");
        CurrentUser().UserName = GetScalar(QStringLiteral("SELECT UserName FROM TB_USER WHERE UserID = 1"));
        return x;
    }();
    // Other benchmarks set their own day and user.
    AppState().StartDate = c.day;
    CurrentUser().UserID = 1;
    return c;
}

// ShowInventory: the rows bound, expired and soon-expiring rows marked, the layout applied.
int paint(const db::Rows &rows)
{
    bench::TextGrid g;
    BindGrid(g, rows);
    const QDate day = context().day;
    int marked = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        if (ClassifyExpiry(rows.value(r, 8).toDateTime().date(), day, 30) != ExpiryClass::None)
            ++marked;
    SetGridShow(QStringLiteral("FrmProductOut_ShowInventory"), g);
    return marked;
}

LotSearchResult keystroke(const QString &fieldText)
{
    const LotSearchPlan plan = PlanLotSearch(MovementKind::Out, fieldText, QStringLiteral("0"), false);
    if (!plan.Search)
        return {};
    LotSearchResult found = RunLotSearch(plan);
    paint(found.Rows);
    return found;
}

// The scanner types the 13 digits, each a search; the last lists the lots, the first is issued
// as one unit and the note and lot list are shown again.
void scan()
{
    const Context &c = context();
    LotSearchResult found;
    for (int i = 1; i <= 13; ++i)
        found = keystroke(c.barcode.left(i));
    if (found.Rows.rowCount() == 0)
        throw std::runtime_error("the scan listed no lot");
    const LotPick p = PickLot(MovementKind::Out, found.Rows.toResultSet().rows.first());
    const QString serial = NoteNumberText(GetSN(MovementTable::Out, false, c.day, 0));
    const StockOutFields fields{c.day, serial, QStringLiteral("生化组"), QStringLiteral("张三"), p.ProductName,
                                QStringLiteral("1"), p.PriceText};
    LineCheck checked;
    for (int from = 1;; from = checked.step + 1) {
        checked = CheckStockOutLine(MovementKind::Out, fields, p.Lot, c.day, ReadLotFacts(p.Lot, p.ProductID), from);
        if (checked.passed() || !checked.question)
            break;
    }
    if (!checked.passed())
        throw std::runtime_error("the scanned line was refused");
    StockOutLine l;
    l.Kind = MovementKind::Out;
    l.Date = c.day;
    l.SerialNumber = serial;
    l.Department = fields.Department;
    l.Handling = fields.Handling;
    l.Amount = 1;
    l.UnitPrice = 0;
    l.Lot = p.Lot;
    l.ProductID = p.ProductID;
    l.ProductName = p.ProductName;
    l.UserID = 1;
    if (!BookStockOutLine(l).Ok)
        throw std::runtime_error("the scanned line was not booked");
    bench::TextGrid note;
    BindGrid(note, ListLastOut(NoteNumberValue(serial)).Rows);
}

// The queries each window runs once it has appeared.
void openLotWindow(MovementKind kind)
{
    const Context &c = context();
    const bool out = kind == MovementKind::Out;
    if (out)
        CategoryMenuItems();
    const qint64 sn = GetSN(out ? MovementTable::Out : MovementTable::Scrap, false, c.day, 0);
    GetPreRLXX(out ? QStringLiteral("TB_PRODUCT_OUT") : QStringLiteral("TB_PRODUCT_SCRAP"), 1);
    bench::TextGrid g;
    BindGrid(g, (out ? ListLastOut(sn) : ListLastScrap(sn)).Rows);
}

void openBatchWindow()
{
    const Context &c = context();
    const qint64 sn = GetSN(MovementTable::Out, false, c.day, 0);
    GetPreRLXX(QStringLiteral("TB_PRODUCT_OUT"), 1);
    bench::TextGrid g;
    BindGrid(g, ListLastOut(sn).Rows);
}

// A cancellation window's search by period (by date, as the window opens).
CancelStatement cancelSearch(MovementTable table, bool unlimited)
{
    const QDate end = context().day;
    const std::optional<QString> period =
        GetPeriodFilter(MovementTableName(table), unlimited, end.addYears(-1).addDays(1), end);
    return CancelPeriodSearch(table, *period, {}, CancelSortClause(table, true));
}

// The search bound into the window's grid; the number of rows listed.
int cancelList(MovementTable table, bool unlimited)
{
    const CancelStatement s = cancelSearch(table, unlimited);
    bench::TextGrid g;
    BindStatement(g, s.Statement, s.Params);
    SetGridShow(table == MovementTable::In    ? QStringLiteral("FrmProductIn_ShowLastIn")
                : table == MovementTable::Out ? QStringLiteral("FrmProductOut_ShowLastOut")
                                              : QStringLiteral("FrmProductScrap_ShowLastScrap"),
                g);
    return g.Rows() - 1;
}

bench::Case cancelCase(const char *operation, MovementTable table, bool unlimited, double ms)
{
    return bench::Case(
               QString::fromUtf8(operation),
               [table, unlimited] {
                   static int shown = 0;
                   const int rows = cancelList(table, unlimited);
                   if (shown++ == 0)
                       std::printf("    (%d rows)\n", rows);
               },
               [table, unlimited](sqlite3 *engine) {
                   const CancelStatement s = cancelSearch(table, unlimited);
                   bench::RunOnEngine(engine, db::TranslateJet(s.Statement), s.Params);
               })
        .limits(1.5, ms)
        .repeat(3);
}

} // namespace

QUELLARO_BENCHMARK(bench::Case("Lot keystroke with painting, two letters of a name",
                               [] { keystroke(context().name.left(2)); })
                       .limits(0, 100)
                       .repeat(11));
// One space lists every lot in stock: the all-lots list's figure, not a search keystroke's.
QUELLARO_BENCHMARK(bench::Case("Lot keystroke with painting, every lot (one space)", [] { keystroke(QStringLiteral(" ")); })
                       .limits(0, 1000)
                       .repeat(11));
QUELLARO_BENCHMARK(bench::Case("Lot keystroke with painting, a whole barcode", [] { keystroke(context().barcode); })
                       .limits(0, 100)
                       .repeat(11));
QUELLARO_BENCHMARK(bench::Case("Scan: 13 keystrokes, the issue and the note relisted", scan).limits(0, 1000).repeat(5));
QUELLARO_BENCHMARK(bench::Case("Stock-out window's first queries", [] { openLotWindow(MovementKind::Out); })
                       .limits(0, 300)
                       .repeat(7));
QUELLARO_BENCHMARK(bench::Case("Scrap window's first queries", [] { openLotWindow(MovementKind::Scrap); })
                       .limits(0, 300)
                       .repeat(7));
QUELLARO_BENCHMARK(bench::Case("Batch window's first queries", openBatchWindow).limits(0, 300).repeat(7));
// Read when the drop-down first opens, not at opening.
QUELLARO_BENCHMARK(bench::Case("Batch window's stock-in note list", [] { BatchNoteList(context().day); })
                       .limits(0, 1000)
                       .repeat(7));
QUELLARO_BENCHMARK(bench::Case("Cancellation window's note-number list",
                               [] { ComboItems(CancelNumberListStatement(MovementTable::Out, false, context().day), false); })
                       .limits(0, 300)
                       .repeat(7));
QUELLARO_BENCHMARK(cancelCase("Cancel stock-in, a year listed", MovementTable::In, false, 1000));
QUELLARO_BENCHMARK(cancelCase("Cancel stock-out, a year listed", MovementTable::Out, false, 1000));
QUELLARO_BENCHMARK(cancelCase("Cancel scrap, a year listed", MovementTable::Scrap, false, 1000));
QUELLARO_BENCHMARK(cancelCase("Cancel stock-in, unlimited", MovementTable::In, true, 10000));
QUELLARO_BENCHMARK(cancelCase("Cancel stock-out, unlimited", MovementTable::Out, true, 10000));
