/*
 * Keeps the print request and the preview's paging state, each as one shared record, and works out
 * how a list is laid out on paper. CopyToPrint builds the print copy, and SetColWideAndPage then
 * fixes paper, page count and column widths for it. RowsOfPage relies on the rows per page fixed
 * there, so it has to come after that step. The kind and paper tables live for the whole run, so
 * the pointers and references the lookups return stay valid.
 */
#include "core/print_request.h"

#include "core/settings.h"
#include "platform/flex_grid.h"

#include <algorithm>

PrintRequestRecord &PrintRequest()
{
    static PrintRequestRecord request;
    return request;
}

// Only drops the pointer to the grid; the grid itself is not deleted.
void ResetPrintRequest() { PrintRequest() = {}; }

namespace {

// Row 0 is the header, so a grid of 40 rows has 39 data rows; an empty grid gives 0 and not -1.
int DataRows(const platform::FlexGrid &grid) { return grid.Rows() > 1 ? grid.Rows() - 1 : 0; }

const QList<ReportKindInfo> &KindTable()
{
    const QList<int> note{1100, 2800, 1300, 1000, 1200, 700, 500, 900, 1000};
    // A numbered set needs one entry more than its plain set and the same sum: here the 500 for
    // the row number comes out of the 2800 column, which leaves 2300.
    const QList<int> noteN{500, 1100, 2300, 1300, 1000, 1200, 700, 500, 900, 1000};
    const QList<int> gather{3600, 1600, 1400, 1000, 700, 1000, 1200};
    const QList<int> gatherN{500, 3100, 1600, 1400, 1000, 700, 1000, 1200};
    static const QList<ReportKindInfo> table{
        {QStringLiteral("ProductIn"), note, noteN},
        {QStringLiteral("ProductOut"), note, noteN},
        {QStringLiteral("ProductScrap"), note, noteN},
        {QStringLiteral("ProductInventory"), {2800, 1300, 1200, 1100, 1000, 700, 500, 900, 1000},
         {500, 2300, 1300, 1200, 1100, 1000, 700, 500, 900, 1000}},
        {QStringLiteral("PurchaseOrder"), {900, 2500, 1300, 700, 1000, 1000, 700, 500, 900, 1000},
         {500, 900, 2300, 1300, 700, 1000, 1000, 700, 500, 700, 900}},
        {QStringLiteral("ProductInGather"), gather, gatherN},
        {QStringLiteral("ProductOutGather"), gather, gatherN},
        {QStringLiteral("ProductScrapGather"), gather, gatherN},
    };
    return table;
}

} // namespace

const ReportKindInfo *FindReportKind(const QString &kind)
{
    for (const ReportKindInfo &k : KindTable())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

QStringList ReportKinds()
{
    QStringList kinds;
    for (const ReportKindInfo &k : KindTable())
        kinds.append(k.kind);
    return kinds;
}

const QList<PaperKind> &PaperKinds()
{
    static const QList<PaperKind> kinds{
        {QStringLiteral("A4"), QStringLiteral("A4打印纸"), 6210, 16836, 39},
        {QStringLiteral("A5"), QStringLiteral("A5打印纸"), 6211, 8418, 15},
        {QStringLiteral("D1"), QStringLiteral("一等分电脑纸"), 6212, 15816, 37},
        {QStringLiteral("D2"), QStringLiteral("二等分电脑纸"), 6213, 7908, 14},
        {QStringLiteral("D3"), QStringLiteral("三等分电脑纸"), 6214, 5272, 7},
        {QStringLiteral("U1"), QStringLiteral("高114mm定制纸"), 0, 6461, 10},
    };
    return kinds;
}

const PaperKind &FindPaperKind(const QString &key)
{
    for (const PaperKind &k : PaperKinds())
        if (k.key == key)
            return k;
    // Relies on "A4" staying the first entry of the table.
    return PaperKinds().first();
}

int PageCountFor(int dataRows, int rowsPerPage)
{
    if (dataRows <= 0 || rowsPerPage <= 0)
        return 0;
    // Adding rowsPerPage - 1 rounds up: 40 rows at 39 a page give 78 / 39 = 2 pages, 39 rows give
    // 77 / 39 = 1.
    return (dataRows + rowsPerPage - 1) / rowsPerPage;
}

PreviewStateRecord &PreviewState()
{
    static PreviewStateRecord state;
    return state;
}

void ResetPreviewState() { PreviewState() = {}; }

void SetColWideAndPage(const platform::FlexGrid &copy)
{
    PreviewStateRecord &s = PreviewState();
    const PaperKind &paper = FindPaperKind(Options().PageKind);
    s.CanvasHeight = paper.canvasHeight;
    s.RowsPerPage = paper.rowsPerPage;
    s.PageCount = PageCountFor(DataRows(copy), s.RowsPerPage);
    if (const ReportKindInfo *kind = FindReportKind(PrintRequest().Kind)) {
        // PrintRowNumber must agree with the rowNumbers passed to CopyToPrint, or the widths are
        // one column off.
        s.ColumnWidths = Options().PrintRowNumber ? kind->widthsNumbered : kind->widths;
        s.PrintColumnCount = int(s.ColumnWidths.size());
    }
}

PageRows RowsOfPage(const platform::FlexGrid &copy, int page)
{
    const int perPage = PreviewState().RowsPerPage;
    PageRows rows;
    // With 39 rows a page and 50 data rows, page 2 is 40 to 50; page 3 gives 79 to 50, which
    // counts as 0 rows.
    rows.first = (page - 1) * perPage + 1;
    rows.last = std::min(page * perPage, DataRows(copy));
    return rows;
}

void CopyToPrint(platform::FlexGrid &source, platform::FlexGrid &copy, bool rowNumbers,
                 const QString &rowNumberTitle)
{
    platform::RedrawOff quiet(source);
    const int cols = source.Cols();
    const int extra = rowNumbers && cols > 0 ? 1 : 0;
    QStringList header;
    for (int c = 0; c < cols; ++c) {
        header.append(source.TextMatrix(0, c));
        if (c == 0 && extra)
            header.append(rowNumberTitle);
    }
    copy.BeginBind(header, DataRows(source));
    // One buffer serves all rows, since the loop overwrites its entries each time. With row
    // numbers, source columns key, A, B become key, 1, A, B in the first data row.
    QList<QString> texts(cols + extra);
    for (int r = 1; r < source.Rows(); ++r) {
        int k = 0;
        for (int c = 0; c < cols; ++c) {
            texts[k++] = source.TextMatrix(r, c);
            if (c == 0 && extra)
                texts[k++] = QString::number(r);
        }
        copy.BindRow(texts.constData(), int(texts.size()));
    }
    copy.EndBind();
}
