/*
 * Lists, searches, checks, saves and deletes the rows of TB_PRODUCT. SearchQuery turns typed text
 * into a ProductQuery, which ListProducts and AnyProduct turn into SQL through the same joins and
 * condition. A save goes through CheckProduct, which may also correct the entry, and then
 * WriteProduct with that same entry; a delete goes through ConfirmProductDelete and then
 * DeleteProduct. The writing functions repeat none of the checks, so callers have to keep this
 * order. Fields are addressed by position throughout, and the field numbers, label numbers and
 * table columns depend on each other.
 */
#include "catalogue/product_catalogue.h"

#include "catalogue/reference_lists.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "db/numbers.h"
#include "core/grid_tools.h"
#include "core/rights.h"
#include "core/scanned_text.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <tuple>

namespace {

// The right asked for both before a save and before a delete.
constexpr int ProductRight = 19;

// Inner joins: a product whose manufacturer or user number has no matching row appears in no list,
// and AnyProduct does not see it either.
const QString kFrom = QStringLiteral(
    " FROM TB_USER INNER JOIN (TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = "
    "TB_PRODUCT.ManufacturerID) ON TB_USER.UserID = TB_PRODUCT.UserID ");

// Builds one of two layouts. The export leaves out ProductID and ManufacturerID, so positions
// shift: Manufacturer is column 7 in the full list but column 5 in the export. Code that reads
// cells by position has to know which layout it was given.
QString Columns(bool exportColumns)
{
    QStringList c;
    if (!exportColumns)
        c << QStringLiteral("TB_PRODUCT.ProductID");
    c << QStringLiteral("TB_PRODUCT.Code") << QStringLiteral("TB_PRODUCT.Barcode") << QStringLiteral("TB_PRODUCT.ProductName")
      << QStringLiteral("TB_PRODUCT.Specifications") << QStringLiteral("TB_PRODUCT.Unit");
    if (!exportColumns)
        c << QStringLiteral("TB_PRODUCT.ManufacturerID");
    c << QStringLiteral("TB_MANUFACTURER.Manufacturer") << QStringLiteral("TB_PRODUCT.WarrantNumber")
      << QStringLiteral("TB_PRODUCT.StorageCondition") << QStringLiteral("TB_PRODUCT.Category")
      << QStringLiteral("TB_PRODUCT.DaysWhenUnseal") << QStringLiteral("TB_PRODUCT.MinLevel")
      << QStringLiteral("TB_PRODUCT.MaxLevel") << QStringLiteral("TB_PRODUCT.TenderCode")
      << QStringLiteral("TB_PRODUCT.Methodology") << QStringLiteral("TB_PRODUCT.ImportCode")
      << QStringLiteral("Format(TB_PRODUCT.NoPrintBCD,'True/False') AS NoPrintBCD")
      << QStringLiteral("Format(TB_PRODUCT.Discontinued,'True/False') AS Discontinued")
      << QStringLiteral("TB_PRODUCT.EditTime") << QStringLiteral("TB_USER.UserName");
    return c.join(QStringLiteral(", "));
}

// The locale's own reading first (separators, exponents), then the C form.
std::optional<double> ReadNumber(const QString &text)
{
    bool ok = false;
    double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The last attempt allows group separators in the C form, so 1,234 can still be read where the
    // system locale writes numbers differently.
    if (!ok) {
        QLocale grouped = QLocale::c();
        grouped.setNumberOptions(QLocale::DefaultNumberOptions);
        v = grouped.toDouble(text.trimmed(), &ok);
    }
    // Text such as "inf" or "nan" can parse without error, so the value must also be finite to
    // count as a number.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Blank text becomes an invalid QVariant, so the column is stored without a value and not as 0.
// Other text must have passed CheckNumbers first, because the reading is dereferenced without a
// test.
QVariant NumberValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    return *ReadNumber(text);
}

void Refuse(int text1, int text2)
{
    platform::msgBox(GetText(text1) + QStringLiteral("\r\n\r\n") + GetText(text2), platform::Icon::Warning);
}

// The first product holding the value in that column decides: another product's row refuses.
bool TakenByAnother(const QString &column, const QString &value, bool addMode, qint32 editProductId)
{
    // An empty value is never taken, so several products may go without a barcode or import code.
    if (value.isEmpty())
        return false;
    const db::ResultSet rs = StockConnection().query(
        QStringLiteral("SELECT ProductID FROM TB_PRODUCT WHERE %1 = ? ORDER BY ProductID").arg(column), {value});
    if (rs.rows.isEmpty())
        return false;
    // A new product has no row of its own, so one match is enough. When editing, the product's own
    // row is passed over: for product 7, a match on row 7 alone is free, while rows 7 and 9 mean
    // the value is taken.
    if (addMode)
        return true;
    for (const QVariantList &row : rs.rows)
        if (row[0].toLongLong() != editProductId)
            return true;
    return false;
}

} // namespace

namespace {
// The condition and parameters of a query, "" for none.
QString Condition(const ProductQuery &query, QVariantList &params)
{
    // Adds a parameter only when a text filter is set, so the number of parameters matches the
    // question marks in the returned text.
    QString where;
    switch (query.filter) {
    case ProductFilter::All: break;
    case ProductFilter::Barcode: where = QStringLiteral("TB_PRODUCT.Barcode Like ?"); break;
    case ProductFilter::Code: where = QStringLiteral("TB_PRODUCT.Code Like ?"); break;
    case ProductFilter::Name: where = QStringLiteral("TB_PRODUCT.ProductName Like ?"); break;
    case ProductFilter::Category: where = QStringLiteral("TB_PRODUCT.Category Like ?"); break;
    }
    // The text may stand anywhere in the column: "AB" is sent as "%AB%". A percent sign typed by
    // the user works as a wildcard too.
    if (!where.isEmpty())
        params << QLatin1Char('%') + query.text + QLatin1Char('%');
    // AND is added only after a text filter. ProductFilter::All with hideDiscontinued gives just
    // "WHERE TB_PRODUCT.Discontinued = False".
    if (query.hideDiscontinued)
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("TB_PRODUCT.Discontinued = False");
    return where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}
} // namespace

db::ResultSet ListProducts(const ProductQuery &query, bool exportColumns)
{
    QVariantList params;
    // Condition fills params while this text is put together, so params is complete only after
    // this statement.
    const QString sql = QStringLiteral("SELECT ") + Columns(exportColumns) + kFrom + Condition(query, params)
                        + QStringLiteral(" ORDER BY TB_PRODUCT.Category, TB_PRODUCT.Code");
    Recordset &rs = OpenRecordset(sql, params);
    db::ResultSet rows = rs.Data();
    rs.Close();
    return rows;
}

// Asks for one row at most, with the same joins and condition as ListProducts, so both agree on
// whether a query finds anything.
bool AnyProduct(const ProductQuery &query)
{
    QVariantList params;
    return !StockConnection()
                .query(QStringLiteral("SELECT TOP 1 TB_PRODUCT.ProductID") + kFrom + Condition(query, params), params)
                .rows.isEmpty();
}

// Empty input means no search, and exactly one space lists everything. Other text is trimmed and
// put in upper case; at least 8 characters that read as a number search the barcode, the rest the
// code. "12345678" is looked up as a barcode and "1234567" as a code, while "12345E10" also counts
// as a number because exponents are read.
std::optional<ProductQuery> SearchQuery(const QString &typed, bool hideDiscontinued)
{
    if (typed.isEmpty())
        return std::nullopt;
    if (typed == QLatin1String(" "))
        return ProductQuery{ProductFilter::All, {}, hideDiscontinued};
    const QString text = typed.trimmed().toUpper();
    const bool number = text.size() >= 8 && ReadNumber(text).has_value();
    return ProductQuery{number ? ProductFilter::Barcode : ProductFilter::Code, text, hideDiscontinued};
}

namespace {

// The required fields, then the name's width; the field to focus or -1.
int CheckRequired(const QStringList &f)
{
    struct Required {
        int field;
        int label;
        bool strip;
    };
    // The table's order decides which empty field is reported first: the name, then the code, then
    // the others. Fields that are not listed, such as the barcode in field 1, may stay empty.
    static const Required required[] = {{2, 6003, false}, {0, 6001, true}, {3, 6004, false},
                                        {4, 6005, false}, {5, 6006, false}, {8, 6010, false}};
    for (const Required &r : required) {
        if (f[r.field].trimmed().isEmpty()) {
            const QString label = GetText(r.label);
            platform::msgBox((r.strip ? StripTitleSpaces(label) : label) + GetText(5014));
            return r.field;
        }
    }
    // A name wider than 12 only raises a question: Yes returns to the name field, any other answer
    // lets the checks go on.
    if (GetDisplayWidth(f[2]) > 12.0f) {
        if (platform::msgBox(GetText(5003) + QStringLiteral("\r\n\r\n") + GetText(5029), platform::Icon::Question,
                             platform::Buttons::YesNo, platform::Answer::Yes)
            == platform::Answer::Yes)
            return 2;
    }
    return -1;
}

// A name, package size or methodology holding a scan is refused; one stored so already passes
// unchanged. A scan after a short name passed the width question and was saved as the name.
int CheckScannedTexts(const ProductEntry &entry)
{
    for (const auto &[field, label] : {std::pair{2, 6003}, std::pair{3, 6004}, std::pair{13, 6016}}) {
        const QString &value = entry.fields[field];
        if (const QString why =
                ScanRefusal(StripTitleSpaces(GetText(label)), entry.from.value(field), value, entry.stored.value(field));
            !why.isEmpty()) {
            platform::msgBox(why);
            return field;
        }
    }
    return -1;
}

// A scan refused as a new unit, maker, storage condition or category when its field was left stays
// in the field: refused again here in the same words. A name of the list, or the reagent's stored
// value, passes whatever digits it holds.
int CheckListedNames(const ProductEntry &entry)
{
    // Each list is looked up by name and the result dereferenced at once, so these names must be
    // ones that FindReferenceList knows.
    for (const auto &[field, list] : {std::pair{4, "FrmSetUnit"}, std::pair{5, "FrmSetManufacturer"},
                                      std::pair{7, "FrmSetStorageCondition"}, std::pair{8, "FrmSetCategory"}}) {
        const QString &value = entry.fields[field];
        // Compared without outer spaces, so an added blank does not make a stored value count as
        // new.
        if (value.trimmed() == entry.stored.value(field).trimmed())
            continue;
        if (const QString why = UnlistedScanRefusal(*FindReferenceList(QLatin1String(list)), value,
                                                    entry.from.value(field)); !why.isEmpty()) {
            platform::msgBox(why);
            return field;
        }
    }
    return -1;
}

// The test count and the two limits are numbers, the upper limit not below the lower; a refused
// number is emptied. A scan stays, to be seen and replaced: a low limit of that size kept the
// reagent in every low-stock alert, a high one made orders suggest trillions. A number left as it
// was loaded passes: older databases keep limits of any decimals.
int CheckNumbers(QStringList &f, const QStringList &stored)
{
    for (int k : {9, 10, 11}) {
        if (f[k].trimmed().isEmpty())
            continue;
        const std::optional<double> v = ReadNumber(f[k]);
        if (!v) {
            f[k].clear();
            platform::msgBox(GetText(5030), platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok,
                             GetText(5031));
            return k;
        }
        if (const ScanSign scan = LikelyScan(f[k], *v, stored.value(k)); scan != ScanSign::None) {
            const int label = k == 9 ? 6009 : k == 10 ? 6011 : 6012;
            platform::msgBox(GetText(scan == ScanSign::Size ? 7235 : 7236).arg(StripTitleSpaces(GetText(label))),
                             platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok, GetText(5031));
            return k;
        }
    }
    // Both texts were read successfully in the loop above, so they can be dereferenced here. Equal
    // limits pass. The comparison is made in float: an upper limit of 16777216 with a lower one of
    // 16777217 passes too, because both become 16777216. When the limits are refused, both are
    // emptied and the focus goes to the lower one.
    if (!f[10].trimmed().isEmpty() && !f[11].trimmed().isEmpty()
        && float(*ReadNumber(f[11])) < float(*ReadNumber(f[10]))) {
        f[10].clear();
        f[11].clear();
        platform::msgBox(GetText(5032), platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok,
                         GetText(5031));
        return 10;
    }
    return -1;
}

// The number saved must be the manufacturer shown: pasted or input-method text never went through
// the list that sets the number.
int CheckManufacturer(ProductEntry &entry)
{
    // When the stored number already belongs to the name shown, nothing changes. Otherwise the
    // name is looked up and must match exactly one row; its number then replaces
    // entry.manufacturerId, which is what WriteProduct saves. No match, or two rows with the same
    // name, refuses the entry.
    const QString maker = entry.fields[5].trimmed();
    const db::ResultSet own = StockConnection().query(
        QStringLiteral("SELECT Manufacturer FROM TB_MANUFACTURER WHERE ManufacturerID=?"), {entry.manufacturerId});
    if (!own.rows.isEmpty() && own.rows[0][0].toString().trimmed() == maker)
        return -1;
    const db::ResultSet named = StockConnection().query(
        QStringLiteral("SELECT ManufacturerID, Manufacturer FROM TB_MANUFACTURER WHERE Trim(Manufacturer)=?"), {maker});
    QList<qint32> exact;
    for (const QVariantList &row : named.rows)
        if (row[1].toString().trimmed() == maker) // the column compares ignoring case; names do not
            exact.append(qint32(row[0].toLongLong()));
    if (exact.size() != 1) {
        platform::msgBox(GetText(7107), platform::Icon::Warning);
        return 5;
    }
    entry.manufacturerId = exact[0];
    return -1;
}

// Values the columns cannot hold are refused before any write.
int CheckWidths(const QStringList &f)
{
    // The text columns do not lie side by side, so they are checked in three runs that start at
    // table columns 1, 7 and 17; manufacturer, numbers, flags, time and user lie between them.
    // Each run's index is turned back into a field number: a too long f[13] is index 1 of the last
    // run, 12 + 1 = 13, and is reported with label 6016.
    const QStringList texts{f[0], f[1], f[2], f[3], f[4]};
    TooLong tooLong = FirstTooLong(QStringLiteral("TB_PRODUCT"), texts, 1);
    static const int fieldOfColumn[] = {0, 1, 2, 3, 4};
    static const int labelOfField[] = {6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008, 6010, 6009, 6011, 6012, 6015, 6016, 6017};
    int field = tooLong.index >= 0 ? fieldOfColumn[tooLong.index] : -1;
    if (field < 0) {
        tooLong = FirstTooLong(QStringLiteral("TB_PRODUCT"), {f[6], f[7], f[8]}, 7);
        field = tooLong.index >= 0 ? 6 + tooLong.index : -1;
    }
    if (field < 0) {
        tooLong = FirstTooLong(QStringLiteral("TB_PRODUCT"), {f[12], f[13], f[14]}, 17);
        field = tooLong.index >= 0 ? 12 + tooLong.index : -1;
    }
    if (field >= 0)
        WarnTooLong(GetText(labelOfField[field]), tooLong.width);
    return field;
}

} // namespace

// Returns -1 when the entry may be saved, NoField when the right is missing, else the field to
// focus; the first refusal ends the checks. It can change the entry: missing fields are added,
// refused numbers emptied and the manufacturer number corrected. WriteProduct therefore has to get
// this same entry, not a copy made earlier.
int CheckProduct(ProductEntry &entry, bool addMode, qint32 editProductId)
{
    QStringList &f = entry.fields;
    // The checks below index the fields directly, so a short list is filled up with empty texts
    // first.
    while (f.size() < ProductFieldCount)
        f.append(QString());
    if (!HasRight(ProductRight)) {
        WarnNoRight(QStringLiteral(","));
        return NoField;
    }
    if (const int field = CheckRequired(f); field >= 0)
        return field;
    if (const int field = CheckScannedTexts(entry); field >= 0)
        return field;
    if (const int field = CheckListedNames(entry); field >= 0)
        return field;
    if (const int field = CheckNumbers(f, entry.stored); field >= 0)
        return field;
    if (TakenByAnother(QStringLiteral("Barcode"), f[1].trimmed(), addMode, editProductId)) {
        Refuse(1021, 1022);
        return 1;
    }
    if (TakenByAnother(QStringLiteral("ImportCode"), f[14].trimmed(), addMode, editProductId)) {
        Refuse(1023, 1024);
        return 14;
    }
    if (const int field = CheckManufacturer(entry); field >= 0)
        return field;
    return CheckWidths(f);
}

qint32 WriteProduct(const ProductEntry &entry, bool addMode, qint32 editProductId, qint32 userId)
{
    const QStringList &f = entry.fields;
    // The order is that of the table's columns after ProductID: values[0] goes to names[1], and
    // values[5], the manufacturer number, to names[6]. Fields 12 to 14 come last because their
    // columns follow the flags, time and user. A value moved here would be written to another
    // column.
    const QVariantList values{f.value(0).trimmed(),
                              f.value(1).trimmed(),
                              f.value(2).trimmed(),
                              f.value(3).trimmed(),
                              f.value(4).trimmed(),
                              entry.manufacturerId,
                              f.value(6).trimmed(),
                              f.value(7).trimmed(),
                              f.value(8).trimmed(),
                              NumberValue(f.value(9)),
                              NumberValue(f.value(10)),
                              NumberValue(f.value(11)),
                              entry.discontinued,
                              platform::now(),
                              userId,
                              entry.noPrintBarcode,
                              f.value(12).trimmed(),
                              f.value(13).trimmed(),
                              f.value(14).trimmed()};
    db::Connection &c = StockConnection();
    const QStringList names = c.columnNames(QStringLiteral("TB_PRODUCT"));
    if (addMode) {
        // The highest number is read and the new row inserted within one transaction, so the two
        // steps belong together.
        db::Transaction t(c);
        const db::ResultSet max = c.query(QStringLiteral("SELECT Max(ProductID) FROM TB_PRODUCT"));
        // Max over an empty table gives a row without a value, so the first product gets 1; after
        // 41 comes 42. The number of a deleted last product is given out again.
        const qint32 id = max.rows.isEmpty() || !max.rows[0][0].isValid() ? 1 : qint32(max.rows[0][0].toLongLong() + 1);
        QVariantList row{id};
        row += values;
        QStringList cols, marks;
        for (int i = 0; i < row.size(); ++i) {
            cols << QLatin1Char('[') + names[i] + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        c.execute(QStringLiteral("INSERT INTO TB_PRODUCT (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  row);
        t.commit();
        // Set only after the commit, so a failed insert does not announce a number that has no
        // row.
        NextID = id;
        return id;
    }
    QStringList sets;
    // Starts at 1 to leave ProductID out of the changes; it is the last parameter and selects the
    // row.
    for (int i = 1; i <= values.size(); ++i)
        sets << QLatin1Char('[') + names[i] + QStringLiteral("]=?");
    QVariantList params = values;
    params << editProductId;
    const int changed = c.execute(
        QStringLiteral("UPDATE TB_PRODUCT SET %1 WHERE ProductID=?").arg(sets.join(QLatin1Char(','))), params);
    // No changed row means the product is no longer there; the caller gets an exception and not a
    // silent loss of the edit.
    if (changed != 1)
        throw AppError(3021, GetText(7109));
    return editProductId;
}

// Only checks and asks; the row is removed by DeleteProduct. A product still used by a stock-in, a
// purchase order item or a group item is refused before the question is put.
bool ConfirmProductDelete(qint32 productId)
{
    if (!HasRight(ProductRight)) {
        WarnNoRight(QStringLiteral(","));
        return false;
    }
    db::Connection &c = StockConnection();
    for (const char *table : {"TB_PRODUCT_IN", "TB_PURCHASEORDER_ITEM", "TB_GROUP_ITEM"}) {
        if (!c.query(QStringLiteral("SELECT TOP 1 ProductID FROM %1 WHERE ProductID=?").arg(QLatin1String(table)), {productId})
                 .rows.isEmpty()) {
            platform::msgBox(GetText(7106), platform::Icon::Warning);
            return false;
        }
    }
    return platform::msgBox(GetText(5005), platform::Icon::Warning, platform::Buttons::YesNo, platform::Answer::Yes)
        == platform::Answer::Yes;
}

// Deletes without asking or looking for uses, so ConfirmProductDelete has to return true first.
void DeleteProduct(qint32 productId)
{
    ExecuteSQL(QStringLiteral("Delete * From TB_PRODUCT Where ProductID =?"), {productId});
}

// Takes the price of the stock-in with the highest InID that is not cancelled. If that row has no
// price the result is empty; older rows are not tried.
std::optional<double> LastUnitPrice(qint32 productId)
{
    const db::ResultSet rs = StockConnection().query(
        QStringLiteral("SELECT TOP 1 TB_PRODUCT_IN.UnitPrice FROM TB_PRODUCT_IN WHERE TB_PRODUCT_IN.ProductID=? AND "
                       "TB_PRODUCT_IN.Cancel=False ORDER BY TB_PRODUCT_IN.InID DESC"),
        {productId});
    if (rs.rows.isEmpty() || !rs.rows[0][0].isValid())
        return std::nullopt;
    return rs.rows[0][0].toDouble();
}

// Reads only the number at the start of the text and rounds it, halves to the even neighbour:
// "12.5 kg" gives "12" and "13.5" gives "14". Text without a leading number, and values that round
// to 0 such as "0.4", give an empty cell. A comma ends the number, so "1,234" gives "1".
QString WholeNumberCell(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch m = lead.match(text);
    const double v = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
    const double whole = std::nearbyint(v);
    return whole == 0 ? QString() : QString::number(qint64(whole));
}
