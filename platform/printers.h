#pragma once
// The printers: the system's (through Qt's CUPS support) by device name, plus the "PDF" printer
// that is always there and writes each job into a PDF file. One printer is current for the whole
// process; report and label printing both print on it.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <memory>
#include <optional>

class QPainter;

namespace platform {

// Device name of the printer that writes PDF files.
QString PdfPrinterName();
// Installed printers in the system's order, then the PDF printer.
QStringList PrinterNames();
// The current printer: the system's default (the PDF printer when the system has none) until
// another is made current.
QString CurrentPrinter();
// Makes the installed printer of exactly that name current; false, and nothing changes, when none
// is installed by that name.
bool SetCurrentPrinter(const QString &name);
// Tests: back to the system's default.
void ResetCurrentPrinter();
// The page set-up chosen for an installed printer in its preferences dialog; it holds for the rest
// of the run (later starts get the printer's own defaults again).
void SetPrinterPageLayout(const QString &name, const QPageLayout &layout);
std::optional<QPageLayout> PrinterPageLayout(const QString &name);
// Tests: forgets every choice.
void ResetPrinterPageLayouts();

// The page set-up a job on an installed printer takes: the one chosen for this run, else the
// queue's own default paper and orientation with its printable margins. Invalid for a printer
// that is not installed.
QPageLayout JobPageLayout(const QString &name);
// A page of that size and orientation on the printer, with the printer's printable margins.
QPageLayout PrinterLayoutFor(const QString &name, const QPageSize &size, QPageLayout::Orientation orientation);
// The paper sizes the queue offers, and whether it takes a size of the user's own.
QList<QPageSize> PrinterPageSizes(const QString &name);
bool PrinterTakesCustomSize(const QString &name);
// Makes the layout's paper and orientation the queue's default for this user (the user's printer
// options, as the system's print settings keep them). false, with the reason in error, on failure.
bool StorePrinterDefaults(const QString &name, const QPageLayout &layout, QString *error);

// Why the last job could not be started or was not accepted ("" when the printer gave no reason).
QString LastPrintError();
// text, then that reason on a line of its own when there is one.
QString PrintFailureText(const QString &text);

// One printer document on the current printer. Its painter maps twips (1440 to the inch) to the
// device through one transform, (0, 0) at the top left of the printable area.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual QPainter &painter() = 0;
    // Twips.
    virtual int printableWidth() const = 0;
    virtual int fullWidth() const = 0;
    // Ends the page and starts the next; false when the printer failed.
    virtual bool newPage() = 0;
    // Hands the document to the printer (writes the PDF file); false when that failed or the
    // printer refused the job (LastPrintError says why).
    virtual bool finish() = 0;
    // Drops the document; nothing more reaches the printer and no PDF file stays.
    virtual void abort() = 0;
    // The PDF file written, "" for a system printer.
    virtual QString outputFile() const = 0;
};

// A new document named documentName on the current printer; the PDF printer writes pdfFile.
// nullptr when the printer cannot start a document.
std::unique_ptr<PrintJob> StartPrintJob(const QString &documentName, const QString &pdfFile);
// The same for labels: drawing starts at the paper's top-left corner, nothing is scaled; a system
// printer keeps its page set-up (the label stock loaded in it), the PDF printer's page is the
// label, pageTwips.
std::unique_ptr<PrintJob> StartLabelPrintJob(const QString &documentName, const QString &pdfFile, const QSize &pageTwips);

} // namespace platform
