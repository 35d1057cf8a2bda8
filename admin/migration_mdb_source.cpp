/*
 * Reads tables of an Access file through libmdb and hands them over as typed rows. The constructor
 * opens the file and fixes the text formats for dates and Yes/No values; read binds a text buffer
 * to each column, fetches row by row and lets typedValue turn the texts into QVariants according
 * to the column type. Nulls come from the row's own flags through nullColumns, as the buffers
 * cannot show them. One handle serves all reads and is closed with the object.
 */
#include "admin/migration_source.h"

#include "db/errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include <mdbtools.h>

namespace migration {

namespace {

// Large enough for a memo field; libmdb truncates a value at the bound buffer's size.
constexpr size_t BindSize = 256 * 1024;

// Depends on the formats set in the constructor: Yes/No as digits and dates as yyyy-MM-dd
// HH:mm:ss.
QVariant typedValue(int type, const QByteArray &text)
{
    switch (type) {
    case MDB_BOOL: return text == "1";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return text.toLongLong();
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        // The process locale may write a decimal comma.
        QByteArray t = text;
        // "12,5" becomes 12.5. A text that already has a point is left alone.
        if (!t.contains('.'))
            t.replace(',', '.');
        return t.toDouble();
    }
    case MDB_DATETIME: {
        const QDateTime d = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A date that does not parse is kept as text, so TargetValue can still try other spellings
        // or report the value.
        return d.isValid() ? QVariant(d) : QVariant(QString::fromUtf8(text));
    }
    default: return QString::fromUtf8(text);
    }
}

class MdbSource final : public LegacySource {
public:
    explicit MdbSource(const QString &path)
    {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            throw AppError(3024, QStringLiteral("Could not find file '%1'.").arg(path));
        // MDB_NOFLAGS opens read-only: the older edition's file is never written.
        m_mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!m_mdb || !mdb_read_catalog(m_mdb, MDB_TABLE)) {
            // The destructor does not run when a constructor throws, so the handle has to be
            // closed here.
            close();
            throw AppError(3343, QStringLiteral("Unrecognized database format '%1'.").arg(path));
        }
        // Set before any table is bound, and equal to the size of the buffers in read, so libmdb's
        // limit matches the memory behind it.
        mdb_set_bind_size(m_mdb, BindSize);
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(m_mdb);
    }
    ~MdbSource() override { close(); }

    LegacyTable readTable(const QString &name) override
    {
        // A named copy, because libmdb takes a pointer to changeable characters.
        QByteArray tableName = name.toUtf8();
        MdbTableDef *table = mdb_read_table_by_name(m_mdb, tableName.data(), MDB_TABLE);
        if (!table)
            throw AppError(3078, QStringLiteral("The Microsoft Jet database engine cannot find the input table "
                                                "or query '%1'.")
                                     .arg(name));
        LegacyTable out;
        out.name = name;
        try {
            read(table, out);
        } catch (...) {
            // The table definition is a plain C object that no destructor frees, so it is released
            // on the failing path as well as on the normal one.
            mdb_free_tabledef(table);
            throw;
        }
        mdb_free_tabledef(table);
        return out;
    }

private:
    void read(MdbTableDef *table, LegacyTable &out)
    {
        if (!mdb_read_columns(table))
            throw AppError(3343, QStringLiteral("Cannot read the columns of '%1'.").arg(out.name));
        const int n = int(table->num_cols);
        // Each column gets its own 256 KiB buffer, reused for every row: 20 columns take 5 MiB
        // while the table is read.
        std::vector<std::vector<char>> buffers(static_cast<std::size_t>(n), std::vector<char>(BindSize));
        std::vector<int> lengths(std::size_t(n), 0);
        std::vector<int> types(std::size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            out.columns.append(QString::fromUtf8(col->name));
            types[std::size_t(i)] = col->col_type;
            // libmdb counts bound columns from 1. The buffers and lengths must not be resized from
            // here on, as it keeps their addresses.
            mdb_bind_column(table, i + 1, buffers[std::size_t(i)].data(), &lengths[std::size_t(i)]);
        }
        mdb_rewind_table(table);
        std::vector<MdbField> fields(std::size_t(n) + 1);
        while (mdb_fetch_row(table)) {
            const std::vector<bool> nulls = nullColumns(table, fields);
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) {
                const std::size_t k = std::size_t(i);
                // Jet stores a Yes/No value in the row's null bits, so for such a column the flag
                // is the value itself and does not mean Null.
                if (types[k] != MDB_BOOL && nulls[k]) {
                    row.append(QVariant());
                    continue;
                }
                row.append(typedValue(types[k], QByteArray(buffers[k].data(), lengths[k])));
            }
            out.rows.append(std::move(row));
        }
    }

    // The bound text of a Null and of an empty text are both empty: the row's own null flags tell
    // them apart. The row just fetched is still in the page buffer.
    std::vector<bool> nullColumns(MdbTableDef *table, std::vector<MdbField> &fields)
    {
        const int n = int(table->num_cols);
        std::vector<bool> nulls(std::size_t(n), false);
        int start = 0;
        size_t len = 0;
        // mdb_fetch_row has already moved cur_row past the row it delivered, hence the minus one.
        // If the row cannot be found, no column is reported as Null.
        if (table->cur_row == 0 || mdb_find_row(m_mdb, int(table->cur_row) - 1, &start, &len) != 0)
            return nulls;
        start &= 0x1fff; // drop the row's lookup and deleted flags
        const int cracked = mdb_crack_row(table, start, len, fields.data());
        for (int f = 0; f < cracked && f < n; ++f)
            if (fields[std::size_t(f)].colnum >= 0 && fields[std::size_t(f)].colnum < n)
                nulls[std::size_t(fields[std::size_t(f)].colnum)] = fields[std::size_t(f)].is_null != 0;
        return nulls;
    }

    void close()
    {
        if (m_mdb)
            mdb_close(m_mdb);
        // Clearing the handle makes a second call do nothing.
        m_mdb = nullptr;
    }

    MdbHandle *m_mdb = nullptr;
};

} // namespace

std::unique_ptr<LegacySource> OpenMdbSource(const QString &path) { return std::make_unique<MdbSource>(path); }

} // namespace migration
