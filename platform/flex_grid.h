#pragma once
// What the program's code uses of a list grid: the hierarchical flex grid's properties and
// operations. Row 0 is the header row and counts in Rows; data rows are 1 to Rows - 1. Widths are
// in twips. Rules code takes this interface, so it needs no widgets; ListGrid implements it.
// A row or column index outside the grid throws std::out_of_range ("Subscript out of range").
#include "platform/scan_pace.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

enum class GridSort {
    None = 0,
    GenericAscending = 1,  // numbers as numbers, other texts as text; numbers first
    GenericDescending = 2,
    NumericAscending = 3,  // every cell read as a number (text counts 0)
    NumericDescending = 4,
    StringAscending = 5,   // text, letter case ignored
    StringDescending = 6,
    StringAscendingCase = 7,
    StringDescendingCase = 8,
};

class FlexGrid {
public:
    virtual ~FlexGrid() = default;

    virtual int Rows() const = 0;
    virtual void SetRows(int rows) = 0;
    virtual int Cols() const = 0;
    virtual void SetCols(int cols) = 0;
    virtual int FixedRows() const = 0;
    virtual void SetFixedRows(int rows) = 0;
    virtual int FixedCols() const = 0;
    virtual void SetFixedCols(int cols) = 0;

    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void SetTextMatrix(int row, int col, const QString &text) = 0;
    // The current cell's text.
    QString Text() const { return TextMatrix(Row(), Col()); }

    // Twips; 0 hides the column.
    virtual int ColWidth(int col) const = 0;
    virtual void SetColWidth(int col, int twips) = 0;

    // Off: changes are collected and the grid repaints once when it is switched on again.
    virtual bool Redraw() const = 0;
    virtual void SetRedraw(bool on) = 0;

    // Current cell and the other end of the selected block of rows.
    virtual int Row() const = 0;
    virtual void SetRow(int row) = 0; // also collapses RowSel onto it
    virtual int Col() const = 0;
    virtual void SetCol(int col) = 0;
    virtual int RowSel() const = 0;
    virtual void SetRowSel(int row) = 0;
    // The row under the mouse pointer at its last press or move (0 on the header); -1 below the rows.
    virtual int MouseRow() const = 0;
    virtual int MouseCol() const = 0;
    // First data row in view.
    virtual int TopRow() const = 0;
    virtual void SetTopRow(int row) = 0;
    virtual bool RowIsVisible(int row) const = 0;

    // Sorts the rows from Row to RowSel (either order) by the column Col.
    virtual void Sort(GridSort order) = 0;
    // A row from Tab-separated cell texts, inserted at index (-1: at the end).
    virtual void AddItem(const QString &line, int index = -1) = 0;
    virtual void RemoveItem(int index) = 0;
    // Empties every cell text; rows, columns and widths stay.
    virtual void Clear() = 0;

    // The cell as the scans typed into it are remembered; none for a grid that shows no window.
    virtual ScanSource CellSource(int row, int col) const
    {
        (void)row;
        (void)col;
        return {};
    }

    virtual QString Tag() const = 0;
    virtual void SetTag(const QString &tag) = 0;

    // A number kept with a row, 0 until set: it moves with its row through AddItem, RemoveItem and
    // Sort, and binding starts every row at 0.
    virtual qint64 RowData(int row) const = 0;
    virtual void SetRowData(int row, qint64 data) = 0;

    // Binding a result: the header row takes the column names, then one row per record. Between
    // BeginBind and EndBind the grid does not repaint; column widths return to the default.
    virtual void BeginBind(const QStringList &columnNames, int expectedRows) = 0;
    virtual void BindRow(const QString *cells, int count) = 0;
    // A row whose cells follow one another in text, cell c ending at ends[c].
    virtual void BindPackedRow(QString text, std::vector<int> ends)
    {
        std::vector<QString> cells(ends.size());
        for (size_t c = 0; c < ends.size(); ++c) {
            const int start = c == 0 ? 0 : ends[c - 1];
            cells[c] = text.mid(start, ends[c] - start);
        }
        BindRow(cells.data(), int(cells.size()));
    }
    virtual void EndBind() = 0;
};

// Drawing off for a scope and on again however the scope ends.
class RedrawOff {
public:
    explicit RedrawOff(FlexGrid &grid) : m_grid(grid) { m_grid.SetRedraw(false); }
    ~RedrawOff() { m_grid.SetRedraw(true); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    FlexGrid &m_grid;
};

} // namespace platform
