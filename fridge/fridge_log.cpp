/*
 * Keeps fridges and their daily temperature and humidity readings in two tables and builds the
 * statements of the yearly lists. A day holds twelve rows; a row's time has no column of its own
 * and is joined to each reading as "time|reading". A save passes CheckDayRecord first, then
 * DayValues turns the day into 26 values that are written by column position; a load splits the
 * slots again with ReadSlot. New fridges and new days are numbered inside the writing transaction,
 * through the shared NextID.
 */
#include "fridge/fridge_log.h"

#include "db/data_access.h"
#include "db/errors.h"
#include "db/schema.h"
#include "core/scanned_text.h"
#include "core/texts.h"

#include <QRegularExpression>

namespace fridge {
namespace {

const QString Fridges = QStringLiteral("TB_FRIDGE");
const QString Readings = QStringLiteral("TB_FRIDGE_TEMPERATURE");
const QChar Bar = QLatin1Char('|');

// Positions in TB_FRIDGE_TEMPERATURE.
constexpr int TemperatureUnitPos = 4;
// A slot's position is the first one plus the row less one: row 3 has its temperature at 5 + 2 = 7
// and its humidity at 18 + 2 = 20.
constexpr int FirstTemperaturePos = 5;
constexpr int HumidityUnitPos = 17;
constexpr int FirstHumidityPos = 18;
constexpr int ColumnCount = 30;

// Stays 0 until a fridge is added; a rename leaves it alone.
qint32 g_lastAdded = 0;

// The declared width of a text column; the engine itself does not enforce it.
int TextWidth(const QString &table, int position)
{
    static const QRegularExpression re(QStringLiteral(R"(^TEXT\((\d+)\))"), QRegularExpression::CaseInsensitiveOption);
    for (const schema::Table &t : schema::StockTables()) {
        if (t.name != table)
            continue;
        // TEXT(50) yields 50. A declaration of another form gives 255, as does a table that is not
        // in the schema.
        const QRegularExpressionMatch m = re.match(t.columns.value(position).declaration);
        return m.hasMatch() ? m.captured(1).toInt() : 255;
    }
    return 255;
}

// The columns of a table by position, as the file has them.
QStringList ColumnNames(const QString &table)
{
    // Callers index this list by position, so an absent table has to stop here and not as a bad
    // index later.
    const QStringList names = StockConnection().columnNames(table);
    if (names.isEmpty())
        throw AppError(3078, QStringLiteral("The table '%1' does not exist.").arg(table));
    return names;
}

QString Bracketed(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// Temperature unit, T1..T12, humidity unit, H1..H12: what a load reads and a save writes.
QString DayColumns()
{
    QStringList cols{QStringLiteral("TemperatureUnit")};
    for (int k = 1; k <= SlotCount; ++k)
        cols << QStringLiteral("T%1").arg(k);
    cols << QStringLiteral("HumidityUnit");
    for (int k = 1; k <= SlotCount; ++k)
        cols << QStringLiteral("H%1").arg(k);
    return cols.join(QStringLiteral(", "));
}

// Columns 4 to 29 of a day, in position order.
QVariantList DayValues(const DayRecord &e)
{
    QVariantList v;
    // The order is fixed, because value i goes to column 4 + i: 0 is the temperature unit, 1 to 12
    // are T1 to T12, 13 is the humidity unit and 14 to 25 are H1 to H12.
    v << e.temperatureUnit.trimmed();
    // One time serves both readings of a row. With a time and only a temperature, T gets the
    // joined text and H gets Null; a time without either reading is not stored at all.
    for (int k = 0; k < SlotCount; ++k)
        v << SlotText(e.times[k], e.temperatures[k]);
    v << e.humidityUnit.trimmed();
    for (int k = 0; k < SlotCount; ++k)
        v << SlotText(e.times[k], e.humidities[k]);
    return v;
}

} // namespace

// ---- Fridges ----

QString FridgeListStatement() { return QStringLiteral("SELECT * FROM TB_FRIDGE ORDER BY FridgeID"); }

qint32 LastAddedFridge() { return g_lastAdded; }

FridgeSave SaveFridge(bool addMode, qint32 fridgeId, const QString &label, const QString &storedLabel,
                      const platform::ScanSource &from)
{
    const QString name = label.trimmed();
    if (name.isEmpty())
        return FridgeSave::EmptyLabel;
    // Tested before the width, so a scan that is also too long is reported as a scan. A new fridge
    // has no stored label that could excuse one.
    if (ReadsAsScan(from, name, addMode ? QString() : storedLabel))
        return FridgeSave::LabelScanned;
    if (name.size() > FridgeLabelWidth())
        return FridgeSave::LabelTooLong;
    db::Connection &c = StockConnection();
    const QStringList cols = ColumnNames(Fridges);
    // Opened before the number is taken, so that the look-up of the maximum and the new row belong
    // to one transaction.
    db::Transaction tx(c);
    if (addMode) {
        // Each maximum is an index look-up.
        GetNextID(QStringLiteral("SELECT Max(m) FROM (SELECT Max(FridgeID) AS m FROM TB_FRIDGE "
                                 "UNION ALL SELECT Max(FridgeID) AS m FROM TB_FRIDGE_TEMPERATURE)"));
        // GetNextID leaves its result in the global NextID, which the next call overwrites; hence
        // the copy.
        const qint32 id = NextID;
        AppendRow(Fridges, {id, name});
        tx.commit();
        // Set after the commit, so a failed add leaves the earlier number standing.
        g_lastAdded = id;
        return FridgeSave::Saved;
    }
    // The columns are named as the file has them, found by position: 0 is the number, 1 the label.
    const int changed = c.execute(QStringLiteral("UPDATE TB_FRIDGE SET %1 = ? WHERE %2 = ?")
                                      .arg(Bracketed(cols[1]), Bracketed(cols[0])),
                                  {name, fridgeId});
    // No changed row means the fridge is gone. The throw comes before the commit.
    if (changed == 0)
        throw AppError(3021, GetText(3525));
    tx.commit();
    return FridgeSave::Saved;
}

int FridgeLabelWidth() { return TextWidth(Fridges, 1); }

bool FridgeHasReadings(qint32 fridgeId)
{
    return !StockConnection()
                .query(QStringLiteral("SELECT TOP 1 TemperatureID FROM TB_FRIDGE_TEMPERATURE WHERE FridgeID = ?"),
                       {fridgeId})
                .rows.isEmpty();
}

FridgeDelete DeleteFridge(qint32 fridgeId)
{
    db::Connection &c = StockConnection();
    // The check and the delete under one write lock: no reading can arrive in between.
    db::Transaction tx(c);
    // Returns without a commit, as nothing has been written yet.
    if (FridgeHasReadings(fridgeId))
        return FridgeDelete::HasReadings;
    c.execute(QStringLiteral("Delete * From TB_FRIDGE Where FridgeID = ?"), {fridgeId});
    tx.commit();
    return FridgeDelete::Deleted;
}

// ---- Day record ----

QVariant SlotText(const QString &time, const QString &reading)
{
    const QString t = time.trimmed(), v = reading.trimmed();
    // "8:30" and "5.1" give "8:30|5.1". A slot is stored with both parts or not at all.
    if (t.isEmpty() || v.isEmpty())
        return QVariant();
    return QString(t + Bar + v);
}

Reading ReadSlot(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    const QString s = stored.toString();
    const int first = s.indexOf(Bar);
    if (first < 0)
        return {QString(), s};
    // "8:30|x|5.1" gives the time "8:30" and the reading "5.1"; the middle part is dropped.
    return {s.left(first), s.mid(s.lastIndexOf(Bar) + 1)};
}

QString DayRecordStatement()
{
    return QStringLiteral("SELECT TOP 1 %1 FROM TB_FRIDGE_TEMPERATURE WHERE EnterDate = ? AND FridgeID = ? "
                          "ORDER BY TemperatureID")
        .arg(DayColumns());
}

std::optional<DayRecord> LoadDayRecord(qint32 fridgeId, const QDate &day)
{
    // The recordset is shared, so both returns below close it first.
    Recordset &rs = OpenRecordset(DayRecordStatement(), {day, fridgeId});
    if (rs.RecordCount() == 0) {
        rs.Close();
        return std::nullopt;
    }
    rs.MoveFirst();
    DayRecord d;
    d.temperatureUnit = rs.Text(0);
    // Field numbers follow DayColumns: 0 the temperature unit, 1 to 12 the temperatures, 13 the
    // humidity unit, 14 to 25 the humidities.
    for (int k = 0; k < SlotCount; ++k) {
        const Reading r = ReadSlot(rs.Fields(1 + k));
        d.times[k] = r.time;
        d.temperatures[k] = r.value;
    }
    d.humidityUnit = rs.Text(1 + SlotCount);
    for (int k = 0; k < SlotCount; ++k) {
        const QVariant stored = rs.Fields(2 + SlotCount + k);
        // Without a humidity, the time taken from the temperature slot stays.
        if (stored.isNull())
            continue;
        // With T1 "8:00|5.1" and H1 "8:30|60" the row shows 8:30. Saving the day unchanged then
        // writes 8:30 into both slots, since DayValues joins the one time to each reading.
        const Reading r = ReadSlot(stored);
        // The humidity's time wins; a slot without "|" carries no time to replace it with.
        if (stored.toString().contains(Bar))
            d.times[k] = r.time;
        d.humidities[k] = r.value;
    }
    rs.Close();
    return d;
}

// Returns the first problem found, testing in this order: missing units, scans, bars, widths. The
// widths come last because they are measured on the joined slot texts, which need boxes free of
// "|" to be read back correctly.
DayProblem CheckDayRecord(const DayRecord &e, const DayRecord *stored)
{
    using P = DayProblem;
    if (e.temperatureUnit.trimmed().isEmpty())
        return {P::NoTemperatureUnit, P::TemperatureUnitBox};
    if (e.humidityUnit.trimmed().isEmpty())
        return {P::NoHumidityUnit, P::HumidityUnitBox};
    // A scan typed into a box, alone or after a reading ("15:30|5.16942447769772"), is refused,
    // box by box in the window's order, unless the loaded day held it already.
    const DayRecord none;
    // Without a loaded day each box is compared with an empty text, so no scan is excused.
    const DayRecord &was = stored ? *stored : none;
    // Tests one box and returns an empty problem when ScanRefusal has no words against it. Row 0
    // stands for a unit box, which is named by its label alone; for rows 1 to 12 the message names
    // the row as well.
    auto scanned = [](const platform::ScanSource &from, const QString &value, const QString &before, P::Box box,
                      int row) {
        const int label = box == P::TemperatureUnitBox ? 3507
            : box == P::HumidityUnitBox                ? 3518
            : box == P::TimeBox                        ? 3510
            : box == P::TemperatureBox                 ? 3511
                                                       : 3519;
        const QString what = row == 0 ? GetText(label) : GetText(3527).arg(row).arg(GetText(label));
        const QString words = ScanRefusal(what, from, value, before);
        return words.isEmpty() ? P{} : P{P::Scanned, box, row, 0, words};
    };
    if (P p = scanned(e.from.temperatureUnit, e.temperatureUnit, was.temperatureUnit, P::TemperatureUnitBox, 0))
        return p;
    if (P p = scanned(e.from.humidityUnit, e.humidityUnit, was.humidityUnit, P::HumidityUnitBox, 0))
        return p;
    // The arrays count from 0 and the reported rows from 1, hence k + 1.
    for (int k = 0; k < SlotCount; ++k) {
        const size_t i = size_t(k);
        if (P p = scanned(e.from.times[i], e.times[i], was.times[i], P::TimeBox, k + 1))
            return p;
        if (P p = scanned(e.from.temperatures[i], e.temperatures[i], was.temperatures[i], P::TemperatureBox, k + 1))
            return p;
        if (P p = scanned(e.from.humidities[i], e.humidities[i], was.humidities[i], P::HumidityBox, k + 1))
            return p;
    }
    // A "|" would move the boundary between time and reading when the slot is read back.
    for (int k = 0; k < SlotCount; ++k) {
        // All three parts are tested, even where the slot would be stored as Null because its
        // other part is empty.
        if (e.times[k].contains(Bar))
            return {P::BarInBox, P::TimeBox, k + 1};
        if (e.temperatures[k].contains(Bar))
            return {P::BarInBox, P::TemperatureBox, k + 1};
        if (e.humidities[k].contains(Bar))
            return {P::BarInBox, P::HumidityBox, k + 1};
    }
    // Measures exactly what SaveDayRecord will write: trimmed units and joined slots. "8:30" with
    // "5.1" counts 8 characters, the bar included.
    const QVariantList values = DayValues(e);
    for (int i = 0; i < values.size(); ++i) {
        const int pos = TemperatureUnitPos + i;
        const int width = TextWidth(Readings, pos);
        // A Null slot turns into an empty text here and so passes.
        if (values[i].toString().size() <= width)
            continue;
        if (pos == TemperatureUnitPos)
            return {P::TooLong, P::TemperatureUnitBox, 0, width};
        if (pos == HumidityUnitPos)
            return {P::TooLong, P::HumidityUnitBox, 0, width};
        const bool humidity = pos >= FirstHumidityPos;
        // Turns the position back into a row: 20 is a humidity, 20 - 18 + 1 = row 3; 7 is a
        // temperature, 7 - 5 + 1 = row 3.
        const int row = pos - (humidity ? FirstHumidityPos : FirstTemperaturePos) + 1;
        // The excess may come from the time, but the focus goes to the reading's box, as the width
        // belongs to the slot as a whole.
        return {P::TooLong, humidity ? P::HumidityBox : P::TemperatureBox, row, width};
    }
    return {};
}

QString ProblemText(const DayProblem &p)
{
    switch (p.kind) {
    case DayProblem::None: return {};
    case DayProblem::NoTemperatureUnit: return GetText(3507) + GetText(5014);
    case DayProblem::NoHumidityUnit: return GetText(3518) + GetText(5014);
    case DayProblem::BarInBox: return GetText(3523).arg(p.row);
    case DayProblem::Scanned: return p.words;
    case DayProblem::TooLong:
        // Row 0 means a unit box, whose full width is usable. For a slot one character goes to the
        // bar: a width of 50 is announced as 49 for time and reading together.
        if (p.row == 0)
            return GetText(p.box == DayProblem::TemperatureUnitBox ? 3507 : 3518) + GetText(3526).arg(p.width);
        // The stored text holds the time, the "|" and the reading.
        return GetText(3524).arg(p.row).arg(GetText(p.box == DayProblem::HumidityBox ? 3519 : 3511)).arg(p.width - 1);
    }
    return {};
}

DayProblem SaveDayRecord(qint32 fridgeId, const QDate &day, qint32 userId, const DayRecord &entry,
                         const DayRecord *stored)
{
    // Refused entries leave before the database is touched.
    if (const DayProblem p = CheckDayRecord(entry, stored))
        return p;
    db::Connection &c = StockConnection();
    const QStringList cols = ColumnNames(Readings);
    // The positions up to 29 are used below as indices, so a shorter table must be turned away
    // first.
    if (cols.size() < ColumnCount)
        throw AppError(3265, QStringLiteral("The table '%1' lacks the humidity columns.").arg(Readings));
    const QVariantList values = DayValues(entry);
    // Number, look-up and write under one write lock: two saves of a day never make two rows.
    db::Transaction tx(c);
    // The number is taken before it is known whether the day has a row; an update leaves it
    // unused.
    GetNextID(QStringLiteral("Select Max(TemperatureID) From TB_FRIDGE_TEMPERATURE"));
    const qint32 next = NextID;
    const db::ResultSet found = c.query(QStringLiteral("SELECT TOP 1 TemperatureID FROM TB_FRIDGE_TEMPERATURE "
                                                       "WHERE EnterDate = ? AND FridgeID = ? ORDER BY TemperatureID"),
                                        {day, fridgeId});
    if (found.rows.isEmpty()) {
        // Four leading values and the 26 of the day fill the 30 columns in position order.
        AppendRow(Readings, QVariantList{next, fridgeId, userId, day} + values);
    } else {
        QStringList sets;
        // Columns 0 to 3 are left out, so the row keeps the user who first entered the day. Each
        // of the other columns is set, and a slot emptied in the window becomes Null.
        for (int i = 0; i < values.size(); ++i)
            sets << Bracketed(cols[TemperatureUnitPos + i]) + QStringLiteral(" = ?");
        c.execute(QStringLiteral("UPDATE TB_FRIDGE_TEMPERATURE SET %1 WHERE %2 = ?")
                      .arg(sets.join(QStringLiteral(", ")), Bracketed(cols[0])),
                  values + QVariantList{found.rows.first().value(0)});
    }
    tx.commit();
    return {};
}

// ---- Year lists ----

QString YearsStatement()
{
    // Not limited to one fridge, so a year offered here can give an empty list for the fridge in
    // hand.
    return QStringLiteral("SELECT DISTINCT Year(TB_FRIDGE_TEMPERATURE.EnterDate) FROM TB_FRIDGE_TEMPERATURE "
                          "ORDER BY Year(TB_FRIDGE_TEMPERATURE.EnterDate)");
}

QString YearListStatement(ReadingKind kind, bool descending)
{
    // The slot columns of the two kinds differ only in this letter: T1 to T12 or H1 to H12.
    const QChar prefix = kind == ReadingKind::Temperature ? QLatin1Char('T') : QLatin1Char('H');
    // TemperatureID comes first, followed by user, date and unit; the grid gets its columns in
    // this order.
    QStringList cols{QStringLiteral("TB_FRIDGE_TEMPERATURE.TemperatureID"), QStringLiteral("TB_USER.UserName"),
                     QStringLiteral("TB_FRIDGE_TEMPERATURE.EnterDate"),
                     kind == ReadingKind::Temperature ? QStringLiteral("TB_FRIDGE_TEMPERATURE.TemperatureUnit")
                                                      : QStringLiteral("TB_FRIDGE_TEMPERATURE.HumidityUnit")};
    for (int k = 1; k <= SlotCount; ++k)
        cols << QStringLiteral("TB_FRIDGE_TEMPERATURE.%1%2").arg(prefix).arg(k);
    // A left join: the rows of a user deleted since still list, with an empty name.
    return QStringLiteral("SELECT %1 FROM TB_FRIDGE_TEMPERATURE LEFT JOIN TB_USER "
                          "ON TB_FRIDGE_TEMPERATURE.UserID = TB_USER.UserID "
                          "WHERE Year(TB_FRIDGE_TEMPERATURE.EnterDate) = ? AND TB_FRIDGE_TEMPERATURE.FridgeID = ? "
                          "ORDER BY TB_FRIDGE_TEMPERATURE.EnterDate%2")
        .arg(cols.join(QStringLiteral(", ")), descending ? QStringLiteral(" DESC") : QString());
}

Recordset &OpenYearList(ReadingKind kind, qint32 fridgeId, int year, bool descending)
{
    // The values stand in the order of the question marks: the year, then the fridge.
    return OpenRecordset(YearListStatement(kind, descending), {year, fridgeId});
}

QString YearListLayout(ReadingKind kind)
{
    return kind == ReadingKind::Temperature ? QStringLiteral("FrmSetFridge_ShowTmprt")
                                            : QStringLiteral("FrmSetFridge_ShowHumidity");
}

QString ExportTitle(const QString &label, ReadingKind kind)
{
    // The label is not trimmed or checked here; the caller passes the text it wants in the title.
    return label + GetText(kind == ReadingKind::Temperature ? 3520 : 3521);
}

} // namespace fridge
