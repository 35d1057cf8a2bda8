/*
 * Runs the add and edit window for one reference list; the ReferenceList passed in decides
 * captions, number of fields, grid layout and whether an export button exists. RefreshShow fills
 * the grid for the search text, empties the fields and returns to add mode. A click on a row loads
 * it into the fields, notes its number in m_editId and switches to edit mode, so that Save updates
 * instead of adding. After a successful Save or Delete the window goes back through RefreshShow.
 * When a caller opened the list to pick from, a double-click hands the row back and closes it.
 */
#include "catalogue/ui/frm_set_list.h"

#include "catalogue/master_data.h"
#include "core/pinyin.h"
#include "catalogue/reference_lists.h"
#include "catalogue/ui/catalogue_windows.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/pick_result.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Entry k labels field k + 2, so field 2 takes 5018 and field 10 takes 5026; a list with more than
// 11 fields would read past the end.
const int kContactLabels[] = {5018, 5019, 5020, 5021, 5022, 5023, 5024, 5025, 5026};

QLabel *FieldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text + QStringLiteral(":"), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

FrmSetList::FrmSetList(const ReferenceList &list, QWidget *owner)
    : MasterDataDialog(QLatin1String(list.window), owner), m_list(list)
{
    setWindowTitle(GetText(list.captionText));
    // Names are typed here, not scanned: after a failed save's box the name keeps the caret at its
    // end, where the save puts it, instead of being selected for a scan to replace.
    KeepCaretAfterBoxes(this);
    const QString nameLabel = GetText(list.nameLabelText);

    // The order counts: the tab order and the connections index m_fields and m_buttons, which the
    // panel and button steps fill.
    buildSearchAndGrid(nameLabel);
    buildPanel(nameLabel);
    QPushButton *help = buildButtons();
    setEntryOrder(help);
    connectControls();
    RefreshShow();
    m_fields[1]->setFocus();
}

void FrmSetList::buildSearchAndGrid(const QString &nameLabel)
{
    auto *lblQ = FieldLabel(nameLabel, this);
    PlaceTwips(lblQ, 180, 180, 1050, 330);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("CmbQ"));
    PlaceTwips(m_search, 1200, 120, 1125, 330);

    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));
    PlaceTwips(m_grid, 180, 540, 4545, 6495);
    // A long code shows its start rather than push the name, which a picker is read by, out of view.
    m_grid->SetColFitLimit(1, 2000);
}

void FrmSetList::buildPanel(const QString &nameLabel)
{
    m_panel = new QGroupBox(this);
    m_panel->setObjectName(QStringLiteral("FamSet"));
    m_panel->setAutoFillBackground(true);
    QFont bold = font();
    bold.setBold(true);
    m_panel->setFont(bold);
    const int fieldCount = EntryFieldCount(m_list);
    // Both heights end just above the button box at 5340: 420 + 4875 = 5295 with contacts, 3930 +
    // 1380 = 5310 without.
    if (m_list.contacts)
        PlaceTwips(m_panel, 4770, 420, 3975, 4875);
    else
        PlaceTwips(m_panel, 4770, 3930, 3975, 1380);

    for (int k = 0; k < fieldCount; ++k) {
        auto *e = new QLineEdit(m_panel);
        e->setObjectName(QStringLiteral("CmbField%1").arg(k));
        // The panel's bold font is meant for its title; without this the child fields would
        // inherit it.
        e->setFont(font());
        MarkEntryField(e);
        m_fields.append(e);
    }
    // Name above code; the contact fields below them.
    auto placeRow = [&](int k, int top, const QString &label, bool required) {
        auto *l = FieldLabel(label, m_panel);
        l->setFont(font());
        PlaceTwips(l, 210, top + 30, 1050, 330);
        PlaceTwips(m_fields[k], 1380, top, 2205, 330);
        if (required)
            PlaceTwips(RequiredMark(m_panel), 3600, top + 60, 135, 165);
    };
    placeRow(1, 360, nameLabel, true);
    placeRow(0, 750, GetText(6001), true);
    // Rows are 390 apart: field 2 sits at 1140 and field 10 at 1140 + 390 * 8 = 4260, still inside
    // the 4875 high panel.
    for (int k = 2; k < fieldCount; ++k)
        placeRow(k, 1140 + 390 * (k - 2), GetText(kContactLabels[k - 2]), false);
}

QPushButton *FrmSetList::buildButtons()
{
    auto *buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("FamCom"));
    PlaceTwips(buttons, 4770, 5340, 3975, 1695);
    // The index fixes the role used everywhere else: 0 New, 1 Save, 2 Delete, 3 Close. Button 3,
    // for example, lands at 2130, 930.
    const int captions[] = {5008, 5009, 5010, 5011};
    const int at[][2] = {{0, 0}, {1710, 0}, {0, 510}, {1710, 510}};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(GetText(captions[i]), buttons);
        b->setObjectName(QStringLiteral("CmdSet%1").arg(i));
        // Otherwise Enter in a field could press one of the dialog's buttons.
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("background-color: #e0e0e0"));
        PlaceTwips(b, 420 + at[i][0], 420 + at[i][1], 1410, 435);
        m_buttons.append(b);
    }
    auto *help = new QPushButton(GetText(5012), buttons);
    help->setObjectName(QStringLiteral("CmdHelp"));
    help->setAutoDefault(false);
    // Sits in the middle of the four buttons, from x = 1830, where the left pair ends, to 2115,
    // just short of the right pair at 2130.
    PlaceTwips(help, 420 + 1410, 420 + 330, 285, 285);
    connect(help, &QPushButton::clicked, this, [this] {
        ShowHelp(AppState().HelpFile + QStringLiteral("::/jichushujushezhi.html") + QLatin1String(m_list.helpAnchor));
    });

    // For a list without contacts m_export stays null, which setEntryOrder tests for.
    if (m_list.contacts) {
        m_export = new QPushButton(GetText(5017), this);
        m_export->setObjectName(QStringLiteral("CmdExport"));
        m_export->setAutoDefault(false);
        m_export->setStyleSheet(QStringLiteral("background-color: #e0e0e0"));
        PlaceTwips(m_export, 2340, 60, 1410, 435);
        connect(m_export, &QPushButton::clicked, this, &FrmSetList::Export);
    }
    return help;
}

void FrmSetList::setEntryOrder(QPushButton *help)
{
    const int fieldCount = EntryFieldCount(m_list);
    // Tab order: name, code, contacts, Save, Delete, New, Close, help, search, grid, bar 8 to 0.
    QList<QWidget *> order{m_fields[1], m_fields[0]};
    for (int k = 2; k < fieldCount; ++k)
        order.append(m_fields[k]);
    order << m_buttons[1] << m_buttons[2] << m_buttons[0] << m_buttons[3] << help;
    if (m_export)
        order << m_export;
    order << m_search << m_grid;
    for (int i = 8; i >= 0; --i)
        order << navButton(i);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmSetList::connectControls()
{
    // Each change of the search text relists, and so also empties the entry fields and leaves edit
    // mode.
    connect(m_search, &QLineEdit::textChanged, this, &FrmSetList::RefreshShow);
    connect(m_fields[1], &QLineEdit::textChanged, this, [this](const QString &name) {
        m_fields[0]->setText(GetPinyinCode(name));
    });
    // Delete applies only to a row exactly as loaded: any change to a field disables it until the
    // next click on a row.
    for (QLineEdit *e : m_fields)
        connect(e, &QLineEdit::textChanged, this, [this] { m_buttons[2]->setEnabled(false); });
    RefuseContactScansOnLeaving(m_fields, &m_stored);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] {
        RefreshShow();
        m_fields[1]->setFocus();
    });
    connect(m_buttons[1], &QPushButton::clicked, this, &FrmSetList::Save);
    connect(m_buttons[2], &QPushButton::clicked, this, &FrmSetList::Delete);
    connect(m_buttons[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &platform::ListGrid::Click, this, &FrmSetList::onGridClick);
    connect(m_grid, &platform::ListGrid::DblClick, this, &FrmSetList::onGridDoubleClick);
}

// Clearing m_stored leaves Save with no loaded texts to compare against. m_editId keeps its old
// number and means something only in edit mode.
void FrmSetList::setAddMode()
{
    SetPanelMode(m_panel, GetText(m_list.addCaptionText), false);
    m_buttons[2]->setEnabled(false);
    m_stored.clear();
}

void FrmSetList::RefreshShow()
{
    for (QLineEdit *e : m_fields)
        e->clear();
    try {
        const QString search = m_search->text();
        if (search.trimmed().isEmpty() && !search.isEmpty()) {
            // Emptying the box would otherwise fire textChanged and enter RefreshShow again from
            // within itself.
            const QSignalBlocker block(m_search);
            m_search->clear();
        }
        BindGrid(*m_grid, ListReferenceRows(m_list, search));
        SetGridShow(QLatin1String(m_list.layoutKey), *m_grid);
    } catch (const AppError &e) {
        ShowError(e);
        return;
    }
    setAddMode();
}

void FrmSetList::onGridClick()
{
    const int r = ClickedEntryRow(*m_grid);
    if (r < 1)
        return;
    // Grid columns are 0 the row's number, 1 the code, 2 the name, while the fields have the code
    // at 0 and the name at 1.
    m_editId = m_grid->TextMatrix(r, 0).toInt();
    // The name first: its edit writes a mnemonic code that the stored code then replaces.
    m_fields[1]->setText(m_grid->TextMatrix(r, 2));
    m_fields[0]->setText(m_grid->TextMatrix(r, 1));
    ShowRowInFields(*m_grid, r, m_fields, 2);
    // Taken once all fields are filled, so it holds the stored code and not the one generated from
    // the name.
    m_stored = FieldTexts(m_fields);
    SetPanelMode(m_panel, GetText(m_list.editCaptionText), true);
    // Has to follow the filling of the fields, since each changed text disables the button.
    m_buttons[2]->setEnabled(true);
}

void FrmSetList::onGridDoubleClick()
{
    // Only a list opened by a caller to pick from returns a row.
    if (!picks() || !PickMode() || m_grid->Cols() <= 2 || m_grid->Rows() < 2)
        return;
    const int r = m_grid->Row();
    if (r < 1)
        return;
    PickNameSlot(m_list) = m_grid->TextMatrix(r, 2);
    // A list that has no number slot gives null here and returns the name alone.
    if (qint32 *number = PickNumberSlot(m_list))
        *number = m_grid->TextMatrix(r, 0).toInt();
    accept();
}

// An index with no field, such as a negative one, finds null and leaves the focus alone.
void FrmSetList::focusField(int k)
{
    if (QLineEdit *e = m_fields.value(k)) {
        e->setFocus();
        e->end(false);
    }
}

void FrmSetList::Save()
{
    const QStringList texts = FieldTexts(m_fields);
    const int refused = CheckReferenceEntry(m_list, texts, m_stored, FieldSources(m_fields));
    // -1 means accepted. Any other negative value still stops the save but points at no field,
    // hence the test for >= 0 below.
    if (refused != -1) {
        focusField(refused);
        // A name, code or contact line refused as a scan is selected: the next scan or the typing
        // replaces it.
        if (refused >= 0 && ReadsAsScan(m_fields[refused], texts.value(refused), m_stored.value(refused)))
            m_fields[refused]->selectAll();
        return;
    }
    try {
        if (AddMode())
            AddReferenceRow(m_list, texts);
        else
            UpdateReferenceRow(m_list, m_editId, texts);
    } catch (const AppError &e) {
        // Returning before RefreshShow keeps what was typed, so the user can correct it and save
        // again.
        ShowError(e);
        focusField(1);
        return;
    }
    RefreshShow();
    m_fields[1]->setFocus();
}

void FrmSetList::Delete()
{
    try {
        // Asked inside the try, so that an AppError raised while asking is shown like one from the
        // delete itself.
        if (!ConfirmReferenceDelete(m_list, m_editId))
            return;
        DeleteReferenceRow(m_list, m_editId);
    } catch (const AppError &e) {
        ShowError(e);
        return;
    }
    RefreshShow();
    m_fields[1]->setFocus();
}

void FrmSetList::Export() { ExportListGrid(this, m_grid, GetText(m_list.nameLabelText), 1); }
