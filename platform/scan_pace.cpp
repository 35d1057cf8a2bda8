#include "platform/scan_pace.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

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
    QPointer<const QObject> field;  // the field, or the grid of a cell
    bool isCell = false;
    QPersistentModelIndex cell;
    QPointer<const QObject> editor; // a cell's editor
    QString digits;
    bool shown = true;              // its field shows it now
    bool undone = false;            // its field undid an edit since it was last looked at
};

QList<Scan> &Scans()
{
    static QList<Scan> scans;
    return scans;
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

// How many of the scanned digits the run holds in their order (the longest common subsequence).
int CommonDigits(QStringView run, QStringView scanned)
{
    QList<int> row(scanned.size() + 1, 0);
    for (QChar c : run) {
        int diagonal = 0;
        for (qsizetype j = 1; j <= scanned.size(); ++j) {
            const int above = row[j];
            row[j] = c == scanned[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row.last();
}

// The shortest part of the run that holds the most of the scanned digits in their order (a digit
// deleted or typed in between does not hide the rest), when they are ScanDigits or more; ""
// otherwise. A person's digits before or after the scan stay out of it.
QString ScannedSpan(const QString &run, const QString &scanned)
{
    const int most = CommonDigits(run, scanned);
    if (most < ScanDigits)
        return {};
    qsizetype first = 0;
    while (CommonDigits(QStringView(run).mid(first + 1), scanned) == most)
        ++first;
    qsizetype last = run.size() - 1;
    while (CommonDigits(QStringView(run).mid(first, last - first), scanned) == most)
        --last;
    return run.mid(first, last - first + 1);
}

// The scanned digits the text holds of the scan (see ScannedSpan), the longest such part.
QString ScannedPart(const QString &text, const QString &scanned)
{
    QString best;
    for (const QString &run : DigitRuns(text))
        if (const QString part = ScannedSpan(run, scanned); part.size() > best.size())
            best = part;
    return best;
}

// The field's text now, or no value where the object shows none.
QVariant FieldText(const QObject *field)
{
    for (const char *name : {"currentText", "text", "plainText"})
        if (const QVariant v = field->property(name); v.isValid())
            return v;
    return {};
}

bool NoEditor(const QObject *, const QPersistentModelIndex &, const QObject *)
{
    return false;
}

EditsCell &CellEditedBy()
{
    static EditsCell editsCell = &NoEditor;
    return editsCell;
}

// The text the scan's field (or cell) shows now: invalid where the object shows none, nullopt where
// the field, the grid or the cell is gone.
std::optional<QVariant> SourceText(const Scan &s)
{
    if (!s.field || (s.isCell && !s.cell.isValid()))
        return std::nullopt;
    if (!s.isCell)
        return FieldText(s.field);
    if (s.editor && CellEditedBy()(s.field, s.cell, s.editor))
        return FieldText(s.editor);
    return QVariant(s.cell.data(Qt::DisplayRole).toString());
}

} // namespace

void ForgetScansEditedAway()
{
    QList<Scan> &scans = Scans();
    for (qsizetype i = 0; i < scans.size();) {
        Scan &s = scans[i];
        const std::optional<QVariant> text = SourceText(s);
        const bool undone = std::exchange(s.undone, false);
        bool forget = !text;
        if (text && text->isValid()) {
            const bool shows = !ScannedPart(text->toString(), s.digits).isEmpty();
            // Edited away it is kept for an undo to bring back; typed or pasted back, it is the
            // person's now.
            if (shows && !s.shown && !undone)
                forget = true;
            else
                s.shown = shows;
        }
        if (forget)
            scans.removeAt(i);
        else
            ++i;
    }
}

namespace {
void Remember(Scan scan)
{
    QList<Scan> &scans = Scans();
    for (Scan &s : scans)
        if (s.field == scan.field && s.isCell == scan.isCell && s.cell == scan.cell && scan.digits.contains(s.digits)) {
            s.digits = scan.digits; // the same run, grown
            s.editor = scan.editor;
            s.shown = true;
            return;
        }
    scans.append(scan);
    // A long day's scans into fields that are gone: the oldest are long saved or typed away.
    constexpr qsizetype Kept = 1000;
    if (scans.size() > Kept)
        scans.remove(0, scans.size() - Kept);
}
} // namespace

void RememberScan(const QObject *field, const QString &digits)
{
    if (field && digits.size() >= ScanDigits)
        Remember({field, false, {}, nullptr, digits});
}

void RememberCellScan(const QObject *grid, const QPersistentModelIndex &cell, const QObject *editor,
                      const QString &digits)
{
    if (grid && cell.isValid() && digits.size() >= ScanDigits)
        Remember({grid, true, cell, editor, digits});
}

namespace {
// A drop-down's or spin box's own line edit stands for it: either may be asked about.
bool SameField(const QObject *a, const QObject *b)
{
    return a && b && (a == b || a->parent() == b || b->parent() == a);
}
} // namespace

void NoteUndo(const QObject *field)
{
    for (Scan &s : Scans())
        if (field && (SameField(s.field, field) || s.editor == field))
            s.undone = true;
}

void TextReplacing(const QObject *field, const QString &remaining)
{
    for (Scan &s : Scans())
        if (!s.isCell && SameField(s.field, field) && ScannedPart(remaining, s.digits).isEmpty())
            s.shown = false;
}

QString ScannedDigitsIn(const ScanSource &from, const QString &value)
{
    if (!from.field)
        return {};
    ForgetScansEditedAway();
    QString best;
    for (const Scan &s : Scans()) {
        if (s.isCell != (from.row >= 0) || !s.shown)
            continue;
        if (s.isCell ? s.field != from.field : !SameField(s.field, from.field))
            continue;
        if (s.isCell && (s.cell.row() != from.row || s.cell.column() != from.col))
            continue;
        if (const QString part = ScannedPart(value, s.digits); part.size() > best.size())
            best = part;
    }
    return best;
}

void ForgetScans()
{
    Scans().clear();
}

void SetEditsCell(EditsCell editsCell)
{
    CellEditedBy() = editsCell ? editsCell : &NoEditor;
}

} // namespace platform
