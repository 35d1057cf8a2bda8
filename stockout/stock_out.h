#pragma once
// One stock-out or scrap line: its checks, its booking (the movement row and the lot's stock
// lowered or removed) and the reagent's low-stock state afterwards.
#include "db/errors.h"
#include "movements/line_check.h"
#include "platform/scan_pace.h"
#include "movements/note_numbers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

enum class MovementKind { Out, Scrap };

// The lot taken from the lot list.
struct PickedLot {
    qint32 InventoryID = 0;
    qint32 InID = 0;
    QDate ExpDate;
    double Stock = 0; // as listed: the stored amount in "Standard", two decimals
};

struct StockOutFields {
    QDate Date;           // DTPrq
    QString SerialNumber; // CmbField(2)
    QString Department;   // 3
    QString Handling;     // 4
    QString Product;      // 5
    QString Amount;       // 6
    QString Price;        // 7
    platform::ScanSource DepartmentFrom = {}; // the fields of 3 and 4
    platform::ScanSource HandlingFrom = {};
};

// What the checks read from the database about the picked lot.
struct LotFacts {
    QDate InDate;         // the date of the lot's stock-in row; invalid when its stock row is gone
    QDate EarliestExpiry; // the earliest expiry among the reagent's lots in stock; invalid when none
};
LotFacts ReadLotFacts(const PickedLot &lot, qint32 productId);

// A lot of a reagent in stock: its stock-in row's expiry and its stock row's amount, as stored.
struct LotInStock {
    QVariant ExpDate;
    QVariant Amount;
};

// The reagent's lots in stock, oldest stock-in first, read on the stock connection. Its
// `recentStockIns` newest stock-ins are matched with the stock rows, and the stock rows older than
// those with its stock-ins, so a reagent of tens of thousands of used-up stock-ins costs little.
QList<LotInStock> ReadLotsInStock(qint32 productId, int recentStockIns = 4000);

// The note number and claim of a stock-out, scrap or batch note, the number's check as step first
// and the others after it: number filled and one that may be booked under in the table (Out or
// Scrap), department, claimant. Nothing when all pass.
// departmentFrom, handlingFrom: where the two names were typed.
LineCheck CheckNoteClaim(MovementTable table, const QString &serial, const QString &department, const QString &handling,
                         int first, int from, const platform::ScanSource &departmentFrom = {},
                         const platform::ScanSource &handlingFrom = {});

// The first check from `from` on that stops the save. The stock-out questions (year, expired lot,
// earlier-expiring lot) go on with goOnAnswer; scrap asks only the year.
LineCheck CheckStockOutLine(MovementKind kind, const StockOutFields &fields, const PickedLot &lot, const QDate &startDate,
                            const LotFacts &facts, int from = 1);

struct StockOutLine {
    MovementKind Kind = MovementKind::Out;
    QDate Date;
    QString SerialNumber;
    QString Department;
    QString Handling;
    double Amount = 0;    // the checked amount (two decimals)
    double UnitPrice = 0; // the checked price (two decimals)
    QString Cause;        // scrap only
    PickedLot Lot;
    qint32 ProductID = 0;
    QString ProductName;  // for the low-stock text
    qint32 UserID = 0;
};

// The low-stock label after a booking.
struct LowStock {
    bool Visible = false;
    QString Text;
};

struct StockOutResult {
    bool Ok = false;
    qint32 RowID = 0;       // OutID or ScrapID
    double NewStock = 0;    // the lot's stock now (0: its stock row was removed)
    LowStock Low;
    // Refused before anything was written: the lot is gone or its stock is no longer what was
    // picked (another workstation); the text to show, the amount field to be emptied. NewStock
    // then holds the stock as stored now, LotGone tells that its stock row is no more.
    QString Refusal;
    bool LotGone = false;
    std::optional<ErrorInfo> Error; // a failure inside the transaction, all rolled back
};

// Books the line in one writing transaction; shows nothing.
StockOutResult BookStockOutLine(const StockOutLine &line);

// The reagent's stock against its minimum level, read on the open connection.
LowStock ReadLowStock(qint32 productId, const QString &productName);
