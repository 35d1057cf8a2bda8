/*
 * Runs the ledger reports for a chosen period into one grid: an overview, a stock-take by category
 * and four claim lists. The six report buttons go through CmdQAllClick, which reads both dates,
 * rejects a reversed period and picks the report by button index. The stock-take first asks for a
 * category through the shared pop-up menu and shows a progress bar while it runs. Export works on
 * whatever the grid then holds and takes its title from the grid's Tag.
 */
#include "queries/ui/frm_q_all.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/pick_result.h"
#include "core/texts.h"
#include "core/ui/frm_pop_menu.h"
#include "core/ui/look.h"
#include "platform/clock.h"
#include "platform/date_edit.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/ui/query_window.h"
#include "core/print_request.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace queries;

namespace {

// In twips. It equals the 100 and 3125 used in showProgress, so the bar fills its frame exactly at
// the last row.
constexpr int ProgressWidth = 3225;
const QColor ButtonBack(224, 224, 224); // &H00E0E0E0&
// The hexadecimal form runs blue, green, red: C0 is the blue 192, and the two FF are green and
// red.
const QColor ProgressColour(255, 255, 192); // &H00C0FFFF&

} // namespace

FrmQAll::FrmQAll(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmQAll"));
    setWindowTitle(GetText(3101));

    // The order matters: the layout steps place widgets made by createControls, and the
    // connections below need the grid as well.
    createControls();
    layOutFrame();
    buildProgressAndGrid();
    connect(m_export, &QPushButton::clicked, this, &FrmQAll::CmdExportClick);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/chaxunbaobiao.html#46")); });
    connect(m_grid, &platform::ListGrid::DblClick, this, [this] { SortByHeader(*m_grid); });

    // The period follows the program's start date, falling back to the platform clock when that
    // date is not valid.
    const QDate today = AppState().StartDate.isValid() ? AppState().StartDate : platform::today();
    const Period period = DefaultLedgerPeriod(today);
    m_dates[0]->setDate(period.start);
    m_dates[1]->setDate(period.end);

    // Fills the menu that runStockTake pops up; the destructor unloads it. Both calls pass the
    // same caption for all categories.
    FillCategoryMenuAfter(AllCategoriesCaption());

    // The window sees every key first, so Esc closes it from any control.
    WatchKeys(this);
}

void FrmQAll::createControls()
{
    const QFont buttonFont = SongFont(10.5);
    const QFont frameFont = SongFont(10.5, true);

    // The index is also the report number given to CmdQAllClick, so buttons must not be reordered
    // here alone. Captions 5161 and 5154 appear twice because the two summary frames hold the same
    // pair.
    for (int i = 0; i < 6; ++i) {
        static const int captions[6] = {3105, 3106, 5161, 5154, 5161, 5154};
        m_cmd[size_t(i)] = new QPushButton(GetText(captions[i]), this);
        m_cmd[size_t(i)]->setObjectName(QStringLiteral("CmdQAll%1").arg(i));
        m_cmd[size_t(i)]->setFont(buttonFont);
        QPalette p = m_cmd[size_t(i)]->palette();
        p.setColor(QPalette::Button, ButtonBack);
        m_cmd[size_t(i)]->setPalette(p);
        connect(m_cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdQAllClick(i); });
    }
    m_help = new QPushButton(GetText(5012), this);
    m_help->setFixedWidth(Twips(375));
    m_export = new QPushButton(GetText(5017), this);
    m_export->setToolTip(QStringLiteral("导出为HTML格式文档"));
    m_export->setFont(buttonFont);

    for (int i = 0; i < 3; ++i) {
        m_frames[size_t(i)] = new QGroupBox(GetText(3102 + i), this);
        m_frames[size_t(i)]->setFont(frameFont);
    }
    // The ledger books no date, it only reads a period: its pickers take the period range, so
    // a ledger from 1601-01-01 can be asked for.
    for (int i = 0; i < 2; ++i) {
        m_dates[size_t(i)] = platform::MakeDateEdit(this, platform::DateKind::Period);
        m_dates[size_t(i)]->setFont(buttonFont);
    }
}

void FrmQAll::layOutFrame()
{
    const QFont buttonFont = SongFont(10.5);
    // Frame1: the two pickers above the overview and stock-take buttons, the two summary frames
    // beside them, export at the right end.
    auto *f1 = new QGridLayout(m_frames[0]);
    auto *lblStart = new QLabel(QStringLiteral("起始日期:"), m_frames[0]);
    auto *lblEnd = new QLabel(QStringLiteral("结束日期:"), m_frames[0]);
    lblStart->setFont(buttonFont);
    lblEnd->setFont(buttonFont);
    f1->addWidget(lblStart, 0, 0);
    f1->addWidget(m_dates[0], 0, 1, 1, 2);
    f1->addWidget(lblEnd, 1, 0);
    f1->addWidget(m_dates[1], 1, 1, 1, 2);
    f1->addWidget(m_cmd[0], 2, 0);
    f1->addWidget(m_cmd[1], 2, 1);
    f1->addWidget(m_help, 2, 2);
    // Pass 0 puts buttons 2 and 3 into frame 1, pass 1 puts 4 and 5 into frame 2. The frames then
    // sit side by side in columns 3 and 4 across all three rows, and the layouts reparent the
    // widgets from the window to their group boxes.
    for (int k = 0; k < 2; ++k) {
        auto *l = new QVBoxLayout(m_frames[size_t(k + 1)]);
        l->addWidget(m_cmd[size_t(2 + 2 * k)]);
        l->addWidget(m_cmd[size_t(3 + 2 * k)]);
        l->addStretch();
        f1->addWidget(m_frames[size_t(k + 1)], 0, 3 + k, 3, 1);
    }
    // The empty column 5 takes the spare width and pushes export to the right edge.
    f1->setColumnStretch(5, 1);
    f1->addWidget(m_export, 2, 6);
}

void FrmQAll::buildProgressAndGrid()
{
    m_picState = new QFrame(this);
    m_picState->setFrameShape(QFrame::Panel);
    m_picState->setFrameShadow(QFrame::Sunken);
    m_picState->setFixedSize(Twips(ProgressWidth), Twips(195));
    // The label is in no layout, so the width set on it is what draws the bar.
    m_lblState = new QLabel(m_picState);
    m_lblState->setAutoFillBackground(true);
    QPalette lp = m_lblState->palette();
    lp.setColor(QPalette::Window, ProgressColour);
    m_lblState->setPalette(lp);
    m_lblState->setGeometry(0, 0, Twips(100), Twips(195));
    // While hidden, the frame takes no room in the layout and the grid moves up.
    m_picState->hide();

    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frames[0]);
    layout->addWidget(m_picState);
    layout->addWidget(m_grid, 1);
}

FrmQAll::~FrmQAll() { UnloadPopMenu(); }

void FrmQAll::CmdQAllClick(int index)
{
    const Period period{m_dates[0]->date(), m_dates[1]->date()};
    // Equal dates pass and give a period of one day.
    if (period.start > period.end) {
        platform::msgBox(GetText(1807), platform::Icon::Warning);
        return;
    }
    try {
        switch (index) {
        case 0: {
            platform::BusyCursor busy;
            ShowOverview(*m_grid, period);
            break;
        }
        case 1: runStockTake(period); break;
        // Indexes 2 to 5 are cast straight to ClaimList, so its values must match the button
        // numbers.
        default: ShowClaimList(*m_grid, ClaimList(index), period); break;
        }
    } catch (const std::exception &e) {
        // An exception must not leave a slot into Qt's event loop. Redraw is switched on again in
        // case the run stopped while it was off.
        m_picState->hide();
        m_grid->SetRedraw(true);
        ShowError(e);
    }
}

void FrmQAll::runStockTake(const Period &period)
{
    // The result is shared, so it is cleared first; otherwise dismissing the menu would run the
    // stock-take with an earlier choice. An empty category afterwards means nothing was picked.
    PickResult().Category.clear();
    PopUpCategoryMenu(m_cmd[1], AllCategoriesCaption());
    const QString category = PickResult().Category;
    if (category.isEmpty())
        return;
    platform::BusyCursor busy;
    m_lblState->setFixedWidth(Twips(100));
    m_picState->show();
    // Hides the bar on a normal return and when ShowStockTake throws.
    struct Hide {
        QFrame *f;
        ~Hide() { f->hide(); }
    } hide{m_picState};
    ShowStockTake(*m_grid, category, period, [this](int row, int rows) { showProgress(row, rows); });
}

void FrmQAll::showProgress(int row, int rows)
{
    // Multiplying before dividing keeps the integer fraction: row 50 of 200 gives 100 + 781 = 881
    // twips. qMax prevents a division by zero for an empty list.
    const int width = Twips(100 + 3125 * row / qMax(rows, 1));
    // Many rows map to the same pixel width, and those calls skip the repaint.
    if (width == m_lblState->width())
        return;
    m_lblState->setFixedWidth(width);
    // Painted at once, because update() would wait for the event loop, which the running report
    // holds up.
    m_lblState->repaint();
}

void FrmQAll::CmdExportClick()
{
    if (!HasDataRow(*m_grid))
        return;
    PrintRequest().Grid = m_grid;
    PrintRequest().Title = m_grid->Tag();
    ExportGrid(this, *m_grid, m_grid->Tag(), ExportFirstColumn(*m_grid), true);
}

// When Esc has closed the window, the event counts as handled and the base filter is not asked.
bool FrmQAll::eventFilter(QObject *watched, QEvent *event)
{
    return EscClosesWindow(this, watched, event) || QWidget::eventFilter(watched, event);
}
