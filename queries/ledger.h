#pragma once
// The reagent ledger: the period overview, the stock-take list and the values issued and scrapped
// per department and claimant, each built straight into a list grid. QtCore only; FrmQAll is a thin
// window over these.
#include "db/sql_engine.h"
#include "platform/flex_grid.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace queries {

struct Period {
    QDate start;
    QDate end;
};

// The calendar month before the start-up date's month.
Period DefaultLedgerPeriod(const QDate &startDate);

// "BETWEEN #start# AND #end#", both days included.
QString PeriodCondition(const Period &period);

// Start, text 5101, end, then the closing text; dates as "mm-dd-yyyy".
QString LedgerTitle(const Period &period, const QString &closing);

// The 3 × 7 overview: opening value, the period's stock-in, stock-out and scrap money and counts,
// closing value and the current stock. Money is computed exactly from the two-decimal figures.
// Columns 1 to 6 of the value row and the count row, as the cells show them.
struct Overview {
    std::array<QString, 7> value;
    std::array<QString, 7> count;
};
Overview ReadOverview(const Period &period);
void DrawOverview(platform::FlexGrid &grid, const Overview &overview, const Period &period);
void ShowOverview(platform::FlexGrid &grid, const Period &period);

// The category item that stands for every category (text 3107).
QString AllCategoriesCaption();

// Called before each reagent row is examined: the index of the row and the grid's current row count.
using Progress = std::function<void(int row, int rows)>;

enum class StockTake { Listed, NothingLeft };

// One row per reagent of the category (every reagent for AllCategoriesCaption()), with a totals row.
// Discontinued reagents that had nothing to do with the period and hold no stock are left out; when
// none is left the grid becomes a blank 2 × 2 grid without title.
inline constexpr int StockTakeColumns = 22;
using StockTakeRow = std::array<QString, StockTakeColumns>;
struct StockTakeRows {
    QStringList header;             // the reagent columns' names, blanks for the figures
    std::vector<StockTakeRow> rows; // the reagents kept, as the cells show them
    int reagents = 0;               // the reagents read, kept or not
};
StockTakeRows ReadStockTake(const QString &category, const Period &period, const Progress &progress = {});
StockTake DrawStockTake(platform::FlexGrid &grid, const StockTakeRows &rows, const Period &period);
StockTake ShowStockTake(platform::FlexGrid &grid, const QString &category, const Period &period,
                        const Progress &progress = {});

// Buttons 2 to 5 of the window: stock-out and scrap money per department, then per claimant.
enum class ClaimList { OutByDepartment = 2, ScrapByDepartment = 3, OutByClaimant = 4, ScrapByClaimant = 5 };
QString ClaimListStatement(ClaimList list, const Period &period);
db::Rows ReadClaimList(ClaimList list, const Period &period);
void DrawClaimList(platform::FlexGrid &grid, ClaimList list, const db::Rows &rows, const Period &period);
void ShowClaimList(platform::FlexGrid &grid, ClaimList list, const Period &period);

// Whether the grid holds a list with at least one data row (not the blank grid a list leaves when
// every row was dropped); only such a grid is exported.
bool HasDataRow(const platform::FlexGrid &grid);
// The first exported column: the stock-take list's hidden reagent number is left out.
int ExportFirstColumn(const platform::FlexGrid &grid);

} // namespace queries
