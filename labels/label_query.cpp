/*
 * Builds the SQL text and the matching parameter list for the label windows; nothing is executed
 * here. A base statement ends inside its WHERE clause, and the period query or the number look-up
 * appends conditions and then the order clause. Because the pieces are simply joined, each relies
 * on the blanks and the AND its neighbours bring. The drop-down statements stand apart and take no
 * parameters.
 */
#include "labels/label_query.h"

#include "core/common.h"
#include "movements/periods.h"

namespace labels {
namespace {

// The column order is a contract with LabelColumn, which reads the grid by position: the code put
// in for %1 is column 10, the copies 11 and the tick 12. Int drops the fraction, so an amount of
// 2.7 proposes 2 copies. The inner joins leave out a stock-in whose product, manufacturer, user or
// supplier record is missing.
const QString SelectPart = QStringLiteral(
    "SELECT TB_PRODUCT_IN.InID, TB_PRODUCT_IN.ProductID, TB_PRODUCT_IN.Date, TB_PRODUCT.ProductName, "
    "TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, TB_PRODUCT_IN.Lot, TB_PRODUCT_IN.ExpDate, "
    "Format(TB_PRODUCT_IN.Amount,'Standard') AS Amount, TB_PRODUCT.Unit, %1,Int(TB_PRODUCT_IN.Amount) AS 打印张数,"
    "'√' AS 打印 FROM TB_SUPPLIER INNER JOIN (TB_USER INNER JOIN (TB_MANUFACTURER INNER JOIN (TB_PRODUCT INNER "
    "JOIN TB_PRODUCT_IN ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_MANUFACTURER.ManufacturerID = "
    "TB_PRODUCT.ManufacturerID) ON TB_USER.UserID = TB_PRODUCT_IN.UserID) ON TB_SUPPLIER.SupplierID = "
    "TB_PRODUCT_IN.SupplierID WHERE %2");

void addContains(LabelQuery &q, const QString &column, const QString &value)
{
    // Only the column name is placed in the text; the value is bound to the question mark. Text
    // and parameter are added together because the placeholders are matched by position. The
    // closing blank lets another condition or the order follow.
    q.Sql += QStringLiteral("AND %1 Like ? ").arg(column);
    q.Params << QStringLiteral("%") + value + QStringLiteral("%");
}

} // namespace

QString LayoutKey(LabelKind kind)
{
    return kind == LabelKind::BarCode ? QStringLiteral("FrmPrintBarCode") : QStringLiteral("FrmPrintStoreCode");
}

QString BaseQuery(LabelKind kind, bool filterNoPrint)
{
    const bool barcode = kind == LabelKind::BarCode;
    // For store codes, Len of a Null is Null, so the comparison also drops records that have no
    // store code at all.
    QString where = barcode ? QStringLiteral("TB_PRODUCT_IN.Cancel=False ")
                            : QStringLiteral("Len(TB_PRODUCT_IN.StoreCode)>0 And TB_PRODUCT_IN.Cancel=False ");
    if (filterNoPrint)
        where += QStringLiteral("And TB_PRODUCT.NoPrintBCD=False ");
    return SelectPart.arg(barcode ? QStringLiteral("TB_PRODUCT.Barcode") : QStringLiteral("TB_PRODUCT_IN.StoreCode"),
                          where);
}

QString OrderClause(bool byDate)
{
    // The leading blank is needed after the look-up's "=?", which ends without one.
    return byDate ? QStringLiteral(" ORDER BY TB_PRODUCT_IN.Date,TB_PRODUCT_IN.InID DESC")
                  : QStringLiteral(" ORDER BY TB_PRODUCT_IN.InID DESC");
}

LabelQuery PeriodQuery(const QString &base, const QString &periodCondition, const LabelFilters &filters,
                       const QString &order)
{
    // The period condition is spliced in as it stands, so it must bring its own AND. It also has
    // to come before the filters, whose conditions start with AND and no blank.
    LabelQuery q{base + periodCondition, {}};
    // Blank boxes add nothing; a box of spaces still does (supplier and category then match all).
    if (!filters.Supplier.isEmpty())
        addContains(q, QStringLiteral("TB_SUPPLIER.Supplier"), filters.Supplier.trimmed());
    if (!filters.Category.isEmpty())
        addContains(q, QStringLiteral("TB_PRODUCT.Category"), filters.Category.trimmed());
    if (!filters.Product.isEmpty())
        addContains(q, QStringLiteral("TB_PRODUCT.ProductName"), filters.Product);
    if (!filters.Manufacturer.isEmpty())
        addContains(q, QStringLiteral("TB_MANUFACTURER.Manufacturer"), filters.Manufacturer);
    q.Sql += order;
    return q;
}

std::optional<LabelQuery> NumberLookup(const QString &base, NumberKind kind, const QString &text, const QString &order)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    const QString column = kind == NumberKind::SerialNumber ? QStringLiteral("TB_PRODUCT_IN.SerialNumber")
                                                            : QStringLiteral("TB_PRODUCT_IN.InvoiceNumber");
    // One placeholder, one parameter. The base conditions still apply, so cancelled records stay
    // out here too.
    return LabelQuery{base + QStringLiteral("AND %1=?").arg(column) + order, {value}};
}

QString ListStatement(LabelList list, const QDate &startDate)
{
    // The number lists compare with > and not >=, so a stock-in dated exactly on this day is not
    // offered. The other lists ignore the date.
    const QString since = FormatJetDate(startDate.addDays(-NumberListDays));
    switch (list) {
    case LabelList::Product: return QStringLiteral("SELECT DISTINCT ProductName FROM TB_PRODUCT ORDER BY ProductName");
    case LabelList::Category: return QStringLiteral("SELECT DISTINCT Category FROM TB_CATEGORY ORDER BY Category");
    case LabelList::Manufacturer:
        return QStringLiteral(
            "SELECT TB_MANUFACTURER.Manufacturer FROM TB_MANUFACTURER ORDER BY TB_MANUFACTURER.Manufacturer");
    case LabelList::Supplier: return QStringLiteral("SELECT Supplier FROM TB_SUPPLIER ORDER BY Supplier");
    case LabelList::SerialNumber:
        return QStringLiteral("SELECT DISTINCT TB_PRODUCT_IN.SerialNumber FROM TB_PRODUCT_IN WHERE "
                              "TB_PRODUCT_IN.Cancel=False And TB_PRODUCT_IN.Date>#%1# ORDER BY "
                              "TB_PRODUCT_IN.SerialNumber DESC")
            .arg(since);
    case LabelList::InvoiceNumber:
        return QStringLiteral("SELECT DISTINCT TB_PRODUCT_IN.InvoiceNumber FROM TB_PRODUCT_IN WHERE "
                              "TB_PRODUCT_IN.Date>#%1# ORDER BY TB_PRODUCT_IN.InvoiceNumber")
            .arg(since);
    }
    return {};
}

// A blank entry is how a filter is switched off, since PeriodQuery skips empty boxes. A blank
// number would find nothing, as NumberLookup refuses it.
bool ListHasBlank(LabelList list) { return list != LabelList::SerialNumber && list != LabelList::InvoiceNumber; }

} // namespace labels
