#pragma once
// Finding lots by what is typed or scanned into the reagent field, their expiry colouring, taking a
// lot into the entry fields, and the scan that issues a lot by itself.
#include "db/sql_engine.h"
#include "stockout/stock_out.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

// One lot list query: LotListQuery, one condition, the fixed order.
struct LotQuery {
    QString Statement;
    QVariantList Params;
};

struct LotSearchPlan {
    bool Search = false;      // false: nothing is listed (empty field, unknown method)
    bool EmptyField = false;  // the field held one space: it is emptied, every lot listed
    bool Scan = false;        // the search counts as a scan (stock-out only)
    bool CodeSearch = false;  // searched as a barcode or store code, as a scan is (both windows)
    QList<LotQuery> Queries;  // the second runs only when the first lists no row
};

// The digits put in one place into the name the last pick wrote into the field (at its start, in
// it or after it), when the field's text is that name with them; empty otherwise.
QString DigitsInPickedName(const QString &fieldText, const QString &pickedName);

// What a search by barcode or store code looks for: the field's text trimmed and upper-cased, or,
// when eight digits or more were put into the picked name, those digits alone.
QString LotSearchCode(const QString &fieldText, const QString &pickedName = {});

// method: "0" automatic, "1" barcode or store code, "2" mnemonic code, "3" name. A text that begins
// with "+" is a top-up: searched, never as a scan.
LotSearchPlan PlanLotSearch(MovementKind window, const QString &fieldText, const QString &method, bool storeCodeScheme,
                            const QString &pickedName = {});

struct LotSearchResult {
    db::Rows Rows; // held as read: a keystroke's list is painted without a QVariant per cell
    int QueryUsed = -1; // index of the query whose rows these are
};
// Runs the plan: the first query, and the second in its place when the first lists nothing.
LotSearchResult RunLotSearch(const LotSearchPlan &plan);

// The other lot lists: every lot (no order), one category, the expired ones, those expiring soon.
LotQuery AllLotsQuery();
LotQuery CategoryLotsQuery(const QString &category);
LotQuery ExpiredLotsQuery(const QDate &startDate);
LotQuery ExpiringLotsQuery(const QDate &startDate, int days2Exp);
db::ResultSet ListLots(const LotQuery &query);
// The same held as read, for painting.
db::Rows FetchLots(const LotQuery &query);

// How a lot row is coloured: expired (red) on or before the start-up date, soon (blue) within
// Days2Exp days after it.
enum class ExpiryClass { None, Expired, Soon };
ExpiryClass ClassifyExpiry(const QDate &expDate, const QDate &startDate, int days2Exp);

// A lot taken from a lot list row (16 columns).
struct LotPick {
    PickedLot Lot;
    qint32 ProductID = 0;
    QString ProductName;
    QString Unit;
    QString PriceText;  // the stock-in price, "Standard"
    QString StockText;  // the listed stock
    int SpinMin = 1;
    int SpinMax = 1;
    int SpinValue = 1;
    QString AmountText; // what the amount field shows
};
// Stock-out proposes the reagent's last issued amount, scrap the lot's whole stock.
LotPick PickLot(MovementKind window, const QVariantList &row);
// The amount of the reagent's newest non-cancelled stock-out line; nullopt when none.
std::optional<double> LastIssuedAmount(qint32 productId);

// The scan flag of the stock-out window: a scan search sets it with the lots it listed; taking one
// of those lots issues it at once. Any other search or list, an empty field, or a scan that lists
// nothing clears it.
class ScanPending {
public:
    void searchStarted() { clear(); }
    void scanListed(const db::Rows &rows);
    void fieldEmptied() { clear(); }
    void otherListShown() { clear(); }
    // True when this lot is to be issued at once; the flag is cleared either way.
    bool takeLot(qint32 inventoryId);
    bool isSet() const { return m_set; }

private:
    void clear()
    {
        m_set = false;
        m_lots.clear();
    }
    bool m_set = false;
    QSet<qint32> m_lots;
};

// A department or claimant typed into its field that is not in its list, added after the window's
// question: number = largest + 1, code = the name's mnemonic code, name = the trimmed text.
enum class ClaimList { Department, Handling };
void AddReferenceName(ClaimList list, const QString &typed);
