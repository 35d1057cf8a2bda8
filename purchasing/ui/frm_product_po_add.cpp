/*
 * Fills its own grid with reagents and copies a double-clicked row into the order grid that the
 * caller passed in. Typed text, a chosen category and the full list all go through listing(),
 * which fills the grid and then lays it out. Each listing reads m_hide as it runs, so the check
 * box never changes rows already shown. The dialog keeps only a pointer to the target grid, which
 * must stay alive while rows can be double-clicked.
 */
#include "purchasing/ui/frm_product_po_add.h"

#include "core/common.h"
#include "core/grid_tools.h"
#include "core/pick_result.h"
#include "core/texts.h"
#include "core/ui/frm_pop_menu.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "purchasing/order_generator.h"
#include "core/grid_layouts.h"
#include "core/print_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace purchasing;

namespace {
// One layout name serves both the result list and the order's item grid.
const QString ItemLayout = QStringLiteral("FrmProductPO_MakePO");
}

FrmProductPOAdd::FrmProductPOAdd(QWidget *owner, platform::FlexGrid *target)
    : QDialog(owner), m_target(target), m_grid(new platform::ListGrid(this)), m_cmbQ(new QComboBox(this)),
      m_cheDiscontinued(new QCheckBox(GetText(1603), this)), m_cmdCategory(new QPushButton(GetText(5157), this)),
      m_cmdAll(new QPushButton(GetText(5163), this)), m_cmdClose(new QPushButton(GetText(5011), this)),
      m_labTip(new QLabel(GetText(1606), this))
{
    setWindowTitle(GetText(1601));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(900, 560);

    // Frame3: the search line.
    auto *frame3 = new QFrame(this);
    frame3->setFrameShape(QFrame::StyledPanel);
    auto *search = new QHBoxLayout(frame3);
    search->addWidget(new QLabel(GetText(6003) + QStringLiteral(":"), frame3));
    m_cmbQ->setEditable(true);
    m_cmbQ->setMinimumWidth(220);
    search->addWidget(m_cmbQ);
    search->addWidget(m_labTip, 1);
    search->addWidget(m_cheDiscontinued);
    search->addWidget(m_cmdCategory);
    search->addWidget(m_cmdAll);
    search->addWidget(m_cmdClose);
    // In a QDialog, Enter in the search box would otherwise press one of these buttons.
    for (QPushButton *b : {m_cmdCategory, m_cmdAll, m_cmdClose})
        b->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame3);
    layout->addWidget(m_grid, 1);
    ResetGrid(*m_grid);

    // Ticking the box takes effect with the next listing.
    m_hide = !m_cheDiscontinued->isChecked();
    connect(m_cheDiscontinued, &QCheckBox::toggled, this, [this](bool on) { m_hide = !on; });
    // Fires on every change of the text, so each keystroke runs a search.
    connect(m_cmbQ, &QComboBox::editTextChanged, this, &FrmProductPOAdd::Search);
    connect(m_cmdCategory, &QPushButton::clicked, this, &FrmProductPOAdd::ProductOfCategory);
    connect(m_cmdAll, &QPushButton::clicked, this, &FrmProductPOAdd::AllProduct);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &platform::ListGrid::DblClick, this, &FrmProductPOAdd::AddProductToPO);
    // The dialog opens ready for the reagent's name.
    m_cmbQ->setFocus();

    // A failed menu load is reported but does not stop the dialog; typing and the full list still
    // work.
    try {
        FillCategoryMenu();
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // move() takes the top left corner: an owner centred at (960, 540) puts this 900 by 560 dialog
    // at (511, 261).
    if (owner)
        move(owner->window()->geometry().center() - rect().center());
}

// The pop-up menu is loaded afresh at the next use.
FrmProductPOAdd::~FrmProductPOAdd() { UnloadPopMenu(); }

bool FrmProductPOAdd::hideDiscontinued() const { return m_hide; }

template <typename List>
void FrmProductPOAdd::listing(List list)
{
    // The layout is applied after the rows are in, and is skipped if list throws. The scoped
    // RedrawOff ends either way.
    RunBusy([&] {
        platform::RedrawOff off(*m_grid);
        list();
        SetGridShow(ItemLayout, *m_grid);
    });
}

void FrmProductPOAdd::Search()
{
    const QString text = m_cmbQ->currentText();
    if (text.isEmpty())
        return;
    // Exactly one space asks for everything; two spaces are searched for like other text. Empty
    // text keeps the rows already listed.
    if (text == QLatin1String(" ")) {
        m_cmbQ->setEditText(QString()); // runs this again, which does nothing
        listing([this] { ListAllReagents(*m_grid, hideDiscontinued()); });
        return;
    }
    listing([this, text] { SearchReagents(text, *m_grid, hideDiscontinued()); });
}

void FrmProductPOAdd::ProductOfCategory()
{
    // The pick is shared state, so an old category would be listed again if the menu were closed
    // without a choice.
    PickResult().Category.clear();
    PopUpCategoryMenu(m_cmdCategory);
    const QString category = PickResult().Category;
    if (category.isEmpty())
        return;
    listing([this, category] { ListCategoryReagents(category, *m_grid, hideDiscontinued()); });
}

void FrmProductPOAdd::AllProduct()
{
    listing([this] { ListAllReagents(*m_grid, hideDiscontinued()); });
}

void FrmProductPOAdd::AddProductToPO()
{
    if (!m_target)
        return;
    // The qualified name is needed because the member of the same name hides the function. Only
    // Added touches the target's layout and the shared print request.
    switch (purchasing::AddProductToPO(*m_grid, m_grid->Row(), *m_target)) {
    case AddResult::Duplicate:
        platform::msgBox(GetText(1602));
        break;
    case AddResult::Added:
        SetGridShow(ItemLayout, *m_target);
        PrintRequest().PONumber.clear();
        break;
    case AddResult::Nothing:
        break;
    }
}
