#pragma once
// Mouse clicks on a list or item grid's cells, as a user makes them (grid row r is model row r − 1).
// The grid must be on screen: a click cannot reach a list the user does not see.
#include "platform/list_grid.h"

#include <QTableView>
#include <QTest>

inline QPoint cellCentre(QTableView *grid, int row, int col)
{
    grid->scrollTo(grid->model()->index(row - 1, col));
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

// The first column the user sees: a click on a row lands there.
inline int shownCol(QTableView *grid)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->columnWidth(c) > 0)
            return c;
    return -1;
}

// Shift held extends the selection from the current row to the clicked one.
inline void clickCell(QTableView *grid, int row, int col, Qt::KeyboardModifiers modifiers = {})
{
    QVERIFY2(grid->isVisible(), "the grid is not on screen");
    QVERIFY2(row >= 1 && row <= grid->model()->rowCount(), "no such row");
    QVERIFY2(col >= 0 && grid->columnWidth(col) > 0, "the column is hidden");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row, col));
}

// A double-click as a mouse makes it: the first click, then the second one's double-click.
inline void doubleClickCell(QTableView *grid, int row, int col)
{
    clickCell(grid, row, col);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
}
