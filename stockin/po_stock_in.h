#pragma once
// Stock-in from approved purchase orders: the order list, an order's items with the newest lot of
// each reagent, the checks of a booking run over the ticked item rows and the booking of one row.
#include "db/sql_engine.h"
#include "movements/line_check.h"
#include "stockin/stock_in_booking.h"
#include "stockin/stock_in_check.h"

#include <QDate>
#include <QList>
#include <QString>

// Approved orders, newest first, nine columns: POID, PONumber, PODate, Make_UserID, the maker's
// name, the approval (text 1564/1565), Check_UserID, the approver's name ("0" for a number that
// names no user, empty without approver), CheckDate. ageCondition is GetPOAgeFilter's with "AND".
db::ResultSet ApprovedOrderRows(const QString &ageCondition);

// An order's items in ItemID order, the sixteen columns of the item grid (1 to 16): ItemID,
// ProductID, TenderCode, ProductName, Specifications, Manufacturer, the lot, expiry (yyyy-MM-dd)
// and location of the reagent's newest stock-in not cancelled, an empty quantity, Unit, UnitPrice,
// the location, Amount, HaveInAmount (the three "Standard"), LastInDate and "True".
db::ResultSet OrderItemRows(qint32 poid);

// How much of an item came in already, from the ordered and received cells.
enum class Received { Not, Partly, Fully };
Received ReceivedState(const QString &ordered, const QString &received);

// A check-box cell: "True" and "1" (or any non-zero number) are ticked.
bool CellTicked(const QString &text);

// Item grid columns the run reads.
enum POItemColumn {
    PoColItemID = 1,
    PoColProductID = 2,
    PoColLot = 7,
    PoColExpDate = 8,
    PoColAmount = 9,
    PoColUnitPrice = 11,
    PoColLocation = 12,
    PoColSelected = 16,
    PoItemColumns = 17,
};

struct POInHeader {
    QDate Date;            // DTPrq(1)
    QString SerialNumber;  // CmbField(2)
    QString Supplier;      // 3
    QString InvoiceNumber; // 4
};

struct POInRow {
    bool Selected = false;
    QString Lot;
    QString ExpDate; // the cell: yyyy-MM-dd
    QString Amount;
    QString Price;
    QString Location;
    platform::ScanSource LocationFrom = {}; // its cell
};

// The checks of a run: the header, then each ticked row in order (rows[0] is item row 1). A row's
// check has step 100 × row + n and focus = the cell's column; the header's steps are 1 to 5 with
// focus = the field index. A question goes on (with its goOnAnswer) from step + 1.
LineCheck CheckPOInRun(const POInHeader &header, const QList<POInRow> &rows, const StockInContext &context,
                       int from = 1);
// The item row a check names; 0 for the header.
inline int CheckRow(const LineCheck &c) { return c.step / 100; }

// A number cell as it is booked: rewritten in "Standard" (two decimals), then read back.
double BookedNumber(const QString &cell);
// A number cell as it shows once typed: in "Standard", the amount it books (20.555 → 20.56). A
// text the run refuses (no number, or a likely scan) stays as typed, to be refused in words.
QString CommittedNumberText(const QString &cell);

// Books one checked item row in its own transaction, which also adds the booked quantity to the
// order item (q when nothing came in yet) and stamps its last stock-in date.
StockInResult BookPOInRow(const StockInLine &line, qint32 itemId, const QDate &startDate);
