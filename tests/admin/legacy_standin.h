#pragma once
// A stand-in for the older edition's file: an SQLite file with its table names and Chinese column
// names, read by position through the same interface as the Access reader.
#include "admin/migration_source.h"
#include "db/sql_engine.h"

#include <QString>
#include <QVariantList>

namespace standin {

// The older edition's tables with the columns the migration reads, in their positions.
class LegacyFile {
public:
    // A new file with every legacy table, empty.
    explicit LegacyFile(const QString &path);
    ~LegacyFile();
    QString path() const { return m_path; }
    // Adds rows to a table (values by position; a row may be shorter than the table).
    void insert(const QString &table, const QList<QVariantList> &rows);
    void execute(const QString &nativeSql);
    // Opens the file for reading, as the migration's source opener does.
    static std::unique_ptr<migration::LegacySource> open(const QString &path);

private:
    QString m_path;
    std::unique_ptr<db::Connection> m_c;
};

// One register row: number, kind (1 in, 2 out, 3 scrap), reagent, lot, expiry, supplier, link.
QVariantList registerRow(qlonglong id, int kind, const QVariant &product, const QVariant &lot,
                         const QVariant &expiry, const QVariant &supplier, const QVariant &link = {});
// One stock row: number, reagent, lot, expiry, amount, supplier, link.
QVariantList stockRow(qlonglong id, const QVariant &product, const QVariant &lot, const QVariant &expiry,
                      double amount, const QVariant &supplier, const QVariant &link = {});

} // namespace standin
