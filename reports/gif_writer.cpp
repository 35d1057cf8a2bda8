#include "reports/gif_writer.h"

#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace {

constexpr int MaxSide = 32767;    // sizes travel as signed 16-bit values in the file
constexpr int ClearCode = 256;
constexpr int EndCode = 257;
constexpr int FirstFree = 258;
constexpr int MaxWidth = 12;
constexpr int TableSize = 4097;   // codes 0 to 4096; the entry made for 4096 is never emitted

void PutWord(QByteArray &b, int value)
{
    b.append(char(value & 0xFF));
    b.append(char((value >> 8) & 0xFF));
}

// Packs codes least significant bit first into sub-blocks of at most 255 bytes.
class CodePacker {
public:
    explicit CodePacker(QIODevice &out) : m_out(out) {}

    void put(int code, int width)
    {
        m_bits |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            putByte(quint8(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // The last partial byte, the last partial sub-block and the terminator.
    bool finish()
    {
        if (m_count > 0)
            putByte(quint8(m_bits & 0xFF));
        m_count = 0;
        if (m_block[0] > 0)
            writeBlock();
        const char terminator = 0;
        m_ok = m_ok && m_out.write(&terminator, 1) == 1;
        return m_ok;
    }

private:
    void putByte(quint8 b)
    {
        m_block[1 + m_block[0]] = b;
        if (++m_block[0] == 255)
            writeBlock();
    }
    void writeBlock()
    {
        const qint64 n = 1 + m_block[0];
        m_ok = m_ok && m_out.write(reinterpret_cast<const char *>(m_block.data()), n) == n;
        m_block[0] = 0;
    }

    QIODevice &m_out;
    std::array<quint8, 256> m_block{}; // length byte, then the data bytes
    quint32 m_bits = 0;
    int m_count = 0;
    bool m_ok = true;
};

// The string table as a tree: the children of a code are linked from its first child through the
// next-sibling links; 0 means none (single pixels are roots and never children).
struct LzwTables {
    std::array<quint16, TableSize> firstChild{};
    std::array<quint16, TableSize> nextSibling{};
    std::array<quint8, TableSize> suffix{};
    void clear()
    {
        firstChild.fill(0);
        nextSibling.fill(0);
    }
    int find(int prefix, int pixel) const
    {
        for (int c = firstChild[prefix]; c != 0; c = nextSibling[c])
            if (suffix[c] == pixel)
                return c;
        return 0;
    }
    void add(int prefix, int code, int pixel)
    {
        suffix[code] = quint8(pixel);
        firstChild[code] = 0;
        nextSibling[code] = 0;
        int c = firstChild[prefix];
        if (c == 0) {
            firstChild[prefix] = quint16(code);
            return;
        }
        while (nextSibling[c] != 0)
            c = nextSibling[c];
        nextSibling[c] = quint16(code);
    }
};

} // namespace

bool WriteGifImage(const GifPixels &pixels, QIODevice &out)
{
    const int w = pixels.width;
    const int h = pixels.height;
    if (!pixels.bits || pixels.bitCount != 8 || w < 0 || h < 0 || w > MaxSide || h > MaxSide
        || pixels.stride < w)
        return false;

    QByteArray head;
    PutWord(head, 0); // left
    PutWord(head, 0); // top
    PutWord(head, w);
    PutWord(head, h);
    head.append(char(0)); // no local colour table, not interlaced
    head.append(char(8)); // LZW minimum code size
    if (out.write(head) != head.size())
        return false;

    CodePacker packer(out);
    auto tables = std::make_unique<LzwTables>();
    int width = 9;
    int nextFree = FirstFree;
    int limit = 1 << width;
    auto reset = [&] {
        width = 9;
        nextFree = FirstFree;
        limit = 1 << width;
        tables->clear();
    };
    packer.put(ClearCode, width);
    reset();

    if (w > 0 && h > 0) {
        int prefix = pixels.bits[0];
        bool first = true;
        for (int y = 0; y < h; ++y) {
            const uchar *p = pixels.bits + y * pixels.stride;
            for (int x = 0; x < w; ++x) {
                const int pixel = p[x];
                if (first) {
                    first = false;
                    continue;
                }
                if (const int c = tables->find(prefix, pixel)) {
                    prefix = c;
                    continue;
                }
                tables->add(prefix, nextFree, pixel);
                packer.put(prefix, width);
                ++nextFree;
                if (nextFree > limit) {
                    if (width < MaxWidth) {
                        ++width;
                        limit <<= 1;
                    } else {
                        packer.put(ClearCode, width);
                        reset();
                    }
                }
                prefix = pixel;
            }
        }
        packer.put(prefix, width);
    }
    packer.put(EndCode, width);
    return packer.finish();
}

bool SavePictureAsGif(const QImage &picture, const QString &path)
{
    if (picture.isNull() || picture.width() > MaxSide || picture.height() > MaxSide)
        return false;
    // The writer takes 8-bit indices; a page's few greys keep their exact colours.
    const QImage indexed = picture.format() == QImage::Format_Indexed8
        ? picture
        : picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (indexed.isNull())
        return false;

    GifPixels px;
    px.width = indexed.width();
    px.height = indexed.height();
    px.stride = indexed.bytesPerLine();
    px.bits = indexed.constBits();
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        px.colours[i] = table[i];

    // Written beside the target and renamed over it, so a failure leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QByteArray head("GIF87a");
    PutWord(head, px.width);
    PutWord(head, px.height);
    head.append(char(0x80 + (px.bitCount - 1) * 0x11)); // global table of 256, 8-bit resolution
    head.append(char(0));                               // background colour index
    head.append(char(0));                               // no aspect ratio
    for (QRgb c : px.colours) {
        head.append(char(qRed(c)));
        head.append(char(qGreen(c)));
        head.append(char(qBlue(c)));
    }
    head.append(char(0x2C));
    if (file.write(head) != head.size() || !WriteGifImage(px, file))
        return false; // QSaveFile discards what was written
    const char trailer = 0x3B;
    if (file.write(&trailer, 1) != 1)
        return false;
    return file.commit();
}
