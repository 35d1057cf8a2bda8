#include "core/scanned_text.h"

#include "core/texts.h"

#include <QRegularExpression>

namespace {

bool OnlyDigits(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*\d{8,}\s*$)"));
    return re.match(text).hasMatch();
}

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
    return rule == ScanRule::Name ? HoldsDigitRun(value) : OnlyDigits(value);
}

QString ScanRefusal(ScanRule rule, const QString &value, const QString &stored)
{
    if (!ReadsAsScan(rule, value, stored))
        return {};
    return GetText(OnlyDigits(value) ? 7261 : 7271);
}
