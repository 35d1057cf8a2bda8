/*
 * Prints a page range in copies as one print job, and works out the page total and the PDF name
 * for it. PrintPages checks the range, starts the job, and has ComposePage draw each page from the
 * grid copy together with the shared preview state and print request. Both must therefore be
 * filled before the call.
 */
#include "reports/print_run.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/errors.h"
#include "core/grid_tools.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/printers.h"
#include "reports/page_layout.h"
#include "core/print_request.h"

#include <QDir>

namespace {

// Error number of a printer failure.
constexpr int PrinterErrorNumber = 482;

[[noreturn]] void PrinterFailed() { throw AppError(PrinterErrorNumber, platform::PrintFailureText(GetText(2750))); }

} // namespace

// Start 2, end 4 and 3 copies give 3 * 3 = 9; start 4 and end 2 give one page per copy. Negative
// copies count as none, and widening before the subtraction avoids int overflow.
qint64 PagesToPrint(const PrintRange &range)
{
    const qint64 pages = range.end <= range.start ? 1 : qint64(range.end) - range.start + 1;
    return pages * std::max(range.copies, 0);
}

QString ReportPdfFile(const QString &title)
{
    const QString folder = EnsureFolder(AddSlash(AppState().ProgramFolder) + QStringLiteral("Report"));
    return AddSlash(folder) + ExportFileTitle(title) + QStringLiteral("(")
        + platform::now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(").pdf");
}

QString PrintPages(const platform::FlexGrid &copy, const PrintRange &range,
                   const std::function<void(qint64)> &progress)
{
    const int pageCount = PreviewState().PageCount;
    if (range.copies < 1)
        throw AppError(PrinterErrorNumber, GetText(2749));
    // Checked before the job starts, so a refused range opens no document. With a page count of 0
    // every range is refused.
    if (range.start < 1 || range.end < 1 || range.start > pageCount || range.end > pageCount)
        throw AppError(9, QStringLiteral("Subscript out of range"));

    std::unique_ptr<platform::PrintJob> job = platform::StartPrintJob(PrintRequest().Title, ReportPdfFile(PrintRequest().Title));
    if (!job)
        PrinterFailed();
    const PageTarget target{&job->painter(), job->printableWidth(), job->fullWidth()};
    // Follows the same rule as PagesToPrint: start 5 with end 3 prints page 3 alone.
    const int first = range.end <= range.start ? range.end : range.start;
    qint64 done = 0;
    for (int c = 0; c < range.copies; ++c) {
        for (int p = first; p <= range.end; ++p) {
            // Each page ends when the next begins, so no blank page follows the last.
            if (done > 0 && !job->newPage()) {
                job->abort();
                PrinterFailed();
            }
            ComposePage(target, copy, p);
            ++done;
            if (progress)
                progress(done);
        }
    }
    if (!job->finish())
        PrinterFailed();
    return job->outputFile();
}
