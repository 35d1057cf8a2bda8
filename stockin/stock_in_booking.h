#pragma once
// The booking of one checked stock-in line, in one writing transaction: the TB_PRODUCT_IN row(s),
// their stock rows or the in-then-out TB_PRODUCT_OUT row, and the store-code counter.
#include "db/errors.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The issue that replaces the stock row when a line is issued on receipt (barcode scheme only).
struct InThenOut {
    QDate Date;
    QString SerialNumber;
    QString Department;
    QString Handling;
};

struct StockInLine {
    QDate Date;
    QString SerialNumber; // digits
    qint32 SupplierID = 0;
    QString InvoiceNumber;
    qint32 ProductID = 0;
    QString Lot;
    QDate ExpDate;
    double Amount = 0;    // as the checked field shows it (two decimals); whole units in the store-code scheme
    double UnitPrice = 0; // likewise
    QString Location;
    qint32 UserID = 0;
    // Acceptance texts, stored as typed.
    QString CheckIn;
    QString ArrivalTemp;
    QString AmbientTemp;
    QString Appearance;
    QString Packing;
    bool StoreCodeScheme = false;
    // Texts written exactly as given: no trimming, the note number not read as a number (the
    // import program's workbook rows).
    bool TextsAsGiven = false;
    // The acceptance columns are left Null (the import program's rows carry none).
    bool AcceptanceUnwritten = false;
    std::optional<InThenOut> Out; // ignored in the store-code scheme
};

struct StockInResult {
    bool Ok = false;
    qint32 FirstInID = 0;  // the line's (first) InID; set also when the booking was rolled back
    int Units = 0;         // rows written to TB_PRODUCT_IN
    // A refusal before anything was written (text number), e.g. the day's store codes used up.
    int RefusalText = 0;
    // A failure inside the transaction; everything of the line was rolled back.
    std::optional<ErrorInfo> Error;
    // The store-code counter was moved after the failure (the caller then shows text 1242).
    bool CounterJumped = false;
    // Reading the day's store-code counter failed, or moving it after the failure did: the counter
    // can no longer be trusted, so a run of several lines ends here.
    std::optional<ErrorInfo> CounterError;
};

// Statements a caller adds to the line's transaction (stock-in from orders updates its order item).
using StockInExtra = std::function<void(db::Connection &connection, qint32 firstInID)>;

// Books the line; shows nothing. startDate is the program's today (store codes and their counter).
StockInResult BookStockInLine(const StockInLine &line, const QDate &startDate, const StockInExtra &extra = {});
