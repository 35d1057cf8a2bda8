#pragma once
// The checks of a stock-in line, in the order the save runs them.
#include "movements/line_check.h"
#include "platform/scan_pace.h"

#include <QDate>

struct StockInFields {
    QDate Date;            // DTPrq(1)
    QString SerialNumber;  // CmbField(2)
    QString Supplier;      // 3, empty unless it names the supplier picked
    QString InvoiceNumber; // 4
    QString Product;       // 5
    QString Lot;           // 6
    QDate ExpDate;         // DTPrq(7); invalid while the picker holds no date
    QString Amount;        // 8
    QString Price;         // 9
    QString Location;      // 10
    QString LoadedPrice;   // 9 as the reagent's last stock-in filled it: unchanged, it passes
    QString SupplierTyped; // 3 as it stands: a scan refused there may have stayed in it
    platform::ScanSource SupplierFrom = {}; // the fields of 3 and 10
    platform::ScanSource LocationFrom = {};
};

struct StockInContext {
    QDate StartDate;
    int ExpMinDays = 60;
    bool StoreCodeScheme = false; // "BarCodeKind" 0
};

// The first check from `from` on that stops the save; a passed result carries the rewritten
// amount and price. The two questions (year, expiry margin) go on when answered No.
LineCheck CheckStockInLine(const StockInFields &fields, const StockInContext &context, int from = 1);

constexpr int MaxStoreCodeUnits = 200;
