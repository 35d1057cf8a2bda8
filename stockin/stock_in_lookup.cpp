#include "stockin/stock_in_lookup.h"

#include "core/common.h"
#include "db/data_access.h"
#include "db/numbers.h"

namespace {

db::ResultSet Rows(const QString &sql, const QVariantList &params = {})
{
    return StockConnection().query(sql, params);
}

QString Contains(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

} // namespace

QString ProductTipStatement(const QString &condition, const QString &order)
{
    QString sql = QStringLiteral(
        "SELECT TB_PRODUCT.ProductID, TB_PRODUCT.Code, TB_PRODUCT.Barcode, TB_PRODUCT.ProductName, "
        "TB_PRODUCT.Specifications, TB_PRODUCT.Unit, TB_MANUFACTURER.Manufacturer, TB_PRODUCT.WarrantNumber, "
        "TB_PRODUCT.StorageCondition, TB_PRODUCT.Category FROM TB_MANUFACTURER INNER JOIN TB_PRODUCT ON "
        "TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID WHERE TB_PRODUCT.Discontinued=False");
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

std::optional<db::ResultSet> SearchProductRows(const QString &text, const QString &method)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString byCode = QStringLiteral("TB_PRODUCT.Code");
    if (text == QLatin1String(" "))
        return Rows(ProductTipStatement({}, byCode));
    const QString s = text.trimmed().toUpper();
    const QVariantList p{Contains(s)};
    const auto like = [](const char *column) { return QStringLiteral("TB_PRODUCT.%1 Like ?").arg(QLatin1String(column)); };
    if (method == QLatin1String("0")) {
        if (IsNumeric(s) && s.size() >= 8)
            return Rows(ProductTipStatement(like("Barcode"), {}), p);
        db::ResultSet rows = Rows(ProductTipStatement(like("Code"), byCode), p);
        if (rows.rows.isEmpty())
            rows = Rows(ProductTipStatement(like("ProductName"), byCode), p);
        return rows;
    }
    if (method == QLatin1String("1"))
        return Rows(ProductTipStatement(like("Barcode"), {}), p);
    if (method == QLatin1String("2"))
        return Rows(ProductTipStatement(like("Code"), byCode), p);
    if (method == QLatin1String("3"))
        return Rows(ProductTipStatement(like("ProductName"), byCode), p);
    return std::nullopt;
}

db::ResultSet AllSupplierRows() { return Rows(QStringLiteral("SELECT * From TB_SUPPLIER ORDER BY Code DESC")); }

db::ResultSet AllProductRows() { return Rows(ProductTipStatement({}, {})); }

db::ResultSet ProductsOfSupplierRows(const QString &supplier, const QDate &startDate)
{
    // One grouped sub-query over the year's stock-ins, not one look-up per reagent.
    const QString cond = QStringLiteral(
                             "TB_PRODUCT.ProductID IN (SELECT TB_PRODUCT_IN.ProductID FROM TB_SUPPLIER INNER JOIN "
                             "TB_PRODUCT_IN ON TB_SUPPLIER.SupplierID=TB_PRODUCT_IN.SupplierID WHERE "
                             "TB_PRODUCT_IN.Cancel=False AND TB_PRODUCT_IN.Date>#%1# AND TB_SUPPLIER.Supplier=?)")
                             .arg(FormatJetDate(startDate.addDays(-365)));
    return Rows(ProductTipStatement(cond, QStringLiteral("TB_PRODUCT.Unit, TB_PRODUCT.ProductName")), {supplier});
}

db::ResultSet ProductsOfCategoryRows(const QString &category)
{
    return Rows(ProductTipStatement(QStringLiteral("TB_PRODUCT.Category=?"), {}), {category});
}

std::optional<ProductPrefill> GetProductPrefill(qint32 productId)
{
    // The ProductID index ends in the record number, so the newest row is found at its end.
    const db::ResultSet rs = Rows(
        QStringLiteral("SELECT TOP 1 TB_PRODUCT_IN.UnitPrice, TB_PRODUCT_IN.Location, TB_PRODUCT_IN.SupplierID, "
                       "TB_SUPPLIER.Supplier, TB_PRODUCT_IN.Lot, TB_PRODUCT_IN.ExpDate FROM TB_SUPPLIER INNER JOIN "
                       "TB_PRODUCT_IN ON TB_SUPPLIER.SupplierID=TB_PRODUCT_IN.SupplierID WHERE "
                       "TB_PRODUCT_IN.ProductID=? AND TB_PRODUCT_IN.Cancel=False ORDER BY TB_PRODUCT_IN.InID DESC"),
        {productId});
    if (rs.rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rs.rows.first();
    ProductPrefill p;
    p.UnitPrice = db::DisplayText(r[0], rs.kinds.value(0));
    p.Location = r[1].toString();
    p.SupplierID = r[2].toInt();
    p.Supplier = r[3].toString();
    p.Lot = r[4].toString();
    p.ExpDate = r[5].toDateTime().date();
    return p;
}

bool FieldNamesEntry(const QString &table, const QString &idColumn, const QString &nameColumn, qint32 id,
                     const QString &fieldText)
{
    if (id <= 0 || fieldText.trimmed().isEmpty())
        return false;
    const db::ResultSet rs =
        Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(nameColumn, table, idColumn), {id});
    return !rs.rows.isEmpty() && rs.rows.first().value(0).toString().trimmed().compare(fieldText.trimmed(), Qt::CaseInsensitive) == 0;
}
