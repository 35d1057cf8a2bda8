#include "platform/item_grid.h"

#include "platform/column_fit.h"
#include "platform/face_widths.h"

#include "platform/date_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace platform {

namespace {

const QString DateForm = QStringLiteral("yyyy-MM-dd");

class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return MakeDateEdit(parent);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QDate d = QDate::fromString(index.data(Qt::EditRole).toString().trimmed(), DateForm);
        // An empty cell opens an empty editor, not today's date: leaving it untouched must not
        // write a date the user never gave (an expiry booked as today).
        auto *e = static_cast<DateEdit *>(editor);
        if (d.isValid())
            e->setDate(d);
        else
            e->setNoDate();
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // A narrow column would cut the year off while it is typed: the editor takes the width the
        // whole date and its calendar button need.
        QRect r = option.rect;
        r.setWidth(std::max(r.width(), editor->sizeHint().width()));
        editor->setGeometry(r);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // A refused date, or none given in an editor opened empty, leaves the cell as it was.
        auto *e = static_cast<DateEdit *>(editor);
        if (e->finishTyping() && e->hasDate())
            model->setData(index, e->date().toString(DateForm), Qt::EditRole);
    }

protected:
    // The editor is the picker and keeps its rule: Enter, Tab or the focus leaving end the
    // editing only with a date taken. A refused one stays in the editor, marked, until it is
    // typed again or Esc gives it up; closing the editor would show the date held before.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *e = qobject_cast<DateEdit *>(object);
        if (!e)
            return QStyledItemDelegate::eventFilter(object, event);
        switch (event->type()) {
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (!e->finishTyping())
                    return true;
                break;
            default:
                break;
            }
            break;
        case QEvent::FocusOut:
            // The picker takes the focus back itself (the window lost it, or a pop-up took it).
            if (!e->refusal().isEmpty() || !e->finishTyping())
                return false;
            break;
        default:
            break;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(const ItemGrid *grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Editable: a name that is not in the list may be typed, as in the manual window.
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(m_grid->ListItems(index.column()));
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *c = static_cast<QComboBox *>(editor);
        c->setCurrentText(index.data(Qt::EditRole).toString());
        // Opened with the name selected, as a number cell opens: a key or a scan replaces it
        // instead of landing after it.
        c->lineEdit()->selectAll();
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    const ItemGrid *m_grid;
};

class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        // Any number of decimals gets in: a scan typed after "10.00" must reach the booking's
        // check and be refused in words, not vanish key by key without a sign.
        static const QRegularExpression number(QStringLiteral(R"(-?[0-9,]*(\.[0-9]*)?)"));
        e->setValidator(new QRegularExpressionValidator(number, e));
        return e;
    }
};

bool ticked(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (ok && v != 0);
}

class CheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, w);
        QStyleOptionButton box;
        const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
        box.rect = QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
        box.state = QStyle::State_Enabled | (ticked(index.data().toString()) ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!(index.flags() & Qt::ItemIsEditable))
            return false;
        const bool click = event->type() == QEvent::MouseButtonRelease
                           && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (!click && !space)
            return event->type() == QEvent::MouseButtonDblClick; // no editor to open
        model->setData(index, ticked(index.data().toString()) ? QStringLiteral("0") : QStringLiteral("1"));
        return true;
    }
};

} // namespace

ItemGrid::ItemGrid(QWidget *parent) : QTableWidget(parent)
{
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    SetRowHeight(m_rowHeight);
    // A click on a number or list cell opens it with its value selected, so a scan replaces the
    // value (and is refused at the booking) instead of landing before or after it.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const CellKind kind = ColumnKind(index.column());
        if ((kind == CellKind::Number || kind == CellKind::List) && state() != EditingState)
            edit(index);
    });
    // Names and makers read whole: a column widens to its widest text once the cells have changed.
    connect(model(), &QAbstractItemModel::dataChanged, this, &ItemGrid::scheduleFit);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &ItemGrid::scheduleFit);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ItemGrid::scheduleFit);
}

void ItemGrid::SetRows(int rows) { setRowCount(std::max(0, rows - 1)); }

void ItemGrid::SetCols(int cols)
{
    setColumnCount(cols);
    m_kinds.resize(cols);
    m_locked.resize(cols);
    for (int c = 0; c < cols; ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem);
}

void ItemGrid::SetRowHeight(int pixels)
{
    m_rowHeight = pixels;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pixels);
    horizontalHeader()->setFixedHeight(pixels);
}

void ItemGrid::SetColWidth(int col, int pixels)
{
    m_widths[col] = pixels;
    applyWidth(col);
}

// The widths were made for the Song face at 9 points: a wider font widens them alike, and a
// column never cuts its caption.
void ItemGrid::applyWidth(int col)
{
    const auto it = m_widths.constFind(col);
    if (it == m_widths.constEnd() || col >= columnCount())
        return;
    setColumnHidden(col, *it <= 0);
    if (*it > 0) {
        const double scale = FaceScale(QFontMetricsF(font()));
        int fit = m_fit.value(col);
        if (const int limit = m_fitLimits.value(col); limit > 0)
            fit = std::min(fit, qRound(limit * scale));
        const QTableWidgetItem *title = horizontalHeaderItem(col);
        setColumnWidth(col, std::max({qRound(*it * scale),
                                      CaptionPixels(*horizontalHeader(), title ? title->text() : QString()), fit}));
    }
}

void ItemGrid::SetColFitLimit(int col, int pixels)
{
    m_fitLimits[col] = std::max(0, pixels);
    applyWidth(col);
}

void ItemGrid::scheduleFit() { FitOncePerTurn(this, m_fitQueued, [this] { fitColumns(); }); }

// Rows dropped may have held the widest texts: every column is measured afresh.
void ItemGrid::fitColumns()
{
    for (int c = 0; c < columnCount(); ++c) {
        int pixels = 0;
        if (ColumnKind(c) != CellKind::Check) {
            ColumnCandidates candidates;
            for (int r = 0; r < rowCount(); ++r)
                if (const QTableWidgetItem *i = item(r, c))
                    candidates.offer(i->text());
            candidates.measure(*this, pixels);
        }
        if (pixels != m_fit.value(c)) {
            m_fit[c] = pixels;
            applyWidth(c);
        }
    }
}

void ItemGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_fit.clear();
        for (auto it = m_widths.constBegin(); it != m_widths.constEnd(); ++it)
            applyWidth(it.key());
        scheduleFit();
    }
}

int ItemGrid::ColWidth(int col) const
{
    return isColumnHidden(col) ? 0 : m_widths.value(col, columnWidth(col));
}

void ItemGrid::SetColumnKind(int col, CellKind kind)
{
    m_kinds[col] = kind;
    QAbstractItemDelegate *old = itemDelegateForColumn(col);
    QAbstractItemDelegate *d = nullptr;
    switch (kind) {
    case CellKind::Date: d = new DateDelegate(this); break;
    case CellKind::List: d = new ListDelegate(this, this); break;
    case CellKind::Check: d = new CheckDelegate(this); break;
    case CellKind::Number: d = new NumberDelegate(this); break;
    case CellKind::Text: break;
    }
    setItemDelegateForColumn(col, d);
    delete old;
}

void ItemGrid::SetLocked(int col, bool locked)
{
    m_locked[col] = locked;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *i = item(r, col))
            applyLock(i, col);
}

void ItemGrid::SetListItems(int col, const QStringList &items) { m_lists[col] = items; }

void ItemGrid::applyLock(QTableWidgetItem *item, int col) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!Locked(col))
        f |= Qt::ItemIsEditable;
    item->setFlags(f);
}

// A date cell holds only a date its picker can hold: one stored outside the range (an expiry of
// 6977 booked before the range) comes in empty, to be given again, not booked once more.
QString ItemGrid::cellText(int col, const QString &text) const
{
    if (ColumnKind(col) != CellKind::Date)
        return text;
    const QDate d = QDate::fromString(text.trimmed(), DateForm);
    return d.isValid() && !DateInRange(d) ? QString() : text;
}

void ItemGrid::AddItem(const QString &line)
{
    const int r = rowCount();
    setRowCount(r + 1);
    const QStringList values = line.split(QLatin1Char('\t'));
    for (int c = 0; c < columnCount(); ++c) {
        auto *i = new QTableWidgetItem(c >= 1 && c - 1 < values.size() ? cellText(c, values[c - 1]) : QString());
        applyLock(i, c);
        setItem(r, c, i);
    }
}

QTableWidgetItem *ItemGrid::cell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= columnCount())
        throw std::out_of_range("Subscript out of range");
    return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

QString ItemGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *i = cell(row, col);
    return i ? i->text() : QString();
}

void ItemGrid::SetTextMatrix(int row, int col, const QString &text)
{
    if (QTableWidgetItem *i = cell(row, col)) {
        i->setText(row == 0 ? text : cellText(col, text));
        if (row == 0)
            applyWidth(col);
        return;
    }
    auto *i = new QTableWidgetItem(cellText(col, text));
    applyLock(i, col);
    setItem(row - 1, col, i);
}

void ItemGrid::SetCellBackColor(int row1, int col1, int row2, int col2, const QColor &color)
{
    for (int r = std::max(1, std::min(row1, row2)); r <= std::max(row1, row2); ++r)
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
            if (QTableWidgetItem *i = cell(r, c))
                i->setBackground(color);
}

QColor ItemGrid::CellBackColor(int row, int col) const
{
    const QTableWidgetItem *i = cell(row, col);
    return i ? i->background().color() : QColor();
}

void ItemGrid::FocusCell(int row, int col)
{
    if (row < 1 || row >= Rows())
        return;
    setCurrentCell(row - 1, col);
    scrollToItem(item(row - 1, col));
    setFocus();
}

bool ItemGrid::CommitEditor()
{
    if (state() != EditingState)
        return true;
    QWidget *editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (!editor)
        return true;
    if (auto *date = qobject_cast<DateEdit *>(editor); date && !date->finishTyping())
        return false;
    commitData(editor);
    return true;
}

void ItemGrid::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    const QRect cells(0, 0, horizontalHeader()->length() - horizontalOffset(),
                      verticalHeader()->length() - verticalOffset());
    QPainter p(viewport());
    for (const QRect &r : QRegion(viewport()->rect()).subtracted(cells))
        p.fillRect(r, palette().color(QPalette::Button));
}

void ItemGrid::SetRedraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

} // namespace platform
