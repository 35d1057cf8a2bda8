#include "platform/column_fit.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QStyle>
#include <cmath>

namespace platform {

namespace {

// A cheap guess at a text's width: digits and Latin letters one unit, Chinese two (6 and 12 pixels
// in the face the layouts were made for).
int estimateUnits(QStringView text)
{
    int units = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        units += u < 0x2E80 ? 1 : (u >= 0xDC00 && u < 0xE000) ? 0 : 2;
    }
    return units;
}

} // namespace

void ColumnCandidates::offer(QStringView text)
{
    if (text.isEmpty())
        return;
    const int u = estimateUnits(text);
    if (count == Size && u <= units[Size - 1])
        return;
    for (int i = 0; i < count && units[i] >= u; ++i)
        if (units[i] == u && texts[i] == text)
            return;
    if (count < Size)
        ++count;
    int pos = count - 1;
    for (; pos > 0 && units[pos - 1] < u; --pos) {
        units[pos] = units[pos - 1];
        texts[pos] = std::move(texts[pos - 1]);
    }
    units[pos] = u;
    texts[pos] = text.toString();
}

bool ColumnCandidates::measure(const QAbstractItemView &view, int &pixels)
{
    const QFontMetricsF metrics(view.font());
    // The cell's text margins (the focus frame margin + 1 on each side), its grid line and a pixel
    // for rounding.
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 2;
    bool wider = false;
    for (int i = 0; i < count; ++i) {
        const int px = int(std::ceil(metrics.horizontalAdvance(texts[i]))) + margins;
        if (px > pixels) {
            pixels = px;
            wider = true;
        }
    }
    clear();
    return wider;
}

void ColumnCandidates::clear()
{
    for (int i = 0; i < count; ++i)
        texts[i].clear();
    count = 0;
}

void FitOncePerTurn(QObject *owner, bool &queued, std::function<void()> fit)
{
    if (queued)
        return;
    queued = true;
    QMetaObject::invokeMethod(
        owner,
        [&queued, fit = std::move(fit)] {
            queued = false;
            fit();
        },
        Qt::QueuedConnection);
}

} // namespace platform
