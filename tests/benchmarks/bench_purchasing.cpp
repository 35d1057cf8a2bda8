// Purchase orders on the ten-year laboratory: the saved-order list, opening an order and saving
// one of 3,000 lines.
#include "core/data_access.h"
#include "purchasing/purchase_orders.h"
#include "tests/benchmarks/bench_registry.h"

#include <QList>
#include <QStringList>

namespace {

// A grid held in memory: the benchmark has no widgets.
class MemoryGrid : public platform::FlexGrid {
public:
    int Rows() const override { return int(m_cells.size()); }
    void SetRows(int rows) override
    {
        m_cells.resize(rows);
        for (QStringList &r : m_cells)
            while (r.size() < m_cols)
                r.append(QString());
    }
    int Cols() const override { return m_cols; }
    void SetCols(int cols) override
    {
        m_cols = cols;
        for (QStringList &r : m_cells) {
            while (r.size() < cols)
                r.append(QString());
            while (r.size() > cols)
                r.removeLast();
        }
    }
    int FixedRows() const override { return 1; }
    void SetFixedRows(int) override {}
    int FixedCols() const override { return 0; }
    void SetFixedCols(int) override {}
    QString TextMatrix(int row, int col) const override { return m_cells.at(row).at(col); }
    void SetTextMatrix(int row, int col, const QString &text) override { m_cells[row][col] = text; }
    int ColWidth(int) const override { return 960; }
    void SetColWidth(int, int) override {}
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
        QStringList cells = line.split(QLatin1Char('\t'));
        while (cells.size() < m_cols)
            cells.append(QString());
        m_cells.insert(index < 0 ? m_cells.size() : index, cells.mid(0, m_cols));
    }
    void RemoveItem(int index) override { m_cells.removeAt(index); }
    void Clear() override
    {
        for (QStringList &r : m_cells)
            for (QString &c : r)
                c.clear();
    }
    QString Tag() const override { return {}; }
    void SetTag(const QString &) override {}
    void BeginBind(const QStringList &names, int) override
    {
        m_cols = int(names.size());
        m_cells = {names};
    }
    void BindRow(const QString *cells, int count) override
    {
        QStringList r;
        for (int i = 0; i < count; ++i)
            r.append(cells[i]);
        m_cells.append(r);
    }
    void EndBind() override {}

private:
    QList<QStringList> m_cells;
    int m_cols = 0;
};

qint32 newestOrder() { return GetScalar(QStringLiteral("SELECT Max(POID) FROM TB_PURCHASEORDER")).toInt(); }

// An order of 3,000 lines over the catalogue's reagents.
MemoryGrid &bigOrder()
{
    static MemoryGrid g = [] {
        MemoryGrid m;
        m.BeginBind(QStringList(purchasing::ItemColumnCount, QStringLiteral("c")), 0);
        const db::ResultSet products = StockConnection().query(QStringLiteral("SELECT ProductID FROM TB_PRODUCT"));
        for (int i = 0; i < 3000; ++i)
            m.AddItem(QStringLiteral("%1\t\t\t\t\t\t供应商\t2\t\t1,250.50\t2,501.00\t35┃70\t10\t√")
                          .arg(products.rows.at(i % products.rows.size()).value(0).toLongLong()));
        return m;
    }();
    return g;
}

} // namespace

QUELLARO_BENCHMARK(bench::Query("Saved purchase orders, all ages", purchasing::SavedOrderStatement({})).wholeTable().limits(0, 200));

QUELLARO_BENCHMARK(bench::Case("Open a purchase order", [] {
                       MemoryGrid g;
                       purchasing::FillOrderItems(g, newestOrder());
                   }).limits(0, 200));

QUELLARO_BENCHMARK(bench::Case("Save a purchase order of 3,000 lines", [] {
                       purchasing::OrderState s;
                       purchasing::SavePO(bigOrder(), s, 1);
                   }).limits(0, 1000).repeat(3));
