#pragma once
// Statements are written in the Jet dialect (date literals between "#", True/False, TOP n,
// DISTINCTROW, "Delete * From", bracketed names, double-quoted strings, "&" joining texts).
// TranslateJet turns one such statement into the engine's SQL; the functions IIf, IsNull, Format,
// Year, Int, Left, Right and Now are registered on every connection (RegisterJetFunctions).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace db {

enum class ColumnKind;

// What the translation needs to know of the tables a statement writes.
class ColumnLookup {
public:
    virtual ~ColumnLookup() = default;
    // The kind of a table's column; Unknown when there is no such column.
    virtual ColumnKind kindOf(const QString &table, const QString &column) = 0;
    // Every column of a table in position order.
    virtual QStringList columnsOf(const QString &table) = 0;
};

// Throws DbError for a text with a second statement after the first, an unterminated literal or a
// date literal it cannot read. With a lookup, the values an INSERT ... VALUES or an UPDATE ... SET
// writes are stored in their columns' forms (see StorageValue), whatever the expression yields.
QString TranslateJet(const QString &statement, ColumnLookup *lookup = nullptr);

// Reads a "#...#" literal's inside ("02-01-2016", "2016-02-01", "1601-01-01", with an optional
// time); an invalid QDateTime when it is not a date.
QDateTime ParseJetDateLiteral(const QString &inside);

// The stored form of a date/time: "yyyy-MM-dd HH:mm:ss", always 19 characters.
QString StoredDateTime(const QDateTime &value);
QString StoredDate(const QDate &value);
// Reads the stored form back; an invalid QDateTime for any other text. Read by hand: a format
// parse costs tens of microseconds, once per row of every list with a date column.
QDateTime ParseStoredDateTime(const char *text, qsizetype size);
// The same test without making a QDateTime: year, month, day, hour, minute, second.
bool StoredDateTimeParts(const char *text, qsizetype size, int parts[6]);

// A value in the stored form of a column of that kind (the engine's StorageValue); throws AppError
// when the value is not of that kind.
using StoreValue = QVariant (*)(const QVariant &value, ColumnKind kind);

// Registers the Jet functions, and a NOCASE collation and a LIKE that ignore letter case for every
// letter (the engine's own fold only A-Z). JetStore, which writes a value in its column's form,
// calls store.
void RegisterJetFunctions(sqlite3 *handle, StoreValue store);


} // namespace db
