#include "core/scanned_text.h"

#include "core/texts.h"
#include "db/numbers.h"
#include "platform/scan_pace.h"

bool ReadsAsScan(ScanRule rule, const QString &value, const QString &stored)
{
    if (value.trimmed() == stored.trimmed())
        return false;
    return rule == ScanRule::FreeText ? platform::IsScannedDigitsAlone(value) : platform::HoldsScannedDigits(value);
}

QString ScanRefusal(ScanRule rule, const QString &value, const QString &stored)
{
    if (!ReadsAsScan(rule, value, stored))
        return {};
    return GetText(ReadsAsBarcode(value) ? 7261 : 7271);
}
