// The list grid with 100,000 rows × 27 columns (a decade of stock-in lines): binding, sorting by a
// header double-click, memory; and the mnemonic code of a name as typed.
// Run: build/benchmarks/bench_list_grid [--screenshot grid.png] (offscreen is fine; the picture
// wants a real display such as xvfb-run)
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/pinyin.h"
#include "db/sql_engine.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {
// Resident memory of the process in MB.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    // Without this Linux status file the result is 0, and the memory figures print as 0 too.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The prefix is 6 characters long, so mid(6) leaves the figure and its unit: "VmRSS:  204800
    // kB" becomes 204800, then 200 MB.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Rows shaped like the stock-in list: numbers, dates, names, money, codes.
db::ResultSet stockInLines(int rows)
{
    using db::ColumnKind;
    db::ResultSet rs;
    for (int c = 0; c < 27; ++c) {
        rs.names << QStringLiteral("Col%1").arg(c);
        // The kinds must agree with the values that the switch below puts into the same columns; a
        // column moved in one has to move in the other.
        rs.kinds << (c == 0 || c == 6 ? ColumnKind::Long
                     : c == 1 || c == 10 || c == 17 ? ColumnKind::DateTime
                     : c == 8 || c == 9 ? ColumnKind::Currency
                                        : ColumnKind::Text);
    }
    const QStringList names{QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒"), QStringLiteral("总胆固醇测定试剂盒"),
                            QStringLiteral("血细胞分析用稀释液"), QStringLiteral("C反应蛋白测定试剂盒")};
    const QDateTime base(QDate(2016, 1, 1), QTime(0, 0));
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (int c = 0; c < 27; ++c) {
            switch (c) {
            case 0: row << qlonglong(r + 1); break;
            // The dates start again after 3,650 rows, so 100,000 rows hold each day at least 27
            // times and the date sort meets many equal keys.
            case 1: case 10: row << base.addDays(r % 3650); break;
            // Steps of 3,137 seconds spread 100,000 rows over about 3,631 days, close to ten
            // years. The qint64 keeps the product from overflowing an int in longer lists.
            case 17: row << base.addSecs(qint64(r) * 3137); break;
            case 2: row << names[r % names.size()]; break;
            case 6: row << qlonglong(r % 50 + 1); break;
            case 8: row << double(r % 997) + 0.25; break;
            case 9: row << double(r % 9973) * 1.5; break;
            // Digits stored as text, from 202400000000 up; the LL is needed because the number
            // does not fit 32 bits.
            case 11: case 18: case 19: row << QStringLiteral("%1").arg(202400000000LL + r); break;
            default: row << QStringLiteral("值%1").arg(r % 211); break;
            }
        }
        rs.rows << row;
    }
    return rs;
}

// Times a single call with no warm-up. Calls can be nested, as main does to get the binding time
// out of the larger figure.
template <typename F>
double ms(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

// 1,000 rows laid out, every fifth row coloured, sorted by a header double-click on the price.
int screenshot(const QString &path)
{
    // No mouse is involved here, so the grid reports the header row as the one under the pointer,
    // and SortByHeader acts as on a header double-click.
    struct HeaderGrid : platform::ListGrid {
        int MouseRow() const override { return 0; }
    } grid;
    BindGrid(grid, stockInLines(1000));
    SetGridShow(QStringLiteral("FrmProductIn_ShowLastIn"), grid);
    // Without the text store the layout's titles are empty; name the columns here.
    const QStringList titles = QStringLiteral("ID,入库日期,品项名称,包装规格,生产厂商,批号,数量,包装单位,单价,金额,失效日期,入库单号,"
                                              "供应商,发票号,品项类别,储存位置,操作员,录入时间,代码,仓储码,条形码")
                                   .split(QLatin1Char(','));
    // There are 21 titles for 27 columns; the last six keep what the binding and layout gave them.
    for (int c = 0; c < titles.size(); ++c)
        grid.SetTextMatrix(0, c, titles[c]);
    // Starts at 1 because row 0 holds the titles.
    for (int r = 1; r < grid.Rows(); r += 5)
        grid.SetRowBackColor(r, QColor(255, 255, 192));
    grid.SetRowForeColor(3, Qt::red);
    // SortByHeader works on the current column, so the column is set before each call; 8 is the
    // price.
    grid.SetCol(8);
    SortByHeader(grid);
    grid.SetCol(8);
    SortByHeader(grid); // descending
    grid.SetRow(4);
    grid.resize(1400, 500);
    grid.show();
    // Lets the pending show and paint events run before the grab.
    QApplication::processEvents();
    return grid.grab().save(path) ? 0 : 1;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--screenshot")
        return screenshot(QString::fromLocal8Bit(argv[2]));
    const int rows = 100000;
    db::ResultSet rs = stockInLines(rows);
    // Read once the source rows exist, so that the growth measured later is the grid's and not
    // theirs.
    const double before = residentMb();

    platform::ListGrid grid;
    grid.resize(1200, 800);
    grid.show();
    // The empty window is shown and painted here, which keeps that cost out of the binding time.
    QApplication::processEvents();

    double bindOnlyMs = 0;
    const double bindMs = ms([&] {
        bindOnlyMs = ms([&] { BindGrid(grid, rs); });
        SetGridShow(QStringLiteral("FrmProductIn_ShowLastIn"), grid);
        QApplication::processEvents();
    });
    const double gridMb = residentMb() - before;

    struct HeaderGrid : platform::ListGrid {
        int MouseRow() const override { return 0; }
    };
    double sortText = 0, sortNumber = 0, sortDate = 0;
    // A second grid, bound without a layout, so the sorts leave the first grid's figures alone.
    HeaderGrid sortGrid;
    sortGrid.resize(1200, 800);
    sortGrid.show();
    BindGrid(sortGrid, rs);
    // Both grids are bound by now and nothing below reads the source rows, so they are released
    // before the second memory reading.
    rs = {};
    const double twoGridsMb = residentMb() - before;
    // Includes the repaint after the sort. Each call starts from the row order that the one before
    // it left.
    auto headerSort = [&](int col) {
        return ms([&] {
            sortGrid.SetCol(col);
            SortByHeader(sortGrid);
            QApplication::processEvents();
        });
    };
    sortText = headerSort(2);
    sortNumber = headerSort(9);
    sortDate = headerSort(1);

    // Loaded ahead of the timed loop, so the per-character figure does not include it.
    LoadPinyinTable();
    const QString name = QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒（ELISA法）96T");
    const int calls = 20000;
    QString sink;
    const double codeMs = ms([&] {
        for (int i = 0; i < calls; ++i)
            sink = GetPinyinCode(name);
    });

    std::printf("list grid, %d rows x 27 columns\n", rows);
    std::printf("  bind + layout + paint         %8.1f ms   (asked: < 1000)\n", bindMs);
    std::printf("    of which binding            %8.1f ms\n", bindOnlyMs);
    std::printf("  header sort, text column      %8.1f ms   (asked: < 1000)\n", sortText);
    std::printf("  header sort, money column     %8.1f ms\n", sortNumber);
    std::printf("  header sort, date column      %8.1f ms\n", sortDate);
    std::printf("  memory of one bound grid      %8.1f MB   (asked: < 200)\n", gridMb);
    std::printf("  memory of both grids          %8.1f MB\n", twoGridsMb);
    // Milliseconds times 1,000 give microseconds, then divided by calls and by the 26 characters
    // of the name: 400 ms would be 20 us a name, or 0.77 us a character.
    std::printf("mnemonic code: %.2f us per character (%s)\n", codeMs * 1000.0 / calls / name.size(),
                qPrintable(sink));
    return 0;
}
