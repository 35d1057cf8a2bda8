#include "stockout/top_up.h"

#include "core/common.h"
#include "core/texts.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/user_state.h"
#include "movements/cancellations.h"

TopUpResult TopUpNewestLine(const QString &fieldText, qint32 newestOutId, const QString &entryUser)
{
    TopUpResult r;
    if (!fieldText.startsWith(QLatin1Char('+')))
        return r;
    const QString rest = fieldText.mid(1);
    if (!IsNumeric(rest))
        return r;
    // "+" and a number always gives the reagent field back, whether anything was written or not,
    // and a top-up that writes nothing says why: a scanner user cannot see that it did nothing, and
    // the focus that Enter moved to the amount took the next scan there and then pressed the
    // booking button.
    r.Refocus = true;
    if (newestOutId <= 0) {
        r.Outcome = TopUpResult::NoLine;
        r.Why = GetText(7211);
        return r;
    }
    // N is taken as the amount field holds it (two decimals, "Standard") before anything is computed:
    // rounding the line and the stock separately each against an unrounded N moved them by different
    // cents, so stock + issued no longer matched received. This is the sound form of those roundings.
    const double typed = NumericValue(rest);
    const double n = StandardValue(typed);
    // N of 0 or below would lower the line and raise the stock.
    if (n <= 0) {
        r.Outcome = TopUpResult::NotPositive;
        // Above 0 as typed but 0.00 at two decimals ("+0.004"): "must be above 0" would be wrong.
        r.Why = typed > 0 ? GetText(7215).arg(rest.trimmed()) : GetText(7212);
        return r;
    }
    // A scan typed after the "+" would take the lot's whole stock if it held that much, or, after
    // "+1.5", add a number of many decimals that rounding would hide.
    if (const ScanSign scan = LikelyScan(rest, n); scan != ScanSign::None) {
        r.Outcome = TopUpResult::ScanSized;
        r.Why = GetText(scan == ScanSign::Size ? 7223 : 7233);
        return r;
    }
    try {
        db::Connection &c = StockConnection();
        const db::ResultSet owner =
            c.query(QStringLiteral("SELECT UserID FROM TB_PRODUCT_OUT WHERE OutID = ? AND Cancel = False"), {newestOutId});
        if (owner.rows.isEmpty()) {
            r.Outcome = TopUpResult::NoStockRow;
            r.Why = GetText(7213);
            return r;
        }
        // Without this test anyone could change another user's booked line: the same owner-or-administrator
        // rule as cancelling that line.
        if (!OwnerMayChange(CurrentUser(), qint32(owner.rows[0].value(0).toLongLong()), entryUser)) {
            r.Outcome = TopUpResult::Refused;
            return r;
        }
        db::Transaction tx(c);
        // Line and stock read inside the transaction, so a change made meanwhile is not overwritten.
        const db::ResultSet line = c.query(
            QStringLiteral("SELECT o.Amount, s.InventoryID, s.Amount FROM TB_PRODUCT_OUT o LEFT JOIN TB_INVENTORY s ON "
                           "s.InID = o.InID WHERE o.OutID = ? AND o.Cancel = False"),
            {newestOutId});
        if (line.rows.isEmpty() || !line.rows[0].value(1).isValid()) {
            r.Outcome = TopUpResult::NoStockRow;
            r.Why = GetText(7213);
            return r;
        }
        const double stock = line.rows[0].value(2).toDouble();
        // The stock as listed (two decimals) against the typed N: a stored 0.1999998 covers 0.2.
        if (StandardValue(stock) < n) {
            r.Outcome = TopUpResult::NotCovered;
            r.Why = GetText(7214).arg(db::FormatStandard(stock), db::FormatStandard(n));
            return r;
        }
        const double newStock = StandardValue(stock - n);
        if (newStock != 0)
            c.execute(QStringLiteral("UPDATE TB_INVENTORY SET Amount = ? WHERE InventoryID = ?"),
                      {newStock, line.rows[0].value(1)});
        else
            c.execute(QStringLiteral("DELETE FROM TB_INVENTORY WHERE InventoryID = ?"), {line.rows[0].value(1)});
        c.execute(QStringLiteral("UPDATE TB_PRODUCT_OUT SET Amount = ? WHERE OutID = ?"),
                  {StandardValue(StandardValue(line.rows[0].value(0).toDouble()) + n), newestOutId});
        tx.commit();
        r.Outcome = TopUpResult::Done;
    } catch (const std::exception &e) {
        ShowError(e);
        r.Outcome = TopUpResult::NotApplicable;
    }
    return r;
}
