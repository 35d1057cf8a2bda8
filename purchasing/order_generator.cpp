/*
 * Fills a grid with the reagents of a chosen range and works out how much of each to order.
 * GenerateOrder runs the steps in a fixed order: the statement is built and bound, SupplierFilter
 * writes supplier names and may remove rows, then CountPO reads the figures in bulk, writes the
 * amounts and drops rows with nothing to order. The grid carries the state between the steps, so
 * its column order is a contract with the select list. The dialog listings go through the same two
 * routines by way of completeListing, and AddProductToPO copies one finished row into an order.
 */
#include "purchasing/order_generator.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "db/jet_dialect.h"
#include "db/numbers.h"
#include "purchasing/purchase_orders.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>

namespace purchasing {

namespace {

// The select list yields columns 0 to 13, so the POFactor that ProductStatement appends for a
// combination lands at 14. A column added to ReagentListSelect moves this constant too.
constexpr int FactorColumn = 14;
// Bound numbers per IN list: the engine takes at most 999 parameters in one statement.
constexpr int ChunkSize = 500;

// The product numbers of the grid's data rows (rows without one are left alone).
QList<qint64> productIds(const platform::FlexGrid &grid)
{
    // Keeps the first-seen order and drops repeats, so a product on two rows is bound once: cells
    // 12, 7, 12 give the ids 12 and 7.
    QList<qint64> ids;
    QSet<qint64> seen;
    if (grid.Cols() < 1)
        return ids;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString t = grid.TextMatrix(r, ColProductID);
        if (!IsStrictNumber(t))
            continue;
        const qint64 id = qint64(StrictNumberValue(t));
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    return ids;
}

// Runs statement once per slice of ids; "%1" in it stands for the slice's placeholders.
template <typename Row>
void perChunk(const QList<qint64> &ids, const QString &statement, const QVariantList &leading, Row onRow)
{
    // 1201 ids make slices of 500, 500 and 201; an empty list runs no query. An ORDER BY in the
    // statement would hold only within one slice.
    for (qsizetype from = 0; from < ids.size(); from += ChunkSize) {
        const qsizetype n = std::min<qsizetype>(ChunkSize, ids.size() - from);
        QStringList marks(n, QStringLiteral("?"));
        QVariantList params = leading;
        for (qsizetype i = 0; i < n; ++i)
            params.append(ids[from + i]);
        // arg fills the lowest-numbered marker. A statement with a second value must therefore
        // still hold its %1 here, which is why readFigures puts %1 back for itself when it fills
        // in the start date. The values of leading are bound before the ids, so their placeholders
        // have to stand before the list.
        const db::ResultSet rs = StockConnection().query(statement.arg(marks.join(QLatin1Char(','))), params);
        for (const QVariantList &row : rs.rows)
            onRow(row);
    }
}

// The window start, 182 days before the start-up date, as a date literal between # signs. It
// enters the statement as text, not as a bound parameter.
QString windowStart() { return QLatin1Char('#') + FormatJetDate(AppState().StartDate.addDays(-ConsumptionWindowDays)) + QLatin1Char('#'); }

// Takes a date in either form a result may hold: a date-time value is returned as it is, anything
// else is parsed as stored text.
QDateTime dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QByteArray t = v.toString().toUtf8();
    return db::ParseStoredDateTime(t.constData(), t.size());
}

// The leading number of a cell ("100人份" → 100), read strictly; nullopt when it begins with none.
std::optional<double> leadingNumber(const QString &text)
{
    // A comma counts only before a group of three digits: "1,000 tests" is captured as 1,000,
    // while "12,5" stops at 12. "box of 50" does not begin with a number and gives nullopt.
    static const QRegularExpression lead(QStringLiteral(R"(^\s*[+-]?((\d{1,3}(,\d{3})+|\d+)(\.\d*)?|\.\d+))"));
    const QRegularExpressionMatch m = lead.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return StrictNumberValue(m.captured(0));
}

// The figures of every listed reagent, one grouped statement per figure.
struct Figures {
    ReagentFigures f;
    QVariant price;
};

// Consumption and first issue inside the window; the reagents issued in it.
QList<qint64> readConsumption(db::Connection &c, QHash<qint64, Figures> &out, const QString &start)
{
    // Midnight of the start-up date, not the current time: a first issue at noon three days
    // earlier gives 2.5 days.
    const QDateTime today(AppState().StartDate, QTime(0, 0));
    // The window's stock-outs through the date index (CROSS JOIN keeps them the outer loop, rather
    // than ten years of stock-ins).
    const db::ResultSet used = c.query(
        QStringLiteral("SELECT TB_PRODUCT_IN.ProductID, Sum(TB_PRODUCT_OUT.Amount), Min(TB_PRODUCT_OUT.Date) FROM "
                       "TB_PRODUCT_OUT CROSS JOIN TB_PRODUCT_IN ON TB_PRODUCT_IN.InID=TB_PRODUCT_OUT.InID WHERE "
                       "TB_PRODUCT_OUT.Cancel=False AND TB_PRODUCT_OUT.Date>=%1 GROUP BY TB_PRODUCT_IN.ProductID")
            .arg(start));
    QList<qint64> issued;
    for (const QVariantList &row : used.rows) {
        // find instead of operator[] keeps reagents outside the grid out of the result, since the
        // query has no id list and returns every reagent issued in the window.
        const auto it = out.find(row.value(0).toLongLong());
        if (it == out.end())
            continue;
        it->f.consumption = float(row.value(1).toDouble());
        const QDateTime first = dateOf(row.value(2));
        if (first.isValid()) {
            // Days may be a fraction, or below 0 for an issue later on the start-up date itself;
            // readFigures raises such values to 7 at its end.
            it->f.days = float(double(first.secsTo(today)) / 86400.0);
            issued.append(it.key());
        }
    }
    return issued;
}

// Stock on hand, led by the few stock rows.
void readStock(db::Connection &c, QHash<qint64, Figures> &out)
{
    const db::ResultSet stock = c.query(
        QStringLiteral("SELECT TB_PRODUCT_IN.ProductID, Sum(TB_INVENTORY.Amount) FROM TB_INVENTORY CROSS JOIN "
                       "TB_PRODUCT_IN ON TB_PRODUCT_IN.InID = TB_INVENTORY.InID GROUP BY TB_PRODUCT_IN.ProductID"));
    for (const QVariantList &row : stock.rows) {
        // Reagents without a stock row keep the default 0. The sum is rounded half to even, so 2.5
        // on hand counts as 2 and 3.5 as 4.
        const auto it = out.find(row.value(0).toLongLong());
        if (it != out.end() && row.value(1).isValid())
            it->f.stock = qint32(RoundHalfEven(row.value(1).toDouble()));
    }
}

QHash<qint64, Figures> readFigures(const QList<qint64> &ids)
{
    QHash<qint64, Figures> out;
    // Each id gets an entry with defaults (no use, no stock, 182 days) before the queries run,
    // because readConsumption and readStock fill only entries that exist.
    for (qint64 id : ids)
        out.insert(id, {});
    if (ids.isEmpty())
        return out;
    db::Connection &c = StockConnection();
    const QString start = windowStart();
    const QList<qint64> issued = readConsumption(c, out, start);
    readStock(c, out);

    // Latest price (largest InID, whatever its supplier) and the limits; the newest stock-in is
    // found by walking the reagent's stock-ins backwards.
    perChunk(ids,
             QStringLiteral("SELECT TB_PRODUCT.ProductID, (SELECT TOP 1 I.UnitPrice FROM TB_PRODUCT_IN AS I WHERE "
                            "I.ProductID=TB_PRODUCT.ProductID AND I.Cancel=False ORDER BY I.InID DESC), "
                            "TB_PRODUCT.MinLevel, TB_PRODUCT.MaxLevel FROM TB_PRODUCT WHERE TB_PRODUCT.ProductID IN (%1)"),
             {}, [&](const QVariantList &row) {
                 Figures &fig = out[row.value(0).toLongLong()];
                 fig.price = row.value(1);
                 fig.f.minLevel = RoundHalfEven(row.value(2).toDouble());
                 fig.f.maxLevel = RoundHalfEven(row.value(3).toDouble());
             });

    // Issued before the window too: the full window counts. Only reagents issued inside it need
    // to know; "+" keeps the engine on the reagent's own stock-ins rather than the date index.
    perChunk(issued,
             QStringLiteral("SELECT TB_PRODUCT.ProductID FROM TB_PRODUCT WHERE TB_PRODUCT.ProductID IN (%1) AND EXISTS "
                            "(SELECT 1 FROM TB_PRODUCT_IN AS I INNER JOIN TB_PRODUCT_OUT AS O ON I.InID = O.InID WHERE "
                            "I.ProductID=TB_PRODUCT.ProductID AND O.Cancel=False AND +O.Date<%2)")
                 .arg(QStringLiteral("%1"), start),
             {}, [&](const QVariantList &row) { out[row.value(0).toLongLong()].f.days = ConsumptionWindowDays; });

    // Has to come after every assignment to days. The minimum keeps the later division away from 0
    // and damps short histories: 21 units first issued 3 days ago count as 3 a day over 7 days,
    // not 7 a day.
    for (Figures &fig : out)
        if (fig.f.days < 7)
            fig.f.days = 7;
    return out;
}

// Removes the rows whose amount is not above 0; resets the grid when the last one goes.
void dropNothingToOrder(platform::FlexGrid &grid)
{
    // r advances only past a kept row, since RemoveItem moves the next row up to the same index.
    for (int r = 1; r < grid.Rows();) {
        if (NumericValue(grid.TextMatrix(r, ColAmount)) > 0) {
            ++r;
            continue;
        }
        // Two rows are the header and one reagent, so this removal would leave no data row; the
        // grid is reset and the walk ends.
        if (grid.Rows() <= 2) {
            ResetGrid(grid);
            return;
        }
        grid.RemoveItem(r);
    }
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
QString plainNumber(double v) { return QString::number(v, 'g', 15); }

} // namespace

int PeriodDays(int index)
{
    static const int days[] = {14, 30, 60, 75, 90, 105};
    // An index outside the list takes the nearest end: -1 gives 14 and 9 gives 105.
    return days[std::clamp(index, 0, 5)];
}

QString ReagentListSelect()
{
    // The quoted '' and '0' columns hold places that SupplierFilter and CountPO fill in later, so
    // their positions matter as much as their names. The inner join leaves out a product whose
    // manufacturer row is missing.
    return QStringLiteral(
        "SELECT TB_PRODUCT.ProductID, TB_PRODUCT.TenderCode, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
        "TB_PRODUCT.DaysWhenUnseal, TB_MANUFACTURER.Manufacturer, '' AS Supplier, '0' AS Amount, TB_PRODUCT.Unit, "
        "'0' AS UnitPrice, '0' AS RowMoney, '0' AS OutPerDay, '0' AS NowInv, '√' AS PrintRow FROM TB_MANUFACTURER "
        "INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID ");
}

QString ReagentListOrder()
{
    return QStringLiteral(" ORDER BY TB_PRODUCT.Category, TB_MANUFACTURER.Manufacturer, TB_PRODUCT.ProductName");
}

// AreaSupplier has no case of its own: it takes the default listing, and SupplierFilter narrows it
// afterwards, because the supplier is known only from the latest stock-in. A combination lists its
// discontinued members too, in the order of their ItemID.
SqlText ProductStatement(int area, const QString &category, qint32 groupId)
{
    switch (area) {
    case AreaCategory:
        return {ReagentListSelect() + QStringLiteral("WHERE TB_PRODUCT.Discontinued=False AND TB_PRODUCT.Category=?")
                    + ReagentListOrder(),
                {category}};
    case AreaGroup: {
        QString select = ReagentListSelect();
        // Cuts the shared select before its FROM, so that POFactor can follow as the last column
        // and the join can take in the group items.
        select.truncate(select.indexOf(QStringLiteral(" FROM ")));
        return {select
                    + QStringLiteral(", TB_GROUP_ITEM.POFactor FROM (TB_MANUFACTURER INNER JOIN TB_PRODUCT ON "
                                     "TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID) INNER JOIN TB_GROUP_ITEM "
                                     "ON TB_PRODUCT.ProductID = TB_GROUP_ITEM.ProductID WHERE TB_GROUP_ITEM.GroupID=? "
                                     "ORDER BY TB_GROUP_ITEM.ItemID"),
                {groupId}};
    }
    default:
        return {ReagentListSelect() + QStringLiteral("WHERE TB_PRODUCT.Discontinued=False") + ReagentListOrder(), {}};
    }
}

void ListProduct(const QString &sql, platform::FlexGrid &grid, const QVariantList &params)
{
    BindGrid(grid, OpenRecordset(sql, params));
}

void SupplierFilter(bool filter, platform::FlexGrid &grid, qint32 supplierId)
{
    if (grid.Cols() <= ColSupplier)
        return;
    struct Latest {
        qint64 supplierId;
        QString name;
    };
    QHash<qint64, Latest> latest;
    // The newest non-cancelled stock-in among those whose supplier row exists.
    perChunk(productIds(grid),
             QStringLiteral("SELECT TB_PRODUCT_IN.ProductID, TB_PRODUCT_IN.SupplierID, TB_SUPPLIER.Supplier FROM "
                            "TB_SUPPLIER INNER JOIN TB_PRODUCT_IN ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID "
                            "WHERE TB_PRODUCT_IN.InID IN (SELECT (SELECT TOP 1 I.InID FROM TB_SUPPLIER AS S INNER JOIN "
                            "TB_PRODUCT_IN AS I ON S.SupplierID = I.SupplierID WHERE I.ProductID=TB_PRODUCT.ProductID "
                            "AND I.Cancel=False ORDER BY I.InID DESC) FROM TB_PRODUCT WHERE TB_PRODUCT.ProductID IN (%1))"),
             {}, [&](const QVariantList &row) {
                 latest.insert(row.value(0).toLongLong(), {row.value(1).toLongLong(), row.value(2).toString()});
             });
    for (int r = 1; r < grid.Rows();) {
        const auto it = latest.constFind(qint64(StrictNumberValue(grid.TextMatrix(r, ColProductID))));
        if (it == latest.constEnd()) {
            ++r; // never received: kept, supplier left empty
            continue;
        }
        grid.SetTextMatrix(r, ColSupplier, it->name);
        // Only the latest supplier counts: a reagent last received from supplier 5 goes when
        // filtering for 3, even if 3 delivered it earlier. r stays put after a removal, as the
        // next row has moved up.
        if (filter && it->supplierId != supplierId) {
            if (grid.Rows() <= 2) {
                ResetGrid(grid);
                return;
            }
            grid.RemoveItem(r);
            continue;
        }
        ++r;
    }
}

// A result of 0 or below means nothing to order. ok = false means that no result could be worked
// out, and the caller decides what becomes of the row.
double SuggestAmount(int kind, qint32 countNum, const ReagentFigures &f, const QString &testsPerPackage,
                     bool hasFactor, const QString &factor, bool *ok)
{
    *ok = true;
    // Projects the use over the wanted days and subtracts the stock: 100 units in 182 days, 30
    // days wanted and 4 on hand give 16.48 - 4 = 12.48, so 13. Ample stock makes this 0 or
    // negative. Without consumption there is no rate: an empty shelf gets 1, any stock gets -1.
    const auto byConsumption = [&](qint32 days) -> double {
        if (f.consumption > 0)
            return std::ceil(double(f.consumption) * days / double(f.days) - f.stock);
        return f.stock <= 0 ? 1 : -1;
    };
    switch (kind) {
    case CountDays:
        return byConsumption(countNum);
    // Packages for countNum tests, whatever is in stock: 250 tests with factor 1.5 are 375, and at
    // 100 per package 3.75 becomes 4. An empty package text gives 1 and still counts as a result.
    case CountTests: {
        if (testsPerPackage.isEmpty())
            return 1;
        const std::optional<double> tests = leadingNumber(testsPerPackage);
        // No division by a count that is not above 0: no suggestion.
        if (!tests || *tests <= 0) {
            *ok = false;
            return -1;
        }
        double need = countNum;
        if (hasFactor) {
            const std::optional<double> fac = leadingNumber(factor);
            if (!fac || *fac <= 0) {
                *ok = false;
                return -1;
            }
            need *= *fac;
        }
        return std::ceil(need / *tests);
    }
    // Limits 5 and 20 with 3 in stock give 17; with a maximum of 0 the order fills up to the
    // minimum only, so 2. Stock equal to the minimum orders nothing. A reagent without a minimum
    // is counted by consumption, with countNum taken as days.
    case CountLimits:
        if (f.minLevel == 0)
            return byConsumption(countNum);
        if (f.stock < f.minLevel)
            return double(f.maxLevel != 0 ? f.maxLevel - f.stock : f.minLevel - f.stock);
        return -1;
    default:
        *ok = false;
        return -1;
    }
}

// Shows the two figures side by side, not their quotient. The literal 182 repeats
// ConsumptionWindowDays and has to change with it.
QString OutPerDays(const ReagentFigures &f)
{
    if (f.consumption > 0)
        return SingleText(f.consumption) + QStringLiteral("┃") + SingleText(f.days);
    return QStringLiteral("0┃182");
}

void CountPO(int kind, qint32 countNum, platform::FlexGrid &grid, const CountProgress &progress, bool keepUnsuggested)
{
    if (grid.Cols() < 5)
        return;
    if (kind < CountDays || kind > CountLimits)
        return;
    const QHash<qint64, Figures> figures = readFigures(productIds(grid));
    // Recognised by the column count alone, so GenerateOrder may remove the factor column only
    // after this call.
    const bool combination = grid.Cols() == FactorColumn + 1;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString id = grid.TextMatrix(r, ColProductID);
        // A row skipped here keeps the amount it was listed with; the '0' of the select list gets
        // it removed at the end.
        if (!IsStrictNumber(id))
            continue;
        const Figures fig = figures.value(qint64(StrictNumberValue(id)));
        const QVariant price = fig.price;
        grid.SetTextMatrix(r, ColUnitPrice, price.isValid() ? plainNumber(price.toDouble()) : QStringLiteral("0"));
        bool ok = true;
        double a = SuggestAmount(kind, countNum, fig.f, grid.TextMatrix(r, ColTestsPerPackage), combination,
                                 combination ? grid.TextMatrix(r, FactorColumn) : QString(), &ok);
        // 1 carries the row past dropNothingToOrder, -1 has it removed there.
        if (!ok)
            a = keepUnsuggested ? 1 : -1;
        grid.SetTextMatrix(r, ColOutDays, OutPerDays(fig.f));
        grid.SetTextMatrix(r, ColAmount, plainNumber(a));
        // The sum uses the price in single precision, while the price column shows it in double.
        const double unit = double(float(price.isValid() ? price.toDouble() : 0.0));
        grid.SetTextMatrix(r, ColSum, db::FormatStandard(unit * a));
        grid.SetTextMatrix(r, ColInventory, QString::number(fig.f.stock));
        if (progress)
            progress(r, grid.Rows());
    }
    // Removal waits for the end of the loop, so row numbers and the total given to progress stay
    // fixed while amounts are written.
    dropNothingToOrder(grid);
}

TestCount ReadTestCount(const QString &text, qint32 *count)
{
    if (text.isEmpty())
        return TestCount::Empty;
    if (!IsStrictNumber(text))
        return TestCount::NotANumber;
    // A count is rounded half to even (2.5 → 2), but a scan after the decimals, or one alone, is no
    // count anyone means: the number rule of every typed quantity holds.
    if (LikelyScan(text, StrictNumberValue(text)) != ScanSign::None)
        return TestCount::Scan;
    const qint64 n = RoundHalfEven(StrictNumberValue(text));
    // The range is tested on the double as well as on n, since a value far outside the integer
    // range cannot be judged by its converted form. count is written only when the result is Ok.
    if (std::abs(StrictNumberValue(text)) > 2147483647.5 || n > std::numeric_limits<qint32>::max()
        || n < std::numeric_limits<qint32>::min())
        return TestCount::NotANumber;
    *count = qint32(n);
    return TestCount::Ok;
}

bool GenerateOrder(int area, const QString &category, qint32 supplierId, qint32 groupId, int rule, qint32 countNum,
                   platform::FlexGrid &grid, const CountProgress &progress)
{
    const SqlText st = ProductStatement(area, category, groupId);
    ListProduct(st.sql, grid, st.params);
    // Runs for every range because it also writes the supplier names; only AreaSupplier removes
    // rows. Coming before CountPO, it spares the figures of removed rows.
    SupplierFilter(area == AreaSupplier, grid, supplierId);
    const int kind = rule == RuleTests ? CountTests : rule == RuleLimits ? CountLimits : CountDays;
    CountPO(kind, countNum, grid, progress);
    // The factor has done its work in CountPO; without it the grid has the same 14 columns as the
    // other ranges.
    if (area == AreaGroup && grid.Cols() > FactorColumn && grid.Rows() > 1)
        grid.SetCols(FactorColumn);
    if (grid.Cols() < 5 || grid.Rows() < 2) {
        ResetGrid(grid);
        return false;
    }
    return true;
}

namespace {
// The keyword depends on whether the statement already has a condition: "Where" opens one, "AND"
// extends it.
QString discontinued(bool hide, bool where)
{
    if (!hide)
        return {};
    return where ? QStringLiteral("Where TB_PRODUCT.Discontinued = False ") : QStringLiteral("AND TB_PRODUCT.Discontinued = False ");
}

// Supplier, one test's figures and the amount "1" on every row.
void completeListing(platform::FlexGrid &grid)
{
    SupplierFilter(false, grid);
    // For one test each amount is at least 1: 1/100 rounds up to 1, an empty package text gives 1,
    // and keepUnsuggested turns a failure into 1. So no row with a product number is dropped.
    CountPO(CountTests, 1, grid, {}, true);
    if (grid.Cols() > ColAmount)
        for (int r = 1; r < grid.Rows(); ++r)
            grid.SetTextMatrix(r, ColAmount, QStringLiteral("1"));
}
} // namespace

void ListAllReagents(platform::FlexGrid &grid, bool hideDiscontinued)
{
    ListProduct(ReagentListSelect() + discontinued(hideDiscontinued, true) + ReagentListOrder(), grid);
    completeListing(grid);
}

void SearchReagents(const QString &text, platform::FlexGrid &grid, bool hideDiscontinued)
{
    const QString t = text.trimmed().toUpper();
    const QVariantList like{QStringLiteral("%") + t + QStringLiteral("%")};
    // Shared by both searches, so a code match that is hidden as discontinued does not count and
    // the name search still runs.
    const QString tail = discontinued(hideDiscontinued, false) + ReagentListOrder();
    const Recordset &byCode = OpenRecordset(ReagentListSelect() + QStringLiteral("WHERE TB_PRODUCT.Code Like ? ") + tail, like);
    if (byCode.RecordCount() > 0)
        BindGrid(grid, byCode);
    else
        ListProduct(ReagentListSelect() + QStringLiteral("WHERE TB_PRODUCT.ProductName Like ? ") + tail, grid, like);
    completeListing(grid);
}

void ListCategoryReagents(const QString &category, platform::FlexGrid &grid, bool hideDiscontinued)
{
    ListProduct(ReagentListSelect() + QStringLiteral("WHERE TB_PRODUCT.Category = ? ") + discontinued(hideDiscontinued, false)
                    + ReagentListOrder(),
                grid, {category});
    completeListing(grid);
}

AddResult AddProductToPO(const platform::FlexGrid &source, int row, platform::FlexGrid &order)
{
    if (source.Rows() < 2 || source.Cols() < 5 || row < 1 || row >= source.Rows())
        return AddResult::Nothing;
    // The whole row is read before the order grid changes, so it gets all of it or nothing.
    QStringList cells;
    // Columns the source lacks become empty texts, so the line has exactly ItemColumnCount cells.
    for (int c = 0; c < ItemColumnCount; ++c)
        cells << (c < source.Cols() ? source.TextMatrix(row, c) : QString());
    const QString product = cells[ColProductID];
    // Fewer than 6 columns marks an emptied order. Its header is rebuilt from the source's row 0,
    // and with no items yet there is nothing to compare for duplicates.
    if (order.Cols() < 6) {
        QStringList header;
        for (int c = 0; c < ItemColumnCount; ++c)
            header << (c < source.Cols() ? source.TextMatrix(0, c) : QString());
        order.SetRows(1);
        order.SetCols(ItemColumnCount);
        for (int c = 0; c < ItemColumnCount; ++c)
            order.SetTextMatrix(0, c, header[c]);
        order.AddItem(cells.join(QLatin1Char('\t')));
        return AddResult::Added;
    }
    for (int r = 1; r < order.Rows(); ++r)
        if (order.TextMatrix(r, ColProductID) == product)
            return AddResult::Duplicate;
    order.AddItem(cells.join(QLatin1Char('\t')));
    return AddResult::Added;
}

} // namespace purchasing
