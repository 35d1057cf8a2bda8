/*
 * Turns a choice of period, filter boxes or a typed number into a ready list of stock-in,
 * stock-out or scrap records, and runs such a list in a grid. The traits row of a movement
 * supplies its table, text numbers and layouts. Search, Lookup and CancelledList combine them into
 * a PreparedList of statement, bound values, title and output; RunList binds that to the grid,
 * totals its money column and fills the shared print request. Statements are glued from fragments,
 * so each piece relies on the blanks and the open WHERE clause of the one before it.
 */
#include "queries/movement_query.h"

#include "core/common.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/grid_binding.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/grid_layouts.h"
#include "core/print_request.h"
#include "movements/stock_in_list.h"
#include "movements/out_queries.h"

namespace queries {

namespace {

// Follows the conditions directly and has no leading blank, so the text before it must end in one.
// Grouping by ProductID keeps two products with the same name and specification apart.
const QString GroupText = QStringLiteral(
    "GROUP BY TB_PRODUCT.ProductID, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, "
    "TB_PRODUCT.Unit, TB_PRODUCT.Category ORDER BY TB_PRODUCT.Category, TB_PRODUCT.ProductName");

QString summarySelect(Movement m, const QString &table)
{
    // The stock-in summary has always named its average column differently.
    const QString average = m == Movement::In ? QStringLiteral("UnitPrice均价") : QStringLiteral("均价");
    // The average is taken per record, not weighted by amount: 1 piece at 10.00 and 9 at 20.00
    // show an average of 15.00 beside a sum of 190.00. The grid columns follow this order, which
    // the summary's money column in TraitsOf depends on.
    return QStringLiteral("SELECT DISTINCTROW TB_PRODUCT.ProductID, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
                          "TB_MANUFACTURER.Manufacturer, Format(Sum(%1.Amount),'Standard') AS Amount总计, "
                          "TB_PRODUCT.Unit, Format(Avg(%1.UnitPrice),'Standard') AS %2, "
                          "Format(Sum(%1.Amount*%1.UnitPrice),'Standard') AS [SUM] ")
        .arg(table, average);
}

QString summarySource(Movement m, const QString &table)
{
    // Stock-in rows carry the product and supplier themselves. Stock-out and scrap rows reach both
    // through the stock-in row they were taken from, by InID. The joins are inner, so a record
    // whose supplier or manufacturer row is missing drops out of the summary.
    if (m == Movement::In)
        return QStringLiteral(
            "FROM TB_SUPPLIER INNER JOIN (TB_MANUFACTURER INNER JOIN (TB_PRODUCT INNER JOIN TB_PRODUCT_IN ON "
            "TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_MANUFACTURER.ManufacturerID = "
            "TB_PRODUCT.ManufacturerID) ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID ");
    return QStringLiteral("FROM TB_SUPPLIER INNER JOIN ((TB_MANUFACTURER INNER JOIN (TB_PRODUCT INNER JOIN TB_PRODUCT_IN "
                          "ON TB_PRODUCT.ProductID=TB_PRODUCT_IN.ProductID) ON "
                          "TB_MANUFACTURER.ManufacturerID=TB_PRODUCT.ManufacturerID) INNER JOIN %1 ON "
                          "TB_PRODUCT_IN.InID=%1.InID) ON TB_SUPPLIER.SupplierID=TB_PRODUCT_IN.SupplierID ")
        .arg(table);
}

const QString &listQuery(Movement m)
{
    // Each list query must end inside its WHERE clause with a trailing blank, because callers
    // append "AND ..." conditions and then the sort order.
    switch (m) {
    case Movement::In: return ProductInListQuery;
    case Movement::Out: return ProductOutListQuery;
    // Leaves the switch for the return below it, so the function returns a query on every path.
    case Movement::Scrap: break;
    }
    return ProductScrapListQuery;
}

// The stock-in and stock-out lists of cancelled records: the movement's list with its cancel time
// after the entry time, and only cancelled rows.
QString cancelledFromList(const QString &list, const QString &table)
{
    // Works on a copy, as the list query is shared with the ordinary lists. Both replacements need
    // the exact text, blanks included: QString::replace changes nothing when it finds no match, so
    // a respelled list query would keep its Cancel=False test and show live records here.
    QString q = list;
    q.replace(table + QStringLiteral(".EnterTime, "), table + QStringLiteral(".EnterTime, ") + table + QStringLiteral(".CancelTime, "));
    q.replace(QStringLiteral("WHERE %1.Cancel=False ").arg(table), QStringLiteral("WHERE %1.Cancel=True ").arg(table));
    return q;
}

// Cancelled scrap has its cause before the cancel time and joins no supplier, so a scrap whose
// stock-in supplier is gone still shows here.
const QString CancelledScrapQuery = QStringLiteral(
    "SELECT TB_PRODUCT_SCRAP.ScrapID, TB_PRODUCT_SCRAP.Date, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
    "TB_MANUFACTURER.Manufacturer, TB_PRODUCT_IN.Lot, Format(TB_PRODUCT_SCRAP.Amount,'Standard') AS Amount, "
    "TB_PRODUCT.Unit, Format(TB_PRODUCT_SCRAP.UnitPrice,'Standard') AS UnitPrice, "
    "Format(TB_PRODUCT_SCRAP.Amount*TB_PRODUCT_SCRAP.UnitPrice,'Standard') AS [SUM], TB_PRODUCT_SCRAP.SerialNumber, "
    "TB_PRODUCT_SCRAP.Department, TB_PRODUCT_SCRAP.Handling, TB_PRODUCT_IN.ExpDate, TB_PRODUCT.Category, "
    "TB_PRODUCT_IN.Location, TB_USER.UserName, TB_PRODUCT_SCRAP.EnterTime,TB_PRODUCT_SCRAP.ScarpCause, "
    "TB_PRODUCT_SCRAP.CancelTime, TB_PRODUCT.Code, TB_PRODUCT_IN.StoreCode, TB_PRODUCT.Barcode, TB_PRODUCT.TenderCode "
    "FROM TB_USER INNER JOIN ((TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = "
    "TB_PRODUCT.ManufacturerID) INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_PRODUCT_SCRAP ON TB_PRODUCT_IN.InID = "
    "TB_PRODUCT_SCRAP.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_USER.UserID = "
    "TB_PRODUCT_SCRAP.UserID WHERE TB_PRODUCT_SCRAP.Cancel=True ");

// "abc" becomes "%abc%", a match anywhere in the column. An empty value becomes "%%", which
// matches any text but not Null.
QString likePattern(const QString &value) { return QLatin1Char('%') + value + QLatin1Char('%'); }

} // namespace

const MovementTraits &TraitsOf(Movement movement)
{
    // The rows are indexed by the enum's number, so they must stand in the order of the Movement
    // enumerators. The 9 and 7 closing the output groups are zero-based money columns: [SUM] is
    // the tenth column of the cancelled scrap query and the eighth of the summary. A column added
    // before it must raise these numbers too. The table is built once and lives until the program
    // ends, so the returned reference stays valid.
    static const MovementTraits traits[3] = {
        {QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("FrmQIn"), 5164, 1802, 1805,
         {QStringLiteral("FrmProductIn_ShowLastIn"), QStringLiteral("ProductIn"), 9},
         {QStringLiteral("FrmQIn_DoQueryHZ"), QStringLiteral("ProductInGather"), 7},
         QStringLiteral("::/chaxunbaobiao.html#42"), 3401, 3404,
         {QStringLiteral("FrmQCancel_In"), QStringLiteral("ProductIn"), 9}},
        {QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("FrmQOut"), 5160, 1902, 1904,
         {QStringLiteral("FrmProductOut_ShowLastOut"), QStringLiteral("ProductOut"), 9},
         {QStringLiteral("FrmQOut_DoQueryHZ"), QStringLiteral("ProductOutGather"), 7},
         QStringLiteral("::/chaxunbaobiao.html#43"), 3402, 3405,
         {QStringLiteral("FrmQCancel_Out"), QStringLiteral("ProductOut"), 9}},
        {QStringLiteral("TB_PRODUCT_SCRAP"), QStringLiteral("FrmQScrap"), 5153, 2002, 2004,
         {QStringLiteral("FrmProductScrap_ShowLastScrap"), QStringLiteral("ProductScrap"), 9},
         {QStringLiteral("FrmQScrap_DoQueryHZ"), QStringLiteral("ProductScrapGather"), 7},
         QStringLiteral("::/chaxunbaobiao.html#44"), 3403, 3406,
         {QStringLiteral("FrmQCancel_Scrap"), QStringLiteral("ProductScrap"), 9}},
    };
    return traits[int(movement)];
}

QString GetPeriodTitle(const PeriodChoice &period)
{
    // The month presets name the month without its year: a start of 1 March gives "3" and text
    // 5098. Only a custom period spells out both dates.
    switch (period.preset) {
    case PeriodPreset::ThisMonth:
    case PeriodPreset::LastMonth: return QString::number(period.start.month()) + GetText(5098);
    case PeriodPreset::ThisYear:
    case PeriodPreset::LastYear: return QString::number(period.start.year()) + GetText(5099);
    case PeriodPreset::Unlimited: return GetText(5100);
    case PeriodPreset::Custom: break;
    }
    return FormatJetDate(period.start) + GetText(5101) + FormatJetDate(period.end);
}

// The sort order is built here because the detail statement appends m_order as it stands; the
// movement must be set first, since the order names its table.
MovementQuery::MovementQuery(Movement movement) : m_movement(movement) { SetOrderByDate(false); }

void MovementQuery::SetOrderByDate(bool byDate)
{
    const QString &t = traits().table;
    // Affects detail lists only; the summary has its own order in GroupText.
    m_order = byDate ? QStringLiteral(" ORDER BY %1.Date,TB_PRODUCT.ProductName").arg(t)
                     : QStringLiteral(" ORDER BY TB_PRODUCT.Category,TB_PRODUCT.ProductName, %1.Date").arg(t);
}

QString MovementQuery::DetailStatement(const QString &conditions) const
{
    // The conditions extend the list query's WHERE clause, so they must come before the order.
    return listQuery(m_movement) + conditions + m_order;
}

QString MovementQuery::SummaryStatement(const QString &conditions) const
{
    const QString &t = traits().table;
    // The Cancel test opens the WHERE clause, so every condition can start with AND and an empty
    // one still leaves a valid statement. The arg call applies to this literal alone and never
    // scans the conditions for placeholders.
    return summarySelect(m_movement, t) + summarySource(m_movement, t) + QStringLiteral("WHERE %1.Cancel=False ").arg(t)
           + conditions + GroupText;
}

std::optional<PreparedList> MovementQuery::Search(const PeriodChoice &period, const Filters &f, bool summary) const
{
    const MovementTraits &s = traits();
    const std::optional<QString> dates =
        GetPeriodFilter(s.table, period.preset == PeriodPreset::Unlimited, period.start, period.end);
    // No list is prepared when the period yields no filter; callers must test the result before
    // running it.
    if (!dates)
        return std::nullopt;
    PreparedList list;
    list.title = GetPeriodTitle(period);
    QString conditions = *dates;
    // A box counts when its untrimmed text is not empty (blanks included); its pattern is bound, so
    // typed % and _ stay wildcards and nothing typed reaches the statement's text.
    const auto filter = [&](const QString &typed, const QString &column, const QString &value, const QString &title) {
        // Tests the raw text, while the value may be trimmed: a supplier box holding two blanks
        // still adds a condition, with the pattern "%%", which drops records whose supplier is
        // Null.
        if (typed.isEmpty())
            return;
        // The placeholder and its value are added together, as values are bound by position. The
        // order of the filter calls therefore also sets the order of the words in the title.
        conditions += QStringLiteral("AND %1 Like ? ").arg(column);
        list.params << likePattern(value);
        list.title += title;
    };
    const QString supplierTitle = f.supplier.trimmed() + GetText(5102);
    if (m_movement == Movement::In) {
        filter(f.supplier, QStringLiteral("TB_SUPPLIER.Supplier"), f.supplier.trimmed(), supplierTitle);
        filter(f.category, QStringLiteral("TB_PRODUCT.Category"), f.category.trimmed(), f.category.trimmed());
        // Product and manufacturer are searched with their blanks as typed, so "abc " looks for
        // "%abc %"; just the title is trimmed.
        filter(f.product, QStringLiteral("TB_PRODUCT.ProductName"), f.product, f.product.trimmed());
        filter(f.manufacturer, QStringLiteral("TB_MANUFACTURER.Manufacturer"), f.manufacturer,
               GetText(1808) + f.manufacturer.trimmed());
    } else {
        // Stock-out and scrap filter by department in place of manufacturer; text in
        // f.manufacturer has no effect here.
        filter(f.department, s.table + QStringLiteral(".Department"), f.department.trimmed(), f.department.trimmed());
        filter(f.category, QStringLiteral("TB_PRODUCT.Category"), f.category.trimmed(), f.category.trimmed());
        filter(f.product, QStringLiteral("TB_PRODUCT.ProductName"), f.product, f.product.trimmed());
        filter(f.supplier, QStringLiteral("TB_SUPPLIER.Supplier"), f.supplier.trimmed(), supplierTitle);
    }
    list.title += GetText(s.titleEnd);
    list.statement = summary ? SummaryStatement(conditions) : DetailStatement(conditions);
    list.output = summary ? s.summary : s.detail;
    return list;
}

std::optional<PreparedList> MovementQuery::Lookup(NumberBox box, const QString &typed, bool summary) const
{
    const QString number = typed.trimmed();
    // A blank box prepares nothing, rather than listing the records that have no number.
    if (number.isEmpty())
        return std::nullopt;
    const MovementTraits &s = traits();
    const bool invoice = box == NumberBox::Invoice;
    PreparedList list;
    list.title = GetText(invoice ? 1806 : 5158) + number + GetText(s.titleEnd);
    // An exact match with no period, so the number is found however old the record is. The column
    // name comes from two fixed literals; the typed number is bound.
    const QString condition =
        QStringLiteral("AND %1.%2=? ").arg(s.table, invoice ? QStringLiteral("InvoiceNumber") : QStringLiteral("SerialNumber"));
    list.params << number;
    list.statement = summary ? SummaryStatement(condition) : DetailStatement(condition);
    list.output = summary ? s.summary : s.detail;
    return list;
}

QString MovementQuery::PickListStatement(PickList list) const
{
    switch (list) {
    case PickList::Product: return QStringLiteral("SELECT DISTINCT ProductName FROM TB_PRODUCT ORDER BY ProductName");
    case PickList::Category: return QStringLiteral("SELECT DISTINCT Category FROM TB_CATEGORY ORDER BY Category");
    case PickList::Manufacturer:
        return QStringLiteral(
            "SELECT TB_MANUFACTURER.Manufacturer FROM TB_MANUFACTURER ORDER BY TB_MANUFACTURER.Manufacturer");
    case PickList::Supplier: return QStringLiteral("SELECT Supplier FROM TB_SUPPLIER ORDER BY Supplier");
    case PickList::Department: break;
    }
    // The names the movements carry, cancelled ones included, not the department list.
    return QStringLiteral("SELECT DISTINCT %1.Department FROM %1 ORDER BY %1.Department").arg(traits().table);
}

QString MovementQuery::NumberListStatement(NumberBox box, const QDate &startDate) const
{
    // The comparison below is strict, so the day reached by counting back is itself left out: 30
    // days back from 31 March gives 1 March, and the list starts with 2 March.
    const QString after = FormatJetDate(startDate.addDays(-NumberListDays));
    // Invoice numbers come from the stock-in table whatever the movement, cancelled records
    // included; serial numbers come from the movement's own table, without cancelled ones and in
    // descending order.
    if (box == NumberBox::Invoice)
        return QStringLiteral("SELECT DISTINCT TB_PRODUCT_IN.InvoiceNumber FROM TB_PRODUCT_IN WHERE TB_PRODUCT_IN.Date>#%1# "
                              "ORDER BY TB_PRODUCT_IN.InvoiceNumber")
            .arg(after);
    return QStringLiteral("SELECT DISTINCT %1.SerialNumber FROM %1 WHERE %1.Cancel=False And %1.Date>#%2# "
                          "ORDER BY %1.SerialNumber DESC")
        .arg(traits().table, after);
}

QString MovementQuery::OutputTitle(const QString &computed) const
{
    const OptionsRecord &o = Options();
    switch (m_movement) {
    // With the default switched off the custom title replaces the computed one entirely, even when
    // it is empty.
    case Movement::In: return o.TitleDefaultIn ? computed : o.CustomTitleIn;
    case Movement::Out: return o.TitleDefaultOut ? computed : o.CustomTitleOut;
    case Movement::Scrap: break;
    }
    return o.TitleDefaultScrap ? computed : o.CustomTitleScrap;
}

std::optional<PreparedList> CancelledList(Movement movement, const PeriodChoice &period)
{
    const MovementTraits &s = TraitsOf(movement);
    const std::optional<QString> dates =
        GetPeriodFilter(s.table, period.preset == PeriodPreset::Unlimited, period.start, period.end);
    if (!dates)
        return std::nullopt;
    PreparedList list;
    list.title = GetPeriodTitle(period) + GetText(s.cancelTitle);
    const QString select = movement == Movement::Scrap ? CancelledScrapQuery : cancelledFromList(listQuery(movement), s.table);
    // No order is appended, so the row order is left to the engine. No typed text goes in either,
    // and the parameter list stays empty.
    list.statement = select + *dates;
    list.output = s.cancelled;
    return list;
}

Money MoneyTotal(const platform::FlexGrid &grid, int column)
{
    Money total;
    // Row 0 is the header. A grid with nothing below it gives a zero total.
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString text = grid.TextMatrix(r, column);
        // A record without a price shows an empty money cell: it adds nothing.
        if (!text.isEmpty() && !IsNumeric(text))
            throw AppError(13, QStringLiteral("Type mismatch"));
        // Adds the figures as displayed, so the total agrees with the rows on screen: "1,234.50",
        // an empty cell and "0.50" make 1,235.00.
        total += Money::fromText(text);
    }
    return total;
}

QString ResultLine(const QString &title, int rows, Money total)
{
    return title + GetText(5162) + QString::number(rows) + GetText(1224) + total.standardText();
}

ListRun RunList(platform::FlexGrid &grid, const PreparedList &list)
{
    PrintRequestRecord &request = PrintRequest();
    // The request is filled in steps: title before the query runs, kind after the layout, total
    // last. An exception on the way leaves the later fields with their earlier values.
    request.Title = list.title;
    BindStatement(grid, list.statement, list.params);
    SetGridShow(list.output.layoutKey, grid);
    request.Kind = list.output.reportKind;
    ListRun run;
    {
        platform::RedrawOff redraw(grid);
        // Takes off the header row: a grid of 5 rows holds 4 records.
        run.rows = grid.Rows() - 1;
        // The column counts from the statement's first selected field, so the list's output must
        // belong to the same statement, summary or detail.
        run.total = MoneyTotal(grid, list.output.moneyColumn);
    }
    request.Total = run.total;
    run.resultLine = ResultLine(list.title, run.rows, run.total);
    return run;
}

} // namespace queries
