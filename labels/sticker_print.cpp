/*
 * Turns ticked grid rows into printed stickers, one page each. PlanPrintRun copies the qualifying
 * rows out of the grid, PrintStickers repeats each row by StickerCount, and one StickerRun per
 * call draws the pages. runPrint ends that run on success and on an exception alike, so pages
 * drawn before a failure still go out. No printer is chosen along the way: SelectLabelPrinter has
 * to be called first.
 */
#include "labels/sticker_print.h"

#include "core/common.h"
#include "db/errors.h"
#include "core/settings.h"
#include "core/texts.h"
#include "labels/ean13.h"
#include "labels/label_rows.h"
#include "platform/printers.h"
#include "reports/print_run.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <limits>
#include <memory>

namespace labels {
namespace {

constexpr int PrinterErrorNumber = 482;

[[noreturn]] void printerFailed() { throw AppError(PrinterErrorNumber, platform::PrintFailureText(GetText(3817))); }

// One printer document, started at the first sticker so an empty run leaves no page behind.
class StickerRun {
public:
    explicit StickerRun(LabelKind kind)
        : m_title(GetText(kind == LabelKind::BarCode ? 3813 : 3851)), m_captions(StickerCaptions())
    {
    }
    // Aborts only a job still held here; finish() and finishQuietly() move it out first, so a
    // document they ended is not aborted afterwards.
    ~StickerRun()
    {
        if (m_job)
            m_job->abort();
    }

    void print(const StickerText &sticker)
    {
        // A code the encoder refuses gets no page at all rather than a blank one.
        if (!EncodeEan13(sticker.Code, 1))
            return;
        // The job opens with its first page, so newPage() is needed from the second sticker on.
        if (!m_job) {
            m_job = platform::StartLabelPrintJob(m_title, ReportPdfFile(m_title), StickerSize);
            if (!m_job)
                printerFailed();
        } else if (!m_job->newPage()) {
            printerFailed();
        }
        QPainter &p = m_job->painter();
        const QPaintDevice *device = p.device();
        // Without a device the fallback is 1440 dots per inch, which makes one dot one twip, the
        // painter's unit.
        DrawSticker(p, sticker, m_captions, device ? device->logicalDpiX() : 1440);
    }

    // Hands the document to the printer; the PDF file written, if any.
    QString finish()
    {
        if (!m_job)
            return {};
        std::unique_ptr<platform::PrintJob> job = std::move(m_job);
        if (!job->finish())
            printerFailed();
        return job->outputFile();
    }

    // After a failure: what was made so far is still sent; the failure is what gets reported.
    void finishQuietly()
    {
        if (m_job) {
            std::unique_ptr<platform::PrintJob> job = std::move(m_job);
            job->finish();
        }
    }

private:
    QString m_title;
    std::array<QString, 5> m_captions;
    std::unique_ptr<platform::PrintJob> m_job;
};

// finish() stays outside the try: when it fails, its own error goes straight up and the job is not
// finished a second time.
template <typename Body>
QString runPrint(LabelKind kind, Body body)
{
    StickerRun run(kind);
    try {
        body(run);
    } catch (...) {
        run.finishQuietly();
        throw;
    }
    return run.finish();
}

} // namespace

void SelectLabelPrinter()
{
    const QString name = Options().PrinterBarCodeName;
    if (!name.isEmpty())
        platform::SetCurrentPrinter(name);
}

QList<PlannedRow> PlanPrintRun(const platform::FlexGrid &grid)
{
    QList<PlannedRow> rows;
    if (grid.Rows() < 2 || grid.Cols() < LabelColumnCount)
        return rows;
    const QString mark = TickMark();
    static const int valueCols[5] = {ColProductName, ColSpecifications, ColManufacturer, ColLot, ColExpDate};
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, ColTick) != mark)
            continue;
        const QString code = grid.TextMatrix(r, ColCode).trimmed();
        if (!IsEan13(code))
            continue;
        PlannedRow row;
        for (int k = 0; k < 5; ++k)
            row.Values[size_t(k)] = grid.TextMatrix(r, valueCols[k]).trimmed();
        row.Code = code;
        // Left as text: StickerCount converts it while printing, so a bad cell throws only after
        // the rows before it were drawn.
        row.Copies = grid.TextMatrix(r, ColCopies);
        rows.append(row);
    }
    return rows;
}

int StickerCount(LabelKind kind, const QString &copies)
{
    if (kind == LabelKind::StoreCode)
        return 1;
    bool ok = false;
    const double value = copies.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw AppError(13, QStringLiteral("Type mismatch"));
    // Rounding comes before the range check: "2.5" gives 2 and "3.5" gives 4, while 2147483647.5
    // rounds to 2147483648 and throws. The check must precede the cast, which is undefined for a
    // value outside int.
    const double n = RoundHalfEven(value);
    if (n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min())
        throw AppError(6, QStringLiteral("Overflow"));
    return int(n);
}

QString PrintStickers(LabelKind kind, const QList<PlannedRow> &rows)
{
    return runPrint(kind, [&](StickerRun &run) {
        for (const PlannedRow &row : rows) {
            StickerText sticker{row.Values, row.Code, {}};
            // A count of 3 gives counters 1/3, 2/3 and 3/3; zero or less skips the loop and prints
            // nothing.
            const int n = StickerCount(kind, row.Copies);
            for (int i = 1; i <= n; ++i) {
                if (kind == LabelKind::BarCode)
                    sticker.Counter = QStringLiteral("%1/%2").arg(i).arg(n);
                run.print(sticker);
            }
        }
    });
}

StickerText TestSticker(LabelKind kind, const QDate &today)
{
    const bool barcode = kind == LabelKind::BarCode;
    StickerText s;
    s.Values = {GetText(3814), barcode ? QStringLiteral("40ml*2+10ml*2") : QStringLiteral("40ml*2+101ml*2"),
                QStringLiteral("MADE IN CHINA"), today.toString(QStringLiteral("yyyyMMdd")),
                FormatJetDate(today.addDays(365))};
    // Both codes end in the right EAN-13 check digit, as the encoder has to accept them for a page
    // to appear. For 6903333000027: 12 + 3 * 17 = 63, so 7 completes the ten.
    s.Code = barcode ? QStringLiteral("6903333000027") : QStringLiteral("1406011000012");
    s.Counter = barcode ? QStringLiteral("1/1") : QString();
    return s;
}

QString PrintTestSticker(LabelKind kind, const QDate &today)
{
    return runPrint(kind, [&](StickerRun &run) { run.print(TestSticker(kind, today)); });
}

} // namespace labels
