#pragma once
// Binding a result to a list grid: row 0 takes the column names, then one row per record, each
// value in its display text.
#include "platform/flex_grid.h"

#include <QVariantList>

namespace db {
struct ResultSet;
class Rows;
}
class Recordset;

void BindGrid(platform::FlexGrid &grid, const db::ResultSet &result);
// The grid keeps its own copy: the shared recordset is free for the next statement.
void BindGrid(platform::FlexGrid &grid, const Recordset &recordset);
void BindGrid(platform::FlexGrid &grid, const db::Rows &rows);
// A statement on the stock database bound as OpenRecordset and BindGrid would, without taking the
// shared recordset's place for its rows. The shared recordset is closed; a failing statement
// leaves the grid and the recordset as they were. The number of rows bound.
int BindStatement(platform::FlexGrid &grid, const QString &statement, const QVariantList &params = {});
