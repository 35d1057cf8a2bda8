/*
 * Keeps rows as packed text and shows them through a Qt model that leaves out the fixed rows, so
 * row numbers are shifted by the fixed-row count wherever grid and view meet. Structural edits
 * open a model reset or send a row signal, change the lines, then pass through
 * afterStructureChange, which restores widths and selection. While drawing is off the reset stays
 * open, and work on the view waits until it closes. Bulk loading runs BeginBind, the row binders,
 * then EndBind. Cell texts are collected as width candidates and measured later, together with the
 * header captions and the widths set by the caller.
 */
#include "platform/list_grid.h"

#include "platform/column_fit.h"
#include "platform/face_widths.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringEncoder>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

[[noreturn]] void outOfRange() { throw std::out_of_range("Subscript out of range"); }

// A cell that reads as a number: blanks around it and thousands separators allowed.
bool readNumber(QStringView text, double *value)
{
    // "1,234.50" reads as 1234.5. Commas are dropped wherever they stand, so "1,2,3" reads as 123.
    // A blank text returns false and leaves *value untouched, so callers give it a start value or
    // look at the result first.
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    if (text.contains(QLatin1Char(','))) {
        QString plain = text.toString();
        plain.remove(QLatin1Char(','));
        *value = plain.toDouble(&ok);
    } else {
        *value = text.toDouble(&ok);
    }
    return ok;
}

// Cells keep 2 pixels of blank on either side of their text, as the grid the layouts were made for:
// the item views' usual 3 would cut a "3,000.00" in an 800-twip column.
class CellMarginStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Item views add one pixel to this metric for the text margin, so 1 here gives the 2
        // pixels wanted.
        if (metric == PM_FocusFrameHMargin)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// One grid row holds its cells packed into one text (cell c runs from ends[c-1] to ends[c]); lists
// of 100,000 rows × 27 columns would cost several times as much as one QString per cell.
struct GridLine {
    QString text;
    // The ends never decrease, and the last one equals the text length. A row may have fewer ends
    // than the grid has columns; the cells past them read as empty.
    std::vector<int> ends;
    qint64 data = 0;
    // Colours count only while their has-flag is set; 0 by itself does not mean "no colour".
    QRgb back = 0;
    QRgb fore = 0;
    bool hasBack = false;
    bool hasFore = false;

    QStringView cell(int c) const
    {
        // The view points into text, so it must not outlive a change to this row.
        if (c >= int(ends.size()))
            return {};
        const int start = c == 0 ? 0 : ends[c - 1];
        return QStringView(text).mid(start, ends[c] - start);
    }
    void setCell(int c, QStringView value)
    {
        // Missing cells up to c are added as empty ones, ending where the text ends now.
        while (int(ends.size()) <= c)
            ends.push_back(text.size());
        const int start = c == 0 ? 0 : ends[c - 1];
        // With text "abcd" and ends {2, 4}, setting cell 0 to "xyz" gives delta 1, text "xyzcd"
        // and ends {3, 5}. The delta has to be worked out before the ends move, and the ends after
        // c move too, or the later cells would be cut at the wrong places.
        const int delta = int(value.size()) - (ends[c] - start);
        text.replace(start, ends[c] - start, value.data(), value.size());
        for (size_t i = c; i < ends.size(); ++i)
            ends[i] += delta;
    }
    void truncate(int cols)
    {
        if (int(ends.size()) > cols) {
            // The ends are cut first, because the new last end tells how much text to keep.
            ends.resize(cols);
            text.truncate(cols == 0 ? 0 : ends.back());
        }
    }
    void clearTexts()
    {
        text.clear();
        // The cells stay in place as empty ones; the row's data and colours are kept.
        std::fill(ends.begin(), ends.end(), 0);
    }
};

// The model over the packed rows. The grid changes lines, cols and fixedRows directly, so it must
// announce a change first, through changing() or the row signals, and close it afterwards.
class ListGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;

    std::vector<GridLine> lines;
    int cols = 0;
    int fixedRows = 1;
    int fixedCols = 0;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Floored at 0 because SetRows can leave fewer lines than there are fixed rows.
        return parent.isValid() ? 0 : std::max(0, int(lines.size()) - fixedRows);
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cols; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Model row 0 is line fixedRows: with one title row, model row 4 reads lines[5].
        const GridLine &line = lines[index.row() + fixedRows];
        switch (role) {
        case Qt::DisplayRole:
            return line.cell(index.column()).toString();
        case Qt::TextAlignmentRole: {
            double v;
            return QVariant::fromValue(
                Qt::AlignVCenter | (readNumber(line.cell(index.column()), &v) ? Qt::AlignRight : Qt::AlignLeft));
        }
        case Qt::BackgroundRole:
            // The fixed columns' button colour wins over a colour set for the row.
            if (index.column() < fixedCols)
                return QApplication::palette().button();
            return line.hasBack ? QVariant(QColor(line.back)) : QVariant();
        case Qt::ForegroundRole:
            return line.hasFore ? QVariant(QColor(line.fore)) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && fixedRows > 0 && !lines.empty())
            return lines[0].cell(section).toString();
        return {};
    }

    // Structural changes while drawing is off are collected into one reset.
    bool frozen = false;
    // True between beginResetModel and endResetModel. The view's indexes and header sections can't
    // be relied on then, so the grid's methods test this before they touch the view.
    bool resetting = false;
    void changing()
    {
        // Must run before the lines change. Several edits in a row share the one open reset, as
        // begin and end calls have to pair up.
        if (!resetting) {
            beginResetModel();
            resetting = true;
        }
    }
    // True when the view has just been rebuilt.
    bool changed()
    {
        // While frozen the reset stays open and this returns false; the call made after drawing is
        // back on closes it.
        if (resetting && !frozen) {
            endResetModel();
            resetting = false;
            return true;
        }
        return false;
    }
    void cellChanged(int row, int col)
    {
        // An open reset makes the view read everything again, and a frozen grid is repainted when
        // updates are switched on, so no signal is needed in either case.
        if (resetting || frozen)
            return;
        if (row < fixedRows) {
            if (row == 0)
                emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex i = index(row - fixedRows, col);
            emit dataChanged(i, i);
        }
    }
    void rowChanged(int row)
    {
        // With no columns, index(row, -1) would be an invalid corner for the signal.
        if (resetting || frozen || row < fixedRows || cols == 0)
            return;
        emit dataChanged(index(row - fixedRows, 0), index(row - fixedRows, cols - 1));
    }
};

ListGrid::ListGrid(QWidget *parent) : QTableView(parent), m_model(new ListGridModel(this))
{
    // The model goes in first: setModel creates the selection model that is connected further
    // down.
    setModel(m_model);
    auto *cellStyle = new CellMarginStyle;
    // setStyle does not take ownership, so the grid becomes the style's parent and deletes it.
    cellStyle->setParent(this);
    setStyle(cellStyle);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-item scrolling makes the scroll bar's value a row number; TopRow, SetTopRow and the
    // wheel handling depend on it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Columns are widened to their widest text, so nothing is ever cut with "…".
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    // Fixed row heights keep 100,000 rows cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    // The filters see mouse events before the view handles them, so the pressed row is known by
    // the time the view reports a new current cell.
    viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onCurrentChanged(current); });
    m_model->lines.resize(2);
    m_model->cols = 2;
    m_widths = {DefaultColWidth, DefaultColWidth};
    m_row = m_rowSel = 1;
    afterStructureChange();
}

ListGrid::~ListGrid() = default;

void ListGrid::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        outOfRange();
}

void ListGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        outOfRange();
}

int ListGrid::twipsToPixels(int twips) const { return TwipsToPixels(twips, QFontMetricsF(font()), logicalDpiX()); }

// A shown column is never narrower than its header caption: some layouts' widths cut it even in
// the face they were made for ("包装单位" in 600 twips).
int ListGrid::columnPixels(int col) const
{
    // The result is the largest of set width, fitted width and caption. The limit caps just the
    // fitted part: set 40, fit 90, limit 70 and caption 50 give 70, while a set width of 80 would
    // give 80.
    int pixels = twipsToPixels(m_widths[col]);
    if (size_t(col) < m_fit.size()) {
        int fit = m_fit[size_t(col)];
        if (const int limit = m_fitLimits.value(col); limit > 0)
            fit = std::min(fit, twipsToPixels(limit));
        pixels = std::max(pixels, fit);
    }
    if (m_model->fixedRows == 0 || m_model->lines.empty())
        return pixels;
    return std::max(pixels, CaptionPixels(*horizontalHeader(), m_model->lines[0].cell(col).toString()));
}

void ListGrid::applyColumnWidths()
{
    QHeaderView *h = horizontalHeader();
    // The header's section count can differ from the stored widths, so the loop stops at the
    // shorter of the two.
    for (int c = 0; c < m_widths.size() && c < h->count(); ++c) {
        if (m_widths[c] <= 0) {
            h->hideSection(c);
        } else {
            h->showSection(c);
            h->resizeSection(c, columnPixels(c));
        }
    }
}

void ListGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Both the fitted widths and the twips conversion depend on the font. The fits are measured
    // first, since columnPixels reads them.
    refitAll();
    if (!m_model->resetting)
        applyColumnWidths();
}

// A shown column is never narrower than its widest cell text either: names, barcodes and amounts
// must read whole on screen. ColWidth keeps the layout's twips, which printing uses.
void ListGrid::offerText(int col, QStringView text)
{
    if (size_t(col) >= m_candidates.size()) {
        m_candidates.resize(size_t(Cols()));
        m_fit.resize(size_t(Cols()), 0);
    }
    // Tested again because the resize above goes by Cols(), which may still not reach col.
    if (size_t(col) < m_candidates.size())
        m_candidates[size_t(col)].offer(text);
}

// Forgets the fitted widths and measures every column's longest texts again.
void ListGrid::refitAll()
{
    const size_t cols = size_t(Cols());
    // Starting from 0 is what lets a column become narrower again; measuring new candidates by
    // itself is used for widening.
    m_fit.assign(cols, 0);
    m_candidates.assign(cols, {});
    const auto &lines = m_model->lines;
    // Title rows are left out here, as columnPixels measures the caption separately with the
    // header.
    for (size_t r = size_t(std::max(0, m_model->fixedRows)); r < lines.size(); ++r) {
        const GridLine &l = lines[r];
        const size_t n = std::min(cols, l.ends.size());
        int start = 0;
        for (size_t c = 0; c < n; ++c) {
            const int end = l.ends[c];
            // Walks the ends directly, carrying the start along: ends {2, 2, 5} offer characters 0
            // to 2 and 2 to 5, and skip the empty middle cell.
            if (end > start)
                m_candidates[c].offer(QStringView(l.text).mid(start, end - start));
            start = end;
        }
    }
    measureCandidates();
}

// The candidates measured in the font; true when a column has to widen.
bool ListGrid::measureCandidates()
{
    bool wider = false;
    // measure stands before the || so that it runs for every column; the other way round, the
    // first wider column would stop the rest from being measured.
    for (size_t c = 0; c < m_candidates.size() && c < m_fit.size(); ++c)
        wider = m_candidates[c].measure(*this, m_fit[c]) || wider;
    return wider;
}

// Texts set one by one are measured once per turn of the event loop, not per call.
void ListGrid::scheduleFit()
{
    FitOncePerTurn(this, m_fitQueued, [this] {
        // A queued refit goes over the whole list, because columns may have to shrink. Otherwise
        // the new candidates suffice, and the header is left alone when none of them needs more
        // room.
        if (m_refitQueued) {
            m_refitQueued = false;
            refitAll();
        } else if (!measureCandidates()) {
            return;
        }
        // If a reset is still open, the new fits wait in m_fit until afterStructureChange applies
        // them.
        if (!m_model->resetting)
            applyColumnWidths();
    });
}

// An empty list keeps one blank row; it shows no highlighted cell.
bool ListGrid::onlyBlankRow() const
{
    const int fixed = m_model->fixedRows;
    // The packed text is empty exactly when the row's cells all are. The row count is compared
    // first, so the index is valid.
    return Rows() == fixed + 1 && m_model->lines[size_t(fixed)].text.isEmpty();
}

void ListGrid::applySelection()
{
    if (m_model->resetting)
        return;
    // Changing the selection model fires currentChanged. The flag makes onCurrentChanged ignore
    // it, or setting a row in code would emit RowColChange and overwrite the block's ends.
    m_syncing = true;
    const int fixed = m_model->fixedRows;
    QItemSelectionModel *sm = selectionModel();
    if (m_row >= fixed && m_row < Rows() && m_col < Cols() && !onlyBlankRow()) {
        // The block's ends may stand in either order: with one fixed row, m_row 5 and m_rowSel 3
        // select model rows 2 to 4. Ends inside the fixed rows are pulled to the first data row.
        const int top = std::max(fixed, std::min(m_row, m_rowSel)) - fixed;
        const int bottom = std::min(Rows() - 1, std::max(m_row, m_rowSel)) - fixed;
        // NoUpdate moves the current cell without selecting, leaving the highlight to the select
        // call below.
        sm->setCurrentIndex(m_model->index(m_row - fixed, m_col), QItemSelectionModel::NoUpdate);
        sm->select(QItemSelection(m_model->index(top, 0), m_model->index(bottom, std::max(0, Cols() - 1))),
                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        sm->clear();
    }
    m_syncing = false;
}

// After the rows or columns changed: widths back onto the header, selection into range.
void ListGrid::afterStructureChange()
{
    // Returns when the reset stays open because drawing is off. It goes on when the reset was just
    // closed or none was open, as after a row signal.
    if (!m_model->changed() && m_model->resetting)
        return;
    applyColumnWidths();
    const int last = Rows() - 1;
    // The lower bound is 0, not the first data row, so the current row may be a title row;
    // applySelection then shows no highlight.
    m_row = std::clamp(m_row, 0, std::max(0, last));
    m_rowSel = std::clamp(m_rowSel, 0, std::max(0, last));
    m_col = std::clamp(m_col, 0, std::max(0, Cols() - 1));
    applySelection();
}

int ListGrid::Rows() const { return int(m_model->lines.size()); }

void ListGrid::SetRows(int rows)
{
    if (rows < 0)
        outOfRange();
    // Setting the same count leaves view and selection undisturbed. Added rows start without cells
    // and read as empty.
    if (rows == Rows())
        return;
    m_model->changing();
    if (rows < Rows()) {
        // Rows dropped may have held the widest texts.
        m_refitQueued = true;
        scheduleFit();
    }
    m_model->lines.resize(rows);
    afterStructureChange();
}

int ListGrid::Cols() const { return m_model->cols; }

void ListGrid::SetCols(int cols)
{
    if (cols < 0)
        outOfRange();
    if (cols == Cols())
        return;
    m_model->changing();
    if (cols < m_model->cols) {
        // Cut cells are really dropped, so widening the grid again does not bring their texts
        // back.
        for (GridLine &l : m_model->lines)
            l.truncate(cols);
    }
    m_model->cols = cols;
    // New columns are appended with the default width first; a plain resize would fill in 0, which
    // hides a column.
    while (m_widths.size() < cols)
        m_widths.append(DefaultColWidth);
    m_widths.resize(cols);
    m_fit.resize(size_t(cols), 0);
    m_candidates.resize(size_t(cols));
    afterStructureChange();
}

int ListGrid::FixedRows() const { return m_model->fixedRows; }

void ListGrid::SetFixedRows(int rows)
{
    if (rows < 0 || rows > Rows())
        outOfRange();
    if (rows == m_model->fixedRows)
        return;
    m_model->changing();
    m_model->fixedRows = rows;
    horizontalHeader()->setVisible(rows > 0);
    // Rows cross between title and data, so the set of texts that count for the fitted widths
    // changes.
    m_refitQueued = true;
    scheduleFit();
    afterStructureChange();
}

int ListGrid::FixedCols() const { return m_model->fixedCols; }

void ListGrid::SetFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        outOfRange();
    // Fixed columns differ just in background colour here, so a repaint is enough and no reset is
    // needed.
    m_model->fixedCols = cols;
    viewport()->update();
}

QString ListGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_model->lines[row].cell(col).toString();
}

void ListGrid::SetTextMatrix(int row, int col, const QString &text)
{
    checkRow(row);
    checkCol(col);
    // Taken before the text changes: filling the lone blank row must bring the highlight up, and
    // emptying it must take it away.
    const bool wasBlank = onlyBlankRow();
    m_model->lines[row].setCell(col, text);
    m_model->cellChanged(row, col);
    if (wasBlank != onlyBlankRow())
        applySelection();
    // A caption takes effect at once, but a hidden column is left as it is.
    if (row == 0 && !m_model->resetting && col < m_widths.size() && m_widths[col] > 0)
        horizontalHeader()->resizeSection(col, columnPixels(col));
    if (row >= m_model->fixedRows && !text.isEmpty()) {
        offerText(col, text);
        scheduleFit();
    }
}

void ListGrid::SetColFitLimit(int col, int twips)
{
    checkCol(col);
    // Columns skipped over get 0, which means no limit.
    if (m_fitLimits.size() <= col)
        m_fitLimits.resize(col + 1, 0);
    m_fitLimits[col] = std::max(0, twips);
    if (!m_model->resetting)
        applyColumnWidths();
}

void ListGrid::ClearColFitLimits()
{
    m_fitLimits.clear();
    if (!m_model->resetting)
        applyColumnWidths();
}

int ListGrid::ColWidth(int col) const
{
    checkCol(col);
    return m_widths[col];
}

void ListGrid::SetColWidth(int col, int twips)
{
    checkCol(col);
    m_widths[col] = std::max(0, twips);
    if (!m_model->resetting)
        applyColumnWidths();
}

void ListGrid::SetRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    // frozen has to be cleared before afterStructureChange runs, or the reset collected meanwhile
    // would stay open.
    m_model->frozen = !on;
    setUpdatesEnabled(on);
    if (on)
        afterStructureChange();
}

void ListGrid::SetRow(int row)
{
    checkRow(row);
    // Setting the row also shrinks the block to that row, so SetRowSel must come after SetRow to
    // select several.
    m_row = m_rowSel = row;
    applySelection();
}

void ListGrid::SetCol(int col)
{
    checkCol(col);
    m_col = col;
    applySelection();
}

void ListGrid::SetRowSel(int row)
{
    checkRow(row);
    m_rowSel = row;
    applySelection();
}

void ListGrid::onCurrentChanged(const QModelIndex &current)
{
    if (m_syncing || !current.isValid())
        return;
    const int row = current.row() + m_model->fixedRows;
    // Shift or a drag extends the block; anything else starts a new one.
    const bool extend = (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        || (m_pressed && m_pressRow >= 0 && row != m_pressRow);
    // A press on row 3 sets both ends to 3; dragging on to row 6 moves m_rowSel to 6 and leaves
    // m_row at 3.
    if (extend) {
        m_rowSel = row;
    } else {
        m_row = m_rowSel = row;
    }
    m_col = current.column();
    emit RowColChange();
}

int ListGrid::TopRow() const { return verticalScrollBar()->value() + m_model->fixedRows; }

void ListGrid::SetTopRow(int row)
{
    checkRow(row);
    if (m_model->resetting)
        return;
    // A row that cannot come to the top stops where the list cannot scroll further.
    verticalScrollBar()->setValue(std::max(0, row - m_model->fixedRows));
}

bool ListGrid::RowIsVisible(int row) const
{
    checkRow(row);
    if (row < m_model->fixedRows)
        return true;
    const int y = rowViewportPosition(row - m_model->fixedRows);
    // A row cut at the bottom edge counts as visible, one that begins above the top edge does not.
    return y >= 0 && y < viewport()->height() && !isRowHidden(row - m_model->fixedRows);
}

void ListGrid::Sort(GridSort order)
{
    if (order == GridSort::None || Rows() == 0 || Cols() == 0)
        return;
    const int col = m_col;
    checkCol(col);
    // Sorts the rows between the block's two ends by the current column. With a single row
    // selected nothing happens, so callers select the range first.
    const int first = std::max(m_model->fixedRows, std::min(m_row, m_rowSel));
    const int last = std::min(Rows() - 1, std::max(m_row, m_rowSel));
    if (last <= first)
        return;

    // Keys once per row; the text key is the code page 936 form, which puts the first-level Hanzi
    // in pinyin order.
    struct Key {
        int line;
        bool number;
        double value;
        QByteArray text;
    };
    const bool numeric = order == GridSort::NumericAscending || order == GridSort::NumericDescending;
    const bool generic = order == GridSort::GenericAscending || order == GridSort::GenericDescending;
    const bool keepCase = order == GridSort::StringAscendingCase || order == GridSort::StringDescendingCase;
    const bool descending = order == GridSort::GenericDescending || order == GridSort::NumericDescending
        || order == GridSort::StringDescending || order == GridSort::StringDescendingCase;
    QStringEncoder gbk("GBK", QStringConverter::Flag::Stateless);
    std::vector<Key> keys;
    keys.reserve(last - first + 1);
    for (int r = first; r <= last; ++r) {
        const QStringView cell = m_model->lines[r].cell(col);
        Key k{r, false, 0.0, {}};
        if (numeric || generic)
            k.number = readNumber(cell, &k.value);
        if (numeric) {
            // In a numeric sort a text that can't be read counts as 0. In a generic sort it keeps
            // a text key and is ordered apart from the numbers.
            k.number = true;
        } else if (!k.number) {
            k.text = keepCase ? QByteArray(gbk.encode(cell)) : QByteArray(gbk.encode(cell.toString().toLower()));
        }
        keys.push_back(std::move(k));
    }
    auto less = [](const Key &a, const Key &b) {
        if (a.number != b.number)
            return a.number; // numbers before texts
        if (a.number)
            return a.value < b.value;
        return a.text < b.text;
    };
    // Swapping the arguments, instead of reversing the result, keeps equal rows in their old
    // order. It also puts texts before numbers in a descending generic sort.
    if (descending)
        std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) { return less(b, a); });
    else
        std::stable_sort(keys.begin(), keys.end(), less);

    // The rows go through a second list because the keys hold old positions, which moving in place
    // would overwrite. Colours and row data travel with their row; the selection stays on the same
    // row numbers.
    std::vector<GridLine> sorted;
    sorted.reserve(keys.size());
    for (const Key &k : keys)
        sorted.push_back(std::move(m_model->lines[k.line]));
    std::move(sorted.begin(), sorted.end(), m_model->lines.begin() + first);
    if (!m_model->resetting && !m_model->frozen && Cols() > 0)
        emit m_model->dataChanged(m_model->index(first - m_model->fixedRows, 0),
                                  m_model->index(last - m_model->fixedRows, Cols() - 1));
}

void ListGrid::AddItem(const QString &line, int index)
{
    if (index < 0)
        index = Rows();
    // index equal to Rows() is allowed and appends, as a negative one does.
    if (index > Rows())
        outOfRange();
    GridLine l;
    const QStringList cells = line.split(QLatin1Char('\t'));
    for (int c = 0; c < Cols() && c < cells.size(); ++c)
        l.setCell(c, cells[c]);
    const int fixed = m_model->fixedRows;
    if (index >= fixed) {
        for (int c = 0; c < Cols() && c < cells.size(); ++c)
            offerText(c, cells[c]);
        scheduleFit();
    }
    // A row signal lets the view keep its state. An insert among the fixed rows takes the reset
    // instead, since it alters the captions and pushes the last fixed row into the data.
    const bool insertSignal = !m_model->resetting && !m_model->frozen && index >= fixed;
    if (insertSignal)
        m_model->beginInsertRows({}, index - fixed, index - fixed);
    else
        m_model->changing();
    m_model->lines.insert(m_model->lines.begin() + index, std::move(l));
    if (insertSignal)
        m_model->endInsertRows();
    afterStructureChange();
}

void ListGrid::RemoveItem(int index)
{
    checkRow(index);
    const int fixed = m_model->fixedRows;
    // Removing a fixed row moves the next line up into the title rows, since fixedRows stays the
    // same; that too needs a reset.
    const bool removeSignal = !m_model->resetting && !m_model->frozen && index >= fixed;
    if (removeSignal)
        m_model->beginRemoveRows({}, index - fixed, index - fixed);
    else
        m_model->changing();
    m_model->lines.erase(m_model->lines.begin() + index);
    if (removeSignal)
        m_model->endRemoveRows();
    afterStructureChange();
}

qint64 ListGrid::RowData(int row) const
{
    checkRow(row);
    return m_model->lines[size_t(row)].data;
}

void ListGrid::SetRowData(int row, qint64 data)
{
    checkRow(row);
    m_model->lines[size_t(row)].data = data;
}

void ListGrid::Clear()
{
    m_model->changing();
    // The title texts are emptied as well. Row and column counts, set widths, colours and row data
    // remain.
    for (GridLine &l : m_model->lines)
        l.clearTexts();
    m_fit.assign(size_t(Cols()), 0);
    m_candidates.assign(size_t(Cols()), {});
    m_refitQueued = false;
    afterStructureChange();
}

void ListGrid::BeginBind(const QStringList &columnNames, int expectedRows)
{
    // Frozen whatever SetRedraw last said; EndBind puts that state back. The row binders send no
    // signals, so they rely on the reset opened here.
    m_model->frozen = true;
    setUpdatesEnabled(false);
    m_model->changing();
    m_model->lines.clear();
    m_model->lines.reserve(size_t(expectedRows) + 1);
    m_model->cols = int(columnNames.size());
    m_model->fixedRows = 1;
    horizontalHeader()->setVisible(true);
    GridLine header;
    for (int c = 0; c < columnNames.size(); ++c)
        header.setCell(c, columnNames[c]);
    m_model->lines.push_back(std::move(header));
    m_widths = QList<int>(m_model->cols, DefaultColWidth);
    m_refitQueued = false;
}

void ListGrid::BindRow(const QString *cells, int count)
{
    GridLine l;
    int total = 0;
    // Surplus cells are dropped, and a short row reads as empty past its last cell.
    count = std::min(count, m_model->cols);
    for (int c = 0; c < count; ++c)
        total += int(cells[c].size());
    l.text.reserve(total);
    l.ends.reserve(count);
    for (int c = 0; c < count; ++c) {
        l.text += cells[c];
        l.ends.push_back(l.text.size());
    }
    m_model->lines.push_back(std::move(l));
}

void ListGrid::BindPackedRow(QString text, std::vector<int> ends)
{
    GridLine l;
    // The ends must be running totals, as in GridLine. With two columns, ends {2, 5, 9} become {2,
    // 5} and the text is cut to 5 characters.
    if (int(ends.size()) > m_model->cols) {
        ends.resize(size_t(m_model->cols));
        text.truncate(ends.empty() ? 0 : ends.back());
    }
    l.text = std::move(text);
    l.ends = std::move(ends);
    m_model->lines.push_back(std::move(l));
}

void ListGrid::EndBind()
{
    m_row = m_rowSel = Rows() > 1 ? 1 : 0;
    m_col = 0;
    // If the caller had switched drawing off, the reset stays open until SetRedraw(true).
    m_model->frozen = !m_redraw;
    setUpdatesEnabled(m_redraw);
    // One scan over the bound rows replaces offering texts row by row; it comes before
    // afterStructureChange, which turns the fits into column widths.
    refitAll();
    afterStructureChange();
    if (!m_model->resetting)
        verticalScrollBar()->setValue(0);
}

void ListGrid::SetRowBackColor(int row, const QColor &color)
{
    checkRow(row);
    GridLine &l = m_model->lines[row];
    // An invalid colour takes the row's colour away, and RowBackColor then returns an invalid one.
    // rgb() drops transparency.
    l.hasBack = color.isValid();
    l.back = color.rgb();
    m_model->rowChanged(row);
}

void ListGrid::SetRowForeColor(int row, const QColor &color)
{
    checkRow(row);
    GridLine &l = m_model->lines[row];
    l.hasFore = color.isValid();
    l.fore = color.rgb();
    m_model->rowChanged(row);
}

QColor ListGrid::RowBackColor(int row) const
{
    checkRow(row);
    const GridLine &l = m_model->lines[row];
    return l.hasBack ? QColor(l.back) : QColor();
}

QColor ListGrid::RowForeColor(int row) const
{
    checkRow(row);
    const GridLine &l = m_model->lines[row];
    return l.hasFore ? QColor(l.fore) : QColor();
}

bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    const bool onHeader = watched == horizontalHeader()->viewport();
    // The scroll area also watches its scroll bars: a click there is no click on the list.
    if (!onHeader && watched != viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (onHeader) {
            m_mouseRow = 0;
            m_mouseCol = horizontalHeader()->logicalIndexAt(pos.x());
        } else {
            const int r = rowAt(pos.y());
            // -1 means the mouse is below the last row; onCurrentChanged does not take such a
            // press as the start of a drag.
            m_mouseRow = r < 0 ? -1 : r + m_model->fixedRows;
            m_mouseCol = columnAt(pos.x());
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            m_pressRow = m_mouseRow;
            // A press on a header cell makes its column the current one.
            if (onHeader && m_mouseCol >= 0) {
                // Sort works on m_col, so a header click picks the sort column.
                m_col = m_mouseCol;
                applySelection();
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            if (onHeader && m_mouseCol >= 0) {
                m_col = m_mouseCol;
                emit HeaderDoubleClicked(m_mouseCol);
            }
            emit DblClick();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A double-click event does not set m_pressed, so the release after it emits no second
        // Click.
        if (m_pressed)
            emit Click();
        m_pressed = false;
        break;
    case QEvent::Wheel:
        if (!onHeader) {
            const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
            if (delta.y() == 0)
                break; // sideways: the view scrolls as usual
            // One row per wheel message: up only while the first data row is out of view.
            const int first = m_model->fixedRows;
            if (delta.y() > 0) {
                // The row count is tested first because RowIsVisible throws when there is no data
                // row.
                if (Rows() > first && !RowIsVisible(first))
                    verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
            } else {
                verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
            }
            // Consumed, or the view would scroll by its own step as well.
            return true;
        }
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace platform
