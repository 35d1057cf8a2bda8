#pragma once
// The lists are built into a grid of texts: bench_all runs without widgets.
#include "platform/flex_grid.h"

#include <vector>

namespace bench {

class TextGrid : public platform::FlexGrid {
public:
    int Rows() const override { return int(m_cells.size()); }
    void SetRows(int rows) override { m_cells.resize(size_t(rows), QStringList(Cols())); }
    int Cols() const override { return m_cols; }
    void SetCols(int cols) override
    {
        m_cols = cols;
        for (QStringList &r : m_cells)
            r.resize(cols);
        m_widths.resize(cols, 960);
    }
    int FixedRows() const override { return 1; }
    void SetFixedRows(int) override {}
    int FixedCols() const override { return 0; }
    void SetFixedCols(int) override {}
    QString TextMatrix(int row, int col) const override { return m_cells.at(size_t(row)).at(col); }
    void SetTextMatrix(int row, int col, const QString &text) override { m_cells.at(size_t(row))[col] = text; }
    int ColWidth(int col) const override { return m_widths.at(size_t(col)); }
    void SetColWidth(int col, int twips) override { m_widths.at(size_t(col)) = twips; }
    bool Redraw() const override { return true; }
    void SetRedraw(bool) override {}
    int Row() const override { return 1; }
    void SetRow(int) override {}
    int Col() const override { return 0; }
    void SetCol(int) override {}
    int RowSel() const override { return 1; }
    void SetRowSel(int) override {}
    int MouseRow() const override { return -1; }
    int MouseCol() const override { return -1; }
    int TopRow() const override { return 1; }
    void SetTopRow(int) override {}
    bool RowIsVisible(int) const override { return true; }
    void Sort(platform::GridSort) override {}
    void AddItem(const QString &line, int index = -1) override
    {
        QStringList r = line.split(QLatin1Char('\t'));
        r.resize(m_cols);
        m_cells.insert(index < 0 ? m_cells.end() : m_cells.begin() + index, r);
    }
    void RemoveItem(int index) override { m_cells.erase(m_cells.begin() + index); }
    void Clear() override
    {
        for (QStringList &r : m_cells)
            r = QStringList(m_cols);
    }
    QString Tag() const override { return m_tag; }
    void SetTag(const QString &tag) override { m_tag = tag; }
    void BeginBind(const QStringList &names, int expectedRows) override
    {
        m_cols = int(names.size());
        m_cells.clear();
        m_cells.reserve(size_t(expectedRows) + 1);
        m_cells.push_back(names);
        m_widths.assign(size_t(m_cols), 960);
    }
    void BindRow(const QString *cells, int count) override { m_cells.emplace_back(QStringList(cells, cells + count)); }
    void EndBind() override {}

private:
    std::vector<QStringList> m_cells{QStringList(1), QStringList(1)};
    std::vector<int> m_widths{960};
    int m_cols = 1;
    QString m_tag;
};

} // namespace bench
