#include "core/grid_tools.h"

#include "db/app_state.h"
#include "core/code_page.h"
#include "core/common.h"
#include "db/errors.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QObject>
#include <QSaveFile>
#include <QUrl>

namespace {
SortStateRecord g_sort;

// Cells, captions and the title are written as text, not markup: a reagent named "<b>" or "A<B"
// would otherwise break the exported table.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

QByteArray exportText(QObject *owner, platform::FlexGrid &grid, const QString &title, int firstCol)
{
    int lastCol = grid.Cols() - 1;
    if (owner && owner->inherits("FrmPrint"))
        lastCol = owner->property("PrintColumnCount").toInt();
    const QString date = AppState().StartDate.toString(QStringLiteral("yyyy-MM-dd"));
    const QString font = QStringLiteral("<FONT style=FONT-SIZE:10pt FACE='宋体' COLOR=#000000>");
    const QString t = escaped(title);

    platform::RedrawOff off(grid);
    QString line = QStringLiteral("<HTML><HEAD><META HTTP-EQUIV='Content-Type' CONTENT='text/html;charset=gb_2312-80'>")
        + QStringLiteral("<TITLE>") + t + QLatin1Char('(') + date + QStringLiteral(")</TITLE>")
        + QStringLiteral("</HEAD><BODY><TABLE BORDER=1 BGCOLOR=#ffffff CELLSPACING=0><FONT FACE='宋体' COLOR=#000000>"
                         "<CAPTION><B>")
        + t + QStringLiteral("</B></CAPTION></FONT><THEAD><TR>");
    for (int c = firstCol; c <= lastCol; ++c)
        line += QStringLiteral("<TH BGCOLOR=#c0c0c0 BORDERCOLOR=#000000 >") + font + escaped(grid.TextMatrix(0, c))
            + QStringLiteral("</FONT></TH>");
    line += QStringLiteral("</TR></THEAD><TBODY>\r\n");
    QByteArray out = ToAnsiHtml(line);
    for (int r = 1; r < grid.Rows(); ++r) {
        line = QStringLiteral("<TR VALIGN=TOP>");
        for (int c = firstCol; c <= lastCol; ++c) {
            const QString cell = grid.TextMatrix(r, c);
            line += QStringLiteral("<TD BORDERCOLOR=#c0c0c0>") + font
                + (cell.isEmpty() || cell == QLatin1String(" ") ? QStringLiteral("<BR>") : escaped(cell))
                + QStringLiteral("</FONT></TD>");
        }
        line += QStringLiteral("</TR>\r\n");
        out += ToAnsiHtml(line);
    }
    out += ToAnsiHtml(QStringLiteral("</TBODY><TFOOT></TFOOT></TABLE><p>") + font + escaped(GetText(5124)) + date
                      + QStringLiteral("</FONT></p></BODY></HTML>\r\n"));
    return out;
}
} // namespace

SortStateRecord &SortState() { return g_sort; }
void ResetSortState() { g_sort = {}; }

QString ExportFileTitle(const QString &title)
{
    QString out = title;
    for (QChar &c : out) {
        if (c.unicode() < 32 || c == QChar(0x7F) || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // A leading dot would hide the file from the user.
    if (out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    return out;
}

void ExportGrid(QObject *owner, platform::FlexGrid &grid, const QString &title, int firstCol, bool asExcel)
{
    if (grid.Rows() < 2)
        return;
    platform::dialogs().setBusyCursor(true);
    ShowStatus(GetText(5123), true);
    QString path;
    try {
        const QString folder = ProgramPath(QStringLiteral("Report"));
        const QDir dir(folder);
        if (!dir.exists() && !QDir().mkdir(folder))
            throw AppError(75, GetText(6302) + QDir::toNativeSeparators(folder), QStringLiteral("ExportGrid"));
        path = dir.filePath(ExportFileTitle(title) + QLatin1Char('(')
                            + AppState().StartDate.toString(QStringLiteral("yyyyMMdd"))
                            + platform::now().time().toString(QStringLiteral("HHmmss"))
                            + (asExcel ? QStringLiteral(").xls") : QStringLiteral(").htm")));
        const QByteArray text = exportText(owner, grid, title, firstCol);
        // Written beside and renamed over: a failure leaves no half file and the old one intact.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            throw AppError(75, GetText(6302) + QDir::toNativeSeparators(path), QStringLiteral("ExportGrid"));
    } catch (const std::exception &e) {
        platform::dialogs().setBusyCursor(false);
        ShowStatus(QString());
        ShowError(e);
        return;
    }
    platform::dialogs().setBusyCursor(false);
    ShowStatus(QString());
    platform::msgBox(GetText(5125) + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path));
    platform::dialogs().openUrl(QUrl::fromLocalFile(path));
}

void SortByHeader(platform::FlexGrid &grid)
{
    if (grid.MouseRow() >= grid.FixedRows())
        return;
    const int col = grid.Col();
    SortStateRecord &s = g_sort;
    if (col == s.LastSortColumn) {
        s.SortOrder = s.SortOrder + 1 == 3 ? 1 : s.SortOrder + 1;
    } else {
        s.SortOrder = 1;
    }
    s.LastSortColumn = qint16(col);
    // A grid without data rows has nothing to move.
    if (grid.Rows() <= 1)
        return;
    grid.SetRedraw(false);
    grid.SetRow(1);
    grid.SetRowSel(grid.Rows() - 1);
    grid.SetCol(col);
    grid.Sort(s.SortOrder == 2 ? platform::GridSort::GenericDescending : platform::GridSort::GenericAscending);
    grid.SetRedraw(true);
}

void ResetFixedRow(platform::FlexGrid &grid)
{
    if (grid.Rows() > 1) {
        grid.SetFixedRows(0);
        grid.SetFixedRows(1);
    }
}

float GetDisplayWidth(const QString &text)
{
    float width = 0;
    for (const QChar c : text)
        width += AnsiCode(c) <= 0 ? 1.0f : 0.5f;
    return width;
}

void ResetGrid(platform::FlexGrid &grid)
{
    grid.SetCols(1);
    grid.SetRows(2);
    grid.SetColWidth(0, 1080);
    grid.Clear();
    grid.SetTag(QString());
}

void CloneGrid(platform::FlexGrid &source, platform::FlexGrid &target)
{
    target.SetRows(1);
    target.SetCols(source.Cols());
    platform::RedrawOff offSource(source);
    platform::RedrawOff offTarget(target);
    for (int c = 0; c < source.Cols(); ++c)
        target.SetTextMatrix(0, c, source.TextMatrix(0, c));
    for (int r = 1; r < source.Rows(); ++r) {
        QString line;
        for (int c = 0; c < source.Cols(); ++c)
            line += source.TextMatrix(r, c) + QLatin1Char('\t');
        target.AddItem(line, r);
    }
}
