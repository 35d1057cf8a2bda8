/*
 * Shows saved purchase orders, generates a new order from chosen rules, and lets the user edit,
 * save, approve, delete, print or export it. Clicking a saved order loads its lines into the item
 * grid and its number, maker and approval into m_state, which the command buttons then act on. The
 * order rules themselves are in the purchasing functions; this window gathers choices, calls them
 * and reports the outcome. Print and export pass their data through the shared PrintRequest(). The
 * database is first read in TLoad, after construction, and closing stores the generator's choices
 * for next time.
 */
#include "purchasing/ui/frm_product_po.h"

#include "purchasing/order_generator.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "core/print_request.h"
#include "reports/ui/frm_print.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace purchasing;

namespace {
// Text numbers of the command buttons in button order. The position is also the index CmdSetClick
// switches on, so moving an entry relabels a button without changing what it does.
const int CmdTexts[9] = {1508, 1511, 1509, 1510, 1512, 1549, 1550, 1551, 1557};

// The list index of a POKind digit, 0 when the digit is missing or off the list.
int kindDigit(int pos, int count)
{
    // POKind holds one digit per list: amount rule, period, area. With "132", position 1 and a
    // count of 6 give 3; position 3 is past the end and gives 0.
    const QString kind = Options().POKind;
    // digitValue() returns -1 for a character that is not a digit, so the range test below also
    // catches letters and turns them into 0.
    const int d = pos < kind.size() ? kind.at(pos).digitValue() : 0;
    return d >= 0 && d < count ? d : 0;
}

// A name list never narrower than its longest name, so the frame makes room for it rather than
// cut a supplier's name ("…有限公" and half a character).
void FitToLongest(QComboBox *names)
{
    // sizeHint() depends on the items present, so this has to run after the list is filled, and
    // again after each refill.
    names->setMinimumWidth(std::max(Twips(2400), names->sizeHint().width()));
}

// The id and name combos of a paired list filled from a two-column statement.
void fillPair(QComboBox *ids, QComboBox *names, const QString &statement)
{
    // Clearing comes before the query, so a statement that throws leaves both lists empty rather
    // than showing the old names. A refill also drops the user's selection, and the first entry is
    // chosen again.
    ids->clear();
    names->clear();
    const db::ResultSet rs = StockConnection().query(statement);
    for (const QVariantList &row : rs.rows) {
        // A row without an id is left out of both lists, which keeps equal indexes pointing at the
        // same record.
        if (row.value(0).toString().isEmpty())
            continue;
        // The id goes in before its name: the first name added to an empty list selects itself and
        // signals, and the connected handler then needs index 0 to exist in the id list.
        ids->addItem(row.value(0).toString());
        names->addItem(row.value(1).toString());
    }
    if (names->count() > 0)
        names->setCurrentIndex(0);
    FitToLongest(names);
}
} // namespace

// Builds the controls first and fills them afterwards. The edit box is a child of the item grid's
// viewport, so m_gridItem must be declared, and therefore initialised, before m_txtEdit.
FrmProductPO::FrmProductPO(QWidget *parent)
    : QWidget(parent), m_gridShow(new platform::ListGrid(this)), m_gridItem(new platform::ListGrid(this)),
      m_gridP(new platform::ListGrid(this)), m_txtEdit(new QLineEdit(m_gridItem->viewport()))
{
    setWindowTitle(GetText(1501));

    buildOrderList();
    auto *top = new QHBoxLayout;
    top->addWidget(m_frame2, 3);
    top->addWidget(makeGenerator(), 2);

    // The command bar has to exist before buildCellEditor and the later calls, because
    // enableOrderButtons dereferences the buttons, and the edit box calls it whenever its text
    // changes.
    QHBoxLayout *buttons = buildCommandBar();
    QHBoxLayout *frame4 = buildPrintBar();
    auto *main = new QVBoxLayout(this);
    main->addLayout(top, 2);
    main->addLayout(buttons);
    main->addLayout(frame4);
    main->addWidget(m_gridItem, 3);
    // m_gridP is not placed in a layout and stays hidden; it only receives the copy of the order
    // that is printed.
    m_gridP->hide();

    connect(m_gridItem, &platform::ListGrid::Click, this, &FrmProductPO::GridPOItemClick);
    m_gridItem->installEventFilter(this);

    buildCellEditor();
    loadLists();
    PrintRequest().Title = GetText(1501);
    m_state.newOrder = true;
    enableOrderButtons(false);
    m_labTip->clear();
    ResetGrid(*m_gridItem);
    ResetGrid(*m_gridP);
    // The timer fires from the event loop, after the constructor has returned, so slow queries do
    // not hold up creating the window and a failure is reported by TLoad rather than thrown from
    // here.
    QTimer::singleShot(1, this, &FrmProductPO::TLoad);
}

void FrmProductPO::buildOrderList()
{
    m_frame2 = new QGroupBox(GetText(1558), this);
    auto *f2 = new QVBoxLayout(m_frame2);
    auto *opts = new QHBoxLayout;
    // The button index is the age choice passed to GetPOAgeFilter, and texts 1559 to 1562 follow
    // the same order. Sharing one parent makes the four buttons exclude each other.
    for (int i = 0; i < 4; ++i) {
        m_opt[size_t(i)] = new QRadioButton(GetText(1559 + i), m_frame2);
        opts->addWidget(m_opt[size_t(i)]);
        connect(m_opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptRQClick(i); });
    }
    opts->addStretch();
    f2->addLayout(opts);
    f2->addWidget(m_gridShow);
    connect(m_gridShow, &platform::ListGrid::Click, this, &FrmProductPO::GridShowClick);
    connect(m_gridShow, &platform::ListGrid::DblClick, this, [this] { SortByHeader(*m_gridShow); });
}

QHBoxLayout *FrmProductPO::buildCommandBar()
{
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        m_cmd[size_t(i)] = new QPushButton(GetText(CmdTexts[i]), this);
        buttons->addWidget(m_cmd[size_t(i)]);
        // The index is captured by value, so each button keeps its own number after the loop ends.
        connect(m_cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdSetClick(i); });
    }
    return buttons;
}

QHBoxLayout *FrmProductPO::buildPrintBar()
{
    // Frame4: totals line, print options, help, print and export.
    auto *frame4 = new QHBoxLayout;
    m_labTip = new QLabel(this);
    m_dontPrintMoney = new QCheckBox(GetText(1503), this);
    m_help = new QPushButton(GetText(5012), this);
    m_print = new QPushButton(GetText(5074), this);
    m_export = new QPushButton(GetText(5075), this);
    m_export->setToolTip(QStringLiteral("导出为HTML格式文档"));
    // The generator's progress bar: a white box whose pale cyan label grows with the rows done.
    m_picState = new QFrame(this);
    m_picState->setFixedSize(Twips(3000), Twips(255));
    m_picState->setAutoFillBackground(true);
    m_picState->setStyleSheet(QStringLiteral("background: white;"));
    m_lblState = new QLabel(m_picState);
    m_lblState->setStyleSheet(QStringLiteral("background: #80FFFF;"));
    // The label is positioned by hand inside the box, without a layout, so showProgress can set
    // its width freely. Its height is read after setFixedSize has fixed the box's height.
    m_lblState->setGeometry(0, 0, Twips(100), m_picState->height());
    m_picState->hide();
    frame4->addWidget(m_labTip, 1);
    frame4->addWidget(m_picState);
    frame4->addWidget(m_dontPrintMoney);
    frame4->addWidget(m_help);
    frame4->addWidget(m_print);
    frame4->addWidget(m_export);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/caigoudingdan.html")); });
    connect(m_print, &QPushButton::clicked, this, &FrmProductPO::Print);
    connect(m_export, &QPushButton::clicked, this, &FrmProductPO::Export);
    return frame4;
}

void FrmProductPO::buildCellEditor()
{
    // The edit box floats over a cell of the item grid.
    m_txtEdit->hide();
    m_txtEdit->setFrame(false);
    m_txtEdit->setFont(SongFont(9.75));
    m_txtEdit->setToolTip(QStringLiteral("修改数据"));
    m_txtEdit->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC0; border: none; }"));
    // The filter gives this window the box's keys and its loss of focus before the line edit
    // handles them; this is how a typed value gets committed.
    m_txtEdit->installEventFilter(this);
    // textChanged also fires when code sets a different text, so opening a cell can grey the
    // delete, approve and unapprove buttons as well as typing does. Clicking the order in the
    // saved list enables them again.
    connect(m_txtEdit, &QLineEdit::textChanged, this, [this] { enableOrderButtons(false); });
}

// Each count passed to kindDigit must equal the number of texts added to that list: 3 amount
// rules, 6 periods (1513 to 1518) and 4 areas (1519 to 1522). A list that grows needs its count
// raised, or its new last choices are restored as the first.
void FrmProductPO::loadLists()
{
    // Load: lists, the print option and the initial state.
    m_cmbAmount->addItems({GetText(1552), GetText(1553), GetText(1554)});
    m_cmbAmount->setCurrentIndex(kindDigit(0, 3));
    for (int t = 1513; t <= 1518; ++t)
        m_cmbPeriod->addItem(GetText(t));
    m_cmbPeriod->setCurrentIndex(kindDigit(1, 6));
    for (int t = 1519; t <= 1522; ++t)
        m_cmbArea->addItem(GetText(t));
    m_cmbArea->setCurrentIndex(kindDigit(2, 4));
    m_cmbTimes->setEditText(QStringLiteral("1000"));
    // The handlers are called directly as well, because setting an index that is already current
    // sends no signal and the dependent controls must match the choice from the start.
    CmbAreaClick();
    CmbAmountClick();
    m_dontPrintMoney->setChecked(Options().Dont_Print_Money);
}

// Accepts either the order window itself or a widget that contains one; in the second case the
// first match among its descendants is used. A null owner, or one without an order window, gives
// null, which the caller must check.
platform::FlexGrid *FrmProductPO::ItemGridOf(QWidget *owner)
{
    auto *w = qobject_cast<FrmProductPO *>(owner);
    if (!w && owner)
        w = owner->findChild<FrmProductPO *>();
    return w ? w->m_gridItem : nullptr;
}

// Lays out the two rows of choices: which products to order for, and how the quantity is worked
// out. The lists are still empty when the signals are connected; filling them later runs the
// handlers, which is why every control those handlers touch is created here first.
QGroupBox *FrmProductPO::makeGenerator()
{
    m_frame1 = new QGroupBox(GetText(1502), this);
    auto *grid = new QVBoxLayout(m_frame1);
    auto *row0 = new QHBoxLayout;
    m_lbl[0] = new QLabel(GetText(1506), m_frame1);
    m_cmbArea = new QComboBox(m_frame1);
    m_lblAreaS = new QLabel(QStringLiteral("→"), m_frame1);
    m_cmbCategory = new QComboBox(m_frame1);
    for (int i = 0; i < 2; ++i) {
        m_cmbSupplier[size_t(i)] = new QComboBox(m_frame1);
        m_cmbGroup[size_t(i)] = new QComboBox(m_frame1);
    }
    // The number lists stay hidden; equal indexes pair them with the name lists.
    m_cmbSupplier[0]->hide();
    m_cmbGroup[0]->hide();
    const int listWidth = Twips(2400);
    for (QComboBox *c : {m_cmbArea, m_cmbCategory, m_cmbSupplier[1], m_cmbGroup[1]})
        c->setMinimumWidth(listWidth);
    // These lists are filled after the window is first shown: their size follows the names filled.
    for (QComboBox *c : {m_cmbCategory, m_cmbSupplier[1], m_cmbGroup[1]})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row0->addWidget(m_lbl[0]);
    row0->addWidget(m_cmbArea);
    row0->addWidget(m_lblAreaS);
    row0->addWidget(m_cmbCategory);
    row0->addWidget(m_cmbSupplier[1]);
    row0->addWidget(m_cmbGroup[1]);
    row0->addStretch();
    auto *row1 = new QHBoxLayout;
    m_lbl[1] = new QLabel(GetText(1507), m_frame1);
    m_cmbAmount = new QComboBox(m_frame1);
    m_lblAmountS = new QLabel(QStringLiteral("→"), m_frame1);
    m_cmbPeriod = new QComboBox(m_frame1);
    m_cmbAmount->setMinimumWidth(listWidth);
    m_cmbPeriod->setMinimumWidth(listWidth);
    // PicTimes: the number of tests and its unit.
    m_picTimes = new QWidget(m_frame1);
    auto *times = new QHBoxLayout(m_picTimes);
    times->setContentsMargins(0, 0, 0, 0);
    m_cmbTimes = new QComboBox(m_picTimes);
    m_cmbTimes->setEditable(true);
    m_cmbTimes->setMinimumWidth(Twips(1500));
    m_txtTimes = new QLabel(GetText(1523), m_picTimes);
    times->addWidget(m_cmbTimes);
    times->addWidget(m_txtTimes);
    row1->addWidget(m_lbl[1]);
    row1->addWidget(m_cmbAmount);
    row1->addWidget(m_lblAmountS);
    row1->addWidget(m_cmbPeriod);
    row1->addWidget(m_picTimes);
    row1->addStretch();
    grid->addLayout(row0);
    grid->addLayout(row1);
    grid->addStretch();

    connect(m_cmbArea, &QComboBox::currentIndexChanged, this, &FrmProductPO::CmbAreaClick);
    connect(m_cmbAmount, &QComboBox::currentIndexChanged, this, &FrmProductPO::CmbAmountClick);
    // Choosing a name selects the matching number.
    connect(m_cmbSupplier[1], &QComboBox::currentIndexChanged, this, [this](int i) { m_cmbSupplier[0]->setCurrentIndex(i); });
    connect(m_cmbGroup[1], &QComboBox::currentIndexChanged, this, [this](int i) { m_cmbGroup[0]->setCurrentIndex(i); });
    return m_frame1;
}

// Hides all the secondary lists and the arrow, then shows the one that belongs to the chosen area.
// An area without a secondary list, or no selection at all, leaves them hidden.
void FrmProductPO::CmbAreaClick()
{
    m_cmbCategory->hide();
    m_cmbSupplier[1]->hide();
    m_cmbGroup[1]->hide();
    m_lblAreaS->hide();
    QComboBox *second = nullptr;
    switch (m_cmbArea->currentIndex()) {
    case AreaCategory: second = m_cmbCategory; break;
    case AreaSupplier: second = m_cmbSupplier[1]; break;
    case AreaGroup: second = m_cmbGroup[1]; break;
    default: break;
    }
    if (second) {
        second->show();
        m_lblAreaS->show();
    }
}

// Shows the test count for the by-tests rule, or the period list for the consumption and limits
// rules. The sign between the lists is put back to an arrow first, because the limits rule changes
// it to a plus and it would otherwise stay.
void FrmProductPO::CmbAmountClick()
{
    m_cmbPeriod->hide();
    m_picTimes->hide();
    m_lblAmountS->hide();
    m_lblAmountS->setText(QStringLiteral("→"));
    const int rule = m_cmbAmount->currentIndex();
    if (rule == RuleTests)
        m_picTimes->show();
    else if (rule == RuleConsumption || rule == RuleLimits)
        m_cmbPeriod->show();
    if (rule == RuleLimits)
        m_lblAmountS->setText(QStringLiteral("+"));
    if (rule >= RuleConsumption && rule <= RuleLimits)
        m_lblAmountS->show();
}

// Fills the lists that come from the database, then opens the saved orders with the user's
// preferred age filter. A failed query ends the load there, so the saved list stays blank until an
// age button is clicked.
void FrmProductPO::TLoad()
{
    try {
        fillGroups();
        FillCombo(m_cmbCategory, QStringLiteral("SELECT DISTINCT Category FROM TB_PRODUCT ORDER BY Category"), false);
        FitToLongest(m_cmbCategory);
        if (m_cmbCategory->count() > 0)
            m_cmbCategory->setCurrentIndex(0);
        fillPair(m_cmbSupplier[0], m_cmbSupplier[1], QStringLiteral("SELECT SupplierID, Supplier FROM TB_SUPPLIER"));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    // The stored setting is forced into 0 to 3, since it indexes the four buttons: a stored 7
    // selects the last one and -1 the first.
    const int area = std::clamp(int(Options().ListPODateArea), 0, 3);
    m_opt[size_t(area)]->setChecked(true);
    // setChecked does not emit clicked, so the filter has to be applied by an explicit call.
    OptRQClick(area);
}

void FrmProductPO::fillGroups()
{
    fillPair(m_cmbGroup[0], m_cmbGroup[1], QStringLiteral("SELECT GroupID, [Group] FROM TB_GROUP"));
}

// Buttons 4, 5 and 6 are delete, approve and unapprove, which act on m_state.currentPOID. They
// stay off unless an order has just been picked, so a number left over from an earlier selection
// is not acted on.
void FrmProductPO::enableOrderButtons(bool on)
{
    for (int i = 4; i <= 6; ++i)
        m_cmd[size_t(i)]->setEnabled(on);
}

void FrmProductPO::resetItemGrid()
{
    m_txtEdit->hide();
    ResetGrid(*m_gridItem);
}

// Builds the filter before anything is cleared: if that throws, the previous filter, list and item
// grid remain. RefreshShow then reuses m_listFilter after each save, approval or deletion.
void FrmProductPO::OptRQClick(int index)
{
    enableOrderButtons(false);
    try {
        m_listFilter = GetPOAgeFilter(index, QStringLiteral("Where"));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    resetItemGrid();
    RefreshShow();
}

void FrmProductPO::RefreshShow()
{
    // Refilling the list drops the chosen order, so its number must not linger in the shared print
    // request.
    PrintRequest().PONumber.clear();
    RunBusy([this] { FillSavedOrders(*m_gridShow, m_listFilter); });
}

// Takes the order's details from the list's own cells: column 0 the id, 1 the order number, 3 the
// maker and 5 the approval text. Changing the columns FillSavedOrders writes means changing these
// numbers too.
void FrmProductPO::GridShowClick()
{
    // Before the first load the list is still the grid's blank 2 x 2.
    if (m_gridShow->Cols() < 6 || m_gridShow->Rows() < 2 || m_gridShow->Row() < 1)
        return;
    platform::BusyCursor busy;
    const int r = m_gridShow->Row();
    m_state.currentPOID = qint32(NumericValue(m_gridShow->TextMatrix(r, 0)));
    PrintRequest().PONumber = m_gridShow->TextMatrix(r, 1);
    m_state.maker = m_gridShow->TextMatrix(r, 3);
    // Approval is recognised by comparing the displayed text with text 1564, so the list must be
    // filled with that same text for the buttons below to come out right.
    m_state.approved = m_gridShow->TextMatrix(r, 5) == GetText(1564);
    m_state.newOrder = false;
    try {
        m_txtEdit->hide();
        FillOrderItems(*m_gridItem, m_state.currentPOID);
        ShowPOTotal();
        m_state.edited = false;
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // Loading the box's text above must not count as an edit of this order.
    m_cmd[4]->setEnabled(true);
    // Approve and unapprove exclude each other: an approved order can only be unapproved, and an
    // unapproved one only approved.
    m_cmd[5]->setEnabled(!m_state.approved);
    m_cmd[6]->setEnabled(m_state.approved);
}

// Runs the command whose number is the button's position. Delete, approve and unapprove are greyed
// first whatever the command, so after any of them an order has to be clicked in the list again
// before those three can be used.
void FrmProductPO::CmdSetClick(int index)
{
    enableOrderButtons(false);
    m_state.edited = false;
    switch (index) {
    case 0: {
        resetItemGrid();
        PrintRequest().PONumber.clear();
        // Marks the state as a new order, replacing the mark GridShowClick left; SavePO passes the
        // whole state on when the generated lines are saved.
        m_state.newOrder = true;
        platform::BusyCursor busy;
        ShowStatus(GetText(1524), true);
        m_labTip->clear();
        GeneratePO();
        ShowStatus({});
        break;
    }
    case 1:
        SavePO();
        break;
    case 2:
        OpenModalWindow(QStringLiteral("FrmProductPOAdd"), window());
        ShowPOTotal();
        break;
    case 3:
        DelItemRow();
        PrintRequest().PONumber.clear();
        break;
    case 4:
        DelOne();
        break;
    case 5:
        approve(true);
        break;
    case 6:
        approve(false);
        break;
    case 7:
        hide();
        OpenModalWindow(QStringLiteral("FrmSetGroup"), window());
        try {
            // Groups may have been added or renamed in the dialog, so the list is read again. The
            // window is shown afterwards even if that fails, since it was hidden for the dialog.
            fillGroups();
        } catch (const std::exception &e) {
            ShowError(e);
        }
        show();
        break;
    case 8:
        hide();
        resetItemGrid();
        m_labTip->clear();
        OpenModalWindow(QStringLiteral("FrmProductPORebuild"), window());
        RefreshShow();
        show();
        break;
    default:
        break;
    }
}

// Turns the typed count into countNum and explains each refusal. Text that is not a number is
// erased, while a scanned code is kept but selected, so the next key replaces it. Only a true
// result means countNum may be used.
bool FrmProductPO::readTestCount(qint32 &countNum)
{
    switch (ReadTestCount(m_cmbTimes->currentText(), &countNum)) {
    case TestCount::Empty:
        platform::msgBox(GetText(1505) + GetText(5014));
        return false;
    case TestCount::NotANumber:
        m_cmbTimes->setEditText(QString());
        platform::msgBox(GetText(1505) + GetText(1556), platform::Icon::Warning);
        return false;
    case TestCount::Scan:
        platform::msgBox(RoundedCountScanRefusal(GetText(7239), m_cmbTimes->currentText()), platform::Icon::Warning);
        m_cmbTimes->setFocus();
        m_cmbTimes->lineEdit()->selectAll();
        return false;
    case TestCount::Ok: break;
    }
    return true;
}

// Checks that the chosen area has a selection, works out the count, then lets GenerateOrder fill
// the item grid. Nothing is saved here; the lines stay on screen until the save command.
void FrmProductPO::GeneratePO()
{
    const int area = m_cmbArea->currentIndex();
    if (area == AreaCategory && m_cmbCategory->currentText().isEmpty()) {
        platform::msgBox(GetText(6010) + GetText(5014));
        return;
    }
    if (area == AreaSupplier && m_cmbSupplier[1]->currentText().isEmpty()) {
        platform::msgBox(StripTitleSpaces(GetText(6024)) + GetText(5014));
        return;
    }
    if (area == AreaGroup && m_cmbGroup[1]->currentText().isEmpty()) {
        if (platform::msgBox(GetText(1566) + QStringLiteral("\r\n\r\n") + GetText(1567), platform::Icon::Question,
                             platform::Buttons::YesNo)
            == platform::Answer::Yes)
            CmdSetClick(7);
        else
            m_cmd[7]->setFocus();
        return;
    }
    const int rule = m_cmbAmount->currentIndex();
    // countNum carries two meanings: days of the chosen period for the other rules, or the number
    // of tests, which readTestCount puts in its place for the by-tests rule.
    qint32 countNum = PeriodDays(m_cmbPeriod->currentIndex());
    if (rule == RuleTests && !readTestCount(countNum))
        return;

    platform::ListGrid &g = *m_gridItem;
    bool rowsLeft = false;
    {
        // The inner block limits how long redrawing is off: it ends before the message box or the
        // column layout below, and also on the early return after an error.
        platform::RedrawOff off(g);
        m_lblState->setFixedWidth(Twips(100));
        m_picState->show();
        try {
            rowsLeft = GenerateOrder(area, m_cmbCategory->currentText(), qint32(NumericValue(m_cmbSupplier[0]->currentText())),
                                     qint32(NumericValue(m_cmbGroup[0]->currentText())), rule, countNum, g,
                                     [this](int row, int rows) { showProgress(row, rows); });
        } catch (const std::exception &e) {
            m_picState->hide();
            ShowError(e);
            return;
        }
    }
    m_picState->hide();
    // False means no product line remained after generating, so the grid is blanked instead of
    // showing headings with nothing to save.
    if (!rowsLeft) {
        ResetGrid(g);
        platform::msgBox(GetText(1533), platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok,
                         GetText(1534));
        return;
    }
    SetGridShow(QStringLiteral("FrmProductPO_MakePO"), g);
    ShowPOTotal();
}

void FrmProductPO::showProgress(int row, int rows)
{
    // Guards the division below when there are no rows.
    if (rows <= 0)
        return;
    // With row 49 of 200 the label covers 50/200, a quarter of the box. The cast to double
    // matters: integer division would give 0 until the last row.
    m_lblState->setFixedWidth(int(double(row + 1) / rows * m_picState->width()));
    // repaint() draws at once; update() would wait for the event loop, which does not run while
    // the generator is working.
    m_picState->repaint();
}

// Does nothing on a blank grid. After a successful save the item grid is cleared and the list read
// again; a refusal leaves the lines in place so they can be corrected and saved again.
void FrmProductPO::SavePO()
{
    if (m_gridItem->Rows() < 2 || m_gridItem->Cols() < 5)
        return;
    SaveOutcome out;
    // The namespace is needed: inside the class, plain SavePO finds this method, which takes no
    // arguments.
    if (!RunBusy([&] { out = purchasing::SavePO(*m_gridItem, m_state, CurrentUser().UserID); }))
        return;
    if (out.kind == SaveOutcome::Saved) {
        resetItemGrid();
        RefreshShow();
        platform::msgBox(GetText(1530));
    } else if (const QString refusal = RefusalText(out, *m_gridItem, 1532); !refusal.isEmpty()) {
        platform::msgBox(refusal, platform::Icon::Critical);
    }
}

// Checks the right for the direction asked, approving and unapproving being separate rights,
// before touching the order. The list is refreshed even when the order was not found, so it shows
// what is stored now.
void FrmProductPO::approve(bool on)
{
    const CurrentUserRecord &u = CurrentUser();
    if (on ? !u.RightApprovePO : !u.RightUnapprovePO) {
        WarnNoRight(QStringLiteral("，"));
        return;
    }
    try {
        const bool found = on ? ApprovePO(m_state.currentPOID, u.UserID, u.UserName) : UnapprovePO(m_state.currentPOID);
        if (!found) {
            platform::msgBox(GetText(1568), platform::Icon::Critical);
        } else {
            m_state.approved = on;
        }
        resetItemGrid();
        m_labTip->clear();
        RefreshShow();
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

// CheckDelete refuses approved orders and those of another maker before the user is asked
// anything. The question defaults to No, so a stray Enter deletes nothing.
void FrmProductPO::DelOne()
{
    switch (CheckDelete(m_state, CurrentUser().UserID, CurrentUser().SuperUser)) {
    case DeleteCheck::Approved:
        platform::msgBox(GetText(1527), platform::Icon::Critical);
        return;
    case DeleteCheck::OtherMaker:
        platform::msgBox(GetText(1528), platform::Icon::Critical);
        return;
    case DeleteCheck::Allowed:
        break;
    }
    if (platform::msgBox(GetText(1542), platform::Icon::Warning, platform::Buttons::YesNo, platform::Answer::No)
        != platform::Answer::Yes)
        return;
    try {
        const bool found = DeletePO(m_state.currentPOID);
        resetItemGrid();
        RefreshShow();
        platform::msgBox(GetText(found ? 1543 : 1568), found ? platform::Icon::Information : platform::Icon::Critical);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

// Opens the edit box over a supplier, amount or unit price cell, or flips the mark in the print
// column; other columns do nothing. It also runs when the grid gains focus, which is how the box
// moves from row to row.
void FrmProductPO::GridPOItemClick()
{
    platform::ListGrid &g = *m_gridItem;
    if (g.Rows() < 2 || g.Cols() < 2 || g.Row() < 1)
        return;
    // The cell is remembered because commitEdit may run after the grid's current cell has moved
    // elsewhere.
    m_editRow = g.Row();
    m_editCol = g.Col();
    if (m_editCol == ColSupplier || m_editCol == ColAmount || m_editCol == ColUnitPrice) {
        // Grid rows count the headings while model rows do not, so with one fixed row grid row 1
        // is model row 0. The rectangle is in viewport coordinates, which suit the box because the
        // viewport is its parent.
        const QRect cell = g.visualRect(g.model()->index(m_editRow - g.FixedRows(), m_editCol));
        // Leaves the cell's border visible: a cell of 100 by 20 gets a box of 95 by 15.
        m_txtEdit->setGeometry(cell.adjusted(2, 2, -3, -3));
        m_txtEdit->setAlignment(m_editCol == ColSupplier ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
        m_txtEdit->setText(g.TextMatrix(m_editRow, m_editCol));
        // The whole value selected, as every entry field reached without typing: a scan that lands
        // here replaces it and is refused, where after the caret "1.00" became "1.006948926797540",
        // a number like any other, and was saved.
        m_txtEdit->selectAll();
        m_txtEdit->show();
        m_txtEdit->raise();
        m_txtEdit->setFocus();
    } else if (m_editCol == ColPrintRow) {
        TogglePrintMark(g, m_editRow);
        ShowPOTotal();
    }
}

// Writes the box's text into the remembered cell and hides the box. With no box open there is
// nothing to store and the result is true.
bool FrmProductPO::commitEdit()
{
    // Hiding the box takes its focus, which sends FocusOut and calls this method again; the flag
    // stops that second pass from storing the value twice.
    if (m_committing || !m_txtEdit->isVisible())
        return true;
    m_committing = true;
    platform::ListGrid &g = *m_gridItem;
    QString refusal;
    try {
        // The grid may have been cleared or lost rows since the box opened, so the remembered cell
        // is checked before it is read.
        if (m_editRow > 0 && m_editRow < g.Rows() && m_editCol < g.Cols()) {
            const QString before = g.TextMatrix(m_editRow, m_editCol);
            const bool stored = CommitCell(g, m_editRow, m_editCol, m_txtEdit->text(), &refusal);
            // Only a value that changed makes the order edited: keys that were refused (a scan)
            // or left the value as it was made closing ask to save, and its 是, the default, saved
            // the order again under a new date and user.
            if (stored && g.TextMatrix(m_editRow, m_editCol) != before)
                m_state.edited = true;
            // The supplier does not enter into the total, so only amounts and prices recompute it.
            if (stored && m_editCol != ColSupplier)
                ShowPOTotal();
        }
    } catch (const std::exception &e) {
        m_txtEdit->hide();
        m_committing = false;
        ShowError(e);
        return true;
    }
    m_txtEdit->hide();
    m_committing = false;
    // Other refused typing just leaves the cell as it was; a scan there is said, once the editor
    // is gone, so the box takes no focus from it.
    if (refusal.isEmpty())
        return true;
    platform::msgBox(refusal, platform::Icon::Information);
    return false;
}

// A refused scan keeps its cell: it opens again with its value selected, for the next key or scan
// to replace, instead of walking on to the next row's.
void FrmProductPO::reopenRefusedCell()
{
    platform::ListGrid &g = *m_gridItem;
    if (m_editRow < 1 || m_editRow >= g.Rows())
        return;
    // The current cell is put back first, because GridPOItemClick opens whichever cell the grid
    // has current.
    g.SetRow(m_editRow);
    g.SetCol(m_editCol);
    GridPOItemClick();
}

void FrmProductPO::ShowPOTotal()
{
    const OrderTotal t = purchasing::ShowPOTotal(*m_gridItem);
    // When no total could be computed the label keeps its previous text.
    if (t.computed)
        m_labTip->setText(TotalLine(t));
}

// Removes the current item row after asking. A grid of fewer than three rows has at most one item
// under the heading, and that last item is not removed.
void FrmProductPO::DelItemRow()
{
    platform::ListGrid &g = *m_gridItem;
    if (g.Rows() < 3)
        return;
    // With the current row on the heading, the last item is taken instead; the question names the
    // row number, so the user sees which one will go.
    if (g.Row() == 0)
        g.SetRow(g.Rows() - 1);
    const int row = g.Row();
    if (platform::msgBox(GetText(1537) + QString::number(row) + GetText(1538), platform::Icon::Warning,
                         platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    m_txtEdit->hide();
    g.RemoveItem(row);
    ShowPOTotal();
}

void FrmProductPO::CopyGrid() { purchasing::CopyGrid(*m_gridItem, *m_gridP, Options().Dont_Print_Money); }

// Stores the money option, copies the order into m_gridP and previews that copy, leaving the grid
// on screen as it is. The option must be set before CopyGrid, which reads it from Options().
void FrmProductPO::Print()
{
    Options().Dont_Print_Money = m_dontPrintMoney->isChecked();
    try {
        SaveSetting(QStringLiteral("Dont_Print_Money"),
                    Options().Dont_Print_Money ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    CopyGrid();
    PrintRequest().Kind = QStringLiteral("PurchaseOrder");
    if (m_gridP->Rows() < 2 || m_gridP->Cols() < 5)
        return;
    {
        platform::BusyCursor busy;
        ShowStatus(GetText(5053), true);
        // The preview is called without a grid; the copy is handed over through the shared request
        // as a pointer, and the grid stays owned by this window.
        PrintRequest().Grid = m_gridP;
    }
    ShowPrintPreview(window());
    m_gridItem->SetRedraw(true);
    ShowStatus({});
}

void FrmProductPO::Export()
{
    if (m_gridItem->Rows() < 2 || m_gridItem->Cols() < 2)
        return;
    // Export uses the item grid itself rather than the print copy, so the option to leave out
    // money plays no part here.
    PrintRequest().Grid = m_gridItem;
    ExportGrid(this, *m_gridItem, PrintRequest().Title, 1, true);
}

// Handles the edit box's keys and both widgets' focus changes. Enter or an arrow commits, moves
// the grid's row and focuses the grid, whose FocusIn then opens the box in the new row of the same
// column.
bool FrmProductPO::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            platform::ListGrid &g = *m_gridItem;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                if (!commitEdit()) {
                    reopenRefusedCell();
                    return true;
                }
                // On the last row the row stays, so the same cell opens again.
                if (g.Row() < g.Rows() - 1)
                    g.SetRow(g.Row() + 1);
                g.setFocus();
                return true;
            case Qt::Key_Up:
                if (!commitEdit()) {
                    reopenRefusedCell();
                    return true;
                }
                // Row 0 is the heading, so moving up stops at row 1.
                if (g.Row() > 1)
                    g.SetRow(g.Row() - 1);
                g.setFocus();
                return true;
            case Qt::Key_Escape:
                // The value typed is taken before the window asks whether to save it.
                commitEdit();
                closeWindow();
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Covers leaving the box by mouse or Tab. The result is not used: a refused scan is
            // reported, but the cell is not reopened, since the user has already gone elsewhere.
            commitEdit();
        }
    } else if (watched == m_gridItem && event->type() == QEvent::FocusIn) {
        // Gaining the focus acts as a click on the current cell.
        QTimer::singleShot(0, this, [this] {
            if (m_gridItem->hasFocus())
                GridPOItemClick();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void FrmProductPO::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmProductPO::closeWindow() { CloseStockWindow(this); }

// Offers to save an edited order, then stores the generator's three choices. A failure to store
// them is shown but does not keep the window open.
void FrmProductPO::closeEvent(QCloseEvent *event)
{
    if (m_gridItem->Cols() > 5 && m_state.edited) {
        if (platform::msgBox(GetText(1544), platform::Icon::Question, platform::Buttons::YesNo) == platform::Answer::Yes)
            SavePO();
    }
    m_state.edited = false;
    // Written in the order kindDigit reads: amount, period, area, so choices 1, 3 and 2 give
    // "132". A list without a selection has index -1; max turns it into 0, because "-1" would take
    // two characters and shift the digits after it.
    Options().POKind = QString::number(std::max(0, m_cmbAmount->currentIndex()))
        + QString::number(std::max(0, m_cmbPeriod->currentIndex())) + QString::number(std::max(0, m_cmbArea->currentIndex()));
    try {
        SaveSetting(QStringLiteral("POKind"), Options().POKind);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    event->accept();
}
