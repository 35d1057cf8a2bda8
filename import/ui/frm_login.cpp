#include "import/ui/frm_login.h"

#include "core/common.h"
#include "core/data_access.h"
#include "core/settings.h"
#include "core/sign_in.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "core/user_state.h"
#include "import/import_startup.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void signInMessage(const QString &text, platform::Icon icon = platform::Icon::Information)
{
    platform::msgBox(text, icon, platform::Buttons::Ok, platform::Answer::Ok, QStringLiteral("登录"));
}
} // namespace

FrmLogin::FrmLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("欢迎使用 Quellaro"));
    // The picture strip across the top.
    auto *strip = new QLabel(QStringLiteral("Quellaro  ·  Excel文件导入入库"), this);
    strip->setAlignment(Qt::AlignCenter);
    strip->setMinimumHeight(Twips(900));
    strip->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f5f9f, stop:1 #7fb2e5);"
                                        "color: white; font-size: 16pt;"));
    CmbUserName = new QComboBox(this);
    CmbUserName->setObjectName(QStringLiteral("CmbUserName"));
    CmbUserName->setEditable(true);
    CmbUserName->setInsertPolicy(QComboBox::NoInsert);
    txtPassWord = new QLineEdit(this);
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    txtPassWord->setEchoMode(QLineEdit::Password);
    CheRememberPSW = new QCheckBox(this);
    CheRememberPSW->setObjectName(QStringLiteral("CheRememberPSW"));
    CmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    CmdOK = new QPushButton(QStringLiteral("登录(&L)"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdClose->setAutoDefault(false);
    CmdOK->setAutoDefault(false);
    MarkEntryField(CmbUserName);
    MarkEntryField(txtPassWord);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *fields = new QGridLayout(frame);
    fields->setHorizontalSpacing(Twips(120));
    fields->setVerticalSpacing(Twips(150));
    fields->addWidget(new QLabel(QStringLiteral("用 户 名:"), frame), 0, 0);
    fields->addWidget(CmbUserName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("密    码:"), frame), 1, 0);
    fields->addWidget(txtPassWord, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("记住密码:"), frame), 2, 0);
    fields->addWidget(CheRememberPSW, 2, 1);
    fields->setColumnMinimumWidth(1, Twips(2400));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdClose);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(Twips(240), Twips(120), Twips(240), Twips(240));
    body->addWidget(frame);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(CmbUserName, txtPassWord);
    setTabOrder(txtPassWord, CheRememberPSW);
    setTabOrder(CheRememberPSW, CmdOK);
    setTabOrder(CmdOK, CmdClose);

    connect(CmbUserName, &QComboBox::editTextChanged, this, &FrmLogin::userNameChanged);
    connect(CmbUserName, &QComboBox::activated, this, &FrmLogin::userNameChanged);
    connect(CmdOK, &QPushButton::clicked, this, &FrmLogin::signIn);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);

    const QSignalBlocker block(CmbUserName);
    FillCombo(CmbUserName, QStringLiteral("SELECT UserName FROM TB_USER WHERE Discontinued=False ORDER BY UserName"), false);
    if (!Options().LastUser.isEmpty())
        CmbUserName->setEditText(Options().LastUser);
    else if (CmbUserName->count() > 0)
        CmbUserName->setCurrentIndex(0);
    userNameChanged();
}

void FrmLogin::userNameChanged()
{
    CheRememberPSW->setChecked(false);
    txtPassWord->clear();
    try {
        const QString remembered = RememberedPasswordFor(CmbUserName->currentText());
        if (!remembered.isEmpty()) {
            txtPassWord->setText(remembered);
            CheRememberPSW->setChecked(true);
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

bool FrmLogin::signIn()
{
    if (CmbUserName->currentText().trimmed().isEmpty()) {
        signInMessage(QStringLiteral("请输入用户名称"));
        CmbUserName->setFocus();
        return false;
    }
    if (txtPassWord->text().isEmpty()) {
        signInMessage(QStringLiteral("请输入密码"));
        txtPassWord->setFocus();
        return false;
    }
    try {
        // An exact name only: one that matches in another letter case is no user here.
        const SignInCheck check = CheckSignIn(CmbUserName->currentText(), txtPassWord->text());
        if (check.result == SignInResult::NoSuchUser) {
            signInMessage(QStringLiteral("无此用户或此用户已被废止！"));
            const QSignalBlocker block(CmbUserName);
            CmbUserName->setEditText(QString());
            txtPassWord->clear();
            CmbUserName->setFocus();
            return false;
        }
        if (check.result == SignInResult::WrongPassword) {
            signInMessage(QStringLiteral("密码不符，重新登陆"));
            txtPassWord->clear();
            txtPassWord->setFocus();
            return false;
        }
        CurrentUserRecord &u = CurrentUser();
        u.UserID = check.user.UserID;
        u.UserName = check.user.UserName;
        u.PassWord = check.user.PassWord;
        u.UserRight = check.user.UserRight;
        u.SuperUser = check.user.SuperUser;
        u.LoggedIn = true;
        StoreRememberedPassword(u.UserID, CheRememberPSW->isChecked() ? txtPassWord->text().trimmed() : QString());
        if (!importer::HasStockInRight(u.UserRight)) {
            platform::msgBox(QStringLiteral("用户：") + u.UserName + QStringLiteral("，没有入库权限！"),
                             platform::Icon::Warning);
            return false;
        }
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
    hide();
    setResult(QDialog::Accepted);
    emit accepted();
    return true;
}
