#include "core/scanned_text.h"

#include "core/texts.h"
#include "db/numbers.h"

#include <QRegularExpression>

namespace {

bool HoldsDigitRun(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(\d{8,})"));
    return re.match(text).hasMatch();
}

} // namespace

// Stricter than the entry fields' plain "any text": a name that ends in a scan was saved as typed,
// and its Enter walked on to the save.
bool ReadsAsScan(ScanRule rule, const QString &value, const QString &stored)
{
    if (value.trimmed() == stored.trimmed())
        return false;
    return rule == ScanRule::FreeText ? ReadsAsBarcode(value) : HoldsDigitRun(value);
}

QString ScanRefusal(ScanRule rule, const QString &value, const QString &stored)
{
    if (!ReadsAsScan(rule, value, stored))
        return {};
    return GetText(ReadsAsBarcode(value) ? 7261 : 7271);
}
