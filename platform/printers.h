#pragma once
// The printers: the system's (through Qt's CUPS support) by device name, plus the "PDF" printer
// that is always there and writes each job into a PDF file. One printer is current for the whole
// process; report and label printing both print on it.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QPageLayout>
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
    // Hands the document to the printer (writes the PDF file); false when that failed.
    virtual bool finish() = 0;
    // Drops the document; nothing more reaches the printer and no PDF file stays.
    virtual void abort() = 0;
    // The PDF file written, "" for a system printer.
    virtual QString outputFile() const = 0;
};

// A new document named documentName on the current printer; the PDF printer writes pdfFile.
// nullptr when the printer cannot start a document.
std::unique_ptr<PrintJob> StartPrintJob(const QString &documentName, const QString &pdfFile);
// The same for labels: drawing starts at the paper's top-left corner; a system printer keeps its
// own page set-up (the label stock loaded in it), the PDF printer's page is the label, pageTwips.
std::unique_ptr<PrintJob> StartLabelPrintJob(const QString &documentName, const QString &pdfFile, const QSize &pageTwips);

} // namespace platform
