// Purchase orders on the ten-year laboratory: the saved-order list, opening an order and saving
// one of 3,000 lines; generating orders and the add-products dialog's listings; the combinations
// window's search and saves, and the regrouping saves.
#include "db/app_state.h"
#include "db/data_access.h"
#include "purchasing/order_generator.h"
#include "purchasing/purchase_groups.h"
#include "purchasing/purchase_orders.h"
#include "tests/benchmarks/bench_registry.h"
#include "tests/benchmarks/text_grid.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace {

using MemoryGrid = bench::TextGrid;

// The highest POID stands for the newest order.
qint32 newestOrder() { return GetScalar(QStringLiteral("SELECT Max(POID) FROM TB_PURCHASEORDER")).toInt(); }

// An order of 3,000 lines over the catalogue's reagents.
MemoryGrid &bigOrder()
{
    // Built on the first call and kept, so the 3,000 lines are put together in the warm-up run and
    // later runs time the save alone. Every caller gets the same grid, not a copy.
    static MemoryGrid g = [] {
        MemoryGrid m;
        m.BeginBind(QStringList(purchasing::ItemColumnCount, QStringLiteral("c")), 0);
        const db::ResultSet products = StockConnection().query(QStringLiteral("SELECT ProductID FROM TB_PRODUCT"));
        for (int i = 0; i < 3000; ++i)
            m.AddItem(QStringLiteral("%1\t\t\t\t\t\t供应商\t2\t\t1,250.50\t2,501.00\t35┃70\t10\t√")
                          .arg(products.rows.at(i % products.rows.size()).value(0).toLongLong()));
        return m;
    }();
    return g;
}

} // namespace

// A ratio of 0 switches off the comparison with the engine, leaving 200 ms as the limit.
QUELLARO_BENCHMARK(bench::Query("Saved purchase orders, all ages", purchasing::SavedOrderStatement({})).wholeTable().limits(0, 200));

// The lookup of the newest order is part of the timed run.
QUELLARO_BENCHMARK(bench::Case("Open a purchase order", [] {
                       MemoryGrid g;
                       purchasing::FillOrderItems(g, newestOrder());
                   }).limits(0, 200));

// Each run starts from a fresh OrderState, so nothing the previous save left in it carries over.
QUELLARO_BENCHMARK(bench::Case("Save a purchase order of 3,000 lines", [] {
                       purchasing::OrderState s;
                       purchasing::SavePO(bigOrder(), s, 1);
                   }).limits(0, 1000).repeat(3));

namespace {

// Lines of cols columns over the catalogue's first reagents, as the grids hold them.
MemoryGrid &linesOf(int count, int cols)
{
    static QHash<int, MemoryGrid> grids;
    // Count and width share one number: 500 lines of 13 columns give 50013. Keys stay distinct as
    // long as cols is below 100.
    const int key = count * 100 + cols;
    if (!grids.contains(key)) {
        MemoryGrid m;
        m.BeginBind(QStringList(cols, QStringLiteral("c")), 0);
        // TOP sets an upper bound only: a catalogue of 60 reagents gives 60 lines when 500 are
        // asked for.
        const db::ResultSet products =
            StockConnection().query(QStringLiteral("SELECT TOP %1 ProductID FROM TB_PRODUCT ORDER BY ProductID").arg(count));
        for (const QVariantList &p : products.rows) {
            QStringList cells(cols);
            cells[0] = p.value(0).toString();
            // A combination's line needs just the product and its factor. Any other width is
            // filled as an order line up to cell 12, so cols must then be at least 13.
            if (cols == purchasing::GroupItemCols) {
                cells[purchasing::GroupFactorCol] = QStringLiteral("1.5");
            } else {
                cells[6] = QStringLiteral("供应商");
                cells[7] = QStringLiteral("2.00");
                cells[9] = QStringLiteral("1,250.50");
                cells[10] = QStringLiteral("2,501.00");
                cells[11] = QStringLiteral("35┃70");
                cells[12] = QStringLiteral("10");
            }
            m.AddItem(cells.join(QLatin1Char('\t')));
        }
        grids.insert(key, m);
    }
    // The reference holds until a later insert makes the hash grow, so callers should use it at
    // once and not keep it.
    return grids[key];
}

// A code fragment that lists between 100 and 300 reagents: a search keystroke's worst usual case.
QString busyCodeFragment()
{
    // Chosen once and kept, so the counting queries fall in the warm-up run and not in the timed
    // keystrokes.
    static const QString text = [] {
        for (const QString &t : {QStringLiteral("S"), QStringLiteral("J"), QStringLiteral("SJ"), QStringLiteral("JC"),
                                 QStringLiteral("HS"), QStringLiteral("C")}) {
            // The fragment may stand anywhere in the code: S is bound as %S%. The first one in the
            // list with a count from 100 to 300 wins, even if a later one would list more.
            const qint64 n = GetScalar(QStringLiteral("SELECT Count(*) FROM TB_PRODUCT WHERE Code Like ?"),
                                       {QLatin1Char('%') + t + QLatin1Char('%')})
                                 .toLongLong();
            if (n >= 100 && n <= 300)
                return t;
        }
        // Reached when no fragment falls in the range, as in a small catalogue where none lists
        // 100 reagents.
        return QStringLiteral("SJ");
    }();
    return text;
}

qint32 busiestSupplier()
{
    // The supplier with the most stock-in rows, looked up once for the whole run.
    static const qint32 id =
        GetScalar(QStringLiteral("SELECT TOP 1 SupplierID FROM TB_PRODUCT_IN GROUP BY SupplierID ORDER BY Count(*) DESC"))
            .toInt();
    return id;
}

// The program's today: the last day of the laboratory's movements.
void startOnLastDay()
{
    // The first ten characters are the day, which is all ISODate needs: 2026-12-31 00:00:00
    // becomes 2026-12-31.
    static const QDate last = QDate::fromString(GetScalar(QStringLiteral("SELECT Max(Date) FROM TB_PRODUCT_OUT")).left(10),
                                                Qt::ISODate);
    // The date is looked up once but assigned on every call, so a case does not depend on what an
    // earlier benchmark left in AppState.
    AppState().StartDate = last;
}

qint32 openOrder()
{
    // Not cached, unlike the supplier: orders saved by earlier benchmarks count too, so the target
    // is the highest unchecked one at that moment.
    return GetScalar(QStringLiteral("SELECT Max(POID) FROM TB_PURCHASEORDER WHERE [Check]=False")).toInt();
}

} // namespace

QUELLARO_BENCHMARK(bench::Case("Generate an order, all reagents, consumption", [] {
                       startOnLastDay();
                       MemoryGrid g;
                       purchasing::GenerateOrder(purchasing::AreaAll, {}, 0, 0, purchasing::RuleConsumption, 60, g);
                   }).limits(0, 2000).repeat(3));

QUELLARO_BENCHMARK(bench::Case("Generate an order, all reagents, test count", [] {
                       startOnLastDay();
                       MemoryGrid g;
                       purchasing::GenerateOrder(purchasing::AreaAll, {}, 0, 0, purchasing::RuleTests, 1000, g);
                   }).limits(0, 2000).repeat(3));

QUELLARO_BENCHMARK(bench::Case("Generate an order, all reagents, stock limits", [] {
                       startOnLastDay();
                       MemoryGrid g;
                       purchasing::GenerateOrder(purchasing::AreaAll, {}, 0, 0, purchasing::RuleLimits, 60, g);
                   }).limits(0, 2000).repeat(3));

// Unlike the cases above, this one limits the area to a single supplier, the one with the most
// stock-in rows.
QUELLARO_BENCHMARK(bench::Case("Generate an order, one supplier", [] {
                       startOnLastDay();
                       MemoryGrid g;
                       purchasing::GenerateOrder(purchasing::AreaSupplier, {}, busiestSupplier(), 0,
                                                 purchasing::RuleConsumption, 60, g);
                   }).limits(0, 2000).repeat(3));

QUELLARO_BENCHMARK(bench::Case("Add-products dialog, all reagents", [] {
                       startOnLastDay();
                       MemoryGrid g;
                       purchasing::ListAllReagents(g, true);
                   }).limits(0, 2000).repeat(3));

QUELLARO_BENCHMARK(bench::Case("Add-products dialog, a search keystroke", [] {
                       startOnLastDay();
                       MemoryGrid g;
                       purchasing::SearchReagents(busyCodeFragment(), g, true);
                   }).limits(0, 300));

// Uses the same fragment as the add-products search, so the two keystroke times can be compared.
QUELLARO_BENCHMARK(bench::Case("Combinations window, a search keystroke", [] {
                       MemoryGrid g;
                       purchasing::SearchByName(busyCodeFragment(), g, true);
                   }).limits(0, 100));

// The lines are built in the warm-up run; the timed runs save the same grid again under the same
// name.
QUELLARO_BENCHMARK(bench::Case("Save a combination of 500 items", [] {
                       purchasing::SaveGroup(QStringLiteral("基准组合"), true, 0, linesOf(500, purchasing::GroupItemCols), 1);
                   }).limits(0, 500).repeat(5));

QUELLARO_BENCHMARK(bench::Case("Save 500 regrouped lines as a new order", [] {
                       purchasing::SaveAsNewPO(linesOf(500, 13), 1);
                   }).limits(0, 500).repeat(5));

// Shares the cached 13-column grid with the case above. Finding the open order is part of the
// timed run.
QUELLARO_BENCHMARK(bench::Case("Merge 500 regrouped lines into an order", [] {
                       purchasing::AddToOldPO(linesOf(500, 13), openOrder(), 1);
                   }).limits(0, 500).repeat(5));
