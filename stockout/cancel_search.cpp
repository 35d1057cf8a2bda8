/*
 * Builds the SQL with which stock-in, stock-out and scrap lines are searched for cancelling; it
 * runs none of it. The movement table picks the base list query, conditions are appended as AND
 * clauses, and the sort clause goes last. Search texts travel as parameters beside the statement,
 * in the order of their question marks. Two further functions supply the statements that fill the
 * drop-down lists.
 */
#include "stockout/cancel_search.h"

#include "core/common.h"
#include "movements/stock_in_list.h"
#include "movements/out_queries.h"
#include "movements/periods.h"

QList<CancelFilter> CancelFilters(MovementTable table)
{
    if (table == MovementTable::In)
        return {CancelFilter::Supplier, CancelFilter::Category, CancelFilter::Product, CancelFilter::Manufacturer};
    // Stock-out and scrap share this set: Department leads and Manufacturer is not offered.
    return {CancelFilter::Department, CancelFilter::Category, CancelFilter::Product, CancelFilter::Supplier};
}

QString CancelBaseQuery(MovementTable table)
{
    switch (table) {
    case MovementTable::In: return ProductInListQuery;
    case MovementTable::Out: return ProductOutListQuery;
    case MovementTable::Scrap: return ProductScrapListQuery;
    }
    // Reached only by a value outside the three enumerators; the empty text then leaves the
    // statement without its base query.
    return {};
}

QString CancelSortClause(MovementTable table, bool byDate)
{
    // The clauses open with a blank so that they can follow any condition. By date, equal dates
    // fall back to the product name; otherwise category and name come first and the date orders
    // lines within a product.
    const QString t = MovementTableName(table);
    return byDate ? QStringLiteral(" ORDER BY %1.Date,TB_PRODUCT.ProductName").arg(t)
                  : QStringLiteral(" ORDER BY TB_PRODUCT.Category,TB_PRODUCT.ProductName, %1.Date").arg(t);
}

namespace {
QString filterColumn(CancelFilter box, MovementTable table)
{
    switch (box) {
    case CancelFilter::Supplier: return QStringLiteral("TB_SUPPLIER.Supplier");
    case CancelFilter::Category: return QStringLiteral("TB_PRODUCT.Category");
    case CancelFilter::Product: return QStringLiteral("TB_PRODUCT.ProductName");
    case CancelFilter::Manufacturer: return QStringLiteral("TB_MANUFACTURER.Manufacturer");
    // The department is read from the movement's own table, so the column prefix changes with the
    // search.
    case CancelFilter::Department: return MovementTableName(table) + QStringLiteral(".Department");
    }
    return {};
}

// The reagent and manufacturer boxes are matched as typed; the others trimmed.
bool trimmed(CancelFilter box) { return box != CancelFilter::Product && box != CancelFilter::Manufacturer; }
} // namespace

CancelStatement CancelPeriodSearch(MovementTable table, const QString &periodCondition,
                                   const QList<QPair<CancelFilter, QString>> &boxes, const QString &sortClause)
{
    // The parts are joined as they are: the box clauses start with AND and no blank, so the text
    // before them must already end in one.
    CancelStatement s{CancelBaseQuery(table) + periodCondition, {}};
    for (const auto &[box, text] : boxes) {
        // A box counts as empty only without any character: blanks are a filter too.
        if (text.isEmpty())
            continue;
        // Only the fixed column name is put into the text; the typed value stays a parameter, so a
        // quote in it cannot break the statement.
        s.Statement += QStringLiteral("AND %1 Like ? ").arg(filterColumn(box, table));
        // A supplier typed as " Abc " is searched as %Abc%, a product typed the same way as "% Abc
        // %". A supplier box of blanks alone becomes %%, which matches any text but not a Null.
        s.Params << QLatin1Char('%') + (trimmed(box) ? text.trimmed() : text) + QLatin1Char('%');
    }
    s.Statement += sortClause;
    return s;
}

CancelStatement CancelNumberSearch(MovementTable table, bool invoice, const QString &text, const QString &sortClause)
{
    // Invoice numbers are held by the stock-in lines, so this column stays the same for each table
    // and the base query must include TB_PRODUCT_IN.
    const QString column = invoice ? QStringLiteral("TB_PRODUCT_IN.InvoiceNumber")
                                   : MovementTableName(table) + QStringLiteral(".SerialNumber");
    // An exact match, unlike the Like of the period search: part of a number finds nothing.
    return {CancelBaseQuery(table) + QStringLiteral("AND %1=? ").arg(column) + sortClause, {text.trimmed()}};
}

QString CancelFilterListStatement(CancelFilter box, MovementTable table)
{
    switch (box) {
    case CancelFilter::Product: return QStringLiteral("SELECT DISTINCT ProductName FROM TB_PRODUCT ORDER BY ProductName");
    // Read from the category table, so a category without products is offered too.
    case CancelFilter::Category: return QStringLiteral("SELECT DISTINCT Category FROM TB_CATEGORY ORDER BY Category");
    case CancelFilter::Manufacturer:
        return QStringLiteral("SELECT TB_MANUFACTURER.Manufacturer FROM TB_MANUFACTURER ORDER BY "
                              "TB_MANUFACTURER.Manufacturer");
    case CancelFilter::Supplier: return QStringLiteral("SELECT Supplier FROM TB_SUPPLIER ORDER BY Supplier");
    case CancelFilter::Department:
        return QStringLiteral("SELECT DISTINCT %1.Department FROM %1 ORDER BY %1.Department").arg(MovementTableName(table));
    }
    return {};
}

QString CancelNumberListStatement(MovementTable table, bool invoice, const QDate &startDate)
{
    const QString cutOff = FormatJetDate(startDate.addDays(-NumberListDays));
    // The invoice list ignores the table argument and does not filter out cancelled lines; it
    // sorts ascending, whereas note numbers come in descending order.
    if (invoice)
        return QStringLiteral("SELECT DISTINCT TB_PRODUCT_IN.InvoiceNumber FROM TB_PRODUCT_IN WHERE TB_PRODUCT_IN.Date>#%1# "
                              "ORDER BY TB_PRODUCT_IN.InvoiceNumber")
            .arg(cutOff);
    const QString t = MovementTableName(table);
    // Scrap gets no Cancel condition, so its WHERE starts directly with the date; for the other
    // two it reads "t.Cancel=False And t.Date>", with t as the table name.
    const QString live = table == MovementTable::Scrap ? QString() : QStringLiteral("%1.Cancel=False And ").arg(t);
    return QStringLiteral("SELECT DISTINCT %1.SerialNumber FROM %1 WHERE %2%1.Date>#%3# ORDER BY %1.SerialNumber DESC")
        .arg(t, live, cutOff);
}
