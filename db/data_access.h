#pragma once
// ModData: the stock database connection, the shared recordset and the routines every window reads
// and writes stock data through.
#include "db/connections.h"
#include "db/sql_engine.h"

#include <QMap>
#include <QString>
#include <QVariantList>

#include <optional>

// A fully fetched result with a current row, fields addressed by position. The rows are held as
// the engine gave them; a field becomes a QVariant or a text only when it is read.
class Recordset {
public:
    bool IsOpen() const { return m_open; }
    void Open(db::Rows rows);
    void Open(const db::ResultSet &rs);
    // Opened on the rows of one table, so changed rows can be written back through the connection.
    void Open(db::Rows rows, db::Connection *connection, const QString &table);
    void Close();

    int RecordCount() const { return m_rows.rowCount(); }
    bool Eof() const { return !m_open || m_pos >= RecordCount(); }
    bool Bof() const { return !m_open || m_pos < 0 || RecordCount() == 0; }
    void MoveFirst() { m_pos = 0; }
    void MoveLast() { m_pos = RecordCount() - 1; }
    void MoveNext() { ++m_pos; }
    void MovePrevious() { --m_pos; }
    int AbsolutePosition() const { return m_pos; }
    void Move(int row) { m_pos = row; }

    int FieldCount() const { return m_rows.columnCount(); }
    QString FieldName(int i) const { return m_rows.names.value(i); }
    db::ColumnKind FieldKind(int i) const { return m_rows.kinds.value(i); }
    // The current row's field; throws when there is no current row.
    QVariant Fields(int i) const;
    QVariant Fields(const QString &name) const;
    // The field as text (Null "").
    QString Text(int i) const;
    bool IsNull(int i) const;

    // Every row as QVariants (made on first use).
    const db::ResultSet &Data() const;
    // The rows as held, for reading texts without QVariants (a grid's binding).
    const db::Rows &Rows() const { return m_rows; }

    // Editing the current row: fields changed by position are written to the row by its record
    // number (the table's first column, which the recordset must hold) on Update, inside the
    // caller's transaction or one of its own. AddNew starts a new row that Update appends.
    // Only a recordset opened on a table name or a one-table SELECT can be written back.
    QString Table() const { return m_table; }
    void SetField(int i, const QVariant &value);
    void AddNew();
    void Update();
    // Drops the changes not yet written (and a row started by AddNew).
    void CancelUpdate();
    bool EditPending() const { return m_adding || !m_changed.isEmpty(); }

private:
    void checkField(int i) const;
    db::Rows m_rows;
    mutable std::optional<db::ResultSet> m_data;
    int m_pos = 0;
    bool m_open = false;
    db::Connection *m_conn = nullptr;
    QString m_table;
    QMap<int, QVariant> m_changed;
    int m_editRow = -1;
    bool m_adding = false;
};

void OpenDB();
// A statement or the bare name of a table (every row of it). Closes what the shared recordset held.
Recordset &OpenRecordset(const QString &statement, const QVariantList &params = {});
// Closes and reopens the stock connection, then runs the statement. Never inside a transaction.
void ExecuteSQL(const QString &statement, const QVariantList &params = {});
// The first column of the first row as text; "0" for no row or Null. Closes the stock connection.
QString GetScalar(const QString &statement, const QVariantList &params = {});
// NextID := the selected maximum + 1, or 1 for an empty table.
void GetNextID(const QString &statement);
extern qint32 NextID;
// The non-empty first-column texts of the statement's rows, after a blank when asked.
QStringList ComboItems(const QString &statement, bool addBlank, const QVariantList &params = {});
// Adds one row to a table; values by position, the missing trailing columns stay Null/default.
void AppendRow(const QString &table, const QVariantList &values);
// The same on another open file (the migration target).
void AppendRow(db::Connection &c, const QString &table, const QVariantList &values);
// The stock database file in a folder as the file system names it (letter case ignored); "" when none.
QString FindDatabaseFile(const QString &folder);
// Finds the stock database file at AppState.DatabasePath (letter case of the name ignored), takes
// the shared database lock as every program on the file does, and opens it. Never creates it.
enum class StockFileOpen { Opened, Busy, Failed };
StockFileOpen OpenStockDatabaseFile();

Recordset &SharedRecordset();
// The open stock connection (opened when needed), for transactions and direct statements.
db::Connection &StockConnection();
bool StockConnectionOpen();
// Closes only the stock connection and the shared recordset.
void CloseStockConnection();
