#pragma once
// The print request a printing window fills before it opens the preview, the report and paper
// kinds, the print copy and the paging fixed for the current report.
#include "db/numbers.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class FlexGrid;
}

struct PrintRequestRecord {
    // The list to print; column 0 is a hidden key, never printed. The preview replaces it by its
    // own print copy.
    platform::FlexGrid *Grid = nullptr;
    QString Title;
    QString Kind;          // a ReportKind
    Money Total;           // the list's money total, printed on every page
    QString PONumber;      // printed by "PurchaseOrder" only
};
// Lives for the whole run; a field a window leaves alone keeps the previous request's value.
PrintRequestRecord &PrintRequest();
void ResetPrintRequest();

// The printed columns of a report kind and their widths in twips (each set adds up to 10500).
struct ReportKindInfo {
    QString kind;
    QList<int> widths;          // without the row-number column
    QList<int> widthsNumbered;  // with it (the first, 500, is the row number)
};
// nullptr for a kind outside the table (compared case-sensitively).
const ReportKindInfo *FindReportKind(const QString &kind);
QStringList ReportKinds();

struct PaperKind {
    QString key;
    QString caption;   // the paper button's design caption
    int captionTextId; // its text at load; 0 keeps the design caption
    int canvasHeight;  // twips; every canvas is CanvasWidth wide
    int rowsPerPage;
};
inline constexpr int CanvasWidth = 11904;
// The kind of Options.PageKind; an unknown key pages as "A4".
const PaperKind &FindPaperKind(const QString &key);
const QList<PaperKind> &PaperKinds();

// Pages of a report of dataRows rows: rounded up, 0 for no rows.
int PageCountFor(int dataRows, int rowsPerPage);

// Fills copy with the texts of source (it keeps no colours or formats): the header and data rows,
// and with row numbers a column at position 1 headed rowNumberTitle that counts the data rows 1,
// 2, 3 ... over the whole report. Redrawing of both is off while it runs.
void CopyToPrint(platform::FlexGrid &source, platform::FlexGrid &copy, bool rowNumbers,
                 const QString &rowNumberTitle);

// Fixed by the preview for the current report and kept until the next preview.
struct PreviewStateRecord {
    int RowsPerPage = 39;
    int PageCount = 0;
    int CanvasHeight = 16836;
    QList<int> ColumnWidths;  // entry i is the width of printed column i + 1
    int PrintColumnCount = 0; // printed columns are 1 to PrintColumnCount of the copy
};
PreviewStateRecord &PreviewState();
void ResetPreviewState();

// Canvas height, rows per page and page count from Options.PageKind, then the widths and printed
// columns from PrintRequest.Kind and Options.PrintRowNumber (a kind outside the table changes
// neither).
void SetColWideAndPage(const platform::FlexGrid &copy);

// First and last data row (1-based) of page p; last < first when the page holds none.
struct PageRows {
    int first = 1;
    int last = 0;
    int count() const { return last >= first ? last - first + 1 : 0; }
};
PageRows RowsOfPage(const platform::FlexGrid &copy, int page);
