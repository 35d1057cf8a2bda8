#pragma once
// The fixed list queries of stock-out lines (23 columns), scrap lines (24) and stock lots (16).
// Conditions are appended; values in them are parameters.
#include "movements/stock_in_list.h"

#include <QString>
#include <optional>

// Non-cancelled stock-out lines; ends with "WHERE TB_PRODUCT_OUT.Cancel=False " (a trailing blank).
extern const QString ProductOutListQuery;
// Non-cancelled scrap lines, the stock-out list read from TB_PRODUCT_SCRAP with the cause last.
extern const QString ProductScrapListQuery;
// One row per stock row: 0 InventoryID, 1 ProductID, 2 Code, 3 StoreCode, 4 Barcode, 5 ProductName,
// 6 Specifications, 7 Lot, 8 ExpDate, 9 Manufacturer, 10 Amount ("Standard"), 11 Unit, 12 UnitPrice,
// 13 Category, 14 Location, 15 InID. No WHERE: a search adds one.
extern const QString LotListQuery;
// The lot lists' order: category, name, earliest expiry first.
extern const QString LotListOrder;

// The current stock-out and scrap notes' lines, newest first, with count and total.
NoteListing ListLastOut(qint64 serial);
NoteListing ListLastScrap(qint64 serial);

// The department and claimant of the newest non-cancelled line of a movement table
// (TB_PRODUCT_OUT, TB_PRODUCT_SCRAP), of one user or, without userId, of anyone; empty texts when
// there is none.
struct PreRLXX {
    QString Department;
    QString Handling;
};
PreRLXX GetPreRLXX(const QString &table, std::optional<qint32> userId = std::nullopt);
