/*
 * Builds the controls of the movement queries and ties the period presets to the two date pickers.
 * A derived window constructs the frame, hands its own frames to SetQueryArea and calls FinishLoad
 * last; that selects the stored preset, whose toggled signal fills the pickers. Period hands the
 * resulting choice to the window, and RunList fills the grid and the result line. Print and export
 * both pass through readyForOutput, which puts the title and the grid into the shared print
 * request.
 */
#include "queries/ui/movement_frame.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "platform/dialogs.h"
#include "platform/date_edit.h"
#include "platform/list_grid.h"
#include "queries/ledger.h"
#include "core/ui/query_window.h"
#include "core/print_request.h"
#include "reports/ui/frm_print.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace queries;

namespace {

// In twips; SetQueryArea converts it.
constexpr int QueryAreaHeight = 3375;

// Keys that move through the window rather than edit a picker.
bool movesOn(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt: return true;
    default: return false;
    }
}

} // namespace

// Only the grid enters the layout here. The result line and its buttons have no place until
// SetQueryArea runs, nor has the period panel until the derived window places it.
MovementFrame::MovementFrame(const QString &name, int caption, QString helpTopic, QWidget *parent)
    : QWidget(parent), m_helpTopic(std::move(helpTopic))
{
    setObjectName(name);
    setWindowTitle(GetText(caption));
    setFont(SongFont(9));

    m_periodPanel = new QWidget(this);
    auto *period = new QGridLayout(m_periodPanel);
    period->setContentsMargins(0, 0, 0, 0);
    // The index ties three things together: the text number, the place and the PeriodPreset value
    // that Period casts it to. Button 3 takes text 5083 and lands in row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        auto *opt = new QRadioButton(GetText(5080 + i), m_periodPanel);
        opt->setObjectName(QStringLiteral("OptRQ%1").arg(i));
        m_optRQ[size_t(i)] = opt;
        // Three columns of two: this month above last month, this year above last year, unlimited
        // above custom.
        period->addWidget(opt, i % 2, i / 2);
        // A change of preset toggles two buttons, the old one off and the new one on; reacting to
        // the second alone computes the dates once.
        connect(opt, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                setPeriodDates();
        });
    }
    for (int i = 0; i < 2; ++i) {
        QDateEdit *dtp = platform::MakeDateEdit(m_periodPanel, platform::DateKind::Period);
        dtp->setObjectName(QStringLiteral("DTPrq%1").arg(i));
        m_dtp[size_t(i)] = dtp;
        period->addWidget(new QLabel(StripTitleSpaces(GetText(5086 + i)) + QLatin1Char(':'), m_periodPanel), 2 + i, 0);
        period->addWidget(dtp, 2 + i, 1, 1, 2);
    }

    m_labTip = new QLabel(this);
    m_labTip->setObjectName(QStringLiteral("LabTip"));
    m_help = new QPushButton(GetText(5012), this);
    m_help->setFixedWidth(Twips(375));
    m_print = new QPushButton(GetText(5074), this);
    m_export = new QPushButton(GetText(5075), this);
    m_export->setToolTip(QStringLiteral("导出为HTML格式文档"));
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(AppState().HelpFile + m_helpTopic); });
    connect(m_print, &QPushButton::clicked, this, &MovementFrame::CmdPrintClick);
    connect(m_export, &QPushButton::clicked, this, &MovementFrame::CmdExportClick);

    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));
    connect(m_grid, &platform::ListGrid::DblClick, this, [this] { SortByHeader(*m_grid); });

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_grid, 1);
}

void MovementFrame::SetQueryArea(QLayout *frames)
{
    auto *picCmd = new QWidget(this);
    picCmd->setObjectName(QStringLiteral("PicCmd"));
    picCmd->setFixedHeight(Twips(QueryAreaHeight));
    auto *area = new QVBoxLayout(picCmd);
    area->setContentsMargins(0, 0, 0, 0);
    area->addLayout(frames, 1);

    auto *frame4 = new QFrame(picCmd);
    frame4->setFrameShape(QFrame::StyledPanel);
    auto *line = new QHBoxLayout(frame4);
    line->setContentsMargins(6, 2, 6, 2);
    line->addWidget(m_labTip, 1);
    line->addWidget(m_help);
    line->addWidget(m_print);
    line->addWidget(m_export);
    area->addWidget(frame4);
    // Index 0 puts the area above the grid, which the constructor has already added.
    m_layout->insertWidget(0, picCmd);
}

// Must follow the creation of all controls, because WatchKeys reaches only the children that exist
// when it is called.
void MovementFrame::FinishLoad()
{
    // Clamping keeps a stored number outside the presets from indexing past the array: 9 selects
    // button 5, -1 selects button 0. Checking the button also fills the pickers.
    m_optRQ[size_t(qBound(0, int(Options().QueryDefaultDate), 5))]->setChecked(true);
    // The window sees every key first: Esc closes it from any control, a key in a picker makes the
    // period custom.
    WatchKeys(this);
}

PeriodChoice MovementFrame::Period() const
{
    // With no button checked, the preset keeps the default of PeriodChoice. The dates are read
    // from the pickers whatever the preset.
    PeriodChoice p;
    for (int i = 0; i < 6; ++i)
        if (m_optRQ[size_t(i)]->isChecked()) {
            p.preset = PeriodPreset(i);
            break;
        }
    p.start = m_dtp[0]->date();
    p.end = m_dtp[1]->date();
    return p;
}

void MovementFrame::setPeriodDates()
{
    // The new button already counts as checked when its toggled signal arrives, so Period sees the
    // new preset. The pickers' present dates go in as well.
    const PeriodDates d =
        SetPeriodDates(Period().preset, Options().FinancialDay, AppState().StartDate, {m_dtp[0]->date(), m_dtp[1]->date()});
    m_dtp[0]->setDate(d.Start);
    m_dtp[1]->setDate(d.End);
}

void MovementFrame::RefusePeriod() { platform::msgBox(GetText(1807), platform::Icon::Warning); }

bool MovementFrame::RunList(const PreparedList &list)
{
    platform::BusyCursor busy;
    ShowStatus(GetText(5071), true);
    try {
        // The qualifier is needed: a plain RunList would find this member function first.
        const ListRun run = queries::RunList(*m_grid, list);
        m_labTip->setText(run.resultLine);
    } catch (const std::exception &e) {
        // A run that threw may have left redrawing off, so it is switched on before the error box
        // appears. The result line keeps its earlier text.
        m_grid->SetRedraw(true);
        ShowError(e);
        return false;
    }
    ShowStatus(QString());
    return true;
}

// Print and export need a listed data row (not the blank grid of a window that has listed
// nothing yet); both carry the output title from now until the next run.
bool MovementFrame::readyForOutput()
{
    if (!HasDataRow(*m_grid))
        return false;
    // Stored in the shared request, from which CmdExportClick reads it back right after this call.
    PrintRequest().Title = OutputTitle(PrintRequest().Title);
    PrintRequest().Grid = m_grid;
    return true;
}

void MovementFrame::CmdExportClick()
{
    if (readyForOutput())
        ExportGrid(this, *m_grid, PrintRequest().Title, 1, true);
}

void MovementFrame::CmdPrintClick()
{
    if (!readyForOutput())
        return;
    ShowStatus(GetText(5053), true);
    ShowPrintPreview(window());
    ShowStatus(QString());
}

bool MovementFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Tab, Shift and the like are left out so that merely passing through a picker keeps the
    // chosen preset.
    const bool press = event->type() == QEvent::MouseButtonPress
                       || (event->type() == QEvent::KeyPress && !movesOn(static_cast<QKeyEvent *>(event)));
    // Once custom is selected, nothing is selected again, so further clicks and keys leave the
    // dates already picked alone. The ancestor test is needed because a press can land on a child
    // of the date edit, such as its text field.
    if (press && !m_optRQ[5]->isChecked()) {
        for (QDateEdit *dtp : m_dtp)
            if (watched == dtp || (watched->isWidgetType() && dtp->isAncestorOf(static_cast<QWidget *>(watched)))) {
                // Selecting custom sets both pickers to the start-up date before the click or key
                // acts, so what the user then picks stays.
                m_optRQ[5]->setChecked(true);
                break;
            }
    }
    return EscClosesWindow(this, watched, event) || QWidget::eventFilter(watched, event);
}
