#pragma once
// A text set into a box on paper so it never runs over its neighbours: drawn smaller until it fits
// on one line, then in two lines where the box is high enough, and only then cut at the box's
// right edge. Numbers, dates, lots and codes are never broken or cut: they only get smaller.
// Sizes are the painter's units (twips on reports and stickers).
#include <QFont>
#include <QStringList>

class QPainter;
class QRectF;

namespace platform {

struct FittedText {
    QFont font;
    QStringList lines; // one or two
    double pitch = 0;  // from one baseline to the next
};

// Line pitch of two-line texts, in font pixel sizes: the Song face's own height.
inline constexpr double TwoLinePitch = 1.05;

// A text with no space and no Chinese, such as an amount, a date, a lot or a barcode: it reads
// wrong when broken or cut.
bool IsWholeText(const QString &text);

// Sets `text` in `base` (a pixel-sized font) into a box `width` wide and `height` high: on one line
// in the largest size that fits, down to `legiblePixels`; below that in two lines when they give a
// larger size than one line, down to `smallestPixels`; failing both, in two lines (one when the box
// has no room for two) at `smallestPixels` with the rest cut off.
FittedText FitText(const QFont &base, const QString &text, double width, double height, int legiblePixels,
                   int smallestPixels);

// Draws a fitted text in `box`: one line on `baseline` (the base font's baseline of the box), two
// lines centred in the box's height.
void DrawFittedText(QPainter &painter, const QRectF &box, double baseline, const FittedText &fit);

} // namespace platform
