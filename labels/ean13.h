#pragma once
// EAN-13 symbols through zint: the bars and the digits under them, in module units.
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace labels {

// Modules across an EAN-13 symbol with its quiet zones (11 left, 95 of bars, 7 right).
inline constexpr int Ean13Modules = 113;

// 13 digits whose last is the check digit of the first 12.
bool IsEan13(const QString &code);

struct EanDigits {
    QString Text;
    double X = 0;      // centre, or the right end when RightAligned
    double Baseline = 0;
    bool RightAligned = false;
};

// One symbol laid out from its top-left corner (the left quiet zone included), 1 unit per module.
struct EanSymbol {
    QList<QRectF> Bars;
    QList<EanDigits> Digits;
    double DigitSize = 0; // font height of the digits
    double Width = 0;
    double Height = 0;
};

// The symbol of a valid EAN-13 code with bars barHeight modules tall (the guard bars reach five
// further down, among the digits); nullopt when the code is no EAN-13 or zint refuses it.
std::optional<EanSymbol> EncodeEan13(const QString &code, double barHeight);

} // namespace labels
