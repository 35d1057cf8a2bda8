#include "purchasing/purchase_orders.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/scanned_text.h"
#include "db/numbers.h"
#include "core/settings.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "core/grid_layouts.h"
#include "core/print_request.h"

#include <QHash>
#include <QList>

namespace purchasing {

QString MakePONumber(const QString &prefix)
{
    // The date part stays the start-up date after midnight.
    return prefix + AppState().StartDate.toString(QStringLiteral("yyyyMMdd"))
        + platform::now().time().toString(QStringLiteral("HHmmss"));
}

// Kept unique with a suffix: the regrouping saves several orders within one second.
QString UniquePONumber(const QString &number)
{
    db::Connection &c = StockConnection();
    const QString probe = QStringLiteral("SELECT Count(*) FROM TB_PURCHASEORDER WHERE PONumber=?");
    QString candidate = number;
    for (int n = 2; c.query(probe, {candidate}).rows.value(0).value(0).toLongLong() > 0; ++n)
        candidate = number + QLatin1Char('-') + QString::number(n);
    return candidate;
}

QString GetPOAgeFilter(int area, const QString &connector)
{
    Options().ListPODateArea = qint16(area);
    SaveSetting(QStringLiteral("ListPODateArea"), QString::number(area));
    const QDate today = AppState().StartDate;
    switch (area) {
    case 1:
        return connector + QStringLiteral(" TB_PURCHASEORDER.PODate>=#") + FormatJetDate(today.addDays(-90)) + QLatin1Char('#');
    case 2:
        return connector + QStringLiteral(" TB_PURCHASEORDER.PODate>=#") + FormatJetDate(today.addDays(-180)) + QLatin1Char('#');
    case 3:
        return connector + QStringLiteral(" TB_PURCHASEORDER.PODate<#") + FormatJetDate(today.addDays(-180)) + QLatin1Char('#');
    default:
        return {};
    }
}

QString SavedOrderStatement(const QString &filter)
{
    return QStringLiteral(
               "SELECT TB_PURCHASEORDER.POID, TB_PURCHASEORDER.PONumber, Format(TB_PURCHASEORDER.PODate,'yyyy-MM-dd') AS "
               "PODate, TB_PURCHASEORDER.Make_UserID, TB_USER.UserName, TB_PURCHASEORDER.[Check], "
               "TB_PURCHASEORDER.Check_UserID, TB_PURCHASEORDER.CheckUserName, "
               "Format(TB_PURCHASEORDER.CheckDate,'yyyy-MM-dd') AS CheckDate FROM TB_USER INNER JOIN TB_PURCHASEORDER ON "
               "TB_USER.UserID = TB_PURCHASEORDER.Make_UserID ")
        + filter + QStringLiteral(" ORDER BY TB_PURCHASEORDER.POID DESC");
}

void YesNoColumnTexts(platform::FlexGrid &grid, int col)
{
    if (grid.Cols() <= col || grid.Rows() <= 1)
        return;
    platform::RedrawOff off(grid);
    const QString yes = GetText(1564);
    const QString no = GetText(1565);
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString v = grid.TextMatrix(r, col);
        grid.SetTextMatrix(r, col, v == QLatin1String("True") || (IsNumeric(v) && NumericValue(v) != 0) ? yes : no);
    }
}

void FillSavedOrders(platform::FlexGrid &grid, const QString &filter)
{
    BindGrid(grid, OpenRecordset(SavedOrderStatement(filter)));
    YesNoColumnTexts(grid, 5);
    SetGridShow(QStringLiteral("FrmProductPO_ShowSavePO"), grid);
}

void FillOrderItems(platform::FlexGrid &grid, qint32 poid, ItemList kind)
{
    const bool order = kind == ItemList::Order;
    BindGrid(grid,
             OpenRecordset(
                 QStringLiteral(
                     "SELECT TB_PURCHASEORDER_ITEM.ProductID, TB_PRODUCT.TenderCode, TB_PRODUCT.ProductName, "
                     "TB_PRODUCT.Specifications, TB_PRODUCT.DaysWhenUnseal, TB_MANUFACTURER.Manufacturer, "
                     "TB_PURCHASEORDER_ITEM.Supplier, Format(TB_PURCHASEORDER_ITEM.Amount,'Standard') AS Amount , "
                     "TB_PRODUCT.Unit, Format(TB_PURCHASEORDER_ITEM.UnitPrice,'Standard') AS UnitPrice, "
                     "Format(TB_PURCHASEORDER_ITEM.[SUM],'Standard') AS [SUM], TB_PURCHASEORDER_ITEM.[Out/Days], "
                     "TB_PURCHASEORDER_ITEM.InventoryAmount")
                     + (order ? QStringLiteral(", '√' AS PrintRow") : QString())
                     + QStringLiteral(
                         ", TB_PURCHASEORDER_ITEM.ItemID FROM (TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = "
                         "TB_PRODUCT.ManufacturerID) INNER JOIN TB_PURCHASEORDER_ITEM ON TB_PRODUCT.ProductID = "
                         "TB_PURCHASEORDER_ITEM.ProductID WHERE TB_PURCHASEORDER_ITEM.POID=? ORDER BY "
                         "TB_PURCHASEORDER_ITEM.ItemID"),
                 {poid}));
    // Each row keeps its line's number out of sight, so a re-saved order finds what was received
    // on that line.
    const int idCol = grid.Cols() - 1;
    for (int r = 1; r < grid.Rows(); ++r)
        grid.SetRowData(r, grid.TextMatrix(r, idCol).toLongLong());
    grid.SetCols(idCol);
    SetGridShow(order ? QStringLiteral("FrmProductPO_MakePO") : QStringLiteral("FrmProductPORebuild_POItemList"), grid);
}

namespace {

// Receipts of an order's old lines by line number.
struct Receipt {
    QVariant haveIn;
    QVariant lastIn;
};

QHash<qint64, Receipt> oldReceipts(db::Connection &c, qint32 poid)
{
    QHash<qint64, Receipt> out;
    const db::ResultSet rs = c.query(
        QStringLiteral("SELECT ItemID, HaveInAmount, LastInDate FROM TB_PURCHASEORDER_ITEM WHERE POID=?"), {poid});
    for (const QVariantList &row : rs.rows)
        out.insert(row.value(0).toLongLong(), {row.value(1), row.value(2)});
    return out;
}

} // namespace

namespace {

// True while the grid holds order lines (at least minCols columns): a save without them does nothing.
bool holdsLines(const platform::FlexGrid &grid, int minCols) { return grid.Rows() >= 2 && grid.Cols() >= minCols; }

// A quantity or price cell's value as the order stores it: a quantity in single precision, where
// 9,999,999.50 becomes 10,000,000.
double keptValue(int col, const QString &cell)
{
    const double v = StrictNumberValue(cell);
    return col == ColAmount ? double(float(v)) : v;
}

// Every cell a save reads, checked before any line is written; Saved when all are good.
SaveOutcome checkCells(const platform::FlexGrid &grid)
{
    const int cols = grid.Cols();
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, ColSupplier).size() > SupplierWidth)
            return {SaveOutcome::SupplierTooLong, r, ColSupplier};
        for (int col : {int(ColProductID), int(ColAmount), int(ColUnitPrice), int(ColSum), int(ColInventory)}) {
            const QString t = col < cols ? grid.TextMatrix(r, col) : QString();
            if (col == ColInventory && t.trimmed().isEmpty())
                continue;
            if (!IsStrictNumber(t))
                return {SaveOutcome::NotANumber, r, col};
            // A quantity or price read from the last stock-in or typed there may be a scan: its size
            // as stored (the program's own suggestions may carry many decimals).
            if ((col == ColAmount || col == ColUnitPrice) && BeyondAmountLimit(keptValue(col, t)))
                return {SaveOutcome::BeyondLimit, r, col};
        }
    }
    return {SaveOutcome::Saved};
}

// A new order's header, numbered inside the transaction; returns its POID. The prefix is read from
// the text store before the transaction: a failing text store closes every connection.
qint32 insertHeader(db::Connection &c, const QString &prefix, qint32 userId, QString &number)
{
    GetNextID(QStringLiteral("Select Max(POID) From TB_PURCHASEORDER"));
    const qint32 poid = NextID;
    number = UniquePONumber(MakePONumber(prefix));
    c.execute(QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID) VALUES (?, ?, ?, ?)"),
              {poid, number, platform::now(), userId});
    return poid;
}

// An existing order read again under the write lock and stamped; Saved, Gone or Approved.
SaveOutcome::Kind stampHeader(db::Connection &c, qint32 poid, qint32 userId, QString &number)
{
    const db::ResultSet rs = c.query(QStringLiteral("SELECT [Check], PONumber FROM TB_PURCHASEORDER WHERE POID=?"), {poid});
    if (rs.rows.isEmpty())
        return SaveOutcome::Gone;
    if (rs.rows[0].value(0).toBool())
        return SaveOutcome::Approved;
    number = rs.rows[0].value(1).toString();
    c.execute(QStringLiteral("UPDATE TB_PURCHASEORDER SET PODate=?, Make_UserID=? WHERE POID=?"),
              {platform::now(), userId, poid});
    return SaveOutcome::Saved;
}

// One line per data row, numbered on from the largest ItemID, through one prepared insert.
// A row read from a saved line (its row data) takes that line's receipt.
void insertLines(db::Connection &c, const platform::FlexGrid &grid, qint32 poid,
                 const QHash<qint64, Receipt> &receipts = {})
{
    GetNextID(QStringLiteral("Select Max(ItemID) From TB_PURCHASEORDER_ITEM"));
    qint64 itemId = NextID;
    const int cols = grid.Cols();
    db::Statement insert(c, QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Supplier, Amount, "
                                           "UnitPrice, [SUM], [Out/Days], InventoryAmount, HaveInAmount, LastInDate) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int r = 1; r < grid.Rows(); ++r, ++itemId) {
        const qint64 product = qint64(StrictNumberValue(grid.TextMatrix(r, ColProductID)));
        const Receipt got = grid.RowData(r) > 0 ? receipts.value(grid.RowData(r)) : Receipt{};
        const QString inv = cols > ColInventory ? grid.TextMatrix(r, ColInventory) : QString();
        insert.execute({itemId, poid, product, grid.TextMatrix(r, ColSupplier),
                        SingleValue(StrictNumberValue(grid.TextMatrix(r, ColAmount))),
                        Money::fromText(grid.TextMatrix(r, ColUnitPrice)).toDouble(),
                        SingleValue(StrictNumberValue(grid.TextMatrix(r, ColSum))),
                        cols > ColOutDays ? grid.TextMatrix(r, ColOutDays) : QString(),
                        inv.trimmed().isEmpty() ? QVariant() : QVariant(SingleValue(StrictNumberValue(inv))),
                        got.haveIn, got.lastIn});
    }
}

} // namespace

SaveOutcome SavePO(const platform::FlexGrid &grid, OrderState &state, qint32 userId)
{
    if (!holdsLines(grid, 5))
        return {};
    // The current order stays the last opened one through refreshes, grid resets and approval
    // changes: an opened order approved meanwhile is refused, whatever the grid now holds, and
    // before any cell is checked, since no mended cell would let it be saved.
    if (!state.newOrder && state.approved)
        return {SaveOutcome::Approved};

    const QString prefix = GetText(1563);
    const QString gone = GetText(1568);
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    SaveOutcome out{SaveOutcome::Saved};
    QHash<qint64, Receipt> receipts;
    if (!state.newOrder) {
        // Read again: another workstation may have approved or deleted it meanwhile.
        out.poid = state.currentPOID;
        out.kind = stampHeader(c, out.poid, userId, out.number);
        if (out.kind == SaveOutcome::Gone)
            throw AppError(3021, gone); // rolled back: nothing written
        if (out.kind != SaveOutcome::Saved)
            return out;
    }
    // A refused cell returns before the commit: the stamp is rolled back.
    if (SaveOutcome bad = checkCells(grid); bad.kind != SaveOutcome::Saved)
        return bad;
    if (!state.newOrder) {
        // Received amounts and dates survive the rewrite of the lines.
        receipts = oldReceipts(c, out.poid);
        c.execute(QStringLiteral("DELETE FROM TB_PURCHASEORDER_ITEM WHERE POID=?"), {out.poid});
    } else {
        out.poid = insertHeader(c, prefix, userId, out.number);
    }
    insertLines(c, grid, out.poid, receipts);
    tx.commit();
    state.currentPOID = out.poid;
    return out;
}

SaveOutcome SaveAsNewPO(const platform::FlexGrid &grid, qint32 userId)
{
    if (!holdsLines(grid, 6))
        return {};
    if (SaveOutcome bad = checkCells(grid); bad.kind != SaveOutcome::Saved)
        return bad;
    const QString prefix = GetText(4108);
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    SaveOutcome out{SaveOutcome::Saved};
    out.poid = insertHeader(c, prefix, userId, out.number);
    insertLines(c, grid, out.poid);
    tx.commit();
    return out;
}

SaveOutcome AddToOldPO(const platform::FlexGrid &grid, qint32 target, qint32 userId)
{
    if (!holdsLines(grid, 6))
        return {};
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    SaveOutcome out{SaveOutcome::Saved};
    out.poid = target;
    // The target's approval first, as for an opened order: a refused cell returns before the
    // commit, so the stamp is rolled back.
    out.kind = stampHeader(c, target, userId, out.number);
    if (out.kind != SaveOutcome::Saved)
        return out;
    if (SaveOutcome bad = checkCells(grid); bad.kind != SaveOutcome::Saved)
        return bad;
    insertLines(c, grid, target);
    tx.commit();
    return out;
}

bool ApprovePO(qint32 poid, qint32 userId, const QString &userName)
{
    return StockConnection().execute(
               QStringLiteral("UPDATE TB_PURCHASEORDER SET [Check]=?, Check_UserID=?, CheckUserName=?, CheckDate=? "
                              "WHERE POID=?"),
               {true, userId, userName, platform::now(), poid})
        > 0;
}

bool UnapprovePO(qint32 poid)
{
    // Yes/No columns are NOT NULL: not approved is False.
    return StockConnection().execute(
               QStringLiteral("UPDATE TB_PURCHASEORDER SET [Check]=?, Check_UserID=Null, CheckUserName=Null, "
                              "CheckDate=Null WHERE POID=?"),
               {false, poid})
        > 0;
}

bool DeletePO(qint32 poid)
{
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM TB_PURCHASEORDER_ITEM WHERE POID=?"), {poid});
    const bool found = c.execute(QStringLiteral("DELETE FROM TB_PURCHASEORDER WHERE POID=?"), {poid}) > 0;
    if (!found)
        return false; // nothing to commit: the lines of a missing order stay as they were
    tx.commit();
    return true;
}

QString RefusalText(const SaveOutcome &out, const platform::FlexGrid &grid, int approvedText)
{
    switch (out.kind) {
    case SaveOutcome::Approved:
        return GetText(approvedText);
    case SaveOutcome::Gone:
        return GetText(1568);
    case SaveOutcome::NotANumber:
        return GetText(1569).arg(out.row).arg(StripTitleSpaces(grid.TextMatrix(0, out.col)));
    case SaveOutcome::BeyondLimit:
        return GetText(out.col == ColAmount ? 7224 : 7225).arg(out.row).arg(StripTitleSpaces(grid.TextMatrix(0, out.col)));
    case SaveOutcome::SupplierTooLong:
        return GetText(1570).arg(out.row).arg(SupplierWidth);
    default:
        return {};
    }
}

bool MergeSteps::Start(const platform::FlexGrid &newItems)
{
    m_step = newItems.Rows() >= 2 && newItems.Cols() >= 6 ? 1 : 0;
    return m_step == 1;
}

MergeSteps::Pick MergeSteps::PickTarget(bool approved)
{
    if (m_step != 1)
        return Pick::NotPicking;
    m_step = approved ? 0 : 2;
    return approved ? Pick::Approved : Pick::Ask;
}

bool MergeSteps::Confirm(bool yes, const platform::FlexGrid &newItems)
{
    const bool run = yes && m_step == 2 && newItems.Rows() >= 2 && newItems.Cols() >= 6;
    m_step = 0;
    return run;
}

DeleteCheck CheckDelete(const OrderState &state, qint32 userId, bool superUser)
{
    if (state.approved)
        return DeleteCheck::Approved;
    if (qint64(NumericValue(state.maker)) != userId && !superUser)
        return DeleteCheck::OtherMaker;
    return DeleteCheck::Allowed;
}

namespace {
void recomputeSum(platform::FlexGrid &grid, int row)
{
    if (grid.Cols() <= ColSum)
        return;
    const double v = NumericValue(grid.TextMatrix(row, ColAmount)) * NumericValue(grid.TextMatrix(row, ColUnitPrice));
    grid.SetTextMatrix(row, ColSum, db::FormatStandard(v));
}
} // namespace

bool CommitCell(platform::FlexGrid &grid, int row, int col, const QString &text, QString *refusal)
{
    if (col == ColAmount || col == ColUnitPrice) {
        if (!IsStrictNumber(text) || float(StrictNumberValue(text)) <= 0)
            return false;
        // The cell's text as it was (a plain decimal text of a stored or suggested value, which may
        // carry any decimals) passes unchanged.
        const double kept = keptValue(col, text);
        const QString held = grid.TextMatrix(row, col);
        if (const QString scan = col == ColAmount ? AmountScanRefusal(text, kept, held) : PriceScanRefusal(text, kept, held);
            !scan.isEmpty()) {
            if (refusal)
                *refusal = scan;
            return false;
        }
    } else if (col != ColSupplier) {
        return false;
    } else if (const QString why =
                   ScanRefusal(StripTitleSpaces(GetText(6024)), grid.CellSource(row, col), text, grid.TextMatrix(row, col));
               !why.isEmpty()) {
        // A supplier that holds a scan is a scan that landed in the cell, as in the lists.
        if (refusal)
            *refusal = why;
        return false;
    }
    grid.SetTextMatrix(row, col, text);
    recomputeSum(grid, row);
    return true;
}

void TogglePrintMark(platform::FlexGrid &grid, int row)
{
    grid.SetTextMatrix(row, ColPrintRow, grid.TextMatrix(row, ColPrintRow).isEmpty() ? GetText(1539) : QString());
}

OrderTotal ShowPOTotal(platform::FlexGrid &grid)
{
    OrderTotal t;
    if (grid.Cols() < 13)
        return t;
    t.computed = true;
    const bool hasMark = grid.Cols() > ColPrintRow;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (hasMark && grid.TextMatrix(r, ColPrintRow).isEmpty())
            continue;
        t.total += Money::fromText(grid.TextMatrix(r, ColSum));
        ++t.count;
    }
    PrintRequest().Total = t.total;
    return t;
}

QString TotalLine(const OrderTotal &total)
{
    return GetText(1535) + QString::number(total.count) + GetText(1536) + total.total.standardText();
}

void CopyGrid(platform::FlexGrid &grid, platform::FlexGrid &copy, bool dontPrintMoney)
{
    ResetGrid(copy);
    if (grid.Rows() < 2 || grid.Cols() < 5)
        return;
    platform::RedrawOff offCopy(copy);
    const int cols = std::min(grid.Cols(), 11);
    copy.SetCols(11);
    copy.SetRows(1);
    for (int c = 0; c < cols; ++c)
        copy.SetTextMatrix(0, c, grid.TextMatrix(0, c));
    const bool hasMark = grid.Cols() > ColPrintRow;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (hasMark && grid.TextMatrix(r, ColPrintRow).isEmpty())
            continue;
        QStringList cells;
        for (int c = 0; c < 11; ++c) {
            const bool money = dontPrintMoney && (c == ColUnitPrice || c == ColSum);
            cells << (c < cols && !money ? grid.TextMatrix(r, c) : QString());
        }
        copy.AddItem(cells.join(QLatin1Char('\t')));
    }
    if (copy.Rows() < 2) {
        // No row marked: an empty 2 × 2 copy, which printing passes over.
        copy.SetRows(2);
        copy.SetCols(2);
        copy.Clear();
    }
}

} // namespace purchasing
