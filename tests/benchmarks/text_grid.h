/*
 * Stores a grid's rows, column widths, row numbers and tag in memory, and answers the calls about
 * cursor, selection, mouse, sorting and redraw with fixed values or by doing nothing. A bulk fill
 * starts with BeginBind, which drops the old rows and writes the header as row 0; BindRow or
 * BindPackedRow then append one row per call. AddItem and SetTextMatrix edit the same rows cell by
 * cell through Line, which keeps the text and its end positions in step.
 */
#pragma once
// The lists are built into a grid of texts: bench_all runs without widgets. Like the list grid, a
// row keeps its cells in one text with their end positions, so binding costs what it costs there.
#include "platform/flex_grid.h"

#include <vector>

namespace bench {

class TextGrid : public platform::FlexGrid {
public:
    int Rows() const override { return int(m_rows.size()); }
    void SetRows(int rows) override { m_rows.resize(size_t(rows)); }
    int Cols() const override { return m_cols; }
    void SetCols(int cols) override
    {
        m_cols = cols;
        m_widths.resize(size_t(cols), 960);
    }
    int FixedRows() const override { return 1; }
    void SetFixedRows(int) override {}
    int FixedCols() const override { return 0; }
    void SetFixedCols(int) override {}
    // A row outside the grid throws std::out_of_range through at(), while a column past the row's
    // last stored cell reads as an empty string.
    QString TextMatrix(int row, int col) const override { return m_rows.at(size_t(row)).cell(col).toString(); }
    void SetTextMatrix(int row, int col, const QString &text) override { m_rows.at(size_t(row)).setCell(col, text); }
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
        Line l;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Cells past the column count are dropped; a line with fewer cells leaves the rest
        // unstored, and they read as empty.
        for (int c = 0; c < m_cols && c < cells.size(); ++c)
            l.setCell(c, cells[c]);
        m_rows.insert(index < 0 ? m_rows.end() : m_rows.begin() + index, std::move(l));
    }
    void RemoveItem(int index) override { m_rows.erase(m_rows.begin() + index); }
    // Empties the header too and resets each row's number to 0, but the count of rows, the
    // columns, widths and tag stay.
    void Clear() override
    {
        for (Line &l : m_rows)
            l = Line();
    }
    QString Tag() const override { return m_tag; }
    void SetTag(const QString &tag) override { m_tag = tag; }
    qint64 RowData(int row) const override { return m_rows.at(size_t(row)).data; }
    void SetRowData(int row, qint64 data) override { m_rows.at(size_t(row)).data = data; }
    void BeginBind(const QStringList &names, int expectedRows) override
    {
        m_cols = int(names.size());
        m_rows.clear();
        // One more than the expected rows, for the header.
        m_rows.reserve(size_t(expectedRows) + 1);
        Line header;
        for (int c = 0; c < m_cols; ++c)
            header.setCell(c, names[c]);
        m_rows.push_back(std::move(header));
        m_widths.assign(size_t(m_cols), 960);
    }
    void BindRow(const QString *cells, int count) override
    {
        Line l;
        for (int c = 0; c < count && c < m_cols; ++c) {
            l.text += cells[c];
            // The end is the running length: cells "ab", "" and "c" give the text "abc" with ends
            // 2, 2, 3.
            l.ends.push_back(int(l.text.size()));
        }
        m_rows.push_back(std::move(l));
    }
    // Takes the row as it comes, with no check against the column count: ends must hold ascending
    // positions within text, one per cell.
    void BindPackedRow(QString text, std::vector<int> ends) override
    {
        m_rows.push_back(Line{std::move(text), std::move(ends)});
    }
    void EndBind() override {}

private:
    struct Line {
        QString text;
        std::vector<int> ends;
        qint64 data = 0;
        // The view points into text, so it holds only until the row is changed or moved;
        // TextMatrix copies it at once.
        QStringView cell(int c) const
        {
            if (c >= int(ends.size()))
                return {};
            const int start = c == 0 ? 0 : ends[size_t(c) - 1];
            return QStringView(text).mid(start, ends[size_t(c)] - start);
        }
        void setCell(int c, const QString &value)
        {
            // Columns not yet stored become empty cells at the end of the text, so that c has a
            // range to replace.
            while (int(ends.size()) <= c)
                ends.push_back(int(text.size()));
            const int start = c == 0 ? 0 : ends[size_t(c) - 1];
            const int delta = int(value.size()) - (ends[size_t(c)] - start);
            text.replace(start, ends[size_t(c)] - start, value);
            // Every end from c on shifts by the change in length: with "abcd" and ends 2, 4,
            // setting cell 0 to "xyz" gives "xyzcd" and ends 3, 5.
            for (size_t i = size_t(c); i < ends.size(); ++i)
                ends[i] += delta;
        }
    };
    std::vector<Line> m_rows{Line(), Line()};
    std::vector<int> m_widths{960};
    int m_cols = 1;
    QString m_tag;
};

} // namespace bench
