/*
 * Shows the company rows in a grid and edits the clicked one in a panel of eleven fields. A click
 * copies the row into the fields and remembers its number and loaded texts; the save checks the
 * fields against those texts, writes to that number and reloads the grid. The number and the
 * stored texts must therefore change together with the fields.
 */
#include "catalogue/ui/frm_set_company.h"

#include "catalogue/master_data.h"
#include "catalogue/reference_lists.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FrmSetCompany::FrmSetCompany(QWidget *owner) : MasterDataDialog(QStringLiteral("FrmSetCompany"), owner)
{
    setWindowTitle(GetText(901));
    // The print name and contacts are typed here, not scanned: after a failed save's box the print
    // name keeps the caret at its end, where the save puts it, instead of being selected for a scan.
    KeepCaretAfterBoxes(this);
    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));
    PlaceTwips(m_grid, 180, 540, 4545, 6495);

    m_panel = new QGroupBox(this);
    m_panel->setObjectName(QStringLiteral("FamSet"));
    m_panel->setAutoFillBackground(true);
    PlaceTwips(m_panel, 4770, 420, 3975, 4875);
    // The order fixes the field indexes used everywhere below: 0 the laboratory's name, 1 the
    // print name, 2 to 10 the contacts, the same numbering as in the reference lists with
    // contacts.
    const int labels[] = {902, 905, 5018, 5019, 5020, 5021, 5022, 5023, 5024, 5025, 5026};
    for (int k = 0; k < 11; ++k) {
        auto *l = new QLabel(GetText(labels[k]) + QStringLiteral(":"), m_panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceTwips(l, 210, 390 + 390 * k, 1050, 330);
        auto *e = new QLineEdit(m_panel);
        e->setObjectName(QStringLiteral("CmbField%1").arg(k));
        PlaceTwips(e, 1380, 360 + 390 * k, 2205, 330);
        MarkEntryField(e);
        m_fields.append(e);
        if (k < 2) {
            PlaceTwips(RequiredMark(m_panel), 3600, 420 + 390 * k, 135, 165);
        }
    }
    // The laboratory's name is entered once at the first run and never changed here.
    m_fields[0]->setEnabled(false);
    // The stored texts are handed over by address because they are still empty here and change
    // with each click.
    RefuseContactScansOnLeaving(m_fields, &m_stored);

    auto *buttons = new QGroupBox(this);
    PlaceTwips(buttons, 4770, 5340, 3975, 1695);
    m_save = new QPushButton(GetText(5009), buttons);
    m_save->setObjectName(QStringLiteral("CmdSet1"));
    PlaceTwips(m_save, 420, 420, 1410, 435);
    auto *close = new QPushButton(GetText(5011), buttons);
    close->setObjectName(QStringLiteral("CmdSet3"));
    PlaceTwips(close, 2130, 420, 1410, 435);
    auto *exportButton = new QPushButton(GetText(5017), buttons);
    exportButton->setObjectName(QStringLiteral("CmdExport"));
    PlaceTwips(exportButton, 420, 930, 1410, 435);
    auto *help = new QPushButton(GetText(5012), buttons);
    help->setObjectName(QStringLiteral("CmdHelp"));
    PlaceTwips(help, 1830, 750, 285, 285);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
    // then press one.
    for (QPushButton *b : {m_save, close, exportButton, help})
        b->setAutoDefault(false);

    connect(m_save, &QPushButton::clicked, this, &FrmSetCompany::SaveCompany);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportButton, &QPushButton::clicked, this, &FrmSetCompany::Export);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/jichushujushezhi.html#29")); });
    connect(m_grid, &platform::ListGrid::Click, this, &FrmSetCompany::onGridClick);

    // Comes last because it uses the grid, the panel and the fields built above.
    RefreshShow();
    m_fields[1]->setFocus();
}

// Returns the window to the state with no row loaded: empty fields, number 0, no stored texts.
// This happens before the query, so a failed load leaves no old row open for editing.
void FrmSetCompany::RefreshShow()
{
    for (QLineEdit *e : m_fields)
        e->clear();
    m_companyId = 0;
    m_stored.clear();
    try {
        BindGrid(*m_grid, CompanyRows());
        SetGridShow(QStringLiteral("FrmSetCompany"), *m_grid);
    } catch (const AppError &e) {
        ShowError(e);
        return;
    }
    SetPanelMode(m_panel, GetText(904), false);
}

void FrmSetCompany::onGridClick()
{
    const int r = ClickedEntryRow(*m_grid);
    // Row numbers below 1 are no entry; the fields and the loaded number then stay as they are.
    if (r < 1)
        return;
    m_companyId = m_grid->TextMatrix(r, 0).toInt();
    ShowRowInFields(*m_grid, r, m_fields);
    // Taken from the fields after they are filled, so the stored texts are what the user was
    // shown, and an unchanged value compares equal.
    m_stored = FieldTexts(m_fields);
    SetPanelMode(m_panel, GetText(904), true);
}

void FrmSetCompany::SaveCompany()
{
    const QStringList texts = FieldTexts(m_fields);
    const int refused = CheckCompany(texts, m_stored, FieldSources(m_fields));
    // -1 lets the save go on. An index from 0 names the field to return to, and any other negative
    // result refuses without moving the focus.
    if (refused != -1) {
        if (refused >= 0)
            m_fields[refused]->setFocus();
        // A print name or contact line refused as a scan is selected for the typing to replace.
        if (refused >= 0 && ReadsAsScan(m_fields[refused], texts.value(refused), m_stored.value(refused)))
            m_fields[refused]->selectAll();
        return;
    }
    try {
        // The row that was loaded, not whichever comes first.
        SaveCompanyRow(m_companyId, texts);
    } catch (const AppError &e) {
        // The fields, the number and the stored texts are kept, so the user can correct the entry
        // and save again. The caret goes to the end without selecting, so typing does not replace
        // the name.
        ShowError(e);
        m_fields[1]->setFocus();
        m_fields[1]->end(false);
        return;
    }
    // Rereads the grid and clears the panel, so the next edit begins with a new click on a row.
    RefreshShow();
    m_fields[1]->setFocus();
}

void FrmSetCompany::Export() { ExportListGrid(this, m_grid, GetText(902), 1); }
