// Stock movements on ten years of data: about 1,000,000 movement rows, 3,000 reagents, 30,000 lots.
// Each operation is timed as the median of repeated runs.
// Run: bench_stock
#include "core/app_state.h"
#include "core/data_access.h"
#include "core/jet_dialect.h"
#include "core/user_state.h"
#include "stockin/note_numbers.h"
#include "stockin/stock_in_booking.h"
#include "stockin/stock_in_list.h"
#include "tests/support/fixture.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The stock-in rows step through the products by (i * 7) % 3000 + 1, which reaches each of them
// and gives each 150 rows.
constexpr int Products = 3000;
constexpr int InRows = 450000;
constexpr int OutRows = 500000;
constexpr int ScrapRows = 50000;
// These are the last stock-in rows, InID 420001 to 450000. Only they are considered for
// TB_INVENTORY, while stock-outs and scraps draw on the first 420,000.
constexpr int Lots = 30000;

// Rows made by the engine itself, in one transaction.
void fill(db::Connection &c)
{
    db::Transaction tx(c);
    // Yields i from 1 up to the number given. Each INSERT text is appended to it, hence the space
    // at the end.
    const QString seq = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    c.executeNative(QStringLiteral("INSERT INTO DB_VERSION VALUES ('80')"));
    c.executeNative(QStringLiteral("INSERT INTO TB_USER (UserID, UserName, SuperUser) VALUES (1, 'admin', 1), (2, 'clerk', 0)"));
    c.executeNative(QStringLiteral("INSERT INTO TB_MANUFACTURER (ManufacturerID, Code, Manufacturer) VALUES (1, 'M', 'Maker')"));
    c.executeNative(QStringLiteral("INSERT INTO TB_SUPPLIER (SupplierID, Code, Supplier) VALUES (1, 'S', 'Supplier')"));
    // arg is applied to seq alone, before the texts are joined: in the SQL it would take the start
    // of '%010d' for place marker 1. The barcodes have 13 digits, so product 17 gets
    // 6900000000017; every third product has a minimum level.
    c.executeNative(seq.arg(Products) + QStringLiteral(
        "INSERT INTO TB_PRODUCT (ProductID, Code, Barcode, ProductName, Unit, ManufacturerID, Category, MinLevel, Discontinued) "
        "SELECT i, 'C' || i, '690' || printf('%010d', i), 'Reagent ' || i, 'box', 1, 'Cat' || (i % 12), "
        "CASE WHEN i % 3 = 0 THEN 5 ELSE NULL END, 0 FROM n"));
    // Stock-in rows over ten years; one in three carries a store code.
    c.executeNative(seq.arg(InRows) + QStringLiteral(
        "INSERT INTO TB_PRODUCT_IN (InID, Date, SerialNumber, SupplierID, InvoiceNumber, ProductID, Lot, ExpDate, Amount, "
        "UnitPrice, Location, UserID, EnterTime, Cancel, StoreCode) "
        "SELECT i, date('2014-01-01', '+' || (i * 3650 / %1) || ' days') || ' 00:00:00', "
        "strftime('%Y%m%d', date('2014-01-01', '+' || (i * 3650 / %1) || ' days')) || printf('%03d', i % 20 + 1), 1, "
        "'FP' || i, (i * 7) % %2 + 1, 'L' || i, date('2014-01-01', '+' || (i * 3650 / %1 + 400) || ' days') || ' 00:00:00', "
        "CASE WHEN i % 3 = 0 THEN 1 ELSE 10 END, 12.5, 'F1', 1 + i % 2, "
        "date('2014-01-01', '+' || (i * 3650 / %1) || ' days') || ' 09:00:00', CASE WHEN i % 97 = 0 THEN 1 ELSE 0 END, "
        "CASE WHEN i % 3 = 0 THEN strftime('%y%m%d', date('2014-01-01', '+' || (i * 3650 / %1) || ' days')) || "
        "printf('%07d', i) ELSE NULL END FROM n").arg(InRows).arg(Products));
    // Integer division spreads the rows over the days, about 137 a day in 20 notes. Row 1 falls on
    // 2014-01-01, gets note 20140101002 and issues from InID 1 * 9 % 420000 + 1 = 10.
    c.executeNative(seq.arg(OutRows) + QStringLiteral(
        "INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, InID, UserID, "
        "EnterTime, Cancel) SELECT i, date('2014-01-01', '+' || (i * 3650 / %1) || ' days') || ' 00:00:00', "
        "strftime('%Y%m%d', date('2014-01-01', '+' || (i * 3650 / %1) || ' days')) || printf('%03d', i % 20 + 1), 'Dept', "
        "'Person', 1, 12.5, (i * 9) % %2 + 1, 1 + i % 2, date('2014-01-01', '+' || (i * 3650 / %1) || ' days') || "
        "' 10:00:00', 0 FROM n").arg(OutRows).arg(InRows - Lots));
    // Same scheme with fewer rows: about 14 a day in 5 notes. Row 1 scraps from InID 12.
    c.executeNative(seq.arg(ScrapRows) + QStringLiteral(
        "INSERT INTO TB_PRODUCT_SCRAP (ScrapID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, ScarpCause, InID, "
        "UserID, EnterTime, Cancel) SELECT i, date('2014-01-01', '+' || (i * 3650 / %1) || ' days') || ' 00:00:00', "
        "strftime('%Y%m%d', date('2014-01-01', '+' || (i * 3650 / %1) || ' days')) || printf('%03d', i % 5 + 1), 'Dept', "
        "'Person', 1, 12.5, 'expired', (i * 11) % %2 + 1, 1, date('2014-01-01', '+' || (i * 3650 / %1) || ' days') || "
        "' 11:00:00', 0 FROM n").arg(ScrapRows).arg(InRows - Lots));
    // The newest lots are in stock.
    c.executeNative(seq.arg(Lots) + QStringLiteral(
        "INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) SELECT i, CASE WHEN (%1 + i) % 3 = 0 THEN 1 ELSE 7.5 END, %1 + i "
        "FROM n WHERE (%1 + i) % 97 <> 0").arg(InRows - Lots));
    tx.commit();
}

struct Timing {
    // Only the pointer is kept until the table is printed, so the name must live that long; string
    // literals do.
    const char *what;
    double medianMs;
    double target;
};
std::vector<Timing> g_results;

// Needs at least one run. No warm-up run is left out: the first, slower one counts as well, and
// the median keeps it from weighing much.
void time(const char *what, double targetMs, int runs, const std::function<void()> &op)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        op();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 15 runs this is the middle value, index 7; with 30 it is index 15, the upper of the two
    // middle ones.
    g_results.push_back({what, ms[ms.size() / 2], targetMs});
}

// Every line goes into the first note of the start day and books product 17, so the note grows
// with each run.
StockInLine stockInLine(bool storeCodes, int amount)
{
    StockInLine l;
    l.Date = AppState().StartDate;
    l.SerialNumber = NoteNumberText(FirstNoteNumber(AppState().StartDate));
    l.SupplierID = 1;
    l.InvoiceNumber = QStringLiteral("FP-B");
    l.ProductID = 17;
    l.Lot = QStringLiteral("LB");
    l.ExpDate = AppState().StartDate.addYears(1);
    l.Amount = amount;
    l.UnitPrice = 3.5;
    l.UserID = 1;
    l.CheckIn = QStringLiteral("ok");
    l.StoreCodeScheme = storeCodes;
    return l;
}

} // namespace

// Needs StartDate and the current user, which main sets after filling the database. The order
// matters as well: the note numbers are timed before the bookings add rows for that day.
void runStockInBenchmarks()
{
    const QDate day = AppState().StartDate;
    time("GetSN, stock-in table", 5, 50, [&] { GetSN(MovementTable::In, false, day, 0); });
    time("GetSN, stock-out table, new number", 5, 50, [&] { GetSN(MovementTable::Out, true, day, 0); });
    time("GetPreSupplier", 5, 50, [] { GetPreSupplier(); });
    // A single small insert with its commit shows what the disk alone costs, a measure for the
    // booking times below.
    time("commit of one inserted row (the disk's floor)", 0, 30, [] {
        db::Transaction tx(StockConnection());
        StockConnection().executeNative(QStringLiteral("INSERT INTO TB_UNIT (Code) VALUES ('x')"));
        tx.commit();
    });
    // A failed booking ends the program, since the time of a refused line would look like a good
    // result.
    time("stock-in line, barcode scheme", 10, 30, [] {
        if (!BookStockInLine(stockInLine(false, 4), AppState().StartDate).Ok)
            qFatal("booking failed");
    });
    time("stock-in line, 200 store-code units", 50, 15, [] {
        if (!BookStockInLine(stockInLine(true, 200), AppState().StartDate).Ok)
            qFatal("booking failed");
    });
    // The number is the day 2023-06-15 followed by note 005, as the filling builds them. About 123
    // stock-in rows a day over 20 notes give the six lines. It does not fit in 32 bits, hence the
    // suffix.
    time("current stock-in note listing (a note of 6 lines)", 50, 30, [] { ListLastIn(20230615005LL); });
}

void runStockOutBenchmarks();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempProgram program;
    program.makeStockOfVersion(QStringLiteral("80"));
    {
        QElapsedTimer t;
        t.start();
        auto c = db::Connection::open(AppState().DatabasePath, TempProgram::password());
        fill(*c);
        std::printf("filled %d movement rows in %lld ms\n", InRows + OutRows + ScrapRows, static_cast<long long>(t.elapsed()));
    }
    // The filled rows end on 2023-12-30, so this day starts without any notes of its own.
    AppState().StartDate = QDate(2024, 1, 5);
    CurrentUser().UserID = 1;
    CurrentUser().SuperUser = true;
    if (argc > 1) {
        // bench_stock "<statement>": the engine's plan for a Jet statement on the filled database
        const db::ResultSet rs = StockConnection().queryNative(
            QStringLiteral("EXPLAIN QUERY PLAN ") + db::TranslateJet(QString::fromUtf8(argv[1])));
        // Column 3 of SQLite's query plan rows holds the readable description of the step.
        for (const QVariantList &r : rs.rows)
            std::printf("%s\n", qPrintable(r.value(3).toString()));
        // Returns before any benchmark runs; the database has been filled all the same, so the
        // plan is made on the full tables.
        return 0;
    }
    runStockInBenchmarks();
    runStockOutBenchmarks();
    std::printf("%-52s %10s %10s\n", "operation", "median ms", "target ms");
    for (const Timing &r : g_results)
        std::printf("%-52s %10.2f %10.0f%s\n", r.what, r.medianMs, r.target, r.medianMs > r.target ? "  OVER" : "");
    return 0;
}

void runStockOutBenchmarks() {}
