// What the application core offers every window: opening, ExecuteSQL, GetScalar, GetNextID, a
// durable commit, and the look-ups on the movement tables' indexes.
#include "db/app_state.h"
#include "db/data_access.h"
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

// The common filters: each must find its rows through an index, never by reading a whole table.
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
