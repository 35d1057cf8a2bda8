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

int BindStatement(platform::FlexGrid &grid, const QString &statement, const QVariantList &params)
{
    SharedRecordset().Close();
    db::DisplayRows rows(StockConnection(), statement, params);
    // Read whole before the grid changes, so a failure half-way leaves it as it was.
    struct Row {
        QString text;
        std::vector<int> ends;
    };
    std::vector<Row> read;
    Row r;
    while (rows.next(r.text, r.ends))
        read.push_back(std::move(r));
    grid.BeginBind(rows.names(), int(read.size()));
    for (Row &row : read)
        grid.BindPackedRow(std::move(row.text), std::move(row.ends));
    grid.EndBind();
    return int(read.size());
}
