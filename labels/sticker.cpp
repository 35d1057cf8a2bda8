#include "labels/sticker.h"

#include "core/texts.h"
#include "labels/ean13.h"
#include "platform/fitted_text.h"
#include "reports/page_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <cmath>

namespace labels {
namespace {

// Places in twips from the sticker's top-left corner.
constexpr int TextLeft = 150, TextTop = 150, LineStep = 255, LineHeight = 225;
constexpr int CaptionWidth = 915, ValueLeft = 900, ValueWidth = 2115;
constexpr int BarcodeLeft = 210, BarcodeWidth = 2565;
// The text block covers the barcode box down to here; the box ends at the lower limit.
constexpr int BandTop = 1425, BandBottom = 2205;
constexpr int BandGap = 45; // blank above the bars, under the last text line
const QRectF CounterBox(2370, 1620, 735, 225);
constexpr double LabelPoints = 11;

// Height of everything under the bars (the digits) and above them, in modules.
constexpr double DigitsBelowBars = 8.5;

double snap(double twips, int dpi) { return std::round(twips * dpi / 1440.0) * 1440.0 / dpi; }

// Module width in twips: the largest whole number of device dots with which the symbol and its
// quiet zones fit between the box's left edge and the counter, so no counter can touch a bar.
double moduleTwips(int dpi)
{
    const double usable = std::min<double>(BarcodeWidth, CounterBox.left() - BarcodeLeft);
    const int dots = int(std::floor(usable * dpi / 1440.0 / Ean13Modules));
    return dots >= 1 ? dots * 1440.0 / dpi : usable / Ean13Modules;
}

void drawBarcode(QPainter &p, const EanSymbol &symbol, double m, double left, double top)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF &bar : symbol.Bars)
        p.drawRect(QRectF(left + bar.x() * m, top + bar.y() * m, bar.width() * m, bar.height() * m));
    // The digits under the bars (DejaVu Sans standing in for OCR-B), a little under zint's size so
    // they stay clear of the guard bars.
    QFont digits(QStringLiteral("DejaVu Sans"));
    digits.setPixelSize(std::max(1, int(std::lround(symbol.DigitSize * m * 0.8))));
    digits.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(digits);
    p.setPen(Qt::black);
    const QFontMetricsF fm(digits);
    for (const EanDigits &d : symbol.Digits) {
        const double w = fm.horizontalAdvance(d.Text);
        const double x = left + d.X * m - (d.RightAligned ? w : w / 2);
        p.drawText(QPointF(x, top + d.Baseline * m), d.Text);
    }
    p.restore();
}

} // namespace

std::array<QString, 5> StickerCaptions()
{
    static const int ids[5] = {6003, 6004, 6006, 6026, 6027};
    std::array<QString, 5> captions;
    for (int k = 0; k < 5; ++k)
        captions[size_t(k)] = GetText(ids[k]) + QLatin1Char(':');
    return captions;
}

bool DrawSticker(QPainter &p, const StickerText &sticker, const std::array<QString, 5> &captions, int dotsPerInch)
{
    const int dpi = dotsPerInch > 0 ? dotsPerInch : 1440;
    const double m = moduleTwips(dpi);
    const double top = snap(BandTop + BandGap, dpi);
    const double barHeight = std::floor((BandBottom - top) / m - DigitsBelowBars);
    const std::optional<EanSymbol> symbol = EncodeEan13(sticker.Code, barHeight);
    if (!symbol)
        return false;
    drawBarcode(p, *symbol, m, snap(BarcodeLeft, dpi), top);

    p.save();
    p.setPen(Qt::black);
    QFont font = ReportFont(LabelPoints, false);
    // The captions share one width squeeze, so their colons stay in line inside their boxes.
    double widest = 0;
    for (const QString &c : captions)
        widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(c));
    QFont captionFont = font;
    if (widest > CaptionWidth)
        captionFont.setStretch(int(std::floor(100.0 * CaptionWidth / widest)));
    // A value wider than its line is drawn smaller, then in two lines reaching down to the next
    // line's place, and only then cut at its right edge: nothing runs off the sticker.
    const QFontMetricsF metrics(font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    for (int k = 0; k < 5; ++k) {
        const double y = TextTop + LineStep * k;
        p.setFont(captionFont);
        p.drawText(QRectF(TextLeft, y, CaptionWidth, LineHeight), flags, captions[size_t(k)]);
        const QRectF box(TextLeft + ValueLeft, y, ValueWidth, LineStep);
        const double baseline = y + (LineHeight - metrics.height()) / 2 + metrics.ascent();
        const QString &value = sticker.Values[size_t(k)];
        platform::DrawFittedText(p, box, baseline,
                                 platform::FitText(font, value, box.width(), box.height(), LegiblePixels,
                                                   MinFittedPixels));
    }
    if (!sticker.Counter.isEmpty()) {
        QFont counter = font;
        const double w = QFontMetricsF(counter).horizontalAdvance(sticker.Counter);
        if (w > CounterBox.width())
            counter.setPixelSize(std::max(1, int(std::floor(counter.pixelSize() * CounterBox.width() / w))));
        p.setFont(counter);
        p.drawText(CounterBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, sticker.Counter);
    }
    p.restore();
    return true;
}

} // namespace labels
