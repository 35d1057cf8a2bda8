/*
 * Edits the users in one dialog: a grid lists them, a panel beside it takes name, password and
 * flags, and check boxes below hold the rights. A grid click loads a row into the panel and
 * switches to edit mode. RefreshShow, run at construction, by the reset button and after a
 * successful save or delete, rereads the list, empties the panel and returns to add mode. AddMode
 * and m_pickedUserId tell SaveUser which kind of save it is and for whom. Rights travel as a
 * string of 0 and 1, one character per box.
 */
#include "core/ui/frm_set_user.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/help.h"
#include "core/texts.h"
#include "core/user_admin.h"
#include "core/user_state.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Caption text of each right box; 0 keeps the design caption.
struct RightBox {
    int text;
    const char *design;
};
// The index of an entry is also its box's position in the rights string, so inserting or
// reordering entries would change what saved rights mean. Add new ones at the end, as 31 to 34 are
// here, and choose their place on screen in RightColumns.
const RightBox RightBoxes[RightCount] = {
    {3212, "压缩数据库"}, {3213, "备份数据库"}, {3214, "恢复数据库"}, {6021, "试剂入库"},
    {3813, "打印条形码"}, {6041, "试剂出库"}, {6051, "试剂报损"}, {3353, "采购订单"},
    {5152, "撤销入库"}, {5150, "撤销出库"}, {5148, "撤销报损"}, {5156, "库存查询"},
    {5164, "入库查询"}, {5160, "出库查询"}, {5153, "报损查询"}, {3225, "撤销记录查询"},
    {3101, "试剂总帐"}, {3227, "警示窗口"}, {3358, "试剂库设置"}, {3229, "试剂包装单位"},
    {3230, "厂商设置"}, {3231, "储存条件设置"}, {3232, "试剂类别设置"}, {3233, "供应商设置"},
    {3234, "试剂储存位置"}, {3235, "认领部门设置"}, {3236, "认领人设置"}, {3237, "设置用户及权限"},
    {3238, "实验室信息设置"}, {3239, "冰箱温湿度记录"}, {5136, "选项"}, {0, "修改发票号"},
    {0, "从订单入库"}, {0, "审核订单"}, {0, "重组订单"},
};

// The five columns of right boxes, left to right, each top to bottom, under headings 4 to 8.
const QList<QList<int>> RightColumns = {
    {0, 1, 2},
    {3, 4, 5, 6, 7, 8, 9, 10, 31, 32, 33, 34},
    {11, 12, 13, 14, 15, 16, 17},
    {29, 30},
    {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28},
};
const int ColumnHeadings[5] = {2902, 2903, 3202, 3203, 3205};

// The users list carries neither the password digest nor the remembered password: those columns
// stay empty (and hidden), in their places.
const char *UserListQuery = "SELECT UserID, UserName, '' AS [PassWord], UserRight, SuperUser, Discontinued, "
                            "'' AS RememberPSW FROM TB_USER ORDER BY UserName";

// Flag cells are compared with this exact text: an empty cell, "1" or "true" reads as false.
bool GridTrue(const QString &cell) { return cell == QLatin1String("True"); }

// A plain child widget shows its parent's background unless it fills its own, so without this the
// Window colour from setEditColours would not appear on it.
QWidget *Panel(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    return w;
}

} // namespace

// The order of the steps matters: buildEditFields creates FamSet and the heading labels, which the
// later builders use, and RefreshShow touches the grid, fields, buttons and right boxes, so it
// runs last.
FrmSetUser::FrmSetUser(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmSetUser"));
    setWindowTitle(GetText(3201));
    setFixedSize(Twips(11895), Twips(8205));
    QGroupBox *famUserList = buildUserList();
    QGridLayout *fields = buildEditFields();
    buildEditButtons(fields);
    QGroupBox *famQXList = buildRightsBoxes();
    layOut(famUserList, famQXList);
    connectButtons();
    RefreshShow();
}

QGroupBox *FrmSetUser::buildUserList()
{
    // Upper left: the list.
    auto *famUserList = new QGroupBox(this);
    GridShow = new platform::ListGrid(famUserList);
    GridShow->setObjectName(QStringLiteral("GridShow"));
    (new QVBoxLayout(famUserList))->addWidget(GridShow);
    return famUserList;
}

QGridLayout *FrmSetUser::buildEditFields()
{
    const QString colon = QStringLiteral(":");
    // Upper right: the edit panel.
    FamSet = new QGroupBox(this);
    FamSet->setAutoFillBackground(true);
    // The first four are field captions, given a colon and placed in FamSet. The last five are
    // column headings; they start as children of the dialog and move into their columns in
    // buildRightsBoxes.
    const int labelTexts[] = {6101, 6102, 3204, 6013, 2902, 2903, 3202, 3203, 3205};
    for (int i = 0; i < 9; ++i)
        lblLabels[i] = new QLabel(GetText(labelTexts[i]) + (i < 4 ? colon : QString()), i < 4 ? static_cast<QWidget *>(FamSet) : this);
    for (int i = 0; i < 2; ++i) {
        TxtUserSet[i] = new QLineEdit(FamSet);
        TxtUserSet[i]->setObjectName(QStringLiteral("TxtUserSet%1").arg(i));
        MarkEntryField(TxtUserSet[i]);
    }
    TxtUserSet[1]->setEchoMode(QLineEdit::Password);
    CheSuperUser = new QCheckBox(FamSet);
    CheDiscontinued = new QCheckBox(FamSet);
    // This layout has no owner yet; buildEditButtons adds it to the layout of FamSet, which then
    // takes it over.
    auto *fields = new QGridLayout;
    fields->addWidget(lblLabels[0], 0, 0);
    fields->addWidget(TxtUserSet[0], 0, 1);
    fields->addWidget(lblLabels[1], 1, 0);
    fields->addWidget(TxtUserSet[1], 1, 1);
    fields->addWidget(lblLabels[2], 2, 0);
    fields->addWidget(CheSuperUser, 2, 1);
    fields->addWidget(lblLabels[3], 3, 0);
    fields->addWidget(CheDiscontinued, 3, 1);
    return fields;
}

void FrmSetUser::buildEditButtons(QGridLayout *fields)
{
    const int buttonTexts[] = {3206, 3207, 3208, 3209, 3210, 3211};
    for (int i = 0; i < 6; ++i) {
        CmdSet[i] = new QPushButton(GetText(buttonTexts[i]), FamSet);
        // Push buttons in a QDialog are auto-default, so Enter in a text field would otherwise
        // click one of them.
        CmdSet[i]->setAutoDefault(false);
    }
    m_buttonAreas[0] = Panel(FamSet); // Picture1: the six buttons in two columns
    auto *buttonGrid = new QGridLayout(m_buttonAreas[0]);
    buttonGrid->setContentsMargins(0, 0, 0, 0);
    // Indexes into CmdSet, row by row: tick all beside reset, untick all beside delete, save
    // beside close. The actions are tied to the indexes in connectButtons, so moving a button here
    // does not change what it does.
    const int left[] = {4, 5, 1};
    const int right[] = {0, 2, 3};
    for (int r = 0; r < 3; ++r) {
        buttonGrid->addWidget(CmdSet[left[r]], r, 0);
        buttonGrid->addWidget(CmdSet[right[r]], r, 1);
    }
    m_buttonAreas[1] = Panel(FamSet); // Picture2: the help button
    CmdHelp = new QPushButton(GetText(5012), m_buttonAreas[1]);
    CmdHelp->setAutoDefault(false);
    CmdHelp->setFixedWidth(Twips(400));
    auto *helpRow = new QHBoxLayout(m_buttonAreas[1]);
    helpRow->setContentsMargins(0, 0, 0, 0);
    helpRow->addStretch();
    helpRow->addWidget(CmdHelp);
    auto *setLayout = new QVBoxLayout(FamSet);
    setLayout->addLayout(fields);
    setLayout->addStretch();
    setLayout->addWidget(m_buttonAreas[0]);
    setLayout->addWidget(m_buttonAreas[1]);
}

// Creates the boxes in index order first, then hands them out by RightColumns, so position on
// screen and position in the rights string are independent. Box 31, for example, stands in the
// second column right after box 10. Each index must occur exactly once there: a box left out would
// stay in the group without a layout.
QGroupBox *FrmSetUser::buildRightsBoxes()
{
    // Below: the rights in five columns.
    auto *famQXList = new QGroupBox(GetText(3216), this);
    auto *columns = new QHBoxLayout(famQXList);
    for (int i = 0; i < RightCount; ++i) {
        const RightBox &b = RightBoxes[i];
        CheUserRight[i] = new QCheckBox(b.text ? GetText(b.text) : QString::fromUtf8(b.design), famQXList);
    }
    for (int c = 0; c < 5; ++c) {
        auto *pic = new QGroupBox(famQXList); // PicUserSet
        auto *col = new QVBoxLayout(pic);
        col->setSpacing(1);
        lblLabels[4 + c]->setParent(pic);
        lblLabels[4 + c]->setText(GetText(ColumnHeadings[c]));
        QFont bold = lblLabels[4 + c]->font();
        bold.setBold(true);
        lblLabels[4 + c]->setFont(bold);
        col->addWidget(lblLabels[4 + c]);
        for (int box : RightColumns[c]) {
            CheUserRight[box]->setParent(pic);
            col->addWidget(CheUserRight[box]);
        }
        col->addStretch();
        columns->addWidget(pic);
    }
    return famQXList;
}

void FrmSetUser::layOut(QGroupBox *famUserList, QGroupBox *famQXList)
{
    auto *upper = new QHBoxLayout;
    upper->addWidget(famUserList, 3);
    upper->addWidget(FamSet, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper, 3);
    layout->addWidget(famQXList, 5);
}

void FrmSetUser::connectButtons()
{
    // Only goes back to an empty panel in add mode; nothing is written until the save button is
    // clicked.
    connect(CmdSet[0], &QPushButton::clicked, this, [this] {
        RefreshShow();
        TxtUserSet[0]->setFocus();
    });
    connect(CmdSet[1], &QPushButton::clicked, this, &FrmSetUser::saveUser);
    connect(CmdSet[2], &QPushButton::clicked, this, &FrmSetUser::deleteUser);
    connect(CmdSet[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdSet[4], &QPushButton::clicked, this, [this] { QxAllSel(true); });
    connect(CmdSet[5], &QPushButton::clicked, this, [this] { QxAllSel(false); });
    connect(CmdHelp, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/jichushujushezhi.html#211")); });
    connect(GridShow, &platform::ListGrid::Click, this, &FrmSetUser::gridClick);
}

void FrmSetUser::RefreshShow()
{
    try {
        BindGrid(*GridShow, OpenRecordset(QLatin1String(UserListQuery)));
        SharedRecordset().Close();
        SetGridShow(QStringLiteral("FrmSetUser"), *GridShow);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // Runs after a failed query too, so the panel returns to add mode even when the list could not
    // be read.
    TxtUserSet[0]->clear();
    TxtUserSet[1]->clear();
    CheSuperUser->setChecked(false);
    CheDiscontinued->setChecked(false);
    QxAllSel(false);
    AddMode = true;
    FamSet->setTitle(GetText(3240));
    // m_pickedUserId keeps the id of the last click, so delete stays disabled until a grid click
    // picks a user again.
    CmdSet[2]->setEnabled(false);
    setEditColours(false);
}

void FrmSetUser::QxAllSel(bool sBol)
{
    for (QCheckBox *box : CheUserRight)
        box->setChecked(sBol);
}

// Shows the mode by colour: pale cyan while an existing user is edited, the dialog's button colour
// while adding. Only the Window role changes, so the text fields keep their own background.
void FrmSetUser::setEditColours(bool editMode)
{
    const QColor colour = editMode ? QColor(192, 255, 255) : palette().color(QPalette::Button);
    for (QWidget *w : {static_cast<QWidget *>(FamSet), static_cast<QWidget *>(CheSuperUser),
                       static_cast<QWidget *>(CheDiscontinued), m_buttonAreas[0], m_buttonAreas[1]}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
}

// Builds the string in index order, not in screen order: with only boxes 0 and 2 ticked it starts
// "101" and goes on with zeros.
QString FrmSetUser::collectRights() const
{
    QString rights;
    for (const QCheckBox *box : CheUserRight)
        rights += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return rights;
}

void FrmSetUser::showRights(const QString &rights)
{
    // at() must not be given an index past the end, so the loop relies on NormalisedRights
    // returning at least RightCount characters, whatever length was stored.
    const QString shown = NormalisedRights(rights);
    for (int i = 0; i < RightCount; ++i)
        CheUserRight[i]->setChecked(shown.at(i) == QLatin1Char('1'));
}

void FrmSetUser::gridClick()
{
    // Row 0 is the heading, so fewer than two rows means that there is no user to pick.
    if (GridShow->Cols() < 2 || GridShow->Rows() < 2)
        return;
    const int row = GridShow->Row();
    if (row < 1)
        return;
    // Column numbers follow UserListQuery: 0 id, 1 name, 3 rights, 4 superuser, 5 discontinued.
    // Changing the order of its SELECT list means changing them here.
    m_pickedUserId = GridShow->TextMatrix(row, 0).toInt();
    const QString name = GridShow->TextMatrix(row, 1);
    TxtUserSet[0]->setText(name);
    CheSuperUser->setChecked(GridTrue(GridShow->TextMatrix(row, 4)));
    CheDiscontinued->setChecked(GridTrue(GridShow->TextMatrix(row, 5)));
    showRights(GridShow->TextMatrix(row, 3));
    // Users cannot delete their own account from here; the row is recognised by exact,
    // case-sensitive name.
    CmdSet[2]->setEnabled(name != CurrentUser().UserName);
    AddMode = false;
    FamSet->setTitle(GetText(3241));
    setEditColours(true);
}

// Passes the panel's contents to SaveUser and acts on the outcome. Except after a successful save,
// the entries and the mode stay as they are, so the user can correct them and save again.
void FrmSetUser::saveUser()
{
    const UserEdit edit{TxtUserSet[0]->text(), TxtUserSet[1]->text(), CheSuperUser->isChecked(),
                        CheDiscontinued->isChecked(), collectRights()};
    SaveUserResult result;
    try {
        result = SaveUser(AddMode, m_pickedUserId, edit);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    // Each refusal puts the caret in the field to correct; a duplicate name goes back to the name
    // field just as an empty one does. NoRight leaves the focus alone.
    switch (result) {
    case SaveUserResult::NoRight:
        return;
    case SaveUserResult::EmptyPassword:
        TxtUserSet[1]->setFocus();
        return;
    case SaveUserResult::EmptyName:
    case SaveUserResult::DuplicateName:
        TxtUserSet[0]->setFocus();
        return;
    case SaveUserResult::Saved:
        break;
    }
    RefreshShow();
    TxtUserSet[0]->setFocus();
}

void FrmSetUser::deleteUser()
{
    DeleteUserResult result;
    try {
        result = DeleteUser(m_pickedUserId);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    // With any other outcome the picked user stays loaded in edit mode.
    if (result != DeleteUserResult::Deleted)
        return;
    RefreshShow();
    TxtUserSet[0]->setFocus();
}
