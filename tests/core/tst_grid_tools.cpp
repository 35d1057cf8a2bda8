// Grid export, sorting by header, display widths, emptying and copying grids.
#include "db/app_state.h"
#include "core/code_page.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "tests/support/grid_support.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

using platform::ListGrid;

namespace {
// Hidden files are listed too, so a file whose name starts with a dot cannot go unnoticed. If the
// folder does not exist the list is empty.
QStringList reportFiles(const TempProgram &p)
{
    return QDir(p.path(QStringLiteral("Report"))).entryList(QDir::Files | QDir::Hidden);
}

// A double-click on a header cell as the grid's mouse handling leaves it: MouseRow 0, Col set.
class HeaderClickGrid : public ListGrid {
public:
    // 0 stands for the header row, 1 for the first data row.
    int mouseRow = 0;
    // Overriding the query lets the tests choose the clicked row without sending mouse events.
    int MouseRow() const override { return mouseRow; }
};

// The print preview as ExportGrid sees its owner.
class FrmPrint : public QObject {
    Q_OBJECT
    Q_PROPERTY(int PrintColumnCount MEMBER printColumnCount)
public:
    // With 1 as the first column, a value of 2 lets columns 1 and 2 through and leaves out column
    // 3.
    int printColumnCount = 2;
};
} // namespace

// The tests share two pieces of program-wide state, the sort state and the clock; init sets both
// anew before every test function and data row.
class TestGridTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void exportEscapesMarkupSoANameWithLessThanCannotBreakTheTable();
    void exportFromPrintPreviewStopsAtPrintedColumns();
    void exportTitleCannotLeaveReportFolder();
    void exportNothingWithoutDataRows();
    void exportUnwritableFolder();
    void sortByHeaderAlternates();
    void sortByHeaderIgnoresDataRows();
    void displayWidth_data();
    void displayWidth();
    void resetAndClone();
    void bindStatementShowsTheRecordsetTexts();
    void bindStatementFailureKeepsTheGrid();
};

void TestGridTools::init()
{
    // The sort state outlives a grid. Without the reset, the direction of the first sort in one
    // test would depend on the test that ran before it.
    ResetSortState();
    // Export file names carry the time to the second. Fixing it gives the suffix 20240305140709
    // and makes two exports collide on purpose.
    platform::setFixedNow(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
}

void TestGridTools::exportEscapesMarkupSoANameWithLessThanCannotBreakTheTable()
{
    TempProgram p;
    // The export's own wording comes from the text table; these are the progress text, the date
    // label and the text of the final message.
    p.makeTexts({{5123, QStringLiteral("正在导出")}, {5124, QStringLiteral("制表日期：")}, {5125, QStringLiteral("已导出：")}});
    AppState().StartDate = QDate(2024, 3, 5);
    ListGrid g;
    // Cells are separated by tabs. Row 1 holds a name with markup, a single space and a quote; row
    // 2 an empty cell, two spaces and a character that GBK lacks.
    fillGrid(g, {"ID", QStringLiteral("品名"), "", "A&B"},
         {QStringLiteral("1\t试剂<b>\t \tx\"y"), QStringLiteral("2\t\t  \t한")});
    // The 1 is the first column to export, so ID is left out. The last argument picks the
    // extension: true gives .xls, false .htm.
    ExportGrid(nullptr, g, QStringLiteral("入库<表>"), 1, true);

    const QStringList files = reportFiles(p);
    // In the file name "<" and ">" each become "_", while inside the document they are escaped
    // instead. The digits come from the fixed clock.
    QCOMPARE(files, QStringList{QStringLiteral("入库_表_(20240305140709).xls")});
    QFile f(p.path(QStringLiteral("Report/") + files[0]));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // GBK bytes, CR LF lines: head, two rows, closing line
    QVERIFY(bytes.contains(QByteArray("\xca\xd4\xbc\xc1", 4))); // 试剂
    // Splitting raw bytes is sound because a GBK trail byte is 0x40 or higher and so cannot equal
    // a line feed. Four lines ending in CR LF give five parts, the last one empty.
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i < 4; ++i)
        QVERIFY(lines[i].endsWith('\r'));
    const QString text = QStringDecoder("GBK")(bytes);
    // The date in the title comes from AppState().StartDate, not from the clock that names the
    // file.
    QVERIFY(text.startsWith(
        "<HTML><HEAD><META HTTP-EQUIV='Content-Type' CONTENT='text/html;charset=gb_2312-80'><TITLE>入库&lt;表&gt;(2024-03-05)</TITLE>"));
    QVERIFY(text.contains("<CAPTION><B>入库&lt;表&gt;</B></CAPTION>"));
    const QString font = "<FONT style=FONT-SIZE:10pt FACE='宋体' COLOR=#000000>";
    // column 0 left out; an empty header cell stays empty
    QVERIFY(!text.contains(">ID<"));
    // An empty header cell gets nothing between its tags, unlike an empty data cell, which gets
    // <BR>.
    QVERIFY(text.contains("<TH BGCOLOR=#c0c0c0 BORDERCOLOR=#000000 >" + font + "</FONT></TH>"));
    QVERIFY(text.contains(font + "A&amp;B</FONT></TH></TR></THEAD><TBODY>\r\n"));
    const QString row1 = QStringDecoder("GBK")(lines[1]);
    // The single space of row 1 is exported as <BR>, the same as an empty cell; two spaces, as in
    // row 2, stay as they are. The line keeps its CR because the split removed only the LF.
    QCOMPARE(row1, "<TR VALIGN=TOP><TD BORDERCOLOR=#c0c0c0>" + font + "试剂&lt;b&gt;</FONT></TD><TD BORDERCOLOR=#c0c0c0>"
                       + font + "<BR></FONT></TD><TD BORDERCOLOR=#c0c0c0>" + font + "x&quot;y</FONT></TD></TR>\r");
    const QString row2 = QStringDecoder("GBK")(lines[2]);
    // empty → <BR>, two spaces kept, a character outside GBK as a reference
    QVERIFY(row2.contains(font + "<BR></FONT>"));
    QVERIFY(row2.contains(font + "  </FONT>"));
    // 54620 is the decimal code point of the character, U+D55C.
    QVERIFY(row2.contains(font + "&#54620;</FONT>"));
    QCOMPARE(QStringDecoder("GBK")(lines[3]),
             "</TBODY><TFOOT></TFOOT></TABLE><p>" + font + "制表日期：2024-03-05</FONT></p></BODY></HTML>\r");

    // the info box names the file, then the file is opened
    const auto calls = p.dialogs.calls;
    // Order matters: the message comes before the request to open the file, and no further dialog
    // follows.
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].kind, QStringLiteral("message"));
    QVERIFY(calls[0].text.startsWith(QStringLiteral("已导出：\r\n\r\n")));
    QVERIFY(calls[0].text.endsWith(files[0]));
    QCOMPARE(calls[1].kind, QStringLiteral("url"));
    // The busy state and the grid's drawing are both switched back once the export ends.
    QVERIFY(!p.dialogs.busy);
    QVERIFY(g.Redraw());

    // the same title within the same second replaces the file
    ExportGrid(nullptr, g, QStringLiteral("入库<表>"), 0, true);
    QCOMPARE(reportFiles(p), files);
    QFile again(p.path(QStringLiteral("Report/") + files[0]));
    QVERIFY(again.open(QIODevice::ReadOnly));
    // This time the export starts at column 0, so finding ID proves the file was written anew and
    // not merely left in place.
    QVERIFY(again.readAll().contains(">ID<"));
}

void TestGridTools::exportFromPrintPreviewStopsAtPrintedColumns()
{
    TempProgram p;
    p.makeTexts({});
    ListGrid g;
    // The values differ per column, so each one tells which column reached the file: x is column
    // 1, y column 2, z column 3.
    fillGrid(g, {"n", "a", "b", "c"}, {"1\tx\ty\tz"});
    FrmPrint preview;
    ExportGrid(&preview, g, QStringLiteral("t"), 1, false);
    const QStringList files = reportFiles(p);
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].endsWith(QStringLiteral(").htm")));
    QFile f(p.path(QStringLiteral("Report/") + files[0]));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // y is the last printed column. Checking both the value z and the title c shows that header
    // and rows stop at the same place.
    QVERIFY(bytes.contains(">y<"));
    QVERIFY(!bytes.contains(">z<"));
    QVERIFY(!bytes.contains(">c<"));
}

void TestGridTools::exportTitleCannotLeaveReportFolder()
{
    TempProgram p;
    p.makeTexts({});
    AppState().StartDate = QDate(2024, 3, 5);
    ListGrid g;
    fillGrid(g, {"a"}, {"1"});
    // Path separators, the characters Windows forbids and the tab each become "_". Of the dots
    // only the leading one is replaced: "../../x" turns into "_._.._x". The remaining ".." is
    // harmless as a name without separators around it.
    ExportGrid(nullptr, g, QStringLiteral("../../x/..\\y:*?\"|\t"), 0, true);
    QCOMPARE(reportFiles(p), QStringList{QStringLiteral("_._.._x_.._y______(20240305140709).xls")});
    QCOMPARE(QDir(p.path()).entryList(QDir::Files), QStringList{});
}

void TestGridTools::exportNothingWithoutDataRows()
{
    TempProgram p;
    ListGrid g;
    fillGrid(g, {"a", "b"}, {});
    ExportGrid(nullptr, g, QStringLiteral("t"), 0, true);
    // The check for data rows comes before any side effect: no folder is made and no dialog
    // appears.
    QVERIFY(!QDir(p.path(QStringLiteral("Report"))).exists());
    QVERIFY(p.dialogs.calls.isEmpty());
}

void TestGridTools::exportUnwritableFolder()
{
    TempProgram p;
    p.makeTexts({{6302, QStringLiteral("不能写入导出文件：")}});
    // a file where the folder should be
    QFile blocker(p.path(QStringLiteral("Report")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ListGrid g;
    fillGrid(g, {"a"}, {"1"});
    ExportGrid(nullptr, g, QStringLiteral("t"), 0, true);
    const auto messages = p.dialogs.messages();
    // The failure is reported once, through a message and not through an exception.
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].text.contains(QStringLiteral("不能写入导出文件：")));
    // The failing path has to undo the same two things as the successful one, or the program would
    // keep its busy state and a frozen grid.
    QVERIFY(!p.dialogs.busy);
    QVERIFY(g.Redraw());
    for (const auto &c : p.dialogs.calls)
        QVERIFY(c.kind != QStringLiteral("url"));
}

void TestGridTools::sortByHeaderAlternates()
{
    HeaderClickGrid g;
    QStringList lines;
    // Column 2 counts down from 5 to 0 and column 5 alternates 0 and 1, so sorting either one
    // visibly reorders the rows. For i = 0 the line is 0, 0, 5, 0, 0, 0.
    for (int i = 0; i < 6; ++i)
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6").arg(i).arg(i).arg(5 - i).arg(i).arg(i).arg(i % 2);
    fillGrid(g, {"0", "1", "2", "3", "4", "5"}, lines);
    // SetCol stands in for the click on a header cell. The result leaves out row 0, so only the
    // sorted data is compared.
    auto dblClick = [&](int col) {
        g.SetCol(col);
        SortByHeader(g);
        return gridColumn(g, col).mid(1);
    };
    // columns 2, 2, 5, 2: ascending, descending, ascending, ascending
    QCOMPARE(dblClick(2), (QStringList{"0", "1", "2", "3", "4", "5"}));
    // The state starts at 0 after a reset and is 1 after an ascending sort.
    QCOMPARE(int(SortState().SortOrder), 1);
    QCOMPARE(dblClick(2), (QStringList{"5", "4", "3", "2", "1", "0"}));
    QCOMPARE(dblClick(5), (QStringList{"0", "0", "0", "1", "1", "1"}));
    // Column 2 was last sorted descending, yet it starts ascending again: only the most recent
    // column is remembered, and column 5 came in between.
    QCOMPARE(dblClick(2), (QStringList{"0", "1", "2", "3", "4", "5"}));
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("2"));
    QVERIFY(g.Redraw());
    // one state for the program: another grid continues it
    HeaderClickGrid other;
    fillGrid(other, {"a", "b", "c"}, {"1\t1\t1", "2\t2\t2"});
    other.SetCol(2);
    // The last sort was ascending on column 2, so the same column in this other grid now sorts
    // descending.
    SortByHeader(other);
    QCOMPARE(gridColumn(other, 2), (QStringList{"c", "2", "1"}));
}

void TestGridTools::sortByHeaderIgnoresDataRows()
{
    HeaderClickGrid g;
    fillGrid(g, {"a"}, {"2", "1"});
    g.mouseRow = 1;
    SortByHeader(g);
    QCOMPARE(gridColumn(g, 0), (QStringList{"a", "2", "1"}));
    // A double-click on a data row must leave the state alone too, or the next header click would
    // sort in the wrong direction.
    QCOMPARE(int(SortState().SortOrder), 0);
    QCOMPARE(int(SortState().LastSortColumn), 0);
    // a header-only grid counts the double-click but has nothing to sort
    HeaderClickGrid empty;
    fillGrid(empty, {"a"}, {});
    SortByHeader(empty);
    QCOMPARE(empty.Rows(), 1);
}

void TestGridTools::displayWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("width");
    // The unit is one full-width character: an ASCII character counts 0.5 and a Chinese one 1.
    QTest::newRow("empty") << QString() << 0.0f;
    QTest::newRow("two ascii") << "ab" << 1.0f;
    QTest::newRow("two hanzi") << QStringLiteral("试剂") << 2.0f;
    // 0.5 for the letter plus 1 for the Chinese character.
    QTest::newRow("mixed") << QStringLiteral("a试") << 1.5f;
    QTest::newRow("full-width sign") << QStringLiteral("（") << 1.0f;
    // A character that the code page cannot represent counts as a single narrow one, although it
    // is drawn wide.
    QTest::newRow("outside the code page") << QStringLiteral("한") << 0.5f;
    // A string holding one NUL is not an empty string, and it counts as a full 1.
    QTest::newRow("NUL") << QString(QChar(0)) << 1.0f;
}

void TestGridTools::displayWidth()
{
    QFETCH(QString, text);
    QFETCH(float, width);
    QCOMPARE(GetDisplayWidth(text), width);
}

void TestGridTools::resetAndClone()
{
    ListGrid source;
    fillGrid(source, {"ID", "a", "b"}, {"1\tx\t", "2\t\ty"});
    // Width and row colour are set so that the checks below can show that cloning carries over the
    // texts but not the look.
    source.SetColWidth(1, 3000);
    source.SetRowBackColor(1, Qt::red);
    ListGrid target;
    // The target starts with four rows and one column against three and three in the source, so
    // cloning has to drop rows and add columns.
    fillGrid(target, {"q"}, {"old", "older", "oldest"});
    CloneGrid(source, target);
    QCOMPARE(target.Rows(), 3);
    QCOMPARE(target.Cols(), 3);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(gridColumn(target, c), gridColumn(source, c));
    // The target gets the default width, not the 3000 twips of the source.
    QCOMPARE(target.ColWidth(1), ListGrid::DefaultColWidth);
    QVERIFY(!target.RowBackColor(1).isValid());
    QVERIFY(target.Redraw() && source.Redraw());

    ListGrid headerOnly;
    fillGrid(headerOnly, {"h1", "h2"}, {});
    CloneGrid(headerOnly, target);
    QCOMPARE(target.Rows(), 1);
    QCOMPARE(target.Cols(), 2);
    QCOMPARE(target.TextMatrix(0, 1), QStringLiteral("h2"));

    // a single-row grid keeps its fixed rows as they are
    target.SetFixedRows(0);
    ResetFixedRow(target);
    QCOMPARE(target.FixedRows(), 0);

    source.SetTag("Inventory");
    // Reset leaves a grid with two empty rows and one column, and clears the tag set just above.
    ResetGrid(source);
    QCOMPARE(source.Rows(), 2);
    QCOMPARE(source.Cols(), 1);
    QCOMPARE(source.ColWidth(0), 1080);
    QCOMPARE(source.TextMatrix(0, 0), QString());
    QCOMPARE(source.TextMatrix(1, 0), QString());
    QCOMPARE(source.Tag(), QString());
}

namespace {
// Every column kind with values that are not of it, stored through the engine's own SQL.
const QStringList KindsTable = {
    QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N LONG INTEGER, S SINGLE REAL, D DOUBLE REAL, "
                   "C CURRENCY REAL, F YESNO INTEGER, W DATETIME TEXT, X TEXT(255))"),
    QStringLiteral("INSERT INTO T VALUES (1, 42, 0.1, 2.675, 1.23456, 1, '2024-05-10 00:00:00', '试剂')"),
    QStringLiteral("INSERT INTO T VALUES (2, 3.5, 1e10, -0.0, 12345678.99999, 0, '2024-05-10 13:04:05', "
                   "CAST(X'EFBBBF616263' AS TEXT))"),
    QStringLiteral("INSERT INTO T VALUES (3, NULL, NULL, NULL, NULL, 'abc', 'not a date', CAST(X'61FF62E8AF' AS TEXT))"),
    QStringLiteral("INSERT INTO T VALUES (4, '7', 'x', 1e300, -0.00005, 2, 45000, '2024-05-10 13:04:05')"),
    QStringLiteral("INSERT INTO T VALUES (5, -9007199254740993, 3.4028235e38, 0.1, 0.00005, NULL, "
                   "'2024-02-30 00:00:00', '')"),
    QStringLiteral("INSERT INTO T VALUES (6, 0, 0, 0, 0, 0, '0000-01-01 00:00:00', ' a ')"),
};

// Expression columns take the kind of their first value.
const QString KindsQuery = QStringLiteral(
    "SELECT *, IIf(ID=1, 5, IIf(ID=2, 2.5, 'x')) AS E1, IIf(ID=1, W, ID) AS E2, IIf(ID=1, Null, X) AS E3, "
    "Format(C,'Standard') AS M, Format(W,'yyyy-MM-dd') AS FD FROM T ORDER BY ID");

// Row by row, header included. The flat list does not record the grid's shape, so rows and columns
// have to be compared separately.
QStringList gridTexts(const ListGrid &g)
{
    QStringList texts;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            texts << g.TextMatrix(r, c);
    return texts;
}
} // namespace

void TestGridTools::bindStatementShowsTheRecordsetTexts()
{
    TempProgram p;
    p.makeStock(KindsTable);
    ListGrid byRecordset, direct;
    Recordset &rs = OpenRecordset(KindsQuery);
    // The texts read from the held rows are those of their values.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i) {
            // Checks each cell's text against the formatted value, so the two ways of getting a
            // text cannot drift apart.
            QCOMPARE(rs.Text(i), db::DisplayText(rs.Fields(i), rs.FieldKind(i)));
            // A null field is an invalid QVariant; an empty string, as in row 5, is not null.
            QCOMPARE(rs.IsNull(i), !rs.Fields(i).isValid());
        }
    // The loop above left the recordset past its last row, and the grid must still receive all six
    // rows.
    BindGrid(byRecordset, rs);
    // The result is the number of data rows; Rows() is one higher because of the header.
    QCOMPARE(BindStatement(direct, KindsQuery), 6);
    QVERIFY(!SharedRecordset().IsOpen());
    QCOMPARE(direct.Rows(), 7);
    // Eight columns of T plus the five expressions E1, E2, E3, M and FD.
    QCOMPARE(direct.Cols(), 13);
    QCOMPARE(gridTexts(direct), gridTexts(byRecordset));
    // A few texts as the lists show them.
    QCOMPARE(direct.TextMatrix(1, 6), QStringLiteral("2024-05-10"));
    // A time of day is shown when there is one; the midnight value in row 1 shows as a bare date.
    QCOMPARE(direct.TextMatrix(2, 6), QStringLiteral("2024-05-10 13:04:05"));
    QCOMPARE(direct.TextMatrix(1, 7), QStringLiteral("试剂"));
    // The column is declared as an integer, yet the stored 3.5 is shown with its fraction.
    QCOMPARE(direct.TextMatrix(2, 1), QStringLiteral("3.5"));
    QCOMPARE(direct.TextMatrix(1, 2), QStringLiteral("0.1"));
    // 12345678.99999 rounds up into the whole part, and no decimal zeros are shown.
    QCOMPARE(direct.TextMatrix(2, 4), QStringLiteral("12345679"));
    // The text 'abc' in a yes/no column reads as False.
    QCOMPARE(direct.TextMatrix(3, 5), QStringLiteral("False"));
    // Column 11 is M, the amount 1.23456 formatted to two decimals.
    QCOMPARE(direct.TextMatrix(1, 11), QStringLiteral("1.23"));
}

void TestGridTools::bindStatementFailureKeepsTheGrid()
{
    TempProgram p;
    p.makeStock(KindsTable);
    ListGrid g;
    BindStatement(g, QStringLiteral("SELECT ID, X FROM T ORDER BY ID"));
    // Taken before the failing run, as the grid must end up with exactly these texts although two
    // new rows had already been read.
    const QStringList before = gridTexts(g);
    // The third row's amount is no number: the run fails after two rows were read.
    const QString failing = QStringLiteral("SELECT ID, Format(IIf(ID<3, ID, X),'Standard') FROM T ORDER BY ID");
    QVERIFY_THROWS_EXCEPTION(std::exception, BindStatement(g, failing));
    QCOMPARE(gridTexts(g), before);
    QVERIFY(g.Redraw());

    // The shared recordset too keeps its rows and its place.
    Recordset &rs = OpenRecordset(QStringLiteral("SELECT ID, X FROM T ORDER BY ID"));
    // Moves off the first row, so a recordset reopened or rewound by the failure would show a
    // different position.
    rs.MoveNext();
    // rs refers to the shared recordset that this call would refill, so the checks below look at
    // the same object.
    QVERIFY_THROWS_EXCEPTION(std::exception, OpenRecordset(failing));
    QVERIFY(rs.IsOpen());
    QCOMPARE(rs.RecordCount(), 6);
    // Positions count from 0, so 1 is the second row, the one with ID 2.
    QCOMPARE(rs.AbsolutePosition(), 1);
    QCOMPARE(rs.Fields(0).toInt(), 2);
}

QTEST_MAIN(TestGridTools)
#include "tst_grid_tools.moc"
