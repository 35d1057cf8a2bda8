/*
 * Turns a 13-digit code into bar rectangles and digit positions measured in modules, leaving the
 * symbol's layout to zint. The encoder runs the validity test first, so a code with a wrong check
 * digit never reaches zint. It then encodes, asks for the vector form and copies that into Qt
 * types, so the result holds no pointer into zint's memory.
 */
#include "labels/ean13.h"

#include "core/barcodes.h"

#include <zint.h>

#include <memory>

namespace labels {
namespace {

// zint's vector output draws one module as two units.
constexpr double UnitsPerModule = 2.0;

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

bool IsEan13(const QString &code)
{
    if (code.size() != 13)
        return false;
    // Compared with ASCII 0 to 9 because QChar::isDigit would also accept digits of other scripts,
    // and the check digit below is taken by subtracting '0'.
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return GetCheckDigit(code) == code.at(12).unicode() - '0';
}

std::optional<EanSymbol> EncodeEan13(const QString &code, double barHeight)
{
    if (!IsEan13(code))
        return std::nullopt;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_EANX;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 1;
    symbol->height = float(barHeight);
    const QByteArray data = code.toLatin1();
    // Codes below ZINT_ERROR are warnings and pass. The vector can only be built after a
    // successful encode, which the order of the || operands ensures.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), data.size()) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;

    EanSymbol out;
    const zint_vector *v = symbol->vector;
    out.Width = v->width / UnitsPerModule;
    out.Height = v->height / UnitsPerModule;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        out.Bars.append(QRectF(r->x / UnitsPerModule, r->y / UnitsPerModule, r->width / UnitsPerModule,
                               r->height / UnitsPerModule));
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        out.DigitSize = s->fsize / UnitsPerModule;
        out.Digits.append({QString::fromLatin1(reinterpret_cast<const char *>(s->text), s->length),
                           s->x / UnitsPerModule, s->y / UnitsPerModule, s->halign == 2});
    }
    return out;
}

} // namespace labels
