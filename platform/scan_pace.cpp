#include "platform/scan_pace.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace platform {

bool AtScannerPace(const QList<qint64> &times)
{
    if (times.size() < ScanDigits)
        return false;
    QList<qint64> gaps;
    for (qsizetype i = times.size() - ScanDigits + 1; i < times.size(); ++i)
        gaps.append(times.at(i) - times.at(i - 1));
    std::sort(gaps.begin(), gaps.end());
    gaps.removeLast();
    return std::accumulate(gaps.begin(), gaps.end(), qint64(0)) <= gaps.size() * qint64(ScanGapMs);
}

bool DigitRun::continuedBy(qint64 time, bool stamped) const
{
    return !m_times.isEmpty() && stamped == m_stamped && time >= m_times.last()
           && time - m_times.last() < RunPauseMs;
}

void DigitRun::add(QChar digit, qint64 time, bool stamped)
{
    if (!continuedBy(time, stamped))
        clear();
    m_stamped = stamped;
    m_digits.append(digit);
    m_times.append(time);
    if (m_times.size() > ScanDigits)
        m_times.removeFirst();
}

void DigitRun::clear()
{
    m_digits.clear();
    m_times.clear();
}

bool DigitRun::atScannerPace() const
{
    return AtScannerPace(m_times);
}

namespace {

struct Scan {
    QPointer<const QObject> field;
    bool inField = false; // remembered of a field, not of a value alone
    QString digits;
};

QList<Scan> &Scans()
{
    static QList<Scan> scans;
    return scans;
}

// Eight digits in a row of the value's digits came from the scanned ones.
bool SharesScannedDigits(const QString &digitRun, const QString &scanned)
{
    for (qsizetype i = 0; i + ScanDigits <= digitRun.size(); ++i)
        if (scanned.contains(QStringView(digitRun).mid(i, ScanDigits)))
            return true;
    return false;
}

// The value's runs of ScanDigits or more digits.
QStringList DigitRuns(const QString &value)
{
    QStringList runs;
    QString run;
    for (QChar c : value + QChar(u' ')) {
        if (c >= u'0' && c <= u'9') {
            run.append(c);
        } else {
            if (run.size() >= ScanDigits)
                runs.append(run);
            run.clear();
        }
    }
    return runs;
}

bool HoldsScannedRun(const QString &value)
{
    const QStringList runs = DigitRuns(value);
    return std::any_of(runs.begin(), runs.end(), [](const QString &run) {
        return std::any_of(Scans().cbegin(), Scans().cend(),
                           [&run](const Scan &s) { return SharesScannedDigits(run, s.digits); });
    });
}

// The field's text now, or no value where the object shows none.
QVariant FieldText(const QObject *field)
{
    for (const char *name : {"text", "plainText", "currentText"})
        if (const QVariant v = field->property(name); v.isValid())
            return v;
    return {};
}

} // namespace

void ForgetScansEditedAway()
{
    Scans().removeIf([](const Scan &s) {
        if (!s.field)
            return s.inField; // its window closed
        const QVariant text = FieldText(s.field);
        if (!text.isValid())
            return false;
        const QStringList runs = DigitRuns(text.toString());
        return std::none_of(runs.begin(), runs.end(),
                            [&s](const QString &run) { return SharesScannedDigits(run, s.digits); });
    });
}

void RememberScan(const QObject *field, const QString &digits)
{
    if (digits.size() < ScanDigits)
        return;
    QList<Scan> &scans = Scans();
    for (Scan &s : scans)
        if (s.field == field && digits.contains(s.digits)) {
            s.digits = digits; // the same run, grown
            return;
        }
    scans.append({field, field != nullptr, digits});
    // A long day's scans into fields that are gone: the oldest are long saved or typed away.
    constexpr qsizetype Kept = 1000;
    if (scans.size() > Kept)
        scans.remove(0, scans.size() - Kept);
}

bool HoldsScannedDigits(const QString &value)
{
    ForgetScansEditedAway();
    return HoldsScannedRun(value);
}

bool IsScannedDigitsAlone(const QString &value)
{
    const QString v = value.trimmed();
    if (v.size() < ScanDigits || !std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return HoldsScannedDigits(v);
}

void ForgetScans()
{
    Scans().clear();
}

} // namespace platform
