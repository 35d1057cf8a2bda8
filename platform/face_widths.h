#pragma once
// Twips in pixels for what is drawn in a font. The layouts' twips were made for a face whose digits
// and Latin letters are 6 pixels and Chinese characters 12 pixels wide (9 points, 96 dpi); a font
// that draws them wider widens every width by the same measure, so each column and box still holds
// the values it was made for.
class QFontMetricsF;
class QHeaderView;
class QString;

namespace platform {

// 1 for the Song face at 9 points; never below 1.
double FaceScale(const QFontMetricsF &metrics);
int TwipsToPixels(int twips, const QFontMetricsF &metrics, double dotsPerInch = 96);
// The width a header section needs to show its caption whole.
int CaptionPixels(const QHeaderView &header, const QString &caption);

} // namespace platform
