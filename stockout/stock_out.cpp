#include "stockout/stock_out.h"

#include "catalogue/reference_lists.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "movements/note_numbers.h"

using platform::Answer;
using platform::Icon;

namespace {
const QString kCrlf2 = QStringLiteral("\r\n\r\n");

QString shortDate(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }


QDate dateOf(const QVariant &v) { return v.toDateTime().date(); }
} // namespace

QList<LotInStock> ReadLotsInStock(qint32 productId, int recentStockIns)
{
    // A reagent in daily use has tens of thousands of stock-ins, nearly all used up long ago, and
    // its few lots in stock among the newest; matching every stock-in with the stock rows took
    // most of a booking. So only its newest stock-ins are matched that way, and the stock rows
    // older than those are matched the other way round; the rows come in the same order.
    db::Connection &c = StockConnection();
    const QVariantList newest =
        c.query(QStringLiteral("SELECT Min(InID), Count(*) FROM (SELECT TOP %1 InID FROM TB_PRODUCT_IN WHERE ProductID=? "
                               "ORDER BY InID DESC)")
                    .arg(recentStockIns),
                {productId})
            .rows.value(0);
    // 0 when the reagent has no more stock-ins than that: all of them are matched.
    const qint64 from = newest.value(1).toLongLong() < recentStockIns ? 0 : newest.value(0).toLongLong();
    QList<LotInStock> lots;
    const auto add = [&lots](const db::ResultSet &rs) {
        for (const QVariantList &r : rs.rows)
            lots.append({r.value(0), r.value(1)});
    };
    if (from > 0)
        // Whether a stock row belongs to the reagent is read from the narrow ProductID index (Own);
        // the stock-in row itself only for those that do.
        add(c.query(QStringLiteral("SELECT TB_PRODUCT_IN.ExpDate, TB_INVENTORY.Amount FROM (TB_INVENTORY CROSS JOIN "
                                   "TB_PRODUCT_IN AS Own ON Own.InID = TB_INVENTORY.InID) CROSS JOIN TB_PRODUCT_IN ON "
                                   "TB_PRODUCT_IN.InID = TB_INVENTORY.InID WHERE TB_INVENTORY.InID < ? AND Own.ProductID = ? "
                                   "ORDER BY TB_INVENTORY.InID"),
                    {from, productId}));
    add(c.query(QStringLiteral("SELECT TB_PRODUCT_IN.ExpDate, TB_INVENTORY.Amount FROM TB_PRODUCT_IN INNER JOIN TB_INVENTORY "
                               "ON TB_PRODUCT_IN.InID = TB_INVENTORY.InID WHERE TB_PRODUCT_IN.ProductID = ? AND "
                               "TB_PRODUCT_IN.InID >= ? ORDER BY TB_PRODUCT_IN.InID"),
                {productId, from}));
    return lots;
}

LotFacts ReadLotFacts(const PickedLot &lot, qint32 productId)
{
    LotFacts f;
    Recordset &rs = OpenRecordset(QStringLiteral("SELECT TB_PRODUCT_IN.Date FROM TB_PRODUCT_IN INNER JOIN TB_INVENTORY ON "
                                                 "TB_PRODUCT_IN.InID=TB_INVENTORY.InID WHERE TB_INVENTORY.InventoryID=?"),
                                  {lot.InventoryID});
    if (rs.RecordCount() > 0)
        f.InDate = dateOf(rs.Fields(0));
    rs.Close();
    QDateTime earliest;
    for (const LotInStock &l : ReadLotsInStock(productId)) {
        if (l.ExpDate.isNull())
            continue;
        const QDateTime expiry = l.ExpDate.toDateTime();
        if (!earliest.isValid() || expiry < earliest)
            earliest = expiry;
    }
    f.EarliestExpiry = earliest.date();
    return f;
}

LineCheck CheckNoteClaim(MovementTable table, const QString &serial, const QString &department, const QString &handling,
                         int first, int from, const platform::ScanSource &departmentFrom,
                         const platform::ScanSource &handlingFrom)
{
    const int serialLabel = table == MovementTable::Scrap ? 6053 : 6043;
    if (from <= first && serial.trimmed().isEmpty())
        return StopCheck(first, EmptyFieldTextUnstripped(serialLabel), 2);
    if (from <= first + 1 && !NoteNumberAccepted(table, serial))
        return StopCheck(first + 1, NoteNumberRefusal(serialLabel), 2, {2});
    if (from <= first + 2 && department.trimmed().isEmpty()) {
        LineCheck c = StopCheck(first + 2, EmptyFieldTextUnstripped(6044), 3);
        c.action = LineAction::ListAllDepartments;
        return c;
    }
    // A scan refused as a new name when the field was left stays in it: refused again, selected.
    if (from <= first + 2)
        if (const QString why = UnlistedScanRefusal(*FindReferenceList(QStringLiteral("FrmSetDepartment")), department,
                                                    departmentFrom);
            !why.isEmpty())
            return StopCheck(first + 2, why, 3);
    if (from <= first + 3 && handling.trimmed().isEmpty()) {
        LineCheck c = StopCheck(first + 3, EmptyFieldText(6045), 4);
        c.action = LineAction::ListAllHandlings;
        return c;
    }
    if (from <= first + 3)
        if (const QString why = UnlistedScanRefusal(*FindReferenceList(QStringLiteral("FrmSetHandling")), handling, handlingFrom);
            !why.isEmpty())
            return StopCheck(first + 3, why, 4);
    return {};
}

namespace {
// The amount (steps 7 to 11); a passed one comes back in "Standard" in amountText.
LineCheck checkOutAmount(bool out, const StockOutFields &f, const PickedLot &lot, QString &amountText)
{
    if (f.Amount.trimmed().isEmpty())
        return StopCheck(7, EmptyFieldText(6028), 6);
    if (!IsNumeric(f.Amount))
        return StopCheck(8, GetText(5030), 6, {6});
    const int notPositive = out ? 1317 : 1417;
    if (NumericValue(f.Amount) <= 0)
        return StopCheck(9, GetText(notPositive), 6, {6});
    const QString text = db::FormatStandard(NumericValue(f.Amount));
    const double amount = NumericValue(text);
    // Below half a hundredth the rewritten amount reads 0.00: nothing would move.
    if (amount <= 0)
        return StopCheck(9, GetText(notPositive), 6, {6});
    // A scan in the amount field: kept and selected, so the user sees what landed there.
    if (const QString scan = AmountScanRefusal(f.Amount, amount); !scan.isEmpty())
        return StopCheck(10, scan, 6);
    if (float(float(lot.Stock) - float(amount)) < 0.0f)
        return StopCheck(11, GetText(1304) + SingleText(lot.Stock) + GetText(out ? 1305 : 1419), 6, {6}, Icon::Warning);
    amountText = text;
    return {};
}

// The price (steps 12 to 14); a passed one comes back in "Standard" in priceText.
LineCheck checkOutPrice(const StockOutFields &f, QString &priceText)
{
    if (f.Price.trimmed().isEmpty())
        return StopCheck(12, EmptyFieldText(6029), 7);
    if (!IsNumeric(f.Price))
        return StopCheck(13, GetText(5030), 7, {7});
    const QString text = db::FormatStandard(NumericValue(f.Price));
    // Also a price read from the lot's stock-in, if a scan was once booked there.
    if (const QString scan = PriceScanRefusal(f.Price, NumericValue(text)); !scan.isEmpty())
        return StopCheck(14, scan, 7);
    priceText = text;
    return {};
}

// The questions on the lot's dates (steps 15 to 17).
LineCheck checkLotDates(bool out, const StockOutFields &f, const PickedLot &lot, const QDate &startDate,
                        const LotFacts &facts, int from)
{
    if (out && from <= 15 && lot.ExpDate <= startDate) {
        LineCheck c = AskCheck(15, GetText(1318) + kCrlf2 + GetText(1319) + kCrlf2 + GetText(1320), 5, Icon::Question,
                               Answer::No, Answer::Yes);
        c.title = GetText(6042) + QStringLiteral("：") + shortDate(f.Date);
        return c;
    }
    if (from <= 16 && facts.InDate.isValid() && f.Date < facts.InDate)
        return StopCheck(16,
                         GetText(out ? 1331 : 1431) + shortDate(f.Date) + GetText(out ? 1332 : 1432)
                             + shortDate(facts.InDate) + GetText(out ? 1333 : 1433),
                         -1, {}, Icon::Critical);
    if (out && from <= 17 && facts.EarliestExpiry.isValid() && facts.EarliestExpiry < lot.ExpDate)
        return AskCheck(17,
                        GetText(1335) + kCrlf2 + GetText(1336) + shortDate(lot.ExpDate) + GetText(1337)
                            + shortDate(facts.EarliestExpiry) + kCrlf2 + GetText(1338),
                        5, Icon::Information, Answer::No, Answer::Yes);
    return {};
}
} // namespace

LineCheck CheckStockOutLine(MovementKind kind, const StockOutFields &f, const PickedLot &lot, const QDate &startDate,
                            const LotFacts &facts, int from)
{
    const bool out = kind == MovementKind::Out;
    if (from <= 1 && f.Date.year() != startDate.year())
        return AskCheck(1, GetText(1225), 1, out ? Icon::Warning : Icon::Question, Answer::Yes, Answer::No);
    if (LineCheck c = CheckNoteClaim(out ? MovementTable::Out : MovementTable::Scrap, f.SerialNumber, f.Department,
                                     f.Handling, 2, from, f.DepartmentFrom, f.HandlingFrom);
        !c.passed())
        return c;
    if (from <= 6 && f.Product.trimmed().isEmpty()) {
        LineCheck c = StopCheck(6, EmptyFieldTextUnstripped(6003), 5);
        c.action = out ? LineAction::ListAllLots : LineAction::ListExpiringLots;
        return c;
    }
    QString amountText;
    if (LineCheck c = checkOutAmount(out, f, lot, amountText); !c.passed())
        return c;
    QString priceText;
    if (LineCheck c = checkOutPrice(f, priceText); !c.passed()) {
        c.amountText = amountText;
        return c;
    }
    LineCheck c = checkLotDates(out, f, lot, startDate, facts, from);
    c.amountText = amountText;
    c.priceText = priceText;
    return c;
}

LowStock ReadLowStock(qint32 productId, const QString &productName)
{
    LowStock low;
    const QList<LotInStock> lots = ReadLotsInStock(productId);
    const db::ResultSet product =
        StockConnection().query(QStringLiteral("SELECT MinLevel FROM TB_PRODUCT WHERE ProductID=?"), {productId});
    if (lots.isEmpty() || product.rows.isEmpty()) {
        low.Visible = true;
        low.Text = GetText(1321) + productName + GetText(1322);
        return low;
    }
    // Added oldest lot first, the order in which one statement over all its stock-ins added them.
    double sum = 0;
    for (const LotInStock &l : lots)
        if (!l.Amount.isNull())
            sum += l.Amount.toDouble();
    const QVariant minLevel = product.rows[0].value(0);
    if (!minLevel.isNull() && sum < minLevel.toDouble()) {
        low.Visible = true;
        low.Text = GetText(1321) + productName + GetText(1323) + db::FormatStandard(sum) + GetText(1324)
            + db::FormatStandard(minLevel.toDouble());
    }
    return low;
}

StockOutResult BookStockOutLine(const StockOutLine &l)
{
    StockOutResult r;
    const bool out = l.Kind == MovementKind::Out;
    const qint64 serial = NoteNumberValue(l.SerialNumber);
    try {
        if (serial < 0)
            throw AppError(13, QStringLiteral("Type mismatch: the note number '%1' is not a number.").arg(l.SerialNumber));
        db::Connection &c = StockConnection();
        db::Transaction tx(c);
        // The lot as stored now: another workstation may have lowered or removed it since the pick.
        const db::ResultSet lot = c.query(QStringLiteral("SELECT Amount, InID FROM TB_INVENTORY WHERE InventoryID=?"),
                                          {l.Lot.InventoryID});
        const bool gone = lot.rows.isEmpty() || lot.rows[0].value(1).toLongLong() != l.Lot.InID;
        const double stored = gone ? 0.0 : lot.rows[0].value(0).toDouble();
        // Compared as the single the pick holds, so a large stock's cents lost to single precision
        // do not count as a change.
        if (gone || float(StandardValue(stored)) != float(l.Lot.Stock)) {
            r.Refusal = GetText(1304) + SingleText(StandardValue(stored)) + GetText(out ? 1305 : 1419);
            r.NewStock = StandardValue(stored);
            r.LotGone = gone;
            return r;
        }
        const QDateTime now = platform::now();
        if (out) {
            GetNextID(QStringLiteral("Select Max(OutID) From TB_PRODUCT_OUT"));
            c.execute(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, [Date], SerialNumber, Department, Handling, Amount, "
                                     "UnitPrice, InID, UserID, EnterTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {NextID, l.Date, NoteNumberText(serial), l.Department.trimmed(), l.Handling.trimmed(), l.Amount,
                       l.UnitPrice, l.Lot.InID, l.UserID, now});
        } else {
            GetNextID(QStringLiteral("Select Max(ScrapID) From TB_PRODUCT_SCRAP"));
            c.execute(QStringLiteral("INSERT INTO TB_PRODUCT_SCRAP (ScrapID, [Date], SerialNumber, Department, Handling, "
                                     "Amount, UnitPrice, ScarpCause, InID, UserID, EnterTime) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?)"),
                      {NextID, l.Date, NoteNumberText(serial), l.Department.trimmed(), l.Handling.trimmed(), l.Amount,
                       l.UnitPrice, l.Cause.trimmed(), l.Lot.InID, l.UserID, now});
        }
        r.RowID = NextID;
        // Single precision, as the stock has always been figured: 10.5 - 10.3 leaves 0.1999998.
        const float newStock = float(l.Lot.Stock) - float(l.Amount);
        if (newStock != 0.0f) {
            r.NewStock = SingleValue(newStock);
            c.execute(QStringLiteral("UPDATE TB_INVENTORY SET Amount = ? WHERE InventoryID = ?"),
                      {r.NewStock, l.Lot.InventoryID});
        } else {
            c.execute(QStringLiteral("DELETE FROM TB_INVENTORY WHERE InventoryID = ?"), {l.Lot.InventoryID});
        }
        r.Low = ReadLowStock(l.ProductID, l.ProductName);
        tx.commit();
        r.Ok = true;
    } catch (const AppError &e) {
        r.Error = e.info();
    } catch (const std::exception &e) {
        r.Error = AppError(-1, QString::fromLocal8Bit(e.what())).info();
    }
    return r;
}
