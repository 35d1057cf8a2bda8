/*
 * Puts the exemption for an unchanged stored value in front of the platform's scan detection, and
 * lets the yes-or-no test and the refusal text share that one decision so that they cannot
 * disagree.
 */
#include "core/scanned_text.h"

#include "core/texts.h"

namespace {
QString ScannedDigits(const platform::ScanSource &from, const QString &value, const QString &stored)
{
    if (value.trimmed() == stored.trimmed())
        return {};
    return platform::ScannedDigitsIn(from, value);
}
} // namespace

bool ReadsAsScan(const platform::ScanSource &from, const QString &value, const QString &stored)
{
    return !ScannedDigits(from, value, stored).isEmpty();
}

QString ScanRefusal(const QString &label, const platform::ScanSource &from, const QString &value,
                    const QString &stored)
{
    const QString digits = ScannedDigits(from, value, stored);
    // Both texts go into one arg call, so a "%2" inside the label is not replaced.
    return digits.isEmpty() ? QString() : GetText(7261).arg(label, digits);
}
