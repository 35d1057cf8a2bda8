// The GIF writer: file layout byte for byte, the code stream read back by a decoder of our own and
// by Qt's GIF reader.
#include "reports/gif_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// What DecodeLzw found. ok becomes true only when the end code is reached; otherwise why names the
// reason. The codes stay -1 until one is read, and clears includes the clear code that opens the
// stream.
struct Decoded {
    bool ok = false;
    QString why;
    QList<int> indices;
    int firstCode = -1;
    int lastCode = -1;
    int clears = 0;
};

// The sub-blocks from `pos` joined; pos ends after the terminator. Fails on an empty block
// before the terminator's place or a short block that is not the last.
QByteArray JoinBlocks(const QByteArray &f, int &pos, QString &why)
{
    QByteArray data;
    bool sawShort = false;
    while (pos < f.size()) {
        // The length is read unsigned; as a signed char, a full block of 255 would come out as -1.
        const int n = quint8(f[pos++]);
        if (n == 0)
            return data;
        // Only the last block may hold fewer than 255 bytes, so another block after a short one is
        // an error.
        if (sawShort)
            why = QStringLiteral("a short sub-block before the last");
        if (n < 255)
            sawShort = true;
        // mid stops at the end of the file, while pos moves on by the full length. A cut-off block
        // therefore ends the loop and is reported as a missing terminator.
        data += f.mid(pos, n);
        pos += n;
    }
    why = QStringLiteral("no terminator");
    return data;
}

// A plain GIF LZW decoder (minimum code size 8), independent of the writer's tree.
Decoded DecodeLzw(const QByteArray &data)
{
    Decoded d;
    QList<QByteArray> table;
    auto resetTable = [&] {
        table.clear();
        for (int i = 0; i < 256; ++i)
            table.append(QByteArray(1, char(i)));
        // The two empty entries hold places 256 and 257, so that the first sequence added gets
        // code 258.
        table.append(QByteArray()); // clear
        table.append(QByteArray()); // end
    };
    resetTable();
    int width = 9;
    qint64 bitPos = 0;
    QByteArray prev;
    bool havePrev = false;
    const qint64 totalBits = qint64(data.size()) * 8;
    while (bitPos + width <= totalBits) {
        int code = 0;
        // Codes are packed from the lowest bit of each byte upwards and may run across bytes, with
        // their own lowest bit first.
        for (int b = 0; b < width; ++b, ++bitPos)
            if (quint8(data[int(bitPos / 8)]) & (1 << (bitPos % 8)))
                code |= 1 << b;
        if (d.firstCode < 0)
            d.firstCode = code;
        d.lastCode = code;
        if (code == 256) {
            ++d.clears;
            resetTable();
            width = 9;
            havePrev = false;
            continue;
        }
        if (code == 257) {
            d.ok = d.why.isEmpty();
            return d;
        }
        QByteArray entry;
        // A code equal to the table size names the entry the writer has just made and this table
        // lacks. It must be the previous sequence plus its own first byte. For a run of index 0,
        // the codes 256, 0, 258 give one pixel and then two.
        if (code < table.size())
            entry = table[code];
        else if (code == table.size() && havePrev)
            entry = prev + prev.left(1);
        else {
            d.why = QStringLiteral("code %1 beyond table %2").arg(code).arg(table.size());
            return d;
        }
        // The first code after a clear has no predecessor and adds nothing. At 4096 entries the
        // table is full and stays as it is until the next clear.
        if (havePrev && table.size() < 4096)
            table.append(prev + entry.left(1));
        for (char c : entry)
            d.indices.append(quint8(c));
        prev = entry;
        havePrev = true;
        // Once 512 entries exist the next code may be 512, which needs 10 bits. Widths grow this
        // way up to 12.
        if (table.size() == (1 << width) && width < 12)
            ++width;
    }
    d.why = QStringLiteral("no end code");
    return d;
}

// A picture of pseudo-random indices below colours, the same on each run for the same seed. Red
// equals the index, so every table entry is a different colour and a wrong index shows up when
// colours are compared.
QImage Indexed(int w, int h, int colours, quint32 seed)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
    img.setColorTable(table);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = uchar(colours == 1 ? 0 : rng.bounded(colours));
    return img;
}

// Saves the picture and returns the file's bytes, or nothing if saving failed. Every call writes
// the same file in a folder kept until the program ends, so a returned path holds that picture
// only until the next call.
QByteArray WriteToBytes(const QImage &img, QString *path = nullptr)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("页 第1页.gif"));
    if (!SavePictureAsGif(img, file))
        return {};
    if (path)
        *path = file;
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestGifWriter : public QObject {
    Q_OBJECT
private slots:
    void fileLayout();
    void roundTrip_data();
    void roundTrip();
    void blockMultipleOf255();
    void truecolourPage();
    void refusals();
};

void TestGifWriter::fileLayout()
{
    // A width of 300 does not fit in one byte, so the checks below also cover the byte order.
    const QImage img = Indexed(300, 2, 256, 1);
    const QByteArray f = WriteToBytes(img);
    QVERIFY(!f.isEmpty());
    QCOMPARE(f.left(6), QByteArray("GIF87a"));
    QCOMPARE(qFromLittleEndian<quint16>(f.constData() + 6), quint16(300));
    QCOMPARE(qFromLittleEndian<quint16>(f.constData() + 8), quint16(2));
    // The flags announce a global table of 256 colours. Its 768 bytes start at offset 13, which
    // puts the image block at 781.
    QCOMPARE(quint8(f[10]), quint8(0xF7));
    QCOMPARE(quint8(f[11]), quint8(0));
    QCOMPARE(quint8(f[12]), quint8(0));
    // colour table: red, green, blue of each entry in index order
    QCOMPARE(quint8(f[13 + 3 * 5]), quint8(5));
    // Entry 5 of the table made by Indexed has green 255 − 5 = 250 and blue 5 × 7 = 35.
    QCOMPARE(quint8(f[13 + 3 * 5 + 1]), quint8(250));
    QCOMPARE(quint8(f[13 + 3 * 5 + 2]), quint8(35));
    QCOMPARE(quint8(f[781]), quint8(0x2C));
    QCOMPARE(f.mid(782, 4), QByteArray(4, 0));
    QCOMPARE(qFromLittleEndian<quint16>(f.constData() + 786), quint16(300));
    QCOMPARE(qFromLittleEndian<quint16>(f.constData() + 788), quint16(2));
    QCOMPARE(quint8(f[790]), quint8(0));
    QCOMPARE(quint8(f[791]), quint8(8));
    QCOMPARE(quint8(f[f.size() - 1]), quint8(0x3B));
    QCOMPARE(quint8(f[f.size() - 2]), quint8(0)); // block terminator
    // first code: the clear code 256 in 9 bits
    QCOMPARE(quint8(f[793]), quint8(0x00));
    // 256 is bit 8 alone: its eight low bits fill the byte before with zeros, and bit 8 becomes
    // the lowest bit of this one.
    QCOMPARE(quint8(f[794]) & 1, 1);
}

void TestGifWriter::roundTrip_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("colours");
    QTest::newRow("one pixel wide") << 1 << 40 << 4;
    QTest::newRow("one pixel") << 1 << 1 << 1;
    QTest::newRow("one colour page") << 793 << 300 << 1;       // long runs, widths grow to 12
    QTest::newRow("noise past 4096 codes") << 200 << 150 << 256; // several clear codes
    QTest::newRow("few colours") << 123 << 77 << 3;
}

void TestGifWriter::roundTrip()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, colours);
    const QImage img = Indexed(w, h, colours, quint32(w * 31 + h));
    QString path;
    const QByteArray f = WriteToBytes(img, &path);
    QVERIFY(!f.isEmpty());
    // The 13 header bytes, 768 colour bytes, 10 bytes of image descriptor and the code size come
    // first, so the sub-blocks start at 792.
    int pos = 792;
    QString why;
    const QByteArray data = JoinBlocks(f, pos, why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(pos, f.size() - 1); // only the trailer follows the terminator
    const Decoded d = DecodeLzw(data);
    QVERIFY2(d.ok, qPrintable(d.why));
    QCOMPARE(d.firstCode, 256);
    QCOMPARE(d.lastCode, 257);
    // 30,000 pixels of noise fill the code table more than once, so clear codes must follow the
    // opening one.
    if (colours == 256)
        QVERIFY(d.clears > 1);
    QCOMPARE(d.indices.size(), w * h);
    // The sizes match by now, so each index can be compared at its place, row after row without
    // padding.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            QCOMPARE(d.indices[y * w + x], int(img.constScanLine(y)[x]));

    // an independent reader gives back each pixel's colour
    QImageReader reader(path, "gif");
    const QImage back = reader.read();
    QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(back.size(), img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            QCOMPARE(back.pixel(x, y) & 0xFFFFFF, img.pixel(x, y) & 0xFFFFFF);
}

void TestGifWriter::blockMultipleOf255()
{
    // Find a picture whose code stream fills whole sub-blocks: no empty block may precede the
    // terminator.
    for (int w = 1; w < 4000; ++w) {
        // The stream length cannot be set directly, so widths are tried in turn until it is a
        // multiple of 255. Every picture on the way is checked for well-formed blocks too.
        const QImage img = Indexed(w, 3, 256, quint32(w));
        const QByteArray f = WriteToBytes(img);
        int pos = 792;
        QString why;
        const QByteArray data = JoinBlocks(f, pos, why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        if (data.size() % 255 != 0)
            continue;
        // pos is just past the terminator at pos − 1. The 255 data bytes lie at pos − 256 to pos −
        // 2, so the length byte is at pos − 257.
        QCOMPARE(quint8(f[pos - 257]), quint8(255)); // the last block is full
        QCOMPARE(f.size(), pos + 1);
        QVERIFY(DecodeLzw(data).ok);
        return;
    }
    QFAIL("no picture of whole sub-blocks found");
}

void TestGifWriter::truecolourPage()
{
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (int x = 10; x < 190; ++x) {
        // With white, black and one grey the page fits in 256 colours, so it must come back
        // without loss.
        page.setPixel(x, 50, qRgb(0, 0, 0));
        page.setPixel(x, 60, qRgb(128, 128, 128));
    }
    QString path;
    const QByteArray f = WriteToBytes(page, &path);
    QVERIFY(!f.isEmpty());
    QCOMPARE(quint8(f[10]), quint8(0xF7));
    QCOMPARE(quint8(f[791]), quint8(8));
    const QImage back(path);
    QCOMPARE(back.size(), page.size());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            QCOMPARE(back.pixel(x, y) & 0xFFFFFF, page.pixel(x, y) & 0xFFFFFF);

    // more than 256 colours are reduced, and the file still decodes to the picture's size
    QImage rainbow(64, 64, QImage::Format_RGB32);
    // Red and green alone tell all 4096 pixels apart, so this picture has far more colours than
    // the table can hold.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            rainbow.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    const QByteArray g = WriteToBytes(rainbow, &path);
    QVERIFY(!g.isEmpty());
    QCOMPARE(QImage(path).size(), rainbow.size());
}

void TestGifWriter::refusals()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/p.gif"));
    // The folders on the way do not exist. Saving has to report failure and leave no file.
    QVERIFY(!SavePictureAsGif(Indexed(4, 4, 2, 1), missing));
    QVERIFY(!QFile::exists(missing));
    const QString plain = dir.filePath(QStringLiteral("p.gif"));
    QVERIFY(!SavePictureAsGif(QImage(), plain));
    QVERIFY(!QFile::exists(plain));

    // the image step refuses anything but 8-bit indices, writing nothing
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QImage img = Indexed(4, 4, 2, 1);
    GifPixels px;
    px.width = 4;
    px.height = 4;
    px.stride = img.bytesPerLine();
    px.bits = img.constBits();
    // The depth is the field meant to cause the refusal; size, stride and pixels come from a real
    // 8-bit picture.
    px.bitCount = 4;
    QVERIFY(!WriteGifImage(px, buf));
    // An empty buffer shows that the depth is checked before the first byte goes out.
    QCOMPARE(buf.size(), 0);
}

QTEST_GUILESS_MAIN(TestGifWriter)
#include "tst_gif_writer.moc"
