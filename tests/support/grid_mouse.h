#pragma once
// Mouse clicks on a list or item grid's cells, as a user makes them (grid row r is model row r − 1).
#include "platform/list_grid.h"

#include <QTableView>
#include <QTest>

inline QPoint cellCentre(QTableView *grid, int row, int col)
{
    grid->scrollTo(grid->model()->index(row - 1, col));
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

inline void clickCell(QTableView *grid, int row, int col)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
}

// A double-click as a mouse makes it: the first click, then the second one's double-click.
inline void doubleClickCell(QTableView *grid, int row, int col)
{
    clickCell(grid, row, col);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
}
