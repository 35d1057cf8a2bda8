/*
 * Receives the items of approved purchase orders into stock. Choosing an age range lists the
 * orders, clicking an order fills the item grid with its lines for editing, and saving checks the
 * note's fields and the rows, then books the ticked rows one by one under a single note number.
 * The constructor builds the controls and fills the order list; TLoad follows from a timer with
 * the note number, the supplier and the grid's columns, and the order, save, cancel and print
 * handlers do nothing until it has set m_loaded. Listing, cancelling and printing share
 * m_currentSN.
 */
#include "stockin/ui/frm_product_in_from_po.h"

#include "db/app_state.h"
#include "core/commands.h"
#include "db/data_access.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/grid_binding.h"
#include "core/help.h"
#include "core/pick_result.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/note_list.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/dialogs.h"
#include "platform/item_grid.h"
#include "platform/list_grid.h"
#include "purchasing/purchase_orders.h"
#include "core/grid_layouts.h"
#include "reports/ui/frm_print.h"
#include "movements/note_numbers.h"
#include "stockin/po_stock_in.h"
#include "movements/stock_in_list.h"
#include "stockin/ui/stock_in_parts.h"
#include "movements/cancellations.h"
#include "movements/ui/stock_window_parts.h"
#include "platform/date_edit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// The hex values beside these constants run blue, green, red from the high byte down: &H00C0FFFF&
// is blue C0, green FF, red FF, which gives (255, 255, 192).
const QColor White(255, 255, 255);
const QColor PartlyIn(128, 255, 255);  // &H00FFFF80&
const QColor FullyIn(0, 192, 0);       // &H0000C000&
const QColor Editable(255, 255, 192);  // &H00C0FFFF&

QString Label(int textId) { return GetText(textId) + QStringLiteral(":"); }

// The item grid's columns: title (text number, 0 for none; negative for a literal), width in
// pixels, editable, kind.
struct ItemColumn {
    // Looked up with GetText only when literal is null.
    int title;
    // UTF-8; any non-null pointer wins over title.
    const char *literal;
    // The two ID columns have width 0: they carry data for the booking, not something to read.
    int width;
    bool editable;
    platform::CellKind kind;
    // Only adds the star to the heading; the values themselves are checked by CheckPOInRun when
    // saving.
    bool required;
};
// The order must match the columns OrderItemRows returns, because OrderClick copies each result
// row across by position. It also has to agree with the PoCol constants, with the received state
// read from columns 13 and 14, and with the width limits set for columns 3 to 6.
const ItemColumn ItemColumns[PoItemColumns] = {
    {0, "", 20, false, platform::CellKind::Text, false},
    {0, "Item ID", 0, false, platform::CellKind::Text, false},
    {0, "Product ID", 0, false, platform::CellKind::Text, false},
    {6015, nullptr, 60, false, platform::CellKind::Text, false},
    {6003, nullptr, 150, false, platform::CellKind::Text, false},
    {6004, nullptr, 80, false, platform::CellKind::Text, false},
    {6006, nullptr, 60, false, platform::CellKind::Text, false},
    {6026, nullptr, 80, true, platform::CellKind::Text, true},
    {6027, nullptr, 90, true, platform::CellKind::Date, true},
    // Quantity and price hold a "9,999.99" (50 pixels cut it).
    {6028, nullptr, 60, true, platform::CellKind::Number, true},
    {6005, nullptr, 30, false, platform::CellKind::Text, false},
    {6029, nullptr, 60, true, platform::CellKind::Number, true},
    {6030, nullptr, 80, true, platform::CellKind::List, false},
    {4203, nullptr, 60, false, platform::CellKind::Text, false},
    {4204, nullptr, 45, false, platform::CellKind::Text, false},
    {4205, nullptr, 75, false, platform::CellKind::Text, false},
    {4107, nullptr, 40, true, platform::CellKind::Check, false},
};

// Heights of the bottom pane in twips; setExpanded converts them. The collapsed height leaves room
// for the button strip alone.
constexpr int ExpandedHeight = 2940;
constexpr int CollapsedHeight = 450;

// Gives a coloured sample box for the legend. It takes no focus, so neither Tab nor a click can
// land in it, and the parent owns it.
QLineEdit *LegendBox(const QString &text, const QColor &color, QWidget *parent)
{
    auto *t = new QLineEdit(text, parent);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignCenter);
    t->setFixedWidth(Twips(1080));
    t->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
    return t;
}

} // namespace

// The two grids are created in the initialiser list because buildTop already puts the order grid
// into a layout.
FrmProductInFromPO::FrmProductInFromPO(QWidget *parent)
    : QWidget(parent), m_gridShow(new platform::ListGrid(this)), m_items(new platform::ItemGrid(this)),
      m_preview(ShowPrintPreview)
{
    setWindowTitle(GetText(4201));
    setFont(SongFont(10.5));
    m_gridShow->setObjectName(QStringLiteral("GridShow"));
    m_items->setObjectName(QStringLiteral("GridItemShow"));

    // buildTop and buildBottom create the controls that everything below works on, so both must
    // run before the NoteList, the connections and the tab chain are set up.
    QGridLayout *top = buildTop();
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_items, 1);
    main->addWidget(buildBottom());

    m_notes = new NoteList(m_gridShowIn, m_gridP, m_tip, m_cancel, QStringLiteral("FrmProductIn_ShowLastIn"), this);

    connectControls();
    // Enter from the note's fields and the acceptance row reaches 入库 before 新单号.
    ChainTabOrder({m_date, CmbField(2), CmbField(3), CmbField(4), CmbField(12), CmbField(13), m_f.choices[1],
                   m_f.choices[2], m_f.choices[0], m_save, m_newSN, m_add});
    // The load: defaults, the scheme, the acceptance choices, then the order list.
    const QDate start = AppState().StartDate;
    m_date->setDate(start);
    // The invoice number starts as the digits of the start date, for example 20240305 for 5 March
    // 2024, and is booked like that unless the user changes it.
    CmbField(4)->setText(start.toString(QStringLiteral("yyyyMMdd")));
    const int scheme = storeCodeScheme() ? 0 : 1;
    // setChecked does not emit clicked, the signal connectControls listens to, so the handler is
    // called by hand here and again for the age buttons below.
    m_scheme[scheme]->setChecked(true);
    SchemeClick(scheme);
    placeMore();
    m_f.offerVerdicts();
    m_cancel->setEnabled(false);
    // The stored option is used as an index into the four age buttons: a 7 becomes 3 and a -1
    // becomes 0.
    const int area = std::clamp(int(Options().ListPODateArea), 0, 3);
    m_age[area]->setChecked(true);
    AgeClick(area);
    // Runs from the event loop once the constructor has returned. With this window as the
    // receiver, the call is dropped if the window is destroyed first.
    QTimer::singleShot(1, this, &FrmProductInFromPO::TLoad);
}

QGridLayout *FrmProductInFromPO::buildTop()
{
    auto *top = new QGridLayout;
    top->addWidget(buildNoteFrame(), 0, 0, 2, 1);
    top->addWidget(buildOrderFrame(), 0, 1);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buildMoreRow(), 1);
    // The progress frame shares its row with the acceptance fields; bookTickedRows hides those
    // while it shows this. The bar inside sits in no layout, so its width can be set directly.
    m_state = new QFrame(this);
    m_state->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    m_state->setFixedSize(Twips(7755), Twips(345));
    m_stateBar = new QLabel(m_state);
    m_stateBar->setStyleSheet(QStringLiteral("background: %1").arg(PartlyIn.name()));
    m_stateBar->setGeometry(0, 0, Twips(100), Twips(345));
    m_state->hide();
    row->addWidget(m_state);
    row->addStretch();
    m_selNot = new QPushButton(GetText(4214), this);
    row->addWidget(m_selNot);
    top->addLayout(row, 1, 1);
    top->setColumnStretch(1, 1);
    return top;
}

// Every control must exist by now, since connecting to a null pointer would leave a button dead.
void FrmProductInFromPO::connectControls()
{
    connect(m_gridShow, &platform::ListGrid::Click, this, &FrmProductInFromPO::OrderClick);
    // A typed quantity or price shows the amount it books, not more decimals than that.
    connect(m_items, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // indexWidget finds the open editor of a cell, which limits the rewrite to cells being
        // edited and leaves the texts OrderClick fills in alone. setText emits itemChanged again,
        // but Qt ignores an unchanged value, so the recursion stops as soon as CommittedNumberText
        // returns its own input.
        if ((item->column() == PoColAmount || item->column() == PoColUnitPrice)
            && m_items->indexWidget(m_items->model()->index(item->row(), item->column())))
            item->setText(CommittedNumberText(item->text()));
    });
    // clicked rather than toggled: toggled also fires for the button that loses its mark and would
    // reload the list twice.
    for (int i = 0; i < 4; ++i)
        connect(m_age[i], &QRadioButton::clicked, this, [this, i] { AgeClick(i); });
    for (int i = 0; i < 2; ++i)
        connect(m_scheme[i], &QRadioButton::clicked, this, [this, i] { SchemeClick(i); });
    connect(m_selAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(m_selNot, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(m_save, &QPushButton::clicked, this, &FrmProductInFromPO::SaveClick);
    connect(m_more, &QToolButton::clicked, this, &FrmProductInFromPO::MoreClick);
    connect(m_max, &QPushButton::clicked, this, &FrmProductInFromPO::MaxClick);
    connect(m_add, &QPushButton::clicked, this, &FrmProductInFromPO::SupplierClick);
    connect(m_newSN, &QPushButton::clicked, this, &FrmProductInFromPO::NewSNClick);
    connect(m_cancel, &QPushButton::clicked, this, &FrmProductInFromPO::CancelClick);
    connect(m_print, &QPushButton::clicked, this, &FrmProductInFromPO::PrintClick);
    connect(m_commonIn, &QPushButton::clicked, this, &FrmProductInFromPO::CommonInClick);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/shijiruku.html#313")); });
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { CloseStockWindow(this); });
    // Esc works while the focus is in this window or one of its children, and does not react to
    // keys pressed in other windows.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
}

FrmProductInFromPO::~FrmProductInFromPO() = default;

QWidget *FrmProductInFromPO::buildNoteFrame()
{
    auto *frame = new QGroupBox(GetText(4201), this);
    frame->setMinimumWidth(Twips(4185));
    // The frame keeps its preferred width, so extra room goes to the order list beside it.
    frame->setSizePolicy(QSizePolicy::Fixed, frame->sizePolicy().verticalPolicy());
    auto *g = new QGridLayout(frame);
    m_date = platform::MakeDateEdit(frame);
    // CmbField numbers are two above the array index: fields 2 to 4 live in text[0] to text[2],
    // and buildMoreRow puts 12 and 13 in text[10] and text[11].
    for (int i = 2; i <= 4; ++i) {
        m_f.text[i - 2] = new QLineEdit(frame);
        m_f.text[i - 2]->installEventFilter(new FocusBackColor(m_f.text[i - 2]));
    }
    // The supplier comes from the default and the picker only.
    CmbField(3)->setReadOnly(true);
    m_newSN = new QPushButton(GetText(5146), frame);
    m_add = new QPushButton(QStringLiteral("..."), frame);
    m_add->setFixedWidth(Twips(375));
    // Adds one labelled row; a field without an extra widget spans the extra's column too.
    const auto line = [&](int r, int textId, QWidget *field, QWidget *extra) {
        g->addWidget(new QLabel(Label(textId), frame), r, 0);
        g->addWidget(field, r, 1, 1, extra ? 1 : 2);
        if (extra)
            g->addWidget(extra, r, 2);
    };
    line(0, 6022, m_date, nullptr);
    line(1, 6023, CmbField(2), m_newSN);
    // A supplier's whole name reads in the field: 4185 twips cut a long company name after seven
    // characters, so the frame widens as far as the field needs for eighteen.
    QLineEdit *supplier = CmbField(3);
    const QFontMetrics fm = supplier->fontMetrics();
    // QLineEdit's size hint is 17 widths of "x" plus margins. Taking those off leaves the margins,
    // to which eighteen Chinese characters are added: with a hint of 131, an "x" of 7 and a
    // character of 14 pixels, that is 131 - 119 + 252 = 264.
    supplier->setMinimumWidth(supplier->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'))
                              + fm.horizontalAdvance(QString(18, QChar(0x6D4B))));
    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(supplier, 1);
    supplierRow->addWidget(m_add);
    g->addWidget(new QLabel(Label(6024), frame), 2, 0);
    g->addLayout(supplierRow, 2, 1, 1, 2);
    line(3, 6025, CmbField(4), nullptr);
    addSchemeRows(g, frame);
    // The note has the frame's whole width to itself (beside the button its last character broke
    // onto a line of its own); the button keeps the frame's lower right corner.
    m_note = new QLabel(QStringLiteral("注：已入库数量仅供参考，详见说明书"), frame);
    m_note->setWordWrap(true);
    g->addWidget(m_note, 6, 0, 1, 3);
    m_more = new QToolButton(frame);
    m_more->setFocusPolicy(Qt::NoFocus);
    g->addWidget(m_more, 8, 0, 1, 3, Qt::AlignRight | Qt::AlignBottom);
    // Row 7 is empty and takes the spare height, which pushes the button in row 8 to the bottom.
    g->setRowStretch(7, 1);
    g->setColumnStretch(1, 1);
    return frame;
}

// Rows 4 and 5 of the note frame: the barcode scheme and the colours of the order lines.
void FrmProductInFromPO::addSchemeRows(QGridLayout *g, QWidget *frame)
{
    auto *schemes = new QHBoxLayout;
    schemes->addWidget(new QLabel(QStringLiteral("条码方案:"), frame));
    // Index 0 has to stay the scheme that storeCodeScheme() reports as true: the constructor marks
    // m_scheme[0] for it, and SchemeClick hands the index on to ChooseBarCodeKind.
    for (int i = 0; i < 2; ++i) {
        m_scheme[i] = new QRadioButton(GetText(i == 0 ? 5204 : 5201), frame);
        schemes->addWidget(m_scheme[i]);
    }
    schemes->addStretch();
    g->addLayout(schemes, 4, 0, 1, 3);
    auto *legend = new QHBoxLayout;
    m_legend[0] = LegendBox(QStringLiteral("未入库"), White, frame);
    m_legend[1] = LegendBox(QStringLiteral("部分入库"), PartlyIn, frame);
    m_legend[2] = LegendBox(QStringLiteral("已入库"), FullyIn, frame);
    for (QLineEdit *t : m_legend)
        legend->addWidget(t);
    legend->addStretch();
    g->addLayout(legend, 5, 0, 1, 3);
}

QWidget *FrmProductInFromPO::buildOrderFrame()
{
    auto *frame = new QGroupBox(GetText(4202), this);
    auto *v = new QVBoxLayout(frame);
    auto *options = new QHBoxLayout;
    // The position of a button is the index AgeClick passes to GetPOAgeFilter and the one the
    // ListPODateArea option selects at opening, so the order must not change on its own.
    const int texts[4] = {1559, 1560, 1561, 1562};
    for (int i = 0; i < 4; ++i) {
        m_age[i] = new QRadioButton(GetText(texts[i]), frame);
        options->addWidget(m_age[i]);
    }
    options->addStretch();
    v->addLayout(options);
    v->addWidget(m_gridShow, 1);
    m_gridShow->setMinimumHeight(Twips(2475));
    return frame;
}

QWidget *FrmProductInFromPO::buildMoreRow()
{
    m_moreRow = new QWidget(this);
    auto *h = new QHBoxLayout(m_moreRow);
    h->setContentsMargins(0, 0, 0, 0);
    for (int i = 12; i <= 13; ++i)
        m_f.text[i - 2] = new QLineEdit(m_moreRow);
    // Taken by reference so that the new combos land in m_f.choices. They are editable, and
    // headerLine books their current text whether it was picked or typed.
    for (QComboBox *&c : m_f.choices) {
        c = new QComboBox(m_moreRow);
        c->setEditable(true);
    }
    const auto field = [&](int textId, QWidget *w) {
        h->addWidget(new QLabel(Label(textId), m_moreRow));
        h->addWidget(w, 1);
        w->installEventFilter(new FocusBackColor(w));
        // An editable combo takes Enter itself, so it never reaches the window's Enter-moves-on rule.
        w->installEventFilter(new EnterAsTab(w));
    };
    // Shown as choices 1, 2, 0; the tab chain in the constructor follows the same order, so change
    // both together.
    field(1243, CmbField(12));
    field(1244, CmbField(13));
    field(1247, m_f.choices[1]);
    field(1248, m_f.choices[2]);
    field(1210, m_f.choices[0]);
    return m_moreRow;
}

QWidget *FrmProductInFromPO::buildBottom()
{
    m_bottom = new QWidget(this);
    auto *v = new QVBoxLayout(m_bottom);
    v->setContentsMargins(0, 0, 0, 0);
    auto *strip = new QHBoxLayout;
    m_save = new QPushButton(GetText(1212), m_bottom);
    m_commonIn = new QPushButton(GetText(4209), m_bottom);
    m_print = new QPushButton(GetText(1214), m_bottom);
    m_help = new QPushButton(GetText(5012), m_bottom);
    m_help->setFixedWidth(Twips(375));
    m_cancel = new QPushButton(GetText(5151), m_bottom);
    m_max = new QPushButton(QStringLiteral("∧∨"), m_bottom);
    m_max->setFixedWidth(Twips(600));
    m_tip = new QLabel(m_bottom);
    m_selAll = new QPushButton(GetText(4213), m_bottom);
    for (QWidget *w : {static_cast<QWidget *>(m_save), static_cast<QWidget *>(m_commonIn),
                       static_cast<QWidget *>(m_print), static_cast<QWidget *>(m_help),
                       static_cast<QWidget *>(m_cancel), static_cast<QWidget *>(m_max)})
        strip->addWidget(w);
    strip->addWidget(m_tip, 1);
    strip->addWidget(m_selAll);
    v->addLayout(strip);
    m_gridShowIn = new platform::ListGrid(m_bottom);
    m_gridShowIn->setObjectName(QStringLiteral("GridShowIn"));
    // Never shown in the window's layout; it exists to be handed to the NoteList.
    m_gridP = new platform::ListGrid(m_bottom);
    m_gridP->hide();
    v->addWidget(m_gridShowIn, 1);
    // Comes after the note grid is created, because setExpanded shows or hides it.
    setExpanded(true);
    return m_bottom;
}

// The pane has a fixed height and the item grid above it stretches, so collapsing hands the item
// grid 2940 - 450 = 2490 twips.
void FrmProductInFromPO::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_gridShowIn->setVisible(expanded);
    m_bottom->setFixedHeight(Twips(expanded ? ExpandedHeight : CollapsedHeight));
}

// Applies the ShowInMore option to the window. Hiding the acceptance row lets the order list grow
// by 2835 - 2475 = 360 twips.
void FrmProductInFromPO::placeMore()
{
    const bool more = Options().ShowInMore;
    m_moreRow->setVisible(more);
    m_more->setArrowType(more ? Qt::DownArrow : Qt::UpArrow);
    m_gridShow->setMinimumHeight(Twips(more ? 2475 : 2835));
}

// toInt gives 0 for text that is no number, so a blank or unreadable setting counts as the
// store-code scheme too.
bool FrmProductInFromPO::storeCodeScheme() const { return Options().BarCodeKind.trimmed().toInt() == 0; }

void FrmProductInFromPO::TLoad()
{
    if (m_loaded)
        return;
    // The number comes first because ShowLastIn lists the note held in m_currentSN.
    GetSN(false);
    GetPreSupplier();
    ShowLastIn();
    SetGridShowItem();
    // Set last: this opens the handlers that need the number and the grid's columns.
    m_loaded = true;
}

// Keeps m_currentSN in step with the number shown in field 2. Later listing, cancelling and
// printing go by m_currentSN, not by the field's text, until SaveClick takes over a typed number.
void FrmProductInFromPO::GetSN(bool newDH) { m_currentSN = ShowStockInNoteNumber(CmbField(2), newDH, m_currentSN); }

void FrmProductInFromPO::GetPreSupplier()
{
    // Number and name only: the items bring their own locations.
    ShowPreSupplier(CmbField(3), nullptr);
}

void FrmProductInFromPO::ShowLastIn() { ListStockInNote(*m_notes, m_currentSN); }

// Shapes the empty item grid from ItemColumns. OrderClick depends on it, as it fills rows by
// position and sets no columns of its own.
void FrmProductInFromPO::SetGridShowItem()
{
    platform::ItemGrid &g = *m_items;
    g.SetCols(PoItemColumns);
    // Row 0 is the heading, so one row means no items; the other methods test Rows() < 2 for that.
    g.SetRows(1);
    g.SetRowHeight(20);
    for (int c = 0; c < PoItemColumns; ++c) {
        const ItemColumn &col = ItemColumns[c];
        const QString title = col.literal ? QString::fromUtf8(col.literal) : StripTitleSpaces(GetText(col.title));
        g.SetTextMatrix(0, c, col.required ? title + QStringLiteral("*") : title);
        g.SetColumnKind(c, col.kind);
        g.SetLocked(c, !col.editable);
        g.SetColWidth(c, col.width);
    }
    // Long tender codes, names, packings and makers show their start rather than push the quantity
    // and the tick out of view at 1280 pixels; the name keeps the most room. What is typed (lot,
    // location) reads whole.
    for (const auto &[c, limit] : {std::pair{3, 60}, {4, 170}, {5, 80}, {6, 60}})
        g.SetColFitLimit(c, limit);
    try {
        g.SetListItems(PoColLocation,
                       ComboItems(QStringLiteral("SELECT Location FROM TB_LOCATION ORDER BY Location"), false));
    } catch (const std::exception &e) {
        // Without the location list the loading still goes on; the user sees the error and the
        // column has no choices offered.
        ShowError(e);
    }
}

// Sets the age condition and reloads the orders. If the condition cannot be built, the error is
// shown and the list reloads with the previous one.
void FrmProductInFromPO::AgeClick(int index)
{
    try {
        m_ageCondition = purchasing::GetPOAgeFilter(index, QStringLiteral("AND"));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // The items may belong to an order that the new list no longer holds, so they go. The
    // constructor calls this before SetGridShowItem has run, hence the test for columns.
    if (m_items->Cols() > 0)
        m_items->SetRows(1);
    RefreshShow();
}

void FrmProductInFromPO::RefreshShow()
{
    platform::BusyCursor busy;
    try {
        BindGrid(*m_gridShow, ApprovedOrderRows(m_ageCondition));
        SetGridShow(QStringLiteral("FrmProductPO_ShowSavePO"), *m_gridShow);
    } catch (const std::exception &e) {
        // The exception may have come while repainting was off, so it is switched on again before
        // the error box.
        m_gridShow->SetRedraw(true);
        ShowError(e);
    }
}

void FrmProductInFromPO::OrderClick()
{
    const platform::ListGrid &list = *m_gridShow;
    if (!m_loaded || list.Cols() < 2 || list.Rows() < 2 || list.Row() < 1)
        return;
    // Column 0 of the order list is the order's id. Text that is no number gives 0 and is ignored
    // like an empty row.
    const qint32 poid = list.TextMatrix(list.Row(), 0).toInt();
    if (poid <= 0)
        return;
    platform::ItemGrid &g = *m_items;
    platform::BusyCursor busy;
    g.SetRedraw(false);
    try {
        // Queried before the grid is emptied, so a failed query leaves the items shown so far in
        // place.
        const db::ResultSet rs = OrderItemRows(poid);
        g.SetRows(1);
        for (const QVariantList &row : rs.rows) {
            QStringList cells;
            // AddItem takes its cells separated by tabs. A tab inside a product name would push
            // lot, date and quantity one column to the right, so it becomes a space.
            for (int c = 0; c < row.size(); ++c)
                cells << db::DisplayText(row[c], rs.kinds.value(c)).replace(QLatin1Char('\t'), QLatin1Char(' '));
            g.AddItem(cells.join(QLatin1Char('\t')));
            const int r = g.Rows() - 1;
            const Received state = ReceivedState(g.TextMatrix(r, 13), g.TextMatrix(r, 14));
            g.SetCellBackColor(r, 0, r, PoItemColumns - 1,
                               state == Received::Not ? White : state == Received::Partly ? PartlyIn : FullyIn);
            // A fully received item is not booked again unless the user ticks it.
            if (state == Received::Fully)
                g.SetTextMatrix(r, PoColSelected, QStringLiteral("False"));
        }
        // Painted after the row colours, so the editable cells stand out while the rest of the row
        // still shows its received state.
        if (g.Rows() > 1)
            for (int c : {PoColLot, PoColExpDate, PoColAmount, PoColUnitPrice, PoColLocation})
                g.SetCellBackColor(1, c, g.Rows() - 1, c, Editable);
    } catch (const std::exception &e) {
        g.SetRedraw(true);
        ShowError(e);
        return;
    }
    g.SetRedraw(true);
    // The note's lines fold away to give the order's items the room; a completed booking unfolds
    // them again.
    setExpanded(false);
}

// Ticks or clears all item rows, including fully received ones that OrderClick left unticked. This
// writes "1" or "0" where OrderClick writes "False"; SaveClick reads the cell through CellTicked.
void FrmProductInFromPO::SelectAll(bool tick)
{
    platform::ItemGrid &g = *m_items;
    if (g.Rows() < 2 || g.Cols() <= 4)
        return;
    for (int r = 1; r < g.Rows(); ++r)
        g.SetTextMatrix(r, PoColSelected, tick ? QStringLiteral("1") : QStringLiteral("0"));
}

// Translates a field number from the checks into a control: 1 is the date, other numbers are
// CmbField's, and a number without a field is passed over.
void FrmProductInFromPO::focusHeader(int index)
{
    if (index == 1)
        m_date->setFocus();
    else if (CmbField(index))
        CmbField(index)->setFocus();
}

// Commits the open editor, checks the header and rows, asks for confirmation and then books.
// Nothing is booked before the user answers OK, and each earlier return keeps the rows in the
// grid.
void FrmProductInFromPO::SaveClick()
{
    platform::ItemGrid &g = *m_items;
    if (!m_loaded || g.Rows() < 2 || g.Cols() < 10)
        return;
    // 入库 pressed by its key leaves a cell editor open: the booking reads what was typed there,
    // and never with a refused date standing in it.
    if (!g.CommitEditor())
        return;
    const POInHeader header{m_date->date(), CmbField(2)->text(), CmbField(3)->text(), CmbField(4)->text()};
    QList<POInRow> rows;
    // Unticked rows are added as well, so that rows[r - 1] stays grid row r; bookTickedRows relies
    // on that match.
    for (int r = 1; r < g.Rows(); ++r)
        rows.append({CellTicked(g.TextMatrix(r, PoColSelected)), g.TextMatrix(r, PoColLot),
                     g.TextMatrix(r, PoColExpDate), g.TextMatrix(r, PoColAmount), g.TextMatrix(r, PoColUnitPrice),
                     g.TextMatrix(r, PoColLocation), g.CellSource(r, PoColLocation)});
    const StockInContext ctx{AppState().StartDate, Options().ExpMinDays, storeCodeScheme()};
    const LineCheck c = RunLineChecks([&](int from) { return CheckPOInRun(header, rows, ctx, from); });
    if (!c.passed()) {
        // The checks name the fields to empty. Field 2 is left out because the note number is put
        // back instead of being cleared.
        for (int i : c.emptied)
            if (CmbField(i) && i != 2)
                CmbField(i)->clear();
        if (c.emptied.contains(2)) {
            GiveNoteNumberBack(CmbField(2), m_currentSN); // not emptied, to be retyped from memory
            return;
        }
        // A row above 0 means the fault is in the item grid and c.focus is a column; otherwise
        // c.focus is a header field number.
        if (CheckRow(c) > 0)
            g.FocusCell(CheckRow(c), c.focus);
        else
            focusHeader(c.focus);
        return;
    }
    if (m_f.refuseScannedAcceptance())
        return;
    if (platform::msgBox(GetText(4210), platform::Icon::Question, platform::Buttons::OkCancel, platform::Answer::Ok)
        != platform::Answer::Ok)
        return;

    // The user may have typed another accepted number. Taking it over makes ShowLastIn, cancelling
    // and printing work on the note just booked.
    m_currentSN = NoteNumberValue(header.SerialNumber);
    const StockInLine line = headerLine(header, ctx.StoreCodeScheme);
    std::optional<ErrorInfo> counterError;
    const auto [booked, failed] = bookTickedRows(line, rows, counterError);
    if (counterError) {
        // The run ends here; the rows it booked are listed and leave the grid, so they cannot be
        // booked twice, while the others keep what was typed into them.
        ShowError(*counterError);
        ShowLastIn();
        return;
    }
    ShowLastIn();
    // Every row leaves the grid, so a second press of the button cannot book them again. Failed
    // rows go too; clicking the order lists them afresh.
    g.SetRows(1);
    setExpanded(true);
    platform::msgBox(GetText(4206) + QString::number(booked) + GetText(4207) + QStringLiteral("，") + GetText(4208)
                     + QString::number(failed) + GetText(4207));
}

// The note's own values, the same on every booked row.
StockInLine FrmProductInFromPO::headerLine(const POInHeader &header, bool storeCodeScheme) const
{
    StockInLine line;
    line.Date = header.Date;
    line.SerialNumber = header.SerialNumber.trimmed();
    // The supplier is booked by the id in the shared pick result, not by the name in field 3. That
    // field is read-only, so typing cannot make the two differ.
    line.SupplierID = PickResult().SupplierID;
    line.InvoiceNumber = header.InvoiceNumber;
    line.UserID = CurrentUser().UserID;
    line.CheckIn = m_f.choices[0]->currentText();
    line.ArrivalTemp = CmbField(12)->text();
    line.AmbientTemp = CmbField(13)->text();
    line.Appearance = m_f.choices[1]->currentText();
    line.Packing = m_f.choices[2]->currentText();
    line.StoreCodeScheme = storeCodeScheme;
    return line;
}

// Books the ticked rows under the progress bar; the numbers booked and failed. A failure of the
// day's store-code counter stops the run (counterError) and takes the booked rows out of the grid.
std::pair<int, int> FrmProductInFromPO::bookTickedRows(StockInLine line, const QList<POInRow> &rows,
                                                       std::optional<ErrorInfo> &counterError)
{
    platform::ItemGrid &g = *m_items;
    int booked = 0, failed = 0;
    {
        // Remembered because the progress frame takes the row's place; the row comes back only if
        // it was showing.
        const bool more = m_moreRow->isVisible();
        m_moreRow->hide();
        m_state->show();
        m_stateBar->setFixedWidth(Twips(100));
        g.SetRedraw(false);
        platform::BusyCursor busy;
        const int n = g.Rows() - 1;
        QList<int> bookedRows;
        // The first counter error ends the loop, and the rows after it are not tried.
        for (int r = 1; r <= n && !counterError; ++r) {
            if (rows[r - 1].Selected) {
                // line is this method's own copy: the header values stay, and the row's values are
                // overwritten for each ticked row.
                line.ProductID = g.TextMatrix(r, PoColProductID).toInt();
                line.Lot = g.TextMatrix(r, PoColLot);
                line.ExpDate = QDate::fromString(g.TextMatrix(r, PoColExpDate).trimmed(), QStringLiteral("yyyy-MM-dd"));
                line.Amount = BookedNumber(g.TextMatrix(r, PoColAmount));
                line.UnitPrice = BookedNumber(g.TextMatrix(r, PoColUnitPrice));
                line.Location = g.TextMatrix(r, PoColLocation);
                // Each row is booked by its own call, so an ordinary failure is counted and the
                // next row still gets its turn.
                const StockInResult result = BookPOInRow(line, g.TextMatrix(r, PoColItemID).toInt(), AppState().StartDate);
                if (result.Ok) {
                    ++booked;
                    bookedRows.append(r);
                } else {
                    ++failed;
                }
                counterError = result.CounterError;
            }
            // Multiplied before dividing, as integer r / n would stay 0 until the last row. At row
            // 3 of 8 a frame 517 pixels wide gives 517 * 3 / 8 = 193.
            m_stateBar->setFixedWidth(m_state->width() * r / n);
            // repaint draws at once; a plain update would wait for the event loop, which does not
            // run during the booking.
            m_state->repaint();
        }
        if (counterError) {
            // Goes from the last row up, because removing a row shifts those below it. With rows 2
            // and 5 booked, index 4 goes first and then index 1; the 1 is taken off because
            // removeRow does not count the heading.
            for (qsizetype i = bookedRows.size() - 1; i >= 0; --i)
                g.removeRow(bookedRows[i] - 1);
        }
        m_state->hide();
        m_moreRow->setVisible(more);
        g.SetRedraw(true);
    }
    return {booked, failed};
}

void FrmProductInFromPO::SchemeClick(int index) { ChooseBarCodeKind(index); }

void FrmProductInFromPO::MoreClick()
{
    // The option must change first, since placeMore reads it.
    ToggleShowInMore();
    placeMore();
}

void FrmProductInFromPO::MaxClick() { setExpanded(!m_expanded); }

void FrmProductInFromPO::SupplierClick() { PickSupplierInto(CmbField(3), CmbField(4), this); }

void FrmProductInFromPO::NewSNClick()
{
    if (!m_loaded)
        return;
    // Only the note changes; items already in the grid stay and will be booked under the new
    // number.
    GetSN(true);
    ShowLastIn();
}

void FrmProductInFromPO::CancelClick()
{
    if (m_loaded)
        CancelStockInLines(*m_notes, m_currentSN);
}

void FrmProductInFromPO::PrintClick()
{
    if (m_loaded)
        PrintStockInNote(*m_notes, m_currentSN, window(), m_preview);
}

void FrmProductInFromPO::CommonInClick()
{
    // The manual window needs its own right; closing this one saves InFromPO True first.
    SwitchWorkingWindow(QStringLiteral("FrmProductIn"), Command::ProductIn);
}

void FrmProductInFromPO::closeEvent(QCloseEvent *event)
{
    // Set in memory first, so the rest of the run sees the choice even when saving it fails.
    Options().InFromPO = true;
    try {
        SaveSetting(QStringLiteral("InFromPO"), QStringLiteral("True"));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // Accepted after a failed save too, so an error there does not keep the window open.
    event->accept();
}
