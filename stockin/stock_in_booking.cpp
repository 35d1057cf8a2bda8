#include "stockin/stock_in_booking.h"

#include "db/data_access.h"
#include "db/numbers.h"
#include "movements/note_numbers.h"
#include "stockin/store_codes.h"
#include "platform/clock.h"

#include <cmath>

namespace {

const QString kInsertIn = QStringLiteral(
    "INSERT INTO TB_PRODUCT_IN (InID, [Date], SerialNumber, SupplierID, InvoiceNumber, ProductID, Lot, ExpDate, Amount, "
    "UnitPrice, Location, UserID, EnterTime, CheckIn, StoreCode, ArrivalTemp, AmbientTemp, Appearance, Packing) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertStock = QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (?, ?, ?)");
const QString kInsertOut = QStringLiteral(
    "INSERT INTO TB_PRODUCT_OUT (OutID, [Date], SerialNumber, Department, Handling, Amount, UnitPrice, InID, UserID, "
    "EnterTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

qint32 nextId(const char *column, const char *table)
{
    GetNextID(QStringLiteral("Select Max(%1) From %2").arg(QLatin1String(column), QLatin1String(table)));
    return NextID;
}

// The engine does not hold texts to their declared width; the stock table does.
void checkWidth(const QString &value, int width, const char *column)
{
    if (value.size() > width)
        throw AppError(3163, QStringLiteral("The field 'TB_PRODUCT_IN.%1' is too small to accept the %2 characters "
                                            "given (at most %3).")
                                 .arg(QLatin1String(column))
                                 .arg(value.size())
                                 .arg(width));
}

void checkWidths(const StockInLine &l)
{
    checkWidth(l.SerialNumber, 255, "SerialNumber");
    checkWidth(l.InvoiceNumber, 255, "InvoiceNumber");
    checkWidth(l.Lot, 255, "Lot");
    checkWidth(l.Location, 255, "Location");
    checkWidth(l.CheckIn, 100, "CheckIn");
    checkWidth(l.ArrivalTemp, 100, "ArrivalTemp");
    checkWidth(l.AmbientTemp, 100, "AmbientTemp");
    checkWidth(l.Appearance, 100, "Appearance");
    checkWidth(l.Packing, 100, "Packing");
}

QString field(const StockInLine &l, const QString &text) { return l.TextsAsGiven ? text : text.trimmed(); }

QVariantList inRow(const StockInLine &l, const QString &serial, qint32 inId, double amount, const QVariant &storeCode,
                   const QDateTime &enterTime)
{
    const auto accept = [&](const QString &text) { return l.AcceptanceUnwritten ? QVariant() : QVariant(text); };
    return {inId,        l.Date,       serial,          l.SupplierID, field(l, l.InvoiceNumber), l.ProductID,
            field(l, l.Lot), l.ExpDate, amount,         l.UnitPrice,  field(l, l.Location),     l.UserID,
            enterTime,   accept(l.CheckIn), storeCode, accept(l.ArrivalTemp), accept(l.AmbientTemp),
            accept(l.Appearance), accept(l.Packing)};
}

ErrorInfo errorInfo(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppError *>(&e))
        return app->info();
    return AppError(-1, QString::fromLocal8Bit(e.what())).info();
}

} // namespace

StockInResult BookStockInLine(const StockInLine &line, const QDate &startDate, const StockInExtra &extra)
{
    StockInResult result;
    const qint64 serialValue = line.TextsAsGiven ? 0 : NoteNumberValue(line.SerialNumber);
    if (serialValue < 0) {
        result.RefusalText = 5030;
        return result;
    }
    const QString serial = line.TextsAsGiven ? line.SerialNumber : NoteNumberText(serialValue);
    const int units = line.StoreCodeScheme ? int(std::llround(line.Amount)) : 1;
    if (line.StoreCodeScheme && (units < 1 || double(units) != line.Amount)) {
        result.RefusalText = 1241;
        return result;
    }
    bool counterUnread = false;
    try {
        if (line.StoreCodeScheme) {
            counterUnread = true;
            EnsureStoreCodeDay(startDate);
            counterUnread = false;
        }
        db::Connection &c = StockConnection();
        db::Transaction tx(c);
        checkWidths(line);
        const QDateTime enterTime = platform::now();
        const qint32 first = nextId("InID", "TB_PRODUCT_IN");
        result.FirstInID = first;
        if (line.StoreCodeScheme) {
            counterUnread = true;
            const qint32 base = GetStoreCodeBase(startDate);
            counterUnread = false;
            if (qint64(base) + units - 1 > LastStoreCodeCounter) {
                result.RefusalText = 1249;
                return result; // rolled back: nothing was written
            }
            // Up to 200 units: each statement translated and prepared once for all of them.
            db::Statement insertIn(c, kInsertIn);
            for (int i = 0; i < units; ++i)
                insertIn.execute(inRow(line, serial, first + i, 1.0, MakeStoreCode(startDate, base + i), enterTime));
            SetStoreCodeCounter(startDate, base + units - 1);
            const qint32 firstStock = nextId("InventoryID", "TB_INVENTORY");
            db::Statement insertStock(c, kInsertStock);
            for (int i = 0; i < units; ++i)
                insertStock.execute({firstStock + i, 1.0, first + i});
        } else {
            c.execute(kInsertIn, inRow(line, serial, first, line.Amount, QVariant(), enterTime));
            if (line.Out) {
                const InThenOut &o = *line.Out;
                checkWidth(o.SerialNumber.trimmed(), 255, "SerialNumber");
                const qint32 outId = nextId("OutID", "TB_PRODUCT_OUT");
                c.execute(kInsertOut, {outId, o.Date, o.SerialNumber.trimmed(), o.Department.trimmed(),
                                       o.Handling.trimmed(), line.Amount, line.UnitPrice, first, line.UserID, enterTime});
            } else {
                c.execute(kInsertStock, {nextId("InventoryID", "TB_INVENTORY"), line.Amount, first});
            }
        }
        if (extra)
            extra(c, first);
        tx.commit();
        result.Ok = true;
        result.Units = units;
    } catch (const std::exception &e) {
        result.Error = errorInfo(e);
        if (counterUnread)
            result.CounterError = result.Error;
    }
    if (result.Error && line.StoreCodeScheme) {
        try {
            JumpStoreCodeCounter(startDate);
            result.CounterJumped = true;
        } catch (const std::exception &e) {
            // The line's own failure is what a single booking tells; a run ends on this one.
            result.CounterError = errorInfo(e);
        }
    }
    return result;
}
