#pragma once
// Internal product barcodes and the EAN-13 check digit of the 13-digit numbers the program makes.
#include <QString>

// First seven digits of every internal product barcode.
inline constexpr const char *BarcodePrefix = "6903333";

// The next free internal number without its check digit ("690333300001" when none is taken).
// Only well-formed internal barcodes (13 digits with the prefix) count; throws AppError when the
// running number range is used up, so no number is ever handed out twice.
QString GetNextBarcode();

// The largest well-formed internal barcode.
QString NextBarcodeStatement();

// The EAN-13 check digit of the first 12 characters of code; throws AppError unless they are 12
// digits.
int GetCheckDigit(const QString &code);
