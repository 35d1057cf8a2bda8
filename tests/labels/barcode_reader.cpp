/*
 * Reads EAN-13 codes back from images and PDF files with ZBar. A PDF is first rendered by pdftoppm
 * into one gray image per page in a temporary directory, and each image then goes through the same
 * decoder as a single picture.
 */
#include "tests/labels/barcode_reader.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <zbar.h>

using namespace zbar;

QStringList DecodeEan13(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(gray.width() * gray.height());
    // QImage pads scan lines to a multiple of four bytes, while ZBar expects rows without gaps, so
    // only the pixel bytes are copied.
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(gray.constScanLine(y)), gray.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    // Turns all symbologies off first; after the next line it would disable EAN-13 too.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_EAN13, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *img = zbar_image_create();
    zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(img, pixels.constData(), unsigned(pixels.size()), nullptr);
    QStringList codes;
    if (zbar_scan_image(scanner, img) > 0)
        for (const zbar_symbol_t *s = zbar_image_first_symbol(img); s; s = zbar_symbol_next(s))
            codes << QString::fromLatin1(zbar_symbol_get_data(s));
    zbar_image_destroy(img);
    zbar_image_scanner_destroy(scanner);
    return codes;
}

QList<QStringList> DecodePdfPages(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         pdf, dir.filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QStringList> pages;
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*")}, QDir::Files, QDir::Name);
    // A page without a code still adds an empty list, so index n stays page n + 1.
    for (const QString &f : files)
        pages << DecodeEan13(QImage(dir.filePath(f)));
    return pages;
}
