/*
 * Takes approved purchase orders into stock: it reads the orders and their items, checks the
 * entries and books a row together with the amount received on its order item. Checks are numbered
 * steps, 1 to 5 for the header and 100 times the row number plus 1 to 11 for a ticked row, and the
 * first one that does not pass is returned. A caller can start at a later step through `from`,
 * which lets a run go on after a question has been answered. Checks and number display share
 * BookedNumber(), so they judge the same figure.
 */
#include "stockin/po_stock_in.h"

#include "catalogue/reference_lists.h"
#include "core/common.h"
#include "core/scanned_text.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "movements/note_numbers.h"

#include <algorithm>
#include <cmath>

using platform::Answer;
using platform::Icon;

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString rowSuffix(int row) { return CRLF + CRLF + QStringLiteral("行号：") + QString::number(row); }

// Any other format gives an invalid date, which step 2 refuses.
QDate cellDate(const QString &text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")); }

LineCheck rowStop(int row, int n, const QString &text, int cell)
{
    // Row 3, step 7 becomes 307, which CheckPOInRun() takes apart again; a row's steps must
    // therefore stay below 100.
    return StopCheck(100 * row + n, text + rowSuffix(row), cell);
}

// The first fault of one ticked row from step `from` (1 to 11) on; unlisted: the run's locations
// that read as a scan and are no entry of the list.
LineCheck checkRow(int r, const POInRow &row, const StockInContext &ctx, const QSet<QString> &unlisted, int from)
{
    if (from <= 1 && row.Lot.trimmed().isEmpty())
        return rowStop(r, 1, EmptyFieldText(6026), PoColLot);
    // Only a date can be tested against the margin; the calendar cells hold nothing else.
    const QDate exp = cellDate(row.ExpDate);
    if (from <= 2 && !exp.isValid())
        return rowStop(r, 2, EmptyFieldText(6027), PoColExpDate);
    if (from <= 3) {
        // Days are counted from the start date of the context, not from today. With a margin of
        // 30, an expiry 20 days later asks, one exactly 30 days later passes, and one before the
        // start date gives a negative count and asks.
        const qint64 days = ctx.StartDate.daysTo(exp);
        if (days < ctx.ExpMinDays)
            return AskCheck(100 * r + 3,
                            GetText(6065) + QStringLiteral(":") + QString::number(r) + CRLF + CRLF + GetText(1226)
                                + QString::number(days) + QStringLiteral("，") + GetText(1236)
                                + QString::number(ctx.ExpMinDays) + CRLF + GetText(1237) + CRLF + CRLF + GetText(6067)
                                + QStringLiteral("？"),
                            PoColExpDate, Icon::Warning, Answer::Yes, Answer::No);
    }
    // Emptiness is tested before the number, so an empty cell gets the message naming its field
    // instead of the one for a bad number.
    if (from <= 4 && row.Amount.trimmed().isEmpty())
        return rowStop(r, 4, EmptyFieldText(6028), PoColAmount);
    if (from <= 5 && row.Price.trimmed().isEmpty())
        return rowStop(r, 5, EmptyFieldText(6029), PoColUnitPrice);
    if (from <= 6 && !IsNumeric(row.Amount))
        return rowStop(r, 6, GetText(5030), PoColAmount);
    // Worked out whatever `from` is, because steps 7 to 9 all judge the booked figure and not the
    // typed text.
    const double amount = BookedNumber(row.Amount);
    // Below half a hundredth the quantity reads 0.00: nothing to book.
    if (from <= 7 && amount <= 0)
        return rowStop(r, 7, GetText(1235), PoColAmount);
    // Shares step 7 with the test above, so a run started at step 8 passes over both.
    if (const QString scan = AmountScanRefusal(row.Amount, amount); from <= 7 && !scan.isEmpty())
        return rowStop(r, 7, scan, PoColAmount);
    if (ctx.StoreCodeScheme) {
        // With store codes only whole units are booked: 2.5 is refused.
        if (from <= 8 && amount != std::round(amount))
            return rowStop(r, 8, GetText(1241), PoColAmount);
        if (from <= 9 && amount > MaxStoreCodeUnits)
            return rowStop(r, 9, GetText(1245) + CRLF + CRLF + GetText(1246), PoColAmount);
    }
    // The price goes into a money column: a text there would fail the insert.
    if (from <= 10 && !IsNumeric(row.Price))
        return rowStop(r, 10, GetText(5030), PoColUnitPrice);
    // Also step 10, after the numeric test, so the price read here is a number.
    if (const QString scan = PriceScanRefusal(row.Price, BookedNumber(row.Price)); from <= 10 && !scan.isEmpty())
        return rowStop(r, 10, scan, PoColUnitPrice);
    // A location cell opened by a key took the scan after the name it held.
    if (from <= 11 && unlisted.contains(row.Location.trimmed()))
        if (const QString why = ScanRefusal(StripTitleSpaces(GetText(6030)), row.LocationFrom, row.Location.trimmed());
            !why.isEmpty())
            return rowStop(r, 11, why, PoColLocation);
    return {};
}

} // namespace

// The condition is joined on as it stands behind the first one, so it must be empty or begin with
// its own AND, and it must bring no parameter marks, since only two values are bound. An order
// with no approver gets a Null name; one whose approver is not found in TB_USER gets '0', and the
// left join keeps both in the list.
db::ResultSet ApprovedOrderRows(const QString &ageCondition)
{
    // The approver's name comes from a second join, not from a look-up per listed order.
    const QString sql =
        QStringLiteral(
            "SELECT TB_PURCHASEORDER.POID, TB_PURCHASEORDER.PONumber, Format(TB_PURCHASEORDER.PODate,'yyyy-MM-dd') AS "
            "PODate, TB_PURCHASEORDER.Make_UserID, TB_USER.UserName, IIf(TB_PURCHASEORDER.[Check], ?, ?) AS [Check], "
            "TB_PURCHASEORDER.Check_UserID, IIf(IsNull(TB_PURCHASEORDER.Check_UserID), Null, "
            "IIf(IsNull(Approver.UserName), '0', Approver.UserName)) AS CheckUserName, "
            "Format(TB_PURCHASEORDER.CheckDate,'yyyy-MM-dd') AS CheckDate FROM (TB_USER INNER JOIN TB_PURCHASEORDER ON "
            "TB_USER.UserID = TB_PURCHASEORDER.Make_UserID) LEFT JOIN TB_USER AS Approver ON Approver.UserID = "
            "TB_PURCHASEORDER.Check_UserID WHERE TB_PURCHASEORDER.[Check]=True ")
        + ageCondition + QStringLiteral(" ORDER BY TB_PURCHASEORDER.POID DESC");
    return StockConnection().query(sql, {GetText(1564), GetText(1565)});
}

// An item whose reagent was never stocked in still appears, with lot, expiry date and location
// Null. Newest means the highest InID. Each row arrives ticked and with an empty amount, so step 4
// of the check stops it until an amount is entered or the tick is removed.
db::ResultSet OrderItemRows(qint32 poid)
{
    // The newest live stock-in of each reagent: one walk back along the ProductID index per item,
    // inside the one statement.
    return StockConnection().query(
        QStringLiteral(
            "SELECT TB_PURCHASEORDER_ITEM.ItemID, TB_PURCHASEORDER_ITEM.ProductID, TB_PRODUCT.TenderCode, "
            "TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, LastIn.Lot, "
            "Format(LastIn.ExpDate,'yyyy-MM-dd') AS ExpDate, '' AS Amount, TB_PRODUCT.Unit, "
            "Format(TB_PURCHASEORDER_ITEM.UnitPrice,'Standard') AS UnitPrice, LastIn.Location, "
            "Format(TB_PURCHASEORDER_ITEM.Amount,'Standard') AS OrderAmount, "
            "Format(TB_PURCHASEORDER_ITEM.HaveInAmount,'Standard') AS HaveInAmount, TB_PURCHASEORDER_ITEM.LastInDate, "
            "'True' AS Selected FROM ((TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = "
            "TB_PRODUCT.ManufacturerID) INNER JOIN TB_PURCHASEORDER_ITEM ON TB_PRODUCT.ProductID = "
            "TB_PURCHASEORDER_ITEM.ProductID) LEFT JOIN TB_PRODUCT_IN AS LastIn ON LastIn.InID = (SELECT TOP 1 "
            "TB_PRODUCT_IN.InID FROM TB_PRODUCT_IN WHERE TB_PRODUCT_IN.ProductID = TB_PURCHASEORDER_ITEM.ProductID AND "
            "TB_PRODUCT_IN.Cancel=False ORDER BY TB_PRODUCT_IN.InID DESC) WHERE TB_PURCHASEORDER_ITEM.POID=? "
            "ORDER BY TB_PURCHASEORDER_ITEM.ItemID"),
        {poid});
}

Received ReceivedState(const QString &ordered, const QString &received)
{
    if (received.trimmed().isEmpty())
        return Received::Not;
    // With 5.00 ordered, 3.00 received is partly, and 5.00 or more is fully.
    return NumericValue(received) >= NumericValue(ordered) ? Received::Fully : Received::Partly;
}

bool CellTicked(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // A number other than 0 counts as ticked, so 1 and -1 do; 0 and text other than "True" do not.
    return IsNumeric(t) && NumericValue(t) != 0;
}

double BookedNumber(const QString &cell) { return StandardValue(NumericValue(cell)); }

QString CommittedNumberText(const QString &cell)
{
    // Text that is no number or looks like a scan stays as typed, so that the later check still
    // sees the original characters.
    if (!IsNumeric(cell) || LikelyScan(cell, BookedNumber(cell)) != ScanSign::None)
        return cell;
    return db::FormatStandard(NumericValue(cell));
}

LineCheck CheckPOInRun(const POInHeader &h, const QList<POInRow> &rows, const StockInContext &ctx, int from)
{
    // A year other than that of the start date is a question and not a stop; a run started at step
    // 2 no longer asks it.
    if (from <= 1 && h.Date.year() != ctx.StartDate.year())
        return AskCheck(1, GetText(1225), 1, Icon::Warning, Answer::Yes, Answer::No);
    if (from <= 2 && h.SerialNumber.trimmed().isEmpty())
        return StopCheck(2, EmptyFieldTextUnstripped(6023), 2);
    if (from <= 3 && !NoteNumberAccepted(MovementTable::In, h.SerialNumber))
        return StopCheck(3, NoteNumberRefusal(6023), 2, {2});
    if (from <= 4 && h.Supplier.trimmed().isEmpty())
        return StopCheck(4, EmptyFieldText(6024), 3);
    if (from <= 5 && h.InvoiceNumber.trimmed().isEmpty())
        return StopCheck(5, EmptyFieldText(6025), 4);
    // Only ticked rows count, and one look-up serves them all; checkRow() then just consults the
    // resulting set.
    QList<TypedValue> locations;
    for (const POInRow &row : rows)
        if (row.Selected)
            locations.append({row.Location, row.LocationFrom});
    const QSet<QString> unlisted = UnlistedScans(*FindReferenceList(QStringLiteral("FrmSetLocation")), locations);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        // Rows wholly behind `from` are skipped. With from = 204, row 1 ends at 111 and is passed
        // over, row 2 starts at its step 4, and row 3 starts at step 1 because max() lifts the
        // negative difference.
        if (!rows[i].Selected || from > 100 * r + 11)
            continue;
        const LineCheck c = checkRow(r, rows[i], ctx, unlisted, std::max(1, from - 100 * r));
        if (!c.passed())
            return c;
    }
    return {};
}

StockInResult BookPOInRow(const StockInLine &line, qint32 itemId, const QDate &startDate)
{
    // Received amounts are single precision: the sum is made as the column holds it.
    const float q = line.StoreCodeScheme ? float(std::llround(line.Amount)) : float(line.Amount);
    // The callback works on the connection handed to it by the booking and does not fetch one of
    // its own.
    return BookStockInLine(line, startDate, [&](db::Connection &c, qint32) {
        const db::ResultSet had =
            c.query(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=?"), {itemId});
        // A missing item row and a Null amount are treated alike: the sum then starts from this
        // delivery. With 3 received before and 2 now, 5 is written.
        const QVariant before = had.rows.isEmpty() ? QVariant() : had.rows.first().value(0);
        const float now = before.isValid() && !before.isNull() ? float(before.toDouble()) + q : q;
        // The last-in date is the date of the booked line, not the current day.
        c.execute(QStringLiteral("UPDATE TB_PURCHASEORDER_ITEM SET HaveInAmount=?, LastInDate=? WHERE ItemID=?"),
                  {double(now), line.Date, itemId});
    });
}
