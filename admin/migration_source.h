#pragma once
// The older edition's data file, read one table at a time. A table's rows come whole, in stored
// order, each value at the position of the table's own column order, typed as Null (an invalid
// QVariant), number (qlonglong or double), text (QString), date (QDateTime) or Yes/No (bool).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace migration {

struct LegacyTable {
    QString name;
    QStringList columns;
    QList<QVariantList> rows;

    // The position of a column the older edition's queries name; throws AppError when missing.
    int column(const QString &columnName) const;
};

class LegacySource {
public:
    virtual ~LegacySource() = default;
    // Throws AppError when the table does not exist or cannot be read.
    virtual LegacyTable readTable(const QString &name) = 0;
};

// The older edition's Access file, opened read-only through libmdb. Throws AppError when the file
// is missing or is not an Access file.
std::unique_ptr<LegacySource> OpenMdbSource(const QString &path);

} // namespace migration
