/*
 * Describes the stock database's tables and indexes, creates them in a new file and upgrades older
 * files. The lists hold the current form, and the since number of a table, column or index names
 * the step that brings it in, 0 meaning the oldest form. A file of the current version is made
 * straight from the lists; one of an older version starts from the oldest form and takes the same
 * steps an upgrade runs, stopping before its own. UpgradeDatabase reads the version, takes the
 * write lock, reads it again and runs the remaining steps in one transaction, so a file is
 * upgraded wholly or not at all. A current file only gets the indexes it lacks.
 */
#include "db/schema.h"

#include "db/data_access.h"
#include "db/errors.h"

#include <QSet>
#include <functional>

namespace schema {
namespace {

// Declared types: the engine reads a column's kind from the first word, so values come back typed.
// Only the exact "INTEGER PRIMARY KEY" makes the record number the row's own key.
const QString RecordNo = QStringLiteral("INTEGER PRIMARY KEY");
// The added NOT NULL leaves the column the row's own number in SQLite. The tables made by step 68
// use this form.
const QString Key = QStringLiteral("INTEGER PRIMARY KEY NOT NULL");
// In these two-word types SQLite takes its storage class from INTEGER, REAL or TEXT, so the second
// word must stay whatever the first one says.
const QString Long = QStringLiteral("LONG INTEGER");
const QString Single = QStringLiteral("SINGLE REAL");
const QString Number = QStringLiteral("DOUBLE REAL");
const QString Currency = QStringLiteral("CURRENCY REAL");
// The default is needed as well as NOT NULL: SQLite refuses to add a NOT NULL column to an
// existing table without one, and step 61 adds NoPrintBCD that way.
const QString YesNo = QStringLiteral("YESNO INTEGER NOT NULL DEFAULT 0");
const QString Date = QStringLiteral("DATETIME TEXT");
// NOCASE makes comparisons, sorting and indexes on the column ignore the case of the letters A to
// Z; SQLite folds no other letters.
const QString Text = QStringLiteral("TEXT(255) COLLATE NOCASE");

// SQLite does not cut or refuse a longer text; the width is only part of the declared type.
QString text(int width) { return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(width); }

QList<Column> contactColumns()
{
    // These follow the number, code and name columns in the supplier, manufacturer and company
    // tables, in this order.
    QList<Column> cols;
    for (const char *n : {"PostCode", "Address", "WEBURL", "ContactName", "ContactTitle", "Email", "Phone", "Fax",
                          "Mobile"})
        cols.append({QString::fromLatin1(n), Text});
    return cols;
}

Table listTable(const QString &table, const QString &idColumn, const QString &nameColumn)
{
    // The order matters: TB_COMPANY is built from this and renames the columns at positions 1 and
    // 2.
    return {table, {{idColumn, RecordNo}, {QStringLiteral("Code"), Text}, {nameColumn, Text}}};
}

Table contactTable(const QString &table, const QString &idColumn, const QString &nameColumn)
{
    Table t = listTable(table, idColumn, nameColumn);
    t.columns += contactColumns();
    return t;
}

QList<Table> makeTables()
{
    // The number at the end of a column or table is its since step. A column with such a step
    // needs a matching addColumns call in runSteps, and stands after the columns of earlier steps,
    // because ALTER TABLE can only append. Otherwise new and upgraded files would differ in their
    // column order.
    QList<Table> t;
    t.append({QStringLiteral("DB_VERSION"), {{QStringLiteral("Ver"), Text}}});
    t.append({QStringLiteral("TB_PRODUCT"),
              {{QStringLiteral("ProductID"), RecordNo},
               {QStringLiteral("Code"), Text},
               {QStringLiteral("Barcode"), Text},
               {QStringLiteral("ProductName"), Text},
               {QStringLiteral("Specifications"), Text},
               {QStringLiteral("Unit"), Text},
               {QStringLiteral("ManufacturerID"), Long},
               {QStringLiteral("WarrantNumber"), Text},
               {QStringLiteral("StorageCondition"), Text},
               {QStringLiteral("Category"), Text},
               {QStringLiteral("DaysWhenUnseal"), Number},
               {QStringLiteral("MinLevel"), Number},
               {QStringLiteral("MaxLevel"), Number},
               {QStringLiteral("Discontinued"), YesNo},
               {QStringLiteral("EditTime"), Date},
               {QStringLiteral("UserID"), Long},
               {QStringLiteral("NoPrintBCD"), YesNo, 61},
               {QStringLiteral("TenderCode"), text(100), 64},
               {QStringLiteral("Methodology"), text(100), 65},
               {QStringLiteral("ImportCode"), text(100), 65}}});
    // CheckIn is added by step 60, StoreCode by 62, the two temperatures by 64, and Appearance and
    // Packing by 67, the same order as here.
    t.append({QStringLiteral("TB_PRODUCT_IN"),
              {{QStringLiteral("InID"), RecordNo},
               {QStringLiteral("Date"), Date},
               {QStringLiteral("SerialNumber"), Text},
               {QStringLiteral("SupplierID"), Long},
               {QStringLiteral("InvoiceNumber"), Text},
               {QStringLiteral("ProductID"), Long},
               {QStringLiteral("Lot"), Text},
               {QStringLiteral("ExpDate"), Date},
               {QStringLiteral("Amount"), Number},
               {QStringLiteral("UnitPrice"), Number},
               {QStringLiteral("Location"), Text},
               {QStringLiteral("UserID"), Long},
               {QStringLiteral("EnterTime"), Date},
               {QStringLiteral("Cancel"), YesNo},
               {QStringLiteral("CancelTime"), Date},
               {QStringLiteral("CheckIn"), text(100), 60},
               {QStringLiteral("StoreCode"), text(100), 62},
               {QStringLiteral("ArrivalTemp"), text(100), 64},
               {QStringLiteral("AmbientTemp"), text(100), 64},
               {QStringLiteral("Appearance"), text(100), 67},
               {QStringLiteral("Packing"), text(100), 67}}});
    t.append({QStringLiteral("TB_INVENTORY"),
              {{QStringLiteral("InventoryID"), RecordNo},
               {QStringLiteral("Amount"), Number},
               {QStringLiteral("InID"), Long}}});
    t.append({QStringLiteral("TB_PRODUCT_OUT"),
              {{QStringLiteral("OutID"), RecordNo},
               {QStringLiteral("Date"), Date},
               {QStringLiteral("SerialNumber"), Text},
               {QStringLiteral("Department"), Text},
               {QStringLiteral("Handling"), Text},
               {QStringLiteral("Amount"), Number},
               {QStringLiteral("UnitPrice"), Number},
               {QStringLiteral("InID"), Long},
               {QStringLiteral("UserID"), Long},
               {QStringLiteral("EnterTime"), Date},
               {QStringLiteral("Cancel"), YesNo},
               {QStringLiteral("CancelTime"), Date}}});
    t.append({QStringLiteral("TB_PRODUCT_SCRAP"),
              {{QStringLiteral("ScrapID"), RecordNo},
               {QStringLiteral("Date"), Date},
               {QStringLiteral("SerialNumber"), Text},
               {QStringLiteral("Department"), Text},
               {QStringLiteral("Handling"), Text},
               {QStringLiteral("Amount"), Number},
               {QStringLiteral("UnitPrice"), Number},
               {QStringLiteral("ScarpCause"), Text},
               {QStringLiteral("InID"), Long},
               {QStringLiteral("UserID"), Long},
               {QStringLiteral("EnterTime"), Date},
               {QStringLiteral("Cancel"), YesNo},
               {QStringLiteral("CancelTime"), Date}}});
    t.append(listTable(QStringLiteral("TB_UNIT"), QStringLiteral("UnitID"), QStringLiteral("Unit")));
    t.append(listTable(QStringLiteral("TB_CATEGORY"), QStringLiteral("CategoryID"), QStringLiteral("Category")));
    t.append(listTable(QStringLiteral("TB_STORAGECONDITION"), QStringLiteral("StorageConditionID"),
                       QStringLiteral("StorageCondition")));
    t.append(listTable(QStringLiteral("TB_LOCATION"), QStringLiteral("LocationID"), QStringLiteral("Location")));
    t.append(listTable(QStringLiteral("TB_DEPARTMENT"), QStringLiteral("DepartmentID"), QStringLiteral("Department")));
    t.append(listTable(QStringLiteral("TB_HANDLING"), QStringLiteral("HandlingID"), QStringLiteral("Handling")));
    t.append(contactTable(QStringLiteral("TB_SUPPLIER"), QStringLiteral("SupplierID"), QStringLiteral("Supplier")));
    t.append(contactTable(QStringLiteral("TB_MANUFACTURER"), QStringLiteral("ManufacturerID"),
                          QStringLiteral("Manufacturer")));
    t.append({QStringLiteral("TB_USER"),
              {{QStringLiteral("UserID"), RecordNo},
               {QStringLiteral("UserName"), Text},
               {QStringLiteral("PassWord"), Text},
               {QStringLiteral("UserRight"), Text},
               {QStringLiteral("SuperUser"), YesNo},
               {QStringLiteral("Discontinued"), YesNo},
               {QStringLiteral("RememberPSW"), Text}}});
    {
        // The company table has no code column. Position 1, made as Code, becomes CompanyName, and
        // position 2, made as CompanyName, becomes PrintName, so the table starts CompanyID,
        // CompanyName, PrintName, PostCode.
        Table company = contactTable(QStringLiteral("TB_COMPANY"), QStringLiteral("CompanyID"),
                                     QStringLiteral("CompanyName"));
        company.columns[1].name = QStringLiteral("CompanyName");
        company.columns[2].name = QStringLiteral("PrintName");
        t.append(company);
    }
    // The 62 belongs to the table, not to a column: the oldest form leaves the whole table out and
    // step 62 creates it.
    t.append({QStringLiteral("TB_STORECODE"), {{QStringLiteral("SDate"), Date}, {QStringLiteral("Code"), Long}}, 62});
    // The oldest form has another table of this name, listed in legacyTables. The 68 keeps this
    // one out until that step has dropped the old one.
    t.append({QStringLiteral("TB_PURCHASEORDER"),
              {{QStringLiteral("POID"), Key},
               {QStringLiteral("PONumber"), text(100)},
               {QStringLiteral("PODate"), Date},
               {QStringLiteral("Make_UserID"), Long},
               {QStringLiteral("Check"), YesNo},
               {QStringLiteral("Check_UserID"), Long},
               {QStringLiteral("CheckUserName"), text(50)},
               {QStringLiteral("CheckDate"), Date}},
              68});
    // "Out/Days" is a valid column name only in quotes, so statements written by hand must quote
    // it as columnSql does.
    t.append({QStringLiteral("TB_PURCHASEORDER_ITEM"),
              {{QStringLiteral("ItemID"), Key},
               {QStringLiteral("POID"), Long},
               {QStringLiteral("ProductID"), Long},
               {QStringLiteral("Supplier"), text(100)},
               {QStringLiteral("Amount"), Single},
               {QStringLiteral("UnitPrice"), Currency},
               {QStringLiteral("SUM"), Single},
               {QStringLiteral("Out/Days"), text(100)},
               {QStringLiteral("InventoryAmount"), Single},
               {QStringLiteral("HaveInAmount"), Single},
               {QStringLiteral("LastInDate"), Date}},
              68});
    // Group is an SQL keyword, so this column too needs quotes wherever it is named.
    t.append({QStringLiteral("TB_GROUP"),
              {{QStringLiteral("GroupID"), Key},
               {QStringLiteral("Group"), text(100)},
               {QStringLiteral("EditTime"), Date},
               {QStringLiteral("UserID"), Long}},
              68});
    t.append({QStringLiteral("TB_GROUP_ITEM"),
              {{QStringLiteral("ItemID"), Key},
               {QStringLiteral("GroupID"), Long},
               {QStringLiteral("ProductID"), Long},
               {QStringLiteral("POFactor"), Single}},
              68});
    t.append({QStringLiteral("TB_FRIDGE"), {{QStringLiteral("FridgeID"), RecordNo}, {QStringLiteral("FridgeName"), Text}}});
    {
        // T1 to T12 belong to the oldest form; HumidityUnit and H1 to H12 come with step 62.
        // addHumidity builds the same thirteen names in the same order, so a change here must be
        // made there too.
        Table fridge{QStringLiteral("TB_FRIDGE_TEMPERATURE"),
                     {{QStringLiteral("TemperatureID"), RecordNo},
                      {QStringLiteral("FridgeID"), Long},
                      {QStringLiteral("UserID"), Long},
                      {QStringLiteral("EnterDate"), Date},
                      {QStringLiteral("TemperatureUnit"), Text}}};
        for (int i = 1; i <= 12; ++i)
            fridge.columns.append({QStringLiteral("T%1").arg(i), Text});
        fridge.columns.append({QStringLiteral("HumidityUnit"), text(50), 62});
        for (int i = 1; i <= 12; ++i)
            fridge.columns.append({QStringLiteral("H%1").arg(i), text(100), 62});
        t.append(fridge);
    }
    return t;
}

QList<Index> makeIndexes()
{
    // An index left at since 0 is created on the oldest form, before any step has run, so it may
    // name only columns whose since is 0.
    auto ix = [](const char *name, const char *table, QStringList cols, bool unique = false, int since = 0) {
        return Index{QString::fromLatin1(name), QString::fromLatin1(table), std::move(cols), unique, since};
    };
    const QString date = QStringLiteral("Date"), serial = QStringLiteral("SerialNumber"), in = QStringLiteral("InID");
    const QString cancel = QStringLiteral("Cancel"), amount = QStringLiteral("Amount"), price = QStringLiteral("UnitPrice");
    // Index names are shared by the whole database in SQLite, not kept per table, so short ones
    // such as POID and GroupID can be used only once. AddMissingIndexes compares names alone: an
    // index whose columns change needs a new name to reach existing files.
    return {
        // Created by the upgrade steps.
        ix("StoreCode", "TB_PRODUCT_IN", {QStringLiteral("StoreCode")}, true, 62),
        ix("POID", "TB_PURCHASEORDER_ITEM", {QStringLiteral("POID")}, false, 68),
        ix("TB_PURCHASEORDER_ITEM_ProductID", "TB_PURCHASEORDER_ITEM", {QStringLiteral("ProductID")}, false, 68),
        ix("GroupID", "TB_GROUP_ITEM", {QStringLiteral("GroupID")}, false, 68),
        ix("TB_GROUP_ITEM_ProductID", "TB_GROUP_ITEM", {QStringLiteral("ProductID")}, false, 68),
        // Look-ups of the lists, reports and bookings over years of movements.
        ix("TB_PRODUCT_IN_Date", "TB_PRODUCT_IN", {date}),
        ix("TB_PRODUCT_IN_ProductID", "TB_PRODUCT_IN", {QStringLiteral("ProductID")}),
        ix("TB_PRODUCT_IN_SupplierID", "TB_PRODUCT_IN", {QStringLiteral("SupplierID")}),
        ix("TB_PRODUCT_IN_SerialNumber", "TB_PRODUCT_IN", {serial}),
        // The label windows' note and invoice lists read these alone, never the rows.
        ix("TB_PRODUCT_IN_InvoiceNumber", "TB_PRODUCT_IN", {QStringLiteral("InvoiceNumber"), date}),
        ix("TB_PRODUCT_IN_SerialNumber_Date", "TB_PRODUCT_IN", {serial, date, cancel}),
        ix("TB_PRODUCT_IN_ExpDate", "TB_PRODUCT_IN", {QStringLiteral("ExpDate")}),
        // The ledger's sums over years of movements read these narrow pages instead of the rows:
        // stock-in per reagent, and the stock-outs of each stock-in row.
        ix("TB_PRODUCT_IN_ProductID_Amounts", "TB_PRODUCT_IN", {QStringLiteral("ProductID"), cancel, date, amount, price}),
        ix("TB_PRODUCT_OUT_InID", "TB_PRODUCT_OUT", {in}),
        ix("TB_PRODUCT_OUT_Date", "TB_PRODUCT_OUT", {date}),
        ix("TB_PRODUCT_OUT_InID_Amounts", "TB_PRODUCT_OUT", {in, cancel, date, amount, price}),
        ix("TB_PRODUCT_OUT_SerialNumber", "TB_PRODUCT_OUT", {serial}),
        ix("TB_PRODUCT_SCRAP_InID", "TB_PRODUCT_SCRAP", {in}),
        ix("TB_PRODUCT_SCRAP_Date", "TB_PRODUCT_SCRAP", {date}),
        ix("TB_PRODUCT_SCRAP_SerialNumber", "TB_PRODUCT_SCRAP", {serial}),
        ix("TB_INVENTORY_InID", "TB_INVENTORY", {in}),
        ix("TB_PRODUCT_Barcode", "TB_PRODUCT", {QStringLiteral("Barcode")}),
        ix("TB_PRODUCT_Code", "TB_PRODUCT", {QStringLiteral("Code")}),
        ix("TB_FRIDGE_TEMPERATURE_FridgeID_EnterDate", "TB_FRIDGE_TEMPERATURE",
           {QStringLiteral("FridgeID"), QStringLiteral("EnterDate")}),
    };
}

// The two order tables of the oldest form; the step for version 68 drops both.
QList<Table> legacyTables()
{
    // TB_TRANSACTION is in no other list, so table() and column() do not find it, and the steps
    // that change it write their SQL out by hand.
    return {{QStringLiteral("TB_PURCHASEORDER"),
             {{QStringLiteral("POID"), RecordNo},
              {QStringLiteral("PONumber"), text(100)},
              {QStringLiteral("PODate"), Date},
              {QStringLiteral("UserID"), Long}}},
            {QStringLiteral("TB_TRANSACTION"),
             {{QStringLiteral("TransactionID"), RecordNo},
              {QStringLiteral("POID"), Long},
              {QStringLiteral("ProductID"), Long},
              {QStringLiteral("Supplier"), Text},
              {QStringLiteral("Amount"), Number},
              {QStringLiteral("UnitPrice"), Number},
              {QStringLiteral("Money"), Number},
              {QStringLiteral("OutDays"), Text},
              {QStringLiteral("InventoryAmount"), Number},
              {QStringLiteral("HaveInAmount"), Number},
              {QStringLiteral("LastInDate"), Date},
              {QStringLiteral("InAmount"), Number}}}};
}

QString quoted(const QString &name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the name early.
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

const Table &table(const QString &name)
{
    // The reference points into the list kept by StockTables, which lives as long as the program.
    // The name must match in case.
    for (const Table &t : StockTables())
        if (t.name == name)
            return t;
    throw AppError(3078, QStringLiteral("The table '%1' does not exist.").arg(name));
}

const Column &column(const QString &tableName, const QString &name)
{
    // A misspelt name in a step ends here with an error, before any SQL for that column is sent.
    for (const Column &c : table(tableName).columns)
        if (c.name == name)
            return c;
    throw AppError(3265, QStringLiteral("No column '%1' in '%2'.").arg(name, tableName));
}

QString columnSql(const Column &c) { return quoted(c.name) + QLatin1Char(' ') + c.declaration; }

// The table with the columns present at the given step (0: the oldest form, 80: every column).
void createTable(db::Connection &c, const Table &t, int step)
{
    // The steps pass 80, above every since in the lists, because a table made by a step is made
    // whole. CreateStockSchema passes 0 for the oldest form, which leaves out later columns such
    // as NoPrintBCD.
    QStringList cols;
    for (const Column &col : t.columns)
        if (col.since <= step)
            cols.append(columnSql(col));
    c.executeNative(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), cols.join(QStringLiteral(", "))));
}

QString indexSql(const Index &ix, bool ifNotExists = false)
{
    QStringList cols;
    for (const QString &col : ix.columns)
        cols.append(quoted(col));
    // Without IF NOT EXISTS an index already there is an error, which suits a new file or a step
    // that must be the first to make it. AddMissingIndexes and step 68 ask for the clause, since
    // their files may hold some of the indexes.
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
             ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), quoted(ix.name), quoted(ix.table),
             cols.join(QStringLiteral(", ")));
}

void createIndex(db::Connection &c, const QString &name)
{
    // Steps name an index rather than repeat its columns, so new and upgraded files get the same
    // definition.
    for (const Index &ix : StockIndexes())
        if (ix.name == name) {
            c.executeNative(indexSql(ix));
            return;
        }
    throw AppError(3265, QStringLiteral("No index '%1'.").arg(name));
}

// ALTER TABLE appends, so the columns keep the order of the current form.
void addColumns(db::Connection &c, const QString &tableName, const QStringList &names)
{
    // One statement for each column, as SQLite adds a single column at a time. Adding one that is
    // already there fails, so a step must not run twice.
    for (const QString &n : names)
        c.executeNative(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(tableName), columnSql(column(tableName, n))));
}

void addHumidity(db::Connection &c)
{
    // The names are looked up in the table list by addColumns, so the types are written only
    // there.
    QStringList names{QStringLiteral("HumidityUnit")};
    for (int i = 1; i <= 12; ++i)
        names.append(QStringLiteral("H%1").arg(i));
    addColumns(c, QStringLiteral("TB_FRIDGE_TEMPERATURE"), names);
}

using ColumnTest = std::function<bool(const QString &, const QString &)>;

// Runs the steps for versions first..last (60..68) in order; the step for version N holds what a
// file of version N lacks.
void runSteps(db::Connection &c, int first, int last, const ColumnTest &columnExists)
{
    // No transaction is opened here: the caller holds one, so a failing step undoes those before
    // it. The version is written by step 68 alone, so an upgrade must run through to it. With
    // first above last nothing runs. Steps using & to join texts or Left and Right are in Jet's
    // dialect and go through execute; the rest is SQLite's own SQL for executeNative.
    const QString product = QStringLiteral("TB_PRODUCT"), in = QStringLiteral("TB_PRODUCT_IN");
    for (int step = first; step <= last; ++step) {
        switch (step) {
        case 60: addColumns(c, in, {QStringLiteral("CheckIn")}); break;
        // A rights text of 30 characters becomes 31: the first four, the new '1' as the fifth,
        // then the last 26.
        case 61:
            // Grants the new right 5 (label printing). Jet's Left/Right give the whole text when it
            // is shorter; a Null rights string stays Null rather than becoming a grant.
            c.execute(QStringLiteral("UPDATE TB_USER SET UserRight = Left(UserRight, 4) & '1' & Right(UserRight, 26) "
                                     "WHERE UserRight IS NOT NULL AND UserRight <> ''"));
            addColumns(c, product, {QStringLiteral("NoPrintBCD")});
            break;
        case 62:
            // The column must be there before its index. The unique index can be built on a table
            // full of rows because the new column is Null in all of them, and SQLite lets Nulls
            // repeat.
            createTable(c, table(QStringLiteral("TB_STORECODE")), 80);
            addColumns(c, in, {QStringLiteral("StoreCode")});
            createIndex(c, QStringLiteral("StoreCode"));
            addHumidity(c);
            break;
        case 63:
            // When the run started at 62 or earlier, step 62 has just added these columns and
            // adding them again would fail. A file that starts at 63 may lack them. The test has
            // to read the connection being changed, so each caller passes its own.
            if (!columnExists(QStringLiteral("TB_FRIDGE_TEMPERATURE"), QStringLiteral("HumidityUnit")))
                addHumidity(c);
            break;
        case 64:
            addColumns(c, product, {QStringLiteral("TenderCode")});
            // Written out because TB_TRANSACTION is not in the table list, where addColumns would
            // look for the column.
            c.executeNative(QStringLiteral("ALTER TABLE TB_TRANSACTION ADD COLUMN TenderCode ") + text(100));
            addColumns(c, in, {QStringLiteral("ArrivalTemp"), QStringLiteral("AmbientTemp")});
            break;
        case 65:
            addColumns(c, product, {QStringLiteral("Methodology"), QStringLiteral("ImportCode")});
            // This index is in no list: step 66 drops it again. A file created as version 66 has
            // taken step 65 and so holds it, which gives step 66 something to drop.
            c.executeNative(QStringLiteral("CREATE UNIQUE INDEX ImportCode ON TB_PRODUCT (ImportCode)"));
            break;
        case 66: c.executeNative(QStringLiteral("DROP INDEX ImportCode")); break;
        case 67: addColumns(c, in, {QStringLiteral("Appearance"), QStringLiteral("Packing")}); break;
        case 68:
            // The old order tables go first, since the new TB_PURCHASEORDER takes the name of one
            // of them. Their rows go with them; none are carried over. Each new table is then
            // created before its indexes.
            c.executeNative(QStringLiteral("DROP TABLE TB_TRANSACTION"));
            c.executeNative(QStringLiteral("DROP TABLE TB_PURCHASEORDER"));
            createTable(c, table(QStringLiteral("TB_PURCHASEORDER")), 80);
            createTable(c, table(QStringLiteral("TB_PURCHASEORDER_ITEM")), 80);
            createIndex(c, QStringLiteral("POID"));
            createIndex(c, QStringLiteral("TB_PURCHASEORDER_ITEM_ProductID"));
            createTable(c, table(QStringLiteral("TB_GROUP")), 80);
            createTable(c, table(QStringLiteral("TB_GROUP_ITEM")), 80);
            createIndex(c, QStringLiteral("GroupID"));
            createIndex(c, QStringLiteral("TB_GROUP_ITEM_ProductID"));
            // A user without any right (Null or "") gains none.
            c.execute(QStringLiteral("UPDATE TB_USER SET UserRight = UserRight & '1111' "
                                     "WHERE UserRight IS NOT NULL AND UserRight <> ''"));
            // A file made elsewhere may lack the look-up indexes; every upgraded file gets them.
            for (const Index &ix : StockIndexes())
                if (ix.since == 0)
                    c.executeNative(indexSql(ix, true));
            // Written after all other changes and in the same transaction, so the new version
            // stands only on a file that has taken every step.
            c.execute(QStringLiteral("UPDATE DB_VERSION SET Ver = '80'"));
            break;
        default: break;
        }
    }
}

// "60".."68" exactly (no blanks, no other digits); 0 for any other text.
int knownVersion(const QString &version)
{
    // Compared as text, so "068" or " 68" is not taken for 68. The current version is outside this
    // range, and CreateStockSchema and UpgradeDatabase test for it first.
    for (int v = 60; v <= 68; ++v)
        if (version == QString::number(v))
            return v;
    return 0;
}

} // namespace

const QList<Table> &StockTables()
{
    // Built once, on the first call. The list uses the type constants at the top of the file, so
    // it must not be asked for by another file's static initialiser, which may run before they are
    // set.
    static const QList<Table> tables = makeTables();
    return tables;
}

const QList<Index> &StockIndexes()
{
    // Built once like the tables; createIndex, AddMissingIndexes and the steps all read this one
    // list.
    static const QList<Index> indexes = makeIndexes();
    return indexes;
}

void AddMissingIndexes(db::Connection &c)
{
    // Indexes added after a file was made; the names are read first so a file that has them all
    // takes no write lock.
    QSet<QString> present;
    // SQLite ignores case in index names, so both sides are compared in lower case. The names of
    // its automatic indexes come along too and match nothing in the list.
    for (const QVariantList &r :
         c.queryNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")).rows)
        present.insert(r.value(0).toString().toLower());
    // Kept in the order of the list, which is the order they are built in.
    QList<Index> missing;
    for (const Index &ix : StockIndexes())
        if (!present.contains(ix.name.toLower()))
            missing.append(ix);
    if (missing.isEmpty())
        return;
    // Building them on a large file takes a while; if another workstation holds the file, the
    // next start tries again rather than failing this one.
    try {
        // All the missing indexes are built or none. IF NOT EXISTS covers one that another
        // workstation made after the names were read. An error leaves the block without a commit
        // and is not passed on, so the start goes ahead with the indexes the file had.
        db::Transaction tx(c);
        for (const Index &ix : missing)
            c.executeNative(indexSql(ix, true));
        tx.commit();
    } catch (const std::exception &) {
    }
}

} // namespace schema

void CreateStockSchema(db::Connection &c, const QString &version)
{
    using namespace schema;
    // The current form needs no steps. The tables all come first, as an index can only be made on
    // a table that exists.
    if (version == QLatin1String(CurrentVersion)) {
        for (const Table &t : StockTables())
            createTable(c, t, 80);
        for (const Index &ix : StockIndexes())
            c.executeNative(indexSql(ix));
    } else {
        // An unknown version is refused before anything has been created.
        const int v = knownVersion(version);
        if (v == 0)
            throw AppError(5, QStringLiteral("Unknown schema version '%1'.").arg(version));
        // Both tests matter: whole tables of later steps are skipped here, and createTable with
        // step 0 leaves the later columns out of the others.
        for (const Table &t : StockTables())
            if (t.since == 0)
                createTable(c, t, 0);
        for (const Table &t : legacyTables())
            createTable(c, t, 0);
        for (const Index &ix : StockIndexes())
            if (ix.since == 0)
                c.executeNative(indexSql(ix));
        // Step N holds what version N lacks, so the run ends one before it: version 64 takes steps
        // 60 to 63, and version 60 takes none. Step 68 never runs here. The columns are read from
        // c itself, which need not be the connection ColumnExists uses.
        runSteps(c, 60, v - 1, [&c](const QString &t, const QString &col) {
            return c.columnNames(t).contains(col, Qt::CaseInsensitive);
        });
    }
    // The version table is empty until now; none of the steps 60 to 67 reads or writes it. The row
    // holds the text as the caller gave it.
    c.execute(QStringLiteral("INSERT INTO DB_VERSION (Ver) VALUES (?)"), {version});
}

void CreateStockDatabase(const QString &path, const QString &password, const QString &version)
{
    // The connection is declared before the transaction, so on an error the transaction ends
    // first, while its connection is still open.
    auto c = db::Connection::create(path, password);
    db::Transaction tx(*c);
    CreateStockSchema(*c, version);
    tx.commit();
}

bool ColumnExists(const QString &table, const QString &column)
{
    // The shared recordset is closed and filled anew, so a caller must not be in the middle of
    // reading it. The question goes to the stock connection, so that must be the file meant.
    Recordset &rs = SharedRecordset();
    rs.Close();
    rs.Open(StockConnection().queryNative(QStringLiteral("PRAGMA table_info(%1)").arg(schema::quoted(table))));
    bool found = false;
    // table_info gives one row for each column, with the name in field 1. Case is ignored, as
    // SQLite does for column names, and the loop ends at the first match.
    for (rs.MoveFirst(); !rs.Eof() && !found; rs.MoveNext())
        found = rs.Fields(1).toString().compare(column, Qt::CaseInsensitive) == 0;
    rs.Close();
    return found;
}

namespace {
std::function<void(const std::exception &)> &FailureNotice()
{
    // A static inside the function exists from its first use, so a notice can be set at any time
    // in the start-up. Until then it is empty and a failure is not announced.
    static std::function<void(const std::exception &)> notice;
    return notice;
}
} // namespace

void SetUpgradeFailureNotice(std::function<void(const std::exception &)> notice)
{
    // Replaces the notice set before; an empty function turns it off.
    FailureNotice() = std::move(notice);
}

bool UpgradeDatabase()
{
    try {
        // This first look is made outside the transaction, so a start on a current file does not
        // begin the upgrade.
        Recordset &rs = OpenRecordset(QStringLiteral("Select * From DB_VERSION"));
        rs.MoveFirst();
        const QVariant ver = rs.Fields(0); // no row: "either BOF or EOF"
        rs.Close();
        // A Null version is an error and not an unknown version: it goes to the handler below,
        // which gives the notice and returns false.
        if (!ver.isValid())
            throw AppError(94, QStringLiteral("Invalid use of Null"));
        // Creating the missing indexes cannot make this start fail once they are being built, but
        // an error while opening the file or reading the index names still ends in the handler
        // below.
        if (ver.toString() == QLatin1String(schema::CurrentVersion)) {
            OpenDB();
            schema::AddMissingIndexes(StockConnection());
            return true;
        }
        if (schema::knownVersion(ver.toString()) == 0)
            return true; // a version nothing is known of: left alone, no write lock taken

        OpenDB();
        db::Connection &c = StockConnection();
        db::Transaction tx(c);
        // Another workstation starting at the same moment may have upgraded the file since it was
        // read: read the version again under the write lock.
        const db::ResultSet again = c.query(QStringLiteral("Select * From DB_VERSION"));
        // The version is 0 if the row is gone or if another workstation has finished the upgrade,
        // as the current version is not one of 60 to 68. Then no step runs and the commit below
        // closes an unchanged transaction.
        const int from = again.rows.isEmpty() ? 0 : schema::knownVersion(again.rows.first().value(0).toString());
        // The run always goes to 68, the step that records the new version. A file of version 65
        // takes 65, 66, 67 and 68. ColumnExists fits here because c is the stock connection it
        // reads.
        if (from != 0)
            schema::runSteps(c, from, 68, ColumnExists);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction has been rolled back by now; the file keeps its old version and schema.
        if (FailureNotice())
            FailureNotice()(e);
        // Closed after the notice has been given. False means an error stopped the start; a
        // version left alone as unknown returns true.
        CloseAll();
        return false;
    }
}
