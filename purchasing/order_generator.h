#pragma once
// The order generator: the reagents of a range listed into a grid, the supplier and price of their
// latest stock-in, their stock and consumption, and the suggested amounts. The add-products dialog
// runs the same routines on its own grid. QtCore only.
#include "platform/flex_grid.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace purchasing {

// Ranges of CmbArea and rules of CmbAmount, by list index.
enum GeneratorArea { AreaAll = 0, AreaCategory = 1, AreaSupplier = 2, AreaGroup = 3 };
enum GeneratorRule { RuleConsumption = 0, RuleTests = 1, RuleLimits = 2 };
// CountPO's kinds.
enum CountKind { CountDays = 1, CountTests = 2, CountLimits = 3 };

// The days of a CmbPeriod entry (14, 30, 60, 75, 90, 105).
int PeriodDays(int index);
// The days of consumption counted back from the start-up date.
inline constexpr int ConsumptionWindowDays = 182;

// The select list and join every reagent listing of the generator and the add-products dialog
// starts with (ends in a blank), and their ordering.
QString ReagentListSelect();
QString ReagentListOrder();

struct SqlText {
    QString sql;
    QVariantList params;
};
// The product statement of a range; the category or combination number enters as a parameter.
SqlText ProductStatement(int area, const QString &category = {}, qint32 groupId = 0);

// Binds the grid to the statement's rows. Failures go to the caller.
void ListProduct(const QString &sql, platform::FlexGrid &grid, const QVariantList &params = {});

// Column 6 := the supplier of each reagent's latest non-cancelled stock-in (whose supplier row
// exists); with filter, rows whose latest supplier is not supplierId are removed (a reagent never
// received stays). One look-up for all rows.
void SupplierFilter(bool filter, platform::FlexGrid &grid, qint32 supplierId = 0);

// Called after each row with the row and the grid's row count (the progress bar).
using CountProgress = std::function<void(int row, int rows)>;
// Columns 7, 9, 10, 11 and 12 of every row, then the rows with nothing to order are removed (the
// grid is reset when none is left). A row that cannot be given a suggestion (tests per package 0,
// below 0 or not a number) is removed too, unless keepUnsuggested: then it gets the amount 1.
void CountPO(int kind, qint32 countNum, platform::FlexGrid &grid, const CountProgress &progress = {},
             bool keepUnsuggested = false);

// A reagent's figures as CountPO reads them.
struct ReagentFigures {
    float consumption = 0;  // C: issued since the window start
    qint32 stock = 0;       // S
    float days = ConsumptionWindowDays; // D
    qint64 minLevel = 0;
    qint64 maxLevel = 0;
};
// The suggested amount (a whole number; -1 nothing to order), or nullopt-like `false` in ok when
// the tests per package or the factor give no result. testsPerPackage and factor are cell texts;
// factor is used only when hasFactor.
double SuggestAmount(int kind, qint32 countNum, const ReagentFigures &f, const QString &testsPerPackage,
                     bool hasFactor, const QString &factor, bool *ok);
// Column 11: "C┃D", or "0┃182" without consumption.
QString OutPerDays(const ReagentFigures &f);

// The number of tests typed into CmbTimes, a fraction rounded half to even (2.5 → 2). Scan: ten
// million or more, or more than four decimals.
enum class TestCount { Ok, Empty, NotANumber, Scan };
TestCount ReadTestCount(const QString &text, qint32 *count);

// The generator after its checks: lists the range, fills in the figures and drops what needs no
// order; the factor column of a combination is removed. False when no row is left (grid reset).
bool GenerateOrder(int area, const QString &category, qint32 supplierId, qint32 groupId, int rule, qint32 countNum,
                   platform::FlexGrid &grid, const CountProgress &progress = {});

// The add-products dialog's listings: all reagents (text empty), the code containing text, else
// the name; or one category. Each is completed as the dialog shows it: supplier, one test's
// figures and the amount "1".
void ListAllReagents(platform::FlexGrid &grid, bool hideDiscontinued);
void SearchReagents(const QString &text, platform::FlexGrid &grid, bool hideDiscontinued);
void ListCategoryReagents(const QString &category, platform::FlexGrid &grid, bool hideDiscontinued);

// Appends the source row to the order's item grid, whole or not at all; an emptied order grid
// takes the source's header first.
enum class AddResult { Nothing, Added, Duplicate };
AddResult AddProductToPO(const platform::FlexGrid &source, int row, platform::FlexGrid &order);

} // namespace purchasing
