#pragma once
// The stock lists: the detail and summary statements with their conditions, the expiry rule, the
// low-stock and high-stock lists and the result line. QtCore only; the stock query window and the
// alert window are thin windows over these.
#include "db/numbers.h"
#include "db/sql_engine.h"
#include "platform/flex_grid.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace queries {

enum class StockKind { Detail, Summary };
// The summary list whenever the setting's number is not zero.
StockKind StockKindOf(const QString &invQKind);
QString StockLayoutKey(StockKind kind);

// A statement with its bound values.
struct StockStatement {
    QString sql;
    QVariantList params;
};

// The base of the kind, the condition (opened by WHERE after the detail base, HAVING after the
// summary base; none when empty) and the order by category, name and expiry.
StockStatement StockListStatement(StockKind kind, const QString &condition = {}, const QVariantList &params = {});
// The quick queries' conditions; S the start-up date, D the days ahead.
QString ExpiredCondition(const QDate &s);
QString ExpiringCondition(const QDate &s, int days);
QString CategoryCondition(); // one bound value: the category

// A quick query's title: the title text, S as "mm-dd-yyyy" and ")".
QString StockTitle(int textId, const QDate &s);
QString CategoryTitle(const QString &category, const QDate &s);

// The expiry rule on a list's expiry text. An empty or unreadable text is neither.
enum class Expiry { None, Expired, Expiring };
Expiry ExpiryOf(const QString &expDate, const QDate &s, int days);

constexpr int StockExpiryCol = 4;
constexpr int StockMoneyCol = 9;

// What a detail or summary run gives the window: the mark of each data row (index 0 is row 1)
// and the money total.
struct StockRun {
    QList<Expiry> marks;
    Money total;
};
// The list as read: its rows, and each row's mark and the money total.
struct StockList {
    db::Rows rows;
    StockRun run;
};
StockList ReadStockList(const StockStatement &statement, const QDate &s, int days);
// Binds the rows and lays the list out.
void DrawStockList(platform::FlexGrid &grid, StockKind kind, const StockList &list);
// Runs the statement into the grid, lays it out and marks and totals it.
StockRun RunStockList(platform::FlexGrid &grid, StockKind kind, const StockStatement &statement, const QDate &s,
                      int days);
// The list's title, text 5162, the row count, text 1224 and the total.
QString StockResultLine(const QString &title, int rows, const Money &total);

// The type-ahead filters: a box's code column, then its name column.
enum class StockFilter { Product, Supplier, Manufacturer };
StockStatement FilterStatement(StockKind kind, StockFilter filter, bool byName, const QString &value);
// The box's pick list, read on its first drop-down.
QString FilterListStatement(StockFilter filter);
// The code statement when it finds rows, else the name statement; value as typed (trimmed and
// upper-cased here). Empty sql when the value is blank.
StockStatement ChooseFilterStatement(StockKind kind, StockFilter filter, const QString &typed);

// The stock-level lists (9 columns, no hidden column). The stock of a reagent is the sum of its
// inventory rows; low: not discontinued and stock <= 0 or MinLevel >= stock; high: MaxLevel <= stock
// over reagents with stock rows. Levels and stock compare as single-precision numbers, the stock as
// its shown two-decimal value.
enum class StockLevel { Low, High };
enum class LevelResult {
    Listed,      // rows left, laid out
    NoRows,      // the statement found nothing: the grid holds its header only
    NothingLeft, // every row failed the test: the grid is reset to a blank one
};
LevelResult ShowStockLevel(platform::FlexGrid &grid, StockLevel level);
// The statements as they stand before the test (the low list's column 3 is the reagent number).
QString LowStockStatement();
QString HighStockStatement();
// The list's title, text 5162, the row count and text 1721.
QString StockLevelResultLine(const QString &title, int rows);

} // namespace queries
