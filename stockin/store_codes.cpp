#include "stockin/store_codes.h"

#include "core/barcodes.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "platform/clock.h"

#include <algorithm>

namespace {
QString dayPrefix(const QDate &startDate) { return startDate.toString(QStringLiteral("yyMMdd")); }

// The stored counter of the day; -1 when the day has no row.
qint32 storedCounter(db::Connection &c, const QDate &startDate)
{
    const db::ResultSet rs = c.query(QStringLiteral("SELECT Code FROM TB_STORECODE WHERE SDate = ?"), {startDate});
    if (rs.rows.isEmpty() || !rs.rows.first().value(0).isValid())
        return -1;
    return qint32(rs.rows.first().value(0).toLongLong());
}

// The highest counter among the day's store codes in the stock-in table; 0 when none.
qint32 highestCodeOfDay(db::Connection &c, const QDate &startDate)
{
    const QString prefix = dayPrefix(startDate);
    const db::ResultSet rs = c.query(QStringLiteral("SELECT Max(StoreCode) FROM TB_PRODUCT_IN WHERE StoreCode >= ? AND StoreCode <= ?"),
                                     {prefix + QStringLiteral("0000000"), prefix + QStringLiteral("9999999")});
    if (rs.rows.isEmpty())
        return 0;
    const QString code = rs.rows.first().value(0).toString();
    return code.size() == 13 ? code.mid(6, 6).toInt() : 0;
}

// Makes the day's counter row, starting from `value` but above every code the day already has (a
// row made again must not hand out its codes a second time). Rows older than the day before go:
// a workstation still on yesterday's start date books under yesterday's row, so that one and
// today's live side by side, and deleting either would restart its counter into codes in use.
void makeDayRow(db::Connection &c, const QDate &startDate, qint32 value)
{
    c.execute(QStringLiteral("DELETE FROM TB_STORECODE WHERE SDate < ?"), {startDate.addDays(-1)});
    c.execute(QStringLiteral("INSERT INTO TB_STORECODE (SDate, Code) VALUES (?, ?)"),
              {startDate, std::max(value, highestCodeOfDay(c, startDate))});
}

void writeCounter(db::Connection &c, const QDate &startDate, qint32 value)
{
    if (c.execute(QStringLiteral("UPDATE TB_STORECODE SET Code = ? WHERE SDate = ?"), {value, startDate}) == 0)
        makeDayRow(c, startDate, value);
}
} // namespace

QString MakeStoreCode(const QDate &startDate, qint32 counter)
{
    const QString twelve = dayPrefix(startDate) + QString::number(counter).rightJustified(6, QLatin1Char('0'));
    return twelve + QString::number(GetCheckDigit(twelve));
}

void EnsureStoreCodeDay(const QDate &startDate)
{
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    // The first booking of the day starts at the stored value + 1.
    if (storedCounter(c, startDate) < 0)
        makeDayRow(c, startDate, FirstStoreCodeCounter - 1);
    tx.commit();
}

qint32 GetStoreCodeBase(const QDate &startDate)
{
    const qint32 stored = storedCounter(StockConnection(), startDate);
    if (stored < 0)
        throw AppError(3021, QStringLiteral("The store-code counter of %1 is missing.").arg(startDate.toString(Qt::ISODate)));
    return stored + 1;
}

void SetStoreCodeCounter(const QDate &startDate, qint32 last)
{
    if (StockConnection().execute(QStringLiteral("UPDATE TB_STORECODE SET Code = ? WHERE SDate = ?"), {last, startDate}) != 1)
        throw AppError(3021, QStringLiteral("The store-code counter of %1 is missing.").arg(startDate.toString(Qt::ISODate)));
}

qint32 JumpStoreCodeCounter(const QDate &startDate)
{
    int d = platform::now().time().second() % 10;
    if (d == 0)
        d = 9;
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    const qint32 value = std::max({d * 110000 + 1, storedCounter(c, startDate), highestCodeOfDay(c, startDate)});
    writeCounter(c, startDate, value);
    tx.commit();
    return value;
}
