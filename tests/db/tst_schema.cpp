// The stock database's tables, the upgrade from older versions and the shipped database files.
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "db/schema.h"
#include "core/sign_in.h"
#include "core/texts.h"
#include "tests/support/fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <atomic>
#include <chrono>
#include <optional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Root writes a read-only file as any other (CI runs the tests as root): while this lives, the
// calling thread gives up that right, keeping it in its permitted set to take it back at the end.
class NoWriteOverride {
public:
    // Pid 0 in the header makes both system calls act on the calling thread alone, so the object
    // must live and die on the thread that does the file access. The other threads of the process
    // keep their rights.
    NoWriteOverride()
    {
        // The version 3 interface returns 64 capability bits as two 32-bit halves, hence the array
        // of two. CAP_DAC_OVERRIDE lies in the first half.
        m_ok = syscall(SYS_capget, &m_header, m_saved) == 0;
        // Without the capability there is nothing to lower. After a successful capget m_ok stays
        // true here, and the destructor then merely sets the sets the thread already has.
        if (!m_ok || !(m_saved[0].effective & (1u << CAP_DAC_OVERRIDE)))
            return;
        // Both halves are copied because capset replaces the whole of the sets. A half left at
        // zero would drop every capability in it.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Clearing the effective bit is enough for the kernel to enforce the file mode. The
        // permitted bit stays set, and without it the destructor could not raise the capability
        // again.
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_ok = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~NoWriteOverride()
    {
        // m_ok is false when capget or capset failed. In both cases the thread's sets were never
        // changed, so there is nothing to put back.
        if (m_ok)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the saved sets a second time, possibly while the first object still
    // needs the right to be off.
    NoWriteOverride(const NoWriteOverride &) = delete;
    NoWriteOverride &operator=(const NoWriteOverride &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

// Every table of the current form, columns in position order with their kinds:
// L Long, S Single, D Number, C Currency, B Yes/No, DT Date/Time, T Text.
const QList<QPair<QString, QString>> &expectedTables()
{
    // The leading space lets this be appended straight after the last column of a spec. The
    // supplier, manufacturer and company tables share it, so a change here changes what is
    // expected of all three.
    static const QString contact = QStringLiteral(
        " PostCode:T Address:T WEBURL:T ContactName:T ContactTitle:T Email:T Phone:T Fax:T Mobile:T");
    // Built once by the lambda: five leading columns, T1 to T12, HumidityUnit, H1 to H12, thirty
    // in all. T1 therefore has index 5 and HumidityUnit index 17, the positions upgrade() reads.
    static const QString temps = [] {
        QString s = QStringLiteral("TemperatureID:L FridgeID:L UserID:L EnterDate:DT TemperatureUnit:T");
        for (int i = 1; i <= 12; ++i)
            s += QStringLiteral(" T%1:T").arg(i);
        s += QStringLiteral(" HumidityUnit:T");
        for (int i = 1; i <= 12; ++i)
            s += QStringLiteral(" H%1:T").arg(i);
        return s;
    }();
    // Names are compared exactly as spelled and in this order. A space separates columns and a
    // colon separates name from kind, so neither may occur inside a name. Columns added by an
    // upgrade belong at the end, since ALTER TABLE ADD COLUMN can only append.
    static const QList<QPair<QString, QString>> t = {
        {"DB_VERSION", "Ver:T"},
        {"TB_PRODUCT", "ProductID:L Code:T Barcode:T ProductName:T Specifications:T Unit:T ManufacturerID:L "
                       "WarrantNumber:T StorageCondition:T Category:T DaysWhenUnseal:D MinLevel:D MaxLevel:D "
                       "Discontinued:B EditTime:DT UserID:L NoPrintBCD:B TenderCode:T Methodology:T ImportCode:T"},
        {"TB_PRODUCT_IN", "InID:L Date:DT SerialNumber:T SupplierID:L InvoiceNumber:T ProductID:L Lot:T ExpDate:DT "
                          "Amount:D UnitPrice:D Location:T UserID:L EnterTime:DT Cancel:B CancelTime:DT CheckIn:T "
                          "StoreCode:T ArrivalTemp:T AmbientTemp:T Appearance:T Packing:T"},
        {"TB_INVENTORY", "InventoryID:L Amount:D InID:L"},
        {"TB_PRODUCT_OUT", "OutID:L Date:DT SerialNumber:T Department:T Handling:T Amount:D UnitPrice:D InID:L "
                           "UserID:L EnterTime:DT Cancel:B CancelTime:DT"},
        {"TB_PRODUCT_SCRAP", "ScrapID:L Date:DT SerialNumber:T Department:T Handling:T Amount:D UnitPrice:D "
                             "ScarpCause:T InID:L UserID:L EnterTime:DT Cancel:B CancelTime:DT"},
        {"TB_UNIT", "UnitID:L Code:T Unit:T"},
        {"TB_CATEGORY", "CategoryID:L Code:T Category:T"},
        {"TB_STORAGECONDITION", "StorageConditionID:L Code:T StorageCondition:T"},
        {"TB_LOCATION", "LocationID:L Code:T Location:T"},
        {"TB_DEPARTMENT", "DepartmentID:L Code:T Department:T"},
        {"TB_HANDLING", "HandlingID:L Code:T Handling:T"},
        {"TB_SUPPLIER", "SupplierID:L Code:T Supplier:T" + contact},
        {"TB_MANUFACTURER", "ManufacturerID:L Code:T Manufacturer:T" + contact},
        {"TB_USER", "UserID:L UserName:T PassWord:T UserRight:T SuperUser:B Discontinued:B RememberPSW:T"},
        {"TB_COMPANY", "CompanyID:L CompanyName:T PrintName:T" + contact},
        {"TB_STORECODE", "SDate:DT Code:L"},
        {"TB_PURCHASEORDER", "POID:L PONumber:T PODate:DT Make_UserID:L Check:B Check_UserID:L CheckUserName:T "
                             "CheckDate:DT"},
        {"TB_PURCHASEORDER_ITEM", "ItemID:L POID:L ProductID:L Supplier:T Amount:S UnitPrice:C SUM:S Out/Days:T "
                                  "InventoryAmount:S HaveInAmount:S LastInDate:DT"},
        {"TB_GROUP", "GroupID:L Group:T EditTime:DT UserID:L"},
        {"TB_GROUP_ITEM", "ItemID:L GroupID:L ProductID:L POFactor:S"},
        {"TB_FRIDGE", "FridgeID:L FridgeName:T"},
        {"TB_FRIDGE_TEMPERATURE", temps},
    };
    return t;
}

// Takes the part before the colon of each item, in order: "InID:L Date:DT" gives InID, Date. The
// result runs parallel to that of kindsOf() for the same spec.
QStringList namesOf(const QString &spec)
{
    QStringList names;
    for (const QString &item : spec.split(QLatin1Char(' ')))
        names.append(item.section(QLatin1Char(':'), 0, 0));
    return names;
}

// Takes the part after the colon: "InID:L Date:DT" gives L, DT. Index i here belongs to index i of
// namesOf().
QStringList kindsOf(const QString &spec)
{
    QStringList kinds;
    for (const QString &item : spec.split(QLatin1Char(' ')))
        kinds.append(item.section(QLatin1Char(':'), 1));
    return kinds;
}

// Brackets make names usable that SQL would otherwise misread: Out/Days would be a division, and
// Group is a keyword.
QString quoted(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// Hashes the whole file, so a single changed byte shows even where the rows read the same. A file
// that can't be opened gives an empty array instead of a hash.
QByteArray checksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Tables with their column declarations, and indexes with their columns: two files whose
// fingerprints agree have the same schema.
QStringList fingerprint(db::Connection &c)
{
    auto rows = [&c](const QString &pragma, const QString &name) {
        return c.queryNative(QStringLiteral("PRAGMA %1(\"%2\")").arg(pragma, name)).rows;
    };
    QStringList out;
    const db::ResultSet tables =
        c.queryNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QVariantList &t : tables.rows) {
        const QString table = t[0].toString();
        QStringList cols;
        // Fields 1 to 5 of table_info are name, declared type, not-null flag, default and key
        // position. They stay in column order, so a column in the wrong place changes the line.
        // Collations are not among them, which is why upgrade() tests letter case with a query of
        // its own.
        for (const QVariantList &r : rows(QStringLiteral("table_info"), table))
            cols.append(QStringLiteral("%1 %2 %3 %4 %5").arg(r[1].toString(), r[2].toString(), r[3].toString(),
                                                           r[4].toString(), r[5].toString()));
        out.append(QStringLiteral("table %1 (%2)").arg(table, cols.join(QStringLiteral(", "))));
        // In index_list field 1 is the index name and field 2 its unique flag. In index_info field
        // 2 is the column name.
        for (const QVariantList &ix : rows(QStringLiteral("index_list"), table)) {
            QStringList on;
            for (const QVariantList &col : rows(QStringLiteral("index_info"), ix[1].toString()))
                on.append(col[2].toString());
            out.append(QStringLiteral("index %1 on %2(%3)%4")
                           .arg(ix[1].toString(), table, on.join(','), ix[2].toInt() ? " unique" : ""));
        }
    }
    // Sorting the finished lines makes the order in which indexes were created irrelevant. An
    // upgraded file may have gained them in another order than a new one.
    out.sort();
    return out;
}

// Builds a new file of version 80 and describes it. The returned list is complete before the
// temporary program folder goes away, so callers should take it before they set up a TempProgram
// of their own, as upgrade() does.
QStringList currentFingerprint()
{
    TempProgram fresh;
    fresh.makeStockOfVersion(QStringLiteral("80"));
    return fingerprint(StockConnection());
}

QString zeros(int n) { return QString(n, QLatin1Char('0')); }

// %1 is the UserRight text and already stands between quotes. The other columns of the row stay at
// their defaults.
const QString kUser = QStringLiteral("INSERT INTO TB_USER (UserID, UserName, UserRight) VALUES (1, 'a', '%1')");

} // namespace

// Qt Test runs the private slots in the order declared here and takes the rows of a test from the
// slot of the same name ending in _data. Apart from shippedFiles(), the tests build their own
// stock file in a TempProgram, so none depends on what another left behind.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void currentTables_data();
    void currentTables();
    void currentIndexes();
    void keysAndUniqueness();
    void upgrade_data();
    void upgrade();
    void rightsRewrite_data();
    void rightsRewrite();
    void otherVersionsUntouched_data();
    void otherVersionsUntouched();
    void failureLeavesFileUnchanged_data();
    void failureLeavesFileUnchanged();
    void failureWhileAnotherConnectionWrites();
    void secondStartFindsTheFileUpgraded();
    void missingIndexAdded();
    void seedStatements();
    void shippedFiles();
};

// One row per table, tagged with the table name, so a failure shows which table is wrong and the
// others are still tested.
void TestSchema::currentTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("spec");
    for (const auto &t : expectedTables())
        QTest::newRow(qPrintable(t.first)) << t.first << t.second;
}

// Columns in position order, read back typed; a row given only its first column reads back with
// every Yes/No False and everything else Null.
void TestSchema::currentTables()
{
    QFETCH(QString, table);
    QFETCH(QString, spec);
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"));
    db::Connection &c = StockConnection();
    const QStringList names = namesOf(spec), kinds = kindsOf(spec);
    QCOMPARE(c.columnNames(table), names);
    // DB_VERSION comes with a row of its own, which would make three rows where the test counts
    // two.
    c.executeNative(QStringLiteral("DELETE FROM ") + table); // the version row

    // Whole seconds, because the value has to come back equal.
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 20, 30));
    QVariantList values;
    QStringList cols, marks;
    for (int i = 0; i < names.size(); ++i) {
        const QString k = kinds[i];
        // The sample values show how each kind is stored: 0.1f is not exactly a double 0.1, and
        // 1.23456 has more decimals than a Currency column keeps.
        values.append(k == "L"    ? QVariant(7)
                      : k == "S"  ? QVariant(0.1f)
                      : k == "D"  ? QVariant(2.25)
                      : k == "C"  ? QVariant(1.23456)
                      : k == "B"  ? QVariant(true)
                      : k == "DT" ? QVariant(when)
                                  : QVariant(QStringLiteral("Abc")));
        cols.append(quoted(names[i]));
        marks.append(QStringLiteral("?"));
    }
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(','), marks.join(',')), values);
    // The 8 differs from the 7 of the full row, so a table whose first column is its key accepts
    // both rows.
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (8)").arg(table, quoted(names[0])));

    const db::ResultSet rs = c.query(QStringLiteral("Select * From %1").arg(table));
    QCOMPARE(rs.names, names);
    QCOMPARE(rs.rows.size(), 2);
    for (int i = 0; i < names.size(); ++i) {
        const QVariant full = rs.rows[0][i], bare = rs.rows[1][i];
        const QString k = kinds[i];
        const QByteArray where = (table + QLatin1Char('.') + names[i]).toUtf8();
        // The type is checked as well as the value, since a wrong column kind could still convert
        // to the right number. For S the expected value is double(0.1f), about 0.100000001, and
        // not 0.1. For C the input 1.23456 must come back rounded to four decimals as 1.2346.
        if (k == "L")
            QVERIFY2(full.typeId() == QMetaType::LongLong && full.toLongLong() == 7, where);
        else if (k == "S")
            QVERIFY2(full.typeId() == QMetaType::Double && full.toDouble() == double(0.1f), where);
        else if (k == "D")
            QVERIFY2(full.typeId() == QMetaType::Double && full.toDouble() == 2.25, where);
        else if (k == "C")
            QVERIFY2(full.typeId() == QMetaType::Double && full.toDouble() == 1.2346, where);
        else if (k == "B")
            QVERIFY2(full.typeId() == QMetaType::Bool && full.toBool(), where);
        else if (k == "DT")
            QVERIFY2(full.typeId() == QMetaType::QDateTime && full.toDateTime() == when, where);
        else
            QVERIFY2(full.typeId() == QMetaType::QString && full.toString() == "Abc", where);
        // The first column was given the value 8 in the bare row, so it is neither Null nor False.
        if (i == 0)
            continue;
        // A Yes/No column has no Null state for the reader: left out of the INSERT, it must still
        // arrive as a Bool that is false.
        if (k == "B")
            QVERIFY2(bare.typeId() == QMetaType::Bool && !bare.toBool(), where);
        else
            QVERIFY2(!bare.isValid(), where);
    }
}

void TestSchema::currentIndexes()
{
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"));
    db::Connection &c = StockConnection();
    QStringList tables;
    for (const auto &t : expectedTables())
        tables.append(t.first);
    // The rows come in no fixed order, so both lists are sorted before the comparison. It is exact
    // in both directions: an extra table fails it just as a missing one does, including the
    // sqlite_sequence table that SQLite adds for AUTOINCREMENT.
    const db::ResultSet found = c.queryNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    QStringList names;
    for (const QVariantList &r : found.rows)
        names.append(r[0].toString());
    names.sort();
    tables.sort();
    QCOMPARE(names, tables);

    // name → "table(columns) unique?"
    QMap<QString, QString> indexes;
    // Index names are unique within an SQLite database, so the name alone serves as key and no
    // entry overwrites one of another table.
    for (const QString &t : tables) {
        const db::ResultSet list = c.queryNative(QStringLiteral("PRAGMA index_list(\"%1\")").arg(t));
        for (const QVariantList &ix : list.rows) {
            QStringList cols;
            for (const QVariantList &col :
                 c.queryNative(QStringLiteral("PRAGMA index_info(\"%1\")").arg(ix[1].toString())).rows)
                cols.append(col[2].toString());
            indexes.insert(ix[1].toString(), QStringLiteral("%1(%2)%3").arg(t, cols.join(','),
                                                                            ix[2].toInt() ? " unique" : ""));
        }
    }
    // A missing index makes value() return an empty string, which fails the comparison. The order
    // of columns inside the parentheses matters too, as in (FridgeID,EnterDate).
    QCOMPARE(indexes.value("StoreCode"), QStringLiteral("TB_PRODUCT_IN(StoreCode) unique"));
    QCOMPARE(indexes.value("POID"), QStringLiteral("TB_PURCHASEORDER_ITEM(POID)"));
    QCOMPARE(indexes.value("TB_PURCHASEORDER_ITEM_ProductID"), QStringLiteral("TB_PURCHASEORDER_ITEM(ProductID)"));
    QCOMPARE(indexes.value("GroupID"), QStringLiteral("TB_GROUP_ITEM(GroupID)"));
    QCOMPARE(indexes.value("TB_GROUP_ITEM_ProductID"), QStringLiteral("TB_GROUP_ITEM(ProductID)"));
    QCOMPARE(indexes.value("TB_PRODUCT_IN_Date"), QStringLiteral("TB_PRODUCT_IN(Date)"));
    QCOMPARE(indexes.value("TB_PRODUCT_OUT_InID"), QStringLiteral("TB_PRODUCT_OUT(InID)"));
    QCOMPARE(indexes.value("TB_FRIDGE_TEMPERATURE_FridgeID_EnterDate"),
             QStringLiteral("TB_FRIDGE_TEMPERATURE(FridgeID,EnterDate)"));
    // Covers indexes not named above, including those SQLite makes itself for UNIQUE constraints
    // and for primary keys that are not the rowid. A unique index other than StoreCode, or one on
    // ImportCode, would reject rows the program must be able to store.
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it) {
        QVERIFY2(!it.value().contains("ImportCode"), qPrintable(it.key()));
        QVERIFY2(it.key() == "StoreCode" || !it.value().endsWith(" unique"), qPrintable(it.key()));
    }
}

void TestSchema::keysAndUniqueness()
{
    TempProgram p;
    p.makeStockOfVersion(QStringLiteral("80"));
    db::Connection &c = StockConnection();
    const QString in = QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, StoreCode) VALUES (?, ?)");
    // Two rows without a StoreCode are accepted because SQLite treats Nulls in a unique index as
    // different from one another.
    c.execute(in, {1, QVariant()});
    c.execute(in, {2, QVariant()});
    c.execute(in, {3, QStringLiteral("2024030510001")});
    // A new InID with a used StoreCode can fail only on the unique index. The next line repeats
    // InID 3 with a Null StoreCode, so there only the key can be the cause.
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(in, {4, QStringLiteral("2024030510001")}));
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(in, {3, QVariant()}));

    const QString product = QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, ImportCode) VALUES (?, ?)");
    // Two passes give ProductID 1 and 2 with Null, 21 and 22 with 'X1', and 11 and 12 with an
    // empty ImportCode. All six must be accepted, which shows that neither repeated text nor
    // repeated empty text is refused.
    for (int i = 1; i <= 2; ++i) {
        c.execute(product, {i, QVariant()});
        c.execute(product, {20 + i, QStringLiteral("X1")}); // kept unique by the catalogue, not the file
        c.executeNative(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, ImportCode) VALUES (%1, '')").arg(10 + i));
    }
    QCOMPARE(c.query(QStringLiteral("Select Count(*) From TB_PRODUCT")).rows[0][0].toInt(), 6);
    // Text compares ignoring letter case.
    QCOMPARE(c.query(QStringLiteral("Select Count(*) From TB_PRODUCT Where ImportCode = 'x1'")).rows[0][0].toInt(), 2);
}

void TestSchema::upgrade_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("rightsAfter");
    // Expected result for 30 zeros in a file of version 60 or 61: the first 4, an inserted "1",
    // the last 26, then "1111", giving 4 + 1 + 26 + 4 = 35 characters.
    const QString granted = QStringLiteral("0000") + QLatin1Char('1') + zeros(26) + QStringLiteral("1111");
    // From version 62 on the inserted "1" is no longer due and the four ones are just appended: 30
    // + 4 = 34 characters.
    const QString appended = zeros(30) + QStringLiteral("1111");
    for (int v = 60; v <= 68; ++v)
        QTest::newRow(qPrintable(QString::number(v))) << QString::number(v) << QStringList{}
                                                      << (v <= 61 ? granted : appended);
    // A file of version 63 whose step 62 left the fridge table without the humidity columns.
    QTest::newRow("63 without humidity")
        << QStringLiteral("62")
        << QStringList{QStringLiteral("CREATE TABLE TB_STORECODE (SDate DATETIME TEXT, Code LONG INTEGER)"),
                       QStringLiteral("ALTER TABLE TB_PRODUCT_IN ADD COLUMN StoreCode TEXT(100) COLLATE NOCASE"),
                       QStringLiteral("CREATE UNIQUE INDEX StoreCode ON TB_PRODUCT_IN (StoreCode)"),
                       QStringLiteral("UPDATE DB_VERSION SET Ver = '63'")}
        << appended;
}

// Every older version ends in the very schema of a new file; rows survive, the old orders go.
void TestSchema::upgrade()
{
    QFETCH(QString, version);
    QFETCH(QStringList, statements);
    QFETCH(QString, rightsAfter);
    // Taken first, because it creates and drops a temporary program of its own.
    const QStringList current = currentFingerprint();

    TempProgram p;
    p.makeRealTexts();
    // Appended after the statements of the test row, so the sample rows go into the finished old
    // layout. The user row has 30 zeros, the input from which rightsAfter is worked out.
    statements << kUser.arg(zeros(30))
               << QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, Lot, Amount, Cancel) VALUES (5, 'L1', 2.5, 1)")
               << QStringLiteral("INSERT INTO TB_FRIDGE_TEMPERATURE (TemperatureID, T1) VALUES (1, '08:00|4')")
               << QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber) VALUES (1, 'old')")
               << QStringLiteral("INSERT INTO TB_TRANSACTION (TransactionID, POID) VALUES (1, 1)");
    p.makeStockOfVersion(version, statements);

    QVERIFY(UpgradeDatabase());
    QVERIFY(p.dialogs.messages().isEmpty());
    // The upgrade must leave neither the shared recordset open nor a transaction pending, since
    // the program goes on using the same connection.
    QVERIFY(!SharedRecordset().IsOpen());
    db::Connection &c = StockConnection();
    QVERIFY(!c.inTransaction());
    QCOMPARE(fingerprint(c), current);
    // Repeats the column check against the written list. The fingerprint alone would also agree if
    // the new file and the upgraded one were wrong in the same way.
    for (const auto &t : expectedTables())
        QCOMPARE(c.columnNames(t.first), namesOf(t.second));
    QCOMPARE(c.query(QStringLiteral("Select Ver From DB_VERSION")).rows, (QList<QVariantList>{{QStringLiteral("80")}}));
    QCOMPARE(c.query(QStringLiteral("Select UserRight From TB_USER")).rows[0][0].toString(), rightsAfter);
    QVERIFY(!c.tableExists(QStringLiteral("TB_TRANSACTION")));
    QVERIFY(c.query(QStringLiteral("Select * From TB_PURCHASEORDER")).rows.isEmpty());

    // Select * gives the columns by position, so this reads the final layout: 6 is Lot, 8 Amount,
    // 13 Cancel, and 15 to 20 are CheckIn to Packing. The last six were not filled by the old row
    // and must be Null.
    const QVariantList in = c.query(QStringLiteral("Select * From TB_PRODUCT_IN")).rows.value(0);
    QCOMPARE(in.value(6).toString(), QStringLiteral("L1"));
    QCOMPARE(in.value(8).toDouble(), 2.5);
    QCOMPARE(in.value(13), QVariant(true));
    for (int i = 15; i <= 20; ++i)
        QVERIFY(!in.value(i).isValid());
    // Position 5 is T1, whose text must survive unchanged. Position 17 is HumidityUnit, for which
    // the old row has no value.
    const QVariantList fridge = c.query(QStringLiteral("Select * From TB_FRIDGE_TEMPERATURE")).rows.value(0);
    QCOMPARE(fridge.value(5).toString(), QStringLiteral("08:00|4"));
    QVERIFY(!fridge.value(17).isValid());
    // Appended text columns compare ignoring case like the others.
    c.execute(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, ImportCode, NoPrintBCD) VALUES (1, 'AbC', True)"));
    QCOMPARE(c.query(QStringLiteral("Select NoPrintBCD From TB_PRODUCT Where ImportCode = 'abc'")).rows,
             (QList<QVariantList>{{true}}));

    // Later starts find the current version and do nothing.
    CloseAll();
    // The hash is taken with the connections closed, so it describes the finished file. The second
    // run must not write a single byte, not even the same version again.
    const QByteArray before = checksum(AppState().DatabasePath);
    QVERIFY(UpgradeDatabase());
    QCOMPARE(checksum(AppState().DatabasePath), before);
}

void TestSchema::rightsRewrite_data()
{
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    // The upgrade keeps the first 4 characters and the last 26 around the new "1". Of 31
    // characters the fifth belongs to neither part: here "5" gives way to "1", and the result is
    // again 35 long.
    const QString thirtyOne = QStringLiteral("1234567890123456789012345678901");
    QTest::newRow("30 zeros") << QVariant(zeros(30)) << QVariant("0000" + QStringLiteral("1") + zeros(26) + "1111");
    QTest::newRow("31 from migration") << QVariant(thirtyOne)
                                       << QVariant(QStringLiteral("1234" "1" "67890123456789012345678901" "1111"));
    // Both ends return the whole "12", so the text appears twice: "12" + "1" + "12" + "1111".
    QTest::newRow("shorter than 4") << QVariant(QStringLiteral("12")) << QVariant(QStringLiteral("12" "1" "12" "1111"));
    // By the plain formula an empty text would become "1" + "1111" = "11111" and hand out rights
    // to a user who had none. Empty and Null must therefore stay as they are.
    QTest::newRow("empty grants nothing") << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
    QTest::newRow("null grants nothing") << QVariant() << QVariant();
}

// Left and Right give the whole text when it is shorter than asked for, as in Jet.
void TestSchema::rightsRewrite()
{
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("60"));
    // Null has to be written without quotes. Quoted, it would be a text, and the empty and the
    // null case could not be told apart.
    const QString value = before.isValid() ? QLatin1Char('\'') + before.toString() + QLatin1Char('\'') : QStringLiteral("NULL");
    StockConnection().executeNative(QStringLiteral("INSERT INTO TB_USER (UserID, UserRight) VALUES (1, %1)").arg(value));
    // Closes the file after the row is in, so that UpgradeDatabase() starts as it would at program
    // start.
    CloseAll();
    QVERIFY(UpgradeDatabase());
    const QVariant got = StockConnection().query(QStringLiteral("Select UserRight From TB_USER")).rows[0][0];
    // Validity is compared first because a Null variant also turns into an empty string, which
    // would hide a Null changed to "" or the reverse.
    QCOMPARE(got.isValid(), after.isValid());
    if (after.isValid())
        QCOMPARE(got.toString(), after.toString());
}

void TestSchema::otherVersionsUntouched_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("ver");
    // A version 80 file is built with its indexes complete, so there is nothing to add either.
    // missingIndexAdded() covers the case where one is absent.
    QTest::newRow("80") << "80" << "80";
    // 59, 69 and 81 lie just outside the versions known. The others resemble 68 but are not that
    // exact text: spaces around or inside it, nothing at all, and full-width digits. The value is
    // decoded as UTF-8 so that those digits reach the file as real characters.
    for (const char *v : {"59", "69", "81", " 68", "68 ", "6 8", "", "６８"})
        QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(QLatin1String(v)))) << "68" << QString::fromUtf8(v);
}

void TestSchema::otherVersionsUntouched()
{
    QFETCH(QString, layout);
    QFETCH(QString, ver);
    TempProgram p;
    p.makeRealTexts();
    // The layout is really that of version 68, so an upgrade would succeed if one were started.
    // Only the Ver text holds it back, and the user row would show the change.
    p.makeStockOfVersion(layout, {QStringLiteral("UPDATE DB_VERSION SET Ver = '%1'").arg(ver), kUser.arg(zeros(30))});
    const QByteArray before = checksum(AppState().DatabasePath);
    QVERIFY(UpgradeDatabase());
    QVERIFY(p.dialogs.messages().isEmpty());
    QCOMPARE(checksum(AppState().DatabasePath), before);
    // An unrecognised version is no error: the start succeeds and the connection stays open for
    // the program.
    QVERIFY(StockConnectionOpen());
}

void TestSchema::failureLeavesFileUnchanged_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("cause");
    // The column the upgrade wants to add is already there, so ALTER TABLE fails on a duplicate
    // name. The cause column holds a fragment that the first error box must contain.
    QTest::newRow("62 with humidity already")
        << "62" << QStringList{"ALTER TABLE TB_FRIDGE_TEMPERATURE ADD COLUMN HumidityUnit TEXT(50)"} << false
        << "HumidityUnit";
    // Fails in the last step, after every other step has changed the file.
    QTest::newRow("60 failing in the last step") << "60" << QStringList{"CREATE TABLE TB_GROUP (x)"} << false
                                                 << "TB_GROUP";
    // SQLite's own message for a refused write contains "readonly" as one word.
    QTest::newRow("read-only file") << "60" << QStringList{} << true << "readonly";
    QTest::newRow("no version table") << "68" << QStringList{"DROP TABLE DB_VERSION"} << false << "DB_VERSION";
    // Here the table exists but has no record to read, while in the next row there is a record
    // whose value is Null. The two must be reported differently.
    QTest::newRow("no version row") << "68" << QStringList{"DELETE FROM DB_VERSION"} << false << "EOF";
    QTest::newRow("null version") << "68" << QStringList{"UPDATE DB_VERSION SET Ver = NULL"} << false << "Null";
}

// Nothing of a failed upgrade remains; the error box comes first, then text 6068 with the stop icon.
void TestSchema::failureLeavesFileUnchanged()
{
    QFETCH(QString, version);
    QFETCH(QStringList, statements);
    QFETCH(bool, readOnly);
    QFETCH(QString, cause);
    TempProgram p;
    p.makeRealTexts();
    // The user row goes in after the statements of the test row. Its rights text would change if
    // part of an upgrade were kept.
    p.makeStockOfVersion(version, statements << kUser.arg(zeros(30)));
    const QString file = AppState().DatabasePath;
    // Declared after the TempProgram, so a check that fails and returns early still gives the
    // thread its right back before the temporary folder is cleaned up.
    std::optional<NoWriteOverride> asUser;
    if (readOnly) {
        // Removes the write permission but leaves reading allowed, so the version can be read and
        // checksum() still works.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser);
        asUser.emplace();
        // Makes sure of the precondition. If the file could still be written, the upgrade would
        // succeed and the failure below would point at the wrong cause.
        QFile probe(file);
        QVERIFY2(!probe.open(QIODevice::ReadWrite), "the read-only file could be written");
    }
    const QByteArray before = checksum(file);

    QVERIFY(!UpgradeDatabase());
    QCOMPARE(checksum(file), before);
    // A failed upgrade must also close the connection, so the program can't go on with an old
    // layout.
    QVERIFY(!StockConnectionOpen());
    const QList<platform::DialogCall> shown = p.dialogs.messages();
    // QCOMPARE leaves the test when the count is wrong, so the two entries read below exist.
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Error #")) && shown[0].text.contains(cause, Qt::CaseInsensitive),
             qPrintable(shown[0].text));
    QCOMPARE(shown[1].text, GetText(6068));
    QCOMPARE(shown[1].icon, platform::Icon::Critical);
    asUser.reset();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

// Another process holding the write lock past the busy timeout makes the upgrade fail cleanly.
void TestSchema::failureWhileAnotherConnectionWrites()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("60"), {kUser.arg(zeros(30))});
    const QString file = AppState().DatabasePath;
    const QByteArray before = checksum(file);
    // A connection of its own, separate from the one UpgradeDatabase() uses, stands in for the
    // other process. Locks apply between connections, so one process is enough.
    auto other = db::Connection::open(file, TempProgram::password());
    other->begin();
    // Returns only after the busy timeout has run out, so this test takes at least that long.
    QVERIFY(!UpgradeDatabase());
    // Nothing was written in this transaction, so the rollback leaves the file alone and the
    // checksum speaks for the upgrade only.
    other->rollback();
    other.reset();
    QCOMPARE(checksum(file), before);
    const QList<platform::DialogCall> shown = p.dialogs.messages();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, GetText(6068));
}

// A current file made before an index was added gets it at the next start, keeping its rows.
void TestSchema::missingIndexAdded()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("80"),
                         {QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, Lot, Amount, Cancel) VALUES (5, 'L1', 2.5, 0)")});
    // Takes the name from the program's own index list, so the test keeps working when further
    // indexes are added at its end.
    const QString name = schema::StockIndexes().last().name;
    StockConnection().executeNative(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    CloseAll();
    QVERIFY(UpgradeDatabase());
    QVERIFY(p.dialogs.messages().isEmpty());
    // An index that was not put back gives a count of 0. The row count after it shows that the
    // table was not rebuilt empty.
    const db::ResultSet rs = StockConnection().queryNative(
        QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {name});
    QCOMPARE(rs.rows.value(0).value(0).toInt(), 1);
    QCOMPARE(StockConnection().query(QStringLiteral("SELECT Count(*) FROM TB_PRODUCT_IN")).rows.value(0).value(0).toInt(), 1);
}

// The first-run seed statements are the fixed heads followed by the shipped texts; they must fit a
// new file of the current schema.
void TestSchema::seedStatements()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("80"));
    // Runs the seeding against a file that has the tables but no rows of its own apart from the
    // version.
    QVERIFY(SeedFirstRun(QStringLiteral("admin")));
    db::Connection &c = StockConnection();
    QCOMPARE(c.query(QStringLiteral("Select Count(*) From TB_CATEGORY")).rows.value(0).value(0).toInt(), 4);
    QCOMPARE(c.query(QStringLiteral("Select Count(*) From TB_STORAGECONDITION")).rows.value(0).value(0).toInt(), 4);

    // Positions in TB_USER: 2 is PassWord, 3 UserRight, 4 SuperUser and 5 Discontinued. The rights
    // text has 35 places, as long as the one an upgraded version 60 file ends with.
    const QVariantList user = c.query(QStringLiteral("Select * From TB_USER")).rows.value(0);
    QCOMPARE(user.value(3).toString().size(), 35);
    QCOMPARE(user.value(3).toString().at(27), QLatin1Char('1')); // right 28: users
    QCOMPARE(user.value(4), QVariant(true));
    QCOMPARE(user.value(5), QVariant(false));
    QCOMPARE(user.value(2).toString().size(), 32);

    // Every sample reagent names a seeded unit, storage condition, category and manufacturer.
    const db::ResultSet joined = c.query(QStringLiteral(
        "Select TB_PRODUCT.EditTime, TB_PRODUCT.Discontinued, TB_PRODUCT.NoPrintBCD From ((((TB_PRODUCT "
        "INNER JOIN TB_UNIT ON TB_PRODUCT.Unit = TB_UNIT.Unit) "
        "INNER JOIN TB_CATEGORY ON TB_PRODUCT.Category = TB_CATEGORY.Category) "
        "INNER JOIN TB_STORAGECONDITION ON TB_PRODUCT.StorageCondition = TB_STORAGECONDITION.StorageCondition) "
        "INNER JOIN TB_MANUFACTURER ON TB_PRODUCT.ManufacturerID = TB_MANUFACTURER.ManufacturerID)"));
    QCOMPARE(joined.rows.size(), 2);
    for (const QVariantList &r : joined.rows) {
        // Shows that the seed text stored a value that reads back as a date, not as plain text.
        QCOMPARE(r[0].typeId(), QMetaType::QDateTime);
        QCOMPARE(r[1], QVariant(false));
        QCOMPARE(r[2], QVariant(false));
    }
}

// The build's program folder: a current, empty stock file and the blank migration target of the
// oldest form, both keyed with the installation password.
void TestSchema::shippedFiles()
{
    // The path is a macro set by the build, so this test reads the real program folder and not a
    // temporary one. It only reads from the two files.
    const QString program = QStringLiteral(QUELLARO_PROGRAM_DIR);
    const QString password = ReadInstalledDatabasePassword(program);
    QVERIFY(!password.isEmpty());

    auto blank = db::Connection::open(program + QStringLiteral("/Data/emptyDB.dat"), password);
    QCOMPARE(blank->query(QStringLiteral("Select Ver From DB_VERSION")).rows,
             (QList<QVariantList>{{QStringLiteral("60")}}));
    // TB_TRANSACTION is present and TB_STORECODE absent, which together with Ver '60' marks the
    // layout before the upgrade steps. An upgrade drops the first and adds the second.
    QVERIFY(blank->tableExists(QStringLiteral("TB_TRANSACTION")));
    QCOMPARE(blank->columnNames(QStringLiteral("TB_TRANSACTION")).size(), 12);
    QVERIFY(!blank->tableExists(QStringLiteral("TB_STORECODE")));
    // Tables that came with later versions are skipped. Those present must already have the
    // current columns as far as they go, because an upgrade can only append. With more columns
    // than expected, mid() returns the shorter list and the comparison fails.
    for (const auto &t : expectedTables()) {
        if (!blank->tableExists(t.first))
            continue;
        const QStringList cols = blank->columnNames(t.first);
        // The old order table is left out because its columns need not be a prefix: an upgrade
        // does not keep the old orders.
        if (t.first != QLatin1String("TB_PURCHASEORDER"))
            QCOMPARE(cols, namesOf(t.second).mid(0, cols.size())); // a prefix of the current columns
        // DB_VERSION holds its version row and so can't be empty.
        if (t.first != QLatin1String("DB_VERSION"))
            QVERIFY(blank->query(QStringLiteral("Select * From [%1]").arg(t.first)).rows.isEmpty());
    }
    QVERIFY(!blank->columnNames(QStringLiteral("TB_PRODUCT_IN")).contains(QStringLiteral("CheckIn")));
    blank.reset();

    auto stock = db::Connection::open(program + QStringLiteral("/Data/Quellaro.dat"), password);
    QCOMPARE(stock->query(QStringLiteral("Select Ver From DB_VERSION")).rows,
             (QList<QVariantList>{{QStringLiteral("80")}}));
    for (const auto &t : expectedTables())
        QCOMPARE(stock->columnNames(t.first), namesOf(t.second));
}

// Starts the tests with a QCoreApplication, so no display is needed. The dialogs are recorded by
// the fixture and read back through p.dialogs.
QTEST_GUILESS_MAIN(TestSchema)
// Two workstations start on a version-68 file at once: the second reads "68", then waits for the
// first one's upgrade and finds the file current under the write lock; it replays nothing.
void TestSchema::secondStartFindsTheFileUpgraded()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("68"), {kUser.arg(zeros(30))});
    const QString file = AppState().DatabasePath;
    // Atomic because two threads use it: the first sets it once its changes are written but not
    // committed, and the main thread waits for it.
    std::atomic<bool> locked{false};
    std::thread first([&] {
        auto c = db::Connection::open(file, TempProgram::password());
        // Declared after the connection and so destroyed before it, which lets the transaction end
        // while the connection is still open.
        db::Transaction tx(*c);
        // Imitates a finished upgrade only in the version and the dropped table. UserRight is left
        // at 30 characters on purpose, as the mark by which a replay would show.
        c->executeNative(QStringLiteral("UPDATE DB_VERSION SET Ver = '80'"));
        c->executeNative(QStringLiteral("DROP TABLE TB_TRANSACTION"));
        locked = true;
        // Keeps the lock long enough for the main thread to read the still committed "68" and
        // start waiting. The pause must stay below the busy timeout, or the second start would
        // fail instead of waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    while (!locked)
        std::this_thread::yield();
    // The result is checked only after join(). A QVERIFY that failed before it would return and
    // destroy a joinable std::thread, which ends the whole process.
    const bool ok = UpgradeDatabase();
    first.join();
    QVERIFY(ok);
    QVERIFY(p.dialogs.messages().isEmpty());
    QCOMPARE(GetScalar(QStringLiteral("Select Ver From DB_VERSION")), QStringLiteral("80"));
    // A replayed upgrade from 68 would have appended "1111" and made this 34.
    QCOMPARE(GetScalar(QStringLiteral("Select Length(UserRight) From TB_USER")), QStringLiteral("30"));
}

#include "tst_schema.moc"
