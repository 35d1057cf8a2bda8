#pragma once
// The editable item grid: a QTableWidget whose columns each have a cell kind (text, date with a
// calendar, drop-down list that may be typed into, check box, number) and may be locked.
// Row 0 is the title row and counts in Rows(), as in the list grid; widths and heights are pixels.
// A check-box cell holds a text: "True"/"1" ticked, "False"/"0" not; a click writes "1" or "0".
// A shown column widens to its widest cell text, as the list grids do.
#include "platform/scan_pace.h"

#include <QColor>
#include <QStringList>
#include <QTableWidget>

namespace platform {

enum class CellKind { Text, Date, List, Check, Number };

class ItemGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ItemGrid(QWidget *parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    // 1 leaves the title row alone.
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);

    void SetRowHeight(int pixels);
    // 0 hides. Pixels of the Song face at 9 points; ColWidth gives back the width as set.
    void SetColWidth(int col, int pixels);
    int ColWidth(int col) const;
    // Pixels, as SetColWidth, a column's texts may widen it to at most (0: as wide as they need);
    // longer texts show their start.
    void SetColFitLimit(int col, int pixels);
    void SetColumnKind(int col, CellKind kind);
    CellKind ColumnKind(int col) const { return m_kinds.value(col, CellKind::Text); }
    void SetLocked(int col, bool locked);
    bool Locked(int col) const { return m_locked.value(col, false); }
    // The drop-down items of a list column.
    void SetListItems(int col, const QStringList &items);
    QStringList ListItems(int col) const { return m_lists.value(col); }

    // A row from Tab-separated texts filling columns 1, 2, 3 ...
    void AddItem(const QString &line);
    QString TextMatrix(int row, int col) const;
    // A data cell (row 1 and down) as the scans typed into it are remembered.
    ScanSource CellSource(int row, int col) const { return {this, row - 1, col}; }
    void SetTextMatrix(int row, int col, const QString &text);
    void SetCellBackColor(int row1, int col1, int row2, int col2, const QColor &color);
    QColor CellBackColor(int row, int col) const;
    // Puts the focus on a cell and makes it current.
    void FocusCell(int row, int col);
    // Writes what an open cell editor holds into its cell, the editor staying open, so a button
    // pressed by its key reads what was typed. False while the editor holds a refused date: then
    // nothing is written.
    bool CommitEditor();

    // Off: nothing repaints until it is switched on again.
    void SetRedraw(bool on);
    bool Redraw() const { return m_redraw; }

protected:
    // The area beyond the cells keeps the button-face colour.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyWidth(int col);
    void scheduleFit();
    void fitColumns();
    QTableWidgetItem *cell(int row, int col) const;
    void applyLock(QTableWidgetItem *item, int col) const;
    QString cellText(int col, const QString &text) const;

    QList<CellKind> m_kinds;
    QList<bool> m_locked;
    QHash<int, QStringList> m_lists;
    QHash<int, int> m_widths; // pixels as set, per column
    QHash<int, int> m_fit;    // pixels the widest cell text of a column needs
    QHash<int, int> m_fitLimits; // pixels as set, per column
    bool m_fitQueued = false;
    int m_rowHeight = 20;
    bool m_redraw = true;
};

} // namespace platform
