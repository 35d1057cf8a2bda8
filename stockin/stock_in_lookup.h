#pragma once
// What the stock-in window's lookup fields list: the reagent search by search method, the quick
// lists, the prefill from a reagent's newest stock-in, and the test that a field still names the
// number the window holds for it.
#include "db/sql_engine.h"

#include <QDate>
#include <QString>
#include <optional>

// The ten reagent columns (number, code, barcode, name, pack size, unit, manufacturer,
// warrant number, storage condition, category) of reagents in use, for a condition and an order.
QString ProductTipStatement(const QString &condition, const QString &order);

// The reagent search of a field's text: one space lists every reagent in use by code; otherwise the
// trimmed, upper-cased text is searched by the method ("0" automatic, "1" barcode, "2" code, "3"
// name). nullopt for an empty text or an unknown method: the list stays as it is.
std::optional<db::ResultSet> SearchProductRows(const QString &text, const QString &method);

// Quick lists.
db::ResultSet AllSupplierRows();                                       // highest code first
db::ResultSet AllProductRows();                                        // every reagent in use
db::ResultSet ProductsOfSupplierRows(const QString &supplier, const QDate &startDate);
db::ResultSet ProductsOfCategoryRows(const QString &category);

// The reagent's newest stock-in not cancelled whose supplier exists.
struct ProductPrefill {
    QString UnitPrice; // as the price field shows it
    QString Location;
    qint32 SupplierID = 0;
    QString Supplier;
    QString Lot;
    QDate ExpDate;
};
std::optional<ProductPrefill> GetProductPrefill(qint32 productId);

// Whether the entry of a list (TB_SUPPLIER, TB_PRODUCT) with that number still exists and its name
// is the field's text (trimmed on both sides).
bool FieldNamesEntry(const QString &table, const QString &idColumn, const QString &nameColumn, qint32 id,
                     const QString &fieldText);
