/*
 * Turns typed and listed texts into numbers and money, and numbers back into "Standard" text.
 * Texts are tested before they are converted, so one that fails counts as 0 rather than as part of
 * a number; IsNumeric and Money::fromText try a quicker digit loop before the pattern. The scan
 * tests look at the typed text as well as the value kept from it. Formatting works on decimal
 * digits as characters, and StandardValue rounds by formatting a value and reading the text back.
 */
#include "db/numbers.h"


#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The form list cells have ("-1,234.50": a minus, digits and commas, a point and digits, no
// blanks) read without the pattern, in ten-thousandths as Money::fromText reads it; nothing for
// any other text, which the pattern decides.
std::optional<qint64> plainUnits(QStringView s)
{
    qsizetype i = 0;
    const bool negative = i < s.size() && s[i] == u'-';
    if (negative)
        ++i;
    // A digit must come first, so ".5", "+5" and " 5" are left to the pattern.
    if (i >= s.size() || s[i] < u'0' || s[i] > u'9')
        return std::nullopt;
    qint64 whole = 0;
    int digits = 0;
    for (; i < s.size() && s[i] != u'.'; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u',')
            continue;
        // With at most 14 digits, leading zeros included, whole * 10000 stays below 10^18 and fits
        // a qint64.
        if (c < u'0' || c > u'9' || ++digits > 14)
            return std::nullopt;
        whole = whole * 10 + (c - u'0');
    }
    qint64 frac = 0;
    int places = 0;
    bool up = false;
    if (i < s.size()) {
        for (++i; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // The fifth decimal alone decides the rounding; later ones are only checked to be
            // digits. "-1.23456" gives whole 1, frac 2345 and up, so -12346.
            if (places < 4)
                frac = frac * 10 + (c - u'0');
            else if (places == 4)
                up = c >= u'5';
            ++places;
        }
    }
    // Fills up to four places: "1.5" has frac 5, which becomes 5000.
    for (; places < 4; ++places)
        frac *= 10;
    const qint64 units = whole * 10000 + frac + (up ? 1 : 0);
    return negative ? -units : units;
}

} // namespace

bool IsNumeric(const QString &text)
{
    if (plainUnits(text))
        return true;
    // Groups of "," are accepted anywhere among the integer digits, as the entry fields take them.
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?\s*(\d[\d,]*(\.\d*)?|\.\d+)\s*$)"));
    return re.match(text).hasMatch();
}

double NumericValue(const QString &text)
{
    if (!IsNumeric(text))
        return 0;
    QString s = text;
    s.remove(QLatin1Char(','));
    s.remove(QLatin1Char(' '));
    s = s.trimmed();
    return s.toDouble();
}

bool IsStrictNumber(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*[+-]?((\d{1,3}(,\d{3})+|\d+)(\.\d*)?|\.\d+)\s*$)"));
    return re.match(text).hasMatch();
}

bool ReadsAsBarcode(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*\d{8,}\s*$)"));
    return re.match(text).hasMatch();
}

namespace {
bool unchanged(const QString &typed, const QString &stored)
{
    // An empty stored text never counts as unchanged, so a new entry gets the full test.
    return !stored.trimmed().isEmpty() && typed.trimmed() == stored.trimmed();
}
} // namespace

ScanSign LikelyScan(const QString &typed, double kept, const QString &stored)
{
    if (unchanged(typed, stored))
        return ScanSign::None;
    if (BeyondAmountLimit(kept))
        return ScanSign::Size;
    const QString t = typed.trimmed();
    const qsizetype point = t.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return ScanSign::None;
    // Digits are counted as typed, zeros too: "1.50000" has five and reads as a scan, though its
    // value is 1.5.
    int decimals = 0;
    for (qsizetype i = point + 1; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
        ++decimals;
    return decimals > MaxTypedDecimals ? ScanSign::Decimals : ScanSign::None;
}

ScanSign LikelyCountScan(const QString &typed, const QString &stored)
{
    if (unchanged(typed, stored))
        return ScanSign::None;
    const double value = NumericValue(typed);
    if (BeyondAmountLimit(value))
        return ScanSign::Size;
    // "3.00" equals its floor and passes; "2.5" is a Fraction.
    return value == std::floor(value) ? ScanSign::None : ScanSign::Fraction;
}

double StrictNumberValue(const QString &text) { return IsStrictNumber(text) ? NumericValue(text) : 0; }

double SingleValue(double value) { return QString::number(double(float(value)), 'g', 7).toDouble(); }

QString SingleText(double value) { return QString::number(double(float(value)), 'g', 7); }

// nearbyint follows the current rounding mode; halves go to even because that is the default one.
qint64 RoundHalfEven(double value) { return qint64(std::nearbyint(value)); }

// NaN and the infinities format as words, which NumericValue reads as 0.
double StandardValue(double value) { return NumericValue(db::FormatStandard(value)); }

Money Money::fromDouble(double value)
{
    // Through 15 significant digits, so 1250.5 * 2 is exactly 25010000 ten-thousandths.
    return fromUnits(qint64(std::llround(QString::number(value * 10000.0, 'g', 15).toDouble())));
}

Money Money::fromText(const QString &text)
{
    // Read digit by digit, so a list's texts add up without any binary fraction.
    if (const std::optional<qint64> units = plainUnits(text))
        return fromUnits(*units);
    if (!IsNumeric(text))
        return {};
    QString s = text;
    s.remove(QLatin1Char(','));
    s.remove(QLatin1Char(' '));
    s = s.trimmed();
    // The sign is taken off first: in "-0.5" the whole part alone would be 0 and lose it.
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.at(0) == QLatin1Char('-');
        s.remove(0, 1);
    }
    const QString whole = s.section(QLatin1Char('.'), 0, 0);
    QString frac = s.section(QLatin1Char('.'), 1, 1);
    const bool up = frac.size() > 4 && frac.at(4) >= QLatin1Char('5');
    frac = (frac + QStringLiteral("0000")).left(4);
    qint64 units = whole.toLongLong() * 10000 + frac.toLongLong() + (up ? 1 : 0);
    return fromUnits(negative ? -units : units);
}

QString Money::standardText() const
{
    return db::FormatStandard(double(m_units) / 10000.0);
}

// Characters, not QString: list statements format three amounts per row.
int FormatStandardInto(double value, char *out)
{
    // Read the value as 15 significant decimal digits first, as Jet does, so 2.675 rounds up.
    char digits[400];
    // The value must be finite; FormatStandard turns NaN and the infinities away before calling.
    const double magnitude = std::fabs(value);
    auto r = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::general, 15);
    // The general form switches to an exponent from 1e15 up and below 0.0001; such values are
    // written again in full, since the code below needs plain digits.
    if (std::find(digits, r.ptr, 'e') != r.ptr)
        r = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 4);
    const char *end = r.ptr;
    const char *point = std::find(static_cast<const char *>(digits), end, '.');
    // The whole number and two decimals, as one row of digits with a spare place for a carry.
    char all[400];
    int n = 1;
    all[0] = '0';
    for (const char *c = digits; c < point; ++c)
        all[n++] = *c;
    const char *frac = point < end ? point + 1 : end;
    const int fracSize = int(end - frac);
    all[n++] = fracSize > 0 ? frac[0] : '0';
    all[n++] = fracSize > 1 ? frac[1] : '0';
    // 999.995 is held as 099999 with a third decimal of 5; the carry runs to the spare place and
    // gives 100000, written "1,000.00".
    if (fracSize > 2 && frac[2] >= '5') {
        // add one hundredth, carrying through the digits
        int k = n - 1;
        while (all[k] == '9')
            all[k--] = '0';
        ++all[k];
    }
    const int first = all[0] == '0' ? 1 : 0;
    const int intDigits = n - 2 - first;
    bool zero = true;
    for (int k = first; k < n; ++k)
        zero = zero && all[k] == '0';
    int o = 0;
    // -0.001 rounds to zero and is written "0.00", without a minus.
    if (value < 0 && !zero)
        out[o++] = '-';
    for (int k = 0; k < intDigits; ++k) {
        if (k > 0 && (intDigits - k) % 3 == 0)
            out[o++] = ',';
        out[o++] = all[first + k];
    }
    out[o++] = '.';
    out[o++] = all[n - 2];
    out[o++] = all[n - 1];
    return o;
}

QString db::FormatStandard(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    // The largest double has 309 integer digits; with 102 commas, a minus and the decimals it
    // takes 415 characters.
    char out[560];
    return QString::fromLatin1(out, FormatStandardInto(value, out));
}
