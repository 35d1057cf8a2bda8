#pragma once
// One label sticker drawn on any painter whose units are twips: five caption and value lines, the
// EAN-13 symbol of the code below them, and the copy counter.
#include <QSize>
#include <QString>
#include <array>

class QPainter;

namespace labels {

// The sticker, which is also the PDF printer's page.
inline constexpr QSize StickerSize(3240, 2250);

struct StickerText {
    std::array<QString, 5> Values; // name, pack size, manufacturer, lot, expiry
    QString Code;                  // 13 digits
    QString Counter;               // "i/N" or empty
};

// Captions of the five lines: texts 6003, 6004, 6006, 6026 and 6027, each followed by ":".
std::array<QString, 5> StickerCaptions();

// Draws the sticker with its top-left corner at the painter's origin. dotsPerInch is the device's:
// every bar module is a whole number of its dots. False when the code is no EAN-13 (nothing drawn).
bool DrawSticker(QPainter &painter, const StickerText &sticker, const std::array<QString, 5> &captions,
                 int dotsPerInch);

} // namespace labels
