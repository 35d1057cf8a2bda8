#pragma once
// Purchase orders: numbers, the age filter of order lists, the saved-order list, opening, saving,
// approving and deleting an order, and the item grid's cell rules, totals and print copy. QtCore
// only; FrmProductPO is a thin window over these.
#include "db/numbers.h"
#include "platform/flex_grid.h"

#include <QString>

namespace purchasing {

// Item grid columns.
enum ItemColumn {
    ColProductID = 0,
    ColTenderCode = 1,
    ColProductName = 2,
    ColSpecifications = 3,
    ColTestsPerPackage = 4,
    ColManufacturer = 5,
    ColSupplier = 6,
    ColAmount = 7,
    ColUnit = 8,
    ColUnitPrice = 9,
    ColSum = 10,
    ColOutDays = 11,
    ColInventory = 12,
    ColPrintRow = 13,
    ItemColumnCount = 14
};

// Prefix, the start-up date as "yyyymmdd" and the clock's time as "HHMMSS".
QString MakePONumber(const QString &prefix);
// The number, or with "-2", "-3" ... appended when an order already carries it. Call inside the
// saving transaction so no other writer slips in between.
QString UniquePONumber(const QString &number);

// Stores the choice (0 all, 1 within 90 days, 2 within 180 days, 3 older than 180 days) in
// Options.ListPODateArea and the settings, and returns the condition for an order list, led by
// connector ("Where" or "AND").
QString GetPOAgeFilter(int area, const QString &connector);

// A Yes/No column of a bound list as texts 1564 and 1565 ("True" or a number other than 0 is yes);
// nothing while the grid holds no rows or not that column.
void YesNoColumnTexts(platform::FlexGrid &grid, int col);

// The saved-order list statement with the age condition appended.
QString SavedOrderStatement(const QString &filter);
// Binds the saved-order list, writes the approval column as texts 1564/1565 and lays it out.
void FillSavedOrders(platform::FlexGrid &grid, const QString &filter);
// Binds an order's lines and lays the grid out: for the order window with every line marked "√",
// for the regrouping window without the mark column. Each row's data is its line's ItemID.
enum class ItemList { Order, Regrouping };
void FillOrderItems(platform::FlexGrid &grid, qint32 poid, ItemList kind = ItemList::Order);

// The window's order state.
struct OrderState {
    qint32 currentPOID = 0;
    bool newOrder = true;
    bool approved = false;
    QString maker;       // Make_UserID of the opened order, as listed
    bool edited = false;
};

// Why a save wrote nothing; every refusal leaves the database as it was.
struct SaveOutcome {
    enum Kind {
        Nothing,         // no order in the grid
        Saved,
        Approved,        // text 1532
        Gone,            // the opened order no longer exists
        NotANumber,      // row, col: a cell that is not a number
        SupplierTooLong, // row: a supplier name over 100 characters
        BeyondLimit      // row, col: a quantity or price of 10,000,000 or more as stored, a scan
    };
    SaveOutcome() = default;
    SaveOutcome(Kind k, int r = 0, int c = 0) : kind(k), row(r), col(c) {}
    Kind kind = Nothing;
    int row = 0;
    int col = 0;
    qint32 poid = 0;
    QString number;
};
// The message of a refused save ("" for Saved and Nothing); approvedText is the window's own text
// for an approved order.
QString RefusalText(const SaveOutcome &out, const platform::FlexGrid &grid, int approvedText);
// The widest supplier name an order line takes.
inline constexpr int SupplierWidth = 100;

// Writes the grid as a new order (newOrder) or into the current order, in one writing
// transaction. A row read from a line of the rewritten order (FillOrderItems keeps the line's
// number as its row data) carries that line's receipt over; other rows start with none. Updates state.currentPOID for a new order. Throws
// AppError on a database failure and when the current order no longer exists (rolled back).
SaveOutcome SavePO(const platform::FlexGrid &grid, OrderState &state, qint32 userId);

// The regrouping saves: the lines of grid (13 or 14 columns) as a new order numbered with prefix
// text 4108, or appended to an unapproved order whose header is stamped with the user and the
// time. The target is read again under the write lock (Approved: text 4114; Gone). The source
// orders are never touched.
SaveOutcome SaveAsNewPO(const platform::FlexGrid &grid, qint32 userId);
SaveOutcome AddToOldPO(const platform::FlexGrid &grid, qint32 target, qint32 userId);

// The three steps of a merge into an existing order: 0 none, 1 waiting for the target to be
// picked in the order list, 2 target confirmed.
class MergeSteps {
public:
    int MergeStep() const { return m_step; }
    // Every button starts from 0.
    void Reset() { m_step = 0; }
    // The merge button: true (step 1, text 4109) when the new list holds lines.
    bool Start(const platform::FlexGrid &newItems);
    enum class Pick { NotPicking, Approved, Ask };
    // A click on the order list: while picking, an approved order ends the merge (4114), another
    // one asks (step 2).
    Pick PickTarget(bool approved);
    // The answer to the question: true when the merge is to run now (the list still holds lines).
    bool Confirm(bool yes, const platform::FlexGrid &newItems);

private:
    int m_step = 0;
};

// Approve and un-approve; false when the order no longer exists.
bool ApprovePO(qint32 poid, qint32 userId, const QString &userName);
bool UnapprovePO(qint32 poid);
// Deletes the order and its lines in one transaction; false when it no longer exists.
bool DeletePO(qint32 poid);

enum class DeleteCheck { Allowed, Approved, OtherMaker };
DeleteCheck CheckDelete(const OrderState &state, qint32 userId, bool superUser);

// A typed cell's commit. Columns 7 and 9 take a strict number above 0 that reads as no scan: below
// 10,000,000 as stored (a quantity in single precision), with at most four decimals (false: the
// cell keeps its text; refusal gets the message for a scan); column 6 any text. The cell gets the
// text as typed and column 10 the product anew.
bool CommitCell(platform::FlexGrid &grid, int row, int col, const QString &text, QString *refusal = nullptr);
// Toggles the print mark of a row (empty ↔ text 1539).
void TogglePrintMark(platform::FlexGrid &grid, int row);

struct OrderTotal {
    int count = 0;
    Money total;
    bool computed = false;
};
// The money of the marked rows, also put into PrintRequest.Total; nothing on a grid of fewer than
// 13 columns.
OrderTotal ShowPOTotal(platform::FlexGrid &grid);
// The totals line: text 1535, count, text 1536, total.
QString TotalLine(const OrderTotal &total);

// The print copy: columns 0 to 10 of the header and the marked rows, without price and money when
// dontPrintMoney; emptied (2 × 2) when no row is marked.
void CopyGrid(platform::FlexGrid &grid, platform::FlexGrid &copy, bool dontPrintMoney);

} // namespace purchasing
