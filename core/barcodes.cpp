#include "core/barcodes.h"

#include "db/data_access.h"
#include "db/errors.h"
#include "core/texts.h"

namespace {
constexpr int RunningDigits = 5;
constexpr qint64 LastRunningNumber = 99999;

// Refusals carry a text of the text store, with a fixed wording behind it should the store fail.
[[noreturn]] void refuse(int textId, const QString &fallback)
{
    QString text = GetText(textId);
    if (text.isEmpty() || text == QLatin1String("0"))
        text = fallback;
    throw AppError(5, text, QStringLiteral("ModBarcode"));
}
} // namespace

QString NextBarcodeStatement()
{
    // Makers' codes and malformed entries that merely start with the prefix must not win the
    // maximum: a shorter one would outrank every real code in text order.
    return QStringLiteral("SELECT Max(TB_PRODUCT.Barcode) FROM TB_PRODUCT WHERE TB_PRODUCT.Barcode Like '%1%' "
                          "AND TB_PRODUCT.Barcode GLOB '%1[0-9][0-9][0-9][0-9][0-9][0-9]'")
        .arg(QLatin1String(BarcodePrefix));
}

QString GetNextBarcode()
{
    const QString prefix = QLatin1String(BarcodePrefix);
    Recordset &rs = OpenRecordset(NextBarcodeStatement());
    const QVariant largest = rs.Eof() ? QVariant() : rs.Fields(0);
    rs.Close();
    if (!largest.isValid() || largest.toString().isEmpty())
        return prefix + QStringLiteral("00001");
    const QString twelve = largest.toString().left(12);
    const qint64 running = twelve.mid(prefix.size(), RunningDigits).toLongLong();
    if (running >= LastRunningNumber)
        refuse(6300, QStringLiteral("Internal barcodes are used up (running number 99999 reached)."));
    return QString::number(twelve.toLongLong() + 1);
}

int GetCheckDigit(const QString &code)
{
    if (code.size() < 12)
        refuse(6301, QStringLiteral("A check digit needs a number of 12 digits."));
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            refuse(6301, QStringLiteral("A check digit needs a number of 12 digits."));
        // Counting from 1, even positions weigh three.
        sum += (c.unicode() - '0') * (i % 2 == 1 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}
