#pragma once
// The reagent catalogue's rules: the list and export queries, the search choice, the save's checks
// in their order, the row written by column position, the delete, and the last unit price the
// stock-in window takes for a picked reagent. QtCore only.
#include "db/sql_engine.h"
#include "platform/scan_pace.h"

#include <QString>
#include <QStringList>
#include <optional>

// Which rows the catalogue lists.
enum class ProductFilter { All, Barcode, Code, Name, Category };

struct ProductQuery {
    ProductFilter filter = ProductFilter::All;
    QString text;                  // the search or category text (a parameter, never statement text)
    bool hideDiscontinued = false;
};

// The 21 list columns (number, ..., editor) or the 19 export columns (no numbers, flags True/False).
db::ResultSet ListProducts(const ProductQuery &query, bool exportColumns = false);

// Whether the query lists any reagent (one index look-up, not the whole listing).
bool AnyProduct(const ProductQuery &query);

// What a typed search text lists: nothing (empty), the whole catalogue (one space), the barcode
// (8 or more characters that read as a number) or the code (the caller falls back to the name
// when the code finds nothing). The text used is trimmed and upper-cased.
std::optional<ProductQuery> SearchQuery(const QString &typed, bool hideDiscontinued);

// The edit panel's values, by field index: 0 code, 1 barcode, 2 name, 3 pack size, 4 unit,
// 5 manufacturer name, 6 permit number, 7 storage condition, 8 category, 9 tests, 10 low limit,
// 11 high limit, 12 tender code, 13 methodology, 14 import code.
inline constexpr int ProductFieldCount = 15;
struct ProductEntry {
    QStringList fields;
    QStringList stored; // the fields as the window loaded the reagent being edited; empty in add mode
    QList<platform::ScanSource> from; // where each field was typed
    qint32 manufacturerId = 0;
    bool noPrintBarcode = false;
    bool discontinued = false;
};

// The save's checks in their order: right, required fields, name width, a scan as the name, package
// size or methodology, a scan left as the unit, manufacturer, storage condition or category, numbers,
// limits, unique barcode, unique import code, then the manufacturer number against the name shown (a mismatch
// takes the one manufacturer of exactly that name, else is refused). Returns -1 when the save may
// go on, NoField when refused without a field, else the field to focus. May empty number fields
// and correct entry.manufacturerId, as the checks say.
int CheckProduct(ProductEntry &entry, bool addMode, qint32 editProductId);

// Adds the reagent (next number, one transaction) and returns its number; or rewrites columns 1 to
// 19 of editProductId, failing when that row no longer exists. Stamps the clock's time and the
// user who saves (userId).
qint32 WriteProduct(const ProductEntry &entry, bool addMode, qint32 editProductId, qint32 userId);

// Right, use by stock, orders or combinations, then the question. True: go ahead.
bool ConfirmProductDelete(qint32 productId);
void DeleteProduct(qint32 productId);

// The unit price of the reagent's newest stock-in that is not cancelled.
std::optional<double> LastUnitPrice(qint32 productId);

// Reads a number as the list shows the tests column: from the start of the text, "." as the
// decimal point, rounded half to even; "" when that gives 0.
QString WholeNumberCell(const QString &text);
