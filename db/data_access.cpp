/*
 * Keeps one connection to the stock database and one shared recordset, and runs the program's
 * statements through them. OpenRecordset reads a whole result into memory and returns the shared
 * recordset, so the next call that opens it replaces the rows an earlier caller still refers to.
 * Edits wait in the recordset for one row at a time until Update writes them or CancelUpdate drops
 * them. Closing the connection also closes the recordset, and the next statement opens the
 * connection again.
 */
#include "db/data_access.h"
#include "db/db_lock.h"

#include "db/app_state.h"
#include "db/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <memory>

qint32 NextID = 0;

namespace {
std::unique_ptr<db::Connection> g_stock;
Recordset g_shared;
} // namespace

void Recordset::Open(db::Rows rows)
{
    // Rows opened without a connection and a table can be read, but Update refuses to write
    // changes to them (3251).
    Open(std::move(rows), nullptr, QString());
}

void Recordset::Open(const db::ResultSet &rs)
{
    db::Rows rows;
    rows.names = rs.names;
    rows.kinds = rs.kinds;
    for (const QVariantList &row : rs.rows)
        rows.appendRow(row);
    Open(std::move(rows));
}

void Recordset::Open(db::Rows rows, db::Connection *connection, const QString &table)
{
    // Clears the position, the cached copy and any unwritten edit, so nothing of the old rows is
    // applied to the new ones.
    Close();
    m_rows = std::move(rows);
    m_conn = connection;
    m_table = table;
    m_open = true;
}

void Recordset::Close()
{
    m_rows = db::Rows{};
    m_data.reset();
    m_pos = 0;
    m_open = false;
    m_conn = nullptr;
    m_table.clear();
    m_changed.clear();
    m_editRow = -1;
    m_adding = false;
}

namespace {
AppError notUpdatable(const QString &why)
{
    return AppError(3251, QStringLiteral("Current Recordset does not support updating: %1").arg(why));
}

QString bracketed(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }
} // namespace

void Recordset::SetField(int i, const QVariant &value)
{
    Fields(i); // the same errors as reading: closed, no current row, no such field
    // An m_editRow of -1 means no edit is under way. Changes to a second row are refused, because
    // m_changed records field numbers only and could not tell two rows apart.
    if (m_editRow >= 0 && m_editRow != m_pos)
        throw AppError(3219, QStringLiteral("Another row has changes not written; Update or CancelUpdate first."));
    m_editRow = m_pos;
    // The value waits here and m_rows keeps the old one, so dropping the edit needs no undo.
    m_changed.insert(i, value);
}

void Recordset::AddNew()
{
    if (!m_open)
        throw AppError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    if (EditPending())
        throw AppError(3219, QStringLiteral("Another row has changes not written; Update or CancelUpdate first."));
    m_rows.appendRow({});
    // The cached result set lacks the new row, so it is dropped and built again on demand.
    m_data.reset();
    // The new row is the last one and becomes current: after three rows (0 to 2) it is row 3.
    m_pos = RecordCount() - 1;
    m_editRow = m_pos;
    m_adding = true;
}

void Recordset::CancelUpdate()
{
    // Only a row made by AddNew is removed; an edited existing row still holds its old values in
    // m_rows.
    if (m_adding && m_editRow >= 0 && m_editRow < RecordCount()) {
        m_rows.removeRow(m_editRow);
        m_data.reset();
        // If the removed row was current, the position steps back to the last row. With no row
        // left it becomes -1, which checkField reports as no current record.
        if (m_pos >= RecordCount())
            m_pos = RecordCount() - 1;
    }
    m_changed.clear();
    m_editRow = -1;
    m_adding = false;
}

void Recordset::Update()
{
    if (!m_open)
        throw AppError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    if (!EditPending())
        return;
    if (!m_conn || m_table.isEmpty())
        throw notUpdatable(QStringLiteral("it was not opened on the rows of one table."));
    const QList<db::Connection::ColumnInfo> cols = m_conn->columns(m_table);
    if (cols.isEmpty())
        throw notUpdatable(QStringLiteral("the table '%1' does not exist.").arg(m_table));
    // Matches a field to a table column by name, ignoring case; -1 means the field is no column of
    // the table, such as a calculated one.
    auto columnOf = [&](int field) -> int {
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].name.compare(m_rows.names.value(field), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    // The table's first column is taken as its record number. The key field is whichever field
    // shows that column, wherever it stands in the SELECT.
    int keyField = -1;
    for (int f = 0; f < FieldCount() && keyField < 0; ++f)
        if (columnOf(f) == 0)
            keyField = f;

    QStringList targets;
    QVariantList values;
    QList<int> tableColumns;
    // All changed fields are checked before the transaction begins, so one that cannot be written
    // stops the update with nothing stored and the edit still pending.
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it) {
        const int c = columnOf(it.key());
        if (c < 0)
            throw notUpdatable(QStringLiteral("the field '%1' is not a column of '%2'.").arg(FieldName(it.key()), m_table));
        targets.append(bracketed(cols[c].name));
        values.append(it.value());
        tableColumns.append(c);
    }

    // Inside a caller's transaction no second one is started, and the caller's commit decides
    // whether the row stays.
    const bool own = !m_conn->inTransaction();
    std::unique_ptr<db::Transaction> tx;
    if (own)
        tx = std::make_unique<db::Transaction>(*m_conn);
    qint64 newKey = 0;
    if (m_adding) {
        // An INSERT has to name a column, so a row added without any field set names the first
        // one, with NULL.
        if (targets.isEmpty()) {
            targets.append(bracketed(cols[0].name));
            values.append(QVariant()); // the engine numbers the row
        }
        QStringList marks;
        for (int k = 0; k < targets.size(); ++k)
            marks.append(QStringLiteral("?"));
        m_conn->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(bracketed(m_table), targets.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                        values);
        newKey = m_conn->lastInsertRowId();
    } else {
        if (keyField < 0)
            throw notUpdatable(QStringLiteral("the record number '%1' is not among its fields.").arg(cols[0].name));
        // Read from m_rows, not from the pending changes, so a row whose record number is itself
        // being changed is still found by its old one.
        const QVariant key = m_rows.value(m_editRow, keyField);
        QStringList sets;
        for (const QString &t : targets)
            sets.append(t + QStringLiteral(" = ?"));
        // The key goes last because its mark, in the WHERE, comes after those of the SET list.
        values.append(key);
        const int n = m_conn->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                          .arg(bracketed(m_table), sets.join(QStringLiteral(", ")), bracketed(cols[0].name)),
                                      values);
        // Zero rows means the row has gone from the file since it was read. The exception leaves
        // before the commit, so a transaction begun here is rolled back, and the edit stays
        // pending.
        if (n != 1)
            throw AppError(-2147217864, QStringLiteral("Row cannot be located for updating."));
    }
    if (tx)
        tx->commit();

    // The row now shows what the file holds, in the columns' stored forms.
    int k = 0;
    // m_changed has not been altered since the first loop, so it runs in the same order and k
    // picks the column that belongs to each field.
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it, ++k)
        m_rows.set(m_editRow, it.key(), db::StorageValue(it.value(), cols[tableColumns[k]].kind));
    // A number given by the engine is copied into the row, so a later Update of the same row can
    // find it.
    if (m_adding && keyField >= 0 && !m_changed.contains(keyField))
        m_rows.set(m_editRow, keyField, qlonglong(newKey));
    m_data.reset();
    m_changed.clear();
    m_editRow = -1;
    m_adding = false;
}

void Recordset::checkField(int i) const
{
    if (!m_open)
        throw AppError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    if (m_pos < 0 || m_pos >= RecordCount())
        throw AppError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (i < 0 || i >= FieldCount())
        throw AppError(3265, QStringLiteral("Item cannot be found in the collection."));
}

QVariant Recordset::Fields(int i) const
{
    checkField(i);
    // On the row being edited a pending value hides the stored one, so callers read back what they
    // have just set.
    if (m_pos == m_editRow && m_changed.contains(i))
        return m_changed.value(i);
    return m_rows.value(m_pos, i);
}

QVariant Recordset::Fields(const QString &name) const
{
    // If two fields share a name, the first one is returned.
    for (int i = 0; i < FieldCount(); ++i)
        if (m_rows.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return Fields(i);
    throw AppError(3265, QStringLiteral("Item cannot be found in the collection."));
}

QString Recordset::Text(int i) const
{
    checkField(i);
    if (m_pos == m_editRow && m_changed.contains(i))
        return db::DisplayText(m_changed.value(i), FieldKind(i));
    return m_rows.text(m_pos, i);
}

bool Recordset::IsNull(int i) const
{
    checkField(i);
    // An invalid QVariant is what counts as NULL among pending values; an empty text does not.
    if (m_pos == m_editRow && m_changed.contains(i))
        return !m_changed.value(i).isValid();
    return m_rows.isNull(m_pos, i);
}

const db::ResultSet &Recordset::Data() const
{
    // Built at the first request and kept until the rows change.
    if (!m_data)
        m_data = m_rows.toResultSet();
    return *m_data;
}

Recordset &SharedRecordset() { return g_shared; }

void OpenDB()
{
    // An open connection is kept even if DatabasePath has changed since; to move to another file,
    // close the connection first.
    if (g_stock)
        return;
    g_stock = db::Connection::open(AppState().DatabasePath, AppState().DatabasePassword);
}

bool StockConnectionOpen() { return bool(g_stock); }

db::Connection &StockConnection()
{
    OpenDB();
    return *g_stock;
}

void CloseStockConnection()
{
    // The recordset goes first because it holds a plain pointer to the connection, which would
    // dangle after the reset.
    g_shared.Close();
    if (g_stock && g_stock->inTransaction()) {
        // A failing rollback is ignored so that the connection is released in every case.
        try {
            g_stock->rollback();
        } catch (...) {
        }
    }
    g_stock.reset();
}

namespace {
// The engine's number for a file another process keeps locked longer than the wait.
constexpr int BusyErrorCode = 5;

bool isBareName(const QString &s)
{
    // Accepts one word or one bracketed name, such as TB_USER or [Order Items]; a statement has
    // blanks between words and does not match.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*$)"));
    return re.match(s).hasMatch();
}

QString unbracketed(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// The table whose rows a statement returns one for one: a bare table name or a SELECT on one
// table without grouping, joins or unions; "" otherwise.
QString rowsTable(const QString &statement)
{
    if (isBareName(statement))
        return unbracketed(statement);
    // For "SELECT UserID FROM TB_USER u WHERE UserID = ?" the capture is TB_USER and u is skipped
    // as its alias. The look-ahead keeps WHERE and ORDER from being taken for an alias. A comma
    // after the table name fits nowhere, so "FROM A, B" gives no table.
    static const QRegularExpression select(
        QStringLiteral(R"(^\s*SELECT\s+(?!DISTINCT\b|DISTINCTROW\b).+?\s+FROM\s+(\[[^\]]+\]|[A-Za-z_]\w*)\s*)"
                       R"((?:(?:AS\s+)?(?!WHERE\b|ORDER\b)[A-Za-z_]\w*\s*)?(?:(?:WHERE|ORDER\s+BY)\b.*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The first pattern accepts anything after WHERE, so a UNION or a subquery's JOIN there is
    // caught here. The result is then readable but not updatable.
    static const QRegularExpression several(QStringLiteral(R"(\b(JOIN|UNION|GROUP\s+BY|HAVING)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = select.match(statement);
    if (!m.hasMatch() || several.match(statement).hasMatch())
        return {};
    return unbracketed(m.captured(1));
}
} // namespace

Recordset &OpenRecordset(const QString &statement, const QVariantList &params)
{
    OpenDB();
    // What a statement text says about itself is worked out once per text.
    struct Shape {
        QString sql;
        QString table;
    };
    static QHash<QString, Shape> shapes;
    auto it = shapes.constFind(statement);
    if (it == shapes.constEnd()) {
        // Statements with values built into their text would make the table grow without end, so
        // it is emptied at 500 entries; that only costs working the shapes out again.
        if (shapes.size() >= 500)
            shapes.clear();
        // A bare TB_USER is run as "SELECT * FROM TB_USER"; any other text is run as it stands.
        it = shapes.insert(statement, {isBareName(statement) ? QStringLiteral("SELECT * FROM ") + statement.trimmed() : statement,
                                       rowsTable(statement)});
    }
    const QString &sql = it->sql;
    // Read whole before the recordset changes: a statement failing half-way leaves it as it was.
    db::Rows rows = g_stock->fetch(sql, params);
    g_shared.Open(std::move(rows), g_stock.get(), it->table);
    return g_shared;
}

void ExecuteSQL(const QString &statement, const QVariantList &params)
{
    // The close below would roll back the open transaction, so the call is refused instead.
    if (g_stock && g_stock->inTransaction())
        throw AppError(-2147467259, QStringLiteral("ExecuteSQL used inside a transaction."));
    // This also closes the shared recordset, so rows from an earlier OpenRecordset cannot be read
    // after this call.
    CloseStockConnection();
    OpenDB();
    g_stock->execute(statement, params);
}

QString GetScalar(const QString &statement, const QVariantList &params)
{
    OpenDB();
    g_shared.Open(g_stock->fetch(statement, params));
    // "0" is the answer both for no row and for NULL, so callers cannot tell these from a stored
    // 0.
    QString result = QStringLiteral("0");
    if (g_shared.RecordCount() > 0 && g_shared.FieldCount() > 0) {
        g_shared.MoveFirst();
        if (!g_shared.IsNull(0))
            result = g_shared.Text(0);
    }
    // The text was copied out first, since this empties the recordset. It also rolls back an open
    // transaction, so GetScalar belongs outside one.
    CloseStockConnection();
    return result;
}

void GetNextID(const QString &statement)
{
    Recordset &rs = OpenRecordset(statement);
    // The row count is tested first because IsNull throws when there is no current row. A Max over
    // an empty table gives one row holding NULL, so numbering starts at 1; a highest number of 41
    // gives 42.
    if (rs.RecordCount() == 0 || rs.IsNull(0)) {
        NextID = 1;
    } else {
        NextID = qint32(rs.Fields(0).toLongLong() + 1);
    }
    rs.Close();
}

QStringList ComboItems(const QString &statement, bool addBlank, const QVariantList &params)
{
    QStringList items;
    if (addBlank)
        items.append(QString());
    Recordset &rs = OpenRecordset(statement, params);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString s = rs.Text(0);
        if (!s.isEmpty())
            items.append(s);
    }
    // Closed so that the shared recordset does not keep the rows; the texts are already in the
    // list.
    rs.Close();
    return items;
}

void AppendRow(const QString &table, const QVariantList &values) { AppendRow(StockConnection(), table, values); }

void AppendRow(db::Connection &c, const QString &table, const QVariantList &values)
{
    const QList<db::Connection::ColumnInfo> cols = c.columns(table);
    if (cols.isEmpty())
        throw AppError(3078, QStringLiteral("The table '%1' does not exist.").arg(table));
    // Values are matched to columns by position, in the table's own order. Fewer values than
    // columns are allowed: three values for five columns name only the first three, and the engine
    // fills the rest.
    if (values.size() > cols.size())
        throw AppError(3265, QStringLiteral("Too many values for table '%1'.").arg(table));
    QStringList names, marks;
    QVariantList stored;
    for (int i = 0; i < values.size(); ++i) {
        stored.append(values[i]); // the statement stores each value in its column's form
        names.append(QLatin1Char('[') + cols[i].name + QLatin1Char(']'));
        marks.append(QStringLiteral("?"));
    }
    c.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')),
                                                                    marks.join(QLatin1Char(','))),
              stored);
}

QString FindDatabaseFile(const QString &folder)
{
    const QDir dir(folder);
    // The empty text is tested on its own because QDir takes it as the current folder, which does
    // exist.
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // An exact match wins, so where the file system allows two names differing only in case, the
    // result does not depend on their order.
    if (names.contains(QLatin1String(DatabaseFileName)))
        return QLatin1String(DatabaseFileName);
    for (const QString &n : names)
        if (n.compare(QLatin1String(DatabaseFileName), Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

StockFileOpen OpenStockDatabaseFile()
{
    AppStateRecord &st = AppState();
    try {
        const QFileInfo fi(st.DatabasePath);
        // The data folder may come from elsewhere: the name is compared ignoring letter case.
        const QString found = st.DatabasePath.isEmpty() ? QString() : FindDatabaseFile(fi.absolutePath());
        // The file name in the path must itself be the stock file's name, letter case aside; any
        // other name ends as Failed even if the folder holds a stock file.
        if (!found.isEmpty() && found.compare(fi.fileName(), Qt::CaseInsensitive) == 0) {
            // The path takes the spelling found on disk, which a case-sensitive file system needs
            // for opening it.
            st.DatabasePath = fi.absoluteDir().filePath(found);
            // Held until the process ends; waits while a compaction or restore has the file.
            HoldDatabaseLock(st.DatabasePath);
            // Without this close OpenDB would keep a connection that is already open and never try
            // the file.
            CloseStockConnection();
            OpenDB();
            return StockFileOpen::Opened;
        }
    } catch (const AppError &e) {
        CloseStockConnection();
        // Only the engine's busy number gives Busy, so the caller can tell a file in use from one
        // that cannot be opened.
        return e.info().Number == BusyErrorCode ? StockFileOpen::Busy : StockFileOpen::Failed;
    } catch (const std::exception &) {
    }
    // A missing file and any other exception both end here, with no connection left open.
    CloseStockConnection();
    return StockFileOpen::Failed;
}

namespace {
// CloseAll, and so every error box, closes the shared recordset and the stock connection.
[[maybe_unused]] const bool g_closerAdded = AddConnectionCloser([] {
    g_shared.Close();
    g_stock.reset(); // an open transaction is rolled back by closing
});
} // namespace
