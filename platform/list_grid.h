#pragma once
// The list grid of every window: a QTableView over a light model of display texts with the flex
// grid's semantics (see flex_grid.h). It scrolls one row per wheel step by itself.
#include "platform/flex_grid.h"

#include <QColor>
#include <QTableView>
#include <vector>

namespace platform {

class ListGridModel;
struct ColumnCandidates;

class ListGrid : public QTableView, public FlexGrid {
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;

    int Rows() const override;
    void SetRows(int rows) override;
    int Cols() const override;
    void SetCols(int cols) override;
    int FixedRows() const override;
    void SetFixedRows(int rows) override;
    int FixedCols() const override;
    void SetFixedCols(int cols) override;
    QString TextMatrix(int row, int col) const override;
    void SetTextMatrix(int row, int col, const QString &text) override;
    int ColWidth(int col) const override;
    void SetColWidth(int col, int twips) override;
    bool Redraw() const override { return m_redraw; }
    void SetRedraw(bool on) override;
    int Row() const override { return m_row; }
    void SetRow(int row) override;
    int Col() const override { return m_col; }
    void SetCol(int col) override;
    int RowSel() const override { return m_rowSel; }
    void SetRowSel(int row) override;
    int MouseRow() const override { return m_mouseRow; }
    int MouseCol() const override { return m_mouseCol; }
    int TopRow() const override;
    void SetTopRow(int row) override;
    bool RowIsVisible(int row) const override;
    void Sort(GridSort order) override;
    void AddItem(const QString &line, int index = -1) override;
    void RemoveItem(int index) override;
    void Clear() override;
    ScanSource CellSource(int row, int col) const override { return {this, row - FixedRows(), col}; }
    QString Tag() const override { return m_tag; }
    void SetTag(const QString &tag) override { m_tag = tag; }
    qint64 RowData(int row) const override;
    void SetRowData(int row, qint64 data) override;
    void BeginBind(const QStringList &columnNames, int expectedRows) override;
    void BindRow(const QString *cells, int count) override;
    void BindPackedRow(QString text, std::vector<int> ends) override;
    void EndBind() override;

    // Colours of a whole row (cells of fixed columns keep theirs); an invalid colour resets.
    void SetRowBackColor(int row, const QColor &color);
    void SetRowForeColor(int row, const QColor &color);
    QColor RowBackColor(int row) const;
    QColor RowForeColor(int row) const;

    // Twips a column's texts may widen it to at most (0: as wide as they need); longer texts show
    // their start. Set before the grid is filled.
    void SetColFitLimit(int col, int twips);
    // Every column as wide as its texts need again.
    void ClearColFitLimits();

    // Width of a new column, in twips.
    static constexpr int DefaultColWidth = 960;

signals:
    void Click();
    // A double-click anywhere; MouseRow and Col tell where (the header row is 0).
    void DblClick();
    void HeaderDoubleClicked(int col);
    // Row or Col changed by the user.
    void RowColChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void checkRow(int row) const;
    void checkCol(int col) const;
    void applyColumnWidths();
    void applySelection();
    bool onlyBlankRow() const;
    void afterStructureChange();
    int twipsToPixels(int twips) const;
    int columnPixels(int col) const;
    void onCurrentChanged(const QModelIndex &current);
    void offerText(int col, QStringView text);
    void refitAll();
    void scheduleFit();
    bool measureCandidates();

    ListGridModel *m_model;
    QList<int> m_widths; // twips per column
    QList<int> m_fitLimits; // twips per column, 0 for none
    // Pixels each column needs to show its widest text whole, and the texts still to be measured.
    std::vector<int> m_fit;
    std::vector<ColumnCandidates> m_candidates;
    bool m_fitQueued = false;
    bool m_refitQueued = false;
    QString m_tag;
    bool m_redraw = true;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_syncing = false;
    bool m_pressed = false;
    int m_pressRow = -1;
};

} // namespace platform
