#pragma once
// The print run: a range of the report's pages, in copies, on the current printer as one document.
#include <QString>
#include <functional>

namespace platform {
class FlexGrid;
}

struct PrintRange {
    int start = 1;
    int end = 1;
    int copies = 1;
};

// Pages the run really prints: the range (the end page alone when end <= start) times the copies.
qint64 PagesToPrint(const PrintRange &range);
// More pages than this are printed only after the user agrees.
inline constexpr qint64 ManyPagesWarning = 30;

// Prints the range of the print copy on the current printer: all copies in one document, each in
// page order, no page after the last. progress(done) follows every page. Throws AppError when the
// range or the copies are out of bounds, or when the printer cannot start or fails; the document
// is then dropped. Answers the PDF file written ("" on a system printer).
QString PrintPages(const platform::FlexGrid &copy, const PrintRange &range,
                   const std::function<void(qint64 done)> &progress = {});

// Where the PDF printer writes a report: Report/ title (yyyymmddHHMMSS).pdf, the title cleaned as
// export file names are.
QString ReportPdfFile(const QString &title);
