#include "queries/ledger.h"

#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "db/numbers.h"
#include "db/sql_engine.h"
#include "core/texts.h"

#include <QHash>
#include <array>
#include <vector>

namespace queries {

namespace {

using platform::FlexGrid;

QString JetDate(const QDate &d) { return QLatin1Char('#') + FormatJetDate(d) + QLatin1Char('#'); }

// A sum as the engine returned it: Null stays Null.
QString StandardOrEmpty(const QVariant &v) { return v.isValid() ? db::FormatStandard(v.toDouble()) : QString(); }

// A money figure taken as shown, to two decimals.
Money ShownMoney(const QVariant &v) { return v.isValid() ? Money::fromText(db::FormatStandard(v.toDouble())) : Money(); }

QString Zero() { return db::FormatStandard(0); }

// ---- Overview ----

constexpr int OverviewWidth = 1400;

Money OpeningSum(const QString &table, const Period &period)
{
    // "+" keeps the engine off the date index: the rows before the start are most of the table, and
    // one pass over a narrow index that holds the summed columns (or over the table) reads each page
    // once instead of once per row.
    Recordset &rs = OpenRecordset(QStringLiteral("SELECT  Sum(%1.Amount*%1.UnitPrice) AS [Sum 之 金额] FROM %1 WHERE "
                                                 "%1.Cancel=False AND +%1.Date < ")
                                      .arg(table)
                                  + JetDate(period.start));
    const Money m = rs.Eof() ? Money() : ShownMoney(rs.Fields(0));
    rs.Close();
    return m;
}

// A "Standard" sum and a count into the value and count rows of a column; 0.00 and "0" when
// nothing counted.
void SumAndCount(Overview &o, int col, const QString &statement)
{
    Recordset &rs = OpenRecordset(statement);
    const bool any = !rs.Eof() && rs.Fields(1).toLongLong() > 0;
    o.value[size_t(col)] = any ? rs.Text(0) : Zero();
    o.count[size_t(col)] = any ? rs.Text(1) : QStringLiteral("0");
    rs.Close();
}

// ---- Stock-take ----

static_assert(StockTakeColumns == 22);
enum Col {
    ColID = 0, ColName, ColSpec, ColMaker, ColCategory,
    ColOpenQty, ColOpenMoney, ColInQty, ColInMoney, ColOutQty, ColOutMoney, ColScrapQty, ColScrapMoney,
    ColCloseQty, ColCloseMoney, ColStockQty, ColStockMoney, ColUnit, ColAvgPrice, ColDiscontinued,
    ColBarcode, ColTender, StockTakeCols
};

constexpr std::array<int, StockTakeCols> StockTakeWidths{0,    2000, 1500, 1300, 1000, 1200, 1200, 1200,
                                                         1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200,
                                                         1200, 800,  1200, 700,  1500, 1000};

constexpr std::array<int, 6> MoneyCols{ColOpenMoney, ColInMoney, ColOutMoney, ColScrapMoney, ColCloseMoney, ColStockMoney};

// Quantity and money sums of one movement kind, per reagent.
struct Sums {
    QVariant quantity;
    QVariant money;
};
using SumsByReagent = QHash<qint64, Sums>;

enum class Movement { In, Out, Scrap };

// The per-reagent sums of one movement kind in one grouped statement: the same rows, joins and
// cancel test as a statement per reagent, grouped by the stock-in row's reagent. The years before
// the period (wholeTable) are read in one pass, off the date index (see OpeningSum).
SumsByReagent GroupedSums(Movement kind, const QString &dateCondition, bool wholeTable, const QString &scope,
                          const QVariantList &params)
{
    QString from;
    QString table;
    switch (kind) {
    case Movement::In:
        table = QStringLiteral("TB_PRODUCT_IN");
        from = table;
        break;
    case Movement::Out:
    case Movement::Scrap:
        table = kind == Movement::Out ? QStringLiteral("TB_PRODUCT_OUT") : QStringLiteral("TB_PRODUCT_SCRAP");
        // Years of stock-outs: walk the stock-in rows by reagent and read each one's stock-outs from
        // the narrow index of their amounts; looking up the wide stock-in row of every stock-out
        // and sorting them by reagent costs three times as much. The scrap table is small enough.
        from = QStringLiteral("TB_PRODUCT_IN INNER JOIN %1 ON %2TB_PRODUCT_IN.InID = %1.InID")
                   .arg(table, wholeTable && kind == Movement::Out ? QStringLiteral("+") : QString());
        break;
    }
    const QString sql = QStringLiteral("SELECT TB_PRODUCT_IN.ProductID, Sum(%1.Amount), Sum(%1.Amount*%1.UnitPrice) "
                                       "FROM %2 WHERE %1.Cancel=False AND %5%1.Date %3%4 GROUP BY TB_PRODUCT_IN.ProductID")
                            .arg(table, from, dateCondition, scope, wholeTable ? QStringLiteral("+") : QString());
    Recordset &rs = OpenRecordset(sql, params);
    SumsByReagent out;
    out.reserve(rs.RecordCount());
    for (const QVariantList &row : rs.Data().rows)
        out.insert(row.value(0).toLongLong(), Sums{row.value(1), row.value(2)});
    rs.Close();
    return out;
}

struct StockFigures {
    QString quantity;
    QString value;
    QString average;
};

QHash<qint64, StockFigures> GroupedStock(const QString &scope, const QVariantList &params)
{
    // "+": start from the few stock rows rather than probe the stock for every stock-in row.
    Recordset &rs = OpenRecordset(
        QStringLiteral("SELECT TB_PRODUCT_IN.ProductID, Format(Sum(TB_INVENTORY.Amount),'Standard'), "
                       "Format(Sum(TB_INVENTORY.Amount*TB_PRODUCT_IN.UnitPrice),'Standard'), "
                       "Format(Avg(TB_PRODUCT_IN.UnitPrice),'Standard') FROM TB_PRODUCT_IN INNER JOIN TB_INVENTORY "
                       "ON TB_PRODUCT_IN.InID=+TB_INVENTORY.InID WHERE 1=1%1 GROUP BY TB_PRODUCT_IN.ProductID")
            .arg(scope),
        params);
    QHash<qint64, StockFigures> out;
    out.reserve(rs.RecordCount());
    for (const QVariantList &row : rs.Data().rows)
        out.insert(row.value(0).toLongLong(),
                   StockFigures{row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
    rs.Close();
    return out;
}

// Columns as displayed, in hundredths, so sums and differences stay exact.
qint64 Cents(const QString &text) { return Money::fromText(text).units(); }
QString FromUnits(qint64 units) { return Money::fromUnits(units).standardText(); }

QString ReagentStatement(bool all)
{
    const QString base = QStringLiteral(
        "SELECT TB_PRODUCT.ProductID, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, "
        "TB_PRODUCT.Category, TB_PRODUCT.Unit, TB_PRODUCT.Discontinued, TB_PRODUCT.BarCode, TB_PRODUCT.TenderCode "
        "FROM TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID");
    return all ? base + QStringLiteral(" Order by TB_PRODUCT.Category, TB_PRODUCT.ProductName")
               : base + QStringLiteral(" WHERE TB_PRODUCT.Category = ? Order by TB_PRODUCT.ProductName");
}

} // namespace

Period DefaultLedgerPeriod(const QDate &startDate)
{
    const QDate first(startDate.year(), startDate.month(), 1);
    return {first.addMonths(-1), first.addDays(-1)};
}

QString PeriodCondition(const Period &period)
{
    return QStringLiteral("BETWEEN ") + JetDate(period.start) + QStringLiteral(" AND ") + JetDate(period.end);
}

QString LedgerTitle(const Period &period, const QString &closing)
{
    return FormatJetDate(period.start) + GetText(5101) + FormatJetDate(period.end) + closing;
}

Overview ReadOverview(const Period &period)
{
    Overview o;
    const Money opening = OpeningSum(QStringLiteral("TB_PRODUCT_IN"), period)
                          - OpeningSum(QStringLiteral("TB_PRODUCT_OUT"), period)
                          - OpeningSum(QStringLiteral("TB_PRODUCT_SCRAP"), period);
    o.value[1] = opening.standardText();

    const QString cond = PeriodCondition(period);
    // "+": reagent by reagent, the period's stock-in is read from the narrow index of its amounts
    // that the opening sum has just read, not from the wide rows by date.
    SumAndCount(o, 2,
                QStringLiteral("SELECT Format(Sum(TB_PRODUCT_IN.Amount*TB_PRODUCT_IN.UnitPrice),'Standard') AS [SUM], "
                               "Count(*) AS INCount FROM TB_PRODUCT INNER JOIN TB_PRODUCT_IN ON +TB_PRODUCT.ProductID = "
                               "TB_PRODUCT_IN.ProductID WHERE TB_PRODUCT_IN.Cancel=False And TB_PRODUCT_IN.Date ")
                    + cond);
    SumAndCount(o, 3,
                QStringLiteral("SELECT Format(Sum(TB_PRODUCT_OUT.Amount*TB_PRODUCT_OUT.UnitPrice),'Standard') AS [SUM], "
                               "Count(*) AS OUTCount FROM TB_PRODUCT_OUT WHERE TB_PRODUCT_OUT.Cancel=False And "
                               "TB_PRODUCT_OUT.Date ")
                    + cond);
    SumAndCount(o, 4,
                QStringLiteral("SELECT Format(Sum(TB_PRODUCT_SCRAP.Amount*TB_PRODUCT_SCRAP.UnitPrice),'Standard') AS "
                               "[SUM], Count(*) AS SCRAPCount FROM TB_PRODUCT_SCRAP WHERE TB_PRODUCT_SCRAP.Cancel=False "
                               "And TB_PRODUCT_SCRAP.Date ")
                    + cond);

    const auto shown = [&o](int c) { return Money::fromText(o.value[size_t(c)]); };
    o.value[5] = (shown(1) + shown(2) - shown(3) - shown(4)).standardText();

    SumAndCount(o, 6,
                QStringLiteral("SELECT Format(Sum(TB_INVENTORY.Amount*TB_PRODUCT_IN.UnitPrice),'Standard') AS [SUM], "
                               "Count(*) AS INVENTORYCount FROM TB_PRODUCT INNER JOIN (TB_PRODUCT_IN INNER JOIN "
                               "TB_INVENTORY ON TB_PRODUCT_IN.InID=TB_INVENTORY.InID) ON "
                               "TB_PRODUCT.ProductID=TB_PRODUCT_IN.ProductID"));
    return o;
}

void DrawOverview(FlexGrid &grid, const Overview &overview, const Period &period)
{
    platform::RedrawOff redraw(grid);
    ResetGrid(grid);
    grid.SetCols(7);
    grid.SetRows(3);
    const std::array<int, 7> headers{3105, 3118, 3112, 3113, 3114, 3119, 3115};
    for (int c = 0; c < 7; ++c) {
        // The first header is the overview button's caption, access key and all.
        grid.SetTextMatrix(0, c, WithoutAccessKey(GetText(headers[size_t(c)])));
        grid.SetColWidth(c, OverviewWidth);
    }
    grid.SetTextMatrix(1, 0, GetText(3116));
    grid.SetTextMatrix(2, 0, GetText(3117));
    for (int c = 1; c < 7; ++c) {
        grid.SetTextMatrix(1, c, overview.value[size_t(c)]);
        if (c != 1 && c != 5) // the opening and closing values have no count
            grid.SetTextMatrix(2, c, overview.count[size_t(c)]);
    }
    grid.SetTag(LedgerTitle(period, GetText(3120)));
}

void ShowOverview(FlexGrid &grid, const Period &period)
{
    // Read first: a failure leaves the grid as it was.
    const Overview overview = ReadOverview(period);
    DrawOverview(grid, overview, period);
}

QString AllCategoriesCaption() { return GetText(3107); }

namespace {

// One reagent's row: its columns as a bound grid shows them, then the period's figures.
StockTakeRow StockTakeRowOf(const db::ResultSet &reagents, int i, const QVector<const SumsByReagent *> &q,
                            const QHash<qint64, StockFigures> &stockByReagent)
{
    StockTakeRow row;
    QStringList cells;
    for (int c = 0; c < 9; ++c)
        cells << db::DisplayText(reagents.rows[size_t(i)].value(c), reagents.kinds.value(c));
    row[ColID] = cells.value(0);
    row[ColName] = cells.value(1);
    row[ColSpec] = cells.value(2);
    row[ColMaker] = cells.value(3);
    row[ColCategory] = cells.value(4);
    row[ColUnit] = cells.value(5);
    row[ColDiscontinued] = cells.value(6);
    row[ColBarcode] = cells.value(7);
    row[ColTender] = cells.value(8);
    const qint64 p = reagents.rows[size_t(i)].value(0).toLongLong();

    // Opening: quantities unrounded, money to two decimals.
    double qty = 0;
    Money money;
    const auto take = [&](const SumsByReagent &sums, int sign) {
        const auto it = sums.constFind(p);
        if (it == sums.constEnd() || !it->quantity.isValid())
            return;
        qty += sign * it->quantity.toDouble();
        money += sign > 0 ? ShownMoney(it->money) : Money() - ShownMoney(it->money);
    };
    take(*q[0], 1);
    take(*q[1], -1);
    take(*q[2], -1);
    row[ColOpenQty] = db::FormatStandard(qty);
    row[ColOpenMoney] = money.standardText();

    const auto inPeriod = [&](const SumsByReagent &sums, int qtyCol) {
        const auto it = sums.constFind(p);
        if (it == sums.constEnd() || !it->quantity.isValid()) {
            row[size_t(qtyCol)] = Zero();
            row[size_t(qtyCol + 1)] = Zero();
            return;
        }
        row[size_t(qtyCol)] = db::FormatStandard(it->quantity.toDouble());
        row[size_t(qtyCol + 1)] = StandardOrEmpty(it->money);
    };
    inPeriod(*q[3], ColInQty);
    inPeriod(*q[4], ColOutQty);
    inPeriod(*q[5], ColScrapQty);
    const auto closing = [&](int open, int in, int outCol, int scrap) {
        return FromUnits(Cents(row[size_t(open)]) + Cents(row[size_t(in)]) - Cents(row[size_t(outCol)])
                         - Cents(row[size_t(scrap)]));
    };
    row[ColCloseQty] = closing(ColOpenQty, ColInQty, ColOutQty, ColScrapQty);
    row[ColCloseMoney] = closing(ColOpenMoney, ColInMoney, ColOutMoney, ColScrapMoney);

    const auto stock = stockByReagent.constFind(p);
    if (stock != stockByReagent.constEnd() && !stock->quantity.isEmpty()) {
        row[ColStockQty] = stock->quantity;
        row[ColStockMoney] = stock->value;
        row[ColAvgPrice] = stock->average;
    } else {
        row[ColStockQty] = row[ColStockMoney] = row[ColAvgPrice] = Zero();
    }
    return row;
}

// A discontinued reagent that had nothing to do with the period and holds no stock.
bool Idle(const StockTakeRow &row)
{
    return row[ColDiscontinued] == QLatin1String("True") && NumericValue(row[ColInQty]) == 0
           && NumericValue(row[ColOutQty]) == 0 && NumericValue(row[ColScrapQty]) == 0
           && NumericValue(row[ColCloseQty]) == 0 && NumericValue(row[ColStockQty]) == 0;
}

} // namespace

StockTakeRows ReadStockTake(const QString &category, const Period &period, const Progress &progress)
{
    const bool all = category == AllCategoriesCaption();
    QVariantList params;
    QString scope;
    if (!all) {
        params << category;
        scope = QStringLiteral(" AND TB_PRODUCT_IN.ProductID IN (SELECT ProductID FROM TB_PRODUCT WHERE Category = ?)");
    }
    Recordset &rs = OpenRecordset(ReagentStatement(all), params);
    const db::ResultSet reagents = rs.Data();
    rs.Close();

    const QString before = QStringLiteral("< ") + JetDate(period.start);
    const QString within = PeriodCondition(period);
    const SumsByReagent q1 = GroupedSums(Movement::In, before, true, scope, params);
    const SumsByReagent q2 = GroupedSums(Movement::Out, before, true, scope, params);
    const SumsByReagent q3 = GroupedSums(Movement::Scrap, before, true, scope, params);
    const SumsByReagent q4 = GroupedSums(Movement::In, within, false, scope, params);
    const SumsByReagent q5 = GroupedSums(Movement::Out, within, false, scope, params);
    const SumsByReagent q6 = GroupedSums(Movement::Scrap, within, false, scope, params);
    const QHash<qint64, StockFigures> q7 = GroupedStock(scope, params);
    const QVector<const SumsByReagent *> sums{&q1, &q2, &q3, &q4, &q5, &q6};

    StockTakeRows out;
    const int n = int(reagents.rows.size());
    out.reagents = n;
    out.rows.reserve(size_t(n));
    for (int c = 0; c < 5; ++c)
        out.header << reagents.names.value(c);
    for (int c = ColOpenQty; c < StockTakeCols; ++c)
        out.header << QString();
    for (int i = 0; i < n; ++i) {
        if (progress)
            progress(int(out.rows.size()) + 1, int(out.rows.size()) + (n - i) + 1);
        StockTakeRow row = StockTakeRowOf(reagents, i, sums, q7);
        if (!Idle(row))
            out.rows.push_back(std::move(row));
    }
    return out;
}

StockTake DrawStockTake(FlexGrid &grid, const StockTakeRows &rows, const Period &period)
{
    platform::RedrawOff redraw(grid);
    const std::vector<StockTakeRow> &kept = rows.rows;
    if (rows.reagents > 0 && kept.empty()) {
        // Every reagent dropped: the blank grid, no widths, totals or title.
        grid.SetRows(2);
        grid.SetCols(2);
        grid.Clear();
        grid.SetTag(QString());
        return StockTake::NothingLeft;
    }

    grid.BeginBind(rows.header, int(kept.size()) + 1);
    for (const auto &row : kept)
        grid.BindRow(row.data(), StockTakeCols);
    std::array<QString, StockTakeCols> totals;
    totals[ColCategory] = GetText(3138);
    for (int c : MoneyCols) {
        qint64 sum = 0;
        for (const auto &row : kept)
            sum += Cents(row[size_t(c)]);
        totals[size_t(c)] = FromUnits(sum);
    }
    grid.BindRow(totals.data(), StockTakeCols);
    grid.EndBind();

    const std::array<std::pair<int, int>, 21> headers{{
        {ColName, 6003}, {ColSpec, 6004}, {ColMaker, 6006}, {ColCategory, 6010}, {ColOpenQty, 3118},
        {ColOpenMoney, 3121}, {ColInQty, 3122}, {ColInMoney, 3123}, {ColOutQty, 3124}, {ColOutMoney, 3125},
        {ColScrapQty, 3135}, {ColScrapMoney, 3136}, {ColCloseQty, 3119}, {ColCloseMoney, 3137},
        {ColStockQty, 3115}, {ColStockMoney, 3129}, {ColUnit, -6005}, {ColAvgPrice, 3128},
        {ColDiscontinued, -6013}, {ColBarcode, -6002}, {ColTender, -6015},
    }};
    // Negative: the header is a field label, aligned with spaces.
    for (const auto &[c, id] : headers)
        grid.SetTextMatrix(0, c, id < 0 ? StripTitleSpaces(GetText(-id)) : GetText(id));
    for (int c = 0; c < StockTakeCols; ++c)
        grid.SetColWidth(c, StockTakeWidths[size_t(c)]);
    grid.SetTag(LedgerTitle(period, GetText(3139)));
    ResetFixedRow(grid);
    return StockTake::Listed;
}

StockTake ShowStockTake(FlexGrid &grid, const QString &category, const Period &period, const Progress &progress)
{
    const StockTakeRows rows = ReadStockTake(category, period, progress);
    return DrawStockTake(grid, rows, period);
}

QString ClaimListStatement(ClaimList list, const Period &period)
{
    const bool out = list == ClaimList::OutByDepartment || list == ClaimList::OutByClaimant;
    const bool department = list == ClaimList::OutByDepartment || list == ClaimList::ScrapByDepartment;
    const QString table = out ? QStringLiteral("TB_PRODUCT_OUT") : QStringLiteral("TB_PRODUCT_SCRAP");
    const QString name = department ? QStringLiteral("Department") : QStringLiteral("Handling");
    return QStringLiteral("SELECT %1.%2, Format(Sum(%1.Amount*%1.UnitPrice),'Standard') AS [SUM] FROM %1 WHERE %1.Date ")
               .arg(table, name)
           + PeriodCondition(period)
           + QStringLiteral(" And %1.Cancel=False GROUP BY %1.%2").arg(table, name);
}

db::Rows ReadClaimList(ClaimList list, const Period &period)
{
    db::Rows rows = StockConnection().fetch(ClaimListStatement(list, period));
    SharedRecordset().Close();
    return rows;
}

void DrawClaimList(FlexGrid &grid, ClaimList list, const db::Rows &rows, const Period &period)
{
    const bool out = list == ClaimList::OutByDepartment || list == ClaimList::OutByClaimant;
    const bool department = list == ClaimList::OutByDepartment || list == ClaimList::ScrapByDepartment;
    platform::RedrawOff redraw(grid);
    BindGrid(grid, rows);
    grid.SetTextMatrix(0, 0, GetText(department ? 3131 : 6045));
    grid.SetTextMatrix(0, 1, GetText(out ? 3133 : 3134));
    grid.SetColWidth(0, 1400);
    grid.SetColWidth(1, 1400);
    ResetFixedRow(grid);
    grid.SetTag(LedgerTitle(period, GetText(department ? 3103 : 3104) + GetText(out ? 5161 : 5154)));
}

void ShowClaimList(FlexGrid &grid, ClaimList list, const Period &period)
{
    // An export after a failed run must not carry an earlier list's title.
    grid.SetTag(QString());
    DrawClaimList(grid, list, ReadClaimList(list, period), period);
}

bool HasDataRow(const FlexGrid &grid)
{
    if (grid.Rows() < 2 || grid.Cols() < 2)
        return false;
    // The blank grid of a stock-take that dropped every row has no header either.
    for (int c = 0; c < grid.Cols(); ++c)
        if (!grid.TextMatrix(0, c).isEmpty())
            return true;
    return false;
}

int ExportFirstColumn(const FlexGrid &grid) { return grid.Cols() > 8 ? 1 : 0; }

} // namespace queries
