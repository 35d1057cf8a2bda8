#include "core/grid_binding.h"

#include "db/data_access.h"
#include "db/sql_engine.h"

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

namespace {
// Each row's display texts go to the grid in one packed text: no QVariant or text per cell.
int bindRows(platform::FlexGrid &grid, const db::Rows &rows)
{
    grid.BeginBind(rows.names, rows.rowCount());
    QString text;
    std::vector<int> ends;
    for (int r = 0; r < rows.rowCount(); ++r) {
        rows.packedRow(r, text, ends);
        grid.BindPackedRow(std::move(text), std::move(ends));
    }
    grid.EndBind();
    return rows.rowCount();
}
} // namespace

void BindGrid(platform::FlexGrid &grid, const Recordset &recordset) { bindRows(grid, recordset.Rows()); }
void BindGrid(platform::FlexGrid &grid, const db::Rows &rows) { bindRows(grid, rows); }

int BindStatement(platform::FlexGrid &grid, const QString &statement, const QVariantList &params)
{
    // Read whole before the grid changes, so a failure half-way leaves it as it was. Each row
    // goes straight into its display texts: no whole result held beside the grid's.
    struct Row {
        QString text;
        std::vector<int> ends;
    };
    std::vector<Row> read;
    const db::Rows shape = StockConnection().fetchEach(statement, params, [&read](const db::Rows &row) {
        Row r;
        row.packedRow(0, r.text, r.ends);
        read.push_back(std::move(r));
    });
    SharedRecordset().Close();
    grid.BeginBind(shape.names, int(read.size()));
    for (Row &row : read)
        grid.BindPackedRow(std::move(row.text), std::move(row.ends));
    grid.EndBind();
    return int(read.size());
}
