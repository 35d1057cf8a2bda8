#include "core/menu_lists.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"

namespace {
QStringList firstColumn(const QString &statement)
{
    Recordset &rs = OpenRecordset(statement);
    QStringList captions;
    for (const QVariantList &row : rs.Data().rows)
        captions << row.value(0).toString();
    rs.Close();
    return captions;
}
} // namespace

QString CategoryMenuStatement() { return QStringLiteral("SELECT DISTINCT Category FROM TB_PRODUCT ORDER BY Category"); }

QString SupplierMenuStatement(const QDate &start)
{
    return QStringLiteral("SELECT DISTINCT TB_SUPPLIER.Supplier FROM TB_SUPPLIER INNER JOIN TB_PRODUCT_IN ON "
                          "TB_SUPPLIER.SupplierID=TB_PRODUCT_IN.SupplierID WHERE TB_PRODUCT_IN.Date>#")
        + FormatJetDate(start.addDays(-365))
        + QStringLiteral("# AND TB_PRODUCT_IN.Cancel=False ORDER BY TB_SUPPLIER.Supplier");
}

QStringList CategoryMenuItems() { return firstColumn(CategoryMenuStatement()); }

QStringList SupplierMenuItems() { return firstColumn(SupplierMenuStatement(AppState().StartDate)); }
