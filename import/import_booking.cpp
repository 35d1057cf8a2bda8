/*
 * Turns one row of imported cell texts into a stock-in booking and groups the bookings of a run
 * into short transactions. CheckAndBookRow pads the row, resolves reagent and supplier to their
 * IDs, tests the remaining cells in a fixed order and hands a filled line to BookStockInLine.
 * BookingRun wraps it: Book opens a group when none is open, Commit ends it, and the row numbers
 * move from the booked list to either the committed or the undone list. The caller has to poll
 * CommitDue and collect those lists. The functions at the end supply the query, widths, headers
 * and messages for display.
 */
#include "import/import_booking.h"

#include "db/data_access.h"
#include "db/numbers.h"
#include "stockin/stock_in_booking.h"
#include "stockin/store_codes.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

namespace importer {

namespace {
// Grid columns (workbook A = 1 … O = 15).
enum Column { Status = 0, Date = 1, Serial = 2, Supplier = 3, Invoice = 4, ImportCode = 5, Lot = 9, ExpDate = 10,
              Amount = 11, UnitPrice = 13, Location = 15 };

// The largest quantity the above-zero test (single precision) and the unit count (32-bit) hold,
// and the largest price the money column holds.
constexpr double kMaxSingle = FLT_MAX;
constexpr double kMaxWhole = 2147483647.0;
constexpr double kMaxMoney = 922337203685477.0;

// A date as the workstation's Chinese (China) regional settings read it: year, month, day, split
// by "-", "/" or "." (2024/1/5, 2024.01.05) or written 2024年1月5日, optionally followed by a time
// of day (8:00, 10:30:15), which is dropped; blanks around do not count. Invalid when the text is
// no day of the calendar or the time no time of day.
QDate importDate(const QString &text)
{
    // Groups: 1 year, 2 separator, 3 and 4 month and day after a separator, 5 and 6 month and day
    // in the 年月日 form, 7 to 9 the time. The back-reference \2 demands the same separator twice, so
    // 2024-1/5 does not match.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})(?:([-/.])(\\d{1,2})\\2(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)"
                       "(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    // Seconds that were left out are captured as empty text and convert to 0, so 8:00 is tested as
    // 8:00:00, while 25:00 makes the whole cell invalid.
    if (m.capturedLength(7) > 0 && !QTime(m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).toInt()).isValid())
        return {};
    // Group 2 is empty only when the 年月日 alternative matched; month and day then sit in groups 5
    // and 6. A day such as 2024/2/30 passes the pattern, and it is QDate that turns it into an
    // invalid date.
    const bool words = m.capturedLength(2) == 0;
    return QDate(m.captured(1).toInt(), m.captured(words ? 5 : 3).toInt(), m.captured(words ? 6 : 4).toInt());
}

// The number of a cell that passes the numeric test and fits the given range; nullopt otherwise.
std::optional<double> numberIn(const QString &text, double limit)
{
    if (!IsNumeric(text))
        return std::nullopt;
    const double value = NumericValue(text);
    // The finite test is needed beside the range test: a NaN compares false with any limit and
    // would pass. The limit applies to the magnitude, so negative numbers get through here.
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

// Answers from the run's cache when there is one, otherwise asks the database. A "-1" for an
// unknown name is cached too, so repeated misses cost one query per group.
QString lookUp(RowContext &context, const QString &statement, const QString &cell)
{
    if (!context.lookups)
        return importer::ScalarOrMinusOne(statement, {cell});
    // The null character keeps statement and cell apart, and having the statement in the key stops
    // a reagent code and an equal supplier name from sharing an answer.
    const QString key = statement + QChar(0) + cell;
    auto it = context.lookups->constFind(key);
    if (it == context.lookups->constEnd())
        it = context.lookups->insert(key, importer::ScalarOrMinusOne(statement, {cell}));
    return *it;
}
} // namespace

QString ScalarOrMinusOne(const QString &statement, const QVariantList &params)
{
    OpenDB();
    const db::ResultSet rs = StockConnection().query(statement, params);
    QString result = QStringLiteral("-1");
    if (!rs.rows.isEmpty() && !rs.rows.first().isEmpty() && rs.rows.first().first().isValid())
        result = rs.rows.first().first().toString();
    return result;
}

bool IsImportDate(const QString &text) { return importDate(text).isValid(); }

// The first failing check decides the status, so the order of the checks decides which message the
// user sees for a row with several errors. Nothing is written to the database before
// BookStockInLine.
QString CheckAndBookRow(QStringList &row, RowContext &context)
{
    // Short rows are filled up to index 15 so that each at() below stays in range; a cell added
    // this way counts as empty.
    while (row.size() <= Location)
        row.append(QString());
    const qint32 productId =
        lookUp(context, QStringLiteral("SELECT ProductID FROM TB_PRODUCT WHERE ImportCode = ?"), row.at(ImportCode)).toInt();
    if (productId < 0)
        return QStringLiteral("未找到匹配的试剂");
    const qint32 supplierId =
        lookUp(context, QStringLiteral("SELECT SupplierID FROM TB_SUPPLIER WHERE Supplier = ?"), row.at(Supplier)).toInt();
    if (supplierId < 0)
        return QStringLiteral("未找到匹配的供应商");
    if (!IsImportDate(row.at(Date)))
        return QStringLiteral("入库日期错误");
    if (row.at(Serial).isEmpty())
        return QStringLiteral("入库单号不能为空");
    if (row.at(Invoice).isEmpty())
        return QStringLiteral("发票号不能为空");
    if (row.at(Lot).isEmpty())
        return QStringLiteral("批号不能为空");
    if (!IsImportDate(row.at(ExpDate)))
        return QStringLiteral("失效日期错误");
    if (row.at(Amount).isEmpty())
        return QStringLiteral("入库数量不能为空");
    const std::optional<double> typedAmount = numberIn(row.at(Amount), context.storeCodeScheme ? kMaxWhole : kMaxSingle);
    if (!typedAmount)
        return QStringLiteral("入库数量错误");
    // From here on the StandardValue result is what gets tested, shown and booked, not the number
    // as typed.
    const double amount = StandardValue(*typedAmount);
    if (!(amount > 0))
        return QStringLiteral("入库数量必须大于零");
    // No line comes near ten million: a scan typed into the workbook's quantity cell.
    if (BeyondAmountLimit(amount))
        return QStringLiteral("入库数量超出范围（必须小于10000000）");
    // The cell is rewritten at once, so it keeps the new form even when a later check rejects the
    // row.
    row[Amount] = db::FormatStandard(amount);
    if (context.storeCodeScheme && amount != std::floor(amount))
        return QStringLiteral("仓储码方案，数量必须整数");
    // Exactly 200 is accepted, 201 is refused.
    if (context.storeCodeScheme && amount > 200)
        return QStringLiteral("仓储码方案，数量不得大于200");
    if (row.at(UnitPrice).isEmpty())
        return QStringLiteral("单价不能为空");
    // Unlike the quantity, the price has no above-zero test: 0 and negative prices go on to the
    // limit check.
    const std::optional<double> typedPrice = numberIn(row.at(UnitPrice), kMaxMoney);
    if (!typedPrice)
        return QStringLiteral("单价错误");
    const double price = StandardValue(*typedPrice);
    if (BeyondAmountLimit(price))
        return QStringLiteral("单价超出范围（必须大于-10000000且小于10000000）");
    row[UnitPrice] = db::FormatStandard(price);

    StockInLine line;
    line.Date = importDate(row.at(Date));
    line.SerialNumber = row.at(Serial);
    line.SupplierID = supplierId;
    line.InvoiceNumber = row.at(Invoice);
    line.ProductID = productId;
    line.Lot = row.at(Lot);
    line.ExpDate = importDate(row.at(ExpDate));
    line.Amount = amount;
    line.UnitPrice = price;
    line.Location = row.at(Location);
    line.UserID = context.userId;
    line.StoreCodeScheme = context.storeCodeScheme;
    line.TextsAsGiven = true;
    line.AcceptanceUnwritten = true;
    const StockInResult result = BookStockInLine(line, context.startDate);
    // Only the first number is kept: if rows take 57 and then 58, firstInID stays 57, and the
    // result list starts there.
    if (context.firstInID < 1 && result.FirstInID > 0)
        context.firstInID = result.FirstInID;
    return result.Ok ? kBooked : kFailed;
}

// Only a reference is kept, so the context must outlive the run; the destructor may still read its
// startDate.
BookingRun::BookingRun(RowContext &context) : m_context(context) {}

// The list of undone rows that Commit returns is lost here. A caller that has to show them must
// call Commit itself first.
BookingRun::~BookingRun() { Commit(); }

namespace {
// The open test comes first, so the connection is not asked for a transaction while it is closed.
bool inTransaction() { return StockConnectionOpen() && StockConnection().inTransaction(); }
} // namespace

// Does the bookkeeping for a group whose transaction is gone; it does not roll back itself. The
// cached answers go as well, since they hold only under that transaction.
void BookingRun::undoGroup()
{
    m_open.invalidate();
    m_lookups.clear();
    m_undone += m_booked;
    m_booked.clear();
    // The flag is cleared before the call, so a counter jump that throws is not tried again for
    // the same group.
    if (std::exchange(m_storeCodes, false)) {
        try {
            JumpStoreCodeCounter(m_context.startDate);
        } catch (const std::exception &) {
            // as after a failed booking: the rows' failure is what the user is told
        }
    }
}

// A valid m_open means this run began a transaction. Comparing it with the connection's real
// state, before and after the row, shows whether the group was lost in between.
QString BookingRun::Book(int number, QStringList &row)
{
    if (m_open.isValid() && !inTransaction())
        undoGroup(); // the connection was closed under the run (the error box closes it)
    if (!m_open.isValid() && !inTransaction()) {
        try {
            StockConnection().begin();
            // Started only after begin() succeeded; if that throws, m_open stays invalid and no
            // group is assumed.
            m_open.start();
        } catch (const std::exception &) {
            // Busy: the row books in a transaction of its own and fails there as it always did.
        }
    }
    QString status;
    m_context.lookups = m_open.isValid() ? &m_lookups : nullptr;
    try {
        status = CheckAndBookRow(row, m_context);
    } catch (...) {
        // The pointer leads to a member of this run, so it is taken back on both ways out and
        // cannot outlast the run or the group.
        m_context.lookups = nullptr;
        if (m_open.isValid() && !inTransaction())
            undoGroup();
        throw;
    }
    m_context.lookups = nullptr;
    // This comes before the row is appended. With rows 4 and 5 booked and row 6 losing the
    // transaction, 4 and 5 become undone while 6 reports its own status.
    if (m_open.isValid() && !inTransaction())
        undoGroup(); // the engine gave the whole transaction up on a failure inside the row
    if (status == kBooked && m_open.isValid()) {
        m_booked.append(number);
        m_storeCodes = m_storeCodes || m_context.storeCodeScheme;
        // Not durable until the group commits: a kill or a failed commit would take it back.
        return kBooking;
    }
    return status;
}

// Nothing commits on a timer: at 250 ms or more this turns true, and the group stays open until
// Commit is called.
bool BookingRun::CommitDue() const { return m_open.isValid() && m_open.elapsed() >= kGroupMs; }

QList<int> BookingRun::Commit()
{
    if (m_open.isValid()) {
        bool committed = false;
        try {
            // If the transaction has already vanished, committed stays false and the group takes
            // the undo path.
            if (inTransaction()) {
                StockConnection().commit();
                committed = true;
            }
        } catch (const std::exception &) {
        }
        if (committed) {
            m_open.invalidate();
            m_lookups.clear();
            // Appended rather than assigned, because earlier groups may not have been collected
            // yet.
            m_committed += std::exchange(m_booked, {});
            m_storeCodes = false;
        } else {
            // A rollback that throws is swallowed so that undoGroup still runs and the rows are
            // reported.
            try {
                if (StockConnectionOpen())
                    StockConnection().rollback();
            } catch (const std::exception &) {
            }
            undoGroup();
        }
    }
    // Also contains rows undone earlier, during Book. Emptying the list means each is reported
    // once, either here or by TakeUndone.
    return std::exchange(m_undone, {});
}

QList<int> BookingRun::TakeCommitted() { return std::exchange(m_committed, {}); }

QList<int> BookingRun::TakeUndone() { return std::exchange(m_undone, {}); }

QString ResultListStatement()
{
    // The field order must match ResultListWidths and ResultListHeaders, position by position. The
    // inner joins drop a record whose reagent, manufacturer, supplier or user is missing, and
    // cancelled records are filtered out.
    return QStringLiteral(
        "SELECT TB_PRODUCT_IN.InID, TB_PRODUCT_IN.[Date], TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
        "TB_MANUFACTURER.Manufacturer, TB_PRODUCT_IN.Lot, Format(TB_PRODUCT_IN.Amount, 'Standard') AS Amount, "
        "TB_PRODUCT.Unit, Format(TB_PRODUCT_IN.UnitPrice, 'Standard') AS UnitPrice, "
        "Format(TB_PRODUCT_IN.Amount * TB_PRODUCT_IN.UnitPrice, 'Standard') AS [SUM], TB_PRODUCT_IN.ExpDate, "
        "TB_PRODUCT_IN.SerialNumber, TB_SUPPLIER.Supplier, TB_PRODUCT_IN.InvoiceNumber, TB_PRODUCT.Category, "
        "TB_PRODUCT_IN.Location, TB_USER.UserName, TB_PRODUCT_IN.EnterTime, TB_PRODUCT.Code, TB_PRODUCT_IN.StoreCode, "
        "TB_PRODUCT.Barcode, TB_PRODUCT.TenderCode, TB_PRODUCT_IN.ArrivalTemp, TB_PRODUCT_IN.AmbientTemp, "
        "TB_PRODUCT_IN.CheckIn "
        "FROM (((TB_PRODUCT_IN INNER JOIN TB_PRODUCT ON TB_PRODUCT_IN.ProductID = TB_PRODUCT.ProductID) "
        "INNER JOIN TB_MANUFACTURER ON TB_PRODUCT.ManufacturerID = TB_MANUFACTURER.ManufacturerID) "
        "INNER JOIN TB_SUPPLIER ON TB_PRODUCT_IN.SupplierID = TB_SUPPLIER.SupplierID) "
        "INNER JOIN TB_USER ON TB_PRODUCT_IN.UserID = TB_USER.UserID "
        "WHERE TB_PRODUCT_IN.Cancel = False AND TB_PRODUCT_IN.InID >= ? ORDER BY TB_PRODUCT_IN.InID DESC");
}

QList<int> ResultListWidths()
{
    // The ID column comes first with width 0, so it takes no room in the list.
    return {0, 1200, 2200, 1100, 1000, 1000, 800, 1000, 800, 1000, 1200, 1300, 1000,
            1000, 1000, 1000, 1000, 2400, 1500, 1500, 1500, 1000, 1000, 1000, 1000};
}

QStringList ResultListHeaders()
{
    return {QStringLiteral("ID"),     QStringLiteral("入库日期"), QStringLiteral("试剂名称"), QStringLiteral("包装规格"),
            QStringLiteral("生产厂商"), QStringLiteral("批号"),     QStringLiteral("数量"),     QStringLiteral("单位"),
            QStringLiteral("单价"),   QStringLiteral("金额"),     QStringLiteral("失效日期"), QStringLiteral("入库单号"),
            QStringLiteral("供应商"), QStringLiteral("发票号"),   QStringLiteral("试剂组别"), QStringLiteral("储存位置"),
            QStringLiteral("操作者"), QStringLiteral("录入时间"), QStringLiteral("拼音码"),   QStringLiteral("仓储码"),
            QStringLiteral("条形码"), QStringLiteral("招标编码"), QStringLiteral("到达温度"), QStringLiteral("环境温度"),
            QStringLiteral("入库验收")};
}

QString RunSummary(int booked, int failed)
{
    // The 15 trailing blanks are part of the returned text; an exact comparison has to include
    // them.
    return QStringLiteral("入库成功%1行，失败%2行").arg(booked).arg(failed) + QString(15, QLatin1Char(' '));
}

QString ReadSummary(int rows)
{
    return QStringLiteral("成功导入%1条数据。").arg(rows) + QString(19, QLatin1Char(' '));
}

QList<int> ImportGridWidths()
{
    // Index 0 is the status column, the rest follow workbook columns A to O, as in the Column
    // enum.
    return {2000, 1200, 1300, 1300, 1300, 1300, 2000, 1300, 1300, 1300, 1300, 1000, 1000, 1000, 1300, 1300};
}

} // namespace importer
