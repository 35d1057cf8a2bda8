#include "stockin/stock_in_check.h"

#include "catalogue/reference_lists.h"
#include "core/common.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "movements/note_numbers.h"

#include <cmath>

using platform::Answer;
using platform::Icon;

namespace {

// Both questions stop on Yes (back to the date), go on with No.
LineCheck question(int step, const QString &text, int focus)
{
    return AskCheck(step, text, focus, Icon::Warning, Answer::Yes, Answer::No);
}


// The note, the reagent, its lot and its expiry (steps 1 to 8).
LineCheck checkNoteAndLot(const StockInFields &f, const StockInContext &ctx, int from)
{
    const QString crlf = QStringLiteral("\r\n");
    if (from <= 1 && f.Date.year() != ctx.StartDate.year())
        return question(1, GetText(1225), 1);
    if (from <= 2 && f.SerialNumber.trimmed().isEmpty())
        return StopCheck(2, EmptyFieldTextUnstripped(6023), 2);
    if (from <= 3 && !NoteNumberAccepted(MovementTable::In, f.SerialNumber))
        return StopCheck(3, NoteNumberRefusal(6023), 2, {2});
    // A scan refused as a new supplier when the field was left stays in it: refused again, selected.
    if (from <= 4 && f.Supplier.trimmed().isEmpty())
        if (const QString why = UnlistedScanRefusal(*FindReferenceList(QStringLiteral("FrmSetSupplier")), f.SupplierTyped,
                                                    f.SupplierFrom);
            !why.isEmpty())
            return StopCheck(4, why, 3);
    if (from <= 4 && f.Supplier.trimmed().isEmpty()) {
        LineCheck c = StopCheck(4, EmptyFieldText(6024), 3);
        c.action = LineAction::ListAllSuppliers;
        return c;
    }
    if (from <= 5 && f.InvoiceNumber.trimmed().isEmpty())
        return StopCheck(5, EmptyFieldText(6025), 4);
    if (from <= 6 && f.Product.trimmed().isEmpty()) {
        LineCheck c = StopCheck(6, EmptyFieldTextUnstripped(6003), 5);
        c.action = LineAction::ListAllProducts;
        return c;
    }
    if (from <= 7 && f.Lot.trimmed().isEmpty())
        return StopCheck(7, EmptyFieldText(6026), 6);
    if (from <= 8 && !f.ExpDate.isValid())
        return StopCheck(8, EmptyFieldText(6027), 7);
    if (from <= 8) {
        const qint64 d = ctx.StartDate.daysTo(f.ExpDate);
        if (d < ctx.ExpMinDays)
            return question(8,
                            GetText(1226) + QString::number(d) + QStringLiteral("，") + GetText(1236)
                                + QString::number(ctx.ExpMinDays) + crlf + GetText(1237) + crlf + crlf + GetText(1238)
                                + QStringLiteral("？"),
                            7);
    }
    return {};
}

// The quantity (step 9); a passed one comes back in "Standard" in amountText.
LineCheck checkAmount(const StockInFields &f, const StockInContext &ctx, QString &amountText)
{
    const QString crlf = QStringLiteral("\r\n");
    if (f.Amount.trimmed().isEmpty())
        return StopCheck(9, EmptyFieldText(6028), 8);
    if (!IsNumeric(f.Amount))
        return StopCheck(9, GetText(5030), 8, {8});
    if (float(NumericValue(f.Amount)) <= 0.0f)
        return StopCheck(9, GetText(1235), 8, {8});
    const QString text = db::FormatStandard(NumericValue(f.Amount));
    const double amount = NumericValue(text);
    // Below half a hundredth the rewritten quantity reads 0.00: nothing to book.
    if (amount <= 0)
        return StopCheck(9, GetText(1235), 8, {8});
    // A scan in the amount field: kept and selected, so the user sees what landed there.
    if (const QString scan = AmountScanRefusal(f.Amount, amount); !scan.isEmpty())
        return StopCheck(9, scan, 8);
    if (ctx.StoreCodeScheme) {
        if (amount != std::round(amount))
            return StopCheck(9, GetText(1241), 8, {8});
        if (amount > MaxStoreCodeUnits)
            return StopCheck(9, GetText(1245) + crlf + crlf + GetText(1246), 8, {8});
    }
    amountText = text;
    return {};
}

// The price and the location (steps 10 and 11); a passed price comes back in "Standard".
LineCheck checkPriceAndLocation(const StockInFields &f, QString &priceText)
{
    // Price: any number below the scan limit, zero and negative ones included.
    if (f.Price.trimmed().isEmpty())
        return StopCheck(10, EmptyFieldText(6029), 9);
    if (!IsNumeric(f.Price))
        return StopCheck(10, GetText(5030), 9, {9});
    const QString text = db::FormatStandard(NumericValue(f.Price));
    if (const QString scan = PriceScanRefusal(f.Price, NumericValue(text), f.LoadedPrice); !scan.isEmpty())
        return StopCheck(10, scan, 9);
    // A scan refused as a new location when the field was left stays in it: refused again, selected.
    if (const QString why = UnlistedScanRefusal(*FindReferenceList(QStringLiteral("FrmSetLocation")), f.Location, f.LocationFrom);
        !why.isEmpty())
        return StopCheck(11, why, 10);
    priceText = text;
    return {};
}
} // namespace

LineCheck CheckStockInLine(const StockInFields &f, const StockInContext &ctx, int from)
{
    if (LineCheck c = checkNoteAndLot(f, ctx, from); !c.passed())
        return c;
    QString amountText;
    if (LineCheck c = checkAmount(f, ctx, amountText); !c.passed())
        return c;
    QString priceText;
    LineCheck c = checkPriceAndLocation(f, priceText);
    c.amountText = amountText;
    c.priceText = priceText;
    return c;
}
