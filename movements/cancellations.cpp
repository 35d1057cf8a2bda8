/*
 * Cancels a movement row and corrects the stock to match. The three cancels read the row's owner,
 * apply the owner rule, and only then open a transaction that sets the cancel flag and changes
 * TB_INVENTORY. Stock-outs and scraps share one path that adds the stored amount back; a stock-in
 * deletes its stock instead and is refused while a non-cancelled stock-out draws on it. The
 * transaction steps return an Outcome, which finish turns into a message and the bool result;
 * exceptions go to ShowError and return false.
 */
#include "movements/cancellations.h"

#include "core/common.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

using platform::Icon;

// The decision compares user ids only. entryUser is just text for the message, so an outdated name
// in the caller's list can neither grant nor refuse a change.
bool OwnerMayChange(const CurrentUserRecord &u, qint32 rowUserId, const QString &entryUser, bool informationIcon)
{
    if (u.SuperUser || rowUserId == u.UserID)
        return true;
    platform::msgBox(GetText(1229) + u.UserName + GetText(1230) + entryUser + GetText(1231) + QStringLiteral("\r\n\r\n")
                         + GetText(1232),
                     informationIcon ? Icon::Information : Icon::Critical);
    return false;
}

namespace {

// The row's owner, or nullopt-like -1 when the row is not there.
qint64 ownerOf(const QString &table, const QString &idColumn, qint32 id)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // callers pass literals. Only the id is bound.
    const db::ResultSet rs =
        StockConnection().query(QStringLiteral("SELECT UserID FROM %1 WHERE %2=?").arg(table, idColumn), {id});
    return rs.rows.isEmpty() ? -1 : rs.rows[0].value(0).toLongLong();
}

// Sets the flag where it is still clear; false when the row was cancelled meanwhile (or is gone).
bool flag(db::Connection &c, const QString &table, const QString &idColumn, qint32 id)
{
    // The test on Cancel sits in the UPDATE itself, so checking and setting are one statement. A
    // second cancellation of the same row changes no row and gets false, which keeps its amount
    // from going back to stock twice.
    return c.execute(QStringLiteral("UPDATE %1 SET Cancel = True, CancelTime = ? WHERE %2 = ? AND Cancel = False")
                         .arg(table, idColumn),
                     {platform::now(), id})
        == 1;
}

// InUse comes only from takeBack, so CancelIn is the one caller that hands finish a product name.
enum class Outcome { Done, AlreadyCancelled, InUse };

// Messages wait until the transaction has ended, so no write lock is held while a box is open.
bool finish(Outcome o, const QString &productName = {})
{
    switch (o) {
    case Outcome::Done: return true;
    case Outcome::AlreadyCancelled: platform::msgBox(GetText(1251), Icon::Information); return false;
    case Outcome::InUse:
        platform::msgBox(productName + QLatin1Char(' ') + GetText(1233) + QStringLiteral("\r\n\r\n") + GetText(1234),
                         Icon::Information);
        return false;
    }
    return false;
}

// Flags the row, then adds its amount to the stock row of the same InID, or creates that stock row
// when none is left. Flag and stock are committed together.
Outcome giveBack(const QString &table, const QString &idColumn, qint32 id)
{
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    // Read inside the transaction: the stored amount goes back, once.
    const db::ResultSet row = c.query(
        QStringLiteral("SELECT m.Amount, m.InID, i.Cancel FROM %1 m LEFT JOIN TB_PRODUCT_IN i ON i.InID = m.InID "
                       "WHERE m.%2 = ?")
            .arg(table, idColumn),
        {id});
    // GetNextID leaves its result in the shared NextID, so it is copied at once. The id is used
    // only if a stock row has to be inserted below.
    GetNextID(QStringLiteral("Select Max(InventoryID) From TB_INVENTORY"));
    const qint32 newStockId = NextID;
    // The empty test must come first: it skips the flag for a missing row and guards the reads of
    // rows[0] below.
    if (row.rows.isEmpty() || !flag(c, table, idColumn, id))
        return Outcome::AlreadyCancelled;
    const double amount = row.rows[0].value(0).toDouble();
    const qint32 inId = qint32(row.rows[0].value(1).toLongLong());
    // A cancelled (or missing) stock-in row has no stock to give back to.
    const bool inLive = row.rows[0].value(2).isValid() && !row.rows[0].value(2).toBool();
    // When the stock-in is not live the row still ends up cancelled and the result is Done; only
    // the stock stays as it is.
    if (inLive) {
        const db::ResultSet stock =
            c.query(QStringLiteral("SELECT InventoryID, Amount FROM TB_INVENTORY WHERE InID = ?"), {inId});
        // Summed and written as the issue wrote the stock (single precision, seven digits), so an
        // issue undone gives back the stock it took: 0.1999998 + 10.3 is 10.5 again, not 10.4999998.
        if (!stock.rows.isEmpty())
            c.execute(QStringLiteral("UPDATE TB_INVENTORY SET Amount = ? WHERE InventoryID = ?"),
                      {SingleValue(float(stock.rows[0].value(1).toDouble()) + float(amount)), stock.rows[0].value(0)});
        else
            c.execute(QStringLiteral("INSERT INTO TB_INVENTORY (InventoryID, Amount, InID) VALUES (?, ?, ?)"),
                      {newStockId, SingleValue(amount), inId});
    }
    tx.commit();
    return Outcome::Done;
}

bool cancelMovement(const CurrentUserRecord &user, const QString &table, const QString &idColumn, qint32 id,
                    const QString &entryUser, bool scrap)
{
    try {
        const qint64 owner = ownerOf(table, idColumn, id);
        if (owner < 0)
            return finish(Outcome::AlreadyCancelled);
        if (!OwnerMayChange(user, qint32(owner), entryUser, scrap))
            return false;
        // giveBack is evaluated as an argument, so its Transaction is already destroyed when
        // finish opens a box. Calling finish from within giveBack would lose that.
        return finish(giveBack(table, idColumn, id));
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
}

// Looks for live stock-outs before setting the flag, in the same transaction, so a refusal leaves
// the stock-in untouched. Once flagged, its stock is deleted whatever amount remained.
Outcome takeBack(qint32 inId)
{
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    const db::ResultSet live =
        c.query(QStringLiteral("SELECT TOP 1 OutID FROM TB_PRODUCT_OUT WHERE InID = ? AND Cancel = False"), {inId});
    if (!live.rows.isEmpty())
        return Outcome::InUse;
    if (!flag(c, QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InID"), inId))
        return Outcome::AlreadyCancelled;
    c.execute(QStringLiteral("DELETE FROM TB_INVENTORY WHERE InID = ?"), {inId});
    tx.commit();
    return Outcome::Done;
}

} // namespace

bool CancelIn(const CurrentUserRecord &user, qint32 inId, const QString &entryUser, const QString &productName)
{
    try {
        const qint64 owner = ownerOf(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InID"), inId);
        if (owner < 0)
            return finish(Outcome::AlreadyCancelled);
        if (!OwnerMayChange(user, qint32(owner), entryUser))
            return false;
        return finish(takeBack(inId), productName);
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
}

bool CancelOut(const CurrentUserRecord &user, qint32 outId, const QString &entryUser, float, const QString &)
{
    return cancelMovement(user, QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("OutID"), outId, entryUser, false);
}

bool CancelScrap(const CurrentUserRecord &user, qint32 scrapId, const QString &entryUser, float, const QString &)
{
    return cancelMovement(user, QStringLiteral("TB_PRODUCT_SCRAP"), QStringLiteral("ScrapID"), scrapId, entryUser, true);
}
