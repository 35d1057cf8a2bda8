#pragma once
// Numbers as the entry fields and lists hold them: the numeric test, "Standard" texts read back,
// single precision, half-even rounding and fixed-point money.
#include <QString>
#include <QtGlobal>

#include <cmath>

// Blanks around, an optional sign, digits with optional "," groups and one "." with decimals.
// No exponent, no hexadecimal, no currency sign.
bool IsNumeric(const QString &text);
// The value of a text that passes IsNumeric ("1,200.00" → 1200); 0 for any other text.
double NumericValue(const QString &text);
// The value as a single-precision number holds it, written back with 7 significant digits
// (10.5 - 10.3 in single precision → 0.1999998).
double SingleValue(double value);
// The single-precision text of a value: up to 7 significant digits, no separators.
QString SingleText(double value);
// The strict reader of amount and price cells: blanks around, an optional sign, digits whose ","
// groups are exactly three digits wide ("1,200"), and one "." with decimals. "1,5", "1e3" and
// "&H10" are not numbers.
bool IsStrictNumber(const QString &text);
// The value of a text that passes IsStrictNumber; 0 for any other text.
double StrictNumberValue(const QString &text);
// No laboratory line comes near ten million units, nor a unit price of ten million either way: such
// a quantity or price is a barcode scanned into the wrong field, and is refused wherever one is
// typed or read.
inline constexpr double AmountLimit = 10000000.0;
// Whether a quantity or price is out of range: its size is AmountLimit or more (a price of
// -10,000,000 is a scan as well), or it is no finite number.
inline bool BeyondAmountLimit(double value) { return !(std::fabs(value) < AmountLimit); }
// Nor does anyone type a fifth decimal: a scan that lands after the decimals a field holds
// ("10.00" and a package's 13 digits) makes a valid number that rounding would hide.
inline constexpr int MaxTypedDecimals = 4;
// Why a typed quantity, price, count, limit or factor reads as a barcode scanned into the wrong
// field, rather than a number anyone means.
enum class ScanSign {
    None,
    Size,     // ten million or more either way, or no finite number
    Decimals, // more than four decimals
    Fraction  // a count that is no whole number
};
// The one test of every such field: typed is the text as typed (its decimals count), kept the
// value as it will be stored (rounded, or in single precision), whose size counts. stored is the
// text the field was loaded with from the database: left as it was, it passes whatever it holds
// (older databases keep any decimals), as a name equal to the stored one passes the name rule.
ScanSign LikelyScan(const QString &typed, double kept, const QString &stored = QString());
// The same for a count (copies, tests), where a whole number is asked: ten million or more, or a
// fraction. typed is a number (IsNumeric).
ScanSign LikelyCountScan(const QString &typed, const QString &stored = QString());

// Eight digits or more and nothing else read as a barcode (the catalogue's search takes such a
// text as one too): typed as a name, it is a scan that landed in the wrong field.
bool ReadsAsBarcode(const QString &text);

// Rounded to a whole number, halves to the even number (2.5 → 2, 3.5 → 4).
qint64 RoundHalfEven(double value);
// Rounded to two decimals as the "Standard" text shows it (halves away from zero).
double StandardValue(double value);

// The "Standard" format, the same text as Format(x, 'Standard') in a statement: thousands
// separators, two decimals, halves away from zero.
namespace db {
QString FormatStandard(double value);
}
// The same into out, which has room for any double (560 characters); the length.
int FormatStandardInto(double value, char *out);

// Money in ten-thousandths of a unit, summed exactly.
class Money {
public:
    Money() = default;
    static Money fromUnits(qint64 tenThousandths)
    {
        Money m;
        m.m_units = tenThousandths;
        return m;
    }
    static Money fromDouble(double value);
    // A list cell such as "1,250.50"; an empty or non-numeric text counts 0.
    static Money fromText(const QString &text);
    Money &operator+=(Money other)
    {
        m_units += other.m_units;
        return *this;
    }
    friend Money operator+(Money a, Money b) { return a += b; }
    Money &operator-=(Money other)
    {
        m_units -= other.m_units;
        return *this;
    }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend bool operator==(Money a, Money b) { return a.m_units == b.m_units; }
    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / 10000.0; }
    // "Standard": thousands separators, two decimals.
    QString standardText() const;

private:
    qint64 m_units = 0;
};
