#pragma once
// How the program tells a barcode scanner from a person: by the pace of the keys. A scanner sends
// its digits 3-30 ms apart; a person's keys come 100 ms apart or slower (a quick typist's seldom
// under 70). The drop-downs and the text fields ask the same question here. Each key is timed by
// when it was pressed (the window system's time), so keys that waited while the program was busy
// keep their own pace.
#include <QList>
#include <QString>

class QObject;
class QPersistentModelIndex;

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

// Where a value was entered: a field (a line edit, an editable drop-down, a text box), or one cell
// of a grid (the grid, and the cell's row and column as the grid counts them). A text rule asks
// about the scans into its own field only: a scan elsewhere never refuses a person's typing.
struct ScanSource {
    const QObject *field = nullptr;
    int row = -1;
    int col = -1;
    ScanSource() = default;
    ScanSource(const QObject *f) : field(f) {} // NOLINT: a field stands for itself
    ScanSource(const QObject *grid, int r, int c) : field(grid), row(r), col(c) {}
};

// What a scanner put into text fields: each scanned run's digits and where they went. A person's
// digits, however many, are never remembered. A scan that its field no longer shows (edited away)
// is kept only for an undo to bring back: typed or pasted back by the person, it is theirs; a
// field or grid that is gone forgets its scans.
void RememberScan(const QObject *field, const QString &digits);
// A scan into a grid's cell, typed into the cell's editor (which may go before the cell is left).
void RememberCellScan(const QObject *grid, const QPersistentModelIndex &cell, const QObject *editor,
                      const QString &digits);
// The field's selection is about to be replaced by typing, a paste or an input method, leaving the
// remaining text: a scan it no longer shows is edited away.
void TextReplacing(const QObject *field, const QString &remaining);
// The field (or a cell's editor) undid or redid an edit: a scan its text shows again is the scan.
void NoteUndo(const QObject *field);
// The longest run of scanned digits (ScanDigits or more) that the value holds of the scans into
// where it came from; "" when it holds none.
QString ScannedDigitsIn(const ScanSource &from, const QString &value);
// Brings what each scan's field shows up to date (see RememberScan).
void ForgetScansEditedAway();
// Tests: forget every scan.
void ForgetScans();

// Whether the editor is open on that cell of the grid, so the cell shows the editor's text rather
// than the model's. Set by the widget layer; without it, a cell shows the model's text.
using EditsCell = bool (*)(const QObject *grid, const QPersistentModelIndex &cell, const QObject *editor);
void SetEditsCell(EditsCell editsCell);

} // namespace platform
