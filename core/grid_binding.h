#pragma once
// Binding a result to a list grid: row 0 takes the column names, then one row per record, each
// value in its display text.
#include "platform/flex_grid.h"

namespace db {
struct ResultSet;
}
class Recordset;

void BindGrid(platform::FlexGrid &grid, const db::ResultSet &result);
// The grid keeps its own copy: the shared recordset is free for the next statement.
void BindGrid(platform::FlexGrid &grid, const Recordset &recordset);
