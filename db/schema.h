#pragma once
// ModUpdateDatabase and the stock database's tables: the current schema as data, the older forms
// that the upgrade brings up to it, and the upgrade itself.
#include "db/sql_engine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace schema {

// The version the program works on, and the oldest one the upgrade knows.
inline constexpr const char *CurrentVersion = "80";
inline constexpr const char *OldestVersion = "60";

struct Column {
    QString name;
    QString declaration; // engine type and constraints; the first word gives the column kind
    int since = 0;       // the upgrade step that appends it; 0 = present in the oldest form
};

struct Table {
    QString name;
    QList<Column> columns; // position order
    int since = 0;         // the upgrade step that creates it; 0 = present in the oldest form
};

struct Index {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
    int since = 0;
};

// Every table of the current schema, DB_VERSION first.
const QList<Table> &StockTables();
// Every index of the current schema: those the upgrade creates and those the queries need.
const QList<Index> &StockIndexes();
// Creates the indexes of StockIndexes() that a current file lacks; a busy file is left for the next start.
void AddMissingIndexes(db::Connection &c);

} // namespace schema

// Lays out the schema of the given version ("80", or "60" to "68") on an empty database, with its
// DB_VERSION row; throws AppError for any other version.
void CreateStockSchema(db::Connection &c, const QString &version);
// A new keyed file of the given version (build tool, tests). The file must not exist yet.
void CreateStockDatabase(const QString &path, const QString &password, const QString &version);

// Brings a stock file of version "60" to "68" to the current version in one transaction. False
// when it failed (rolled back, the failure notice told, connections closed): the caller ends the
// program.
bool UpgradeDatabase();
// How a failed upgrade is told to the user (the error box and its words live above the engine);
// the texts register it when they are linked in.
void SetUpgradeFailureNotice(std::function<void(const std::exception &)> notice);
// Whether the stock database lists that column in that table (names compared ignoring case).
bool ColumnExists(const QString &table, const QString &column);
