#pragma once
// Filling and reading list grids in tests.
#include "platform/flex_grid.h"

// A grid of one header row and the given lines (Tab-separated cells).
inline void fillGrid(platform::FlexGrid &g, const QStringList &header, const QStringList &lines)
{
    g.SetRows(1);
    g.SetCols(int(header.size()));
    for (int c = 0; c < header.size(); ++c)
        g.SetTextMatrix(0, c, header[c]);
    for (const QString &l : lines)
        g.AddItem(l);
}

// A column's texts from the header row down (a list grid or the item grid).
template <class Grid>
inline QStringList gridColumn(const Grid &g, int col)
{
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}
