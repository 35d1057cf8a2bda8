#pragma once
// Copying the older edition's data into the blank stock database Data/emptyDB.dat: the reference
// data, then, when the user wants it, orders, movements and stock. The whole run is one
// transaction on the target, and the older edition's file is only read.
#include "admin/migration_source.h"
#include "db/sql_engine.h"

#include <QHash>
#include <functional>

namespace migration {

enum class Outcome { Failed, ReferenceDataOnly, Completed };

// The blank target in the program folder.
QString TargetPath();

using SourceOpener = std::function<std::unique_ptr<LegacySource>(const QString &path)>;

// The migration window's data objects and its run.
class MigrationRun {
public:
    ~MigrationRun() { CloseDataObjects(); }
    // One click: opens the legacy file and the target, copies, asks whether to go on after the
    // reference data, and tells the outcome in its own boxes. A failure anywhere leaves the target
    // as it was. Both files are closed when it returns.
    Outcome Run(const QString &legacyPath, const SourceOpener &open = OpenMdbSource);
    // Closes both files; an open transaction on the target is rolled back. Safe at any time.
    void CloseDataObjects();
    bool DataObjectsOpen() const { return m_oldConn || m_newConn; }

private:
    std::unique_ptr<LegacySource> m_oldConn;
    std::unique_ptr<db::Connection> m_newConn;
    std::unique_ptr<db::Transaction> m_tx;
};

// The copy steps on open files; the caller holds the target's transaction.
class Migrator {
public:
    Migrator(LegacySource &source, db::Connection &target) : m_source(source), m_target(target) {}

    // Lists, laboratory, contacts, users, reagents.
    void CopyReferenceData();
    // Orders, the register split into stock-in, stock-out and scrap, and the stock on hand. Each
    // link repair that has rows to fill is announced by a warning first.
    void CopyTransactions();

    // The number of the last user row walked; 0 without users. Migrated reagents carry it.
    qint32 LastUserID() const { return m_lastUser; }

private:
    using RowMap = std::function<QVariantList(const QVariantList &)>;
    void copy(const QString &target, const QList<QVariantList> &rows, const RowMap &map);
    void copyTable(const QString &source, const QString &target, const RowMap &map);

    LegacySource &m_source;
    db::Connection &m_target;
    qint32 m_lastUser = 0;
};

// The value a target column of that kind takes: numbers from number texts, dates from date texts
// and day numbers, Yes/No from numbers and "True"/"False". Throws AppError (Jet's conversion
// error) for a value the column cannot take.
QVariant TargetValue(const QVariant &value, db::ColumnKind kind);

// The stock-in row a stock-out, scrap or stock row draws on: the lowest register number among
// stock-in rows with equal reagent, lot (letter case ignored, as Jet compares), expiry and supplier.
class StockInLinks {
public:
    // registerRows: the register; only its stock-in rows (flag 1) are indexed.
    StockInLinks(const LegacyTable &registerTable);
    // The link for the four key values; throws AppError when any is Null or nothing matches.
    QVariant find(const QVariant &product, const QVariant &lot, const QVariant &expiry,
                  const QVariant &supplier) const;

private:
    QHash<QString, qlonglong> m_lowest;
};

} // namespace migration
