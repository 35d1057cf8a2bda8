#pragma once
// How the program tells a barcode scanner from a person: by the pace of the keys. A scanner sends
// its digits 3-30 ms apart; a person's keys come 100 ms apart or slower (a quick typist's seldom
// under 70). The drop-downs and the text fields ask the same question here. Each key is timed by
// when it was pressed (the window system's time), so keys that waited while the program was busy
// keep their own pace.
#include <QList>
#include <QString>

class QObject;

namespace platform {

// A scan is this many digits or more in a row...
inline constexpr int ScanDigits = 8;
// ...whose last ScanDigits keys, their longest gap left out, came this close on average (ms).
inline constexpr int ScanGapMs = 50;
// A pause this long ends a run of digits; a scan's Enter comes within it.
inline constexpr int RunPauseMs = 500;

// The times (ms) of a run's last digits came at a scanner's pace. The longest gap is left out, so
// one pause on the way does not turn a scan into typing.
bool AtScannerPace(const QList<qint64> &times);

// A run of digit keys into one receiver, each timed. A key's time is the window system's where it
// carries one, the program's clock otherwise; a key timed by the other clock begins a new run.
class DigitRun {
public:
    // The digit key's time and whether that time is the window system's; a key that does not
    // continue the run begins a new one.
    void add(QChar digit, qint64 time, bool stamped);
    void clear();
    // The run came at a scanner's pace so far (judged over its last ScanDigits keys).
    bool atScannerPace() const;
    // The run's digits, all of them.
    const QString &digits() const { return m_digits; }
    // A key at time on the given clock continues the run (no pause of RunPauseMs or more).
    bool continuedBy(qint64 time, bool stamped) const;

private:
    QString m_digits;
    QList<qint64> m_times; // the last ScanDigits keys'
    bool m_stamped = false;
};

// What a scanner put into text fields: each scanned run's digits and the field they went into (a
// grid for its cells' editors). A text rule asks whether a value holds digits that came so; a
// person's digits, however many, were never remembered. A field whose text no longer holds its
// scanned digits (the user edited them away) forgets them, and so does a field that is gone.
void RememberScan(const QObject *field, const QString &digits);
// The value holds ScanDigits or more digits in a row that a scan put into a field.
bool HoldsScannedDigits(const QString &value);
// The value, outer spaces aside, is digits alone, ScanDigits or more of them scanned.
bool IsScannedDigitsAlone(const QString &value);
// Forgets the scans that their fields, still there, no longer show.
void ForgetScansEditedAway();
// Tests: forget every scan.
void ForgetScans();

} // namespace platform
