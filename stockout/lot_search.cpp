#include "stockout/lot_search.h"

#include "catalogue/reference_lists.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/pinyin.h"
#include "movements/out_queries.h"

#include <algorithm>

namespace {
// A reagent column is matched in the catalogue first, so the lots are reached through the matching
// reagents' stock-in rows and not by reading every stock row.
QString condition(const QString &column, const QString &op)
{
    if (column.startsWith(QLatin1String("TB_PRODUCT.")))
        return QStringLiteral("WHERE TB_PRODUCT_IN.ProductID IN (SELECT ProductID FROM TB_PRODUCT WHERE %1 %2 ?)")
            .arg(column.mid(11), op);
    return QStringLiteral("WHERE %1 %2 ?").arg(column, op);
}

LotQuery contains(const QString &column, const QString &text)
{
    return {LotListQuery + condition(column, QStringLiteral("Like")) + LotListOrder,
            {QLatin1Char('%') + text + QLatin1Char('%')}};
}

LotQuery equals(const QString &column, const QString &text)
{
    return {LotListQuery + condition(column, QStringLiteral("=")) + LotListOrder, {text}};
}

const QString kCode = QStringLiteral("TB_PRODUCT.Code");
const QString kName = QStringLiteral("TB_PRODUCT.ProductName");
const QString kBarcode = QStringLiteral("TB_PRODUCT.Barcode");
const QString kStoreCode = QStringLiteral("TB_PRODUCT_IN.StoreCode");

} // namespace

// A click into the reagent field leaves the caret in the picked reagent's name, and a scan then
// lands inside it: searched as a name it found nothing, and Enter emptied the field without a word
// and walked on to the amount, where the next codes went. Only digits put into the picked name
// count: a name the user typed is searched as typed, whatever digits it ends in.
QString DigitsInPickedName(const QString &fieldText, const QString &pickedName)
{
    const QString text = fieldText.trimmed(), name = pickedName.trimmed();
    const qsizetype k = text.size() - name.size();
    if (name.isEmpty() || k <= 0)
        return {};
    // The caret was at the end most often: the last place that fits is taken.
    for (qsizetype i = name.size(); i >= 0; --i) {
        if (QStringView(text).left(i) != QStringView(name).left(i)
            || QStringView(text).mid(i + k) != QStringView(name).mid(i))
            continue;
        const QString run = text.mid(i, k);
        if (std::all_of(run.begin(), run.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            return run;
    }
    return {};
}

QString LotSearchCode(const QString &fieldText, const QString &pickedName)
{
    const QString text = fieldText.trimmed().toUpper();
    // A top-up ("+" and a number) is never a scan.
    if (text.startsWith(QLatin1Char('+')))
        return text;
    const QString run = DigitsInPickedName(fieldText, pickedName);
    return run.size() >= 8 ? run : text;
}

LotSearchPlan PlanLotSearch(MovementKind window, const QString &fieldText, const QString &method, bool storeCodeScheme,
                            const QString &pickedName)
{
    LotSearchPlan plan;
    if (fieldText.isEmpty())
        return plan;
    if (fieldText == QLatin1String(" ")) {
        plan.Search = true;
        plan.EmptyField = true;
        plan.Queries = {{LotListQuery + LotListOrder, {}}};
        return plan;
    }
    const bool byCode = method == QLatin1String("0") || method == QLatin1String("1");
    const QString text = byCode ? LotSearchCode(fieldText, pickedName) : fieldText.trimmed().toUpper();
    const bool out = window == MovementKind::Out;
    // A long run of digits is a scanned barcode or store code; "+" and a number of eight characters
    // ("+1000.00") is a top-up, which the field's Enter runs when no lot is listed.
    const bool topUp = text.startsWith(QLatin1Char('+'));
    const bool scanned = !topUp && text.size() >= 8 && IsNumeric(text);
    auto codes = [&](auto match) {
        const QString first = storeCodeScheme ? kStoreCode : kBarcode;
        const QString second = storeCodeScheme ? kBarcode : kStoreCode;
        return QList<LotQuery>{match(first, text), match(second, text)};
    };
    plan.Search = true;
    if (method == QLatin1String("0") && !scanned) {
        plan.Queries = {contains(kCode, text), contains(kName, text)};
    } else if (method == QLatin1String("0") && out) {
        plan.Scan = true;
        plan.CodeSearch = true;
        plan.Queries = codes(equals);
    } else if (method == QLatin1String("0") || method == QLatin1String("1")) {
        plan.Scan = out;
        plan.CodeSearch = true;
        plan.Queries = codes(contains);
    } else if (method == QLatin1String("2")) {
        plan.Queries = {contains(kCode, text)};
    } else if (method == QLatin1String("3")) {
        plan.Queries = {contains(kName, text)};
    } else {
        plan.Search = false;
    }
    if (topUp)
        plan.Scan = plan.CodeSearch = false;
    return plan;
}

db::ResultSet ListLots(const LotQuery &query)
{
    return FetchLots(query).toResultSet();
}

db::Rows FetchLots(const LotQuery &query)
{
    // Read before the shared recordset is closed: a failing statement leaves it as it was.
    db::Rows rows = StockConnection().fetch(query.Statement, query.Params);
    SharedRecordset().Close();
    return rows;
}

LotSearchResult RunLotSearch(const LotSearchPlan &plan)
{
    LotSearchResult r;
    for (int i = 0; i < plan.Queries.size(); ++i) {
        r.Rows = FetchLots(plan.Queries[i]);
        r.QueryUsed = i;
        if (r.Rows.rowCount() > 0)
            break;
    }
    return r;
}

LotQuery AllLotsQuery() { return {LotListQuery, {}}; }

LotQuery CategoryLotsQuery(const QString &category)
{
    return {LotListQuery + condition(QStringLiteral("TB_PRODUCT.Category"), QStringLiteral("=")) + LotListOrder, {category}};
}

LotQuery ExpiredLotsQuery(const QDate &startDate)
{
    return {LotListQuery + QStringLiteral("WHERE TB_PRODUCT_IN.ExpDate <=#%1#").arg(FormatJetDate(startDate)) + LotListOrder,
            {}};
}

LotQuery ExpiringLotsQuery(const QDate &startDate, int days2Exp)
{
    return {LotListQuery
                + QStringLiteral("WHERE TB_PRODUCT_IN.ExpDate BETWEEN #%1# AND #%2#")
                      .arg(FormatJetDate(startDate), FormatJetDate(startDate.addDays(days2Exp)))
                + LotListOrder,
            {}};
}

ExpiryClass ClassifyExpiry(const QDate &expDate, const QDate &startDate, int days2Exp)
{
    if (expDate <= startDate)
        return ExpiryClass::Expired;
    if (expDate <= startDate.addDays(days2Exp))
        return ExpiryClass::Soon;
    return ExpiryClass::None;
}

std::optional<double> LastIssuedAmount(qint32 productId)
{
    // A reagent in daily use has its last issue among the newest lines: those are walked first from
    // the top; only a reagent issued rarely (and so with few lines) is looked up through its stock-ins.
    constexpr int RecentLines = 200;
    const QString base = QStringLiteral(
        "SELECT TOP 1 TB_PRODUCT_OUT.Amount FROM TB_PRODUCT_IN INNER JOIN TB_PRODUCT_OUT ON TB_PRODUCT_IN.InID = "
        "TB_PRODUCT_OUT.InID WHERE %1 AND TB_PRODUCT_OUT.Cancel = False ORDER BY TB_PRODUCT_OUT.OutID DESC");
    GetNextID(QStringLiteral("Select Max(OutID) From TB_PRODUCT_OUT"));
    const qint32 from = NextID - RecentLines;
    Recordset *rs = &OpenRecordset(base.arg(QStringLiteral("TB_PRODUCT_OUT.OutID >= ? AND +TB_PRODUCT_IN.ProductID = ?")),
                                   {from, productId});
    if (rs->RecordCount() == 0)
        rs = &OpenRecordset(base.arg(QStringLiteral("TB_PRODUCT_IN.ProductID = ? AND +TB_PRODUCT_OUT.OutID < ?")),
                            {productId, from});
    std::optional<double> amount;
    if (rs->RecordCount() > 0 && !rs->IsNull(0))
        amount = rs->Fields(0).toDouble();
    rs->Close();
    return amount;
}

LotPick PickLot(MovementKind window, const QVariantList &row)
{
    LotPick p;
    p.Lot.InventoryID = qint32(row.value(0).toLongLong());
    p.ProductID = qint32(row.value(1).toLongLong());
    p.ProductName = row.value(5).toString();
    p.Lot.ExpDate = row.value(8).toDateTime().date();
    p.Unit = row.value(11).toString();
    p.StockText = row.value(10).toString();
    p.Lot.Stock = double(float(NumericValue(p.StockText)));
    p.PriceText = db::FormatStandard(row.value(12).toDouble());
    p.Lot.InID = qint32(row.value(15).toLongLong());
    const double stock = NumericValue(p.StockText);
    p.SpinMin = 1;
    p.SpinMax = stock < 1 ? 1 : int(RoundHalfEven(stock));
    if (window == MovementKind::Scrap) {
        // Scrap proposes the lot's whole remaining stock.
        p.SpinValue = p.SpinMax;
        p.AmountText = p.StockText;
        return p;
    }
    p.SpinValue = 1;
    if (const std::optional<double> last = LastIssuedAmount(p.ProductID)) {
        const qint64 r = RoundHalfEven(*last);
        p.SpinValue = r > p.SpinMax ? 1 : int(std::max<qint64>(r, 1));
    }
    p.AmountText = stock >= 1 ? QString::number(p.SpinValue) : p.StockText;
    return p;
}

void ScanPending::scanListed(const db::Rows &rows)
{
    clear();
    for (int r = 0; r < rows.rowCount(); ++r)
        m_lots.insert(qint32(rows.value(r, 0).toLongLong()));
    m_set = !m_lots.isEmpty();
}

bool ScanPending::takeLot(qint32 inventoryId)
{
    const bool issue = m_set && m_lots.contains(inventoryId);
    clear();
    return issue;
}

void AddReferenceName(ClaimList list, const QString &typed)
{
    // The same entry the reference windows add, through their routine.
    const QString name = typed.trimmed();
    AddNamedEntry(*FindReferenceList(list == ClaimList::Department ? QStringLiteral("FrmSetDepartment")
                                                                   : QStringLiteral("FrmSetHandling")),
                  name, GetPinyinCode(name));
}
