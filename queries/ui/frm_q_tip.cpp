/*
 * Shows four stock alert lists in tabs: expired, about to expire, low and high stock. Nothing is
 * loaded in the constructor; showEvent starts a one-shot timer whose timeout runs ShowGrid. That
 * fills tabs 0 and 1 from statements and tabs 2 and 3 through showLevelTab, puts row counts in the
 * captions and raises AppState().AlertsExist when a tab has rows.
 */
#include "queries/ui/frm_q_tip.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "queries/stock_query.h"
#include "core/grid_layouts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace queries;

FrmQTip::FrmQTip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQTip"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(GetText(2101));
    setFixedSize(Twips(11295), Twips(7755));
    const QFont font = SongFont(10.5);

    m_tab = new QTabWidget(this);
    m_tab->setFont(font);
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QWidget(m_tab); // picOptions(i)
        auto *l = new QVBoxLayout(panel);
        l->setContentsMargins(2, 2, 2, 2);
        m_grids[size_t(i)] = new platform::ListGrid(panel);
        m_grids[size_t(i)]->setObjectName(QStringLiteral("GridShow%1").arg(i));
        l->addWidget(m_grids[size_t(i)]);
        m_tab->addTab(panel, GetText(2102 + i));
        // A double-click anywhere on a list closes the window; the lists are not sorted.
        connect(m_grids[size_t(i)], &platform::ListGrid::DblClick, this, &QDialog::close);
    }
    m_cheTip = new QCheckBox(GetText(2106), this);
    m_cheTip->setFont(font);
    m_close = new QPushButton(GetText(5011), this);
    m_close->setDefault(true);
    m_help = new QPushButton(GetText(5012), this);
    m_help->setFixedWidth(Twips(375));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_cheTip, 1);
    bottom->addWidget(m_help);
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tab, 1);
    layout->addLayout(bottom);

    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/chaxunbaobiao.html#47")); });
    connect(m_cheTip, &QCheckBox::clicked, this, [](bool on) {
        Options().TipWhenLogin = on;
        SaveSetting(QStringLiteral("TipWhenLogin"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });

    // The timeout comes only once control is back in the event loop, so showEvent can finish
    // before the queries start.
    m_load.setSingleShot(true);
    m_load.setInterval(1);
    connect(&m_load, &QTimer::timeout, this, &FrmQTip::ShowGrid);
}

FrmQTip::~FrmQTip() = default;

// Clearing the flag keeps later show events from starting the timer; stopping it cancels a load
// already on its way.
void FrmQTip::disableLoadTimer()
{
    m_loadPending = false;
    m_load.stop();
}

void FrmQTip::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, but the timer starts only until ShowGrid or
    // disableLoadTimer has cleared the flag.
    if (m_loadPending)
        m_load.start();
}

void FrmQTip::centre()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // The frame size includes the title bar and borders. With an available area starting at x =
    // 1920 and 1920 wide, a 900 wide window goes to 1920 + 510 = 2430.
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void FrmQTip::ShowGrid()
{
    disableLoadTimer();
    // Reset before loading, because the tabs only ever raise it.
    AppState().AlertsExist = false;
    // This does not emit clicked, so showing the stored choice does not save it again.
    m_cheTip->setChecked(Options().TipWhenLogin);
    centre();
    const QDate s = AppState().StartDate;
    // The array index is the tab number. Both lists are always detail lists, whatever kind the
    // stock window has stored.
    const StockStatement lists[2] = {StockListStatement(StockKind::Detail, ExpiredCondition(s)),
                                     StockListStatement(StockKind::Detail, ExpiringCondition(s, Options().Days2Exp))};
    try {
        platform::BusyCursor busy;
        ShowStatus(GetText(5071), true);
        for (int tab = 0; tab < 2; ++tab) {
            platform::ListGrid &grid = *m_grids[size_t(tab)];
            platform::RedrawOff redraw(grid);
            Recordset &rs = OpenRecordset(lists[tab].sql, lists[tab].params);
            BindGrid(grid, rs);
            // Closed only after BindGrid has used the recordset.
            rs.Close();
            SetGridShow(StockLayoutKey(StockKind::Detail), grid);
            // Row 0 is the header, so a grid of 4 rows gives the caption suffix (3).
            const int rows = grid.Rows() - 1;
            m_tab->setTabText(tab, GetText(2102 + tab) + QStringLiteral("(%1)").arg(rows));
            if (rows > 0)
                AppState().AlertsExist = true;
        }
    } catch (const std::exception &e) {
        // A failure in either list ends the load, and the two level tabs are not filled.
        ShowError(e);
        return;
    }
    showLevelTab(2);
    showLevelTab(3);
    ShowStatus(QString());
}

// Has its own try block, so a failure on tab 2 is reported and tab 3 is still loaded. After a
// failure the caption follows whatever the grid then holds.
void FrmQTip::showLevelTab(int tab)
{
    platform::ListGrid &grid = *m_grids[size_t(tab)];
    try {
        platform::BusyCursor busy;
        ShowStatus(GetText(5071), true);
        ShowStockLevel(grid, tab == 2 ? StockLevel::Low : StockLevel::High);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    ShowStatus(QString());
    // An emptied list leaves the blank one-column grid: it counts as nothing to show.
    const bool rows = grid.Cols() >= 4 && grid.Rows() >= 2;
    if (rows)
        AppState().AlertsExist = true;
    // The row count is used only when the grid has passed the column test; a blank grid shows (0)
    // whatever its number of rows.
    m_tab->setTabText(tab, GetText(2102 + tab) + (rows ? QStringLiteral("(%1)").arg(grid.Rows() - 1)
                                                        : QStringLiteral("(0)")));
}
