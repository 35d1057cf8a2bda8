#include "platform/printers.h"

#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace platform {
namespace {

QString g_current; // "" until chosen: the system's default
QMap<QString, QPageLayout> g_pageLayouts;

QString DefaultPrinter()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? PdfPrinterName() : name;
}

int ToTwips(double deviceUnits, int resolution) { return int(deviceUnits * 1440.0 / resolution + 0.5); }

class SystemJob final : public PrintJob {
public:
    SystemJob(const QString &printer, const QString &documentName, bool fullPage = false)
        : m_printer(QPrinter::HighResolution)
    {
        m_printer.setPrinterName(printer);
        m_printer.setDocName(documentName);
        if (const auto layout = PrinterPageLayout(printer))
            m_printer.setPageLayout(*layout);
        m_printer.setFullPage(fullPage);
    }
    ~SystemJob() override
    {
        if (m_painter.isActive())
            abort();
    }
    bool start()
    {
        if (!m_printer.isValid() || !m_painter.begin(&m_printer))
            return false;
        const double scale = m_printer.resolution() / 1440.0;
        m_painter.scale(scale, scale);
        return true;
    }
    QPainter &painter() override { return m_painter; }
    int printableWidth() const override
    {
        return ToTwips(m_printer.pageLayout().paintRectPixels(m_printer.resolution()).width(), m_printer.resolution());
    }
    int fullWidth() const override
    {
        return ToTwips(m_printer.pageLayout().fullRectPixels(m_printer.resolution()).width(), m_printer.resolution());
    }
    bool newPage() override { return m_printer.newPage(); }
    bool finish() override { return m_painter.end() && m_printer.printerState() != QPrinter::Error; }
    void abort() override
    {
        m_printer.abort();
        if (m_painter.isActive())
            m_painter.end();
    }
    QString outputFile() const override { return {}; }

private:
    QPrinter m_printer;
    QPainter m_painter;
};

// A4 portrait with a quarter inch of margin all round, as an office printer leaves it.
class PdfJob final : public PrintJob {
public:
    static constexpr int Resolution = 1440;
    PdfJob(const QString &documentName, const QString &file, const QSize &labelTwips = {})
        : m_file(file), m_writer(&m_file)
    {
        m_writer.setTitle(documentName);
        m_writer.setCreator(QStringLiteral("Quellaro"));
        m_writer.setResolution(Resolution);
        if (labelTwips.isEmpty())
            m_writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
        else // twips are points times 20
            m_writer.setPageLayout(QPageLayout(QPageSize(QSizeF(labelTwips) / 20.0, QPageSize::Point, QString(),
                                                         QPageSize::ExactMatch),
                                               QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    }
    ~PdfJob() override
    {
        if (m_painter.isActive())
            abort();
    }
    bool start()
    {
        if (!m_file.open(QIODevice::WriteOnly) || !m_painter.begin(&m_writer))
            return false;
        const double scale = Resolution / 1440.0;
        m_painter.scale(scale, scale);
        return true;
    }
    QPainter &painter() override { return m_painter; }
    int printableWidth() const override
    {
        return ToTwips(m_writer.pageLayout().paintRectPixels(Resolution).width(), Resolution);
    }
    int fullWidth() const override
    {
        return ToTwips(m_writer.pageLayout().fullRectPixels(Resolution).width(), Resolution);
    }
    bool newPage() override { return m_writer.newPage(); }
    bool finish() override { return m_painter.end() && m_file.commit(); }
    void abort() override
    {
        m_painter.end();
        m_file.cancelWriting();
        m_file.commit(); // discards the temporary file
    }
    QString outputFile() const override { return m_file.fileName(); }

private:
    QSaveFile m_file;
    QPdfWriter m_writer;
    QPainter m_painter;
};

} // namespace

QString PdfPrinterName() { return QStringLiteral("PDF"); }

QStringList PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.append(PdfPrinterName());
    return names;
}

QString CurrentPrinter() { return g_current.isEmpty() ? DefaultPrinter() : g_current; }

bool SetCurrentPrinter(const QString &name)
{
    if (!PrinterNames().contains(name))
        return false;
    g_current = name;
    return true;
}

void ResetCurrentPrinter() { g_current.clear(); }

void SetPrinterPageLayout(const QString &name, const QPageLayout &layout) { g_pageLayouts.insert(name, layout); }

std::optional<QPageLayout> PrinterPageLayout(const QString &name)
{
    const auto it = g_pageLayouts.constFind(name);
    if (it == g_pageLayouts.constEnd())
        return std::nullopt;
    return *it;
}

namespace {

std::unique_ptr<PrintJob> startJob(const QString &documentName, const QString &pdfFile, const QSize &labelTwips)
{
    const QString printer = CurrentPrinter();
    if (printer == PdfPrinterName()) {
        auto job = std::make_unique<PdfJob>(documentName, pdfFile, labelTwips);
        if (!job->start())
            return nullptr;
        return job;
    }
    auto job = std::make_unique<SystemJob>(printer, documentName, !labelTwips.isEmpty());
    if (!job->start())
        return nullptr;
    return job;
}

} // namespace

std::unique_ptr<PrintJob> StartPrintJob(const QString &documentName, const QString &pdfFile)
{
    return startJob(documentName, pdfFile, {});
}

std::unique_ptr<PrintJob> StartLabelPrintJob(const QString &documentName, const QString &pdfFile, const QSize &pageTwips)
{
    return startJob(documentName, pdfFile, pageTwips);
}

} // namespace platform
