#include "core/grid_binding.h"

#include "core/data_access.h"
#include "core/sql_engine.h"

#include <vector>

void BindGrid(platform::FlexGrid &grid, const db::ResultSet &result)
{
    const int cols = int(result.names.size());
    grid.BeginBind(result.names, int(result.rows.size()));
    std::vector<QString> cells(cols);
    for (const QVariantList &row : result.rows) {
        for (int c = 0; c < cols; ++c)
            cells[c] = db::DisplayText(row.value(c), result.kinds.value(c));
        grid.BindRow(cells.data(), cols);
    }
    grid.EndBind();
}

void BindGrid(platform::FlexGrid &grid, const Recordset &recordset) { BindGrid(grid, recordset.Data()); }
