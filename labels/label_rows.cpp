/*
 * Keeps the label list's state in the grid itself: a row is ticked when its tick cell holds the
 * mark, and the copies are read back from cell text. The functions that change ticks or add up
 * copies first check that a label list is shown, and they start at row 1 because row 0 holds the
 * titles.
 */
#include "labels/label_rows.h"

#include "core/texts.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace labels {
namespace {

// Loops over the rows draw nothing until they end.
class NoRedraw {
public:
    // Remembers the earlier setting instead of assuming it was on, so a caller that had already
    // stopped redrawing keeps it stopped. The grid must outlive this object.
    explicit NoRedraw(platform::FlexGrid &g) : m_g(g), m_was(g.Redraw()) { m_g.SetRedraw(false); }
    ~NoRedraw() { m_g.SetRedraw(m_was); }

private:
    platform::FlexGrid &m_g;
    bool m_was;
};

double CellNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Empty, non-numeric and non-finite cells count as 0, so one bad cell cannot spoil the total.
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

QString TickMark() { return GetText(1539); }

bool ShowsLabelList(const platform::FlexGrid &grid) { return grid.Cols() >= LabelColumnCount && grid.Rows() >= 1; }

bool IsTicked(const platform::FlexGrid &grid, int row) { return grid.TextMatrix(row, ColTick) == TickMark(); }

bool ToggleTick(platform::FlexGrid &grid, int row)
{
    if (!ShowsLabelList(grid) || row < 1 || row >= grid.Rows())
        return false;
    grid.SetTextMatrix(row, ColTick, grid.TextMatrix(row, ColTick).isEmpty() ? TickMark() : QString());
    return true;
}

void SetAllTicks(platform::FlexGrid &grid, bool ticked)
{
    if (!ShowsLabelList(grid))
        return;
    NoRedraw quiet(grid);
    const QString mark = ticked ? TickMark() : QString();
    for (int r = 1; r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, ColTick, mark);
}

double RoundHalfEven(double value)
{
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff > 0.5)
        return down + 1;
    if (diff < 0.5)
        return down;
    // Only exact halves get here: 2.5 has the even floor 2 and stays 2, while 3.5 goes up to 4 and
    // -2.5, with floor -3, to -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::optional<qint32> CountPrintPapers(const platform::FlexGrid &grid)
{
    if (!ShowsLabelList(grid))
        return std::nullopt;
    const QString mark = TickMark();
    double total = 0;
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, ColTick) == mark)
            total = RoundHalfEven(total + CellNumber(grid.TextMatrix(r, ColCopies)));
    // The tip shows a 32-bit total; absurd copies saturate rather than wrap.
    constexpr double hi = std::numeric_limits<qint32>::max(), lo = std::numeric_limits<qint32>::min();
    return qint32(std::clamp(total, lo, hi));
}

std::optional<QString> CopiesAnswer(const QString &answer)
{
    // Accepts "5", "5.", ".5" and "+3"; refuses an empty text, "1e3" and "1,000".
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = answer.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    return t;
}

} // namespace labels
