/*
 * Turns UTF-16 text into GBK codes and bytes through one table indexed by UTF-16 unit. The first
 * call to either function builds it by decoding the single bytes and byte pairs; later calls only
 * look up. The sign of an entry tells the two kinds apart: negative for two bytes, otherwise one.
 */
#include "core/code_page.h"

#include <QStringDecoder>
#include <array>
#include <memory>

namespace {
// Unicode → code for the whole BMP, built once from the decoder's view of every GBK code.
const std::array<qint16, 65536> &codeTable()
{
    static const std::unique_ptr<std::array<qint16, 65536>> table = [] {
        auto t = std::make_unique<std::array<qint16, 65536>>();
        t->fill(63);
        QStringDecoder decode("GBK", QStringConverter::Flag::Stateless);
        for (int b = 0; b <= 0x80; ++b) {
            const char byte = char(b);
            const QString s = decode(QByteArrayView(&byte, 1));
            if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter)
                (*t)[s.at(0).unicode()] = qint16(b);
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char pair[2] = {char(lead), char(trail)};
                const QString s = decode(QByteArrayView(pair, 2));
                if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter || s.at(0).isSurrogate())
                    continue;
                qint16 &slot = (*t)[s.at(0).unicode()];
                // The first code found keeps the slot, so single bytes win over pairs. A lead byte
                // from 0x81 up sets the sign bit: 0xB0A1 is stored as -20319.
                if (slot == 63 && s.at(0) != QLatin1Char('?'))
                    slot = qint16(quint16(lead << 8 | trail));
            }
        }
        return t;
    }();
    return *table;
}
} // namespace

qint16 AnsiCode(QChar c) { return codeTable()[c.unicode()]; }

QByteArray ToAnsiHtml(const QString &text)
{
    const auto &table = codeTable();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const qint16 code = table[c.unicode()];
        if (code < 0) {
            out.append(char(quint16(code) >> 8)).append(char(quint16(code) & 0xFF));
        } else if (code != 63 || c == QLatin1Char('?')) {
            out.append(char(code));
        } else {
            char32_t point = c.unicode();
            // Both halves of a surrogate pair are consumed together: U+1F600 gives one reference
            // with the number 128512, while a lone half is written under its own number.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                point = QChar::surrogateToUcs4(c, text.at(++i));
            out.append("&#").append(QByteArray::number(uint(point))).append(';');
        }
    }
    return out;
}
