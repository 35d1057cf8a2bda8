/*
 * Builds the SQL for the stock lists, runs it and turns the rows into grid contents, expiry marks
 * and money totals. Ordinary lists go from a condition through StockListStatement to
 * ReadStockList, which computes without touching a grid, and then to DrawStockList. The low and
 * high stock lists read their rows whole and test them in memory, because the comparison uses the
 * stock as shown. Column positions tie the SELECT lists to the constants that read them, so the
 * two must change together. The shared recordset is closed after a read, before its rows are put
 * to use.
 */
#include "queries/stock_query.h"

#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "db/jet_dialect.h"
#include "core/texts.h"
#include "core/grid_layouts.h"

#include <QDateTime>
#include <QHash>
#include <functional>

namespace queries {

namespace {

// Columns 4 and 9, counted from 0, must stay the expiry date and the row's money here and in
// SummaryBase, since ReadStockList reads both kinds through StockExpiryCol and StockMoneyCol. The
// trailing space lets WHERE be appended directly.
const QString DetailBase = QStringLiteral(
    "SELECT TB_INVENTORY.InventoryID, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_PRODUCT_IN.Lot, "
    "TB_PRODUCT_IN.ExpDate, TB_MANUFACTURER.Manufacturer, Format(TB_INVENTORY.Amount,'Standard') AS Amount, "
    "TB_PRODUCT.Unit, Format(TB_PRODUCT_IN.UnitPrice,'Standard') AS UnitPrice, "
    "Format(TB_INVENTORY.Amount*TB_PRODUCT_IN.UnitPrice,'Standard') AS [SUM], TB_PRODUCT.Category, "
    "TB_PRODUCT.WarrantNumber, TB_SUPPLIER.Supplier, TB_PRODUCT_IN.Location, TB_PRODUCT.Code, TB_PRODUCT_IN.StoreCode, "
    "TB_PRODUCT.Barcode, TB_PRODUCT.TenderCode FROM TB_SUPPLIER INNER JOIN ((TB_MANUFACTURER INNER JOIN TB_PRODUCT ON "
    "TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID) INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_INVENTORY ON "
    "TB_PRODUCT_IN.InID = TB_INVENTORY.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON "
    "TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID ");

// One row per product, lot, expiry date, unit price and supplier, so a product held in two lots
// gives two rows. Conditions on this base go into HAVING, which can name a plain column when it is
// grouped. That is why category, product code, supplier and manufacturer code stand in GROUP BY
// although they are not selected.
const QString SummaryBase = QStringLiteral(
    "SELECT DISTINCTROW TB_PRODUCT.ProductID, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_PRODUCT_IN.Lot, "
    "TB_PRODUCT_IN.ExpDate, TB_MANUFACTURER.Manufacturer, Format(Sum(TB_INVENTORY.Amount),'Standard') AS SumAmount, "
    "TB_PRODUCT.Unit, Format(TB_PRODUCT_IN.UnitPrice,'Standard') AS UnitPrice, "
    "Format(Sum(TB_INVENTORY.Amount*TB_PRODUCT_IN.UnitPrice),'Standard') AS SumMoney FROM (TB_MANUFACTURER INNER JOIN "
    "TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID) INNER JOIN ((TB_SUPPLIER INNER JOIN "
    "TB_PRODUCT_IN ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID) INNER JOIN TB_INVENTORY ON TB_PRODUCT_IN.InID = "
    "TB_INVENTORY.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID GROUP BY TB_PRODUCT.ProductID, "
    "TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_PRODUCT_IN.Lot, TB_PRODUCT_IN.ExpDate, TB_MANUFACTURER.Code, "
    "TB_MANUFACTURER.Manufacturer, TB_PRODUCT.Unit, TB_PRODUCT_IN.UnitPrice, TB_PRODUCT.Code, TB_PRODUCT.Category, "
    "TB_SUPPLIER.Code, TB_SUPPLIER.Supplier ");

// The leading space separates this from a condition, which ends without one.
const QString OrderText = QStringLiteral(" ORDER BY TB_PRODUCT.Category, TB_PRODUCT.ProductName, TB_PRODUCT_IN.ExpDate");

// Writes the date into the statement text as a literal between # marks, so the date conditions
// need no bound value.
QString JetDate(const QDate &d) { return QLatin1Char('#') + FormatJetDate(d) + QLatin1Char('#'); }

// A level or stock as the single-precision number the test compares.
float LevelValue(const QString &text) { return float(NumericValue(text)); }

// Binds the rows that pass, lays the list out; the blank grid when none passes.
LevelResult BindLevelRows(platform::FlexGrid &grid, db::ResultSet &rs, const std::function<bool(const QVariantList &)> &keep)
{
    // Binding the empty result still gives the grid this list's columns, whereas a list emptied by
    // the test below goes through ResetGrid and loses them.
    if (rs.rows.isEmpty()) {
        BindGrid(grid, rs);
        SetGridShow(QStringLiteral("FrmQInventory_QInventoryUnderMin"), grid);
        return LevelResult::NoRows;
    }
    QList<QVariantList> kept;
    for (const QVariantList &row : std::as_const(rs.rows))
        if (keep(row))
            kept.append(row);
    if (kept.isEmpty()) {
        ResetGrid(grid);
        return LevelResult::NothingLeft;
    }
    // The callers' tests read rs by reference, so its rows are replaced after the last test has
    // run. The column kinds stay as they were and still describe the kept rows.
    rs.rows = std::move(kept);
    BindGrid(grid, rs);
    SetGridShow(QStringLiteral("FrmQInventory_QInventoryUnderMin"), grid);
    return LevelResult::Listed;
}

// The cell as its column kind displays it. value() gives a default for a position outside the row
// or the kinds, where indexing would go out of range.
QString ColumnText(const db::ResultSet &rs, const QVariantList &row, int col)
{
    return db::DisplayText(row.value(col), rs.kinds.value(col));
}

} // namespace

StockKind StockKindOf(const QString &invQKind)
{
    return NumericValue(invQKind) != 0 ? StockKind::Summary : StockKind::Detail;
}

QString StockLayoutKey(StockKind kind)
{
    return kind == StockKind::Summary ? QStringLiteral("FrmQInventory_DoQueryHZ") : QStringLiteral("FrmQInventory_DoQuery");
}

// The values in params must follow the order of the question marks in the condition. For example,
// the detail kind with CategoryCondition() ends in "WHERE TB_PRODUCT.Category = ? ORDER BY ..."
// and needs one value.
StockStatement StockListStatement(StockKind kind, const QString &condition, const QVariantList &params)
{
    QString sql = kind == StockKind::Summary ? SummaryBase : DetailBase;
    if (!condition.isEmpty())
        sql += (kind == StockKind::Summary ? QStringLiteral("HAVING ") : QStringLiteral("WHERE ")) + condition;
    return {sql + OrderText, params};
}

// "+" keeps the engine off the expiry index: most batches of the years before S have expired, and the
// stock rows, always few, are the cheaper side to start from.
QString ExpiredCondition(const QDate &s) { return QStringLiteral("+TB_PRODUCT_IN.ExpDate <= ") + JetDate(s); }

// BETWEEN includes both ends: S = 1 March with 30 days covers 1 to 31 March. A batch expiring on S
// itself also meets ExpiredCondition, and ExpiryOf marks it Expired.
QString ExpiringCondition(const QDate &s, int days)
{
    return QStringLiteral("TB_PRODUCT_IN.ExpDate BETWEEN ") + JetDate(s) + QStringLiteral(" AND ") + JetDate(s.addDays(days));
}

QString CategoryCondition() { return QStringLiteral("TB_PRODUCT.Category = ?"); }

QString StockTitle(int textId, const QDate &s) { return GetText(textId) + FormatJetDate(s) + QLatin1Char(')'); }

QString CategoryTitle(const QString &category, const QDate &s) { return category + StockTitle(1715, s); }

// With S = 2024-03-01 and 30 days, 2024-03-01 is Expired, 2024-03-31 goes back to 2024-03-01 and
// is Expiring, and 2024-04-01 goes back to 2024-03-02 and is None.
Expiry ExpiryOf(const QString &expDate, const QDate &s, int days)
{
    // A grid shows a midnight as the date alone; read by hand, once per listed row.
    QByteArray text = expDate.trimmed().toLatin1();
    // Ten characters are taken as a bare date, and midnight is written out so that the parser gets
    // a date with a time. Text of another length is passed on as it stands.
    if (text.size() == 10)
        text.append(" 00:00:00");
    const QDateTime e = db::ParseStoredDateTime(text.constData(), text.size());
    if (!e.isValid())
        return Expiry::None;
    const QDateTime today(s, QTime(0, 0));
    // This test must come first, because a date already past also meets the next one when days is
    // zero or more.
    if (e <= today)
        return Expiry::Expired;
    if (e.addDays(-days) <= today)
        return Expiry::Expiring;
    return Expiry::None;
}

// Needs no grid, so the reading can be done apart from the drawing. The marks are appended in row
// order, which keeps them aligned with the rows.
StockList ReadStockList(const StockStatement &statement, const QDate &s, int days)
{
    StockList list{StockConnection().fetch(statement.sql, statement.params), {}};
    // The fetch above uses the stock connection directly; this leaves the shared recordset closed,
    // as ShowStockLevel does after its reads.
    SharedRecordset().Close();
    const int rows = list.rows.rowCount();
    list.run.marks.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        list.run.marks.append(ExpiryOf(list.rows.text(r, StockExpiryCol), s, days));
        // Sums the money as formatted by the statement, so the total agrees with the figures on
        // screen: two rows of 1.004 show 1.00 each and total 2.00, not 2.01.
        list.run.total += Money::fromText(list.rows.text(r, StockMoneyCol));
    }
    return list;
}

void DrawStockList(platform::FlexGrid &grid, StockKind kind, const StockList &list)
{
    BindGrid(grid, list.rows);
    SetGridShow(StockLayoutKey(kind), grid);
}

// The read is finished before the grid is touched, so a read that throws leaves the previous list
// standing.
StockRun RunStockList(platform::FlexGrid &grid, StockKind kind, const StockStatement &statement, const QDate &s, int days)
{
    const StockList list = ReadStockList(statement, s, days);
    DrawStockList(grid, kind, list);
    return list.run;
}

QString StockResultLine(const QString &title, int rows, const Money &total)
{
    return title + GetText(5162) + QString::number(rows) + GetText(1224) + total.standardText();
}

StockStatement FilterStatement(StockKind kind, StockFilter filter, bool byName, const QString &value)
{
    // The rows follow the order of StockFilter, whose value is the index; a new filter needs its
    // row here at the same position. The column name comes from this table and the typed value is
    // bound, so typed text does not become part of the SQL.
    static const char *const columns[3][2] = {{"TB_PRODUCT.Code", "TB_PRODUCT.ProductName"},
                                              {"TB_SUPPLIER.Code", "TB_SUPPLIER.Supplier"},
                                              {"TB_MANUFACTURER.Code", "TB_MANUFACTURER.Manufacturer"}};
    const QString column = QLatin1String(columns[int(filter)][byName ? 1 : 0]);
    return StockListStatement(kind, column + QStringLiteral(" LIKE ?"),
                              {QLatin1Char('%') + value + QLatin1Char('%')});
}

// DISTINCT folds products sharing a name into one entry. The supplier and manufacturer lists give
// one entry per record.
QString FilterListStatement(StockFilter filter)
{
    switch (filter) {
    case StockFilter::Product: return QStringLiteral("SELECT DISTINCT ProductName FROM TB_PRODUCT ORDER BY ProductName");
    case StockFilter::Supplier: return QStringLiteral("SELECT Supplier FROM TB_SUPPLIER ORDER BY Supplier");
    case StockFilter::Manufacturer:
        return QStringLiteral("SELECT TB_MANUFACTURER.Manufacturer FROM TB_MANUFACTURER ORDER BY "
                              "TB_MANUFACTURER.Manufacturer");
    }
    return {};
}

// Typing " ab1 " first tries the codes containing AB1. The statement is opened here just to see
// whether rows exist, and the caller runs the returned one afresh. The name statement is returned
// untested, so it may find nothing.
StockStatement ChooseFilterStatement(StockKind kind, StockFilter filter, const QString &typed)
{
    const QString value = typed.trimmed().toUpper();
    if (value.isEmpty())
        return {};
    const StockStatement byCode = FilterStatement(kind, filter, false, value);
    Recordset &rs = OpenRecordset(byCode.sql, byCode.params);
    // Eof must be read before the recordset is closed.
    const bool found = !rs.Eof();
    rs.Close();
    return found ? byCode : FilterStatement(kind, filter, true, value);
}

// Starts from the products, not the inventory, so a reagent without stock rows is listed too.
// Column 3 carries ProductID, which ShowStockLevel uses to look up the stock and then overwrites
// with it.
QString LowStockStatement()
{
    return QStringLiteral(
        "SELECT TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, TB_PRODUCT.ProductID, "
        "TB_PRODUCT.Unit, TB_PRODUCT.Category, TB_PRODUCT.WarrantNumber, TB_PRODUCT.MinLevel, TB_PRODUCT.MaxLevel FROM "
        "TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID WHERE "
        "TB_PRODUCT.Discontinued=False");
}

// The inner joins drop reagents without stock rows. Discontinued ones stay in, unlike in the low
// list.
QString HighStockStatement()
{
    return QStringLiteral(
        "SELECT DISTINCTROW TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, "
        "Format(Sum(TB_INVENTORY.Amount),'Standard') AS SUMAmount, TB_PRODUCT.Unit, TB_PRODUCT.Category, "
        "TB_PRODUCT.WarrantNumber, TB_PRODUCT.MinLevel, TB_PRODUCT.MaxLevel FROM (TB_MANUFACTURER INNER JOIN TB_PRODUCT ON "
        "TB_MANUFACTURER.ManufacturerID=TB_PRODUCT.ManufacturerID) INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_INVENTORY ON "
        "TB_PRODUCT_IN.InID=TB_INVENTORY.InID) ON TB_PRODUCT.ProductID=TB_PRODUCT_IN.ProductID GROUP BY "
        "TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, TB_PRODUCT.Unit, "
        "TB_PRODUCT.Category, TB_PRODUCT.WarrantNumber, TB_PRODUCT.MinLevel, TB_PRODUCT.MaxLevel");
}

LevelResult ShowStockLevel(platform::FlexGrid &grid, StockLevel level)
{
    // Both statements keep stock, minimum and maximum at these positions; in the low list, column
    // 3 holds the stock after the loop below has replaced the number.
    constexpr int StockCol = 3, MinCol = 7, MaxCol = 8;
    platform::RedrawOff redraw(grid);
    if (level == StockLevel::High) {
        db::ResultSet rs = OpenRecordset(HighStockStatement()).Data();
        SharedRecordset().Close();
        return BindLevelRows(grid, rs, [&rs](const QVariantList &row) {
            const QString max = ColumnText(rs, row, MaxCol);
            // A blank maximum means no limit, so the row is left out. With a maximum of 50, a
            // stock of 50.00 is listed and 49.99 is not.
            return !max.isEmpty() && LevelValue(max) <= LevelValue(ColumnText(rs, row, StockCol));
        });
    }

    db::ResultSet rs = OpenRecordset(LowStockStatement()).Data();
    SharedRecordset().Close();
    // Every reagent's stock in one grouped statement, instead of one sum per reagent; it starts from
    // the few stock rows (CROSS JOIN fixes the order), not from every stock-in record.
    QHash<qint64, QVariant> stock;
    if (!rs.rows.isEmpty()) {
        const db::ResultSet sums =
            OpenRecordset(QStringLiteral("SELECT TB_PRODUCT_IN.ProductID, Sum(TB_INVENTORY.Amount) FROM TB_INVENTORY "
                                         "CROSS JOIN TB_PRODUCT_IN WHERE TB_PRODUCT_IN.InID = TB_INVENTORY.InID GROUP "
                                         "BY TB_PRODUCT_IN.ProductID"))
                .Data();
        SharedRecordset().Close();
        stock.reserve(sums.rows.size());
        for (const QVariantList &row : sums.rows)
            stock.insert(row.value(0).toLongLong(), row.value(1));
    }
    for (QVariantList &row : rs.rows) {
        // The reagent number has to be read before the next line overwrites it. A reagent missing
        // from the sums gives an invalid value and counts as 0.00.
        const QVariant sum = stock.value(row.value(StockCol).toLongLong());
        // Formatting comes before the test so that the shown value decides: a sum of 0.004 becomes
        // 0.00 and is listed as out of stock.
        row[StockCol] = db::FormatStandard(sum.isValid() ? sum.toDouble() : 0.0);
    }
    // The column now holds text in place of a number, and its kind must say so before the rows are
    // bound.
    rs.kinds[StockCol] = db::ColumnKind::Text;
    return BindLevelRows(grid, rs, [&rs](const QVariantList &row) {
        const float amount = LevelValue(row.value(StockCol).toString());
        const QString min = ColumnText(rs, row, MinCol);
        // Stock at or below zero is listed even with a blank minimum. With a minimum of 10, 10.00
        // is listed and 10.01 is not.
        return amount <= 0 || (!min.isEmpty() && LevelValue(min) >= amount);
    });
}

QString StockLevelResultLine(const QString &title, int rows)
{
    return title + GetText(5162) + QString::number(rows) + GetText(1721);
}

} // namespace queries
