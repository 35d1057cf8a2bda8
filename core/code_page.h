#pragma once
// Code page 936 (GBK), the system code page of the Chinese systems the program serves: character
// codes for mnemonic codes and display widths, and the bytes of exported files.
#include <QByteArray>
#include <QString>

// The code of one UTF-16 unit: a double-byte character as lead × 256 + trail read as a signed
// 16-bit number (always negative), a single-byte one as its byte, and 63 ("?") for a character the
// code page cannot represent (surrogate halves included).
qint16 AnsiCode(QChar c);
// GBK bytes; characters outside the code page become numeric character references (&#N;).
QByteArray ToAnsiHtml(const QString &text);
