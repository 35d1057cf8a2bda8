/*
 * Measures how much wider a font draws than the layouts assume and scales twips by that; caption
 * widths come from the header's own font instead.
 */
#include "platform/face_widths.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QtMath>
#include <algorithm>

namespace platform {

double FaceScale(const QFontMetricsF &metrics)
{
    // Ten digits at 6 pixels make 60, so an advance of 75 gives 1.25.
    const double digits = metrics.horizontalAdvance(QStringLiteral("0123456789")) / 60.0;
    const double chinese = metrics.horizontalAdvance(QStringLiteral("中文")) / 24.0;
    return std::max({1.0, digits, chinese});
}

int TwipsToPixels(int twips, const QFontMetricsF &metrics, double dotsPerInch)
{
    // Rounded once, after scaling: 1440 twips at 96 dpi and scale 1.25 give 120.
    return qRound(twips * dotsPerInch / 1440.0 * FaceScale(metrics));
}

int CaptionPixels(const QHeaderView &header, const QString &caption)
{
    // No margins either, so an empty caption widens nothing.
    if (caption.isEmpty())
        return 0;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return header.fontMetrics().horizontalAdvance(caption) + 2 * margin + 2;
}

} // namespace platform
