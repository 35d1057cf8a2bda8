/*
 * Moves rows between two databases by column position. A source table is read whole, a row map
 * such as stockInMap puts its values into target order, TargetValue converts each to the kind of
 * its column, and Migrator::copy writes them through a prepared insert. Stock-out, scrap and stock
 * rows that lack a stock-in link get one from StockInLinks, in memory, before they are mapped.
 * Failures travel as exceptions up to MigrationRun::Run, which owns both files and the transaction
 * and commits only after the requested steps have gone through.
 */
#include "admin/migration.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "db/jet_dialect.h"
#include "core/password_digest.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace migration {

// Returns the first match without regard to letter case. A missing column throws, so callers can
// use the result as an index without testing it.
int LegacyTable::column(const QString &columnName) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    throw AppError(3265, QStringLiteral("Item cannot be found in the collection: column '%1' of '%2'.")
                             .arg(columnName, name));
}

namespace {

const QString Register = QStringLiteral("shijibiandongdengji");
const QString Stock = QStringLiteral("shijikucun");

[[noreturn]] void conversionError(const QVariant &value)
{
    throw AppError(3421, QStringLiteral("Data type conversion error: '%1'.").arg(value.toString()));
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A legacy value at a position of its table's column order.
QVariant at(const QVariantList &row, int position)
{
    // The row maps use fixed positions, so a table with fewer columns than expected ends here as
    // an AppError instead of an out-of-range list access.
    if (position < 0 || position >= row.size())
        throw AppError(3265, QStringLiteral("Item cannot be found in the collection: position %1.").arg(position));
    return row[position];
}

// Days since 1899-12-30, the day numbers dates take in arithmetic.
QDateTime fromDayNumber(double days)
{
    // Floor, not truncation, keeps the fraction between 0 and 1 for negative day numbers too,
    // which makes this the inverse of dayNumber. 1.5 gives 1899-12-31 12:00.
    const double whole = std::floor(days);
    // Rounding to whole milliseconds absorbs the binary error of the fraction. A result of
    // 86400000 is fine, as addMSecs carries it into the next day.
    const qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

// Whole days plus the elapsed part of the day: 1900-01-01 06:00 is 2 + 0.25 = 2.25.
double dayNumber(const QDateTime &d)
{
    return double(QDate(1899, 12, 30).daysTo(d.date())) + d.time().msecsSinceStartOfDay() / 86400000.0;
}

// Gives nullopt, not 0, for a text that is no number, so that callers choose between an error,
// "not equal" and a default. Callers test for Null themselves.
std::optional<double> numberOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0; // Jet's True is -1
    case QMetaType::QDateTime: return dayNumber(v.toDateTime());
    case QMetaType::QDate: return dayNumber(v.toDate().startOfDay());
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
        return std::nullopt;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return d;
        return std::nullopt;
    }
    }
}

std::optional<QDateTime> dateOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The stored form is tried first; other spellings are left to the Jet literal parser.
        if (!d.isValid())
            d = db::ParseJetDateLiteral(s);
        if (d.isValid())
            return d;
        return std::nullopt;
    }
    // Without this case a Yes/No value would reach numberOf, become -1 or 0 and pass as a day
    // around 1899-12-30.
    case QMetaType::Bool: return std::nullopt;
    default:
        if (const auto n = numberOf(v))
            return fromDayNumber(*n);
        return std::nullopt;
    }
}

QString textOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
    case QMetaType::QDate: return db::DisplayText(dateOf(v).value_or(QDateTime()));
    // Fifteen digits hide binary noise: 0.1 + 0.2 is written as 0.3, not 0.30000000000000004.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

// Equality with a number as Jet's "column = 1" has it: a Null or a text that is no number is not equal.
bool equalsNumber(const QVariant &v, double n)
{
    // The type decides the number: a text "1" equals 1, but a Yes/No True counts as -1 and so does
    // not.
    if (isNull(v))
        return false;
    const auto d = numberOf(v);
    return d && *d == n;
}

// "isnull(link) or link = ''".
bool linkMissing(const QVariant &v) { return isNull(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); }

// ORDER BY on a number column: Null first.
bool numberBefore(const QVariant &a, const QVariant &b)
{
    // Testing b first makes two Nulls equal, which the strict ordering of std::stable_sort
    // requires. A text that is no number sorts as 0.
    if (isNull(b))
        return false;
    if (isNull(a))
        return true;
    return numberOf(a).value_or(0) < numberOf(b).value_or(0);
}

// The four look-up values as the parameters of the stock-in look-up take them (a number, a text, a
// date, a number), in one text; nullopt when a value is Null, which matches no row.
std::optional<QString> linkKey(const QVariant &product, const QVariant &lot, const QVariant &expiry,
                               const QVariant &supplier)
{
    // A Null returns before any conversion, so it is reported as "no match", while a value of the
    // wrong type throws below.
    if (isNull(product) || isNull(lot) || isNull(expiry) || isNull(supplier))
        return std::nullopt;
    const auto p = numberOf(product), s = numberOf(supplier);
    const auto e = dateOf(expiry);
    if (!p || !s || !e)
        throw AppError(3464, QStringLiteral("Data type mismatch in criteria expression."));
    // The separator keeps neighbouring parts apart: without it product 1 with lot "23" and product
    // 12 with lot "3" would both begin "123". Numbers go through numberOf first, so 5 and the text
    // "5" give the same key.
    return QString::number(*p, 'g', 17) + QChar(0x1f) + textOf(lot).toCaseFolded() + QChar(0x1f)
        + db::StoredDateTime(*e) + QChar(0x1f) + QString::number(*s, 'g', 17);
}

// The rows of a table whose flag column holds the number.
QList<QVariantList> withFlag(const LegacyTable &t, int flagColumn, int flag)
{
    // The result holds copies, so links have to be repaired in the table before this is called.
    QList<QVariantList> out;
    for (const QVariantList &row : t.rows)
        if (equalsNumber(at(row, flagColumn), flag))
            out.append(row);
    return out;
}

// The order of the list is the order of the target's columns; positions left out are not migrated.
QVariantList positions(const QVariantList &row, std::initializer_list<int> legacy)
{
    QVariantList out;
    out.reserve(int(legacy.size()));
    for (int p : legacy)
        out.append(at(row, p));
    return out;
}

// Number, code and name.
QVariantList listMap(const QVariantList &row) { return positions(row, {0, 1, 2}); }

QVariantList laboratoryMap(const QVariantList &row)
{
    // CompanyID, CompanyName, PrintName, PostCode, Address, WEBURL, ContactName, ContactTitle, Email, Phone
    return {1, at(row, 0), at(row, 0), at(row, 4), at(row, 1), {}, at(row, 3), {}, at(row, 5), at(row, 2)};
}

// The QString() entries arrive in TargetValue as empty texts, not as Null, unlike the empty braces
// in laboratoryMap, which are invalid QVariants.
QVariantList contactMap(const QVariantList &row)
{
    // number, Code, name, PostCode, Address, WEBURL, ContactName, ContactTitle, Email, Phone, Fax, Mobile
    return {at(row, 0), at(row, 1), at(row, 2), at(row, 4), at(row, 3), at(row, 9),
            at(row, 7), QString(),  at(row, 8), at(row, 5), at(row, 6), QString()};
}

// Every right of the oldest form's 31.
const QString AllRights = QString(31, QLatin1Char('1'));

// Spaces only, as the older edition trimmed.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// The old flag says "active" and the target's says "discontinued", so its sense is turned round. A
// user with an active flag of -1 or True gets discontinued = false.
QVariantList userMap(const QVariantList &row)
{
    const QVariant password = at(row, 3);
    // Only a Null password stops the copy, and with it the whole run; an empty text is digested
    // like any other.
    if (isNull(password))
        throw AppError(94, QStringLiteral("Invalid use of Null: the password of user '%1'.").arg(textOf(at(row, 2))));
    const QVariant active = at(row, 6);
    // A Null flag is stored as False and so reads as not active.
    const bool discontinued = isNull(active) || !TargetValue(active, db::ColumnKind::YesNo).toBool();
    return {at(row, 0), at(row, 2), GetMD5(trimBlanks(textOf(password))), AllRights, at(row, 4), discontinued};
}

QVariantList purchaseOrderMap(const QVariantList &row) { return positions(row, {0, 1, 2, 4}); }

QVariantList orderLineMap(const QVariantList &row)
{
    QVariantList out = positions(row, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const QVariant last = at(row, 11);
    // An empty text becomes 0, because TargetValue would refuse it for a number column. A Null
    // stays Null.
    out.append(!isNull(last) && textOf(last).isEmpty() ? QVariant(0) : last);
    return out;
}

// The older rows are entered as not cancelled, with the moment of migration as their entry time;
// the movement's own date comes from position 4.
QVariantList stockInMap(const QVariantList &row)
{
    // InID, Date, SerialNumber, SupplierID, InvoiceNumber, ProductID, Lot, ExpDate, Amount, UnitPrice,
    // Location, UserID, EnterTime, Cancel, CancelTime
    return {at(row, 0), at(row, 4), at(row, 2), at(row, 12), at(row, 3), at(row, 5), at(row, 6),  at(row, 7),
            at(row, 8), at(row, 9), at(row, 14), at(row, 13), platform::now(), false, QVariant()};
}

// Position 16 is the stock-in link. CopyTransactions fills missing ones before this map runs.
QVariantList stockOutMap(const QVariantList &row)
{
    // OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, InID, UserID, EnterTime,
    // Cancel, CancelTime
    return {at(row, 0), at(row, 4),  at(row, 2),     at(row, 10), at(row, 11), at(row, 8),
            at(row, 9), at(row, 16), at(row, 13), platform::now(), false,      QVariant()};
}

QVariantList scrapMap(const QVariantList &row)
{
    // ScrapID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, ScarpCause, InID, UserID,
    // EnterTime, Cancel, CancelTime
    return {at(row, 0),  at(row, 4),  at(row, 2),      at(row, 10), at(row, 11), at(row, 8), at(row, 9),
            at(row, 15), at(row, 16), at(row, 13), platform::now(), false,      QVariant()};
}

// Position 8 is the stock-in link, repaired beforehand like those of the movements.
QVariantList inventoryMap(const QVariantList &row) { return positions(row, {0, 4, 8}); }

const QString EarlyDataWarning = QStringLiteral("含有早期数据，需要查询补充入库ID，入库、出库、库存数据可能不准确");

// Fills the missing links of the rows the filter picks, walked in the order of their number
// column, after one warning. The rows are the in-memory copy; the legacy file stays as it is.
void repairLinks(LegacyTable &t, const std::function<bool(const QVariantList &)> &missing, int orderColumn,
                 const int (&keys)[4], int linkPosition, const StockInLinks &links)
{
    // Indexes are collected rather than rows, so that the sort leaves the table's own order alone
    // and the links are written into the table itself.
    QList<int> picked;
    for (int i = 0; i < t.rows.size(); ++i)
        if (missing(t.rows[i]))
            picked.append(i);
    // Leaving here keeps the warning away from data that needs no repair.
    if (picked.isEmpty())
        return;
    // Rows with equal numbers keep their stored order. The order also decides which row is
    // reported when several have no match, since the first failure ends the walk.
    std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) {
        return numberBefore(at(t.rows[a], orderColumn), at(t.rows[b], orderColumn));
    });
    platform::msgBox(EarlyDataWarning, platform::Icon::Warning);
    for (int i : picked) {
        QVariantList &row = t.rows[i];
        // The lookup throws when no stock-in row matches, so no row goes on to be copied with its
        // link still missing.
        const QVariant link = links.find(at(row, keys[0]), at(row, keys[1]), at(row, keys[2]), at(row, keys[3]));
        at(row, linkPosition); // a row without that position fails like a missing column
        row[linkPosition] = link;
    }
}

} // namespace

QVariant TargetValue(const QVariant &value, db::ColumnKind kind)
{
    using K = db::ColumnKind;
    // Null is settled before the kinds are looked at, so the conversions below can count on a
    // value being there. Yes/No has no Null and takes False.
    if (isNull(value))
        return kind == K::YesNo ? QVariant(false) : QVariant();
    switch (kind) {
    case K::Long: {
        const auto n = numberOf(value);
        if (!n)
            conversionError(value);
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        const double r = std::nearbyint(*n); // halves to even, as Jet rounds to a whole number
        // The range is tested after rounding: 2147483647.4 still fits, while 2147483647.5 rounds
        // to 2147483648 and overflows.
        if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
            throw AppError(6, QStringLiteral("Overflow: '%1'.").arg(textOf(value)));
        return qlonglong(r);
    }
    case K::Single:
    case K::Double:
    case K::Currency: {
        const auto n = numberOf(value);
        if (!n)
            conversionError(value);
        return db::StorageValue(*n, kind);
    }
    case K::YesNo: {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        // Words come before numbers, because numberOf finds no number in a text such as "True". A
        // text that is no such word still gets its chance as a number.
        if (value.typeId() == QMetaType::QString)
            if (const auto word = db::YesNoWord(value.toString()))
                return *word;
        const auto n = numberOf(value);
        if (!n)
            conversionError(value);
        // Anything other than zero is Yes, so both Jet's -1 and a plain 1 are taken.
        return *n != 0;
    }
    case K::DateTime: {
        const auto d = dateOf(value);
        // dateOf passes a QDateTime through as it is, so an invalid one has to be caught here.
        if (!d || !d->isValid())
            conversionError(value);
        return *d;
    }
    // A column of unknown kind is treated as text.
    case K::Text:
    case K::Unknown: break;
    }
    return textOf(value);
}

// Indexes the stock-in rows by their four key values, read from fixed positions 5, 6, 7 and 12.
// Rows without a usable number or key are left out instead of failing the run; only a later find
// that needs them fails.
StockInLinks::StockInLinks(const LegacyTable &registerTable)
{
    const int flag = registerTable.column(QStringLiteral("变动标志"));
    for (const QVariantList &row : registerTable.rows) {
        if (!equalsNumber(at(row, flag), 1))
            continue;
        const QVariant id = at(row, 0);
        const auto n = numberOf(id);
        if (isNull(id) || !n)
            continue;
        std::optional<QString> key;
        try {
            key = linkKey(at(row, 5), at(row, 6), at(row, 7), at(row, 12));
        } catch (const AppError &) {
            continue; // a value the look-up's parameters cannot equal
        }
        if (!key)
            continue;
        const qlonglong number = qlonglong(*n);
        // Keeps the smallest number whatever the row order: rows 17, 12 and 20 with one key leave
        // 12.
        auto it = m_lowest.find(*key);
        if (it == m_lowest.end())
            m_lowest.insert(*key, number);
        else if (number < *it)
            *it = number;
    }
}

// A key with a Null and a key without a match both end in the same error. A value of the wrong
// type throws earlier, from linkKey, and is not caught here as it is in the constructor.
QVariant StockInLinks::find(const QVariant &product, const QVariant &lot, const QVariant &expiry,
                            const QVariant &supplier) const
{
    const auto key = linkKey(product, lot, expiry, supplier);
    const auto it = key ? m_lowest.constFind(*key) : m_lowest.constEnd();
    if (it == m_lowest.constEnd())
        throw AppError(3021, QStringLiteral("Either BOF or EOF is True: no stock-in row for reagent %1, lot %2, "
                                            "expiry %3, supplier %4.")
                                 .arg(textOf(product), textOf(lot), textOf(expiry), textOf(supplier)));
    return *it;
}

// Mapped values meet the target's columns by position, so a map must follow the order that
// columns() reports. A map may return fewer values than there are columns; the remaining columns
// are then left out of the insert.
void Migrator::copy(const QString &target, const QList<QVariantList> &rows, const RowMap &map)
{
    // An empty source returns before the target is looked at, so a missing target table goes
    // unnoticed in that case.
    if (rows.isEmpty())
        return;
    const QList<db::Connection::ColumnInfo> cols = m_target.columns(target);
    if (cols.isEmpty())
        throw AppError(3078, QStringLiteral("The table '%1' does not exist.").arg(target));
    std::unique_ptr<db::Statement> insert;
    int width = -1;
    for (const QVariantList &row : rows) {
        QVariantList values = map(row);
        // Tested before the conversion loop, which indexes cols by the position of the value.
        if (values.size() > cols.size())
            throw AppError(3265, QStringLiteral("Too many values for table '%1'.").arg(target));
        for (int i = 0; i < values.size(); ++i)
            values[i] = TargetValue(values[i], cols[i].kind);
        // The engine would number a Null record number itself; the key takes none.
        if (isNull(values.value(0)))
            throw AppError(3058, QStringLiteral("Index or primary key cannot contain a Null value (%1).").arg(target));
        // One prepared insert per table and width: translating it per row dominated large copies.
        if (!insert || width != values.size()) {
            width = int(values.size());
            QStringList names, marks;
            for (int i = 0; i < width; ++i) {
                // Brackets let names that are also SQL words, such as Date, stand as column names.
                names.append(QLatin1Char('[') + cols[i].name + QLatin1Char(']'));
                marks.append(QStringLiteral("?"));
            }
            // The old statement is released before the next one is prepared, so at most one insert
            // is open at a time.
            insert.reset();
            insert = std::make_unique<db::Statement>(
                m_target, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                              .arg(target, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        }
        insert->execute(values);
    }
}

void Migrator::copyTable(const QString &source, const QString &target, const RowMap &map)
{
    copy(target, m_source.readTable(source).rows, map);
}

void Migrator::CopyReferenceData()
{
    copyTable(QStringLiteral("zubie"), QStringLiteral("TB_CATEGORY"), listMap);
    copyTable(QStringLiteral("danweixinxi"), QStringLiteral("TB_COMPANY"), laboratoryMap);
    copyTable(QStringLiteral("renlingbumen"), QStringLiteral("TB_DEPARTMENT"), listMap);
    copyTable(QStringLiteral("renlingren"), QStringLiteral("TB_HANDLING"), listMap);
    copyTable(QStringLiteral("cunfangdidian"), QStringLiteral("TB_LOCATION"), listMap);
    copyTable(QStringLiteral("changshang"), QStringLiteral("TB_MANUFACTURER"), contactMap);
    copyTable(QStringLiteral("gongyingshang"), QStringLiteral("TB_SUPPLIER"), contactMap);
    copyTable(QStringLiteral("danwei"), QStringLiteral("TB_UNIT"), listMap);

    // A second call must not carry over a user number from an earlier one.
    m_lastUser = 0;
    copyTable(QStringLiteral("yonghu"), QStringLiteral("TB_USER"), [this](const QVariantList &row) {
        QVariantList values = userMap(row);
        // copy calls the map row by row in stored order, so the last assignment left is that of
        // the last user. A Null number gives 0 here and is then refused by copy.
        m_lastUser = qint32(TargetValue(at(row, 0), db::ColumnKind::Long).toLongLong());
        return values;
    });

    // Has to come after the users: the map reads m_lastUser for each reagent, and before that copy
    // it is still 0.
    copyTable(QStringLiteral("shijijibenxinxi"), QStringLiteral("TB_PRODUCT"), [this](const QVariantList &row) {
        // ProductID, Code, Barcode, ProductName, Specifications, Unit, ManufacturerID, WarrantNumber,
        // StorageCondition, Category, DaysWhenUnseal, MinLevel, MaxLevel, Discontinued, EditTime, UserID
        return QVariantList{at(row, 0),  at(row, 1),  at(row, 9),  at(row, 2),  at(row, 3),
                            at(row, 4),  at(row, 6),  at(row, 7),  at(row, 12), at(row, 5),
                            at(row, 13), at(row, 10), at(row, 11), at(row, 8),  platform::now(),
                            m_lastUser};
    });
}

void Migrator::CopyTransactions()
{
    copyTable(QStringLiteral("dingdanjiben"), QStringLiteral("TB_PURCHASEORDER"), purchaseOrderMap);
    copyTable(QStringLiteral("dingdanmingxi"), QStringLiteral("TB_TRANSACTION"), orderLineMap);

    // Read once and kept changeable: all three kinds of movement come from this one copy, and the
    // repairs write into it.
    LegacyTable movements = m_source.readTable(Register);
    const int flag = movements.column(QStringLiteral("变动标志"));
    const int registerNo = movements.column(QStringLiteral("登记ID"));
    const int registerLink = movements.column(QStringLiteral("入库ID"));
    // Built from the stock-in rows alone, which the repairs below do not touch, so one index
    // serves both movement kinds and the stock table.
    const StockInLinks links(movements);
    // Positions of product, lot, expiry and supplier, in the argument order of StockInLinks::find.
    const int registerKeys[4] = {5, 6, 7, 12};

    copy(QStringLiteral("TB_PRODUCT_IN"), withFlag(movements, flag, 1), stockInMap);
    for (const auto &[kind, target] : {std::pair{2, QStringLiteral("TB_PRODUCT_OUT")},
                                       std::pair{3, QStringLiteral("TB_PRODUCT_SCRAP")}}) {
        const int k = kind;
        // The repair comes before the copy of the same kind, as withFlag takes its rows from the
        // repaired table.
        repairLinks(
            movements,
            [&](const QVariantList &row) { return equalsNumber(at(row, flag), k) && linkMissing(at(row, registerLink)); },
            registerNo, registerKeys, 16, links);
        copy(target, withFlag(movements, flag, k), k == 2 ? RowMap(stockOutMap) : RowMap(scrapMap));
    }

    LegacyTable stock = m_source.readTable(Stock);
    const int stockNo = stock.column(QStringLiteral("库存ID"));
    const int stockLink = stock.column(QStringLiteral("入库ID"));
    // The same four keys in the same order, at the positions the stock table has them.
    const int stockKeys[4] = {1, 2, 3, 7};
    // The stock table has no movement flag, so the filter looks at the link alone.
    repairLinks(
        stock, [&](const QVariantList &row) { return linkMissing(at(row, stockLink)); }, stockNo, stockKeys, 8, links);
    copy(QStringLiteral("TB_INVENTORY"), stock.rows, inventoryMap);
}

QString TargetPath() { return ProgramPath(QStringLiteral("Data/emptyDB.dat")); }

Outcome MigrationRun::Run(const QString &legacyPath, const SourceOpener &open)
{
    platform::Dialogs &ui = platform::dialogs();
    ui.setBusyCursor(true);
    try {
        // Drops whatever an earlier run may have left open before the members are assigned again.
        CloseDataObjects();
        m_oldConn = open(legacyPath);
        m_newConn = db::Connection::open(TargetPath(), AppState().DatabasePassword);
        // Begun before the first insert, so that the reference data can be rolled back as well.
        m_tx = std::make_unique<db::Transaction>(*m_newConn);
        Migrator m(*m_oldConn, *m_newConn);
        m.CopyReferenceData();
        // The question waits for the user, and the transaction stays open meanwhile. Declining
        // still commits the reference data below.
        ui.setBusyCursor(false);
        const platform::Answer goOn = platform::msgBox(
            QStringLiteral("导入基础数据成功！\r\n\r\n需要继续导入交易数据码？"), platform::Icon::Question,
            platform::Buttons::YesNo, platform::Answer::No);
        if (goOn == platform::Answer::Yes)
            m.CopyTransactions();
        // Must come before CloseDataObjects, which rolls back a transaction that is still open.
        // The migrator refers to both connections and must not be used after that call.
        m_tx->commit();
        CloseDataObjects();
        if (goOn != platform::Answer::Yes)
            return Outcome::ReferenceDataOnly;
        platform::msgBox(QStringLiteral("数据库升级成功！"), platform::Icon::Information);
        return Outcome::Completed;
    } catch (const std::exception &e) {
        ui.setBusyCursor(false);
        CloseDataObjects(); // rolls the target back first
        ShowError(e);
        platform::msgBox(QStringLiteral("数据库升级失败！请联系开发商"), platform::Icon::Information);
        return Outcome::Failed;
    }
}

// The transaction goes first, since its rollback needs the target connection still open. Resetting
// an empty pointer does nothing, so repeated calls and the destructor's call are harmless.
void MigrationRun::CloseDataObjects()
{
    m_tx.reset();
    m_newConn.reset();
    m_oldConn.reset();
}

} // namespace migration
