/*
 * Finds movement rows of one table and cancels the ones the user selects. The table given to the
 * constructor decides the captions, filters, grid layout and cancelling routine. A search starts
 * from the period button or from typing in a number box; both build a statement with the current
 * sort clause and meet in DoQuery, which fills the grid. The cancel button then works on the
 * grid's cells by fixed column position, so the search statements, the column checks and cancelRow
 * have to agree. The sort clause must be set before the first search, which the constructor sees
 * to.
 */
#include "stockout/ui/frm_cancel.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/note_list.h"
#include "core/ui/widget_helpers.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "movements/cancellations.h"
#include "movements/periods.h"
#include "movements/ui/stock_window_parts.h"
#include "platform/date_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::Icon;

namespace {
// What differs between the three windows.
struct Kind {
    // The int members here are text numbers for GetText, apart from closingText, which goes to
    // CancelGridBlock as it is.
    int caption;
    // Names the saved column layout that DoQuery applies after each search.
    const char *layoutKey;
    int numberFrame;
    int numberLabel;
    int cancelCaption;
    int closingText;
    Icon confirmIcon;
    Icon periodIcon;
    // Appended directly to the help file's path, hence the leading "::/".
    const char *helpPage;
};

// The three records are static, so the returned reference stays valid and callers may keep it. A
// value that is neither In nor Out gets the scrap record.
const Kind &kindOf(MovementTable t)
{
    static const Kind in{5152, "FrmProductIn_ShowLastIn", 1802, 6023, 5151, 1228, Icon::Warning, Icon::Information,
                         "::/chexiaoruku.html"};
    static const Kind out{5150, "FrmProductOut_ShowLastOut", 1902, 6043, 5149, 1326, Icon::Question, Icon::Warning,
                          "::/chexiaochuku.html"};
    static const Kind scrap{5148, "FrmProductScrap_ShowLastScrap", 2002, 6053, 2402, 1426, Icon::Question, Icon::Warning,
                            "::/chexiaobaosun.html"};
    return t == MovementTable::In ? in : t == MovementTable::Out ? out : scrap;
}

int filterLabel(CancelFilter f)
{
    switch (f) {
    case CancelFilter::Supplier: return 6024;
    case CancelFilter::Category: return 6010;
    case CancelFilter::Product: return 6003;
    case CancelFilter::Manufacturer: return 5090;
    case CancelFilter::Department: return 6044;
    }
    return 0;
}

QLabel *label(int text, QWidget *parent) { return new QLabel(GetText(text) + QLatin1Char(':'), parent); }
} // namespace

// Controls are built first, then connected, then given their opening state, because the opening
// state relies on handlers already being in place.
FrmCancel::FrmCancel(MovementTable table, QWidget *parent)
    : QWidget(parent), m_table(table), m_filters(CancelFilters(table))
{
    static const char *names[] = {"FrmCancelIn", "FrmCancelOut", "FrmCancelScrap"};
    // The table's numeric value is the index, so the names must stay in the order of the
    // MovementTable values.
    setObjectName(QLatin1String(names[int(table)]));
    const Kind &k = kindOf(table);
    setFont(SongFont(9));
    setWindowTitle(GetText(k.caption));

    auto *main = new QVBoxLayout(this);
    auto *panel = new QHBoxLayout;
    main->addLayout(panel);

    QGroupBox *search = buildSearch();
    panel->addWidget(search);

    buildNumberFrames(panel);
    buildHint(panel);
    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));
    main->addWidget(m_grid, 1);

    // Has to follow the last control created: it installs the key filter on the children that
    // exist at that moment.
    connectControls();
    // Opening: the preset of the settings, the sort box (its handler runs once more), no search.
    const int preset = std::clamp<int>(Options().QueryDefaultDate, 0, 5);
    // Checking the button fires toggled, which buildSearch has already tied to OptRQClick, so this
    // line also fills both dates.
    m_opt[size_t(preset)]->setChecked(true);
    m_orderByDate->setChecked(Options().OrderByDate == 1);
    // setChecked does not emit clicked, so the handler is called by hand; without it m_sort would
    // be empty at the first search.
    CheOrderByDateClick();
    m_cmdCancel->setEnabled(false);
    ResetGrid(*m_grid);
}

QGroupBox *FrmCancel::buildSearch()
{
    auto *search = new QGroupBox(GetText(5077), this);
    auto *sg = new QGridLayout(search);
    for (int i = 0; i < 6; ++i) {
        // Button i takes text 5080 + i, and OptRQClick later casts the same index to PeriodPreset,
        // so the buttons, texts and presets share one order.
        m_opt[size_t(i)] = new QRadioButton(GetText(5080 + i), search);
        // Three columns of two: this month over last month, this year over last year, unlimited over custom.
        sg->addWidget(m_opt[size_t(i)], i % 2, i / 2);
        // A change of preset toggles two buttons, one off and one on; the test lets only the newly
        // checked one set the dates.
        connect(m_opt[size_t(i)], &QRadioButton::toggled, this, [this](bool on) { if (on) OptRQClick(); });
    }
    for (int i = 0; i < 2; ++i) {
        m_date[size_t(i)] = platform::MakeDateEdit(search, platform::DateKind::Period);
        m_date[size_t(i)]->setObjectName(QStringLiteral("DTPrq%1").arg(i));
        sg->addWidget(label(5086 + i, search), i, 3);
        sg->addWidget(m_date[size_t(i)], i, 4);
        // A click on the date text reaches the inner line edit, not the date edit, so both are
        // watched. connectControls installs the filter on them again, which is harmless: Qt calls
        // a filter installed twice only once.
        m_date[size_t(i)]->installEventFilter(this);
        for (QLineEdit *e : m_date[size_t(i)]->findChildren<QLineEdit *>())
            e->installEventFilter(this);
    }
    for (int i = 0; i < 4; ++i) {
        const CancelFilter f = m_filters[i];
        m_filter[size_t(i)] = new LazyCombo(CancelFilterListStatement(f, m_table), search, true);
        m_filter[size_t(i)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_filter[size_t(i)]->setMinimumContentsLength(12);
        // Two filters a row below the dates: i = 0 puts its label at row 2, column 0, and i = 3 at
        // row 3, column 3, with the box in the two columns after it.
        sg->addWidget(label(filterLabel(f), search), 2 + i / 2, (i % 2) * 3);
        sg->addWidget(m_filter[size_t(i)], 2 + i / 2, (i % 2) * 3 + 1, 1, 2);
    }
    m_orderByDate = new QCheckBox(GetText(5096), search);
    m_cmdQ = new QPushButton(GetText(5097), search);
    sg->addWidget(m_orderByDate, 4, 0, 1, 2);
    sg->addWidget(m_cmdQ, 4, 4);
    return search;
}

void FrmCancel::buildNumberFrames(QHBoxLayout *panel)
{
    const Kind &k = kindOf(m_table);
    // The box comes in as a reference to the member pointer, so the assignment inside sets m_cmbSN
    // or m_cmbInvoice itself.
    auto numberFrame = [&](int frameText, int labelText, LazyCombo *&box, bool invoice) {
        auto *frame = new QGroupBox(GetText(frameText), this);
        auto *l = new QVBoxLayout(frame);
        l->addWidget(label(labelText, frame));
        box = new LazyCombo(CancelNumberListStatement(m_table, invoice, AppState().StartDate), frame);
        // The list is read on first opening: size the box for a note number, not for the empty list.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(13);
        l->addWidget(box);
        l->addStretch(1);
        panel->addWidget(frame);
        // Typing reports through editTextChanged; picking the entry whose text already stands in
        // the box changes no text and reports only through activated.
        connect(box, &QComboBox::editTextChanged, this, [this, invoice] { NumberChange(invoice); });
        connect(box, &QComboBox::activated, this, [this, invoice] { NumberChange(invoice); });
    };
    numberFrame(k.numberFrame, k.numberLabel, m_cmbSN, false);
    m_cmbSN->setObjectName(QStringLiteral("CmbSN"));
    // Only stock-in has an invoice box. For the other two tables m_cmbInvoice stays null, which is
    // why loops over the boxes test for it.
    if (m_table == MovementTable::In) {
        numberFrame(1803, 6025, m_cmbInvoice, true);
        m_cmbInvoice->setObjectName(QStringLiteral("CmbInvoiceNumber"));
    }
}

void FrmCancel::buildHint(QHBoxLayout *panel)
{
    const Kind &k = kindOf(m_table);
    auto *hint = new QGroupBox(GetText(5007), this);
    auto *hl = new QVBoxLayout(hint);
    auto *tip = new QLabel(GetText(2202), hint);
    tip->setWordWrap(true);
    hl->addWidget(tip);
    auto *hb = new QHBoxLayout;
    m_cmdHelp = new QPushButton(GetText(5012), hint);
    m_cmdCancel = new QPushButton(GetText(k.cancelCaption), hint);
    hb->addWidget(m_cmdHelp);
    hb->addWidget(m_cmdCancel);
    hl->addLayout(hb);
    panel->addWidget(hint, 1);
}

void FrmCancel::connectControls()
{
    const Kind &k = kindOf(m_table);
    connect(m_orderByDate, &QCheckBox::clicked, this, [this] { CheOrderByDateClick(); });
    connect(m_cmdQ, &QPushButton::clicked, this, &FrmCancel::CmdQ);
    connect(m_cmdCancel, &QPushButton::clicked, this, &FrmCancel::CmdCancelData);
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [helpPage = k.helpPage] { ShowHelp(AppState().HelpFile + QLatin1String(helpPage)); });
    // Rows counts the header, so 2 means at least one record. This is only a first test;
    // CmdCancelData checks for the full set of columns.
    connect(m_grid, &platform::ListGrid::Click, this, [this] {
        if (m_grid->Rows() >= 2 && m_grid->Cols() >= 5)
            m_cmdCancel->setEnabled(true);
    });
    connect(m_grid, &platform::ListGrid::DblClick, this, [this] { SortByHeader(*m_grid); });
    for (QComboBox *c : {static_cast<QComboBox *>(m_filter[0]), static_cast<QComboBox *>(m_filter[1]),
                         static_cast<QComboBox *>(m_filter[2]), static_cast<QComboBox *>(m_filter[3]),
                         static_cast<QComboBox *>(m_cmbSN), static_cast<QComboBox *>(m_cmbInvoice)})
        if (c)
            MarkEntryField(c);
    // Key events go to the focused child, so the window has to filter each one to catch Esc
    // everywhere. A control added after this point would not be covered.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Turns the checked preset into the two dates. The search stops at 5, so index 5, Custom, is also
// the result when no button is checked.
void FrmCancel::OptRQClick()
{
    int selected = 0;
    while (selected < 5 && !m_opt[size_t(selected)]->isChecked())
        ++selected;
    const PeriodDates d = SetPeriodDates(PeriodPreset(selected), Options().FinancialDay, AppState().StartDate,
                                         {m_date[0]->date(), m_date[1]->date()});
    m_date[0]->setDate(d.Start);
    m_date[1]->setDate(d.End);
}

// Runs on the mouse press, before the picker handles it, so the date change caused by switching to
// Custom comes first and cannot overwrite the user's pick.
void FrmCancel::DTPrqClick()
{
    // Selecting Custom sets both pickers to the start-up date; the date then picked stays.
    if (!m_opt[5]->isChecked())
        m_opt[5]->setChecked(true);
}

// Rebuilds the sort clause for the next search; rows already listed keep their order. The option
// is changed in memory before it is saved, so a failed save shows an error but the choice holds
// for this session.
void FrmCancel::CheOrderByDateClick()
{
    m_sort = CancelSortClause(m_table, m_orderByDate->isChecked());
    Options().OrderByDate = m_orderByDate->isChecked() ? 1 : 0;
    try {
        SaveSetting(QStringLiteral("OrderByDate"), QString::number(Options().OrderByDate));
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void FrmCancel::CmdQ()
{
    // Button 4 is the unlimited period. No value back means no usable period, and the list is left
    // as it was.
    const std::optional<QString> period = GetPeriodFilter(MovementTableName(m_table), m_opt[4]->isChecked(),
                                                          m_date[0]->date(), m_date[1]->date());
    if (!period) {
        platform::msgBox(GetText(1807), kindOf(m_table).periodIcon);
        return;
    }
    // The pairs keep the order of m_filters, the order in which their conditions are appended.
    QList<QPair<CancelFilter, QString>> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.append({m_filters[i], m_filter[size_t(i)]->currentText()});
    DoQuery(CancelPeriodSearch(m_table, *period, boxes, m_sort));
}

// Searches by number alone, ignoring period and filters. It runs at each edit, so typing "12"
// searches for "1" and then "12"; an emptied or blank box leaves the last list standing.
void FrmCancel::NumberChange(bool invoice)
{
    const QString text = (invoice ? m_cmbInvoice : m_cmbSN)->currentText();
    if (text.trimmed().isEmpty())
        return;
    DoQuery(CancelNumberSearch(m_table, invoice, text, m_sort));
}

void FrmCancel::DoQuery(const CancelStatement &s)
{
    platform::BusyCursor busy;
    ShowStatus(GetText(5071), true);
    try {
        m_grid->SetRedraw(false);
        BindStatement(*m_grid, s.Statement, s.Params);
        SetGridShow(QLatin1String(kindOf(m_table).layoutKey), *m_grid);
        // The new rows carry no selection made by the user, so cancelling waits for another click
        // in the list.
        m_cmdCancel->setEnabled(false);
        ShowStatus({});
    } catch (const std::exception &e) {
        m_cmdCancel->setEnabled(false);
        // Drawing was switched off before the binding; without this a failed search would leave
        // the grid frozen.
        m_grid->SetRedraw(true);
        ShowError(e);
    }
}

// Cancels the record of one grid row, with column 0 as its id. The positions follow the columns of
// the search statements, so a column added or moved there must be followed here. Stock-in reads
// column 16 where the others read 17, and passes no amount.
bool FrmCancel::cancelRow(int row)
{
    const platform::ListGrid &g = *m_grid;
    const qint32 id = g.TextMatrix(row, 0).toInt();
    switch (m_table) {
    case MovementTable::In: return CancelIn(CurrentUser(), id, g.TextMatrix(row, 16), g.TextMatrix(row, 2));
    case MovementTable::Out:
        return CancelOut(CurrentUser(), id, g.TextMatrix(row, 17), ListAmount(g.TextMatrix(row, 6)), g.TextMatrix(row, 2));
    case MovementTable::Scrap:
        return CancelScrap(CurrentUser(), id, g.TextMatrix(row, 17), ListAmount(g.TextMatrix(row, 6)), g.TextMatrix(row, 2));
    }
    return false;
}

void FrmCancel::CmdCancelData()
{
    // One more than the highest column cancelRow reads: 16 for stock-in, 17 for the others.
    const int needed = m_table == MovementTable::In ? 17 : 18;
    if (m_grid->Rows() < 2 || m_grid->Cols() < needed)
        return;
    const Kind &k = kindOf(m_table);
    // The list is not searched again afterwards: it shows the rows that stayed.
    if (CancelGridBlock(*m_grid, k.closingText, [this](int row) { return cancelRow(row); }, k.confirmIcon))
        m_cmdCancel->setEnabled(false);
}

bool FrmCancel::isNumberBox(QObject *o) const
{
    // The key event arrives at the line edit inside an editable box, so both the box and its text
    // part count.
    for (QComboBox *box : {static_cast<QComboBox *>(m_cmbSN), static_cast<QComboBox *>(m_cmbInvoice)})
        if (box && (o == box || o == box->lineEdit()))
            return true;
    return false;
}

// Returning true swallows the key, so the control never sees it; everything else goes on to its
// target.
bool FrmCancel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // An open drop-down or calendar takes its own Esc; only the next one closes the window.
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && !QApplication::activePopupWidget()) {
            CloseStockWindow(this);
            return true;
        }
        // A number box searches as it is typed: its Enter goes on to the list it filled, not to
        // the help button that follows it.
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier);
        // Enter on the numeric keypad carries KeypadModifier, so both Enter keys count here.
        if (enter && isNumberBox(watched)) {
            m_grid->setFocus(Qt::TabFocusReason);
            // The list's first column is its hidden record number: from there no arrow key moves.
            if (m_grid->isColumnHidden(m_grid->Col()))
                for (int c = 0; c < m_grid->Cols(); ++c)
                    if (!m_grid->isColumnHidden(c)) {
                        m_grid->SetCol(c);
                        break;
                    }
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The press is noted but not consumed, so the picker still reacts to the same click.
        for (QDateEdit *d : m_date)
            if (watched == d || (d && watched->parent() == d))
                DTPrqClick();
    }
    return QWidget::eventFilter(watched, event);
}
