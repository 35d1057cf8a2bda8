/*
 * Gives every test a stock database of its own, cheaply: a template with the reference rows is
 * built on first use, and each fixture copies its files into its own folder. The constructor then
 * points the process-wide records (AppState, the dialog seam, the clock, CurrentUser) at that
 * copy, so the order of its steps matters. The helpers that write and read rows open a fresh
 * connection for each statement on whatever AppState().DatabasePath names at that moment. Ids for
 * added rows are worked out from the table's current maximum, while the purchase orders use fixed
 * ids that tests can name.
 */
#include "tests/support/stock_fixture.h"

#include "db/app_state.h"
#include "db/data_access.h"
#include "core/settings.h"
#include "core/user_state.h"
#include "platform/clock.h"

#include <QFile>
#include <memory>

namespace {
// The files are made once per test program and copied for every fixture: making keyed files costs
// a key derivation each, a copy keeps the salt and so the cached key.
const TempProgram &templateProgram()
{
    // A function-local static, so the lambda runs on the first call only and the template stays
    // alive until the program exits; later fixtures still need its files as their copy source.
    static std::unique_ptr<TempProgram> t = [] {
        auto p = std::make_unique<TempProgram>();
        p->makeRealTexts();
        p->makeConfig();
        // The rows depend on each other. Product 3 names manufacturer 99, which has no row. Lots 2
        // and 3 are one note of two single units, whose store codes are the date 240104, the
        // counters 100123 and 100124, and a check digit; the TB_STORECODE counter therefore stands
        // at 100124, the last one used.
        p->makeStockOfVersion(
            QStringLiteral("80"),
            {
                QStringLiteral("INSERT INTO DB_VERSION VALUES ('80')"),
                QStringLiteral("INSERT INTO TB_USER (UserID, UserName, PassWord, UserRight, SuperUser) VALUES "
                               "(1, '管理员', '', '1111111111111111111111111111111', 1), (2, '李四', '', '11111', 0)"),
                QStringLiteral("INSERT INTO TB_MANUFACTURER (ManufacturerID, Code, Manufacturer) VALUES (1, 'SLSW', '示例生物')"),
                QStringLiteral("INSERT INTO TB_SUPPLIER (SupplierID, Code, Supplier) VALUES (1, 'SLGY', '示例供应商'), "
                               "(2, 'YLGY', '样例供应商')"),
                QStringLiteral(
                    "INSERT INTO TB_PRODUCT (ProductID, Code, Barcode, ProductName, Specifications, Unit, ManufacturerID, "
                    "Category, MinLevel, Discontinued) VALUES "
                    "(1, 'PTTCDSJH', '6901234567892', '葡萄糖测定试剂盒', '2×50ml', '盒', 1, '生化', 5, 0), "
                    "(2, 'ZDGC', '6901234567809', '总胆固醇', '4×20ml', '盒', 1, '生化', NULL, 1), "
                    "(3, 'DFM', '6905555555550', 'α-淀粉酶', '1×20ml', '瓶', 99, '生化', 2, 0), "
                    "(4, 'NS', '6907654321001', '尿素', '2×60ml', '盒', 1, '免疫', NULL, 0)"),
                QStringLiteral("INSERT INTO TB_DEPARTMENT (DepartmentID, Code, Department) VALUES (1, 'SHZ', '生化组'), "
                               "(2, 'MYZ', '免疫组'), (3, 'LJZ', '临检组')"),
                QStringLiteral("INSERT INTO TB_HANDLING (HandlingID, Code, Handling) VALUES (1, 'ZS', '张三'), (2, 'LS', '李四')"),
                QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, Date, SerialNumber, SupplierID, InvoiceNumber, ProductID, Lot, "
                               "ExpDate, Amount, UnitPrice, Location, UserID, EnterTime, Cancel, StoreCode) VALUES "
                               "(1, '2024-01-04 00:00:00', '20240104001', 1, 'FP001', 1, 'L2301', '2025-06-30 00:00:00', 10, "
                               "12.5, '冰箱1', 1, '2024-01-04 09:00:00', 0, NULL), "
                               "(2, '2024-01-04 00:00:00', '20240104002', 1, 'FP002', 4, 'U77', '2025-03-31 00:00:00', 1, 30, "
                               "'冰箱2', 1, '2024-01-04 09:10:00', 0, '2401041001236'), "
                               "(3, '2024-01-04 00:00:00', '20240104002', 1, 'FP002', 4, 'U77', '2025-03-31 00:00:00', 1, 30, "
                               "'冰箱2', 1, '2024-01-04 09:10:00', 0, '2401041001243')"),
                QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (1, 10, 1), (2, 1, 2), (3, 1, 3)"),
                QStringLiteral("INSERT INTO TB_STORECODE (SDate, Code) VALUES ('2024-01-04 00:00:00', 100124)"),
            });
        return p;
    }();
    return *t;
}
} // namespace

// The reference rows carry the fixed date 2024-01-04, so they are yesterday's only with the
// default start date. With another startDate the clock and AppState move, but these rows stay
// where they are.
StockFixture::StockFixture(const QDate &startDate)
{
    // This call must come before the assignments below, because on first use it overwrites the
    // same process-wide records.
    const TempProgram &t = templateProgram();
    // Making the template reset the process-wide records and installed its own seam.
    AppState().ProgramFolder = path();
    AppState().DatabasePassword = password();
    platform::setDialogs(&dialogs);
    // QFile::copy neither overwrites a file nor creates folders, so Res and Data must exist here
    // already and must not hold these files.
    for (const char *file : {"Res/Res.dat", "Res/Config.dat", "Data/Quellaro.dat"})
        QFile::copy(t.path(QLatin1String(file)), path(QLatin1String(file)));
    AppState().DatabasePath = path(QStringLiteral("Data/Quellaro.dat"));
    AppState().StartDate = startDate;
    // The clock stands still at 10:20:34 on the start date, so times the program takes from it can
    // be compared exactly.
    platform::setFixedNow(QDateTime(startDate, QTime(10, 20, 34)));
    signIn(Admin);
}

// Replaces the fixed time with a null QDateTime, so this fixture's date does not carry over to
// what runs next. AppState and CurrentUser are not reset by this body.
StockFixture::~StockFixture() { platform::setFixedNow(QDateTime()); }

// Sets the record directly without looking in TB_USER: every id other than Admin gets Clerk's name
// and no administrator flag. UserRight is left as it was, so a test that depends on rights has to
// set them itself.
void StockFixture::signIn(qint32 userId)
{
    CurrentUserRecord &u = CurrentUser();
    u.UserID = userId;
    u.UserName = userId == Admin ? QStringLiteral("管理员") : QStringLiteral("李四");
    u.SuperUser = userId == Admin;
    u.LoggedIn = true;
}

// The value -2, the default for stock, means "as much as amount"; any other negative value means
// no stock row at all. With amount 10, stock -2 adds a row of 10, stock 3 a row of 3, stock 0 a
// row of 0, and stock -1 none, as for a lot that is used up.
qint32 StockFixture::addIn(qint32 productId, double amount, const QDate &expDate, const QString &serial, double stock,
                           double price, const QDate &date, qint32 userId, const QString &storeCode)
{
    // IFNULL covers an empty table, where MAX is NULL, and gives 1. On the untouched reference
    // rows the first id is 4, and the lot number follows it as L4.
    const qint32 inId = qint32(value(QStringLiteral("SELECT IFNULL(MAX(InID), 0) + 1 FROM TB_PRODUCT_IN")).toLongLong());
    // An empty storeCode is written as NULL, not as empty text, because NULL is how the reference
    // rows mark a barcode line.
    exec(QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, Date, SerialNumber, SupplierID, InvoiceNumber, ProductID, Lot, "
                        "ExpDate, Amount, UnitPrice, Location, UserID, EnterTime, Cancel, StoreCode) VALUES "
                        "(?, ?, ?, 1, 'FP9', ?, ?, ?, ?, ?, '冰箱1', ?, ?, 0, ?)"),
         {inId, date, serial, productId, QStringLiteral("L%1").arg(inId), expDate, amount, price, userId,
          QDateTime(date, QTime(8, 0)), storeCode.isEmpty() ? QVariant() : QVariant(storeCode)});
    if (stock >= 0 || stock == -2)
        addStock(inId, stock == -2 ? amount : stock);
    return inId;
}

// Does not look for an existing row of the lot, so a second call with the same inId gives that lot
// two stock rows.
qint32 StockFixture::addStock(qint32 inId, double amount)
{
    const qint32 id = qint32(value(QStringLiteral("SELECT IFNULL(MAX(InventoryID), 0) + 1 FROM TB_INVENTORY")).toLongLong());
    exec(QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (?, ?, ?)"), {id, amount, inId});
    return id;
}

// Ids are fixed so that tests can name them, which makes this a call for once per fixture. Dates
// are counted back from AppState().StartDate.
void StockFixture::addPurchaseOrders()
{
    exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Specifications, Unit, ManufacturerID, "
                        "Category, Discontinued, TenderCode) VALUES (5, 'JG', '肌酐', '2×40ml', '盒', 1, '生化', 0, 'ZB005'), "
                        "(6, 'NSU', '尿酸', '2×30ml', '盒', 1, '生化', 0, 'ZB006')"));
    const QDate start = AppState().StartDate;
    // An order that is not approved gets NULL for both approver and check date, whatever approver
    // is passed. An approved one is checked a day after it was made: with the default start, order
    // C is dated 2023-07-09 15:30 and checked 2023-07-10 15:30.
    const auto order = [this, start](qint32 poid, int daysBack, QTime time, bool approved, QVariant approver) {
        const QDateTime date(start.addDays(-daysBack), time);
        exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID, [Check], Check_UserID, "
                            "CheckDate) VALUES (?, ?, ?, 2, ?, ?, ?)"),
             {poid, QStringLiteral("CG%1").arg(poid), date, approved, approved ? approver : QVariant(),
              approved ? QVariant(date.addDays(1)) : QVariant()});
    };
    // Ids do not follow the dates: from oldest to newest the orders are 1, 2, 4, 3, 5, so a list
    // sorted by id differs from one sorted by date.
    order(OrderD, 400, QTime(9, 0), true, 99);
    order(OrderC, 180, QTime(15, 30), true, Admin);
    order(OrderB, 5, QTime(9, 0), false, {});
    order(OrderA, 10, QTime(9, 0), true, Admin);
    order(OrderE, 3, QTime(9, 0), true, Admin);
    // The received amount is a QVariant so that {} can store NULL, nothing booked yet, as distinct
    // from a received amount of 0.
    const auto item = [this](qint32 itemId, qint32 poid, qint32 product, double amount, double price, QVariant received) {
        exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Amount, UnitPrice, HaveInAmount) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {itemId, poid, product, amount, price, received});
    };
    item(1, OrderA, Glucose, 10, 12.5, {});
    item(2, OrderA, Creatinine, 10, 20, 9);
    item(3, OrderA, UricAcid, 999, 8, 1000);
    item(5, OrderB, Glucose, 1, 12.5, {});
    item(6, OrderC, Urea, 5, 30, {});
    item(7, OrderD, Creatinine, 2, 20, {});
}

void StockFixture::execNative(const QString &sql)
{
    auto c = db::Connection::open(AppState().DatabasePath, password());
    c->executeNative(sql);
}

// The trigger is stored in the database file, so it acts on the program's connections too.
// RAISE(ABORT) undoes only the failing statement and leaves earlier ones of the same transaction
// pending, so the caller has to roll those back. Its name contains the item id: several items can
// fail side by side, but a second call for the same item is an error.
void StockFixture::failItemUpdate(qint32 itemId)
{
    execNative(QStringLiteral("CREATE TRIGGER fail_item_%1 BEFORE UPDATE ON TB_PURCHASEORDER_ITEM WHEN "
                              "NEW.ItemID=%1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                   .arg(itemId));
}

db::ResultSet StockFixture::rows(const QString &sql, const QVariantList &params)
{
    auto c = db::Connection::open(AppState().DatabasePath, password());
    return c->query(sql, params);
}

// A null QVariant stands both for no row and for a NULL in the first column; use count() or rows()
// where a test must tell them apart.
QVariant StockFixture::value(const QString &sql, const QVariantList &params)
{
    const db::ResultSet rs = rows(sql, params);
    return rs.rows.isEmpty() ? QVariant() : rs.rows.first().value(0);
}

// The condition is given without the word WHERE, and its values go into params:
// count("TB_INVENTORY", "InID=?", {2}) gives 1 on the reference rows. Table and condition become
// part of the SQL text.
qint64 StockFixture::count(const QString &table, const QString &where, const QVariantList &params)
{
    return value(QStringLiteral("SELECT Count(*) FROM %1 %2").arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where),
                 params)
        .toLongLong();
}

void StockFixture::exec(const QString &sql, const QVariantList &params)
{
    auto c = db::Connection::open(AppState().DatabasePath, password());
    c->execute(sql, params);
}
