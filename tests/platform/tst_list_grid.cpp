// The list grid: flex grid semantics over the table view, binding, sorting, wheel and mouse.
#include "core/grid_binding.h"
#include "db/sql_engine.h"
#include "platform/face.h"
#include "platform/item_grid.h"
#include "platform/list_grid.h"
#include "tests/support/grid_support.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <stdexcept>

using platform::GridSort;
using platform::ListGrid;

namespace {
// Sends one wheel turn straight to the viewport at a point over the cells. The event is handled
// before sendEvent returns, so a caller may read TopRow on its next line. A negative deltaY turns
// the wheel towards the user and moves down the list.
void wheel(ListGrid &g, int deltaY)
{
    const QPoint at(10, 30);
    // The pixel delta is left empty and the turn given as an angle, as a plain mouse wheel reports
    // it; 120 is one usual notch.
    QWheelEvent e(at, g.viewport()->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.viewport(), &e);
}
} // namespace

// Two row counts run through these tests. The grid's own methods count the fixed header as row 0,
// while the model holds data rows alone, so with one fixed row grid row r is model row r - 1, and
// Rows() is one more than rowCount().
class TestListGrid : public QObject {
    Q_OBJECT
private slots:
    void newGridShape();
    void bindResult();
    void cellsRowsAndColumns();
    void widthsInTwipsAndHiddenColumns();
    void widthsFollowTheFace();
    void longTextsShowWhole_data();
    void longTextsShowWhole();
    void blankListShowsNoSelection();
    void itemGridWidthsFollowTheFace();
    void itemGridTextsShowWhole();
    void redrawOffCollectsChanges();
    void outOfRangeThrows();
    void sort_data();
    void sort();
    void sortLeavesOtherRowsAndColours();
    void rowDataTravelsWithItsRow();
    void rowColours();
    void wheelScrollsOneRow();
    void mouseRowsAndSelection();
};

// This is the shape outOfRangeThrows relies on without setting it up: rows 0 and 1, columns 0 and
// 1, with the current row on the first data row instead of the header.
void TestListGrid::newGridShape()
{
    ListGrid g;
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.Cols(), 2);
    QCOMPARE(g.FixedRows(), 1);
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.TextMatrix(1, 1), QString());
    QVERIFY(g.Redraw());
}

// One column for each of six kinds, so a change in how a kind is written as text fails on its own
// line. The second row holds the nulls, which must come out as empty texts.
void TestListGrid::bindResult()
{
    using db::ColumnKind;
    db::ResultSet rs;
    rs.names = {"ID", "Date", "Amount", "Price", "Check", "Name"};
    rs.kinds = {ColumnKind::Long, ColumnKind::DateTime, ColumnKind::Single, ColumnKind::Currency, ColumnKind::YesNo,
                ColumnKind::Text};
    // The subtraction is done in single precision and gives about 0.19999981. The cell must show
    // seven significant digits of it, 0.1999998, neither the longer tail of the double nor a
    // rounded 0.2. The price 12.34567 is rounded to four decimals, 12.3457.
    rs.rows << QVariantList{1LL, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), double(float(10.5f - 10.3f)), 12.34567,
                            true, QString::fromUtf8("试剂")};
    // A date with a time shows both, while midnight in the row above shows the date alone. The
    // price 3.0 shows as 3, without trailing zeros.
    rs.rows << QVariantList{2LL, QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2)), QVariant(), 3.0, false, QVariant()};
    ListGrid g;
    // Hidden before the bind on purpose: the check for the default width further down would prove
    // nothing if the column had never been changed.
    g.SetColWidth(0, 0);
    BindGrid(g, rs);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.Cols(), 6);
    QCOMPARE(gridColumn(g, 0), (QStringList{"ID", "1", "2"}));
    QCOMPARE(gridColumn(g, 1), (QStringList{"Date", "2024-03-05", "2024-03-05 08:01:02"}));
    QCOMPARE(gridColumn(g, 2), (QStringList{"Amount", "0.1999998", ""}));
    QCOMPARE(gridColumn(g, 3), (QStringList{"Price", "12.3457", "3"}));
    QCOMPARE(gridColumn(g, 4), (QStringList{"Check", "True", "False"}));
    QCOMPARE(gridColumn(g, 5), (QStringList{"Name", QString::fromUtf8("试剂"), ""}));
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date"));
    QCOMPARE(g.model()->rowCount(), 2);
    // binding starts from default widths and the first data row
    QCOMPARE(g.ColWidth(0), ListGrid::DefaultColWidth);
    QCOMPARE(g.Row(), 1);

    // Names and kinds stay, so binding a result with no rows must leave the header row alone:
    // Rows() is 1 and the model is empty, with no blank data row put in.
    rs.rows.clear();
    BindGrid(g, rs);
    QCOMPARE(g.Rows(), 1);
    QCOMPARE(g.model()->rowCount(), 0);
}

// The steps build on each other: each one changes the grid the one before left, so a step moved or
// added changes the rows and texts expected after it.
void TestListGrid::cellsRowsAndColumns()
{
    ListGrid g;
    // The second line has an empty middle field and the third has one field for three columns; the
    // missing fields must read as empty texts.
    fillGrid(g, {"a", "b", "c"}, {"1\t2\t3", QString::fromUtf8("甲\t\t乙"), "x"});
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(gridColumn(g, 2), (QStringList{"c", "3", QString::fromUtf8("乙"), ""}));
    // a cell grows and shrinks without touching its neighbours
    g.SetTextMatrix(1, 1, "long text");
    g.SetTextMatrix(1, 0, "");
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("long text"));
    QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("3"));
    // The same text is read through the model, where grid row 1 is model row 0.
    QCOMPARE(g.model()->data(g.model()->index(0, 1)).toString(), QStringLiteral("long text"));
    // AddItem at an index, RemoveItem
    g.AddItem("z\ty\tw\textra", 1);
    QCOMPARE(gridColumn(g, 0), (QStringList{"a", "z", "", QString::fromUtf8("甲"), "x"}));
    // Row 2 is the old row 1, pushed down by the insert; its first cell was emptied above, hence
    // the empty text that goes from the list.
    g.RemoveItem(2);
    QCOMPARE(gridColumn(g, 0), (QStringList{"a", "z", QString::fromUtf8("甲"), "x"}));
    // fewer columns drop the texts beyond; more columns come back empty
    g.SetCols(2);
    g.SetCols(3);
    // This cell held "w" before the third column was cut off; bringing the column back must not
    // bring the text back.
    QCOMPARE(g.TextMatrix(1, 2), QString());
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("y"));
    // Clear empties texts, keeps the shape
    g.SetTag("list");
    g.Clear();
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.TextMatrix(0, 0), QString());
    QCOMPARE(g.Tag(), QStringLiteral("list"));
    // the header row becomes a data row and back
    g.SetTextMatrix(0, 0, "head");
    g.SetFixedRows(0);
    // Without a fixed row the two counts agree: four grid rows, four model rows, and the former
    // header is model row 0.
    QCOMPARE(g.model()->rowCount(), 4);
    QCOMPARE(g.model()->data(g.model()->index(0, 0)).toString(), QStringLiteral("head"));
    g.SetFixedRows(1);
    QCOMPARE(g.model()->rowCount(), 3);
    QCOMPARE(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("head"));
}

void TestListGrid::widthsInTwipsAndHiddenColumns()
{
    ListGrid g;
    // The face is set because column widths follow it; the exact pixel widths below hold for this
    // one.
    g.setFont(QFont(platform::SongFamily(), 9));
    fillGrid(g, {"ID", "Name", "Spec"}, {"1\ta\tb"});
    g.SetColWidth(0, 0);
    g.SetColWidth(1, 1440);
    QCOMPARE(g.ColWidth(0), 0);
    QCOMPARE(g.ColWidth(1), 1440);
    QVERIFY(g.isColumnHidden(0));
    // 1440 twips make one inch, so the column is as many pixels wide as the screen has to the
    // inch.
    QCOMPARE(g.columnWidth(1), g.logicalDpiX());
    // Any way of hiding here is by width: 0 hides the column, and a width above 0 shows it again.
    g.SetColWidth(0, 1080);
    QVERIFY(!g.isColumnHidden(0));
    // widths survive a structural change
    g.SetColWidth(0, 0);
    g.AddItem("2\tc\td");
    g.SetRows(10);
    QVERIFY(g.isColumnHidden(0));
    QCOMPARE(g.columnWidth(1), g.logicalDpiX());
}

// The twips hold what they were made for in any face: a face with wider digits or Chinese widens
// every column by as much, and a header caption is never cut.
void TestListGrid::widthsFollowTheFace()
{
    ListGrid g;
    g.setFont(QFont(platform::SongFamily(), 9));
    fillGrid(g, {"ID", "包装单位"}, {"1\t盒"});
    g.SetColWidth(0, 1000);
    g.SetColWidth(1, 600);
    const QFontMetrics header = g.horizontalHeader()->fontMetrics();
    // 1000 twips at 96 dots an inch are 1000 × 96 / 1440 = 66.7, rounded to 67 pixels. The figure
    // needs a 96 dpi screen.
    QCOMPARE(g.columnWidth(0), 67);
    // The 600 twips set would give 40 pixels, too few for the caption, so the caption's width
    // wins.
    QVERIFY(g.columnWidth(1) > header.horizontalAdvance(QStringLiteral("包装单位")));
    g.SetTextMatrix(0, 1, QStringLiteral("单位"));
    // With a caption that fits, the column falls back to its own 40 pixels; the widening must not
    // be stored as the new width.
    QCOMPARE(g.columnWidth(1), 40);

    // One face is larger and the other is of another family, so scaling by point size alone would
    // not be enough to keep a date whole in the second.
    for (const QFont &f : {QFont(platform::SongFamily(), 12), QFont(QStringLiteral("DejaVu Sans"), 9)}) {
        g.setFont(f);
        const QFontMetrics m(f);
        QVERIFY(g.columnWidth(0) >= m.horizontalAdvance(QStringLiteral("2027-06-30")) + 6);
        // Rows must grow with the face as well, or the taller letters would be cut.
        QVERIFY(g.verticalHeader()->defaultSectionSize() > m.height());
    }
}

// Names, barcodes, amounts and dates read whole on screen whatever the layout's width and however
// the rows came in; ColWidth keeps the twips (printing uses them), a hidden column stays hidden, and
// a column narrows again once its long text is gone.
void TestListGrid::longTextsShowWhole_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("bind") << "bind";
    QTest::newRow("add item") << "add";
    QTest::newRow("set text") << "set";
}

void TestListGrid::longTextsShowWhole()
{
    QFETCH(QString, how);
    ListGrid g;
    g.setFont(QFont(platform::SongFamily(), 9));
    const QStringList header{"名称", "条码", "金额", "时间", "备注"};
    const QStringList shortRow{"盒", "1", "1.00", "2026-01-01", "x"};
    const QStringList longRow{QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒（酶联免疫法）样例诊断有限公司"),
                              "6901234567892", "99,999.99", "2026-12-16 21:14:40",
                              QStringLiteral("很长很长很长很长很长的备注")};
    // The fifth column is hidden although its text is long too, so that widening to the text is
    // seen not to bring a hidden column back.
    const auto narrow = [&] {
        for (int c = 0; c < 4; ++c)
            g.SetColWidth(c, 600);
        g.SetColWidth(4, 0);
    };
    // Binding puts back the default widths, so here the narrow widths come after EndBind. In the
    // other two ways they are set while the list holds just the short row, and the long row must
    // then widen the columns by itself.
    if (how == "bind") {
        g.BeginBind(header, 2);
        g.BindRow(shortRow.constData(), 5);
        g.BindRow(longRow.constData(), 5);
        g.EndBind();
        narrow();
    } else {
        fillGrid(g, header, {shortRow.join('\t')});
        narrow();
        if (how == "add") {
            g.AddItem(longRow.join('\t'));
        } else {
            g.SetRows(3);
            for (int c = 0; c < 5; ++c)
                g.SetTextMatrix(2, c, longRow[c]);
        }
        // Gives the event loop a turn before the widths are read. The bound list is measured
        // without one, so its columns must already be right.
        QCoreApplication::processEvents();
    }
    const QFontMetricsF metrics(g.font());
    const int cellMargins = 2 * 2 + 1; // text margins and the grid line
    for (int c = 0; c < 4; ++c) {
        // The width that was set and the width on screen are separate values: the first stays 600
        // while the second grows to fit.
        QCOMPARE(g.ColWidth(c), 600);
        const double needed = metrics.horizontalAdvance(longRow[c]) + cellMargins;
        QVERIFY2(g.columnWidth(c) >= needed, qPrintable(QStringLiteral("column %1: %2 px for %3").arg(c).arg(g.columnWidth(c)).arg(needed)));
    }
    QCOMPARE(g.ColWidth(4), 0);
    QVERIFY(g.isColumnHidden(4));
    QCOMPARE(g.columnWidth(4), 0);
    QCOMPARE(g.textElideMode(), Qt::ElideNone);

    // Two rows are the header and the short row, so the long texts go with row 2.
    g.SetRows(2);
    QCoreApplication::processEvents();
    QVERIFY(g.columnWidth(0) < metrics.horizontalAdvance(longRow[0]));
    QVERIFY(g.columnWidth(1) >= metrics.horizontalAdvance(shortRow[1]) + cellMargins);
    QVERIFY(g.isColumnHidden(4));
}

void TestListGrid::blankListShowsNoSelection()
{
    ListGrid g;
    fillGrid(g, {"ID", "Name"}, {"1\ta", "2\tb"});
    g.SetRow(1);
    QVERIFY(g.selectionModel()->hasSelection());
    g.SetRows(2);
    // The emptied row is the one data row left. After this line its second cell still holds "a";
    // the row is blank only once the next line has run.
    g.SetTextMatrix(1, 0, QString());
    g.SetTextMatrix(1, 1, QString());
    QVERIFY(!g.selectionModel()->hasSelection());
    // Only the highlight goes: the current row is still 1, so code that asks for it gets the same
    // answer.
    QCOMPARE(g.Row(), 1);
    g.SetTextMatrix(1, 1, QStringLiteral("c"));
    // One text in the row is enough to bring the selection back, with no new SetRow. Model row 0
    // is grid row 1.
    QVERIFY(g.selectionModel()->isRowSelected(0, {}));
    g.Clear();
    QVERIFY(!g.selectionModel()->hasSelection());
}

// The item grid's pixel widths behave as the list grid's twips; ColWidth gives back what was set.
void TestListGrid::itemGridWidthsFollowTheFace()
{
    platform::ItemGrid g;
    g.setFont(QFont(platform::SongFamily(), 9));
    g.SetCols(3);
    g.SetTextMatrix(0, 1, QStringLiteral("包装单位"));
    g.SetColWidth(0, 90);
    g.SetColWidth(1, 30);
    g.SetColWidth(2, 0);
    // The item grid takes pixels, so in the 9 point face 90 stays 90 with no conversion from
    // twips.
    QCOMPARE(g.columnWidth(0), 90);
    QVERIFY(g.columnWidth(1) > g.horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("包装单位")));
    QCOMPARE(g.ColWidth(1), 30);
    QVERIFY(g.isColumnHidden(2));
    g.setFont(QFont(platform::SongFamily(), 12));
    // Going from 9 to 12 points scales the column by 12 / 9: 90 becomes 120 on screen, while
    // ColWidth still answers 90.
    QCOMPARE(g.columnWidth(0), 120);
    QCOMPARE(g.ColWidth(0), 90);
}

// Item grid rows from an order, and a lot typed into a cell: each shown column widens to its widest
// text, ColWidth keeps what was set, a hidden column stays hidden and the check column keeps its
// width; once the rows are gone the columns narrow again.
void TestListGrid::itemGridTextsShowWhole()
{
    platform::ItemGrid g;
    g.setFont(QFont(platform::SongFamily(), 9));
    g.SetCols(5);
    g.SetColWidth(1, 0);
    g.SetColWidth(2, 150);
    g.SetColWidth(3, 60);
    g.SetColWidth(4, 40);
    g.SetColumnKind(4, platform::CellKind::Check);
    const QString name = QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒（化学发光法）");
    const QString maker = QStringLiteral("北京某某某某生物技术股份有限公司上海分公司销售部");
    // The tab fields start at column 1, not 0: "1" goes to the hidden column 1, the name to column
    // 2, the maker's name to column 3 and the last field to the check column 4.
    g.AddItem(QStringLiteral("1\t%1\t示例生物\t1").arg(name));
    // The long run of "True" sits in the check column, where it must not widen anything: the
    // column is still 40 pixels below.
    g.AddItem(QStringLiteral("2\t试剂\t%1\tTrueTrueTrueTrueTrue").arg(maker));
    QCoreApplication::processEvents();
    const QFontMetricsF metrics(g.font());
    QVERIFY(g.columnWidth(2) >= metrics.horizontalAdvance(name) + 4);
    QVERIFY(g.columnWidth(3) >= metrics.horizontalAdvance(maker) + 4);
    QCOMPARE(g.ColWidth(2), 150);
    QVERIFY(g.isColumnHidden(1));
    QCOMPARE(g.columnWidth(4), 40);

    // The typing that follows needs keyboard focus and a cell editor, so the grid has to be on
    // screen first.
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // A name typed over one of them.
    const QString typed = QStringLiteral("hepatitis B surface antigen test kit (chemiluminescence)");
    g.FocusCell(2, 2);
    // The first letter goes to the grid itself, which opens the cell's editor with that letter in
    // it. The rest, from the second letter on, goes to whichever widget then has the focus.
    QTest::keyClick(&g, Qt::Key_H);
    QVERIFY(QApplication::focusWidget() != &g);
    QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Both checks wait, since the text and the new width may arrive only after the event loop has
    // run.
    QTRY_COMPARE(g.TextMatrix(2, 2), typed);
    QTRY_VERIFY(g.columnWidth(2) >= metrics.horizontalAdvance(typed) + 4);

    // One row is the header alone, so nothing long is left and the columns return to the 150 and
    // 60 set at the start.
    g.SetRows(1);
    QCoreApplication::processEvents();
    QCOMPARE(g.columnWidth(2), 150);
    QCOMPARE(g.columnWidth(3), 60);
}

void TestListGrid::redrawOffCollectsChanges()
{
    ListGrid g;
    fillGrid(g, {"n"}, {});
    // The spies are made after fillGrid, so the signals of filling are not counted.
    QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(g.model(), &QAbstractItemModel::rowsInserted);
    g.SetRedraw(false);
    for (int i = 0; i < 500; ++i)
        g.AddItem(QString::number(i));
    // A width set while redraw is off must not be lost: the column is checked as hidden after
    // redraw is back on.
    g.SetColWidth(0, 0);
    QCOMPARE(g.Rows(), 501);
    QCOMPARE(inserts.count(), 0);
    g.SetRedraw(true);
    // 500 added rows reach the view as a single reset, with no insert signal for any of them.
    // Rows() is already right while redraw is off.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(g.model()->rowCount(), 500);
    QVERIFY(g.isColumnHidden(0));
    QVERIFY(g.updatesEnabled());
}

void TestListGrid::outOfRangeThrows()
{
    ListGrid g;
    // A new grid has rows and columns 0 and 1, so 2 is the first index past the end, for reading
    // and writing alike.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(2, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.SetTextMatrix(0, 2, "x"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.SetColWidth(-1, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.RemoveItem(5));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.SetRow(9));
}

void TestListGrid::sort_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("sorted");
    const QStringList mixed{"10", "9", "b", "1,200.50", "", "A", "-3"};
    // Numbers come first, by value: 9 before 10, and "1,200.50" counts as 1200.5 despite its
    // comma. Texts follow, the empty one ahead of the letters. Descending is the exact reverse.
    QTest::newRow("generic ascending") << mixed << 1 << QStringList{"-3", "9", "10", "1,200.50", "", "A", "b"};
    QTest::newRow("generic descending") << mixed << 2 << QStringList{"b", "A", "", "1,200.50", "10", "9", "-3"};
    QTest::newRow("dates as text") << QStringList{"2024-03-05", "2023-12-31", "2024-03-05 08:00:00"} << 1
                                   << QStringList{"2023-12-31", "2024-03-05", "2024-03-05 08:00:00"};
    // first-level Hanzi come in pinyin order: 安 an, 白 bai, 试 shi, 中 zhong
    QTest::newRow("chinese") << QString::fromUtf8("中,试,安,白").split(',') << 1
                             << QString::fromUtf8("安,白,试,中").split(',');
    // Order 7 puts the capitals before the small letters, so B comes ahead of a.
    QTest::newRow("case kept") << QStringList{"b", "a", "B", "A"} << 7 << QStringList{"A", "B", "a", "b"};
}

void TestListGrid::sort()
{
    QFETCH(QStringList, cells);
    QFETCH(int, order);
    QFETCH(QStringList, sorted);
    ListGrid g;
    QStringList lines;
    // Column 0 holds each text's index in cells, which lets the last loop find out where a row
    // came from.
    for (int i = 0; i < cells.size(); ++i)
        lines << QString::number(i) + QLatin1Char('\t') + cells[i];
    fillGrid(g, {"ID", "Value"}, lines);
    // Sort works on the rows from Row to RowSel by the current column, so all three are set first.
    // Left on column 0, it would sort the indexes.
    g.SetRow(1);
    g.SetRowSel(g.Rows() - 1);
    g.SetCol(1);
    g.Sort(GridSort(order));
    QCOMPARE(gridColumn(g, 1).mid(1), sorted);
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Value"));
    // rows move whole
    for (int r = 1; r < g.Rows(); ++r)
        QCOMPARE(cells.at(g.TextMatrix(r, 0).toInt()), g.TextMatrix(r, 1));
}

void TestListGrid::sortLeavesOtherRowsAndColours()
{
    ListGrid g;
    fillGrid(g, {"v"}, {"5", "4", "3", "2", "1"});
    g.SetRowBackColor(2, Qt::red);
    g.SetRow(4);
    g.SetRowSel(2); // either order
    g.Sort(GridSort::GenericAscending);
    // Rows 2 to 4 held 4, 3, 2 and now hold 2, 3, 4; the 5 above and the 1 below stay, though a
    // full sort would move both. The red row, 4, goes from row 2 to row 4.
    QCOMPARE(gridColumn(g, 0), (QStringList{"v", "5", "2", "3", "4", "1"}));
    // the colour travels with its row
    QCOMPARE(g.RowBackColor(4), QColor(Qt::red));
    QVERIFY(!g.RowBackColor(2).isValid());
}

void TestListGrid::rowDataTravelsWithItsRow()
{
    ListGrid g;
    fillGrid(g, {"v"}, {"3", "1", "2"});
    for (int r = 1; r <= 3; ++r)
        g.SetRowData(r, g.TextMatrix(r, 0).toLongLong() * 10);
    g.SetRow(1);
    g.SetRowSel(3);
    g.Sort(GridSort::GenericAscending);
    g.RemoveItem(1);
    g.AddItem(QStringLiteral("9"), 1);
    QList<qint64> data;
    for (int r = 1; r < g.Rows(); ++r)
        data << g.RowData(r);
    // The data start as 30, 10, 20 and sort to 10, 20, 30. Removing row 1 leaves 20, 30, and the
    // new row comes in ahead of them with 0, not with the data of the row removed.
    QCOMPARE(data, (QList<qint64>{0, 20, 30}));
    fillGrid(g, {"v"}, {"3"});
    // The same text had 30 before; filling the grid anew must not keep it.
    QCOMPARE(g.RowData(1), 0);
}

void TestListGrid::rowColours()
{
    ListGrid g;
    fillGrid(g, {"a", "b"}, {"1\t2", "3\t4"});
    g.SetRowBackColor(2, QColor(255, 255, 192));
    g.SetRowForeColor(2, Qt::blue);
    const QModelIndex cell = g.model()->index(1, 1);
    QCOMPARE(g.model()->data(cell, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    QCOMPARE(g.model()->data(cell, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    QVERIFY(!g.model()->data(g.model()->index(0, 1), Qt::BackgroundRole).isValid());
    // A colour that is not valid takes the row's colour away, so the model answers with nothing
    // and the view paints its own background.
    g.SetRowBackColor(2, QColor());
    QVERIFY(!g.model()->data(cell, Qt::BackgroundRole).isValid());
    // numbers stand right, texts left
    QVERIFY(g.model()->data(cell, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
}

void TestListGrid::wheelScrollsOneRow()
{
    ListGrid g;
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QString::number(i);
    fillGrid(g, {"n"}, lines);
    g.resize(200, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCOMPARE(g.TopRow(), 1);
    QVERIFY(g.RowIsVisible(1));
    QVERIFY(!g.RowIsVisible(100));
    wheel(g, 120); // away from the user with row 1 in view: nothing
    QCOMPARE(g.TopRow(), 1);
    wheel(g, -120);
    wheel(g, -360); // a big delta still moves one row
    wheel(g, -15);
    // One row for each turn whatever its size: -120, -360 and -15 bring the top row from 1 to 2, 3
    // and 4.
    QCOMPARE(g.TopRow(), 4);
    QVERIFY(!g.RowIsVisible(1));
    wheel(g, 40);
    QCOMPARE(g.TopRow(), 3);
    // at the end the view stays where it is
    g.SetTopRow(100);
    // The view stops once the last row is in sight at the bottom, so the top row is less than the
    // 100 asked for.
    const int bottom = g.TopRow();
    QVERIFY(bottom < 100);
    QVERIFY(g.RowIsVisible(100));
    wheel(g, -120);
    QCOMPARE(g.TopRow(), bottom);
}

void TestListGrid::mouseRowsAndSelection()
{
    ListGrid g;
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QString::number(i) + "\tx";
    fillGrid(g, {"a", "b"}, lines);
    g.resize(300, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy dbl(&g, &ListGrid::DblClick);
    QSignalSpy headerDbl(&g, &ListGrid::HeaderDoubleClicked);

    // rowViewportPosition takes a model row, so 2 here is grid row 3; the few pixels added put the
    // point inside the cell.
    const QPoint row3(g.columnViewportPosition(1) + 5, g.rowViewportPosition(2) + 3);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, row3);
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.RowSel(), 3);
    QCOMPARE(g.Col(), 1);
    QCOMPARE(g.MouseRow(), 3);
    const QPoint row6(row3.x(), g.rowViewportPosition(5) + 3);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, row6);
    // A shift click keeps Row as the fixed end and moves RowSel alone; rows 3 to 6 make the four
    // selected rows.
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.RowSel(), 6);
    QCOMPARE(g.selectionModel()->selectedRows().size(), 4);

    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, row3);
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(headerDbl.count(), 0);

    QHeaderView *h = g.horizontalHeader();
    const QPoint head0(h->sectionViewportPosition(0) + 5, h->height() / 2);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, head0);
    QCOMPARE(headerDbl.count(), 1);
    QCOMPARE(headerDbl.at(0).at(0).toInt(), 0);
    // A double-click on the header reports row 0 and makes the clicked column current.
    QCOMPARE(g.MouseRow(), 0);
    QCOMPARE(g.Col(), 0);
    // The header's double-click raises DblClick as well as its own signal, so a handler of
    // DblClick has to look at MouseRow to tell a data row from the header.
    QCOMPARE(dbl.count(), 2);
}

QTEST_MAIN(TestListGrid)
#include "tst_list_grid.moc"
