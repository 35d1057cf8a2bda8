#include "platform/printers.h"

#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QThread>

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

namespace platform {
namespace {

QString g_current; // "" until chosen: the system's default
QMap<QString, QPageLayout> g_pageLayouts;
QString g_lastError;

QString DefaultPrinter()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? PdfPrinterName() : name;
}

int ToTwips(double deviceUnits, int resolution) { return int(deviceUnits * 1440.0 / resolution + 0.5); }

// Device name and instance of a system printer ("name/instance" as the system lists them).
std::pair<QByteArray, QByteArray> destName(const QString &printer)
{
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {printer.toUtf8(), {}};
    return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
}

// The system's entry for a printer with the user's own options; free with cupsFreeDests(1, ...).
cups_dest_t *namedDest(const QString &printer)
{
    const auto [name, instance] = destName(printer);
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
}

QString missingPrinter(const QString &printer) { return QStringLiteral("系统中没有名为“%1”的打印机。").arg(printer); }

// The queue's default orientation, the user's own printer options first.
QPageLayout::Orientation queueOrientation(const QString &printer)
{
    cups_dest_t *dest = namedDest(printer);
    if (!dest)
        return QPageLayout::Portrait;
    const char *requested = cupsGetOption("orientation-requested", dest->num_options, dest->options);
    const char *landscape = cupsGetOption("landscape", dest->num_options, dest->options);
    const bool turned = (requested && (qstrcmp(requested, "4") == 0 || qstrcmp(requested, "5") == 0))
        || (landscape && qstrcmp(landscape, "false") != 0 && qstrcmp(landscape, "no") != 0);
    cupsFreeDests(1, dest);
    return turned ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool isCustomKey(const QString &key) { return key.startsWith(QLatin1String("Custom"), Qt::CaseInsensitive); }

// The name the queue knows a paper size by; a size it does not list goes as a custom size.
QByteArray mediaName(const QString &printer, const QPageSize &size)
{
    for (const QPageSize &offered : QPrinterInfo::printerInfo(printer).supportedPageSizes())
        if (!isCustomKey(offered.key()) && offered.isEquivalentTo(size))
            return offered.key().toUtf8();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width(), 0, 'f', 1).arg(mm.height(), 0, 'f', 1).toUtf8();
}

// The paper options a job carries. Preferences chosen for this run name the paper; otherwise the
// job says only what the user's own printer options say, and the queue keeps its default exactly
// (CUPS would round a custom size named again to whole points). The orientation is the page's own.
QList<std::pair<QByteArray, QByteArray>> paperOptions(const QString &printer, const QPageLayout &layout)
{
    if (PrinterPageLayout(printer))
        return {{"media", mediaName(printer, layout.pageSize())}};
    QList<std::pair<QByteArray, QByteArray>> options;
    if (cups_dest_t *dest = namedDest(printer)) {
        for (const char *key : {"media", "PageSize"})
            if (const char *value = cupsGetOption(key, dest->num_options, dest->options))
                options.append({QByteArray(key), QByteArray(value)});
        cupsFreeDests(1, dest);
    }
    return options;
}

QString cupsError() { return QString::fromUtf8(cupsLastErrorString()); }

// A default paper of the user's own size, exactly: Qt rounds such a size to whole points. Read from
// the printer's description with the user's options marked, as Qt reads it.
std::optional<QPageSize> exactCustomDefault(const QString &printer)
{
    cups_dest_t *dest = namedDest(printer);
    if (!dest)
        return std::nullopt;
    const QByteArray name = destName(printer).first;
    std::optional<QPageSize> result;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The description API is the one Qt's own printer support reads the paper from.
    if (const char *file = cupsGetPPD(name.constData())) {
        if (ppd_file_t *ppd = ppdOpenFile(file)) {
            ppdMarkDefaults(ppd);
            cupsMarkOptions(ppd, dest->num_options, dest->options);
            if (const ppd_size_t *size = ppdPageSize(ppd, nullptr); size && size->width > 0 && size->length > 0)
                result = QPageSize(QSizeF(size->width, size->length), QPageSize::Point, QString(), QPageSize::ExactMatch);
            ppdClose(ppd);
        }
        ::unlink(file);
    }
#pragma GCC diagnostic pop
    cupsFreeDests(1, dest);
    return result;
}

// Where a submitted job stands; nullopt when the system does not say.
struct JobState {
    ipp_jstate_t state;
    QString message;
};
std::optional<JobState> jobState(int id)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-state", "job-state-message", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::optional<JobState> result;
    if (ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
        result = JobState{ipp_jstate_t(ippGetInteger(state, 0)), {}};
        if (ipp_attribute_t *m = ippFindAttribute(response, "job-state-message", IPP_TAG_TEXT))
            result->message = QString::fromUtf8(ippGetString(m, 0, nullptr));
        if (result->message.isEmpty())
            if (ipp_attribute_t *r = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
                result->message = QString::fromUtf8(ippGetString(r, 0, nullptr));
    }
    ippDelete(response);
    return result;
}

// A job the queue took can still stop, be aborted or cancelled at once (a filter fails, the printer
// cannot be reached); a short look catches that. A job waiting or printing counts as sent.
bool jobHolds(int id)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const std::optional<JobState> s = jobState(id);
        if (!s)
            return true;
        if (s->state == IPP_JSTATE_STOPPED || s->state == IPP_JSTATE_ABORTED || s->state == IPP_JSTATE_CANCELED) {
            g_lastError = s->message;
            return false;
        }
        if (s->state == IPP_JSTATE_COMPLETED || clock.elapsed() > 1000)
            return true;
        QThread::msleep(50);
    }
}

// A job on a system printer: the pages go into a PDF document on the job's paper, handed to the
// queue as one job when it ends, so that a refusal is seen and reported.
class SystemJob final : public PrintJob {
public:
    SystemJob(const QString &printer, const QString &documentName, bool fullPage)
        : m_printer(printer), m_title(documentName), m_fullPage(fullPage)
    {
    }
    ~SystemJob() override
    {
        if (m_painter.isActive())
            abort();
    }
    bool start()
    {
        if (QPrinterInfo::printerInfo(m_printer).isNull()) {
            g_lastError = missingPrinter(m_printer);
            return false;
        }
        QPageLayout layout = JobPageLayout(m_printer);
        if (!layout.isValid() || !m_file.open())
            return false;
        if (m_fullPage)
            layout.setMode(QPageLayout::FullPageMode);
        m_paperOptions = paperOptions(m_printer, layout);
        m_writer = std::make_unique<QPdfWriter>(&m_file);
        m_writer->setTitle(m_title);
        m_writer->setCreator(QStringLiteral("Quellaro"));
        m_writer->setResolution(printerResolution(m_printer));
        m_writer->setPageLayout(layout);
        if (!m_painter.begin(m_writer.get()))
            return false;
        const double scale = m_writer->resolution() / 1440.0;
        m_painter.scale(scale, scale);
        return true;
    }
    QPainter &painter() override { return m_painter; }
    int printableWidth() const override
    {
        return ToTwips(m_writer->pageLayout().paintRectPixels(m_writer->resolution()).width(), m_writer->resolution());
    }
    int fullWidth() const override
    {
        return ToTwips(m_writer->pageLayout().fullRectPixels(m_writer->resolution()).width(), m_writer->resolution());
    }
    bool newPage() override { return m_writer->newPage(); }
    bool finish() override
    {
        if (!m_painter.end() || !m_file.flush())
            return false;
        const auto [name, instance] = destName(m_printer);
        cups_option_t *options = nullptr;
        int count = 0;
        for (const auto &[key, value] : m_paperOptions)
            count = cupsAddOption(key.constData(), value.constData(), count, &options);
        const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), QFile::encodeName(m_file.fileName()).constData(),
                                      m_title.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        if (id == 0) {
            g_lastError = cupsError();
            return false;
        }
        return jobHolds(id);
    }
    void abort() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    QString outputFile() const override { return {}; }

private:
    static int printerResolution(const QString &printer)
    {
        QPrinter device(QPrinter::HighResolution);
        device.setPrinterName(printer);
        // Some queues name no resolution; a fine grid keeps the bars of a barcode even.
        return device.resolution() >= 150 ? device.resolution() : 1200;
    }

    QString m_printer;
    QString m_title;
    bool m_fullPage;
    QList<std::pair<QByteArray, QByteArray>> m_paperOptions;
    QTemporaryFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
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

void ResetPrinterPageLayouts() { g_pageLayouts.clear(); }

QPageLayout PrinterLayoutFor(const QString &name, const QPageSize &size, QPageLayout::Orientation orientation)
{
    if (QPrinterInfo::printerInfo(name).isNull())
        return {};
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(name);
    device.setPageOrientation(orientation);
    if (size.isValid())
        device.setPageSize(size);
    // Qt keeps the margins of the paper before; the page's own are its printable edges.
    QPageLayout layout = device.pageLayout();
    // A size of the user's own stays exact (Qt takes the description's rounded custom entry).
    if (size.isValid() && isCustomKey(layout.pageSize().key()))
        layout.setPageSize(size, layout.minimumMargins());
    layout.setMargins(layout.minimumMargins());
    return layout;
}

QPageLayout JobPageLayout(const QString &name)
{
    if (const auto chosen = PrinterPageLayout(name))
        return *chosen;
    QPageSize size = QPrinterInfo::printerInfo(name).defaultPageSize();
    if (isCustomKey(size.key()))
        size = exactCustomDefault(name).value_or(size);
    return PrinterLayoutFor(name, size, queueOrientation(name));
}

QList<QPageSize> PrinterPageSizes(const QString &name)
{
    QList<QPageSize> sizes = QPrinterInfo::printerInfo(name).supportedPageSizes();
    // The description's entry for a size of the user's own is no paper by itself.
    sizes.removeIf([](const QPageSize &size) { return isCustomKey(size.key()); });
    return sizes;
}

bool PrinterTakesCustomSize(const QString &name) { return QPrinterInfo::printerInfo(name).supportsCustomPageSizes(); }

bool StorePrinterDefaults(const QString &name, const QPageLayout &layout, QString *error)
{
    const auto [device, instance] = destName(name);
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t *dest = cupsGetDest(device.constData(), instance.isEmpty() ? nullptr : instance.constData(), count, dests);
    bool stored = false;
    if (!dest) {
        if (error)
            *error = missingPrinter(name);
    } else {
        // PageSize would outrank media where both are kept.
        dest->num_options = cupsRemoveOption("PageSize", dest->num_options, &dest->options);
        dest->num_options = cupsRemoveOption("landscape", dest->num_options, &dest->options);
        dest->num_options = cupsAddOption("media", mediaName(name, layout.pageSize()).constData(), dest->num_options,
                                          &dest->options);
        dest->num_options = cupsAddOption("orientation-requested",
                                          layout.orientation() == QPageLayout::Landscape ? "4" : "3",
                                          dest->num_options, &dest->options);
        stored = cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests) == 0;
        if (!stored && error)
            *error = cupsError();
    }
    cupsFreeDests(count, dests);
    return stored;
}

QString LastPrintError() { return g_lastError; }

QString PrintFailureText(const QString &text)
{
    return g_lastError.isEmpty() ? text : text + QLatin1Char('\n') + g_lastError;
}

namespace {

std::unique_ptr<PrintJob> startJob(const QString &documentName, const QString &pdfFile, const QSize &labelTwips)
{
    g_lastError.clear();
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
