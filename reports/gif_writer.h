#pragma once
// BMP2GIF: the page picture of the print preview written as a GIF87a file with one image, a
// 256-colour global table and LZW image data of variable-length codes.
#include <QIODevice>
#include <QImage>
#include <QRgb>
#include <QString>
#include <array>

// What the writer is given of a picture: 8-bit colour indices with their colour table. The rows
// lie top first, each `stride` bytes long (filler bytes at a row's end are never read).
struct GifPixels {
    int width = 0;
    int height = 0;
    int bitCount = 8;
    qsizetype stride = 0;
    const uchar *bits = nullptr;
    std::array<QRgb, 256> colours{};
};

// Writes the picture to path; true only when a complete GIF file has been written and closed.
// A null picture, one wider or taller than 32767 pixels, or a file that cannot be created gives
// false with no message and no file left behind. Pictures of more colours are reduced to 256.
bool SavePictureAsGif(const QImage &picture, const QString &path);

// The image descriptor, the minimum code size, the LZW image data in sub-blocks and the block
// terminator. Refuses (false, nothing written) anything but 8-bit indices of a sane size.
bool WriteGifImage(const GifPixels &pixels, QIODevice &out);
