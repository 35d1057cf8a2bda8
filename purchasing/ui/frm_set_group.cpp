/*
 * Edits named purchase groups: searches fill the product grid, rows move from there to the item
 * grid, and SaveGroup() stores the items under the typed name. Clicking a group loads its id, name
 * and items and switches to edit mode; RefreshShow() empties the name and returns to add mode. The
 * mode lives in the shared AddMode(), which SaveGroup() passes on together with m_groupId. Changes
 * to the item grid stay on screen until SaveGroup() runs. Text set by code is kept from the change
 * handlers by m_quiet for the search boxes and by signal blockers for the name.
 */
#include "purchasing/ui/frm_set_group.h"

#include "catalogue/master_data.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/scanned_text.h"
#include "db/numbers.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "core/user_state.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "purchasing/purchase_groups.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

using namespace purchasing;

namespace {
// A toolbar of one text button beside a list.
QToolBar *oneButtonBar(const QString &text, QAction *&action, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setOrientation(Qt::Vertical);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The action belongs to the bar, so the pointer handed back is valid only as long as the bar
    // exists.
    action = bar->addAction(text);
    return bar;
}
} // namespace

FrmSetGroup::FrmSetGroup(QWidget *parent)
    : QDialog(parent), m_gridShow(new platform::ListGrid(this)), m_gridProduct(new platform::ListGrid(this)),
      m_gridItems(new platform::ListGrid(this)),
      m_cmbQ(new LazyCombo(QStringLiteral("SELECT DISTINCT ProductName FROM TB_PRODUCT ORDER BY ProductName"), this)),
      m_cmbCategory(new LazyCombo(QStringLiteral("SELECT Category FROM TB_CATEGORY ORDER BY Category"), this)),
      m_cmbField(new QComboBox(this)), m_famSet(new QGroupBox(GetText(4003), this))
{
    // Editable before anything else is made, so its text box sits beside it in the tab order.
    m_cmbField->setEditable(true);
    setWindowTitle(GetText(4001));
    // Names are typed here, not scanned: after a failed save's box the name keeps the caret at its
    // end, where the save puts it, instead of being selected for a scan to replace.
    KeepCaretAfterBoxes(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(13170), Twips(9000));

    // The three builders create m_opt, m_tb and m_cmd, which are null until then, so they must run
    // before the tab order and the connections are set.
    QVBoxLayout *left = buildSearchAndList();
    QGridLayout *right = buildItemGrids();
    QPushButton *help = buildEditPanel();
    m_cmbQ->setObjectName(QStringLiteral("CmbQ"));
    m_cmbCategory->setObjectName(QStringLiteral("CmbCategory"));
    // Enter from the name reaches 保存.
    ChainTabOrder({m_cmbField, m_cmd[1], m_cmd[0], m_cmd[2], help, m_cmd[3]});
    auto *layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addLayout(right, 0, 1);
    layout->addWidget(m_famSet, 1, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 5);

    connectControls(help);
    for (platform::ListGrid *g : {m_gridShow, m_gridProduct, m_gridItems})
        ResetGrid(*g);
    // The saved option is used as an index into two buttons, so a stray value such as 5 becomes 1.
    const int option = std::clamp(int(Options().ShowDiscontinued), 0, 1);
    m_opt[size_t(option)]->setChecked(true);
    // setChecked emits no clicked signal, so the first product listing is started here. It comes
    // after the check because later searches read the button through hideDiscontinued().
    OptShowClick(option);
    RefreshShow();
}

QVBoxLayout *FrmSetGroup::buildSearchAndList()
{
    // FamQ: the display option and the two search boxes.
    auto *famQ = new QGroupBox(GetText(3358), this);
    auto *q = new QGridLayout(famQ);
    for (int i = 0; i < 2; ++i) {
        // The index carries the meaning: 0 shows discontinued reagents and 1 hides them. Sharing
        // one parent makes the two buttons exclusive.
        m_opt[size_t(i)] = new QRadioButton(GetText(1019 + i), famQ);
        q->addWidget(m_opt[size_t(i)], 0, i);
        connect(m_opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptShowClick(i); });
    }
    q->addWidget(new QLabel(GetText(6003) + QStringLiteral(":"), famQ), 1, 0);
    // The layout moves the box from the dialog, where it was created, into famQ.
    q->addWidget(m_cmbQ, 1, 1);
    q->addWidget(new QLabel(GetText(6010) + QStringLiteral(":"), famQ), 2, 0);
    q->addWidget(m_cmbCategory, 2, 1);
    auto *tip0 = new QLabel(GetText(4015), famQ);
    q->addWidget(tip0, 3, 0, 1, 2);

    // Frame1: the combinations.
    auto *frame1 = new QGroupBox(this);
    auto *f1 = new QVBoxLayout(frame1);
    f1->addWidget(m_gridShow);
    f1->addWidget(new QLabel(GetText(4016), frame1));

    auto *left = new QVBoxLayout;
    left->addWidget(famQ);
    left->addWidget(frame1, 1);
    return left;
}

QGridLayout *FrmSetGroup::buildItemGrids()
{
    auto *right = new QGridLayout;
    right->addWidget(m_gridProduct, 0, 0);
    // These two buttons act on whole lists: m_tb[0] adds every listed product and m_tb[1] empties
    // the items. Single rows are handled by double-clicks.
    right->addWidget(oneButtonBar(QStringLiteral("添加"), m_tb[0], this), 0, 1, Qt::AlignTop);
    right->addWidget(m_gridItems, 1, 0);
    right->addWidget(oneButtonBar(QStringLiteral("移除"), m_tb[1], this), 1, 1, Qt::AlignTop);
    right->setColumnStretch(0, 1);
    return right;
}

QPushButton *FrmSetGroup::buildEditPanel()
{
    // FamSet: the edit panel.
    auto *set = new QHBoxLayout(m_famSet);
    set->addWidget(new QLabel(GetText(4002) + QStringLiteral(":"), m_famSet));
    m_cmbField->setEditable(true);
    // Without this, Enter would add the typed name to the drop-down list.
    m_cmbField->setInsertPolicy(QComboBox::NoInsert);
    m_cmbField->setMinimumWidth(Twips(3600));
    MarkEntryField(m_cmbField->lineEdit());
    set->addWidget(m_cmbField, 1);
    // The positions are fixed by connectControls(): new, save, delete, close.
    const int captions[4] = {5008, 5009, 5010, 5011};
    for (int i = 0; i < 4; ++i) {
        m_cmd[size_t(i)] = new QPushButton(GetText(captions[i]), m_famSet);
        m_cmd[size_t(i)]->setAutoDefault(false);
    }
    auto *help = new QPushButton(GetText(5012), m_famSet);
    help->setAutoDefault(false);
    help->setFixedWidth(Twips(450));
    set->addWidget(m_cmd[0]);
    set->addWidget(m_cmd[1]);
    set->addWidget(m_cmd[2]);
    set->addWidget(help);
    set->addWidget(m_cmd[3]);
    return help;
}

void FrmSetGroup::connectControls(QPushButton *help)
{
    connect(m_cmbQ, &QComboBox::editTextChanged, this, &FrmSetGroup::CmbQChange);
    connect(m_cmbCategory, &QComboBox::editTextChanged, this, &FrmSetGroup::CmbCategoryChange);
    connect(m_gridProduct, &platform::ListGrid::DblClick, this, &FrmSetGroup::GridProductDblClick);
    connect(m_gridItems, &platform::ListGrid::DblClick, this, &FrmSetGroup::GridGroupItemDblClick);
    connect(m_gridShow, &platform::ListGrid::Click, this, &FrmSetGroup::GridShowClick);
    connect(m_tb[0], &QAction::triggered, this, &FrmSetGroup::AddAll);
    connect(m_tb[1], &QAction::triggered, this, &FrmSetGroup::DeleteAll);
    // Delete is available only while the name stands as loaded. Typing the old name back does not
    // enable it again; clicking the group does.
    connect(m_cmbField, &QComboBox::editTextChanged, this, [this] { m_cmd[2]->setEnabled(false); });
    connect(m_cmd[0], &QPushButton::clicked, this, &FrmSetGroup::New);
    connect(m_cmd[1], &QPushButton::clicked, this, &FrmSetGroup::SaveGroup);
    connect(m_cmd[2], &QPushButton::clicked, this, &FrmSetGroup::DeleteGroup);
    connect(m_cmd[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/caigoudingdan.html#355")); });
}

FrmSetGroup::~FrmSetGroup() = default;

bool FrmSetGroup::hideDiscontinued() const { return m_opt[1]->isChecked(); }

void FrmSetGroup::OptShowClick(int index)
{
    RunBusy([this, index] {
        // The choice is kept for this session and saved for later ones before the grid is filled.
        // The listing covers all products and does not repeat a search.
        Options().ShowDiscontinued = qint16(index);
        SaveSetting(QStringLiteral("ShowDiscontinued"), QString::number(index));
        ShowAllProducts(*m_gridProduct, index == 1);
    });
}

// The two searches differ only in which box is read, which is emptied and which function runs.
void FrmSetGroup::CmbQChange() { searchBox(m_cmbQ, m_cmbCategory, &SearchByName); }

void FrmSetGroup::CmbCategoryChange() { searchBox(m_cmbCategory, m_cmbQ, &SearchByCategory); }

void FrmSetGroup::searchBox(QComboBox *box, QComboBox *other, SearchFunction search)
{
    // Setting a box's text emits the same signal as typing. Without this guard, emptying the
    // category after a name was typed would start a category search, and that would empty the
    // name.
    if (m_quiet)
        return;
    // Emptying the other box, or this one after a blank, runs no search of its own.
    {
        // The flag is restored at the end of this block, also on an exception, so the next
        // keystroke is heard again.
        const QScopedValueRollback<bool> quiet(m_quiet, true);
        other->setEditText(QString());
    }
    RunBusy([this, box, search] {
        // When the search reports that it listed everything, the text that asked for it is
        // cleared, again without a new search.
        if (search(box->currentText(), *m_gridProduct, hideDiscontinued()) == Search::All) {
            const QScopedValueRollback<bool> quiet(m_quiet, true);
            box->setEditText(QString());
        }
    });
}

void FrmSetGroup::GridProductDblClick()
{
    RunBusy([this] {
        // A reagent already among the items is not added twice; the user is told instead.
        if (AddGroupItem(*m_gridProduct, m_gridProduct->Row(), *m_gridItems) == GroupAdd::Duplicate)
            platform::msgBox(GetText(4010));
    });
}

void FrmSetGroup::AddAll()
{
    RunBusy([this] {
        // The call returns how many rows were left out; the message with that number appears only
        // when it is above zero.
        const int skipped = AddAllGroupItems(*m_gridProduct, *m_gridItems);
        if (skipped > 0)
            platform::msgBox(GetText(4012) + QString::number(skipped));
    });
}

// Empties the list on screen only; the stored group keeps its items until it is saved or deleted.
void FrmSetGroup::DeleteAll() { ResetGrid(*m_gridItems); }

void FrmSetGroup::GridGroupItemDblClick()
{
    platform::ListGrid &g = *m_gridItems;
    // The click needs a table with the factor column and a line below the heading row.
    if (g.Cols() <= 5 || g.Rows() < 2 || g.Row() < 1)
        return;
    const int row = g.Row();
    // The column decides: a double-click on the factor edits it, one anywhere else removes the
    // line.
    if (g.Col() == GroupFactorCol) {
        const std::optional<QString> answer = platform::dialogs().input(
            QStringLiteral("请输入采购系数（大于零的阿拉伯数字）"), platform::applicationTitle(), QStringLiteral("1"), false);
        // A factor of ten million or more (as stored, in single precision), or of more than four
        // decimals, is a barcode scanned into the box: said, and not taken.
        if (answer && IsStrictNumber(*answer)) {
            // The detour through float tests the value as it will be stored: 9999999.9 becomes
            // 10000000 and so reaches the limit.
            if (const ScanSign scan = LikelyScan(*answer, double(float(StrictNumberValue(*answer))));
                scan != ScanSign::None) {
                platform::msgBox(GetText(scan == ScanSign::Size ? 7262 : 7234), platform::Icon::Warning);
                return;
            }
        }
        // A cancelled box leaves the factor alone. Text that is not a strict number skips the scan
        // test above and arrives here, so SetGroupFactor has to deal with it.
        if (answer)
            SetGroupFactor(g, row, *answer);
        return;
    }
    RemoveGroupItem(g, row);
}

void FrmSetGroup::setEditMode(bool edit)
{
    // AddMode() hands out a reference to state outside this window; SaveGroup() reads it back to
    // choose between adding and changing.
    AddMode() = !edit;
    m_famSet->setTitle(GetText(edit ? 4004 : 4003));
    m_famSet->setStyleSheet(edit ? QStringLiteral("QGroupBox { background: #C0FFFF; }") : QString());
    m_cmd[2]->setEnabled(edit);
}

void FrmSetGroup::RefreshShow()
{
    {
        // Keeps the emptied box from being taken for a name typed by the user.
        const QSignalBlocker block(m_cmbField);
        m_cmbField->setEditText(QString());
    }
    // In add mode there is no loaded name for the scan check to compare with.
    m_storedName.clear();
    RunBusy([this] { ListGroups(*m_gridShow); });
    // The item grid is left alone, so after New the lines on screen go into the next group saved.
    // Callers that want it empty reset it first.
    setEditMode(false);
}

void FrmSetGroup::GridShowClick()
{
    platform::ListGrid &g = *m_gridShow;
    if (g.Cols() < 2 || g.Rows() < 2 || g.Row() < 1)
        return;
    // Column 0 holds the group's id and column 1 its name. The id stays in m_groupId for a later
    // save or delete.
    m_groupId = qint32(NumericValue(g.TextMatrix(g.Row(), 0)));
    {
        const QSignalBlocker block(m_cmbField);
        m_cmbField->setEditText(g.TextMatrix(g.Row(), 1));
    }
    // Kept so that SaveGroup() can tell a changed name from the one loaded.
    m_storedName = g.TextMatrix(g.Row(), 1);
    // Must precede any save, since it turns AddMode() off and so makes the save apply to
    // m_groupId.
    setEditMode(true);
    m_cmbField->setFocus();
    m_cmbField->lineEdit()->end(false);
    RunBusy([this] { ShowGroupItems(*m_gridItems, m_groupId); });
}

void FrmSetGroup::New()
{
    RefreshShow();
    m_cmbField->setFocus();
}

void FrmSetGroup::SaveGroup()
{
    // A barcode scanned into a new or changed name is no name: refused, and selected for the next
    // scan or the typing to replace.
    if (const QString why = ScanRefusal(GetText(4002), m_cmbField, m_cmbField->currentText(), m_storedName);
        !why.isEmpty()) {
        platform::msgBox(why);
        m_cmbField->setFocus();
        m_cmbField->lineEdit()->selectAll();
        return;
    }
    GroupSave out;
    try {
        // The busy cursor ends with the try block, before the error box opens. RunBusy is not used
        // here because the caret has to be put back after the error.
        platform::BusyCursor busy;
        out = purchasing::SaveGroup(m_cmbField->currentText(), AddMode(), m_groupId, *m_gridItems, CurrentUser().UserID);
    } catch (const std::exception &e) {
        ShowError(e);
        m_cmbField->setFocus();
        m_cmbField->lineEdit()->end(false);
        return;
    }
    // Every outcome but Saved returns early and keeps the name, the items and the mode, so the
    // user can correct the entry and save again.
    switch (out.kind) {
    case GroupSave::EmptyName:
        WarnEmptyField(4002);
        m_cmbField->setFocus();
        return;
    case GroupSave::NameTooLong:
        platform::msgBox(GetText(4013).arg(GroupNameWidth), platform::Icon::Warning);
        m_cmbField->setFocus();
        return;
    case GroupSave::Gone:
        platform::msgBox(GetText(4014), platform::Icon::Critical);
        return;
    case GroupSave::Saved:
        break;
    }
    m_groupId = out.groupId;
    // RefreshShow() does not clear the items, so they are emptied here; otherwise they would go
    // into the next new group.
    ResetGrid(*m_gridItems);
    RefreshShow();
    m_cmbField->setFocus();
}

void FrmSetGroup::DeleteGroup()
{
    // The button is enabled only in edit mode with the name unchanged, so m_groupId is the group
    // last clicked. Any answer but Yes changes nothing.
    if (platform::msgBox(GetText(4005), platform::Icon::Warning, platform::Buttons::YesNo, platform::Answer::Yes)
        != platform::Answer::Yes)
        return;
    try {
        purchasing::DeleteGroup(m_groupId);
    } catch (const std::exception &e) {
        // After a failure the group stays loaded, with its items and edit mode intact.
        ShowError(e);
        return;
    }
    ResetGrid(*m_gridItems);
    RefreshShow();
    m_cmbField->setFocus();
}
