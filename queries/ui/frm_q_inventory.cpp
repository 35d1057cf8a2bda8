/*
 * Shows stock lists in one grid, chosen by six quick buttons or three type-ahead boxes. Each
 * choice sets PrintRequest().Title and then runs DoQuery for a prepared statement or showLevel for
 * the two stock-level lists; both build the result line from that title, so it must be set first.
 * The detail or summary kind is read from Options().INV_QKind, which the radio buttons write, not
 * from the buttons themselves. Print and export work on whatever the grid holds at that moment.
 */
#include "queries/ui/frm_q_inventory.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/pick_result.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_pop_menu.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/ui/query_window.h"
#include "core/print_request.h"
#include "reports/ui/frm_print.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace queries;

namespace {

const QColor Red(255, 0, 0);  // &H000000FF
const QColor Blue(0, 0, 255); // &H00FF0000

// Indexed by box number: the order must match the labels and names in buildQueryFrames and the
// indexes used by the Cmb getters.
const std::array<StockFilter, 3> Filters{StockFilter::Product, StockFilter::Supplier, StockFilter::Manufacturer};

// Titles, expiry conditions and row marks all take their date from here, so they agree within one
// run.
QDate Today() { return AppState().StartDate; }
// Read afresh at each query, so a changed option counts from the next list on.
StockKind CurrentKind() { return StockKindOf(Options().INV_QKind); }

} // namespace

// The frames must exist before buildQueryFrames fills them, and buildResultBar must run before the
// connects, which need its three buttons.
FrmQInventory::FrmQInventory(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmQInventory"));
    setWindowTitle(GetText(5156));
    const QFont font = SongFont(10.5);

    for (int i = 0; i < 3; ++i) {
        m_frames[size_t(i)] = new QGroupBox(GetText(1701 + i), this);
        m_frames[size_t(i)]->setFont(font);
    }
    buildQueryFrames();
    QFrame *frame4 = buildResultBar();
    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));

    auto *top = new QHBoxLayout;
    for (QGroupBox *f : m_frames)
        top->addWidget(f);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame4);
    layout->addWidget(m_grid, 1);

    connect(m_print, &QPushButton::clicked, this, &FrmQInventory::CmdPrintClick);
    connect(m_export, &QPushButton::clicked, this, &FrmQInventory::CmdExportClick);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/chaxunbaobiao.html#41")); });
    connect(m_grid, &platform::ListGrid::DblClick, this, [this] { SortByHeader(*m_grid); });

    // setChecked emits no clicked signal, so restoring the stored kind does not run OptKindClick
    // and saves nothing.
    m_kind[CurrentKind() == StockKind::Summary ? 1 : 0]->setChecked(true);
    FillCategoryMenu();
    WatchKeys(this);
}

void FrmQInventory::buildQueryFrames()
{
    // Frame3: the list kind.
    auto *kindLayout = new QVBoxLayout(m_frames[0]);
    for (int i = 0; i < 2; ++i) {
        m_kind[size_t(i)] = new QRadioButton(GetText(5094 + i), m_frames[0]);
        m_kind[size_t(i)]->setObjectName(QStringLiteral("OptKind%1").arg(i));
        kindLayout->addWidget(m_kind[size_t(i)]);
        connect(m_kind[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptKindClick(i); });
    }
    // Frame1: the quick queries in two rows of three, 0 2 4 above 1 3 5.
    auto *fastLayout = new QGridLayout(m_frames[1]);
    for (int i = 0; i < 6; ++i) {
        m_fast[size_t(i)] = new QPushButton(GetText(1704 + i), m_frames[1]);
        m_fast[size_t(i)]->setObjectName(QStringLiteral("CmdQFast%1").arg(i));
        // The remainder gives the row and the quotient the column: button 3 goes to row 1, column
        // 1, under button 2.
        fastLayout->addWidget(m_fast[size_t(i)], i % 2, i / 2);
        connect(m_fast[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdQFastClick(i); });
    }
    // Frame2: the three type-ahead boxes.
    auto *filterLayout = new QGridLayout(m_frames[2]);
    static const int labels[3] = {6003, 6024, 6006};
    static const char *const names[3] = {"CmbProduct", "CmbSupplier", "CmbManufacturer"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(GetText(labels[i]) + QLatin1Char(':'), m_frames[2]);
        // Filled at the first drop-down, the typed text kept.
        m_combo[size_t(i)] = new LazyCombo(FilterListStatement(Filters[size_t(i)]), m_frames[2], true);
        m_combo[size_t(i)]->setObjectName(QLatin1String(names[i]));
        m_combo[size_t(i)]->setMinimumWidth(Twips(2500));
        filterLayout->addWidget(label, i, 0);
        filterLayout->addWidget(m_combo[size_t(i)], i, 1);
        connect(m_combo[size_t(i)], &QComboBox::editTextChanged, this, [this, i] { filterChanged(i); });
    }
}

QFrame *FrmQInventory::buildResultBar()
{
    const QFont font = SongFont(10.5);
    // Frame4: the result line and the three buttons.
    auto *frame4 = new QFrame(this);
    frame4->setFrameShape(QFrame::StyledPanel);
    m_labTip = new QLabel(frame4);
    m_labTip->setObjectName(QStringLiteral("LabTip"));
    m_labTip->setFont(font);
    m_help = new QPushButton(GetText(5012), frame4);
    m_help->setFixedWidth(Twips(375));
    m_print = new QPushButton(GetText(5074), frame4);
    m_export = new QPushButton(GetText(5075), frame4);
    m_export->setToolTip(QStringLiteral("导出为HTML格式文档"));
    auto *f4 = new QHBoxLayout(frame4);
    f4->addWidget(m_labTip, 1);
    f4->addWidget(m_help);
    f4->addWidget(m_print);
    f4->addWidget(m_export);
    return frame4;
}

FrmQInventory::~FrmQInventory() { UnloadPopMenu(); }

// Only stores the choice. The list on screen stays as it is until the next query.
void FrmQInventory::OptKindClick(int index)
{
    Options().INV_QKind = QString::number(index);
    SaveSetting(QStringLiteral("INV_QKind"), Options().INV_QKind);
}

// The default of -1 matches no box, so all three are emptied.
void FrmQInventory::clearFilters(int except)
{
    for (int i = 0; i < 3; ++i)
        if (i != except) {
            // setEditText would otherwise emit editTextChanged and call back into filterChanged
            // while another query is being set up.
            const QSignalBlocker block(m_combo[size_t(i)]);
            m_combo[size_t(i)]->setEditText(QString());
        }
}

void FrmQInventory::CmdQFastClick(int index)
{
    // Quick queries do not use the boxes, so leftover text would wrongly suggest a filter on the
    // new list.
    clearFilters();
    const StockKind kind = CurrentKind();
    const QDate s = Today();
    switch (index) {
    case 0:
        PrintRequest().Title = StockTitle(1715, s);
        DoQuery(StockListStatement(kind));
        break;
    case 1: {
        // Emptied first, so that a menu closed without a choice cannot pass off the previous pick
        // as a new one. The result is read straight after the call, which relies on the call
        // returning only once the menu is done.
        PickResult().Category.clear();
        PopUpCategoryMenu(m_fast[1]);
        const QString category = PickResult().Category;
        // Without a category the title and the grid stay as they were; only the filter boxes have
        // been cleared.
        if (category.isEmpty())
            return;
        PrintRequest().Title = CategoryTitle(category, s);
        DoQuery(StockListStatement(kind, CategoryCondition(), {category}));
        break;
    }
    case 2:
        PrintRequest().Title = StockTitle(1716, s);
        DoQuery(StockListStatement(kind, ExpiringCondition(s, Options().Days2Exp)));
        break;
    case 3:
        PrintRequest().Title = StockTitle(1717, s);
        DoQuery(StockListStatement(kind, ExpiredCondition(s)));
        break;
    case 4:
        PrintRequest().Title = StockTitle(1718, s);
        // The level lists take no statement and ignore the detail or summary kind.
        QInventoryUnderMin();
        break;
    case 5:
        PrintRequest().Title = StockTitle(1719, s);
        QInventoryOverMax();
        break;
    default: break;
    }
}

// RunStockList fills the grid and returns one expiry mark per data row plus a total. The total
// goes both to the print request and into the result line.
void FrmQInventory::DoQuery(const StockStatement &statement)
{
    try {
        platform::BusyCursor busy;
        ShowStatus(GetText(5071), true);
        // Both guards last to the end of the try block, so the rows are coloured while redraw is
        // off. If something throws, they are undone before ShowError runs.
        platform::RedrawOff redraw(*m_grid);
        const StockKind kind = CurrentKind();
        const StockRun run = RunStockList(*m_grid, kind, statement, Today(), Options().Days2Exp);
        PrintRequest().Kind = QStringLiteral("ProductInventory");
        for (int r = 0; r < run.marks.size(); ++r) {
            // Grid row 0 is the header, so mark 0 colours row 1. Expired rows turn red, rows with
            // another mark blue.
            if (run.marks[r] != Expiry::None)
                m_grid->SetRowForeColor(r + 1, run.marks[r] == Expiry::Expired ? Red : Blue);
        }
        PrintRequest().Total = run.total;
        m_labTip->setText(StockResultLine(PrintRequest().Title, int(run.marks.size()), run.total));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    ShowStatus(QString());
}

void FrmQInventory::showLevel(StockLevel level)
{
    // Declared outside the try block because the message and the result line are handled after the
    // busy cursor is gone.
    LevelResult result;
    try {
        platform::BusyCursor busy;
        ShowStatus(GetText(5071), true);
        result = ShowStockLevel(*m_grid, level);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    ShowStatus(QString());
    // The old result line is removed here, since it would describe a list that is no longer the
    // one asked for.
    if (result == LevelResult::NothingLeft) {
        m_labTip->clear();
        platform::msgBox(GetText(level == StockLevel::Low ? 1722 : 1723), platform::Icon::Information);
        return;
    }
    // The header row is not counted: a grid of 6 rows reports 5.
    m_labTip->setText(StockLevelResultLine(PrintRequest().Title, m_grid->Rows() - 1));
}

// Runs at every change of a box's text, typed or picked. Blank text is ignored, so emptying a box
// leaves the last list standing.
void FrmQInventory::filterChanged(int box)
{
    const QString typed = m_combo[size_t(box)]->currentText();
    if (typed.trimmed().isEmpty())
        return;
    // Only one filter applies at a time, so the other two boxes are emptied while this one keeps
    // its text.
    clearFilters(box);
    StockStatement statement;
    // Caught here because an exception must not leave a slot into Qt's event loop. The title is
    // set only after this succeeds, so a failure leaves it untouched.
    try {
        statement = ChooseFilterStatement(CurrentKind(), Filters[size_t(box)], typed);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    PrintRequest().Title = StockTitle(1724, Today());
    DoQuery(statement);
}

bool FrmQInventory::takeGridForOutput()
{
    // One row is just the header, and one column holds no list, so there is nothing to give out.
    if (m_grid->Rows() < 2 || m_grid->Cols() < 2)
        return false;
    PrintRequest().Grid = m_grid;
    // The custom title overwrites the one set by the last query and stays in the print request
    // until another query sets its own.
    if (!Options().TitleDefaultInv)
        PrintRequest().Title = Options().CustomTitleInv;
    return true;
}

// A stock-level list has no hidden key column: it is written from column 0.
void FrmQInventory::exportGrid()
{
    ExportGrid(this, *m_grid, PrintRequest().Title, m_grid->Cols() == 9 ? 0 : 1, true);
}

void FrmQInventory::CmdExportClick()
{
    if (takeGridForOutput())
        exportGrid();
}

void FrmQInventory::CmdPrintClick()
{
    if (!takeGridForOutput())
        return;
    // Nine columns mark a stock-level list, which is exported instead of previewed. The guard and
    // title step has already run, so exportGrid is called directly rather than through
    // CmdExportClick.
    if (m_grid->Cols() == 9) {
        exportGrid();
        return;
    }
    {
        // The inner block ends the busy cursor before the preview opens.
        platform::BusyCursor busy;
        ShowStatus(GetText(5053), true);
    }
    ShowPrintPreview(window());
    ShowStatus(QString());
}

// Once EscClosesWindow has handled the event, true stops it from going any further.
bool FrmQInventory::eventFilter(QObject *watched, QEvent *event)
{
    return EscClosesWindow(this, watched, event) || QWidget::eventFilter(watched, event);
}
