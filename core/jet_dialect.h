#pragma once
// Statements are written in the Jet dialect (date literals between "#", True/False, TOP n,
// DISTINCTROW, "Delete * From", bracketed names, double-quoted strings, "&" joining texts).
// TranslateJet turns one such statement into the engine's SQL; the functions IIf, IsNull, Format,
// Year, Int, Left, Right and Now are registered on every connection (RegisterJetFunctions).
#include <QString>
#include <QVariant>

struct sqlite3;

namespace db {

// Throws DbError for a text with a second statement after the first, an unterminated literal or a
// date literal it cannot read.
QString TranslateJet(const QString &statement);

// Reads a "#...#" literal's inside ("02-01-2016", "2016-02-01", "1601-01-01", with an optional
// time); an invalid QDateTime when it is not a date.
QDateTime ParseJetDateLiteral(const QString &inside);

// The stored form of a date/time: "yyyy-MM-dd HH:mm:ss", always 19 characters.
QString StoredDateTime(const QDateTime &value);
QString StoredDate(const QDate &value);
// Reads the stored form back; an invalid QDateTime for any other text. Read by hand: a format
// parse costs tens of microseconds, once per row of every list with a date column.
QDateTime ParseStoredDateTime(const char *text, qsizetype size);

// Jet's "Standard" format: thousands separators, two decimals, halves away from zero.
QString FormatStandard(double value);

void RegisterJetFunctions(sqlite3 *handle);

} // namespace db
