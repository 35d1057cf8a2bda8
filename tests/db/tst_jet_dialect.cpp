// The Jet constructs every statement uses, run on a keyed file: each case is a statement and the
// text of the first cell it yields.
#include "db/data_access.h"
#include "db/errors.h"
#include "db/jet_dialect.h"
#include "db/numbers.h"
#include "platform/clock.h"
#include "tests/support/fixture.h"

#include <QTest>

// Runs Jet-style statements against one SQLite stock file and checks what comes back, from date
// literals and TOP to the stored form of columns and the folding of letters. initTestCase builds
// the tables and pins the clock; the slots then run in declaration order on that same file, with
// cleanupTestCase last. A slot ending in _data fills a table, and Qt Test calls the slot of the
// plain name once per row of it. Since the data is shared, the tests leave T with its three rows,
// while those that write to W empty it first.
class TestJetDialect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstCell_data();
    void firstCell();
    void refused_data();
    void refused();
    void topInSubqueryAndOuter();
    void parametersStayValues();
    void deleteStar();
    void formatStandard_data();
    void formatStandard();
    void storageForms_data();
    void storageForms();
    void notADateRefused();
    void singleArithmeticAndDateLookups();
    void unknownBracketedNameFails();
    void reservedWordsAndQualifiedTargets();
    void caseFolding_data();
    void caseFolding();
    void foldedOrderAndIndexRebuiltOnce();
    void foldedComparison_data();
    void foldedComparison();

private:
    // Holds the fixture from initTestCase to cleanupTestCase, so the tests between them work on
    // the same file.
    std::unique_ptr<TempProgram> m_program;
};

void TestJetDialect::initTestCase()
{
    m_program = std::make_unique<TempProgram>();
    // Column types come in pairs: the first word is the Jet type, the second settles SQLite's
    // affinity. DATETIME alone would get numeric affinity; with TEXT behind it the column holds
    // text, and "2016-02-01 00:00:00" sorts before "2016-02-01 10:30:00" by plain comparison. The
    // expected counts below rest on these rows, so a row added to T changes many of them.
    m_program->makeStock({
        QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT(50) COLLATE NOCASE, D DATETIME TEXT, "
                       "Flag YESNO INTEGER NOT NULL DEFAULT 0, Amount DOUBLE REAL, [SUM] SINGLE REAL, Price CURRENCY REAL)"),
        QStringLiteral("CREATE TABLE U (UID INTEGER PRIMARY KEY, TID LONG INTEGER, Label TEXT(50) COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE V (VID INTEGER PRIMARY KEY, UID LONG INTEGER, Note TEXT(50) COLLATE NOCASE)"),
        QStringLiteral("INSERT INTO T VALUES (1, 'ABC', '2016-02-01 00:00:00', 1, -1.5, 10.5, 3.14159)"),
        QStringLiteral("INSERT INTO T VALUES (2, 'abd', '2016-02-01 10:30:00', 0, 1234.565, 10.3, NULL)"),
        QStringLiteral("INSERT INTO T VALUES (3, '试剂', '2016-03-15 00:00:00', 0, NULL, NULL, 2)"),
        QStringLiteral("INSERT INTO U VALUES (1, 1, 'u1')"),
        QStringLiteral("INSERT INTO U VALUES (2, 2, 'u2')"),
        QStringLiteral("INSERT INTO V VALUES (1, 1, 'v1')"),
        QStringLiteral("CREATE TABLE W (ID INTEGER PRIMARY KEY, D DATETIME TEXT, S SINGLE REAL, L LONG INTEGER, "
                       "C CURRENCY REAL, F YESNO INTEGER NOT NULL DEFAULT 0, X DOUBLE REAL, N TEXT(50) COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE TB_PURCHASEORDER (POID INTEGER PRIMARY KEY, [Check] YESNO INTEGER NOT NULL DEFAULT 0, "
                       "CheckUserName TEXT(50) COLLATE NOCASE, CheckDate DATETIME TEXT)"),
        QStringLiteral("INSERT INTO TB_PURCHASEORDER VALUES (1, 1, 'ZS', '2024-03-05 00:00:00')"),
        QStringLiteral("CREATE TABLE K (ID INTEGER PRIMARY KEY, N TEXT(50) COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX K_N ON K (N)"),
        QStringLiteral("INSERT INTO K VALUES (1, 'ÉCOLE')"),
        QStringLiteral("INSERT INTO K VALUES (2, 'Α-淀粉酶')"),
        QStringLiteral("INSERT INTO K VALUES (3, 'ＡＢＣ')"),
        QStringLiteral("INSERT INTO K VALUES (4, 'abc')"),
    });
    // Select Now() in firstCell_data expects this moment to the second.
    platform::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
}

void TestJetDialect::cleanupTestCase()
{
    // Undoes the pinned time of initTestCase before the fixture goes.
    platform::setFixedNow({});
    m_program.reset();
}

void TestJetDialect::firstCell_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // date literals keep Jet's meaning against stored date-times
    QTest::newRow("date = midnight") << "Select Count(*) From T Where D = #02-01-2016#" << "1";
    // Row 2 lies on the same day at 10:30, so it is later than the bare date; with row 3 in March
    // that makes 2.
    QTest::newRow("date > midnight takes later time") << "Select Count(*) From T Where D > #02-01-2016#" << "2";
    QTest::newRow("between") << "Select Count(*) From T Where D Between #02-01-2016# And #02-29-2016#" << "2";
    // The upper bound is midnight, not the end of the day: row 1 at 00:00 counts, row 2 at 10:30
    // does not.
    QTest::newRow("between ends at midnight") << "Select Count(*) From T Where D Between #01-01-2016# And #02-01-2016#" << "1";
    // The month comes first, also without leading zeros: 3/15/2016 is 15 March, the date of row 3.
    QTest::newRow("single digits") << "Select Count(*) From T Where D >= #3/15/2016#" << "1";
    // A literal that starts with a four-digit year is read as year, month, day.
    QTest::newRow("fixed low") << "Select Count(*) From T Where D > #1601-01-01#" << "3";
    QTest::newRow("fixed high") << "Select Count(*) From T Where D < #9999-12-31#" << "3";
    QTest::newRow("with time") << "Select Count(*) From T Where D >= #02-01-2016 10:30:00#" << "2";
    // text comparisons ignore letter case
    QTest::newRow("= ignores case") << "Select ID From T Where Name = 'abc'" << "1";
    QTest::newRow("like ignores case") << "Select Count(*) From T Where Name Like 'AB%'" << "2";
    // SQLite takes double quotes as marking a name first, so the text has to be recognised as a
    // value before the statement reaches it.
    QTest::newRow("double-quoted text") << "Select ID From T Where Name = \"ABD\"" << "2";
    QTest::newRow("chinese") << "Select ID From T Where Name Like '%剂'" << "3";
    // booleans
    QTest::newRow("true") << "Select ID From T Where Flag = True" << "1";
    QTest::newRow("false") << "Select Count(*) From T Where Flag = False" << "2";
    // The column stores 1; the recordset turns it into the word because the column is declared
    // YESNO.
    QTest::newRow("yes/no reads as True") << "Select Flag From T Where ID = 1" << "True";
    QTest::newRow("format true/false") << "Select Format(Flag,'True/False') From T Where ID = 2" << "False";
    // TOP, DISTINCT, DISTINCTROW, grouping
    QTest::newRow("top 1") << "Select TOP 1 Name From T Order By ID Desc" << "试剂";
    QTest::newRow("distinctrow") << "Select DISTINCTROW Name From T Where ID = 2" << "abd";
    QTest::newRow("distinct count") << "Select Count(*) From (Select Distinct Flag From T)" << "2";
    // Two of the three rows have Flag 0, so the group that passes Having is False.
    QTest::newRow("group having") << "Select Flag From T Group By Flag Having Count(*) > 1" << "False";
    // functions
    QTest::newRow("int negative") << "Select Int(-1.5)" << "-2";
    QTest::newRow("int positive") << "Select Int(Amount) From T Where ID = 2" << "1234";
    // IsNull is computed, not read from a Yes/No column, so its cell shows 1 and not True. The 1
    // also proves that Int passes a Null through.
    QTest::newRow("int null") << "Select IsNull(Int(Amount)) From T Where ID = 3" << "1";
    QTest::newRow("iif") << "Select IIf(Flag = True, 'yes', 'no') From T Where ID = 2" << "no";
    // Null > 0 is Null, which IIf treats as not true, so the third argument is taken.
    QTest::newRow("iif null cond") << "Select IIf(Amount > 0, 'pos', 'other') From T Where ID = 3" << "other";
    QTest::newRow("isnull") << "Select Count(*) From T Where IsNull(Amount)" << "1";
    QTest::newRow("not isnull") << "Select Count(*) From T Where Not IsNull(Price)" << "2";
    // 1234.565 is a half at the second decimal and goes up to 1,234.57.
    QTest::newRow("standard") << "Select Format(Amount,'Standard') From T Where ID = 2" << "1,234.57";
    QTest::newRow("standard negative") << "Select Format(Amount,\"Standard\") From T Where ID = 1" << "-1.50";
    QTest::newRow("format date") << "Select Format(D,'yyyy-MM-dd') From T Where ID = 2" << "2016-02-01";
    QTest::newRow("year") << "Select Year(D) From T Where ID = 3" << "2016";
    QTest::newRow("left") << "Select Left(Name, 2) From T Where ID = 1" << "AB";
    QTest::newRow("right") << "Select Right(Name, 1) From T Where ID = 3" << "剂";
    QTest::newRow("len counts characters") << "Select Len(Name) From T Where ID = 3" << "2";
    QTest::newRow("len of null stays null") << "Select IsNull(Len(Amount)) From T Where ID = 3" << "1";
    // A function result carries no collation of its own in SQLite, unlike the column Name, so
    // ignoring case has to be arranged for it. Rows 1 and 2 both match; the order puts 1 first.
    QTest::newRow("left compares ignoring case") << "Select ID From T Where Left(Name, 2) = 'ab' Order By ID" << "1";
    QTest::newRow("format compares ignoring case") << "Select ID From T Where Format(Flag,'True/False') = 'TRUE'" << "1";
    // Left is a join word here and a function two rows up; the translation must tell them apart.
    // Row 3 of T has no partner in U and still counts, hence 3.
    QTest::newRow("left join still works") << "Select Count(*) From T Left Join U On T.ID = U.TID" << "3";
    QTest::newRow("now") << "Select Now()" << "2026-12-16 09:05:07";
    // "&" joins texts and reads Null as ""
    QTest::newRow("ampersand with null") << "Select Amount & '|' & Name From T Where ID = 3" << "|试剂";
    // The sum is made first: 1 + 1 = 2, then "n=2". SQLite's || binds tighter than +, so a bare
    // swap of the operator would give ('n=' || 1) + 1, which is 1.
    QTest::newRow("ampersand binds looser than +") << "Select 'n=' & ID + 1 From T Where ID = 1" << "n=2";
    // Left takes four characters of "ABCxyz", and the "!" is joined outside the call, before the
    // alias.
    QTest::newRow("ampersand in function and alias")
        << "Select Left(Name & 'xyz', 4) & '!' As L From T Where ID = 1" << "ABCx!";
    // The join is done before the comparison, and its result still ignores case, so "ABC" equals
    // "abc".
    QTest::newRow("ampersand compared") << "Select Count(*) From T Where Name & '' = 'abc'" << "1";
    QTest::newRow("ampersand after top") << "Select TOP 1 Name & ID From T Order By ID" << "ABC1";
    // Avg yields a real number even for whole ids, so once joined into text inside the engine it
    // reads 2.0.
    QTest::newRow("sum min max avg") << "Select Sum(ID) & '/' & Min(ID) & '/' & Max(ID) & '/' & Avg(ID) From T" << "6/1/3/2.0";
    // names
    QTest::newRow("bracketed") << "Select [SUM] From T Where ID = 2" << "10.3";
    QTest::newRow("alias with space") << "Select Name As [试剂 名称] From T Where ID = 3" << "试剂";
    QTest::newRow("single precision") << "Select [SUM] From T Where ID = 1" << "10.5";
    // The row was given as 3.14159; a currency column reads back rounded to four places.
    QTest::newRow("currency keeps 4 places") << "Select Price From T Where ID = 1" << "3.1416";
    QTest::newRow("nested inner joins")
        << "Select V.Note From (T Inner Join U On T.ID = U.TID) Inner Join V On U.UID = V.UID" << "v1";
    // One closing semicolon is accepted; refused_data has the cases where more text follows it.
    QTest::newRow("trailing semicolon") << "Select Count(*) From T;" << "3";
    QTest::newRow("midnight shows date only") << "Select D From T Where ID = 1" << "2016-02-01";
    QTest::newRow("time shows") << "Select D From T Where ID = 2" << "2016-02-01 10:30:00";
    // SQLite reports no declared type for an expression, so the date form has to be worked out for
    // Max(D) by other means than the column's own type.
    QTest::newRow("max of date is a date") << "Select Max(D) From T" << "2016-03-15";
}

// Only the first cell is compared, so a statement that may yield several rows needs an Order By,
// or rows that agree, to have a fixed answer.
void TestJetDialect::firstCell()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    Recordset &rs = OpenRecordset(sql);
    // Without a row there is no current cell to read; the count is checked first so that an empty
    // result fails here.
    QVERIFY(rs.RecordCount() > 0);
    QCOMPARE(rs.Text(0), expected);
}

void TestJetDialect::refused_data()
{
    QTest::addColumn<QString>("sql");
    // The first half is a valid Select, so running just that part and dropping the rest would not
    // satisfy the test: the whole text must be refused.
    QTest::newRow("second statement") << "Select * From T Where ID = 1; Delete From T";
    QTest::newRow("second after semicolon without space") << "Delete From T Where ID = 9;Drop Table T";
    QTest::newRow("comment") << "Select * From T -- where";
    QTest::newRow("unterminated text") << "Select * From T Where Name = 'abc";
    // Neither 13-45 nor 45-13 is a month and day, so no reading order can rescue it.
    QTest::newRow("bad date") << "Select * From T Where D = #13-45-2016#";
}

void TestJetDialect::refused()
{
    QFETCH(QString, sql);
    QVERIFY_THROWS_EXCEPTION(DbError, OpenRecordset(sql));
    // An exception alone would not show that nothing ran; the three rows must still be there after
    // each refusal.
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From T")), QStringLiteral("3"));
}

void TestJetDialect::topInSubqueryAndOuter()
{
    const QString sql = db::TranslateJet(QStringLiteral(
        "Select TOP 2 Name From T Where ID In (Select TOP 1 ID From T Order By ID Desc) Order By ID"));
    // TOP stands at the front of a Select but LIMIT at its end, so each one must move to the end
    // of its own Select: LIMIT 1 before the closing bracket, LIMIT 2 at the very end.
    QVERIFY2(sql.contains(QStringLiteral("Desc LIMIT 1)")), qPrintable(sql));
    QVERIFY2(sql.endsWith(QStringLiteral("Order By ID LIMIT 2")), qPrintable(sql));
    Recordset &rs = OpenRecordset(QStringLiteral(
        "Select TOP 2 Name From T Where ID In (Select TOP 1 ID From T Order By ID Desc) Order By ID"));
    // The inner Select yields id 3 alone, so the outer TOP 2 finds one row. With the limits
    // swapped, ids 3 and 2 would come through and the outer limit would keep only id 2.
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Text(0), QStringLiteral("试剂"));
}

void TestJetDialect::parametersStayValues()
{
    // The quote, semicolon and comment marks would change the statement if the value were pasted
    // into its text. Bound as a value, it is just a name that no row has.
    const QString hostile = QStringLiteral("x'; Delete From T; --");
    Recordset &rs = OpenRecordset(QStringLiteral("Select Count(*) From T Where Name = ?"), {hostile});
    QCOMPARE(rs.Text(0), QStringLiteral("0"));
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From T")), QStringLiteral("3"));
    // a date parameter compares like a literal
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From T Where D = ?"), {QDate(2016, 2, 1)}), QStringLiteral("1"));
}

// SQLite has no star in Delete, so it must be dropped in translation. Id 9 is taken out again both
// times because other tests count three rows in T.
void TestJetDialect::deleteStar()
{
    ExecuteSQL(QStringLiteral("Insert Into T (ID, Name) Values (9, 'tmp')"));
    ExecuteSQL(QStringLiteral("Delete * From T Where ID = 9"));
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From T Where ID = 9")), QStringLiteral("0"));
    // a new row gets its Yes/No default
    ExecuteSQL(QStringLiteral("Insert Into T (ID, Name) Values (9, 'tmp')"));
    // Flag was not named in the Insert; the table's DEFAULT 0 fills it and it reads as False.
    QCOMPARE(GetScalar(QStringLiteral("Select Flag From T Where ID = 9")), QStringLiteral("False"));
    ExecuteSQL(QStringLiteral("Delete * From T Where ID = 9"));
}

void TestJetDialect::formatStandard_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("half up") << 0.005 << "0.01";
    // The double nearest 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 needs rounding on the decimal digits as written.
    QTest::newRow("binary half") << 2.675 << "2.68";
    QTest::newRow("negative half away") << -2.675 << "-2.68";
    QTest::newRow("thousands") << 1234567.891 << "1,234,567.89";
    // The carry runs through the decimals into the whole part, 999 becoming 1000, so the commas
    // can only be set after rounding.
    QTest::newRow("carry") << 999.995 << "1,000.00";
    // Rounds to zero, and the minus must go with it: "-0.00" would be wrong.
    QTest::newRow("negative tiny") << -0.001 << "0.00";
    QTest::newRow("negative thousands") << -1000.0 << "-1,000.00";
    QTest::newRow("carry into a new group") << 999999.995 << "1,000,000.00";
    QTest::newRow("whole") << 1234.0 << "1,234.00";
    // 1e20 exceeds the range of a 64-bit integer (about 9.2e18), so hundredths cannot simply be
    // counted in one.
    QTest::newRow("past 15 digits") << 1e20 << "100,000,000,000,000,000,000.00";
}

void TestJetDialect::formatStandard()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(db::FormatStandard(value), expected);
}

void TestJetDialect::storageForms_data()
{
    // Each row names a column of W, the value handed in, and what must then lie in the file: its
    // storage class and its content.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("type"); // the engine's storage class
    QTest::addColumn<QVariant>("stored");
    // A date without a time is stored with midnight written out, so that comparing texts also
    // compares moments.
    QTest::newRow("date text") << "D" << QVariant("2024-03-05") << "text" << QVariant("2024-03-05 00:00:00");
    QTest::newRow("date text with minutes") << "D" << QVariant("2024-03-05 08:09") << "text" << QVariant("2024-03-05 08:09:00");
    QTest::newRow("date in Jet's order") << "D" << QVariant("3/5/2024") << "text" << QVariant("2024-03-05 00:00:00");
    QTest::newRow("typed date") << "D" << QVariant(QDate(2024, 3, 5)) << "text" << QVariant("2024-03-05 00:00:00");
    // The half second is cut off, not rounded: 10.5 seconds are stored as 10.
    QTest::newRow("typed date-time") << "D" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 500)))
                                    << "text" << QVariant("2024-03-05 08:09:10");
    // Blanks alone count as no date and give Null, not an error; notADateRefused covers text that
    // is neither.
    QTest::newRow("blank date") << "D" << QVariant("  ") << "null" << QVariant();
    // Single precision is applied before storing: 10.3f is about 10.3000002, and that is the
    // number the file holds.
    QTest::newRow("single from double") << "S" << QVariant(10.3) << "real" << QVariant(double(10.3f));
    QTest::newRow("single from text") << "S" << QVariant("10.3") << "real" << QVariant(double(10.3f));
    QTest::newRow("long from text") << "L" << QVariant("12") << "integer" << QVariant(12);
    // 2.5 goes to the even neighbour 2, not to 3.
    QTest::newRow("long rounds halves to even") << "L" << QVariant(2.5) << "integer" << QVariant(2);
    QTest::newRow("currency from text") << "C" << QVariant("1.23456") << "real" << QVariant(1.2346);
    // The column is NOT NULL, so a Null has to become 0 before it reaches the engine.
    QTest::newRow("yes/no Null is False") << "F" << QVariant() << "integer" << QVariant(0);
    QTest::newRow("yes/no text") << "F" << QVariant("True") << "integer" << QVariant(1);
    // Jet's own True is -1; the file keeps 1, so that a comparison with True finds it.
    QTest::newRow("yes/no minus one") << "F" << QVariant(-1) << "integer" << QVariant(1);
    QTest::newRow("double from text") << "X" << QVariant("1.5") << "real" << QVariant(1.5);
    // The leading zeros show that a text of digits is not turned into a number on its way in.
    QTest::newRow("text keeps its digits") << "N" << QVariant("0012") << "text" << QVariant("0012");
}

// Each value goes in by every write path: AppendRow, an INSERT parameter and an UPDATE parameter
// (with the table-qualified target the purchase-order windows write).
void TestJetDialect::storageForms()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, type);
    QFETCH(QVariant, stored);
    db::Connection &c = StockConnection();
    // Each data row writes ids 1 to 3 again, so the table has to be empty at the start.
    c.executeNative(QStringLiteral("DELETE FROM W"));
    const QStringList names = c.columnNames(QStringLiteral("W"));
    // AppendRow takes values by column position, and the list ends at the tested column. For L,
    // the fourth column, it is {1, empty, empty, value}. For X and N the gap includes F, which is
    // NOT NULL, so an empty value there must be stored as 0.
    QVariantList byPosition(names.indexOf(column) + 1);
    byPosition[0] = 1;
    byPosition.last() = value;
    AppendRow(QStringLiteral("W"), byPosition);
    ExecuteSQL(QStringLiteral("Insert Into W (ID, [%1]) Values (2, ?)").arg(column), {value});
    // Row 3 starts with the id alone, so what is read back from the tested column comes from the
    // Update.
    ExecuteSQL(QStringLiteral("Insert Into W (ID) Values (3)"));
    ExecuteSQL(QStringLiteral("Update W Set W.[%1] = ? Where ID = 3").arg(column), {value});
    // Reads the stored form and not the displayed one: typeof gives SQLite's storage class, and +
    // 0 makes a number an expression instead of a bare column. Null + 0 is still Null.
    const db::ResultSet rs = StockConnection().queryNative(
        QStringLiteral("SELECT typeof([%1]), CASE WHEN typeof([%1]) = 'text' THEN [%1] ELSE [%1] + 0 END FROM W ORDER BY ID")
            .arg(column));
    // One row for each write path; all three must agree on class and content.
    QCOMPARE(rs.rows.size(), 3);
    for (const QVariantList &row : rs.rows) {
        QCOMPARE(row[0].toString(), type);
        // QCOMPARE allows doubles a relative difference of about 1e-12. 10.3 and 10.3f differ by
        // about 2e-8 of their size, so a value stored without single precision still fails.
        if (type == QLatin1String("real"))
            QCOMPARE(row[1].toDouble(), stored.toDouble());
        else if (row[1].typeId() == QMetaType::QDateTime) // read back as a date: it has the stored form
            QCOMPARE(db::StoredDateTime(row[1].toDateTime()), stored.toString());
        else
            QCOMPARE(row[1].toString(), stored.toString());
    }
}

void TestJetDialect::notADateRefused()
{
    ExecuteSQL(QStringLiteral("Delete From W"));
    ExecuteSQL(QStringLiteral("Insert Into W (ID, D) Values (1, #03-05-2024#)"));
    // True only if the write throws a DbError whose description holds both the refused text and
    // the column's letter. A write that goes through returns false.
    const auto refusedWithColumnNamed = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const DbError &e) {
            return e.info().Description.contains(QLatin1String("abc")) && e.info().Description.contains(QLatin1String("D"));
        }
        return false;
    };
    QVERIFY(refusedWithColumnNamed([] { AppendRow(QStringLiteral("W"), {2, QStringLiteral("abc")}); }));
    QVERIFY(refusedWithColumnNamed([] { ExecuteSQL(QStringLiteral("Insert Into W (ID, D) Values (3, ?)"), {QStringLiteral("abc")}); }));
    QVERIFY(refusedWithColumnNamed([] { ExecuteSQL(QStringLiteral("Update W Set D = 'abc' Where ID = 1")); }));
    // No column list here, so the column has to be found from the position of 'abc', the second
    // value, in the table's own order.
    QVERIFY(refusedWithColumnNamed([] { ExecuteSQL(QStringLiteral("Insert Into W Values (4, 'abc', 1, 1, 1, 1, 1, 'x')")); }));
    // None of the three inserts left a row, and the next check shows that the refused Update kept
    // the old date.
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From W")), QStringLiteral("1"));
    QCOMPARE(GetScalar(QStringLiteral("Select D From W")), QStringLiteral("2024-03-05"));
}

void TestJetDialect::singleArithmeticAndDateLookups()
{
    ExecuteSQL(QStringLiteral("Delete From W"));
    // Three values fill ID, D and S by position; the columns after them are left out.
    AppendRow(QStringLiteral("W"), {1, QStringLiteral("2024-03-05"), 10.3});
    ExecuteSQL(QStringLiteral("Insert Into W (ID, D) Values (2, ?)"), {QStringLiteral("2024-03-05 08:09")});
    ExecuteSQL(QStringLiteral("Update W Set [S] = 10.5 - [S] Where ID = 1"));
    // 10.5 minus the stored 10.3000002 is 0.1999998 to seven digits. A column holding 10.3 in
    // double precision would give 0.2.
    QCOMPARE(GetScalar(QStringLiteral("Select S From W Where ID = 1")), QStringLiteral("0.1999998"));
    // Row 1 was written as a bare date and so lies at midnight; row 2 at 08:09 does not equal the
    // date but falls within the range below.
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From W Where D = #03-05-2024#")), QStringLiteral("1"));
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From W Where D Between #03-05-2024# And #03-06-2024#")),
             QStringLiteral("2"));
    // Both rows have the full form, as in "2024-03-05 00:00:00", 19 characters long, whichever
    // path wrote them.
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From W Where Length(D) = 19")), QStringLiteral("2"));
}

void TestJetDialect::unknownBracketedNameFails()
{
    // SQLite may take an unknown name in double quotes as a text, which would make this a quiet
    // comparison of two strings. Kept in brackets it must be a column, and its absence is an
    // error.
    QVERIFY_THROWS_EXCEPTION(DbError, OpenRecordset(QStringLiteral("Select * From T Where [Nope] = 'x'")));
    // Checks the translation only, as T has no such column: Group is a keyword, and losing its
    // brackets would break the statement.
    QVERIFY(db::TranslateJet(QStringLiteral("Select [Group] From T")).contains(QLatin1String("[Group]")));
}

void TestJetDialect::reservedWordsAndQualifiedTargets()
{
    // Check is a keyword in SQLite and stands here without brackets, as Jet allows after a table
    // name, so the translation has to protect it.
    Recordset &rs = OpenRecordset(QStringLiteral(
        "Select TB_PURCHASEORDER.POID, TB_PURCHASEORDER.Check From TB_PURCHASEORDER Where TB_PURCHASEORDER.Check = True"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Text(1), QStringLiteral("True"));
    // SQLite accepts no table name before a column in Set, so the prefix must go there. Check is
    // NOT NULL and has to take False for Null, while the other two columns really become Null.
    ExecuteSQL(QStringLiteral("Update TB_PURCHASEORDER Set TB_PURCHASEORDER.Check=Null, TB_PURCHASEORDER.CheckUserName=Null, "
                              "TB_PURCHASEORDER.CheckDate=Null Where TB_PURCHASEORDER.POID=1"));
    Recordset &after = OpenRecordset(QStringLiteral("Select [Check], CheckUserName, CheckDate From TB_PURCHASEORDER"));
    QCOMPARE(after.Text(0), QStringLiteral("False"));
    QVERIFY(after.IsNull(1));
    QVERIFY(after.IsNull(2));
}

void TestJetDialect::caseFolding_data()
{
    // Each row is a condition on K and the ids it must find. SQLite's built-in NOCASE folds A to Z
    // only, so the accented, Greek and full-width rows need a wider fold.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("ids");
    QTest::newRow("accented capitals") << "N = 'école'" << "1";
    QTest::newRow("greek like") << "N Like 'α%'" << "2";
    QTest::newRow("greek inside") << "N Like '%-淀粉%'" << "2";
    QTest::newRow("full-width latin") << "N = 'ａｂｃ'" << "3";
    QTest::newRow("ascii stays apart from full-width") << "N = 'ABC'" << "4";
    // The underscore stands for one character, not one byte: É takes two bytes in UTF-8.
    QTest::newRow("one character for an accented one") << "N Like '_cole'" << "1";
    QTest::newRow("not like") << "N Not Like '%淀粉%'" << "1,3,4";
    QTest::newRow("in list") << "N In ('écolE', 'ABC')" << "1,4";
    // Order follows the folded letters: é, α and the full-width letters come after z, while "abc"
    // comes before it.
    QTest::newRow("parameterless greater") << "N > 'zzz'" << "1,2,3";
    QTest::newRow("escape") << "N Like 'Α!-%' Escape '!'" << "2";
}

void TestJetDialect::caseFolding()
{
    QFETCH(QString, where);
    QFETCH(QString, ids);
    QStringList found;
    Recordset &rs = OpenRecordset(QStringLiteral("Select ID From K Where ") + where + QStringLiteral(" Order By ID"));
    // Walks the records from the first to the end; the Order By above makes the joined ids
    // comparable with the expected list.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        found.append(rs.Text(0));
    QCOMPARE(found.join(QLatin1Char(',')), ids);
}

void TestJetDialect::foldedOrderAndIndexRebuiltOnce()
{
    // Sorting folds too: "abc" < "ÉCOLE" (é) < "Α-淀粉酶" (α) < "ＡＢＣ" (ａ), through the index.
    QStringList order;
    // Indexed By makes the statement fail if K_N cannot serve it. The condition N > '' holds for
    // all four names and gives the index a range to work on.
    Recordset &rs = OpenRecordset(QStringLiteral("Select ID From K Indexed By K_N Where N > '' Order By N"));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        order.append(rs.Text(0));
    QCOMPARE(order.join(QLatin1Char(',')), QStringLiteral("4,1,2,3"));
    // A file from before the fold of every letter has its text indexes rebuilt at its next opening.
    StockConnection().executeNative(QStringLiteral("PRAGMA user_version = 0"));
    // The version is looked at on opening, so the connection has to be closed; the next
    // StockConnection call opens the file again and must bring the number back to 1.
    CloseAll();
    QCOMPARE(StockConnection().queryNative(QStringLiteral("PRAGMA user_version")).rows.value(0).value(0).toInt(), 1);
    QCOMPARE(GetScalar(QStringLiteral("Select ID From K Where N = 'ÉCOLE'")), QStringLiteral("1"));
}

// Texts that share their first bytes, also inside one character or in broken UTF-8.
void TestJetDialect::foldedComparison_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    // The sign of the comparison: -1 if a sorts before b, 0 if they are equal once folded, 1 if a
    // sorts after b.
    QTest::addColumn<int>("order");
    QTest::newRow("same start, case apart") << QByteArray("试剂A") << QByteArray("试剂a") << 0;
    // The two characters are E8 AF 95 and E8 AF AD in UTF-8. Skipping the equal bytes stops in the
    // middle of a character, so the comparison has to step back to its start.
    QTest::newRow("differing in a character's last byte") << QByteArray("试") << QByteArray("语") << -1;
    // É is C3 89 and é is C3 A9: the bytes part after C3, yet the folded characters are equal.
    QTest::newRow("accented capital, first byte shared") << QByteArray("Éa") << QByteArray("éA") << 0;
    QTest::newRow("accent after the letter") << QByteArray("é") << QByteArray("e") << 1;
    QTest::newRow("greek") << QByteArray("αβ") << QByteArray("ΑΓ") << -1;
    QTest::newRow("shorter first") << QByteArray("试剂") << QByteArray("试剂盒") << -1;
    // The literals are split after \x80 because a hex escape would swallow the following B or c as
    // further digits.
    QTest::newRow("stray continuation bytes") << QByteArray("A\x80" "B") << QByteArray("a\x80" "c") << -1;
    // The first two of the three bytes of one character: the shorter text has to sort first,
    // without reading past its end.
    QTest::newRow("character cut short") << QByteArray("\xE8\xAF") << QByteArray("\xE8\xAF\x95") << -1;
}

void TestJetDialect::foldedComparison()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, order);
    // The bytes are bound as they are and cast to text inside the engine; going through QString
    // would replace the broken sequences. COLLATE on the left operand governs each comparison, and
    // a and b are passed twice for the four marks.
    const QVariantList row = StockConnection()
                                 .queryNative(QStringLiteral("SELECT CAST(? AS TEXT) COLLATE NOCASE = CAST(? AS TEXT), "
                                                             "CAST(? AS TEXT) COLLATE NOCASE < CAST(? AS TEXT)"),
                                              {a, b, a, b})
                                 .rows.value(0);
    // Equal and less are both asked: order 0 gives 1 and 0, order -1 gives 0 and 1, and order 1
    // gives 0 for both.
    QCOMPARE(row.value(0).toInt(), order == 0 ? 1 : 0);
    QCOMPARE(row.value(1).toInt(), order < 0 ? 1 : 0);
}

// Starts a QCoreApplication without the GUI part, so the test runs without a display.
QTEST_GUILESS_MAIN(TestJetDialect)
#include "tst_jet_dialect.moc"
