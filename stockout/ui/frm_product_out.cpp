#include "stockout/ui/frm_product_out.h"

#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/ui/type_ahead.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_binding.h"
#include "core/help.h"
#include "db/numbers.h"
#include "core/pick_result.h"
#include "core/settings.h"
#include "core/scanned_text.h"
#include "core/texts.h"
#include "core/ui/frm_pop_menu.h"
#include "core/ui/look.h"
#include "core/ui/note_list.h"
#include "core/ui/widget_helpers.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "reports/ui/frm_print.h"
#include "movements/note_numbers.h"
#include "movements/cancellations.h"
#include "movements/out_queries.h"
#include "stockout/top_up.h"
#include "movements/ui/stock_window_parts.h"
#include "platform/date_edit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <utility>

using platform::Answer;
using platform::Icon;

namespace {
const QString kInventory = QStringLiteral("Inventory");
const QString kLotLayout = QStringLiteral("FrmProductOut_ShowInventory");
// The save's check of an empty reagent field.
constexpr int kReagentCheck = 6;

// The list selects its first lot, usually the earliest-expiring one: the selection keeps the
// row's red or blue text on a pale background, so the warning still shows.
class ExpiryKeepingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant fore = index.data(Qt::ForegroundRole);
        if (!(option->state & QStyle::State_Selected) || !fore.isValid())
            return;
        option->palette.setColor(QPalette::HighlightedText, fore.value<QColor>());
        option->palette.setColor(QPalette::Highlight, QColor(204, 224, 255));
    }
};
} // namespace

LotEntryWindow::LotEntryWindow(MovementKind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_out(kind == MovementKind::Out)
{
    setObjectName(m_out ? QStringLiteral("FrmProductOut") : QStringLiteral("FrmProductScrap"));
    buildForm();
    applyCaptions();
    m_date->setDate(AppState().StartDate);
    m_lblTipLKC->hide();
    m_cmdCancel->setEnabled(false);
    if (m_out && Options().DonotShowOutPrice) {
        // Hidden, yet the pick still fills it and the save stores it.
        m_field[7]->hide();
        m_label[7]->hide();
        m_star[7]->hide();
    }
    PopMenu().SetQueryReagentItems();
    QTimer::singleShot(1, this, &LotEntryWindow::TLoad);
}

LotEntryWindow::~LotEntryWindow() = default;

void LotEntryWindow::buildForm()
{
    setFont(SongFont(9));
    auto *main = new QGridLayout(this);

    m_frame = new QGroupBox(this);
    auto *form = new QGridLayout(m_frame);
    createFields();
    const int next = layOutFields(form);
    layOutButtons(form, next);
    buildGrids(main);
    buildLookups();
    connectButtons();
    setEntryOrder();
}

void LotEntryWindow::createFields()
{
    for (int i = 1; i <= 8; ++i)
        m_label[size_t(i)] = new QLabel(m_frame);
    m_date = platform::MakeDateEdit(m_frame);
    m_date->setObjectName(QStringLiteral("DTPrq"));
    for (int i = 2; i <= 7; ++i) {
        m_field[size_t(i)] = new QLineEdit(m_frame);
        m_field[size_t(i)]->setObjectName(QStringLiteral("CmbField%1").arg(i));
        m_star[size_t(i)] = RequiredMark(m_frame);
    }
    m_star[1] = RequiredMark(m_frame);
    m_cmdNewSN = new QPushButton(m_frame);
    for (int i : {0, 1, 3}) {
        m_cmdAdd[size_t(i)] = new QPushButton(QStringLiteral("..."), m_frame);
        m_cmdAdd[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(m_cmdAdd[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdAdd(i); });
    }
    m_txtDW = new QLineEdit(m_frame);
    m_txtDW->setReadOnly(true);
    m_txtDW->setFrame(false);
    m_txtDW->setAlignment(Qt::AlignRight);
    m_txtDW->setFocusPolicy(Qt::NoFocus);
    m_txtDW->setMaximumWidth(Twips(700));
    m_spin = new QSpinBox(m_frame);
    m_spin->setObjectName(QStringLiteral("UpDownSL"));
    m_spin->setRange(1, 1);
    m_spin->setFocusPolicy(Qt::NoFocus);
    m_spin->setMaximumWidth(Twips(900));
    connect(m_spin, &QSpinBox::valueChanged, this, &LotEntryWindow::spinChanged);
}

// The fields in their rows; the next free row.
int LotEntryWindow::layOutFields(QGridLayout *form)
{
    form->addWidget(m_label[1], 0, 0);
    form->addWidget(m_date, 0, 1);
    form->addWidget(m_star[1], 0, 3);
    for (int i = 2; i <= 7; ++i) {
        form->addWidget(m_label[size_t(i)], i - 1, 0);
        if (i == 6) {
            auto *row = new QHBoxLayout;
            row->addWidget(m_field[6], 1);
            row->addWidget(m_spin);
            row->addWidget(m_txtDW);
            form->addLayout(row, i - 1, 1);
        } else {
            form->addWidget(m_field[size_t(i)], i - 1, 1);
        }
        form->addWidget(m_star[size_t(i)], i - 1, 3);
    }
    form->addWidget(m_cmdNewSN, 1, 2);
    form->addWidget(m_cmdAdd[0], 2, 2);
    form->addWidget(m_cmdAdd[1], 3, 2);
    form->addWidget(m_cmdAdd[3], 4, 2);
    int next = 7;
    if (!m_out) {
        m_cause = new QComboBox(m_frame);
        m_cause->setObjectName(QStringLiteral("CmbField8"));
        m_cause->setEditable(true);
        m_cause->setInsertPolicy(QComboBox::NoInsert);
        form->addWidget(m_label[8], next, 0);
        form->addWidget(m_cause, next, 1);
        ++next;
    } else {
        m_label[8]->hide();
    }
    m_lblTipLKC = new QLabel(m_frame);
    m_lblTipLKC->setWordWrap(true);
    m_lblTipLKC->setFont(SongFont(10.5, true));
    m_lblTipLKC->setStyleSheet(QStringLiteral("color: red;"));
    m_lblTipLKC->setMinimumHeight(Twips(615));
    form->addWidget(m_lblTipLKC, next++, 0, 1, 4);
    return next;
}

void LotEntryWindow::layOutButtons(QGridLayout *form, int next)
{
    auto *buttons = new QGridLayout;
    m_cmdSave = new QPushButton(m_frame);
    m_cmdCancel = new QPushButton(m_frame);
    m_cmdPrint = new QPushButton(m_frame);
    m_cmdHelp = new QPushButton(m_frame);
    if (m_out) {
        m_cmdBatch = new QPushButton(m_frame);
        buttons->addWidget(m_cmdBatch, 0, 0);
        buttons->addWidget(m_cmdSave, 0, 1);
        connect(m_cmdBatch, &QPushButton::clicked, this,
                [this] { if (m_loaded) SwitchWorkingWindow(QStringLiteral("FrmProductOutBatch"), Command::ProductOut); });
    } else {
        buttons->addWidget(m_cmdSave, 0, 0, 1, 2);
    }
    buttons->addWidget(m_cmdCancel, 1, 0);
    buttons->addWidget(m_cmdPrint, 1, 1);
    buttons->addWidget(m_cmdHelp, 1, 2);
    form->addLayout(buttons, next++, 0, 1, 4);
    m_labTip = new QLabel(m_frame);
    form->addWidget(m_labTip, next++, 0, 1, 4);
    form->setRowStretch(next, 1);
}

void LotEntryWindow::buildGrids(QGridLayout *main)
{
    auto *top = new QHBoxLayout;
    m_cmdDepartment = new QPushButton(this);
    m_cmdHandling = new QPushButton(this);
    m_cmdCategory = new QPushButton(this);
    m_cmdAllProduct = new QPushButton(this);
    for (QPushButton *b : {m_cmdDepartment, m_cmdHandling, m_cmdCategory, m_cmdAllProduct})
        top->addWidget(b);
    top->addStretch(1);

    m_grids = LayOutStockGrids(this, main, m_frame, top);
    if (m_out)
        m_grids.tip->setItemDelegate(new ExpiryKeepingDelegate(m_grids.tip));
}

void LotEntryWindow::buildLookups()
{
    // Department and claimant lookups; the lot list shares their grid under the tag "Inventory".
    m_typeAhead = MakeClaimLookups(this, m_grids.tip, m_field[3], m_field[4], m_field[5]);
    LookupSource lots;
    lots.tag = kInventory;
    lots.layoutKey = kLotLayout;
    // The lot search lists (and colours) the lots itself: the lookup grid keeps what it shows.
    lots.rows = [this](const QString &text) -> std::optional<db::ResultSet> {
        listLots(text);
        return std::nullopt;
    };
    lots.take = [this](int row) { takeLot(row); };
    lots.whenEmpty = [this](QLineEdit *) { topUpOrEmpty(); };
    lots.nextOnClick = m_field[6];
    m_typeAhead->addField(m_field[5], lots);
    connect(m_typeAhead, &LookupList::fieldEdited, this, [this](QLineEdit *field) {
        if (field != m_field[5])
            return;
        // Typed, pasted or cleared: the field no longer shows the picked lot. Digits put into its
        // name still read as a scan; any other edit leaves a name of the user's own.
        m_pickValid = false;
        if (DigitsInPickedName(field->text(), m_pickedName).isEmpty())
            m_pickedName.clear();
        if (field->text().isEmpty()) {
            m_scan.fieldEmptied();
            m_noLotCode.clear();
        }
    });
    m_notes = new NoteList(m_grids.show, m_grids.print, m_labTip, m_cmdCancel,
                           m_out ? QStringLiteral("FrmProductOut_ShowLastOut") : QStringLiteral("FrmProductScrap_ShowLastScrap"),
                           this);
}

void LotEntryWindow::connectButtons()
{
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { if (m_loaded) CmdSave(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { if (m_loaded) CmdCancelData(); });
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] { if (m_loaded) CmdPrint(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        ShowHelp(AppState().HelpFile
                 + (m_out ? QStringLiteral("::/shijichuku.html#332") : QStringLiteral("::/shijibaosun.html")));
    });
    connect(m_cmdNewSN, &QPushButton::clicked, this, [this] { if (m_loaded) CmdNewSN(); });
    connect(m_cmdDepartment, &QPushButton::clicked, this, [this] { if (m_loaded) CmdDepartment(); });
    connect(m_cmdHandling, &QPushButton::clicked, this, [this] { if (m_loaded) CmdHandling(); });
    connect(m_cmdCategory, &QPushButton::clicked, this, [this] { if (m_loaded) CmdProductOfCategory(); });
    connect(m_cmdAllProduct, &QPushButton::clicked, this, [this] { if (m_loaded) CmdAllProduct(); });

    m_tBarCode = new QTimer(this);
    m_tBarCode->setSingleShot(true);
    m_tBarCode->setInterval(10);
    // A scanner's next code may have begun by then: selecting the field's text again would let its
    // next digit replace the digits already typed, so a field that has the focus is left alone.
    connect(m_tBarCode, &QTimer::timeout, this, [this] {
        if (!m_field[5]->hasFocus())
            focusField(5);
    });
}

void LotEntryWindow::setEntryOrder()
{
    MarkEntryField(m_date);
    for (int i = 2; i <= 7; ++i)
        MarkEntryField(m_field[size_t(i)]);
    if (m_cause)
        MarkEntryField(m_cause);
    // The booking button follows the last field, so Enter after Enter books the line; 新单号, which
    // starts another note, comes only after it.
    ChainTabOrder({m_date, m_field[2], m_field[3], m_field[4], m_field[5], m_field[6], m_field[7], m_cause, m_cmdSave,
                   m_cmdBatch, m_cmdNewSN, m_cmdCancel, m_cmdPrint, m_cmdHelp});
    // The window sees the keys of its controls first (F5, F6, F7, Esc).
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void LotEntryWindow::applyCaptions()
{
    const QString caption = GetText(m_out ? 6041 : 6051);
    setWindowTitle(caption);
    m_frame->setTitle(m_out ? GetText(1312) : caption);
    const int labels[] = {0, m_out ? 6042 : 6052, m_out ? 6043 : 6053, 6044, 6045, 6003, 6028, 6029, 6056};
    for (int i = 1; i <= 8; ++i)
        m_label[size_t(i)]->setText(GetText(labels[i]) + QLatin1Char(':'));
    m_cmdSave->setText(GetText(m_out ? 1307 : 1408));
    if (m_cmdBatch)
        m_cmdBatch->setText(GetText(1308));
    m_cmdCancel->setText(GetText(m_out ? 5149 : 5147));
    m_cmdPrint->setText(GetText(m_out ? 1310 : 1410));
    m_cmdHelp->setText(GetText(5012));
    m_cmdDepartment->setText(GetText(m_out ? 1311 : 1411));
    m_cmdHandling->setText(GetText(5135));
    m_cmdCategory->setText(GetText(m_out ? 5157 : 1413));
    m_cmdAllProduct->setText(GetText(m_out ? 5163 : 1414));
    m_cmdNewSN->setText(GetText(5146));
    m_cmdAdd[3]->setText(GetText(5205));
    if (m_cause) {
        m_cause->addItems({QString(), GetText(1427), GetText(1428), GetText(1429)});
        m_cause->setCurrentText(GetText(1427));
    }
}

void LotEntryWindow::TLoad()
{
    try {
        if (m_out)
            FillCategoryMenu();
        GetSN(false);
        GetPreRLXX();
        ShowLastNote();
    } catch (const std::exception &e) {
        ShowError(e);
    }
    m_loaded = true;
    // Ready for the first scan, where F5 puts the focus.
    focusField(5);
}

void LotEntryWindow::GetSN(bool newDH)
{
    const qint64 shown = NoteNumberValue(m_field[2]->text());
    m_currentSN = ::GetSN(m_out ? MovementTable::Out : MovementTable::Scrap, newDH, AppState().StartDate,
                          shown < 0 ? 0 : shown);
    m_field[2]->setText(NoteNumberText(m_currentSN));
}

void LotEntryWindow::GetPreRLXX()
{
    const PreRLXX c = ::GetPreRLXX(m_out ? QStringLiteral("TB_PRODUCT_OUT") : QStringLiteral("TB_PRODUCT_SCRAP"),
                                   CurrentUser().UserID);
    m_field[3]->setText(c.Department);
    m_field[4]->setText(c.Handling);
}

void LotEntryWindow::ShowLastNote()
{
    try {
        const NoteListing l = m_out ? ListLastOut(m_currentSN) : ListLastScrap(m_currentSN);
        m_notes->Show(l.Rows, l.Total, l.LabTip);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    m_cmdCancel->setEnabled(false);
}

void LotEntryWindow::CmdNewSN()
{
    try {
        GetSN(true);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    ShowLastNote();
    focusField(3);
}

void LotEntryWindow::focusField(int index)
{
    if (index == 1)
        m_date->setFocus();
    else if (index >= 2 && index <= 7)
        RefocusEntry(m_field[size_t(index)]);
}

// ---- the lot list ----

void LotEntryWindow::TipInventory() { m_typeAhead->Search(m_field[5]); }

void LotEntryWindow::listLots(const QString &text)
{
    m_scan.searchStarted();
    m_noLotCode.clear();
    const LotSearchPlan plan =
        PlanLotSearch(m_kind, text, Options().Query_Reagent_Kind, Options().BarCodeKind.trimmed().toInt() == 0,
                      m_pickedName);
    if (!plan.Search)
        return;
    const LotSearchResult found = RunLotSearch(plan);
    ShowInventory(found.Rows);
    if (plan.Scan)
        m_scan.scanListed(found.Rows);
    if (plan.CodeSearch && found.Rows.rowCount() == 0) {
        m_noLotCode = text;
        m_noLotSearched = LotSearchCode(text, m_pickedName);
    }
}

bool LotEntryWindow::refuseScan()
{
    QLineEdit *field = m_field[5];
    if (m_noLotCode.isEmpty() || field->text() != m_noLotCode || m_grids.tip->Tag() != kInventory
        || m_grids.tip->Rows() > 1)
        return false;
    // Enter would move on and empty the field, and a scanner user cannot see where the focus went:
    // the next scan then lands in the amount, the next Enter starts a new note, and a later scan
    // books a line under a department with the code in front of it. The code stays, selected, so
    // the next scan replaces it.
    field->selectAll();
    ShowStatus(GetText(7201).arg(m_noLotSearched));
    platform::dialogs().beep();
    return true;
}

void LotEntryWindow::ShowInventory(const db::Rows &rows)
{
    m_lblTipLKC->hide();
    m_field[6]->clear();
    m_field[7]->clear();
    m_txtDW->clear();
    platform::ListGrid &g = *m_grids.tip;
    g.SetRedraw(false);
    BindGrid(g, rows);
    if (m_out) {
        const QDate start = AppState().StartDate;
        const int days = Options().Days2Exp;
        for (int r = 0; r < rows.rowCount(); ++r) {
            switch (ClassifyExpiry(rows.value(r, 8).toDateTime().date(), start, days)) {
            case ExpiryClass::Expired: g.SetRowForeColor(r + 1, QColor(255, 0, 0)); break;
            case ExpiryClass::Soon: g.SetRowForeColor(r + 1, QColor(0, 0, 255)); break;
            case ExpiryClass::None: break;
            }
        }
    }
    g.SetRedraw(true);
    // Long codes, names, packings and makers show their start rather than push the amount in stock
    // out of view at 1280 pixels.
    if (g.Cols() > 9)
        for (const auto &[c, twips] : {std::pair{2, 1000}, {5, 2600}, {6, 1000}, {9, 1500}})
            g.SetColFitLimit(c, twips);
    SetGridShow(kLotLayout, g);
    g.SetTag(kInventory);
    if (g.Rows() > 1) {
        g.SetRow(1);
        g.SetCol(0);
        g.SetRowSel(1);
    }
}

void LotEntryWindow::showLots(const LotQuery &query, bool takeFirst)
{
    m_scan.otherListShown();
    m_field[5]->clear();
    m_pickValid = false;
    m_noLotCode.clear();
    try {
        ShowInventory(FetchLots(query));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    if (takeFirst)
        m_typeAhead->TakeFirst(m_field[5]);
    else
        focusField(5);
}

void LotEntryWindow::CmdAllProduct()
{
    if (m_out)
        showLots(AllLotsQuery(), true);
    else
        showLots(ExpiringLotsQuery(AppState().StartDate, Options().Days2Exp), true);
}

void LotEntryWindow::CmdProductOfCategory()
{
    if (!m_out) {
        showLots(ExpiredLotsQuery(AppState().StartDate), true);
        return;
    }
    PickResult().Category.clear();
    PopUpCategoryMenu(m_cmdCategory);
    const QString category = PickResult().Category;
    if (category.isEmpty())
        return;
    showLots(CategoryLotsQuery(category), true);
}

void LotEntryWindow::TipGet() { m_typeAhead->TipGet(); }

void LotEntryWindow::takeLot(int row)
{
    const platform::ListGrid &g = *m_grids.tip;
    if (g.Cols() < 16)
        return;
    QVariantList cells;
    for (int c = 0; c < 16; ++c)
        cells << g.TextMatrix(row, c);
    // The grid shows dates as text: the expiry goes back as a date.
    cells[8] = QDate::fromString(g.TextMatrix(row, 8).left(10), QStringLiteral("yyyy-MM-dd")).startOfDay();
    LotPick p;
    try {
        p = PickLot(m_kind, cells);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    m_lot = p.Lot;
    m_noLotCode.clear();
    PickResult().ProductID = p.ProductID;
    m_field[5]->setText(p.ProductName);
    m_pickedName = p.ProductName;
    m_pickValid = true;
    m_txtDW->setText(p.Unit);
    m_field[7]->setText(p.PriceText);
    {
        const QSignalBlocker block(m_spin);
        m_spin->setRange(p.SpinMin, p.SpinMax);
        m_spin->setValue(p.SpinValue);
    }
    m_field[6]->setText(p.AmountText);
    if (m_out && m_scan.takeLot(p.Lot.InventoryID)) {
        // A scanned package: one unit goes out at once, then the field is ready for the next scan.
        m_field[6]->setText(QStringLiteral("1"));
        m_holdRefusalFocus = false;
        CmdSave();
        // A refused note number keeps the focus where its number is shown selected.
        if (!std::exchange(m_holdRefusalFocus, false))
            m_tBarCode->start();
    }
}

void LotEntryWindow::topUpOrEmpty()
{
    bool refocus = false;
    if (m_out) {
        qint32 newest = 0;
        QString user;
        if (m_grids.show->Rows() >= 2 && m_grids.show->Cols() > 17) {
            newest = m_grids.show->TextMatrix(1, 0).toInt();
            user = m_grids.show->TextMatrix(1, 17);
        }
        const TopUpResult r = TopUpNewestLine(m_field[5]->text(), newest, user);
        if (r.Outcome == TopUpResult::Done) {
            ShowLastNote();
            // The status line said why an earlier top-up wrote nothing; it must not stand beside this one.
            ShowStatus(GetText(1309));
            platform::msgBox(GetText(1309), Icon::Information);
        }
        if (!r.Why.isEmpty())
            ShowStatus(r.Why);
        refocus = r.Refocus;
    }
    m_field[5]->clear();
    m_pickValid = false;
    m_scan.fieldEmptied();
    if (refocus) {
        // At once, not only by the timer: the next scan may come before it fires, and Enter has
        // already moved the focus on to the amount.
        focusField(5);
        m_tBarCode->start();
    }
}

void LotEntryWindow::spinChanged(int value)
{
    m_field[6]->setText(QString::number(value));
    focusField(6);
}

// ---- department and claimant ----

void LotEntryWindow::listAll(QLineEdit *field)
{
    m_scan.otherListShown();
    m_typeAhead->ListAll(field);
}

void LotEntryWindow::CmdDepartment() { listAll(m_field[3]); }

void LotEntryWindow::CmdHandling() { listAll(m_field[4]); }

void LotEntryWindow::CmdAdd(int index)
{
    if (!m_loaded)
        return;
    if (index == 3) {
        PopMenu().PopUp(PopMenu().MNU_QR, m_cmdAdd[3]);
        return;
    }
    PickFromList(index == 0 ? QStringLiteral("FrmSetDepartment") : QStringLiteral("FrmSetHandling"),
                 m_field[index == 0 ? 3 : 4], m_field[index == 0 ? 4 : 5], window());
}

// ---- save ----

void LotEntryWindow::runAction(int action)
{
    switch (LineAction(action)) {
    case LineAction::ListAllDepartments: CmdDepartment(); break;
    case LineAction::ListAllHandlings: CmdHandling(); break;
    case LineAction::ListAllLots:
    case LineAction::ListExpiringLots: CmdAllProduct(); break;
    default: break;
    }
}

StockOutFields LotEntryWindow::readFields() const
{
    StockOutFields f;
    f.Date = m_date->date();
    f.SerialNumber = m_field[2]->text();
    f.Department = m_field[3]->text();
    f.Handling = m_field[4]->text();
    f.DepartmentFrom = m_field[3];
    f.HandlingFrom = m_field[4];
    // Only the picked lot's own name counts: a typed or pasted name is no pick.
    f.Product = m_pickValid && m_field[5]->text() == m_pickedName ? m_field[5]->text() : QString();
    f.Amount = m_field[6]->text();
    f.Price = m_field[7]->text();
    return f;
}

LineCheck LotEntryWindow::checkLine(StockOutFields &f, const LotFacts &facts, const QString &unfound, int from)
{
    LineCheck c = CheckStockOutLine(m_kind, f, m_lot, AppState().StartDate, facts, from);
    // The checks rewrite the amount and price in "Standard" as they pass them.
    if (!c.amountText.isEmpty())
        m_field[6]->setText(f.Amount = c.amountText);
    if (!c.priceText.isEmpty())
        m_field[7]->setText(f.Price = c.priceText);
    if (c.step == kReagentCheck && !unfound.isEmpty()) {
        // "品项名称不能为空!" beside a field showing the code made no sense, and listing lots
        // put another reagent in its place for the next save: the message says what the
        // status line said, and the code stays, selected, for the next scan to replace.
        c.text = GetText(7201).arg(m_noLotSearched);
        c.action = LineAction::None;
    }
    if (c.focus == 7 && m_field[7]->isHidden()) {
        // A hidden price is the lot's own stock-in price: the refusal says what is wrong with
        // the lot, and the reagent field, not the hidden one, takes the next pick.
        c.text = GetText(7282);
        c.focus = 5;
        c.emptied.removeAll(7);
    }
    return c;
}

void LotEntryWindow::showRefusal(const LineCheck &c, const QString &unfound)
{
    for (int i : c.emptied)
        if (i >= 3 && i <= 7)
            m_field[size_t(i)]->clear();
    if (c.step == kReagentCheck && !unfound.isEmpty())
        m_field[5]->setText(unfound);
    if (c.emptied.contains(2)) {
        // An emptied number was refused at every later scan as empty, and had to be retyped
        // from memory: the refused number gives way to the note's own, selected, so a stray
        // scan in it is seen and the next line joins the note as before.
        m_field[2]->setText(NoteNumberText(m_currentSN));
        m_holdRefusalFocus = true;
    }
    if (!c.question)
        runAction(int(c.action));
    focusField(c.focus);
}

void LotEntryWindow::CmdSave()
{
    StockOutFields f = readFields();
    // A scanned code that found no lot, still in the field or emptied by leaving it.
    const QString unfound = f.Product.isEmpty() && !m_noLotCode.isEmpty()
            && (m_field[5]->text() == m_noLotCode || m_field[5]->text().trimmed().isEmpty())
        ? m_noLotCode
        : QString();
    LotFacts facts;
    if (!f.Product.isEmpty()) {
        try {
            facts = ReadLotFacts(m_lot, PickResult().ProductID);
        } catch (const std::exception &e) {
            ShowError(e);
            return;
        }
    }
    const LineCheck c = RunLineChecks([&](int from) { return checkLine(f, facts, unfound, from); });
    if (!c.passed()) {
        showRefusal(c, unfound);
        return;
    }
    // A scan's Enter walks on from the price to the cause, and the next scan would be booked as
    // the cause: a cause that holds a scan is refused and left selected.
    if (m_cause) {
        if (const QString why = ScanRefusal(StripTitleSpaces(GetText(6056)), m_cause, m_cause->currentText());
            !why.isEmpty()) {
            platform::msgBox(why, platform::Icon::Information);
            RefocusEntry(m_cause);
            return;
        }
    }
    book(f, c.amountText, c.priceText);
}

bool LotEntryWindow::book(const StockOutFields &f, const QString &amountText, const QString &priceText)
{
    StockOutLine line;
    line.Kind = m_kind;
    line.Date = f.Date;
    line.SerialNumber = f.SerialNumber.trimmed();
    line.Department = f.Department;
    line.Handling = f.Handling;
    line.Amount = NumericValue(amountText);
    line.UnitPrice = NumericValue(priceText);
    line.Cause = m_cause ? m_cause->currentText() : QString();
    line.Lot = m_lot;
    line.ProductID = PickResult().ProductID;
    line.ProductName = f.Product;
    line.UserID = CurrentUser().UserID;
    StockOutResult r;
    {
        platform::BusyCursor busy;
        ShowStatus(GetText(5049), true);
        m_currentSN = NoteNumberValue(line.SerialNumber);
        r = BookStockOutLine(line);
    }
    if (r.Error) {
        ShowError(*r.Error);
        return false;
    }
    if (!r.Refusal.isEmpty()) {
        // Another workstation changed the lot since it was picked: nothing was written. The list
        // and the pick take the stock as stored now, so the next try is checked against it.
        ShowStatus({});
        m_field[6]->clear();
        showStoredStock(r);
        platform::msgBox(r.Refusal, Icon::Warning);
        focusField(6);
        return false;
    }
    showStoredStock(r);
    m_lblTipLKC->setText(r.Low.Text);
    m_lblTipLKC->setVisible(r.Low.Visible);
    m_field[5]->clear();
    m_field[6]->clear();
    m_field[7]->clear();
    m_txtDW->clear();
    m_pickValid = false;
    ShowLastNote();
    focusField(5);
    ShowStatus({});
    return true;
}

void LotEntryWindow::showStoredStock(const StockOutResult &r)
{
    if (!r.Ok) {
        m_lot.Stock = r.NewStock;
        if (r.LotGone)
            m_pickValid = false;
    }
    if (m_grids.tip->Tag() != kInventory)
        return;
    for (int row = 1; row < m_grids.tip->Rows(); ++row) {
        if (m_grids.tip->TextMatrix(row, 0).toInt() != m_lot.InventoryID)
            continue;
        if (r.LotGone)
            m_grids.tip->RemoveItem(row);
        else
            m_grids.tip->SetTextMatrix(row, 10, db::FormatStandard(r.NewStock));
        break;
    }
}

// ---- the note's lines ----

void LotEntryWindow::CmdCancelData()
{
    platform::ListGrid &g = *m_grids.show;
    if (g.Rows() < 2 || g.Cols() < 18)
        return;
    const bool ran = m_notes->CancelBlock(
        m_out ? 1326 : 1426,
        [&](int row) {
            const qint32 id = g.TextMatrix(row, 0).toInt();
            const float amount = ListAmount(g.TextMatrix(row, 6));
            return m_out ? CancelOut(CurrentUser(), id, g.TextMatrix(row, 17), amount, g.TextMatrix(row, 2))
                         : CancelScrap(CurrentUser(), id, g.TextMatrix(row, 17), amount, g.TextMatrix(row, 2));
        },
        m_out ? Icon::Question : Icon::Warning);
    if (!ran)
        return;
    ShowLastNote();
    CmdAllProduct();
}

void LotEntryWindow::CmdPrint()
{
    const OptionsRecord &o = Options();
    m_notes->Print(m_out ? NotePrintTitle(m_currentSN, 5063, o.TitleDefaultOut, o.CustomTitleOut)
                         : NotePrintTitle(m_currentSN, 5064, o.TitleDefaultScrap, o.CustomTitleScrap),
                   m_out ? QStringLiteral("ProductOut") : QStringLiteral("ProductScrap"), window(), ShowPrintPreview);
}

// ---- keys ----

void LotEntryWindow::windowKey(int key)
{
    switch (key) {
    case Qt::Key_F5: focusField(5); break;
    case Qt::Key_F6: focusField(1); break;
    case Qt::Key_F7:
        if (m_notes->SelectNewestLine())
            CmdCancelData();
        break;
    case Qt::Key_Escape: CloseStockWindow(this); break;
    default: break;
    }
}

bool LotEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const int key = k->key();
        if (watched == m_field[5] && (key == Qt::Key_Return || key == Qt::Key_Enter)
            && (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier) && refuseScan())
            return true;
        if (k->modifiers() == Qt::NoModifier
            && (key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_F7 || key == Qt::Key_Escape)
            // An open drop-down or calendar takes its own Esc; only the next one closes the window.
            && !(key == Qt::Key_Escape && QApplication::activePopupWidget())) {
            if (!m_loaded && key != Qt::Key_Escape)
                return true;
            windowKey(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LotEntryWindow::closeEvent(QCloseEvent *event)
{
    UnloadPopMenu();
    event->accept();
}
