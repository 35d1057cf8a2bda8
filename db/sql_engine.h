#pragma once
// The database engine: SQLCipher files keyed with the database password. The only place that
// includes the engine's header. Statements are Jet SQL (see jet_dialect.h); values enter them only
// as bound parameters.
#include "db/column_kind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A fully fetched result: names, kinds and rows (QVariant: null, qlonglong, double, bool,
// QDateTime or QString).
struct ResultSet {
    QStringList names;
    QList<ColumnKind> kinds;
    QList<QVariantList> rows;
};

struct DisplayBuffer;

// A fully fetched result held compactly: each row's values one after another as the engine gave
// them (numbers as numbers, texts as their UTF-8 bytes). A value becomes a QVariant or a display
// text only when it is read; value() gives what query() would have held.
class Rows {
public:
    QStringList names;
    QList<ColumnKind> kinds;

    Rows() = default;
    Rows(Rows &&other) noexcept { *this = std::move(other); }
    Rows &operator=(Rows &&other) noexcept;

    int rowCount() const { return int(m_rowStart.size()); }
    int columnCount() const { return int(names.size()); }
    QVariant value(int row, int col) const;
    bool isNull(int row, int col) const;
    // DisplayText(value(row, col), kinds[col]).
    QString text(int row, int col) const;
    // The row's display texts one after another in text, cell c ending at ends[c].
    void packedRow(int row, QString &text, std::vector<int> &ends) const;
    ResultSet toResultSet() const;

    // Rows and values the program adds (a new record, a written change).
    void appendRow(const QVariantList &values);
    void removeRow(int row);
    void set(int row, int col, const QVariant &value);
    // Bytes held for the values.
    qsizetype memoryBytes() const;

private:
    friend class Connection;
    void read(sqlite3_stmt *st, const std::function<void(const Rows &)> *eachRow);
    void readCell(sqlite3_stmt *st, int col);
    const char *cell(int row, int col) const;
    char *room(qsizetype bytes);
    void put(const QVariant &value);
    void appendDisplay(const char *at, ColumnKind kind, DisplayBuffer &out) const;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    qsizetype m_blockBytes = 0;
    qsizetype m_lastBlock = 0;
    char *m_rowBegin = nullptr; // the row being written
    char *m_at = nullptr;       // where the next byte goes
    char *m_end = nullptr;      // the end of the last block
    std::vector<const char *> m_rowStart;
    std::vector<QVariant> m_variants; // values set by the program that have no compact form
};

// The text a value shows in a grid or as a single value: Null "", dates "yyyy-MM-dd" plus the
// time when it is not midnight, Yes/No "True"/"False", numbers without separators.
QString DisplayText(const QVariant &value, ColumnKind kind = ColumnKind::Unknown);

// The kind of a declared column type ("SINGLE REAL" → Single, "YESNO INTEGER" → YesNo ...).
ColumnKind KindOfDeclaration(const QByteArray &declaration);
// A value in the form a column of that kind stores, whatever the caller passes: Single through
// float, Currency to 4 places, Long whole, Yes/No a bool (Null: False), Date/Time a QDateTime
// (from a date text too), numbers from number texts; a blank text is Null. Throws DbError for a
// text that is not of the column's kind (such as "abc" for a date). Text columns take any value.
QVariant StorageValue(const QVariant &value, ColumnKind kind);
// "True"/"Yes"/"On" and "False"/"No"/"Off" in any case, spaces trimmed; nothing for other texts.
std::optional<bool> YesNoWord(const QString &text);

// How Connection::copyFile reads a live file.
struct FileCopySteps {
    qint64 chunkBytes = 1 << 20;
    // A file committed to this often in a row is read whole under one lock, but only when that
    // lock would last no longer than oneLockMs (judged by the reads so far), well inside another
    // writer's busy timeout; else the copy keeps beginning again, and gives up after giveUpMs.
    int restartsBeforeOneLock = 3;
    qint64 oneLockMs = 1000;
    qint64 giveUpMs = 60000;
    // Runs after each step, while no lock is held: the bytes read so far and the file's length.
    std::function<void(qint64 copied, qint64 total)> afterChunk;
    // Tests: the clock, in nanoseconds, that times the locks and the give-up; a steady clock when
    // empty.
    std::function<qint64()> clockNs;
};

struct FileCopyResult {
    qint64 bytes = 0;
    int restarts = 0; // passes begun again because another program committed meanwhile
};

class Connection {
public:
    // Opens an existing keyed file; a missing path is an error (never created here).
    static std::unique_ptr<Connection> open(const QString &path, const QString &password);
    // Opens an existing keyed file for reading only: nothing in it is changed, not even by the
    // engine's own upkeep (a file chosen to be restored from, which must stay as it is).
    static std::unique_ptr<Connection> openReadOnly(const QString &path, const QString &password);
    // Creates a new, empty keyed file (build tools, tests, migration target copies).
    static std::unique_ptr<Connection> create(const QString &path, const QString &password);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // A Jet statement without result rows; returns the number of rows changed.
    int execute(const QString &jetSql, const QVariantList &params = {});
    // A Jet statement with result rows, fetched whole.
    ResultSet query(const QString &jetSql, const QVariantList &params = {});
    // The same held compactly (long lists).
    Rows fetch(const QString &jetSql, const QVariantList &params = {});
    // The same one row at a time: eachRow sees the row as row 0. Returns the names and kinds.
    Rows fetchEach(const QString &jetSql, const QVariantList &params, const std::function<void(const Rows &)> &eachRow);
    // The engine's own SQL (schema work), no translation; one statement.
    void executeNative(const QString &sql);
    ResultSet queryNative(const QString &sql, const QVariantList &params = {});

    // Writing transactions take the write lock at once (BEGIN IMMEDIATE) and wait up to the busy
    // timeout for another process to finish.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // A table's columns in position order with their kinds by declared type (empty when there is
    // no such table).
    struct ColumnInfo {
        QString name;
        ColumnKind kind;
    };
    QList<ColumnInfo> columns(const QString &table);
    QStringList columnNames(const QString &table);
    QList<ColumnKind> columnKinds(const QString &table);
    bool tableExists(const QString &table);
    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Copies the whole database into a new keyed file (compaction, copies of a live file); the
    // target must not exist and is removed again when the copy fails.
    void exportTo(const QString &targetPath, const QString &password);
    // The file's bytes as they stand at one commit, read through the engine's own descriptor (one of
    // our own on the file would drop this process's locks on it when closed). Each chunk is read
    // under a read lock of its own, so another program's writer waits at most one chunk; a commit
    // between chunks begins the copy again. write gets each chunk at its offset; a pass begun again
    // writes every offset anew, so only the last pass's bytes remain below the returned length.
    // Not inside a transaction: the lock must go between chunks.
    FileCopyResult copyFile(const std::function<void(qint64 offset, const QByteArray &bytes)> &write,
                            const FileCopySteps &steps = {});
    // The record number of the row the last INSERT added.
    qint64 lastInsertRowId() const;

private:
    friend class Statement;
    Connection(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}
    static std::unique_ptr<Connection> openKeyed(const QString &path, const QString &password, bool readOnly);
    void rebuildFoldedIndexes();
    // Statements are translated and prepared once per text and connection, then reset for reuse.
    QString translated(const QString &jetSql);
    sqlite3_stmt *prepared(const QString &sql);
    void forgetPrepared();
    void run(const QString &sql, const QVariantList &params, Rows *rows, int *changes,
             const std::function<void(const Rows &)> *eachRow = nullptr);
    ResultSet runRows(const QString &sql, const QVariantList &params);
    sqlite3 *m_db;
    QString m_path;
    QHash<QString, QString> m_translated;
    QHash<QString, sqlite3_stmt *> m_prepared;
};

// One Jet statement without result rows, translated and prepared once and run many times with
// different parameters (a save of many lines).
class Statement {
public:
    Statement(Connection &c, const QString &jetSql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    // Returns the number of rows changed.
    int execute(const QVariantList &params);

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

// Rolls back unless committed; a failure inside leaves nothing half-written. Opened while the
// connection is already in a transaction, it is a savepoint of that one: undone alone, made durable
// only with the outer transaction's commit.
class Transaction {
public:
    explicit Transaction(Connection &c) : m_c(c), m_nested(c.inTransaction())
    {
        if (m_nested)
            m_c.executeNative(QStringLiteral("SAVEPOINT nested"));
        else
            m_c.begin();
    }
    ~Transaction()
    {
        if (!m_done) {
            try {
                if (!m_nested) {
                    m_c.rollback();
                } else if (m_c.inTransaction()) { // the engine may have undone the whole transaction already
                    m_c.executeNative(QStringLiteral("ROLLBACK TO nested"));
                    m_c.executeNative(QStringLiteral("RELEASE nested"));
                }
            } catch (...) {
            }
        }
    }
    void commit()
    {
        if (m_nested)
            m_c.executeNative(QStringLiteral("RELEASE nested"));
        else
            m_c.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_c;
    bool m_nested;
    bool m_done = false;
};

// How long a statement waits for another process's lock, in milliseconds.
constexpr int BusyTimeoutMs = 5000;

} // namespace db
