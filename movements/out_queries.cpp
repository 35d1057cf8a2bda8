/*
 * Holds the SQL for the movement and lot lists and the lookups built on it. The stock-out and
 * scrap lists come from one template, so their first 23 columns keep the same positions;
 * ListLastOut and ListLastScrap hand these texts to ListNoteLines with the matching table and id
 * column. The query constants are built during static initialisation, so static initialisers in
 * other source files must not rely on them.
 */
#include "movements/out_queries.h"

#include "db/data_access.h"

namespace {
// The joins are all inner: a line appears only if its stock-in, product, manufacturer, supplier
// and user rows exist.
QString movementList(const QString &table, const QString &idColumn, const QString &extraColumn)
{
    QString q = QStringLiteral(
        "SELECT TB_PRODUCT_OUT.OutID, TB_PRODUCT_OUT.Date, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
        "TB_MANUFACTURER.Manufacturer, TB_PRODUCT_IN.Lot, Format(TB_PRODUCT_OUT.Amount,'Standard') AS Amount, "
        "TB_PRODUCT.Unit, Format(TB_PRODUCT_OUT.UnitPrice,'Standard') AS UnitPrice, "
        "Format(TB_PRODUCT_OUT.Amount*TB_PRODUCT_OUT.UnitPrice,'Standard') AS [SUM], TB_PRODUCT_OUT.SerialNumber, "
        "TB_PRODUCT_OUT.Department, TB_PRODUCT_OUT.Handling, TB_PRODUCT_IN.ExpDate, TB_PRODUCT.Category, "
        "TB_PRODUCT.DaysWhenUnseal, TB_PRODUCT_IN.Location, TB_USER.UserName, TB_PRODUCT_OUT.EnterTime, TB_PRODUCT.Code, "
        "TB_PRODUCT_IN.StoreCode, TB_PRODUCT.Barcode, TB_PRODUCT.TenderCode%1 FROM TB_SUPPLIER INNER JOIN (TB_USER "
        "INNER JOIN ((TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = "
        "TB_PRODUCT.ManufacturerID) INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_PRODUCT_OUT ON TB_PRODUCT_IN.InID = "
        "TB_PRODUCT_OUT.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_USER.UserID = "
        "TB_PRODUCT_OUT.UserID) ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID WHERE TB_PRODUCT_OUT.Cancel=False ")
                    .arg(extraColumn);
    // The id column has to be replaced before the table name. The other way round,
    // TB_PRODUCT_OUT.OutID would already read TB_PRODUCT_SCRAP.OutID, this search would find
    // nothing, and the scrap query would ask for OutID instead of ScrapID.
    q.replace(QStringLiteral("TB_PRODUCT_OUT.OutID"), table + QLatin1Char('.') + idColumn);
    q.replace(QStringLiteral("TB_PRODUCT_OUT"), table);
    return q;
}
} // namespace

const QString ProductOutListQuery = movementList(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("OutID"), QString());
// The cause is appended after TenderCode, so it is column 23 counted from 0 and shifts none of the
// shared columns.
const QString ProductScrapListQuery = movementList(QStringLiteral("TB_PRODUCT_SCRAP"), QStringLiteral("ScrapID"),
                                                   QStringLiteral(", TB_PRODUCT_SCRAP.ScarpCause"));

const QString LotListQuery = QStringLiteral(
    "SELECT TB_INVENTORY.InventoryID, TB_PRODUCT_IN.ProductID, TB_PRODUCT.Code, TB_PRODUCT_IN.StoreCode, "
    "TB_PRODUCT.Barcode, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_PRODUCT_IN.Lot, TB_PRODUCT_IN.ExpDate, "
    "TB_MANUFACTURER.Manufacturer, Format(TB_INVENTORY.Amount,'Standard') AS Amount, TB_PRODUCT.Unit, "
    "TB_PRODUCT_IN.UnitPrice, TB_PRODUCT.Category, TB_PRODUCT_IN.Location, TB_INVENTORY.InID FROM TB_MANUFACTURER "
    "INNER JOIN (TB_PRODUCT INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_INVENTORY ON TB_PRODUCT_IN.InID = TB_INVENTORY.InID) "
    "ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID ");

// Starts with a blank so it can follow a condition directly.
const QString LotListOrder = QStringLiteral(" ORDER BY TB_PRODUCT.Category, TB_PRODUCT.ProductName, TB_PRODUCT_IN.ExpDate");

NoteListing ListLastOut(qint64 serial)
{
    return ListNoteLines(ProductOutListQuery, QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("OutID"), serial);
}

NoteListing ListLastScrap(qint64 serial)
{
    return ListNoteLines(ProductScrapListQuery, QStringLiteral("TB_PRODUCT_SCRAP"), QStringLiteral("ScrapID"), serial);
}

// The table name becomes part of the SQL text, so it must be a fixed name and not user input; the
// user id is bound.
PreRLXX GetPreRLXX(const QString &table, std::optional<qint32> userId)
{
    QString sql = QStringLiteral("SELECT TOP 1 %1.Department, %1.Handling FROM %1 Where %1.Cancel=False").arg(table);
    QVariantList params;
    if (userId) {
        sql += QStringLiteral(" AND %1.UserID=?").arg(table);
        params << *userId;
    }
    // Newest means the highest id, not the latest Date, so a backdated line entered last still
    // wins. Any table other than TB_PRODUCT_SCRAP is ordered by OutID.
    sql += QStringLiteral(" ORDER BY %1.%2 DESC")
               .arg(table, table == QLatin1String("TB_PRODUCT_SCRAP") ? QStringLiteral("ScrapID") : QStringLiteral("OutID"));
    const db::ResultSet rs = StockConnection().query(sql, params);
    if (rs.rows.isEmpty())
        return {};
    return {rs.rows.first().value(0).toString(), rs.rows.first().value(1).toString()};
}
