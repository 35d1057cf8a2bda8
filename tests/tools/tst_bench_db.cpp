// The benchmark laboratory: stock agrees with the movements, references resolve, note numbers and
// store codes follow the program's rules, the same seed gives the same rows, bad requests are refused.
#include "db/errors.h"
#include "db/schema.h"
#include "db/sql_engine.h"
#include "tests/support/fixture.h"
#include "tools/bench_db.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <cmath>
#include <limits>

// Checks one generated database with SQL that counts violations, so most expected results are 0.
// The database is made once in initTestCase and shared, so the tests on m_db must only read it;
// tests that need another database make their own file in m_program. Because a count of violations
// is also 0 on empty data, the tests first or finally check that there was something to look at.
class TstBenchDb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void stockAgreesWithMovements();
    void referencesResolve_data();
    void referencesResolve();
    void noteNumbersFollowTheRule_data();
    void noteNumbersFollowTheRule();
    void storeCodesAreUniqueWithCheckDigits();
    void valuesAreInTheirStorageForms();
    void sameSeedSameRows();
    void refusesWhatItCannotMake_data();
    void refusesWhatItCannotMake();

private:
    // Reads the first cell of the first row. QList::value returns a default for a missing index,
    // so a query without rows gives 0 instead of going out of bounds.
    qlonglong count(const QString &sql)
    {
        return m_db->queryNative(sql).rows.value(0).value(0).toLongLong();
    }
    // Declared before m_db so that it is destroyed after it: the connection is closed before the
    // folder's owner goes.
    TempProgram m_program;
    std::unique_ptr<db::Connection> m_db;
    BenchDbCounts m_counts;
};

// Qt Test runs this before the other slots and skips them all when it fails, so a poorly filled
// database is reported once here instead of letting the later checks pass on little data.
void TstBenchDb::initTestCase()
{
    const QString path = m_program.path(QStringLiteral("bench.dat"));
    // The braces hold the scale, 0.02, and the seed. The seed is fixed, so the counts below come
    // out the same on every run.
    m_counts = MakeBenchDatabase(path, TempProgram::password(), {0.02, 20170101});
    m_db = db::Connection::open(path, TempProgram::password());
    QCOMPARE(m_db->queryNative(QStringLiteral("SELECT Ver FROM DB_VERSION")).rows.value(0).value(0).toString(),
             QStringLiteral("80"));
    // One year, every movement table well filled, some of everything cancelled.
    QCOMPARE(m_counts.first, QDate(2026, 1, 1));
    QVERIFY(m_counts.stockIn > 5000 && m_counts.stockOut > 5000 && m_counts.scrap > 0 && m_counts.inventory > 0);
    for (const char *t : {"TB_PRODUCT_IN", "TB_PRODUCT_OUT"})
        QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Cancel <> 0").arg(QLatin1String(t))) > 0, t);
    // Both kinds of stock-in must occur: lines without a store code and lines with one, which
    // storeCodesAreUniqueWithCheckDigits goes through.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM TB_PRODUCT_IN WHERE StoreCode IS NULL")) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM TB_PRODUCT_IN WHERE StoreCode IS NOT NULL")) > 0);
}

// Each live lot's stock row holds its stock-in less its live issues and scraps; no row at zero,
// none for a cancelled or fully used lot, at most one per lot.
void TstBenchDb::stockAgreesWithMovements()
{
    // One row for each lot. Rest is the received amount less live issues and scraps, with IFNULL
    // turning the sum over no rows into 0; Stock stays NULL where the lot has no stock row, so a
    // missing row can be told from one of 0. A lot of 10 with a live issue of 4, a cancelled issue
    // of 2 and a live scrap of 1 has Rest 5, and its stock row must say 5.
    const QString remaining = QStringLiteral(
        "SELECT i.InID, i.Cancel, i.Amount"
        " - IFNULL((SELECT SUM(o.Amount) FROM TB_PRODUCT_OUT o WHERE o.InID = i.InID AND o.Cancel = 0), 0)"
        " - IFNULL((SELECT SUM(s.Amount) FROM TB_PRODUCT_SCRAP s WHERE s.InID = i.InID AND s.Cancel = 0), 0) AS Rest,"
        " (SELECT SUM(v.Amount) FROM TB_INVENTORY v WHERE v.InID = i.InID) AS Stock,"
        " (SELECT COUNT(*) FROM TB_PRODUCT_OUT o WHERE o.InID = i.InID AND o.Cancel = 0) AS Outs"
        " FROM TB_PRODUCT_IN i");
    // A fully used lot has no stock row, so here its NULL counts as 0 and matches Rest 0.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE Cancel = 0 AND Rest <> IFNULL(Stock, 0)").arg(remaining)), 0);
    // A cancelled lot may have no stock row, not even one of 0, and no live issue.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE Cancel <> 0 AND (Stock IS NOT NULL OR Outs > 0)").arg(remaining)), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TB_INVENTORY WHERE NOT Amount > 0")), 0);
    // The difference is the number of surplus rows: three stock rows for two lots give 1.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT InID) FROM TB_INVENTORY")), 0);
    // The figure the generator reports must match what it really wrote.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TB_INVENTORY")), m_counts.inventory);
}

// Each row names a child column and the parent column it must be found in. Several references are
// by name and not by id, such as Unit, Location, Department and Handling, so the key is then the
// parent's name column.
void TstBenchDb::referencesResolve_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("key");
    const QList<QStringList> refs = {
        {"TB_PRODUCT", "Unit", "TB_UNIT", "Unit"},
        {"TB_PRODUCT", "ManufacturerID", "TB_MANUFACTURER", "ManufacturerID"},
        {"TB_PRODUCT", "StorageCondition", "TB_STORAGECONDITION", "StorageCondition"},
        {"TB_PRODUCT", "Category", "TB_CATEGORY", "Category"},
        {"TB_PRODUCT", "UserID", "TB_USER", "UserID"},
        {"TB_PRODUCT_IN", "SupplierID", "TB_SUPPLIER", "SupplierID"},
        {"TB_PRODUCT_IN", "ProductID", "TB_PRODUCT", "ProductID"},
        {"TB_PRODUCT_IN", "Location", "TB_LOCATION", "Location"},
        {"TB_PRODUCT_IN", "UserID", "TB_USER", "UserID"},
        {"TB_INVENTORY", "InID", "TB_PRODUCT_IN", "InID"},
        {"TB_PRODUCT_OUT", "InID", "TB_PRODUCT_IN", "InID"},
        {"TB_PRODUCT_OUT", "Department", "TB_DEPARTMENT", "Department"},
        {"TB_PRODUCT_OUT", "Handling", "TB_HANDLING", "Handling"},
        {"TB_PRODUCT_OUT", "UserID", "TB_USER", "UserID"},
        {"TB_PRODUCT_SCRAP", "InID", "TB_PRODUCT_IN", "InID"},
        {"TB_PRODUCT_SCRAP", "Department", "TB_DEPARTMENT", "Department"},
        {"TB_PRODUCT_SCRAP", "Handling", "TB_HANDLING", "Handling"},
        {"TB_PRODUCT_SCRAP", "UserID", "TB_USER", "UserID"},
        {"TB_PURCHASEORDER", "Make_UserID", "TB_USER", "UserID"},
        {"TB_PURCHASEORDER", "Check_UserID", "TB_USER", "UserID"},
        {"TB_PURCHASEORDER", "CheckUserName", "TB_USER", "UserName"},
        {"TB_PURCHASEORDER_ITEM", "POID", "TB_PURCHASEORDER", "POID"},
        {"TB_PURCHASEORDER_ITEM", "ProductID", "TB_PRODUCT", "ProductID"},
        {"TB_PURCHASEORDER_ITEM", "Supplier", "TB_SUPPLIER", "Supplier"},
        {"TB_GROUP", "UserID", "TB_USER", "UserID"},
        {"TB_GROUP_ITEM", "GroupID", "TB_GROUP", "GroupID"},
        {"TB_GROUP_ITEM", "ProductID", "TB_PRODUCT", "ProductID"},
        {"TB_FRIDGE_TEMPERATURE", "FridgeID", "TB_FRIDGE", "FridgeID"},
        {"TB_FRIDGE_TEMPERATURE", "UserID", "TB_USER", "UserID"},
    };
    for (const QStringList &r : refs)
        QTest::addRow("%s.%s", qPrintable(r[0]), qPrintable(r[1])) << r[0] << r[1] << r[2] << r[3];
}

// NULL references are allowed and left out. The first check demands at least one filled value,
// since the second would pass on a column that is entirely NULL.
void TstBenchDb::referencesResolve()
{
    QFETCH(QString, child);
    QFETCH(QString, column);
    QFETCH(QString, parent);
    QFETCH(QString, key);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL").arg(child, column)) > 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 c WHERE c.%2 IS NOT NULL AND NOT EXISTS "
                                  "(SELECT 1 FROM %3 p WHERE p.%4 = c.%2)")
                       .arg(child, column, parent, key)),
             0);
}

void TstBenchDb::noteNumbersFollowTheRule_data()
{
    QTest::addColumn<QString>("table");
    for (const char *t : {"TB_PRODUCT_IN", "TB_PRODUCT_OUT", "TB_PRODUCT_SCRAP"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

// yyyymmdd of the note's date and a sequence of the day that counts 001, 002 ... without gaps.
void TstBenchDb::noteNumbersFollowTheRule()
{
    QFETCH(QString, table);
    // Eleven digits, the first eight being the date without its dashes: 20240104001 belongs to a
    // note dated 2024-01-04.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SerialNumber NOT GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'"
                                  " OR substr(SerialNumber, 1, 8) <> replace(substr(Date, 1, 10), '-', '')")
                       .arg(table)),
             0);
    // Among the distinct numbers of a day, a lowest of 1 and a highest equal to their count leave
    // no room for a gap. Notes 001, 002 and 004 give Notes 3 but Hi 4 and are reported. The
    // grouping is by the whole Date text, so all notes of a day must also carry the same time
    // part.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT COUNT(DISTINCT SerialNumber) AS Notes,"
                                  " MIN(CAST(substr(SerialNumber, 9) AS INTEGER)) AS Lo,"
                                  " MAX(CAST(substr(SerialNumber, 9) AS INTEGER)) AS Hi FROM %1 GROUP BY Date)"
                                  " WHERE Lo <> 1 OR Hi <> Notes")
                       .arg(table)),
             0);
    // A note's lines were booked together: one user, and for issues one department and claimant.
    const QString together = table == QLatin1String("TB_PRODUCT_IN") ? QStringLiteral("UserID || '/' || SupplierID")
                                                                      : QStringLiteral("UserID || '/' || Department || '/' || Handling");
    // The joined columns are compared as one text, and the slash keeps pairs apart: without it
    // user 1 with supplier 12 and user 11 with supplier 2 would both read 112.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT SerialNumber FROM %1 GROUP BY SerialNumber"
                                  " HAVING COUNT(DISTINCT %2) > 1)")
                       .arg(table, together)),
             0);
}

// A store code is six digits of date, six of a counter and one check digit, and it stands for a
// single unit.
void TstBenchDb::storeCodesAreUniqueWithCheckDigits()
{
    const db::ResultSet rs = m_db->queryNative(
        QStringLiteral("SELECT StoreCode, Date, Amount FROM TB_PRODUCT_IN WHERE StoreCode IS NOT NULL"));
    QSet<QString> seen;
    for (const QVariantList &row : rs.rows) {
        const QString code = row[0].toString();
        // toLongLong gives 0 for text that is not a number, so this also rejects letters before
        // the digits are added up.
        QVERIFY2(code.size() == 13 && code.toLongLong() > 0, qPrintable(code));
        int sum = 0;
        // Weights alternate 1 and 3 from the left. For 240104100123 the sum is
        // 2+12+0+3+0+12+1+0+0+3+2+9 = 44, so the check digit is 10 - 4 = 6. The outer % 10 below
        // turns the 10 that a sum ending in 0 would give into 0.
        for (int i = 0; i < 12; ++i)
            sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
        QVERIFY2(code.at(12).digitValue() == (10 - sum % 10) % 10, qPrintable(code));
        QCOMPARE(code.left(6), row[1].toDateTime().toString(QStringLiteral("yyMMdd")));
        QVERIFY2(code.mid(6, 6).toInt() > 100000, qPrintable(code));
        // Each unit has a code of its own, so a line with a store code always has amount 1.
        QCOMPARE(row[2].toDouble(), 1.0);
        QVERIFY2(!seen.contains(code), qPrintable(code));
        seen.insert(code);
    }
    // Without any store codes the loop would check nothing and the test would still pass.
    QVERIFY(!seen.isEmpty());
}

// Dates in the 19-character form, cancel flags with their times, expiry 6 to 24 months after receipt.
void TstBenchDb::valuesAreInTheirStorageForms()
{
    // The date columns are found by their declared type in the schema, so a date column added
    // there is checked without a change here. NULL dates are allowed.
    for (const schema::Table &t : schema::StockTables())
        for (const schema::Column &c : t.columns)
            if (db::KindOfDeclaration(c.declaration.toLatin1()) == db::ColumnKind::DateTime)
                QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" IS NOT NULL AND \"%2\" NOT GLOB "
                                              "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'")
                                   .arg(t.name, c.name)) == 0,
                         qPrintable(t.name + QLatin1Char('.') + c.name));
    // Comparing the times as text is correct only because the 19-character form, checked above,
    // sorts in time order.
    for (const char *t : {"TB_PRODUCT_IN", "TB_PRODUCT_OUT", "TB_PRODUCT_SCRAP"})
        QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT ((Cancel = 0 AND CancelTime IS NULL)"
                                      " OR (Cancel = 1 AND CancelTime >= EnterTime))")
                           .arg(QLatin1String(t))) == 0,
                 t);
    // SQLite carries a day the month does not have into the next month: 2024-08-31 plus six months
    // becomes 2025-03-03. The three days of slack still admit 2025-02-28, the date one gets by
    // stopping at the month's end.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TB_PRODUCT_IN WHERE ExpDate < datetime(Date, '+6 months', '-3 days')"
                                  " OR ExpDate > datetime(Date, '+24 months')")),
             0);
    // An issue may fall on the day of receipt but must come before the expiry date. Cancelled
    // issues are held to this too.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TB_PRODUCT_OUT o JOIN TB_PRODUCT_IN i ON i.InID = o.InID"
                                  " WHERE o.Date < i.Date OR o.Date >= i.ExpDate")),
             0);
}

namespace {
// A digest of every table's rows in record order.
QByteArray contentDigest(const QString &path)
{
    auto c = db::Connection::open(path, TempProgram::password());
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const schema::Table &t : schema::StockTables()) {
        const db::ResultSet rs = c->queryNative(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.name));
        // The table's name goes in ahead of its rows, and each value below is followed by a
        // separator character, so "ab","c" and "a","bc" do not give the same digest.
        h.addData(t.name.toUtf8());
        for (const QVariantList &row : rs.rows)
            for (const QVariant &v : row)
                h.addData((db::DisplayText(v) + QLatin1Char('\x1f')).toUtf8());
    }
    return h.result();
}
} // namespace

// The third database differs only in its seed. It shows that the seed really has an effect, which
// two equal digests alone would not.
void TstBenchDb::sameSeedSameRows()
{
    const QString a = m_program.path(QStringLiteral("a.dat")), b = m_program.path(QStringLiteral("b.dat")),
                  c = m_program.path(QStringLiteral("c.dat"));
    MakeBenchDatabase(a, TempProgram::password(), {0.01, 7});
    MakeBenchDatabase(b, TempProgram::password(), {0.01, 7});
    MakeBenchDatabase(c, TempProgram::password(), {0.01, 8});
    QCOMPARE(contentDigest(a), contentDigest(b));
    QVERIFY(contentDigest(a) != contentDigest(c));
}

// The existing-file row uses a valid scale, so that the file is the only ground for refusal. NaN
// has its own row because every ordered comparison with it is false, so a plain range check can
// let it through.
void TstBenchDb::refusesWhatItCannotMake_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("existing");
    QTest::newRow("existing file") << 0.01 << true;
    QTest::newRow("scale 0") << 0.0 << false;
    QTest::newRow("negative scale") << -1.0 << false;
    QTest::newRow("scale too large") << MaxBenchScale * 2 << false;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
}

void TstBenchDb::refusesWhatItCannotMake()
{
    QFETCH(double, scale);
    QFETCH(bool, existing);
    const QString path = m_program.path(QStringLiteral("refused.dat"));
    // All rows share this path, so the file left by the existing-file row must go; otherwise the
    // later rows would be refused because of it and not because of their scale.
    QFile::remove(path);
    if (existing) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a laboratory's stock");
    }
    // A refusal must leave the disk as it was: an existing file keeps its content, and where there
    // was none, neither the database nor its .part file appears.
    QVERIFY_THROWS_EXCEPTION(AppError, MakeBenchDatabase(path, TempProgram::password(), {scale, 1}));
    if (existing) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a laboratory's stock"));
    } else {
        QVERIFY(!QFile::exists(path));
    }
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstBenchDb)
#include "tst_bench_db.moc"
