// What the application core offers every window: opening, ExecuteSQL, GetScalar, GetNextID; the
// stock-out, scrap and lot lists; and the look-ups on the movement tables' indexes.
#include "core/app_state.h"
#include "core/data_access.h"
#include "tests/benchmarks/bench_registry.h"

#include <QFile>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// The engine keyed with the raw key, as our connection does after its first open; derived here
// once so that the baseline pays no key derivation either.
sqlite3 *openRaw()
{
    static QByteArray rawKey;
    const QString path = AppState().DatabasePath;
    if (rawKey.isEmpty()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the database file");
        const QByteArray salt = f.read(16), pw = AppState().DatabasePassword.toUtf8();
        QByteArray key(32, 0);
        PKCS5_PBKDF2_HMAC_SHA1(pw.constData(), pw.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                               salt.size(), 64000, key.size(), reinterpret_cast<unsigned char *>(key.data()));
        rawKey = "x'" + key.toHex().toUpper() + "'";
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(db, rawKey.constData(), rawKey.size()) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("engine: cannot open the database with its key");
    }
    return db;
}

// The engine doing what a call that reopens or closes the connection does: open, one statement, close.
void engineWithOpen(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = openRaw();
    try {
        bench::RunOnEngine(db, sql, params);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

QVariantList scalarParams(const QString &sql) { return {GetScalar(sql)}; }

// The stock-out and scrap lists as the stock windows and queries list them: every non-cancelled
// line joined with its lot, reagent, maker, supplier and the user who booked it.
QString movementList(const QString &table, bool scrap)
{
    QString sql = QStringLiteral(
        "SELECT MV.%1, MV.Date, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_MANUFACTURER.Manufacturer, "
        "TB_PRODUCT_IN.Lot, Format(MV.Amount,'Standard') AS Amount, TB_PRODUCT.Unit, "
        "Format(MV.UnitPrice,'Standard') AS UnitPrice, Format(MV.Amount*MV.UnitPrice,'Standard') AS [SUM], "
        "MV.SerialNumber, MV.Department, MV.Handling, TB_PRODUCT_IN.ExpDate, TB_PRODUCT.Category, "
        "TB_PRODUCT.DaysWhenUnseal, TB_PRODUCT_IN.Location, TB_USER.UserName, MV.EnterTime, TB_PRODUCT.Code, "
        "TB_PRODUCT_IN.StoreCode, TB_PRODUCT.Barcode, TB_PRODUCT.TenderCode%2 "
        "FROM TB_SUPPLIER INNER JOIN (TB_USER INNER JOIN ((TB_MANUFACTURER INNER JOIN TB_PRODUCT ON "
        "TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID) INNER JOIN (TB_PRODUCT_IN INNER JOIN MV ON "
        "TB_PRODUCT_IN.InID = MV.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_USER.UserID = "
        "MV.UserID) ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID WHERE MV.Cancel=False ")
                      .arg(scrap ? QStringLiteral("ScrapID") : QStringLiteral("OutID"),
                           scrap ? QStringLiteral(", MV.ScarpCause") : QString());
    return sql.replace(QStringLiteral("MV"), table);
}

const QString OutList = movementList(QStringLiteral("TB_PRODUCT_OUT"), false);
const QString ScrapList = movementList(QStringLiteral("TB_PRODUCT_SCRAP"), true);

// The stock on hand, lot by lot.
const QString LotList = QStringLiteral(
    "SELECT TB_INVENTORY.InventoryID, TB_PRODUCT_IN.ProductID, TB_PRODUCT.Code, TB_PRODUCT_IN.StoreCode, "
    "TB_PRODUCT.Barcode, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_PRODUCT_IN.Lot, TB_PRODUCT_IN.ExpDate, "
    "TB_MANUFACTURER.Manufacturer, Format(TB_INVENTORY.Amount,'Standard') AS Amount, TB_PRODUCT.Unit, "
    "TB_PRODUCT_IN.UnitPrice, TB_PRODUCT.Category, TB_PRODUCT_IN.Location, TB_INVENTORY.InID "
    "FROM ((TB_INVENTORY INNER JOIN TB_PRODUCT_IN ON TB_INVENTORY.InID = TB_PRODUCT_IN.InID) INNER JOIN TB_PRODUCT ON "
    "TB_PRODUCT_IN.ProductID = TB_PRODUCT.ProductID) INNER JOIN TB_MANUFACTURER ON TB_PRODUCT.ManufacturerID = "
    "TB_MANUFACTURER.ManufacturerID");

} // namespace

// Opening: our open after the first reuses the derived key, as the engine's raw-key open does.
QUELLARO_BENCHMARK(bench::Case(
    "OpenDB: close and open the stock database", [] {
        CloseStockConnection();
        OpenDB();
    },
    [](sqlite3 *) { sqlite3_close(openRaw()); }).repeat(21));

// ExecuteSQL closes and reopens the connection before its statement; GetScalar closes it after
// reading. The engine's figure includes the same open and close.
const QString SetInvoice = QStringLiteral("UPDATE TB_PRODUCT_IN SET InvoiceNumber = ? WHERE SerialNumber = ?");
// The newest stock-in note keeps the invoice number it has.
const QVariantList &invoiceParams()
{
    static const QVariantList p = [] {
        const QString sn = GetScalar(QStringLiteral("SELECT Max(SerialNumber) FROM TB_PRODUCT_IN"));
        return QVariantList{GetScalar(QStringLiteral("SELECT InvoiceNumber FROM TB_PRODUCT_IN WHERE SerialNumber = ?"), {sn}), sn};
    }();
    return p;
}
QUELLARO_BENCHMARK(bench::Case(
    "ExecuteSQL: a note's invoice number (reopens)", [] { ExecuteSQL(SetInvoice, invoiceParams()); },
    [](sqlite3 *) { engineWithOpen(SetInvoice, invoiceParams()); }));

// A durable commit of one row: what the disk allows any booking at best.
QUELLARO_BENCHMARK(bench::Case(
    "Commit of one inserted row (the disk's floor)", [] {
        db::Transaction tx(StockConnection());
        StockConnection().execute(QStringLiteral("INSERT INTO TB_FRIDGE (FridgeName) VALUES ('x')"));
        tx.commit();
    },
    [](sqlite3 *engine) {
        bench::RunOnEngine(engine, QStringLiteral("BEGIN IMMEDIATE"));
        bench::RunOnEngine(engine, QStringLiteral("INSERT INTO TB_FRIDGE (FridgeName) VALUES ('x')"));
        bench::RunOnEngine(engine, QStringLiteral("COMMIT"));
    }).repeat(21));

QUELLARO_BENCHMARK(bench::Case(
    "GetScalar: largest stock-in note number (closes)",
    [] { GetScalar(QStringLiteral("SELECT Max(TB_PRODUCT_IN.SerialNumber) FROM TB_PRODUCT_IN")); },
    [](sqlite3 *) { engineWithOpen(QStringLiteral("SELECT Max(TB_PRODUCT_IN.SerialNumber) FROM TB_PRODUCT_IN"), {}); }));

QUELLARO_BENCHMARK(bench::Case(
    "GetNextID: next stock-out record number",
    [] { GetNextID(QStringLiteral("SELECT Max(OutID) FROM TB_PRODUCT_OUT")); },
    [](sqlite3 *engine) { bench::RunOnEngine(engine, QStringLiteral("SELECT Max(OutID) FROM TB_PRODUCT_OUT")); }));

// A year of stock-out and scrap lines, and the whole stock.
QUELLARO_BENCHMARK(bench::Query("Stock-out list, one year",
                                OutList + bench::LastYear(QStringLiteral("TB_PRODUCT_OUT")) +
                                    QStringLiteral("ORDER BY TB_PRODUCT_OUT.OutID DESC"))
                       .limits(1.5, 1000)
                       .repeat(5));
QUELLARO_BENCHMARK(bench::Query("Scrap list, one year",
                                ScrapList + bench::LastYear(QStringLiteral("TB_PRODUCT_SCRAP")) +
                                    QStringLiteral("ORDER BY TB_PRODUCT_SCRAP.ScrapID DESC"))
                       .limits(1.5, 1000)
                       .repeat(5));
QUELLARO_BENCHMARK(bench::Query("Lot list, all stock",
                                LotList + QStringLiteral(" ORDER BY TB_PRODUCT.Category, TB_PRODUCT.ProductName, "
                                                         "TB_PRODUCT_IN.ExpDate"))
                       .wholeTable()
                       .limits(1.5, 1000)
                       .repeat(5));

// The common filters: each must find its rows through an index, never by reading a whole table.
QUELLARO_BENCHMARK(bench::Query("Stock-out lines of one note", OutList + QStringLiteral("AND TB_PRODUCT_OUT.SerialNumber = ? ORDER BY TB_PRODUCT_OUT.OutID DESC"),
                                [] { return scalarParams(QStringLiteral("SELECT Max(SerialNumber) FROM TB_PRODUCT_OUT")); }));
QUELLARO_BENCHMARK(bench::Query("Scrap lines of one note", ScrapList + QStringLiteral("AND TB_PRODUCT_SCRAP.SerialNumber = ? ORDER BY TB_PRODUCT_SCRAP.ScrapID DESC"),
                                [] { return scalarParams(QStringLiteral("SELECT Max(SerialNumber) FROM TB_PRODUCT_SCRAP")); }));
QUELLARO_BENCHMARK(bench::Query("Stock-out lines of one lot", QStringLiteral("SELECT * FROM TB_PRODUCT_OUT WHERE InID = ?"),
                                [] { return scalarParams(QStringLiteral("SELECT Max(InID) FROM TB_PRODUCT_OUT")); }));
QUELLARO_BENCHMARK(bench::Query("Scrap lines of one lot", QStringLiteral("SELECT * FROM TB_PRODUCT_SCRAP WHERE InID = ?"),
                                [] { return scalarParams(QStringLiteral("SELECT Max(InID) FROM TB_PRODUCT_SCRAP")); }));
QUELLARO_BENCHMARK(bench::Query("Stock row of one lot", QStringLiteral("SELECT * FROM TB_INVENTORY WHERE InID = ?"),
                                [] { return scalarParams(QStringLiteral("SELECT Max(InID) FROM TB_INVENTORY")); }));
QUELLARO_BENCHMARK(bench::Query("Stock-in of one store code", QStringLiteral("SELECT * FROM TB_PRODUCT_IN WHERE StoreCode = ?"),
                                [] { return scalarParams(QStringLiteral("SELECT Max(StoreCode) FROM TB_PRODUCT_IN")); }));
QUELLARO_BENCHMARK(bench::Query("Stock-in of one reagent, one year",
                                QStringLiteral("SELECT * FROM TB_PRODUCT_IN WHERE ProductID = ? ") +
                                    bench::LastYear(QStringLiteral("TB_PRODUCT_IN")),
                                [] {
                                    return scalarParams(QStringLiteral(
                                        "SELECT TOP 1 ProductID FROM TB_PRODUCT_IN GROUP BY ProductID ORDER BY Count(*) DESC"));
                                }));
QUELLARO_BENCHMARK(bench::Query("Stock-out of one day", QStringLiteral("SELECT * FROM TB_PRODUCT_OUT WHERE Date = #12-01-2026#")));
