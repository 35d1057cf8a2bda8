#pragma once
// The label list's rows once bound: which columns hold what, ticking, the copies prompt's answer
// and the copies total shown in the tip.
#include "platform/flex_grid.h"

#include <QString>
#include <optional>

namespace labels {

enum LabelColumn {
    ColInID = 0,
    ColProductID = 1,
    ColProductName = 3,
    ColSpecifications = 4,
    ColManufacturer = 5,
    ColLot = 6,
    ColExpDate = 7,
    ColCode = 10,
    ColCopies = 11,
    ColTick = 12,
    LabelColumnCount = 13,
};

// The tick mark (text 1539, "√").
QString TickMark();
// The grid holds a label list (it has the list's columns; a fresh or reset grid does not).
bool ShowsLabelList(const platform::FlexGrid &grid);
bool IsTicked(const platform::FlexGrid &grid, int row);

// Flips one data row's tick; false when the grid holds no list or row is no data row.
bool ToggleTick(platform::FlexGrid &grid, int row);
// Ticks or unticks every data row.
void SetAllTicks(platform::FlexGrid &grid, bool ticked);

// Rounds to the nearest whole number, halves to the even one.
double RoundHalfEven(double value);
// The sum of the ticked rows' copies, rounded after each addition; nullopt when the grid holds no
// list.
std::optional<qint32> CountPrintPapers(const platform::FlexGrid &grid);

// The copies prompt's answer: trimmed, a plain decimal with an optional sign; nullopt for anything
// else (which changes nothing).
std::optional<QString> CopiesAnswer(const QString &answer);

} // namespace labels
