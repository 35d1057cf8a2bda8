/*
 * Builds the sign-in dialog around a shared set of boxes and decides who gets into the import
 * window. The constructor has those boxes created inside a frame, then fills in the users and
 * places the focus. A sign-in passes through the name and password check, the storing of the user
 * and the password choice, and the test of the stock-in right, in that order. A refusal or an
 * error on the way leaves the dialog open for another try; success hides it with the result
 * Accepted, which the caller of exec() waits for.
 */
#include "import/ui/frm_login.h"

#include "core/common.h"
#include "core/sign_in.h"
#include "core/ui/look.h"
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
void signInMessage(const QString &text)
{
    platform::msgBox(text, platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok,
                     QStringLiteral("登录"));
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
                                        "color: white; font-size: 16pt; padding: 0 12px;"));
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    // The public box pointers are null until they are copied from m_boxes below, so Make has to
    // run before the tab order and signIn use them.
    QGridLayout *fields = m_boxes.Make(
        frame, {QStringLiteral("用 户 名:"), QStringLiteral("密    码:"), QStringLiteral("记住密码:")});
    frame->setLayout(fields);
    CmbUserName = m_boxes.CmbUserName;
    txtPassWord = m_boxes.txtPassWord;
    CheRememberPSW = m_boxes.CheRememberPSW;
    CmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    CmdOK = new QPushButton(QStringLiteral("登录(&L)"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    // Neither button is the default: Enter in the boxes moves on.
    CmdClose->setAutoDefault(false);
    CmdOK->setAutoDefault(false);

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
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(CmbUserName, txtPassWord);
    setTabOrder(txtPassWord, CheRememberPSW);
    setTabOrder(CheRememberPSW, CmdOK);
    setTabOrder(CmdOK, CmdClose);

    connect(CmdOK, &QPushButton::clicked, this, &FrmLogin::signIn);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);

    m_boxes.LoadUsers();
    // With the last user filled in, typing starts in the password box, as in the main program.
    m_boxes.FocusWhereTypingStarts();
}

bool FrmLogin::signIn()
{
    try {
        // A name that matches only in another letter case is no user here: nothing is written.
        const SignInCheck check = m_boxes.Check([](SignInResult refused) {
            // signInMessage returns nothing, so each case can show its text and leave in one
            // statement. The default takes a wrong password and whatever other refusal is not
            // listed above it.
            switch (refused) {
            case SignInResult::EmptyName:
                return signInMessage(QStringLiteral("请输入用户名称"));
            case SignInResult::EmptyPassword:
                return signInMessage(QStringLiteral("请输入密码"));
            case SignInResult::NoSuchUser:
                return signInMessage(QStringLiteral("无此用户或此用户已被废止！"));
            default:
                return signInMessage(QStringLiteral("密码不符，重新登录"));
            }
        });
        // The callback has already told the user why, so no second message follows.
        if (check.result != SignInResult::Ok)
            return false;
        // These two steps come before the test of the right, so they also take effect for a user
        // who is then turned away.
        TakeSignedInUser(check.user);
        StoreRememberedPassword(check.user.UserID, m_boxes.PasswordToRemember(txtPassWord->text()));
        if (!importer::HasStockInRight(check.user.UserRight)) {
            // Signed in but not admitted: another user may sign in in the same window.
            platform::msgBox(QStringLiteral("用户：") + check.user.UserName + QStringLiteral("，没有入库权限！"),
                             platform::Icon::Warning);
            return false;
        }
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
    // Hiding ends the loop inside exec(), but exec() reads the result only after this slot has
    // returned, so the Accepted set on the next line still reaches the caller.
    hide();
    setResult(QDialog::Accepted);
    emit accepted();
    return true;
}
