/*
 * Gathers lines of saved orders into a new list and stores it as a new order or appends it to an
 * existing one. A period option sets m_filter and fills table ①, a click there loads the order's
 * lines into table ②, and a double-click or the first button copies lines on to table ③. Appending
 * takes several steps held in m_merge: the button starts it, the next click in table ① picks the
 * target, and a confirmed answer leads to merge(). Both ways of saving end in showOutcome().
 */
#include "purchasing/ui/frm_product_po_rebuild.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/user_state.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "core/print_request.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace purchasing;

namespace {
const QString ItemLayout = QStringLiteral("FrmProductPORebuild_POItemList");
// Rows copied cell by cell have this width; columns the source lacks become blank cells.
constexpr int ItemCols = 13;

// A table counts as filled by its columns, not its rows, so the code relies on ResetGrid leaving
// fewer than six.
bool holdsLines(const platform::FlexGrid &g) { return g.Cols() >= 6; }
} // namespace

FrmProductPORebuild::FrmProductPORebuild(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(GetText(4101));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(13170), Twips(9000));
    // The grids must exist before layOut() and the connections below use them.
    for (auto &g : m_grid)
        g = new platform::ListGrid(this);

    const auto [frame, help, close] = createControls();
    layOut(frame, help, close);
    connect(m_grid[0], &platform::ListGrid::Click, this, &FrmProductPORebuild::GridShowClick);
    connect(m_grid[1], &platform::ListGrid::DblClick, this, &FrmProductPORebuild::CopyRow);
    connect(m_grid[2], &platform::ListGrid::DblClick, this, &FrmProductPORebuild::RemoveRow);

    for (auto *g : m_grid)
        ResetGrid(*g);
    // The saved option becomes an index into m_opt, so a value out of range is pulled in: 7
    // becomes 3 and -1 becomes 0.
    const int area = std::clamp(int(Options().ListPODateArea), 0, 3);
    // setChecked does not emit clicked, so the first listing has to be started by hand.
    m_opt[size_t(area)]->setChecked(true);
    OptRQClick(area);
}

// The period frame, help and close; the other controls are members.
std::array<QWidget *, 3> FrmProductPORebuild::createControls()
{
    auto *frame = new QGroupBox(GetText(1558), this);
    auto *opts = new QVBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
        // The captions are consecutive texts, 1559 to 1562, and the same index goes to
        // GetPOAgeFilter; keep both in step when adding a period.
        m_opt[size_t(i)] = new QRadioButton(GetText(1559 + i), frame);
        opts->addWidget(m_opt[size_t(i)]);
        connect(m_opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptRQClick(i); });
    }
    // The position decides what a button does in CmdSetClick: copy all, clear, save as new,
    // append.
    const int captions[4] = {4103, 4104, 4105, 4106};
    for (int i = 0; i < 4; ++i) {
        m_cmd[size_t(i)] = new QPushButton(GetText(captions[i]), this);
        m_cmd[size_t(i)]->setAutoDefault(false);
        connect(m_cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdSetClick(i); });
    }
    m_tip = new QLabel(GetText(4102), this);
    m_tip->setWordWrap(true);
    auto *help = new QPushButton(GetText(5012), this);
    auto *close = new QPushButton(GetText(5011), this);
    help->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/caigoudingdan.html#354")); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return {frame, help, close};
}

void FrmProductPORebuild::layOut(QWidget *frame, QWidget *help, QWidget *close)
{
    // The options, tip and first buttons at the top left, table ① beside them; tables ② and ③
    // across; save and merge bottom left, help and close bottom right; each table's digit at the
    // right edge.
    auto *left = new QVBoxLayout;
    left->addWidget(frame);
    left->addWidget(m_tip);
    left->addWidget(m_cmd[0]);
    left->addWidget(m_cmd[1]);
    left->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addWidget(m_grid[0], 0, 1);
    // Tables ② and ③ span the first two columns, which leaves the third free for the digits.
    layout->addWidget(m_grid[1], 1, 0, 1, 2);
    layout->addWidget(m_grid[2], 2, 0, 1, 2);
    const QString digits[3] = {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③")};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(digits[i], this);
        l->setFont(SongFont(18, true));
        layout->addWidget(l, i, 2, Qt::AlignTop);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_cmd[2]);
    bottom->addWidget(m_cmd[3]);
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(close);
    layout->addLayout(bottom, 3, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    // Spare height is shared 2 : 3 : 3 among the tables; the button row takes none.
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 3);
}

void FrmProductPORebuild::OptRQClick(int index)
{
    try {
        // If this fails, the old filter and both tables stay as they were.
        m_filter = GetPOAgeFilter(index, QStringLiteral("Where"));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    // The lines shown belong to an order picked under the earlier period, which the new list may
    // not contain.
    ResetGrid(*m_grid[1]);
    RefreshShow();
}

void FrmProductPORebuild::RefreshShow()
{
    PrintRequest().PONumber.clear();
    // Uses the filter kept from the last option, so a refresh after saving stays in the chosen
    // period.
    RunBusy([this] { FillSavedOrders(*m_grid[0], m_filter); });
}

void FrmProductPORebuild::GridShowClick()
{
    platform::ListGrid &g = *m_grid[0];
    // Row 0 is the heading, so a usable click needs at least two rows and a current row of 1 or
    // more.
    if (g.Cols() < 2 || g.Rows() < 2 || g.Row() < 1)
        return;
    // While a merge waits for its target, a click picks an order instead of opening it, so table ②
    // and m_poid stay unchanged.
    if (m_merge.MergeStep() == 1) {
        const int r = g.Row();
        // Approval is read from the displayed text of column 5, so the list must be filled with
        // the same text 1564.
        switch (m_merge.PickTarget(g.TextMatrix(r, 5) == GetText(1564))) {
        case MergeSteps::Pick::Approved:
            platform::msgBox(GetText(4114), platform::Icon::Critical);
            return;
        case MergeSteps::Pick::Ask: {
            const bool yes = platform::msgBox(GetText(4110) + g.TextMatrix(r, 1) + QStringLiteral("\r\n\r\n") + GetText(4111),
                                              platform::Icon::Information, platform::Buttons::YesNo)
                == platform::Answer::Yes;
            // Confirm is told of a No as well, so that m_merge can settle its step; only a true
            // result goes on to the save.
            if (m_merge.Confirm(yes, *m_grid[2]))
                merge();
            return;
        }
        case MergeSteps::Pick::NotPicking:
            break;
        }
    }
    m_poid = qint32(NumericValue(g.TextMatrix(g.Row(), 0)));
    RunBusy([this] { FillOrderItems(*m_grid[1], m_poid, ItemList::Regrouping); });
}

void FrmProductPORebuild::CopyRow()
{
    platform::ListGrid &from = *m_grid[1];
    platform::ListGrid &to = *m_grid[2];
    if (!holdsLines(from) || from.Row() < 1)
        return;
    QStringList cells;
    for (int c = 0; c < ItemCols; ++c)
        cells << (c < from.Cols() ? from.TextMatrix(from.Row(), c) : QString());
    // The first line copied also builds the heading row from table ②. With a source of 9 columns,
    // headings 9 to 12 stay blank.
    if (!holdsLines(to)) {
        to.SetRows(1);
        to.SetCols(ItemCols);
        for (int c = 0; c < ItemCols; ++c)
            to.SetTextMatrix(0, c, c < from.Cols() ? from.TextMatrix(0, c) : QString());
    }
    // Tabs separate the cells, so no cell may contain one. Nothing here looks for duplicates:
    // copying a line twice gives two rows.
    to.AddItem(cells.join(QLatin1Char('\t')));
    SetGridShow(ItemLayout, to);
}

void FrmProductPORebuild::RemoveRow()
{
    platform::ListGrid &g = *m_grid[2];
    if (!holdsLines(g))
        return;
    // With three rows, the heading and two lines, the current line goes. With two, the whole table
    // is reset, so holdsLines() turns false and the next copy builds a new heading.
    if (g.Rows() > 2 && g.Row() >= 1)
        g.RemoveItem(g.Row());
    else if (g.Rows() <= 2)
        ResetGrid(g);
}

void FrmProductPORebuild::CmdSetClick(int index)
{
    // Pressing any of the four buttons abandons a merge that is waiting for its target; the append
    // button then starts afresh.
    m_merge.Reset();
    platform::ListGrid &from = *m_grid[1];
    platform::ListGrid &to = *m_grid[2];
    switch (index) {
    case 0:
        if (!holdsLines(from))
            return;
        if (holdsLines(to)) {
            platform::RedrawOff off(to);
            for (int r = 1; r < from.Rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < ItemCols; ++c)
                    cells << (c < from.Cols() ? from.TextMatrix(r, c) : QString());
                // Inserting at r puts the order above the lines already there and keeps its
                // sequence: X, Y copied onto A, B gives X, Y, A, B.
                to.AddItem(cells.join(QLatin1Char('\t')), r);
            }
        } else {
            CloneGrid(from, to);
        }
        SetGridShow(ItemLayout, to);
        break;
    case 1:
        ResetGrid(to);
        break;
    case 2:
        SaveAsNewPO();
        break;
    case 3:
        AddToOldPO();
        break;
    default:
        break;
    }
}

void FrmProductPORebuild::SaveAsNewPO()
{
    SaveOutcome out;
    // On a false return table ③ is kept, so the user can try again.
    if (!RunBusy([&] { out = purchasing::SaveAsNewPO(*m_grid[2], CurrentUser().UserID); }))
        return;
    // Table ③ is emptied only after a save, because showOutcome() reads it to word a refusal.
    if (out.kind == SaveOutcome::Saved) {
        m_poid = out.poid;
        ResetGrid(*m_grid[2]);
    }
    showOutcome(out);
}

void FrmProductPORebuild::AddToOldPO()
{
    // Start judges table ③; only when it agrees is the user asked to click a target in table ①.
    if (m_merge.Start(*m_grid[2]))
        platform::msgBox(GetText(4109));
}

void FrmProductPORebuild::merge()
{
    platform::ListGrid &g = *m_grid[0];
    // The target comes from the clicked row, not from m_poid, which still holds the order opened
    // or saved before.
    const qint32 target = qint32(NumericValue(g.TextMatrix(g.Row(), 0)));
    SaveOutcome out;
    if (!RunBusy([&] { out = purchasing::AddToOldPO(*m_grid[2], target, CurrentUser().UserID); }))
        return;
    if (out.kind == SaveOutcome::Saved) {
        m_poid = target;
        ResetGrid(*m_grid[2]);
        // Table ② may show the target as it was before the append.
        ResetGrid(*m_grid[1]);
    }
    showOutcome(out);
}

void FrmProductPORebuild::showOutcome(const SaveOutcome &out)
{
    // The list is refreshed before the message, so the result is already visible behind it. An
    // outcome that is not saved and has no refusal text is passed over silently.
    if (out.kind == SaveOutcome::Saved) {
        RefreshShow();
        platform::msgBox(GetText(1530));
    } else if (const QString refusal = RefusalText(out, *m_grid[2], 4114); !refusal.isEmpty()) {
        platform::msgBox(refusal, platform::Icon::Critical);
    }
}
