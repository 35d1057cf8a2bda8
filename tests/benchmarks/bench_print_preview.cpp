// Previewing and printing a list of 10,000 rows: the preview's copy, paging and first page, then
// every page on the PDF printer.
// Run: bench_print_preview [rows]
#include "core/settings.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "reports/page_layout.h"
#include "core/print_request.h"
#include "reports/print_run.h"
#include "tests/reports/report_support.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number makes toInt return 0, so the run goes on with a row count of 0.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    TempProgram program;
    program.makeRealTexts();
    platform::SetCurrentPrinter(platform::PdfPrinterName());
    PrintRequest().Title = QStringLiteral("入库单");
    PrintRequest().Kind = QStringLiteral("ProductIn");

    platform::ListGrid source, copy;
    FillNote(source, rows);

    QElapsedTimer t;
    t.start();
    // The three steps depend on each other: the copy is filled from source, then divided into
    // pages, and only then can page 1 be drawn. The clock covers all three.
    CopyToPrint(source, copy, Options().PrintRowNumber, QStringLiteral("序号"));
    SetColWideAndPage(copy);
    const QImage first = RenderPageCanvas(copy, 1);
    std::printf("preview of %d rows (copy, paging, page 1):     %6lld ms, %d pages\n", rows,
                static_cast<long long>(t.elapsed()), PreviewState().PageCount);

    t.restart();
    // The grid is already copied and paged here, so turning to the last page costs the drawing
    // alone.
    const QImage last = RenderPageCanvas(copy, PreviewState().PageCount);
    std::printf("one page change:                                %6lld ms\n", static_cast<long long>(t.elapsed()));

    t.restart();
    // The returned text is used as the path of the file whose size is shown, in whole KB rounded
    // down.
    const QString pdf = PrintPages(copy, {1, PreviewState().PageCount, 1});
    std::printf("all pages on the PDF printer:                   %6lld ms, %lld KB\n",
                static_cast<long long>(t.elapsed()), static_cast<long long>(QFileInfo(pdf).size() / 1024));
    // A null image for either page turns the exit code to 1, so a failed drawing does not pass as
    // a fast one.
    return first.isNull() || last.isNull() ? 1 : 0;
}
