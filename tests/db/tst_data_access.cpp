// The stock connection, the shared recordset, numbering, the start-up file check and transactions.
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/settings.h"
#include "core/texts.h"
#include "tests/support/fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <atomic>
#include <thread>

namespace {
// Checks the database layer against real files. Each test builds a TempProgram, usually has
// makeStock create the stock file from SQL statements, and then calls the free functions, which
// work on one stock connection reached through StockConnection(). NextID, the shared recordset and
// AppState().DatabasePath are state that these calls have in common. Where it matters that data
// reached the file, the result is read back through another connection. Failures are expected as
// exceptions, or as recorded dialogs in the start-up check.
const QString kUnits = QStringLiteral(
    "CREATE TABLE TB_UNIT (UnitID INTEGER PRIMARY KEY, Code TEXT(255) COLLATE NOCASE, Unit TEXT(255) COLLATE NOCASE)");

// A file that cannot be opened gives an empty array. Even a zero-length file hashes to 32 bytes,
// so comparing before and after also shows a file that was newly created.
QByteArray checksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

// Qt Test runs these slots in the order declared here, not in the order of the bodies, some of
// which stand after the main macro. A new test has to be declared here to run at all.
class TestDataAccess : public QObject {
    Q_OBJECT
private slots:
    void scalarAndReopen();
    void nextId();
    void comboItems();
    void openTwiceKeepsConnection();
    void appendRowByPosition();
    void appendRowStoresColumnForms();
    void transactionRollsBackEverything();
    void executeSqlRefusedInsideTransaction();
    void nestedTransactionIsASavepoint();
    void checkDbFileAcceptsAnyCase_data();
    void checkDbFileAcceptsAnyCase();
    void checkDbFileRefuses_data();
    void checkDbFileRefuses();
    void closeAllWhenNothingOpen();
    void concurrentNumbering();
    void busyFileKeepsTheDataFolder();
    void exportMakesAKeyedCopy();
    void recordsetWritesBackByPosition();
    void recordsetUpdateRollsBack();
    void recordsetRefusesUpdate_data();
    void recordsetRefusesUpdate();
    void recordsetHoldsRowsCompactly();
};

// A long list is held in about the room the engine's own values take, not a QVariant and a heap
// text per cell.
void TestDataAccess::recordsetHoldsRowsCompactly()
{
    TempProgram p;
    // In each type the last word, such as REAL or TEXT, decides how SQLite stores the column,
    // while the word before it, such as SINGLE or DATETIME, names the form the program converts
    // values to.
    p.makeStock({QStringLiteral("CREATE TABLE L (ID INTEGER PRIMARY KEY, Name TEXT(50), W DATETIME TEXT, A DOUBLE REAL, "
                                "N LONG INTEGER)"),
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                "INSERT INTO L SELECT i, '试剂 ' || i, '2024-05-10 13:04:05', i * 1.5, NULL FROM n")});
    // Adds up 8 bytes each for ID and A plus the byte length of the two texts; the Null column
    // counts as nothing. The cast to BLOB makes length() count bytes, not characters. In UTF-8,
    // "试剂 1" takes 8 bytes and the date 19, so the first row counts 43.
    const qint64 engine = StockConnection()
                              .queryNative(QStringLiteral("SELECT Sum(8 + length(CAST(Name AS BLOB)) + "
                                                          "length(CAST(W AS BLOB)) + 8) FROM L"))
                              .rows.value(0).value(0).toLongLong();
    Recordset &rs = OpenRecordset(QStringLiteral("SELECT * FROM L ORDER BY ID"));
    QCOMPARE(rs.RecordCount(), 5000);
    QVERIFY2(rs.Rows().memoryBytes() <= 2 * engine,
             qPrintable(QStringLiteral("%1 bytes held for %2").arg(rs.Rows().memoryBytes()).arg(engine)));
    // Reads the last row to show that the compact storage still gives back text, date and Null
    // correctly.
    rs.MoveLast();
    QCOMPARE(rs.Fields(1).toString(), QStringLiteral("试剂 5000"));
    QCOMPARE(rs.Text(2), QStringLiteral("2024-05-10 13:04:05"));
    QVERIFY(rs.IsNull(4));
}

void TestDataAccess::scalarAndReopen()
{
    TempProgram p;
    p.makeStock({kUnits, QStringLiteral("INSERT INTO TB_UNIT VALUES (1, NULL, NULL)"),
                 QStringLiteral("INSERT INTO TB_UNIT VALUES (2, '0', 'x')")});
    // No row, a Null and a stored '0' all come back as "0", so a caller cannot tell these three
    // apart.
    QCOMPARE(GetScalar(QStringLiteral("Select Unit From TB_UNIT Where UnitID = 99")), QStringLiteral("0"));
    QCOMPARE(GetScalar(QStringLiteral("Select Unit From TB_UNIT Where UnitID = 1")), QStringLiteral("0"));
    QCOMPARE(GetScalar(QStringLiteral("Select Code From TB_UNIT Where UnitID = 2")), QStringLiteral("0"));
    QCOMPARE(GetScalar(QStringLiteral("Select Unit From TB_UNIT Where UnitID = 2")), QStringLiteral("x"));
    // GetScalar closes the connection after a successful read. OpenRecordset below leaves it open,
    // because its rows stay in use.
    QVERIFY(!StockConnectionOpen());
    QCOMPARE(OpenRecordset(QStringLiteral("TB_UNIT")).RecordCount(), 2);
    QVERIFY(StockConnectionOpen());
    // a failed GetScalar leaves the connection open
    QVERIFY_THROWS_EXCEPTION(DbError, GetScalar(QStringLiteral("Select Nope From TB_UNIT")));
    QVERIFY(StockConnectionOpen());
}

void TestDataAccess::nextId()
{
    TempProgram p;
    p.makeStock({kUnits});
    // Max over an empty table is Null, which counts as no number yet and gives 1. With 41 as the
    // highest number the result is 42.
    GetNextID(QStringLiteral("Select Max(UnitID) From TB_UNIT"));
    QCOMPARE(NextID, 1);
    ExecuteSQL(QStringLiteral("Insert Into TB_UNIT (UnitID, Unit) Values (41, 'a')"));
    GetNextID(QStringLiteral("Select Max(UnitID) From TB_UNIT"));
    QCOMPARE(NextID, 42);
    // Numbering closes the shared recordset again once it has the number.
    QVERIFY(!SharedRecordset().IsOpen());
}

void TestDataAccess::comboItems()
{
    TempProgram p;
    p.makeStock({kUnits});
    // With no rows the blank entry is still there.
    QCOMPARE(ComboItems(QStringLiteral("Select Unit From TB_UNIT"), true), QStringList{QString()});
    ExecuteSQL(QStringLiteral("Insert Into TB_UNIT Values (1, 'H', '盒')"));
    ExecuteSQL(QStringLiteral("Insert Into TB_UNIT Values (2, 'K', NULL)"));
    // An empty text is left out just like a Null, so of four rows only the first and the last
    // reach the list.
    ExecuteSQL(QStringLiteral("Insert Into TB_UNIT Values (3, 'P', '')"));
    ExecuteSQL(QStringLiteral("Insert Into TB_UNIT Values (4, 'Z', '支')"));
    QCOMPARE(ComboItems(QStringLiteral("Select Unit From TB_UNIT Order By UnitID"), false),
             (QStringList{QStringLiteral("盒"), QStringLiteral("支")}));
}

void TestDataAccess::openTwiceKeepsConnection()
{
    TempProgram p;
    p.makeStock({kUnits});
    OpenDB();
    // The address is kept because a second OpenDB must leave the same connection object in place,
    // not replace it.
    db::Connection *first = &StockConnection();
    OpenDB();
    QCOMPARE(&StockConnection(), first);
}

void TestDataAccess::appendRowByPosition()
{
    TempProgram p;
    p.makeStock({kUnits});
    // Two values for three columns: they are matched from the left, and the column left over
    // becomes Null.
    AppendRow(QStringLiteral("TB_UNIT"), {7, QStringLiteral("H")});
    Recordset &rs = OpenRecordset(QStringLiteral("TB_UNIT"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields(0).toInt(), 7);
    QCOMPARE(rs.Text(1), QStringLiteral("H"));
    QVERIFY(rs.IsNull(2));
}

// Values are stored in their column's form: Single through float, Currency to four places.
void TestDataAccess::appendRowStoresColumnForms()
{
    TempProgram p;
    p.makeStock({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, A SINGLE REAL, P CURRENCY REAL, "
                                "F YESNO INTEGER NOT NULL DEFAULT 0, D DATETIME TEXT)")});
    // What is stored differs from what is passed: 10.3 becomes the nearest float, 1.23456 is
    // rounded to 1.2346, 5 counts as true, and the date gains a midnight time.
    AppendRow(QStringLiteral("T"), {1, 10.3, 1.23456, 5, QDate(2026, 1, 2)});
    const db::ResultSet raw = StockConnection().queryNative(QStringLiteral("SELECT A, P, F, D FROM T"));
    QCOMPARE(raw.rows[0][0].toDouble(), double(10.3f));
    QCOMPARE(raw.rows[0][1].toDouble(), 1.2346);
    QCOMPARE(raw.rows[0][2].toBool(), true);
    QCOMPARE(StockConnection().queryNative(QStringLiteral("SELECT typeof(F), D FROM T")).rows[0],
             (QVariantList{QStringLiteral("integer"), QDateTime(QDate(2026, 1, 2), QTime(0, 0))}));
    // single-precision arithmetic comes out as the float values give it
    QCOMPARE(float(10.5f - OpenRecordset(QStringLiteral("T")).Fields(1).toFloat()), 0.1999998f);
}

void TestDataAccess::transactionRollsBackEverything()
{
    TempProgram p;
    p.makeStock({kUnits, QStringLiteral("INSERT INTO TB_UNIT VALUES (1, 'H', '盒')")});
    try {
        // Leaving the block by an exception destroys tx without a commit, and that is what rolls
        // the work back.
        db::Transaction tx(StockConnection());
        GetNextID(QStringLiteral("Select Max(UnitID) From TB_UNIT"));
        // The highest number was 1, so this row gets 2 and the next call has to answer 3.
        StockConnection().execute(QStringLiteral("Insert Into TB_UNIT Values (?, 'Z', '支')"), {NextID});
        // rows written earlier in the transaction count for the next number
        GetNextID(QStringLiteral("Select Max(UnitID) From TB_UNIT"));
        QCOMPARE(NextID, 3);
        StockConnection().execute(QStringLiteral("Insert Into TB_UNIT Values (1, 'dup', 'dup')")); // key taken
        tx.commit();
        // Reached only if the duplicate was accepted, since the insert above is expected to throw.
        QFAIL("the duplicate key should have failed");
    } catch (const DbError &) {
    }
    // Row 2 was inserted without error, yet it must be gone with the rest; only the row from the
    // set-up remains.
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From TB_UNIT")), QStringLiteral("1"));
}

void TestDataAccess::executeSqlRefusedInsideTransaction()
{
    TempProgram p;
    p.makeStock({kUnits});
    db::Transaction tx(StockConnection());
    StockConnection().execute(QStringLiteral("Insert Into TB_UNIT Values (1, 'H', '盒')"));
    // The refusal comes before the statement runs and leaves the transaction usable: the commit
    // below still works and row 1 is still there.
    QVERIFY_THROWS_EXCEPTION(AppError, ExecuteSQL(QStringLiteral("Delete * From TB_UNIT")));
    tx.commit();
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From TB_UNIT")), QStringLiteral("1"));
}

// A transaction opened inside another is undone alone, and is durable only with the outer one.
void TestDataAccess::nestedTransactionIsASavepoint()
{
    TempProgram p;
    p.makeStock({kUnits});
    // Goes through StockConnection() on each call, so the row belongs to whichever transaction is
    // innermost at that moment.
    const auto insert = [](int id) {
        StockConnection().execute(QStringLiteral("Insert Into TB_UNIT Values (?, 'H', '盒')"), {id});
    };
    // Reads on the same connection, so rows not yet committed show up too, as in "1,2".
    const auto ids = [] {
        QStringList all;
        for (const QVariantList &row : StockConnection().query(QStringLiteral("Select UnitID From TB_UNIT Order By UnitID")).rows)
            all << row.first().toString();
        return all.join(QLatin1Char(','));
    };
    {
        db::Transaction outer(StockConnection());
        insert(1);
        {
            db::Transaction inner(StockConnection());
            insert(2);
            inner.commit();
        }
        try {
            db::Transaction inner(StockConnection());
            insert(3);
            // Row 3 went in first and is undone together with this failure, because both belong to
            // the inner transaction.
            insert(1); // key taken
            inner.commit();
            QFAIL("the duplicate key should have failed");
        } catch (const DbError &) {
        }
        // Undoing the inner transaction must leave the outer one open with rows 1 and 2 in it.
        QVERIFY(StockConnection().inTransaction());
        QCOMPARE(ids(), QStringLiteral("1,2"));
        outer.commit();
    }
    QVERIFY(!StockConnection().inTransaction());
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From TB_UNIT")), QStringLiteral("2"));
    {
        db::Transaction outer(StockConnection());
        // Locals are destroyed in reverse order, so the inner transaction ends before the outer
        // one, as nesting requires.
        db::Transaction inner(StockConnection());
        insert(4);
        inner.commit();
    } // the outer one not committed: the inner one's row goes with it
    QCOMPARE(ids(), QStringLiteral("1,2"));
}

void TestDataAccess::checkDbFileAcceptsAnyCase_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("as named") << "Quellaro.dat";
    QTest::newRow("capitals") << "QUELLARO.DAT";
    QTest::newRow("small") << "quellaro.dat";
}

void TestDataAccess::checkDbFileAcceptsAnyCase()
{
    QFETCH(QString, fileName);
    TempProgram p;
    p.makeConfig();
    p.makeStock({kUnits});
    // The file must not be open while it is renamed.
    CloseAll();
    // Goes by way of a third name, because a file system that ignores case may treat the target as
    // already there, and in the first row the target is the very same name.
    QFile::rename(p.path(QStringLiteral("Data/Quellaro.dat")), p.path(QStringLiteral("Data/x")));
    QFile::rename(p.path(QStringLiteral("Data/x")), p.path(QStringLiteral("Data/")) + fileName);
    // The path keeps its usual spelling whatever the file is called on disk, so CheckDBFile has to
    // find the file regardless of case.
    AppState().DatabasePath = p.path(QStringLiteral("Data/Quellaro.dat"));
    QVERIFY(CheckDBFile());
    QVERIFY(StockConnectionOpen());
    QVERIFY(p.dialogs.messages().isEmpty());
}

void TestDataAccess::checkDbFileRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty path") << "empty";
    QTest::newRow("wrong password") << "password";
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("other name") << "other";
}

void TestDataAccess::checkDbFileRefuses()
{
    QFETCH(QString, kind);
    TempProgram p;
    p.makeTexts({{5002, QStringLiteral("找不到数据库文件")}});
    p.makeConfig();
    // Given a value first, so that the emptied setting checked below is known to be the work of
    // CheckDBFile.
    SaveSetting(QStringLiteral("DBSoure"), p.path(QStringLiteral("Data")));
    const QString file = p.path(QStringLiteral("Data/Quellaro.dat"));
    AppState().DatabasePath = file;
    if (kind == QLatin1String("password")) {
        // A sound database under a different key; the temporary connection is released at the end
        // of the statement, before the check.
        db::Connection::create(file, QStringLiteral("another"))->executeNative(kUnits);
    } else if (kind == QLatin1String("damaged")) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // Filled with one repeated letter, so the file exists and has a size but holds no
        // database.
        f.write(QByteArray(8192, 'q'));
    } else if (kind == QLatin1String("empty")) {
        AppState().DatabasePath.clear();
    } else if (kind == QLatin1String("other")) {
        // Here the file is a valid stock database and the path points straight at it, so its name
        // is the only ground for refusing it.
        p.makeStock({kUnits});
        CloseAll();
        QFile::rename(file, p.path(QStringLiteral("Data/Quellaro.dat.bak")));
        AppState().DatabasePath = p.path(QStringLiteral("Data/Quellaro.dat.bak"));
    }
    const QByteArray before = checksum(file);
    QVERIFY(!CheckDBFile());
    QCOMPARE(p.dialogs.messages().size(), 1);
    QCOMPARE(p.dialogs.messages().first().text, QStringLiteral("找不到数据库文件"));
    // The fallback "unset" tells a missing row from an emptied one: the setting must still be
    // there, with nothing in it.
    QCOMPARE(p.configRows().value(QStringLiteral("DBSoure"), QStringLiteral("unset")), QString());
    QCOMPARE(checksum(file), before); // never created, changed or truncated
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFile::exists(file));
}

void TestDataAccess::closeAllWhenNothingOpen()
{
    TempProgram p;
    // Closing with nothing open must do nothing and show no dialog, the second time as well as the
    // first.
    CloseAll();
    CloseAll();
    QVERIFY(p.dialogs.calls.isEmpty());
}

// Two connections number and insert rows in their own transactions at the same time: every row
// lands and no number is used twice.
void TestDataAccess::concurrentNumbering()
{
    TempProgram p;
    p.makeStock({kUnits});
    const QString path = AppState().DatabasePath;
    // Drops the program's own connection, so that during the run only the two writers' connections
    // use the file.
    CloseAll();
    const int perWriter = 150;
    // Atomic because both threads may count a failure at the same time.
    std::atomic<int> failures{0};
    // An exception leaving a thread function would end the whole process, so each writer catches
    // its own and counts it for the check after the joins.
    auto writer = [&](const QString &tag) {
        try {
            auto c = db::Connection::open(path, TempProgram::password());
            for (int i = 0; i < perWriter; ++i) {
                // The highest number is read inside the transaction that uses it. Read outside,
                // both writers could see the same maximum, say 7, and both try to insert 8.
                db::Transaction tx(*c);
                const db::ResultSet rs = c->query(QStringLiteral("Select Max(UnitID) From TB_UNIT"));
                // On the empty table Max is Null, hence not valid, and numbering begins at 1.
                const qint64 next = rs.rows.first().value(0).isValid() ? rs.rows.first().value(0).toLongLong() + 1 : 1;
                c->execute(QStringLiteral("Insert Into TB_UNIT (UnitID, Code, Unit) Values (?, ?, ?)"),
                           {next, tag, QString::number(i)});
                tx.commit();
            }
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
            ++failures;
        }
    };
    std::thread a(writer, QStringLiteral("A"));
    std::thread b(writer, QStringLiteral("B"));
    a.join();
    b.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From TB_UNIT")), QString::number(2 * perWriter));
    // 300 rows with 300 different numbers: nothing was lost and nothing was used twice. The count
    // for one tag then shows that each writer landed its own 150.
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From (Select Distinct UnitID From TB_UNIT)")),
             QString::number(2 * perWriter));
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From TB_UNIT Where Code = 'A'")), QString::number(perWriter));
}

// Needs only the class declaration, so the test bodies that follow are still part of the run.
QTEST_GUILESS_MAIN(TestDataAccess)
// Another program holds the write lock longer than the wait: the user is told, the program ends,
// and the data folder setting stays.
void TestDataAccess::busyFileKeepsTheDataFolder()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeConfig();
    p.makeStockOfVersion(QStringLiteral("80"));
    SaveSetting(QStringLiteral("DBSoure"), p.path(QStringLiteral("Data")));
    auto other = db::Connection::open(AppState().DatabasePath, TempProgram::password());
    // Holds the whole file on a second connection, so that the check finds it locked although the
    // file and the password are both right.
    other->executeNative(QStringLiteral("BEGIN EXCLUSIVE"));
    // Makes CheckDBFile open the file anew and not go on with a connection from the set-up.
    CloseAll();
    QVERIFY(!CheckDBFile());
    QCOMPARE(p.dialogs.messages().size(), 1);
    QCOMPARE(p.dialogs.messages().first().text, GetText(5006));
    // Unlike a missing or damaged file, a busy one must not empty the setting, since the folder is
    // still the right one.
    QCOMPARE(p.configRows().value(QStringLiteral("DBSoure")), p.path(QStringLiteral("Data")));
    other->executeNative(QStringLiteral("ROLLBACK"));
    // With the lock gone the same call succeeds, without any setting having been put right in
    // between.
    QVERIFY(CheckDBFile());
}

// A copy keyed with the installation's password opens with it and holds every row.
void TestDataAccess::exportMakesAKeyedCopy()
{
    // Read from the program folder that the build passes in. It has to be found first, or the
    // keyed copy below would prove nothing about it.
    const QString password = ReadInstalledDatabasePassword(QStringLiteral(QUELLARO_PROGRAM_DIR));
    QVERIFY(!password.isEmpty());
    TempProgram p;
    const QString source = p.path(QStringLiteral("Data/source.dat")), copy = p.path(QStringLiteral("Data/copy.dat"));
    {
        auto c = db::Connection::create(source, password);
        c->executeNative(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N TEXT(50) COLLATE NOCASE)"));
        c->executeNative(QStringLiteral("CREATE INDEX N ON T (N)"));
        // The names begin with a capital Greek alpha and the search below uses the small one. It
        // finds all 1000 only if matching in the copy folds case beyond ASCII, which SQLite's
        // built-in LIKE does not do.
        c->executeNative(QStringLiteral("INSERT INTO T (N) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                        "WHERE i < 1000) SELECT 'Α-淀粉酶 ' || i FROM n"));
        c->exportTo(copy, password);
        QVERIFY_THROWS_EXCEPTION(DbError, c->exportTo(copy, password)); // never over an existing file
    }
    auto c = db::Connection::open(copy, password);
    QCOMPARE(c->query(QStringLiteral("Select Count(*) From T Where N Like 'α%'")).rows.value(0).value(0).toInt(), 1000);
    c.reset();
    // The fixture's password must be turned down by open itself, not only by the first query.
    QVERIFY_THROWS_EXCEPTION(DbError, db::Connection::open(copy, TempProgram::password()));
}

#include "tst_data_access.moc"

namespace {
// What the file holds, read through a connection of its own.
QList<QVariantList> fileRows(const QString &sql)
{
    // A second connection sees committed data only, so a row returned here has really reached the
    // file and is not just pending in the recordset or in an open transaction.
    return db::Connection::open(AppState().DatabasePath, TempProgram::password())->queryNative(sql).rows;
}
} // namespace

void TestDataAccess::recordsetWritesBackByPosition()
{
    TempProgram p;
    p.makeStock({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT(50) COLLATE NOCASE, "
                                "S SINGLE REAL, D DATETIME TEXT)"),
                 QStringLiteral("INSERT INTO T VALUES (1, 'a', 1, NULL)"),
                 QStringLiteral("INSERT INTO T VALUES (5, 'b', 2, NULL)")});
    Recordset &rs = OpenRecordset(QStringLiteral("T"));
    QCOMPARE(rs.Table(), QStringLiteral("T"));
    // The edit is made on the second row, ID 5, so a write aimed at the wrong record would show up
    // in row 1.
    rs.MoveLast();
    rs.SetField(1, QStringLiteral("α-淀粉酶"));
    rs.SetField(2, 10.3);
    rs.SetField(3, QStringLiteral("2024-03-05"));
    QCOMPARE(rs.Fields(1).toString(), QStringLiteral("α-淀粉酶")); // the pending value shows
    rs.Update();
    // After Update the recordset shows the stored form: the text given as a date comes back as a
    // date with a midnight time.
    QCOMPARE(rs.Fields(3), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    // The length of 19 shows that the date is stored in full, as in "2024-03-05 00:00:00", and not
    // as the 10 characters passed in.
    QCOMPARE(fileRows(QStringLiteral("SELECT ID, Name, S, D, length(D) FROM T ORDER BY ID")),
             (QList<QVariantList>{{1, QStringLiteral("a"), 1.0, QVariant(), QVariant()},
                                  {5, QStringLiteral("α-淀粉酶"), double(10.3f), QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 19}}));

    // a one-table SELECT writes back too, and a new row gets the next record number
    Recordset &sel = OpenRecordset(QStringLiteral("Select ID, Name From [T] As x Where ID = 1 Order By Name"));
    QCOMPARE(sel.Table(), QStringLiteral("T"));
    sel.SetField(1, QStringLiteral("c"));
    sel.Update();
    // No ID is set, so the new row gets the highest number in the table plus one. That is 6,
    // although this selection only saw ID 1.
    sel.AddNew();
    sel.SetField(1, QStringLiteral("new"));
    sel.Update();
    // The added row counts at once and becomes the current one, even though it does not meet the
    // Where condition.
    QCOMPARE(sel.RecordCount(), 2);
    QCOMPARE(sel.Fields(0).toLongLong(), 6);
    QCOMPARE(fileRows(QStringLiteral("SELECT ID, Name FROM T ORDER BY ID")),
             (QList<QVariantList>{{1, QStringLiteral("c")}, {5, QStringLiteral("α-淀粉酶")}, {6, QStringLiteral("new")}}));
}

void TestDataAccess::recordsetUpdateRollsBack()
{
    TempProgram p;
    p.makeStock({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT(50), D DATETIME TEXT)"),
                 QStringLiteral("INSERT INTO T VALUES (1, 'a', NULL)")});
    const QList<QVariantList> before = fileRows(QStringLiteral("SELECT * FROM T"));
    try {
        db::Transaction tx(StockConnection());
        Recordset &rs = OpenRecordset(QStringLiteral("T"));
        rs.SetField(1, QStringLiteral("changed"));
        // Inside an open transaction an Update is only provisional: the edit and the new row both
        // succeed here and are both undone by the failure that follows.
        rs.Update();
        rs.AddNew();
        rs.SetField(1, QStringLiteral("added"));
        rs.Update();
        StockConnection().execute(QStringLiteral("Insert Into T Values (1, 'dup', Null)")); // key taken
        tx.commit();
        QFAIL("the duplicate key should have failed");
    } catch (const DbError &) {
    }
    QCOMPARE(fileRows(QStringLiteral("SELECT * FROM T")), before);

    // a failure inside Update's own transaction writes nothing either
    Recordset &rs = OpenRecordset(QStringLiteral("T"));
    rs.SetField(1, QStringLiteral("changed"));
    // Not a date, so Update throws. The valid name set just before must not be written either, as
    // one Update stores all its fields or none.
    rs.SetField(2, QStringLiteral("abc"));
    QVERIFY_THROWS_EXCEPTION(DbError, rs.Update());
    QVERIFY(!StockConnection().inTransaction());
    QCOMPARE(fileRows(QStringLiteral("SELECT * FROM T")), before);
    // Discards the pending values, so the stored "a" shows again and the recordset can still be
    // used.
    rs.CancelUpdate();
    QCOMPARE(rs.Text(1), QStringLiteral("a"));
}

void TestDataAccess::recordsetRefusesUpdate_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("field");
    QTest::newRow("join") << QStringLiteral("Select T.ID, T.Name From T Inner Join U On T.ID = U.ID") << 1;
    QTest::newRow("two tables") << QStringLiteral("Select T.ID, T.Name From T, U Where T.ID = U.ID") << 1;
    // The first column is called ID but is an aggregate, so its name alone must not make the rows
    // writable.
    QTest::newRow("grouped") << QStringLiteral("Select Max(ID) As ID, Name From T Group By Name") << 1;
    QTest::newRow("distinct") << QStringLiteral("Select Distinct ID, Name From T") << 1;
    // Without the ID nothing says which record to change. Name is the only column here, hence
    // field 0.
    QTest::newRow("no record number") << QStringLiteral("Select Name From T") << 0;
    // The ID is present, but Label is computed and has no column of its own to write to.
    QTest::newRow("expression") << QStringLiteral("Select ID, Name & 'x' As Label From T") << 1;
}

void TestDataAccess::recordsetRefusesUpdate()
{
    QFETCH(QString, statement);
    QFETCH(int, field);
    TempProgram p;
    // Both tables get a row with ID 1, so the join has a current record and the refusal is due to
    // the statement, not to an empty result.
    p.makeStock({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT(50))"),
                 QStringLiteral("CREATE TABLE U (ID INTEGER PRIMARY KEY)"), QStringLiteral("INSERT INTO T VALUES (1, 'a')"),
                 QStringLiteral("INSERT INTO U VALUES (1)")});
    Recordset &rs = OpenRecordset(statement);
    // Setting the field is accepted for each of these statements; the refusal comes only with
    // Update, as an AppError numbered 3251.
    rs.SetField(field, QStringLiteral("z"));
    try {
        rs.Update();
        QFAIL("Update should have been refused");
    } catch (const AppError &e) {
        QCOMPARE(e.info().Number, 3251);
    }
    QCOMPARE(fileRows(QStringLiteral("SELECT Name FROM T")), (QList<QVariantList>{{QStringLiteral("a")}}));
}
