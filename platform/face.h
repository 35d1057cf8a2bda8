#pragma once
// The program's face on screen, on paper and on stickers: a Song face whose digits and Latin
// letters are 6 pixels and Chinese characters 12 pixels wide at 9 points and 96 dpi, the widths
// every layout was made for, and which draws every sign the texts use ("℃", Greek, full-width).
#include <QString>

namespace platform {
inline QString SongFamily() { return QStringLiteral("AR PL UMing CN"); }
} // namespace platform
