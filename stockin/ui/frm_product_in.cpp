/*
 * Books reagents into stock one line at a time and lists the lines of the current note below the
 * entry fields. A reagent or supplier is taken from a type-ahead list, a menu or a pick window;
 * its number goes into the shared PickResult and its name into the field. SaveClick reads the
 * fields, has them checked, builds a StockInLine and passes it to bookLine, which books it and
 * lists the note again. m_currentSN holds the note that listing, cancelling and printing work on.
 * Most button handlers do nothing until TLoad has set m_loaded.
 */
#include "stockin/ui/frm_product_in.h"

#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/reference_lists.h"
#include "catalogue/ui/type_ahead.h"
#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "db/numbers.h"
#include "core/pick_result.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/ui/frm_pop_menu.h"
#include "core/ui/look.h"
#include "core/ui/note_list.h"
#include "core/ui/widget_helpers.h"
#include "core/user_state.h"
#include "platform/dialogs.h"
#include "platform/date_edit.h"
#include "platform/list_grid.h"
#include "reports/ui/frm_print.h"
#include "movements/note_numbers.h"
#include "movements/ui/stock_window_parts.h"
#include "stockin/stock_in_booking.h"
#include "stockin/stock_in_check.h"
#include "movements/stock_in_list.h"
#include "stockin/stock_in_lookup.h"
#include "stockin/ui/frm_product_in_dia_out.h"
#include "stockin/ui/stock_in_parts.h"
#include "movements/cancellations.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Field index → label text.
const QHash<int, int> &LabelTexts()
{
    static const QHash<int, int> t{{1, 6022},  {2, 6023},  {3, 6024},  {4, 6025},  {5, 6003},
                                   {6, 6026},  {7, 6027},  {8, 6028},  {9, 6029},  {10, 6030},
                                   {11, 1210}, {12, 1243}, {13, 1244}, {14, 1247}, {15, 1248}};
    return t;
}
QString Label(int index) { return GetText(LabelTexts().value(index)) + QStringLiteral(":"); }

// The button takes no focus, so a click on it leaves the cursor in the field being filled.
QPushButton *SmallButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setFont(QFont(QStringLiteral("Tahoma"), 8));
    b->setFixedWidth(Twips(375));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *Star(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("*"), parent);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

constexpr int SaveTop = 3990;
} // namespace

// The order of the calls matters. buildEntryFrame makes m_tip, m_cancel and m_save, which the note
// list and the lookups take, and buildMoreRow makes fields 12 and 13 and the drop-downs, which
// chainEntryOrder needs. The signals are connected only when all widgets exist.
FrmProductIn::FrmProductIn(QWidget *parent)
    : QWidget(parent), m_gridTip(new platform::ListGrid(this)), m_gridShow(new platform::ListGrid(this)),
      m_gridP(new platform::ListGrid(this)), m_preview(ShowPrintPreview)
{
    setWindowTitle(GetText(6021));
    setFont(SongFont(10.5));
    m_gridP->hide();

    QWidget *entry = buildEntryFrame();
    auto *right = new QVBoxLayout;
    right->addWidget(buildRightTop());
    right->addWidget(m_gridTip, 1);
    right->addWidget(buildMoreRow());
    auto *top = new QHBoxLayout;
    top->addWidget(entry);
    top->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top, 3);
    main->addWidget(m_gridShow, 2);

    m_notes = new NoteList(m_gridShow, m_gridP, m_tip, m_cancel, QStringLiteral("FrmProductIn_ShowLastIn"), this);
    connect(m_gridShow, &platform::ListGrid::DblClick, this, [this] { SortByHeader(*m_gridShow); });
    addLookups();
    chainEntryOrder();

    connectButtons();
    addShortcuts();
    loadDefaults();
    // The database work waits until the constructor has returned and the event loop runs, so the
    // window need not wait for the queries before it can appear.
    QTimer::singleShot(1, this, &FrmProductIn::TLoad);
}

void FrmProductIn::connectButtons()
{
    connect(m_save, &QPushButton::clicked, this, &FrmProductIn::SaveClick);
    connect(m_cancel, &QPushButton::clicked, this, &FrmProductIn::CancelClick);
    connect(m_print, &QPushButton::clicked, this, &FrmProductIn::PrintClick);
    connect(m_newSN, &QPushButton::clicked, this, &FrmProductIn::NewSNClick);
    connect(m_inFromPO, &QPushButton::clicked, this, &FrmProductIn::InFromPOClick);
    connect(m_outIm, &QPushButton::clicked, this, &FrmProductIn::OutImClick);
    // The tick changes only through the dialog: a click on the box is undone first.
    connect(m_outTick, &QCheckBox::clicked, this, [this](bool checked) {
        m_outTick->setChecked(!checked);
        OutImClick();
    });
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/shijiruku.html#312")); });
    connect(m_more, &QToolButton::clicked, this, &FrmProductIn::MoreClick);
    connect(m_quick[0], &QPushButton::clicked, this, &FrmProductIn::AllSupplierClick);
    connect(m_quick[1], &QPushButton::clicked, this, &FrmProductIn::ProductOfSupplierClick);
    connect(m_quick[2], &QPushButton::clicked, this, &FrmProductIn::ProductOfCategoryClick);
    connect(m_quick[3], &QPushButton::clicked, this, &FrmProductIn::AllProductClick);
    for (int i = 0; i < 4; ++i)
        connect(m_add[i], &QPushButton::clicked, this, [this, i] { CmdAddClick(i); });
    // clicked comes only from the user, not from setChecked, which is why loadDefaults calls
    // SchemeClick itself.
    for (int i = 0; i < 2; ++i)
        connect(m_scheme[i], &QRadioButton::clicked, this, [this, i] { SchemeClick(i); });
    connect(m_spin[0], &QToolButton::clicked, this, [this] { spin(1); });
    connect(m_spin[1], &QToolButton::clicked, this, [this] { spin(-1); });
}

void FrmProductIn::addShortcuts()
{
    // The keys work only while the focus is in this window or one of its children, so other
    // windows can give the same keys another meaning.
    const auto key = [this](QKeySequence k, auto slot) {
        auto *s = new QShortcut(k, this, slot);
        s->setContext(Qt::WidgetWithChildrenShortcut);
    };
    key(QKeySequence(Qt::Key_Escape), [this] { closeWindow(); });
    key(QKeySequence(Qt::Key_F5), [this] { focusField(5); });
    key(QKeySequence(Qt::Key_F6), [this] { m_date->setFocus(); });
    key(QKeySequence(Qt::Key_F7), [this] { CancelNewestLine(); });
}

void FrmProductIn::loadDefaults()
{
    // The load: defaults, the search method, the scheme, the acceptance choices.
    const QDate start = AppState().StartDate;
    m_date->setDate(start);
    // The invoice number starts as the start-up date: 5 March 2024 gives 20240305. The user may
    // type over it.
    CmbField(4)->setText(start.toString(QStringLiteral("yyyyMMdd")));
    m_expDate->setDate(start.addDays(180));
    PopMenu().SetQueryReagentItems();
    m_scheme[0]->setText(GetText(5204));
    m_scheme[1]->setText(GetText(5201));
    // Radio button 0 is the store-code scheme and button 1 the barcode scheme; SchemeClick passes
    // the same index on to ChooseBarCodeKind.
    const int scheme = storeCodeScheme() ? 0 : 1;
    m_scheme[scheme]->setChecked(true);
    SchemeClick(scheme);
    m_moreRow->setVisible(Options().ShowInMore);
    m_more->setArrowType(Options().ShowInMore ? Qt::DownArrow : Qt::UpArrow);
    m_f.offerVerdicts();
}

FrmProductIn::~FrmProductIn() = default;

// createEntryFields must come first: buildAmountSpin puts the unit into field 8, the layout calls
// place the fields and buttons it made, and setEntryOrder installs the event filter on them.
QWidget *FrmProductIn::buildEntryFrame()
{
    m_frame = new QGroupBox(GetText(6021), this);
    auto *g = new QGridLayout(m_frame);
    createEntryFields();
    QWidget *spinBox = buildAmountSpin();
    layOutEntryFields(g, spinBox);
    layOutEntryButtons(g);
    setEntryOrder();
    m_frame->setFixedWidth(Twips(5400));
    return m_frame;
}

void FrmProductIn::createEntryFields()
{
    m_date = platform::MakeDateEdit(m_frame);
    m_expDate = platform::MakeDateEdit(m_frame);
    // Field numbers start at 2 while the array starts at 0, so field 2 lies in slot 0, field 8 in
    // slot 6 and field 10 in slot 8. Slot 5, for field 7, gets no line edit.
    for (int i = 2; i <= 10; ++i)
        if (i != 7) // 7 is the expiry date picker
            m_f.text[i - 2] = new QLineEdit(m_frame);
    m_newSN = new QPushButton(GetText(5146), m_frame);
    for (int i = 0; i < 4; ++i)
        m_add[i] = SmallButton(QStringLiteral("..."), m_frame);
    m_add[3]->setText(GetText(5205));
    m_add[3]->setFixedWidth(Twips(600));
}

// The quantity field with its unit inside; the spin buttons beside it.
QWidget *FrmProductIn::buildAmountSpin()
{
    // The unit lies inside the right end of the quantity field and takes its background.
    QLineEdit *amount = CmbField(8);
    m_unit = new QLineEdit(amount);
    m_unit->setReadOnly(true);
    m_unit->setFrame(false);
    m_unit->setFocusPolicy(Qt::NoFocus);
    m_unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_unit->setStyleSheet(QStringLiteral("background: transparent"));
    m_unit->setFixedWidth(Twips(900));
    auto *amountLayout = new QHBoxLayout(amount);
    amountLayout->setContentsMargins(0, 0, 4, 0);
    amountLayout->addStretch();
    amountLayout->addWidget(m_unit);
    // The text margin equals the width of the unit box, so a long quantity stops before the unit
    // instead of running beneath it.
    amount->setTextMargins(0, 0, Twips(900), 0);
    auto *spinBox = new QWidget(m_frame);
    auto *spinLayout = new QVBoxLayout(spinBox);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        m_spin[i] = new QToolButton(spinBox);
        m_spin[i]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        m_spin[i]->setFixedSize(Twips(255), Twips(180));
        // Without focus on the arrows, Tab passes them by; spin puts the focus into the quantity
        // field itself.
        m_spin[i]->setFocusPolicy(Qt::NoFocus);
        spinLayout->addWidget(m_spin[i]);
    }
    return spinBox;
}

void FrmProductIn::layOutEntryFields(QGridLayout *g, QWidget *spinBox)
{
    QLineEdit *amount = CmbField(8);
    // Lays one field out over three columns: the label, the field, and a side cell with the extra
    // buttons at its left. The stretch pushes the red star of a required field to the right end,
    // so the stars line up whatever buttons a row has.
    const auto row = [&](int r, int index, QWidget *field, QList<QWidget *> extras, bool required) {
        g->addWidget(new QLabel(Label(index), m_frame), r, 0);
        g->addWidget(field, r, 1);
        auto *side = new QHBoxLayout;
        side->setSpacing(2);
        for (QWidget *w : extras)
            side->addWidget(w);
        side->addStretch();
        if (required)
            side->addWidget(Star(m_frame));
        g->addLayout(side, r, 2);
    };
    row(0, 1, m_date, {}, true);
    row(1, 2, CmbField(2), {m_newSN}, true);
    row(2, 3, CmbField(3), {m_add[0]}, true);
    row(3, 4, CmbField(4), {}, true);
    row(4, 5, CmbField(5), {m_add[3], m_add[1]}, true);
    row(5, 6, CmbField(6), {}, true);
    row(6, 7, m_expDate, {}, true);
    row(7, 8, amount, {spinBox}, true);
    row(8, 9, CmbField(9), {}, true);
    row(9, 10, CmbField(10), {m_add[2]}, false);
}

void FrmProductIn::layOutEntryButtons(QGridLayout *g)
{
    // The in-then-out box lies on the left end of its button; the save button sits beside them or,
    // in the store-code scheme, alone across both places.
    m_outBox = new QWidget(m_frame);
    auto *out = new QHBoxLayout(m_outBox);
    out->setContentsMargins(0, 0, 0, 0);
    m_outTick = new QCheckBox(m_outBox);
    // The box keeps its own width beside the button, which used to cover its right edge.
    m_outTick->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_outIm = new QPushButton(GetText(1240), m_outBox);
    out->addWidget(m_outTick);
    out->addWidget(m_outIm, 1);
    m_save = new QPushButton(GetText(1212), m_frame);
    m_save->setMinimumHeight(Twips(435));
    m_outIm->setMinimumHeight(Twips(435));
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(m_outBox, 1);
    saveRow->addWidget(m_save, 1);
    g->addLayout(saveRow, 10, 0, 1, 3);

    m_cancel = new QPushButton(GetText(5151), m_frame);
    m_help = new QPushButton(GetText(5012), m_frame);
    m_help->setFixedWidth(Twips(375));
    m_print = new QPushButton(GetText(1214), m_frame);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addWidget(m_print);
    g->addLayout(buttons, 11, 0, 1, 3);

    m_tip = new QLabel(m_frame);
    m_more = new QToolButton(m_frame);
    m_more->setFocusPolicy(Qt::NoFocus);
    auto *tipRow = new QHBoxLayout;
    tipRow->addWidget(m_tip, 1);
    tipRow->addWidget(m_more);
    g->addLayout(tipRow, 12, 0, 1, 3);
    // Rows 0 to 12 are in use; the empty row 13 takes the spare height and keeps the fields
    // together at the top.
    g->setRowStretch(13, 1);
}

void FrmProductIn::setEntryOrder()
{
    for (int i = 2; i <= 10; ++i) {
        // Number 7 has no line edit, hence the null test; its date picker is marked after the
        // loop.
        if (QLineEdit *f = CmbField(i)) {
            MarkEntryField(f);
            // All these fields get the filter, but eventFilter acts only on field 8, the quantity.
            f->installEventFilter(this);
        }
    }
    MarkEntryField(m_date);
    MarkEntryField(m_expDate);
}

void FrmProductIn::chainEntryOrder()
{
    // Enter and Tab go down the fields and the acceptance row, then to the save button; 新单号,
    // which starts another note, comes only after it.
    ChainTabOrder({m_date, CmbField(2), CmbField(3), CmbField(4), CmbField(5), CmbField(6), m_expDate, CmbField(8),
                   CmbField(9), CmbField(10), CmbField(12), CmbField(13), m_f.choices[1], m_f.choices[2],
                   m_f.choices[0], m_save, m_newSN, m_outIm, m_outTick});
}

QWidget *FrmProductIn::buildRightTop()
{
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto *fam = new QGroupBox(GetText(5176), box);
    auto *famLayout = new QHBoxLayout(fam);
    m_inFromPO = new QPushButton(QStringLiteral("从订单入库(&U)"), fam);
    famLayout->addWidget(m_inFromPO);
    auto *quick = new QGroupBox(box);
    auto *q = new QHBoxLayout(quick);
    m_quick[0] = new QPushButton(GetText(1216), quick);
    m_quick[1] = new QPushButton(QStringLiteral("各供应商试剂(&Q)"), quick);
    m_quick[2] = new QPushButton(GetText(5157), quick);
    m_quick[3] = new QPushButton(GetText(5163), quick);
    for (QPushButton *b : m_quick)
        q->addWidget(b);
    h->addWidget(fam);
    h->addWidget(quick);
    h->addStretch();
    return box;
}

QWidget *FrmProductIn::buildMoreRow()
{
    m_moreRow = new QWidget(this);
    auto *h = new QHBoxLayout(m_moreRow);
    h->setContentsMargins(0, 0, 0, 0);
    auto *schemes = new QGroupBox(m_moreRow);
    auto *s = new QHBoxLayout(schemes);
    s->setContentsMargins(4, 0, 4, 0);
    for (int i = 0; i < 2; ++i) {
        m_scheme[i] = new QRadioButton(schemes);
        s->addWidget(m_scheme[i]);
    }
    h->addWidget(schemes);
    // Fields 12 and 13 use slots 10 and 11 of the same array as the entry fields, so CmbField
    // finds them by number too.
    for (int i = 12; i <= 13; ++i)
        m_f.text[i - 2] = new QLineEdit(m_moreRow);
    // Each drop-down is made editable at once: its text box then sits beside it in the tab order,
    // which the order set below needs (set later, the combo and its box part in the chain).
    for (QComboBox *&c : m_f.choices) {
        c = new QComboBox(m_moreRow);
        c->setEditable(true);
    }
    const auto field = [&](int index, QWidget *w) {
        h->addWidget(new QLabel(Label(index), m_moreRow));
        h->addWidget(w, 1);
        MarkEntryField(w);
    };
    field(12, CmbField(12));
    field(13, CmbField(13));
    // The slots of the drop-downs do not follow the label numbers: 14 is choices[1] (appearance),
    // 15 is choices[2] (packing) and 11 is choices[0] (the check-in verdict). lineOf and the tab
    // order rely on the same slots.
    field(14, m_f.choices[1]);
    field(15, m_f.choices[2]);
    field(11, m_f.choices[0]);
    return m_moreRow;
}

// Ties the supplier, location and reagent fields to the one list in m_gridTip. Supplier and
// location use ready-made reference lists; the reagent has its own source, because taking one
// fills several other fields. The last argument of the first two is the field that follows: the
// invoice number after the supplier, the save button after the location.
void FrmProductIn::addLookups()
{
    m_lookup = new TypeAheadList(m_gridTip, this);
    // The result is dereferenced without a test, so the tag must name a list that
    // FindReferenceList knows.
    m_lookup->addField(CmbField(3), *FindReferenceList(QStringLiteral("FrmSetSupplier")), CmbField(4));
    m_lookup->addField(CmbField(10), *FindReferenceList(QStringLiteral("FrmSetLocation")), m_save);
    LookupSource product;
    product.tag = QStringLiteral("Product");
    product.layoutKey = QStringLiteral("FrmProductIn_ShowProduct");
    product.rows = [this](const QString &text) {
        std::optional<db::ResultSet> rows = SearchProductRows(text, Options().Query_Reagent_Kind);
        // When the search returns rows, the price and unit still shown belong to the reagent taken
        // before, so they go. Without a result they are left as they are.
        if (rows) {
            CmbField(9)->clear();
            m_unit->clear();
        }
        return rows;
    };
    product.take = [this](int row) { takeProduct(row); };
    // Reagents are added only in the catalogue: a name that matches nothing is emptied.
    product.whenEmpty = [this](QLineEdit *f) {
        f->clear();
        emit m_lookup->fieldTaken(f);
    };
    product.nextOnClick = CmbField(6);
    m_lookup->addField(CmbField(5), std::move(product));
    // A name typed or pasted over a taken one no longer names its number.
    connect(m_lookup, &LookupList::fieldEdited, this, [this](QLineEdit *f) {
        // With the number back at 0, the old supplier or reagent cannot be booked under a new
        // name; readLineFields compares number and name again before each booking.
        if (f == CmbField(3))
            PickResult().SupplierID = 0;
        else if (f == CmbField(5))
            PickResult().ProductID = 0;
    });
}

// Takes the reagent in a row of the list: its number from column 0, its name from column 3 and its
// unit from column 5. Then it fills in price, location, lot and expiry from GetProductPrefill. The
// queries that fill this list must keep those columns in place.
void FrmProductIn::takeProduct(int row)
{
    const platform::ListGrid &g = *m_gridTip;
    const qint32 id = g.TextMatrix(row, 0).toInt();
    PickResult().ProductID = id;
    CmbField(5)->setText(g.TextMatrix(row, 3));
    m_unit->setText(g.TextMatrix(row, 5));
    CmbField(9)->clear();
    // Cleared before the lookup, so that a reagent without stored values does not keep the loaded
    // price of the one before. In that case lot, location and expiry also stay as the user left
    // them.
    m_loadedPrice.clear();
    const std::optional<ProductPrefill> p = GetProductPrefill(id);
    if (!p)
        return;
    CmbField(9)->setText(p->UnitPrice);
    // Kept apart from the field, which the user may change; readLineFields hands both the loaded
    // and the present price to the check.
    m_loadedPrice = p->UnitPrice;
    CmbField(10)->setText(p->Location);
    // The number and the name are set together, since a supplier counts only while the two agree.
    // Without the option, the supplier already entered stays.
    if (Options().AutoGetSupplier) {
        PickResult().SupplierID = p->SupplierID;
        CmbField(3)->setText(p->Supplier);
    }
    CmbField(6)->setText(p->Lot);
    // A stored expiry the picker cannot hold would become its last day, and the one it held is
    // another line's: the expiry is left to be given, and the booking asks for it.
    if (platform::DateInRange(p->ExpDate))
        m_expDate->setDate(p->ExpDate);
    else
        m_expDate->setNoDate();
}

// Does the first loading once. An error while filling the menus is shown, but the note number, the
// supplier and the list still follow. GetSN must run before ShowLastIn, because it sets the
// m_currentSN that is listed.
void FrmProductIn::TLoad()
{
    if (m_loaded)
        return;
    try {
        FillCategoryMenu();
        FillSupplierMenu();
    } catch (const std::exception &e) {
        ShowError(e);
    }
    GetSN(false);
    GetPreSupplier();
    ShowLastIn();
    // Set after the loading steps, so a button pressed before this point does nothing rather than
    // work without a note number.
    m_loaded = true;
    // Ready for what is still to be typed: the first required field left empty.
    for (int i : {2, 3, 4, 5, 6, 8, 9})
        if (CmbField(i)->text().trimmed().isEmpty()) {
            focusField(i);
            break;
        }
}

// Passes the current note in and stores the one that comes back, so m_currentSN and the number
// field are set in one step. With newDH true, as NewSNClick calls it, a new number is asked for.
void FrmProductIn::GetSN(bool newDH) { m_currentSN = ShowStockInNoteNumber(CmbField(2), newDH, m_currentSN); }

void FrmProductIn::GetPreSupplier()
{
    ShowPreSupplier(CmbField(3), CmbField(10));
}

void FrmProductIn::ShowLastIn() { ListStockInNote(*m_notes, m_currentSN); }

void FrmProductIn::TipGet() { m_lookup->TipGet(); }

// toInt gives 0 for text that is not a number, so an unreadable setting also means the store-code
// scheme.
bool FrmProductIn::storeCodeScheme() const { return Options().BarCodeKind.trimmed().toInt() == 0; }

// Fields 1 and 7 are date pickers and not in CmbField, so they are handled first. A number without
// a widget does nothing.
void FrmProductIn::focusField(int index)
{
    if (index == 1)
        m_date->setFocus();
    else if (index == 7)
        m_expDate->setFocus();
    else if (CmbField(index))
        CmbField(index)->setFocus();
}

// Collects the raw field values for the check. It returns false only when the database could not
// be asked whether the names still fit their numbers; the error has then been shown and nothing
// may be booked.
bool FrmProductIn::readLineFields(StockInFields &f)
{
    // The supplier and reagent count only while their fields still name the numbers taken.
    bool supplierNamed = false, productNamed = false;
    try {
        supplierNamed = FieldNamesEntry(QStringLiteral("TB_SUPPLIER"), QStringLiteral("SupplierID"),
                                        QStringLiteral("Supplier"), PickResult().SupplierID, CmbField(3)->text());
        productNamed = FieldNamesEntry(QStringLiteral("TB_PRODUCT"), QStringLiteral("ProductID"),
                                       QStringLiteral("ProductName"), PickResult().ProductID, CmbField(5)->text());
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
    f.Date = m_date->date();
    f.SerialNumber = CmbField(2)->text();
    // A name that no longer fits its number is passed as empty, so the check sees no supplier.
    // SupplierTyped still carries what stands in the field.
    f.Supplier = supplierNamed ? CmbField(3)->text() : QString();
    f.SupplierTyped = CmbField(3)->text();
    f.SupplierFrom = CmbField(3);
    f.InvoiceNumber = CmbField(4)->text();
    f.Product = productNamed ? CmbField(5)->text() : QString();
    f.Lot = CmbField(6)->text();
    // An empty picker gives a null date rather than some day the user did not choose.
    f.ExpDate = m_expDate->hasDate() ? m_expDate->date() : QDate();
    f.Amount = CmbField(8)->text();
    f.Price = CmbField(9)->text();
    f.Location = CmbField(10)->text();
    f.LocationFrom = CmbField(10);
    f.LoadedPrice = m_loadedPrice;
    return true;
}

// Builds the line to book. It takes the supplier and reagent numbers from PickResult and many
// texts straight from the widgets, so it must run in the same click as readLineFields and after
// the checks have passed. Quantity and price come from the texts the check returned, not from what
// was typed.
StockInLine FrmProductIn::lineOf(const StockInFields &f, const LineCheck &c, bool storeCodeScheme) const
{
    StockInLine line;
    line.Date = f.Date;
    line.SerialNumber = CmbField(2)->text().trimmed();
    line.SupplierID = PickResult().SupplierID;
    line.InvoiceNumber = CmbField(4)->text();
    line.ProductID = PickResult().ProductID;
    line.Lot = CmbField(6)->text();
    line.ExpDate = f.ExpDate;
    line.Amount = NumericValue(c.amountText);
    line.UnitPrice = NumericValue(c.priceText);
    line.Location = CmbField(10)->text();
    line.UserID = CurrentUser().UserID;
    line.CheckIn = m_f.choices[0]->currentText();
    line.ArrivalTemp = CmbField(12)->text();
    line.AmbientTemp = CmbField(13)->text();
    line.Appearance = m_f.choices[1]->currentText();
    line.Packing = m_f.choices[2]->currentText();
    line.StoreCodeScheme = storeCodeScheme;
    // placeScheme only hides the in-then-out box and leaves its tick, so the tick may still be set
    // in the store-code scheme. The scheme is therefore tested as well.
    if (!line.StoreCodeScheme && m_outTick->isChecked())
        line.Out = ProductInDiaOut().Values();
    return line;
}

// Runs one booking: read, check, then book. The first check that does not pass ends it, with the
// cursor in the field the check names; the line is built only when they have all passed.
void FrmProductIn::SaveClick()
{
    if (!m_loaded)
        return;
    StockInFields f;
    if (!readLineFields(f))
        return;
    const StockInContext ctx{AppState().StartDate, Options().ExpMinDays, storeCodeScheme()};
    // The lambda can be called again with another starting point. It writes the quantity text back
    // each time the check supplies one, so the field shows it even if a later check fails.
    const LineCheck c = RunLineChecks([&](int from) {
        LineCheck c = CheckStockInLine(f, ctx, from);
        if (!c.amountText.isEmpty())
            CmbField(8)->setText(c.amountText);
        return c;
    });
    if (!c.passed()) {
        // When the check ended at a question, the fields keep their text and no list opens.
        // Otherwise the fields it names are emptied, and for a missing supplier or reagent the
        // whole list can be offered at once.
        if (!c.question) {
            // Field 2 is left out here because the note number is put back below instead of being
            // cleared.
            for (int i : c.emptied)
                if (CmbField(i) && i != 2)
                    CmbField(i)->clear();
            if (c.action == LineAction::ListAllSuppliers)
                AllSupplierClick();
            else if (c.action == LineAction::ListAllProducts)
                AllProductClick();
        }
        if (c.emptied.contains(2)) {
            GiveNoteNumberBack(CmbField(2), m_currentSN); // not emptied, to be retyped from memory
            return;
        }
        focusField(c.focus);
        return;
    }
    // The fields now show the same texts that lineOf turns into numbers, so what is seen is what
    // is booked.
    CmbField(8)->setText(c.amountText);
    CmbField(9)->setText(c.priceText);
    if (m_f.refuseScannedAcceptance())
        return;
    bookLine(lineOf(f, c, ctx.StoreCodeScheme));
}

// Books a checked line and shows the outcome. On failure the fields stay filled for another try.
// On success only the reagent, its unit, the quantity and the price are emptied; supplier, invoice
// number, lot, expiry and location remain for the next line of the same note.
void FrmProductIn::bookLine(const StockInLine &line)
{
    StockInResult r;
    {
        // The inner block ends before any message box opens, so the busy cursor is gone when the
        // user has to answer.
        platform::BusyCursor busy;
        ShowStatus(GetText(5049), true);
        // The user may have typed another note number. Taking it over here makes ShowLastIn list
        // the note the line went into.
        m_currentSN = NoteNumberValue(line.SerialNumber);
        r = BookStockInLine(line, AppState().StartDate);
    }
    if (!r.Ok) {
        // A refusal has its own text and comes before a general error, so one failure does not
        // bring both messages.
        if (r.RefusalText)
            platform::msgBox(GetText(r.RefusalText), platform::Icon::Warning);
        else if (r.Error)
            ShowError(*r.Error);
        ShowStatus({});
        // This message comes in addition to the one above: it tells that the store-code counter
        // was moved on after the failure.
        if (r.CounterJumped)
            platform::msgBox(GetText(1242), platform::Icon::Warning);
        return;
    }
    m_unit->clear();
    CmbField(5)->clear();
    CmbField(8)->clear();
    CmbField(9)->clear();
    ShowLastIn();
    CmbField(5)->setFocus();
    ShowStatus({});
}

void FrmProductIn::CancelClick()
{
    if (m_loaded)
        CancelStockInLines(*m_notes, m_currentSN);
}

// The F7 key: selects the newest line and then takes the same way as the cancel button. Without a
// line to select it stops, so an earlier selection is not cancelled by mistake.
void FrmProductIn::CancelNewestLine()
{
    if (!m_loaded || !m_notes->SelectNewestLine())
        return;
    CancelClick();
}

void FrmProductIn::PrintClick()
{
    // The preview is a function held in m_preview, set to ShowPrintPreview by the constructor, so
    // another one can take its place.
    if (m_loaded)
        PrintStockInNote(*m_notes, m_currentSN, window(), m_preview);
}

// The new number must be fetched before the list is drawn, or the old note would be listed again.
// The cursor then goes to the supplier, the first field after the number.
void FrmProductIn::NewSNClick()
{
    if (!m_loaded)
        return;
    GetSN(true);
    ShowLastIn();
    CmbField(3)->setFocus();
}

// The choice is stored first, because placeScheme reads it back through storeCodeScheme.
void FrmProductIn::SchemeClick(int index)
{
    ChooseBarCodeKind(index);
    placeScheme();
}

void FrmProductIn::placeScheme()
{
    // In-then-out exists only in the barcode scheme; the save button then takes its place too.
    m_outBox->setVisible(!storeCodeScheme());
}

void FrmProductIn::MoreClick()
{
    const bool more = ToggleShowInMore();
    m_moreRow->setVisible(more);
    m_more->setArrowType(more ? Qt::DownArrow : Qt::UpArrow);
}

// Accepted sets the tick and GivenUp removes it; with any other outcome the tick stays as it was.
// The values remain in the dialog, and lineOf reads them from there when a line is booked.
void FrmProductIn::OutImClick()
{
    FrmProductInDiaOut &dialog = ProductInDiaOut();
    const QPoint at = mapToGlobal(QPoint(Twips(620), Twips(6200)));
    dialog.move(at);
    const int outcome = dialog.exec();
    if (outcome == FrmProductInDiaOut::Accepted)
        m_outTick->setChecked(true);
    else if (outcome == FrmProductInDiaOut::GivenUp)
        m_outTick->setChecked(false);
}

// Empties the supplier field and lists all suppliers, as a typed search would. If the query fails,
// the error is shown and TakeFirst is not reached.
void FrmProductIn::AllSupplierClick()
{
    if (!m_loaded)
        return;
    try {
        CmbField(3)->clear();
        m_lookup->Show(AllSupplierRows(), QStringLiteral("FrmProductIn_ShowSupplier"), QStringLiteral("Supplier"));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    m_lookup->TakeFirst(CmbField(3));
}

void FrmProductIn::ProductOfSupplierClick()
{
    if (!m_loaded)
        return;
    // Emptied first so that a menu closed without a choice can be told from one where the same
    // supplier was picked again. The test below relies on PopUp returning only after the choice is
    // made.
    PickResult().Supplier.clear();
    PopMenu().PopUp(PopMenu().MNU_SPL, m_quick[1]);
    if (!PickResult().Supplier.isEmpty())
        listProducts([] { return ProductsOfSupplierRows(PickResult().Supplier, AppState().StartDate); });
}

void FrmProductIn::ProductOfCategoryClick()
{
    if (!m_loaded)
        return;
    // Works like the supplier menu above: a category still empty afterwards means that nothing was
    // chosen.
    PickResult().Category.clear();
    PopUpCategoryMenu(m_quick[2]);
    if (!PickResult().Category.isEmpty())
        listProducts([] { return ProductsOfCategoryRows(PickResult().Category); });
}

void FrmProductIn::AllProductClick()
{
    if (m_loaded)
        listProducts(AllProductRows);
}

// Shared by the three reagent buttons. The query comes in as a function and runs inside the try
// block, so its errors are shown here. The Product tag makes the rows go through takeProduct,
// which is why each query must deliver the same columns.
void FrmProductIn::listProducts(const std::function<db::ResultSet()> &rows)
{
    try {
        CmbField(5)->clear();
        CmbField(9)->clear();
        m_unit->clear();
        m_lookup->Show(rows(), QStringLiteral("FrmProductIn_ShowProduct"), QStringLiteral("Product"));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    m_lookup->TakeFirst(CmbField(5));
}

// The index is the place in m_add: 0 stands beside the supplier, 1 and 3 beside the reagent and 2
// beside the location.
void FrmProductIn::CmdAddClick(int index)
{
    switch (index) {
    case 0:
        PickSupplierInto(CmbField(3), CmbField(4), this);
        break;
    case 1:
        // The pick mode and the target are set before the catalogue window opens, so that it
        // already knows where a picked reagent goes. The answer comes later, through
        // ProductPicked.
        PickMode() = true;
        CmbField(5)->clear();
        m_unit->clear();
        CmbField(9)->clear();
        SetProductPickTarget(this, this);
        if (ShellHost *host = CurrentShellHost())
            host->openWindow(QStringLiteral("FrmSetProduct"), WindowKind::Child);
        break;
    case 2:
        PickFromList(QStringLiteral("FrmSetLocation"), CmbField(10), m_save, this);
        break;
    case 3:
        PopMenu().PopUp(PopMenu().MNU_QR, m_add[3]);
        break;
    default: break;
    }
}

// Receives the reagent picked in the catalogue window. Unlike takeProduct it fills in only name,
// unit and price; lot, expiry, location and supplier stay as they are. Without a last price the
// field is left empty.
void FrmProductIn::ProductPicked(qint32 productId, const QString &name, const QString &unit,
                                 const std::optional<double> &lastPrice)
{
    PickResult().ProductID = productId;
    CmbField(5)->setText(name);
    m_unit->setText(unit);
    CmbField(9)->setText(lastPrice ? db::DisplayText(*lastPrice, db::ColumnKind::Currency) : QString());
    // Read back from the field, so the loaded price has exactly the form that is shown and an
    // unchanged price compares as equal.
    m_loadedPrice = CmbField(9)->text();
    FocusInWorkingWindow(CmbField(6));
    m_lookup->Reset();
}

void FrmProductIn::InFromPOClick()
{
    // Refused before this window closes, so the typed line stays.
    if (MayRunCommand(Command::ProductInFromPO))
        DoIt(Command::ProductInFromPO);
}

void FrmProductIn::stepQuantity(int step)
{
    QLineEdit *amount = CmbField(8);
    const QString text = amount->text();
    if (text.isEmpty())
        return;
    if (IsNumeric(text))
        amount->setText(db::DisplayText(NumericValue(text) + step, db::ColumnKind::Double));
    else
        amount->setText(QStringLiteral("1"));
}

void FrmProductIn::spin(int step)
{
    // The buttons stay within 1 and 9999: one step down from 1 leaves 1, one step up from 9999
    // leaves 9999.
    m_spinValue = std::clamp(m_spinValue + step, 1, 9999);
    CmbField(8)->setText(QString::number(m_spinValue));
    CmbField(8)->setFocus();
}

bool FrmProductIn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CmbField(8) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepQuantity(key == Qt::Key_Up ? 1 : -1);
            // Returning true ends the key press here, so the line edit does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmProductIn::closeWindow() { CloseStockWindow(this); }

// Resets the purchase-order mode in memory first and then in the stored settings. If storing
// fails, the error is shown and the window closes all the same.
void FrmProductIn::closeEvent(QCloseEvent *event)
{
    UnloadPopMenu();
    Options().InFromPO = false;
    try {
        SaveSetting(QStringLiteral("InFromPO"), QStringLiteral("False"));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    event->accept();
}
