#include "platform/fitted_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Below this a whole text is not made smaller: nothing practical needs it, and no size at all would
// draw nothing.
constexpr int TinyPixels = 40;

QFont sized(const QFont &base, int pixels)
{
    QFont f = base;
    f.setPixelSize(std::max(1, pixels));
    return f;
}

double advance(const QFont &f, const QString &text) { return QFontMetricsF(f).horizontalAdvance(text); }

// The largest size from `largest` down to `smallest` at which `text` fits `width` on one line; 0
// when it does not fit even in `smallest`. Widths grow with the size (no hinting), so the estimate
// from the full size is close and a few steps settle it.
int oneLineSize(const QFont &base, const QString &text, double width, int largest, int smallest)
{
    const double full = advance(sized(base, largest), text);
    if (full <= width)
        return largest;
    int size = std::clamp(int(std::floor(largest * width / full)), smallest, largest);
    while (size > smallest && advance(sized(base, size), text) > width)
        --size;
    return advance(sized(base, size), text) <= width ? size : 0;
}

// The text broken into lines of at most `width` at the given font: at spaces, between Chinese
// characters, and inside a word only when the word alone is too wide.
QStringList breakLines(const QFont &font, const QString &text, double width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 == maxLines) {
            lines.append(text.mid(line.textStart()).trimmed());
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

bool fitsInLines(const QFont &font, const QString &text, double width, int maxLines)
{
    const QStringList lines = breakLines(font, text, width, maxLines + 1);
    return lines.size() <= maxLines
           && std::all_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return advance(font, l) <= width; });
}

// The longest start of `text` that fits `width`: what a cut at the edge leaves.
QString cutToWidth(const QFont &font, const QString &text, double width)
{
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (advance(font, text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && low < text.size() && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low);
}

} // namespace

bool IsWholeText(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isSpace() || ch.unicode() >= 0x2E80; });
}

FittedText FitText(const QFont &base, const QString &text, double width, double height, int legiblePixels,
                   int smallestPixels)
{
    const int largest = base.pixelSize() > 0 ? base.pixelSize() : smallestPixels;
    const int smallest = std::min(smallestPixels, largest);
    FittedText fit{base, {text}, largest * TwoLinePitch};
    if (text.isEmpty() || advance(base, text) <= width)
        return fit;

    if (IsWholeText(text)) {
        fit.font = sized(base, std::max(TinyPixels, oneLineSize(base, text, width, largest, TinyPixels)));
        return fit;
    }

    const int one = oneLineSize(base, text, width, largest, smallest);
    if (one >= legiblePixels)
        return {sized(base, one), {text}, one * TwoLinePitch};
    // Two lines are only worth it in a size larger than one line gets.
    const int twoLargest = std::min(largest, int(std::floor(height / 2 / TwoLinePitch)));
    int two = 0;
    if (twoLargest > std::max(one, smallest - 1)) {
        // Fitting in two lines mostly gets easier with every step down; search, then settle.
        int low = std::max(one + 1, smallest), high = twoLargest;
        if (fitsInLines(sized(base, low), text, width, 2)) {
            while (low < high) {
                const int mid = (low + high + 1) / 2;
                if (fitsInLines(sized(base, mid), text, width, 2))
                    low = mid;
                else
                    high = mid - 1;
            }
            two = low;
        }
    }
    if (one >= smallest && one >= two) {
        fit.font = sized(base, one);
        return fit;
    }
    const int lines = twoLargest >= smallest ? 2 : 1;
    fit.font = sized(base, two > 0 ? two : smallest);
    fit.pitch = fit.font.pixelSize() * TwoLinePitch;
    fit.lines = breakLines(fit.font, text, width, lines);
    if (!fit.lines.isEmpty())
        fit.lines.last() = cutToWidth(fit.font, fit.lines.last(), width);
    return fit;
}

void DrawFittedText(QPainter &painter, const QRectF &box, double baseline, const FittedText &fit)
{
    painter.setFont(fit.font);
    if (fit.lines.size() == 1) {
        painter.drawText(QPointF(box.left(), baseline), fit.lines.first());
        return;
    }
    const QFontMetricsF metrics(fit.font);
    // The block of lines centred in the box, each line's ascent and descent around its baseline.
    const double block = fit.pitch * (fit.lines.size() - 1) + metrics.ascent() + metrics.descent();
    double y = box.top() + (box.height() - block) / 2 + metrics.ascent();
    for (const QString &line : fit.lines) {
        painter.drawText(QPointF(box.left(), y), line);
        y += fit.pitch;
    }
}

} // namespace platform
