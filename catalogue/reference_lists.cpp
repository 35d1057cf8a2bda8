/*
 * Lists, searches, checks, saves and deletes the rows of eight small tables that share one shape:
 * a number, a code, a name and, for two of them, nine contact columns. A constant table describes
 * each list, and the functions build their statements from that description, so one set of code
 * serves them all. An edit passes CheckReferenceEntry before AddReferenceRow or
 * UpdateReferenceRow, and a delete passes ConfirmReferenceDelete before DeleteReferenceRow. The
 * writing functions repeat none of those checks, so the caller has to keep the order. Typed values
 * reach the database as parameters; table and column names are put into the statement text.
 */
#include "catalogue/reference_lists.h"

#include "core/common.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/grid_tools.h"
#include "core/rights.h"
#include "db/schema.h"
#include "core/texts.h"
#include "core/scanned_text.h"

#include <QRegularExpression>
#include <array>

namespace {

using I = platform::Icon;

// The initialisers are positional and must follow the member order of ReferenceList. The table and
// column names here go into SQL text unescaped, so they have to stay plain constants. The last
// value of each entry equals its position, 0 to 7.
constexpr std::array<ReferenceList, 8> kLists{{
    {"FrmSetUnit", 21, "TB_UNIT", "UnitID", "Unit", 20, 601, 6005, 603, 604, true, true, I::Question, "#21",
     "FrmSetUnit", false, "Unit", 5035, 5036, false, 0},
    {"FrmSetManufacturer", 22, "TB_MANUFACTURER", "ManufacturerID", "Manufacturer", 21, 701, 6006, 703, 704, false,
     true, I::Warning, "#22", "FrmSetManufacturer", true, "Manufacturer", 5037, 5038, true, 1},
    {"FrmSetStorageCondition", 23, "TB_STORAGECONDITION", "StorageConditionID", "StorageCondition", 22, 1101, 6008,
     1103, 1104, false, false, I::None, "#23", "FrmSetStorageCondition", false, "StorageCondition", 5039, 5040,
     false, 2},
    {"FrmSetCategory", 24, "TB_CATEGORY", "CategoryID", "Category", 23, 201, 6010, 203, 204, false, true, I::Warning,
     "#24", "FrmSetCategory", false, "Category", 5041, 5042, false, 3},
    {"FrmSetSupplier", 25, "TB_SUPPLIER", "SupplierID", "Supplier", 24, 801, 6024, 803, 804, true, true,
     I::Information, "#25", "FrmProductIn_ShowSupplier", true, "Supplier", 5043, 5044, true, 4},
    {"FrmSetLocation", 26, "TB_LOCATION", "LocationID", "Location", 25, 501, 6030, 503, 504, false, false, I::None,
     "#26", "FrmSetLocation", false, "Location", 5045, 5046, false, 5},
    {"FrmSetDepartment", 27, "TB_DEPARTMENT", "DepartmentID", "Department", 26, 301, 6044, 303, 304, false, true,
     I::Question, "#27", "FrmSetDepartment", false, "Department", 5057, 5058, false, 6},
    {"FrmSetHandling", 28, "TB_HANDLING", "HandlingID", "Handling", 27, 401, 6045, 403, 404, true, true, I::Warning,
     "#28", "FrmSetHandling", false, "Handling", 5059, 5060, false, 7},
}};

QString L(const char *s) { return QLatin1String(s); }

db::ResultSet Query(const QString &sql, const QVariantList &params = {})
{
    // The rows are taken into a local before Close, so the result does not depend on the recordset
    // staying open.
    Recordset &rs = OpenRecordset(sql, params);
    db::ResultSet rows = rs.Data();
    rs.Close();
    return rows;
}

// Code first, then name; the pattern is a parameter, its wildcards keep their meaning.
db::ResultSet CodeThenName(const ReferenceList &list, const QString &key)
{
    const QString table = L(list.table), name = L(list.nameColumn);
    // Key "ab" becomes "%ab%" and matches anywhere in the column. An empty key becomes "%%", which
    // matches every row whose code is not null.
    const QVariantList pattern{QLatin1Char('%') + key + QLatin1Char('%')};
    db::ResultSet rows =
        Query(QStringLiteral("SELECT * FROM %1 WHERE Code Like ? ORDER BY Code").arg(table), pattern);
    // Any hit on the code ends the search, so rows that match only by name are not shown beside
    // it.
    if (!rows.rows.isEmpty())
        return rows;
    return Query(QStringLiteral("SELECT * FROM %1 WHERE %2 Like ? ORDER BY %2").arg(table, name), pattern);
}

// Gives exactly one trimmed value per entry column: value(i) supplies an empty string for a
// missing field, and surplus fields are dropped. Both writers rely on this count agreeing with
// ColumnList.
QStringList Padded(const ReferenceList &list, const QStringList &fields)
{
    QStringList values;
    for (int i = 0; i < EntryFieldCount(list); ++i)
        values.append(fields.value(i).trimmed());
    return values;
}

// Reads the names from the table itself and starts at column 1 to leave out the number. Columns
// UnitID, Code, Unit give "[Code],[Unit]". The names come in table order, the same order as the
// values from Padded; UpdateReferenceRow splits the text at its commas, so a column name must not
// contain one.
QString ColumnList(const ReferenceList &list)
{
    const QStringList cols = StockConnection().columnNames(L(list.table));
    QStringList out;
    for (int i = 1; i < cols.size() && i <= EntryFieldCount(list); ++i)
        out.append(QLatin1Char('[') + cols[i] + QLatin1Char(']'));
    return out.join(QLatin1Char(','));
}

bool Exists(const QString &sql, const QVariantList &params)
{
    return !StockConnection().query(sql, params).rows.isEmpty();
}

} // namespace

std::span<const ReferenceList> ReferenceLists() { return kLists; }

// The comparison is exact, case included. The pointer leads into the constant table, so it stays
// valid for the whole run and the caller must not delete it.
const ReferenceList *FindReferenceList(const QString &window)
{
    for (const ReferenceList &l : kLists)
        if (window == QLatin1String(l.window))
            return &l;
    return nullptr;
}

const ReferenceList *FindReferenceListByTag(const QString &tag)
{
    for (const ReferenceList &l : kLists)
        if (tag == QLatin1String(l.tipTag))
            return &l;
    return nullptr;
}

// Gives 11 for a list with contacts (code, name and nine contact values), else 2.
int EntryFieldCount(const ReferenceList &list) { return list.contacts ? 2 + ContactCount : 2; }

db::ResultSet ListReferenceRows(const ReferenceList &list, const QString &search)
{
    const QString key = search.trimmed();
    if (key.isEmpty())
        return Query(QStringLiteral("SELECT * FROM %1 ORDER BY Code").arg(L(list.table)));
    return CodeThenName(list, key);
}

db::ResultSet SearchReferenceRows(const ReferenceList &list, const QString &text)
{
    // Tested before trimming, since a trimmed space could not be told from an empty text. One
    // space takes the whole table; an empty text goes on as the pattern "%%".
    if (text == QLatin1String(" "))
        return Query(QStringLiteral("SELECT * FROM %1 ORDER BY Code").arg(L(list.table)));
    return CodeThenName(list, text.trimmed().toUpper());
}

// Works from the declared schema, not from the database. A table name the schema does not hold
// gives index -1, the same answer as when all values fit.
TooLong FirstTooLong(const QString &table, const QStringList &values, int firstColumn)
{
    static const QRegularExpression declared(QStringLiteral(R"(^TEXT\((\d+)\))"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const schema::Table &t : schema::StockTables()) {
        if (t.name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        // Value i belongs to column firstColumn + i: with firstColumn 1, value 0 is measured
        // against column 1, past the number. The loop ends at the shorter of the two lists.
        for (int i = 0; i < values.size() && firstColumn + i < t.columns.size(); ++i) {
            const QString &decl = t.columns[firstColumn + i].declaration;
            // Columns of other types declare no text width, so their values are not measured.
            if (!decl.startsWith(QLatin1String("TEXT"), Qt::CaseInsensitive))
                continue;
            const QRegularExpressionMatch m = declared.match(decl);
            // "TEXT(20)" gives 20, and a bare "TEXT" gives 255. A value of exactly that length
            // still fits.
            const int width = m.hasMatch() ? m.captured(1).toInt() : 255;
            if (values[i].trimmed().size() > width)
                return {i, width};
        }
    }
    return {};
}

void WarnTooLong(const QString &label, int width)
{
    // The width is put into text 7105 before the label is joined on, so a percent sign in the
    // label is not taken for a placeholder.
    platform::msgBox(StripTitleSpaces(label) + GetText(7105).arg(width), platform::Icon::Information);
}

qint32 AddReferenceRow(const ReferenceList &list, const QStringList &fields)
{
    const QStringList values = Padded(list, fields);
    db::Connection &c = StockConnection();
    // Number and row in one write transaction, so the import program cannot take the same number.
    db::Transaction t(c);
    const db::ResultSet max = c.query(QStringLiteral("SELECT Max(%1) FROM %2").arg(L(list.idColumn), L(list.table)));
    // Max is null on an empty table, and numbering then starts at 1; a highest number of 41 gives
    // 42. Since only the present maximum counts, deleting the last entry frees its number for the
    // next one.
    const qint32 id = max.rows.isEmpty() || !max.rows[0][0].isValid() ? 1 : qint32(max.rows[0][0].toLongLong() + 1);
    QVariantList row{id};
    for (const QString &v : values)
        row.append(v);
    // One mark for the number and one for each value: 3 for a plain list, 12 for one with
    // contacts. The column list has to name just as many.
    QStringList marks(row.size(), QStringLiteral("?"));
    c.execute(QStringLiteral("INSERT INTO %1 ([%2],%3) VALUES (%4)")
                  .arg(L(list.table), L(list.idColumn), ColumnList(list), marks.join(QLatin1Char(','))),
              row);
    t.commit();
    // Set only after the commit, so an insert that throws leaves the earlier number in NextID.
    NextID = id;
    return id;
}

void UpdateReferenceRow(const ReferenceList &list, qint32 id, const QStringList &fields)
{
    const QStringList values = Padded(list, fields);
    // cols[i] and values[i] describe the same column, as both follow table order from column 1.
    const QStringList cols = ColumnList(list).split(QLatin1Char(','));
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < values.size(); ++i) {
        sets.append(cols[i] + QStringLiteral("=?"));
        params.append(values[i]);
    }
    // Parameters bind by position, and the mark for the number stands in the WHERE clause after
    // all the SET marks, so it goes in last.
    params.append(id);
    const int changed = StockConnection().execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE [%3]=?").arg(L(list.table), sets.join(QLatin1Char(',')), L(list.idColumn)),
        params);
    // SQLite reports no error for an update that found nothing: the entry was deleted meanwhile.
    if (changed != 1)
        throw AppError(3021, GetText(7109));
}

// Answers with the text of the first use found: reagents for a manufacturer, then stock-ins and
// order lines for a supplier. Stock-ins come first because they hold the number, so a second
// supplier of the same name does not excuse them.
QString ReferenceInUse(const ReferenceList &list, qint32 id)
{
    // Only suppliers and manufacturers are referred to by number: deleting one would leave records
    // pointing at no row. The other lists are referred to by name, which the records keep, so they
    // delete freely.
    const QString table = L(list.table);
    if (table == QLatin1String("TB_MANUFACTURER"))
        return Exists(QStringLiteral("SELECT TOP 1 ProductID FROM TB_PRODUCT WHERE ManufacturerID=?"), {id}) ? GetText(7101)
                                                                                                          : QString();
    if (table != QLatin1String("TB_SUPPLIER"))
        return {};
    if (Exists(QStringLiteral("SELECT TOP 1 InID FROM TB_PRODUCT_IN WHERE SupplierID=?"), {id}))
        return GetText(7102);
    // Order lines name their supplier; another supplier of the same name keeps them attached.
    db::Connection &c = StockConnection();
    const db::ResultSet self = c.query(QStringLiteral("SELECT Supplier FROM TB_SUPPLIER WHERE SupplierID=?"), {id});
    // With no such supplier there is no name to look for in the order lines.
    if (self.rows.isEmpty())
        return {};
    const QString name = self.rows[0][0].toString();
    // If suppliers 3 and 7 carry the same name, 3 may go, because the order lines still find that
    // name at 7.
    if (Exists(QStringLiteral("SELECT TOP 1 SupplierID FROM TB_SUPPLIER WHERE Supplier=? AND SupplierID<>?"), {name, id}))
        return {};
    return Exists(QStringLiteral("SELECT TOP 1 ItemID FROM TB_PURCHASEORDER_ITEM WHERE Supplier=?"), {name}) ? GetText(7104)
                                                                                                          : QString();
}

// Neither asks nor looks for uses; ConfirmReferenceDelete must have returned true first.
void DeleteReferenceRow(const ReferenceList &list, qint32 id)
{
    ExecuteSQL(QStringLiteral("Delete * From %1 Where %2 =?").arg(L(list.table), L(list.idColumn)), {id});
}

qint32 AddNamedEntry(const ReferenceList &list, const QString &name, const QString &code)
{
    // Only two fields are passed. For suppliers and manufacturers Padded fills the nine contact
    // columns with empty strings. CheckReferenceEntry is not run on this path.
    return AddReferenceRow(list, {code, name.trimmed()});
}

QString ContactScanRefusal(int k, const platform::ScanSource &from, const QString &value, const QString &stored)
{
    static const int labels[] = {5018, 5019, 5020, 5021, 5022, 5023, 5024, 5025, 5026};
    // Fields 0 and 1 are code and name, so field 2 takes the first label and field 10 the last. An
    // index outside 2 to 10 passes without a refusal.
    if (k < 2 || k - 2 >= int(std::size(labels)))
        return {};
    return ScanRefusal(StripTitleSpaces(GetText(labels[k - 2])), from, value, stored);
}

int CheckContactScans(const QStringList &fields, const QStringList &stored, const QList<platform::ScanSource> &from)
{
    // Starts after code and name, so a list without contacts runs no pass. The stored and from
    // lists may be shorter or empty, as value(k) then gives a default. The first refusal ends the
    // loop, so at most one box appears.
    for (int k = 2; k < fields.size(); ++k)
        if (const QString why = ContactScanRefusal(k, from.value(k), fields[k], stored.value(k)); !why.isEmpty()) {
            platform::msgBox(why);
            return k;
        }
    return -1;
}

// Each check ends the save at its first failure, so the user sees one message at a time and the
// focus goes to that field. The returned indexes 0 and 1 are code and name, and 2 onwards the
// contacts.
int CheckReferenceEntry(const ReferenceList &list, const QStringList &fields, const QStringList &stored,
                        const QList<platform::ScanSource> &from)
{
    const QString code = fields.value(0), name = fields.value(1);
    const QString nameLabel = GetText(list.nameLabelText);
    const QString nameLabelShown = list.stripNameLabel ? StripTitleSpaces(nameLabel) : nameLabel;
    if (!HasRight(list.right)) {
        WarnNoRight(QStringLiteral(","));
        return NoField;
    }
    if (name.trimmed().isEmpty()) {
        platform::msgBox(nameLabelShown + GetText(5014));
        return 1;
    }
    // A barcode scanned into the name, alone or after it, is no name: refused before the width
    // question, which some lists do not ask, lets it through.
    if (const QString why = ScanRefusal(nameLabelShown, from.value(1), name, stored.value(1)); !why.isEmpty()) {
        platform::msgBox(why);
        return 1;
    }
    // A width of exactly 4 is not asked about. Yes, the preset button, goes back to the name; No
    // keeps the wide name and lets the remaining checks run. The answer is not remembered, so a
    // later attempt asks again.
    if (list.widthQuestion && GetDisplayWidth(name) > 4.0f) {
        const platform::Answer a = platform::msgBox(GetText(5003) + QStringLiteral("\r\n\r\n") + GetText(5004),
                                                    list.widthIcon, platform::Buttons::YesNo, platform::Answer::Yes);
        if (a == platform::Answer::Yes)
            return 1;
    }
    if (code.trimmed().isEmpty()) {
        WarnEmptyField(6001);
        return 0;
    }
    if (const QString why = ScanRefusal(StripTitleSpaces(GetText(6001)), from.value(0), code, stored.value(0));
        !why.isEmpty()) {
        platform::msgBox(why);
        return 0;
    }
    if (list.contacts)
        if (const int k = CheckContactScans(fields, stored, from); k >= 0)
            return k;
    // SQLite would store any length; a value the column cannot hold is refused before any write.
    const TooLong tooLong = FirstTooLong(L(list.table), Padded(list, fields));
    if (tooLong.index >= 0) {
        // Indexed by field number. The 0 at position 1 is a filler: the name's label differs from
        // list to list and comes from nameLabelText.
        static const int labels[] = {6001, 0, 5018, 5019, 5020, 5021, 5022, 5023, 5024, 5025, 5026};
        WarnTooLong(GetText(tooLong.index == 1 ? list.nameLabelText : labels[tooLong.index]), tooLong.width);
        return tooLong.index;
    }
    return -1;
}

// Right and use come before the question, so the user is not asked to confirm a delete that would
// be refused anyway.
bool ConfirmReferenceDelete(const ReferenceList &list, qint32 id)
{
    if (!HasRight(list.right)) {
        WarnNoRight(QStringLiteral(","));
        return false;
    }
    const QString why = ReferenceInUse(list, id);
    if (!why.isEmpty()) {
        platform::msgBox(why, platform::Icon::Warning);
        return false;
    }
    return platform::msgBox(GetText(5005), platform::Icon::Warning, platform::Buttons::YesNo, platform::Answer::Yes)
        == platform::Answer::Yes;
}

// Stricter than the stock windows' plain "any text": an entry of the list passes whatever it holds,
// anything else with a run of eight digits is a scan.
QSet<QString> UnlistedScans(const ReferenceList &list, const QList<TypedValue> &values)
{
    QStringList suspects;
    // Values are trimmed first, and a repeated one is kept once, so each suspect takes one mark in
    // the query.
    for (const TypedValue &value : values)
        if (const QString v = value.value.trimmed(); ReadsAsScan(value.from, v) && !suspects.contains(v))
            suspects << v;
    if (suspects.isEmpty())
        return {};
    const QString marks = QStringList(suspects.size(), QStringLiteral("?")).join(QLatin1Char(','));
    const db::ResultSet listed = StockConnection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)").arg(L(list.nameColumn), L(list.table), marks),
        QVariantList(suspects.cbegin(), suspects.cend()));
    // Starts with every suspect and strikes out those the list knows. The comparison ignores case
    // and outer spaces, so one returned row can clear two suspects that differ only in case.
    QSet<QString> unlisted(suspects.cbegin(), suspects.cend());
    for (const QVariantList &row : listed.rows)
        for (const QString &v : suspects)
            if (v.compare(row.value(0).toString().trimmed(), Qt::CaseInsensitive) == 0)
                unlisted.remove(v);
    return unlisted;
}

QString UnlistedScanRefusal(const ReferenceList &list, const QString &value, const platform::ScanSource &from)
{
    // The single value goes through the same test as a batch, so leaving a field and booking
    // cannot judge it differently.
    if (UnlistedScans(list, {{value, from}}).isEmpty())
        return {};
    return ScanRefusal(StripTitleSpaces(GetText(list.nameLabelText)), from, value.trimmed());
}
