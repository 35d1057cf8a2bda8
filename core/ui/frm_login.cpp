/*
 * Runs the sign-in dialog, from filling the user list to the windows that follow a successful
 * sign-in. The boxes in m_boxes check the entry; signIn then forces a new password if the initial
 * one was used, takes over the user, stores the remembered password and closes the dialog. Closing
 * goes through done(), which applies the rights of whoever is signed in by then. Only after that
 * does afterSignIn open the alert window and the stock-out window, so the user must be taken
 * before accept().
 */
#include "core/ui/frm_login.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/help.h"
#include "core/password_digest.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/sign_in.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "core/ui/alert_window.h"
#include "core/ui/frm_change_psw.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int RightQueryTip = 18;

void SignInMessage(int textId, platform::Icon icon = platform::Icon::Information)
{
    platform::msgBox(GetText(textId), icon, platform::Buttons::Ok, platform::Answer::Ok, GetText(5128));
}
} // namespace

FrmLogin::FrmLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmLogin"));
    const QString colon = QStringLiteral(":");
    setWindowTitle(GetText(2801));

    // Make creates the field widgets, so it has to run before the public pointers below are copied
    // from m_boxes.
    QGridLayout *fields = m_boxes.Make(this, {GetText(6101) + colon, GetText(6102) + colon, GetText(6103) + colon});
    lblUserName = m_boxes.lblUserName;
    CmbUserName = m_boxes.CmbUserName;
    lblPSW = m_boxes.lblPSW;
    txtPassWord = m_boxes.txtPassWord;
    LblRememberPSW = m_boxes.LblRememberPSW;
    CheRememberPSW = m_boxes.CheRememberPSW;
    CmdHelp = new QPushButton(GetText(3341), this);
    CmdOK = new QPushButton(GetText(5128) + QStringLiteral("(&L)"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    // No default button: Enter in the fields moves on.
    CmdHelp->setAutoDefault(false);
    CmdOK->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdHelp);
    buttons->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Twips(360), Twips(300), Twips(360), Twips(240));
    layout->addLayout(fields);
    layout->addSpacing(Twips(120));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(CmbUserName, txtPassWord);
    setTabOrder(txtPassWord, CheRememberPSW);
    setTabOrder(CheRememberPSW, CmdOK);
    setTabOrder(CmdOK, CmdHelp);

    connect(CmdOK, &QPushButton::clicked, this, &FrmLogin::signIn);
    connect(CmdHelp, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/qitagongnengjishuoming.html#81")); });

    loadUsers();
}

// Seeding comes before the list is read, so that an account it stores can be offered at once. If
// it throws, the error is shown and loading continues with the users there are.
void FrmLogin::loadUsers()
{
    try {
        SeedFirstRun(ReadInstalledAdminPassword(AppState().ProgramFolder));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    m_boxes.LoadUsers();
    // Nobody is signed in while this window is open: panel 3 says so.
    if (!CurrentUser().LoggedIn)
        ApplyRights();
    ShowStatus(GetText(106));
    m_boxes.FocusWhereTypingStarts();
}

void FrmLogin::signIn()
{
    SignInCheck check;
    try {
        // The callback only chooses the message for a refusal; the returned result decides whether
        // the sign-in goes on.
        check = m_boxes.Check([](SignInResult refused) {
            switch (refused) {
            case SignInResult::EmptyName:
                return SignInMessage(107);
            case SignInResult::EmptyPassword:
                return SignInMessage(108);
            case SignInResult::NoSuchUser:
                return SignInMessage(109, platform::Icon::Warning);
            default:
                return SignInMessage(110);
            }
        });
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    if (check.result != SignInResult::Ok)
        return;
    QString password = txtPassWord->text().trimmed();
    if (IsInitialPassword(password)) {
        // The installation's initial password opens the door once: a new one is set before going on.
        platform::msgBox(GetText(2510), platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok,
                         GetText(5128));
        FrmChangePSW change(this, check.user.UserID, true);
        change.exec();
        // Empty means the change was cancelled or not stored. Nobody has been signed in yet, so
        // the window simply stays open with the password field cleared.
        password = change.newPassword();
        if (password.isEmpty()) {
            txtPassWord->clear();
            txtPassWord->setFocus();
            return;
        }
        try {
            // check.user was filled before the change, so its PassWord is replaced with the new
            // digest before TakeSignedInUser receives it.
            check.user.PassWord = GetMD5(password);
        } catch (const std::exception &e) {
            ShowError(e);
            return;
        }
    }
    TakeSignedInUser(check.user);
    try {
        // Uses the local password and not the text box, which still holds the initial password
        // after a forced change.
        StoreRememberedPassword(check.user.UserID, m_boxes.PasswordToRemember(password));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    // Closing first hides the dialog and, through done(), applies the new user's rights, so the
    // windows opened by afterSignIn find both settled.
    accept();
    afterSignIn();
}

// Accepting, Escape and the close button all end here, so the status text is cleared and the
// rights are applied whether or not anyone signed in.
void FrmLogin::done(int result)
{
    QDialog::done(result);
    ShowStatus(QString());
    ApplyRights();
}

void FrmLogin::afterSignIn()
{
    ShellHost *host = CurrentShellHost();
    if (Options().TipWhenLogin && HasRight(RightQueryTip) && WindowRegistered(QStringLiteral("FrmQTip"))) {
        if (host)
            host->showPleaseWait(GetText(5071) + AppState().BusySuffix);
        QWidget *tip = CreateRegisteredWindow(QStringLiteral("FrmQTip"), parentWidget());
        // The grid is filled here, with the load timer off, because AlertsExist must be known
        // before deciding to show the window. With no alerts it is deleted unseen.
        if (auto *alerts = dynamic_cast<AlertWindow *>(tip)) {
            alerts->disableLoadTimer();
            alerts->ShowGrid();
        }
        if (host)
            host->closePleaseWait();
        if (AppState().AlertsExist)
            RunModal(tip);
        else
            delete tip;
    }
    // Comes last, so the stock-out command is issued after the alert window has had its turn.
    if (Options().AutoIntoProductOut)
        DoIt(Command::ProductOut);
}
