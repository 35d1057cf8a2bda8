#include "core/ui/frm_login.h"

#include "core/app_state.h"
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

    lblUserName = new QLabel(GetText(6101) + colon, this);
    CmbUserName = new QComboBox(this);
    CmbUserName->setObjectName(QStringLiteral("CmbUserName"));
    CmbUserName->setEditable(true);
    CmbUserName->setInsertPolicy(QComboBox::NoInsert);
    lblPSW = new QLabel(GetText(6102) + colon, this);
    txtPassWord = new QLineEdit(this);
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    txtPassWord->setEchoMode(QLineEdit::Password);
    LblRememberPSW = new QLabel(GetText(6103) + colon, this);
    CheRememberPSW = new QCheckBox(this);
    CheRememberPSW->setObjectName(QStringLiteral("CheRememberPSW"));
    CmdHelp = new QPushButton(GetText(3341), this);
    CmdOK = new QPushButton(GetText(5128) + QStringLiteral("(&L)"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    // No default button: Enter in the fields moves on.
    CmdHelp->setAutoDefault(false);
    CmdOK->setAutoDefault(false);
    MarkEntryField(CmbUserName);
    MarkEntryField(txtPassWord);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(Twips(120));
    fields->setVerticalSpacing(Twips(150));
    fields->addWidget(lblUserName, 0, 0);
    fields->addWidget(CmbUserName, 0, 1);
    fields->addWidget(lblPSW, 1, 0);
    fields->addWidget(txtPassWord, 1, 1);
    fields->addWidget(LblRememberPSW, 2, 0);
    fields->addWidget(CheRememberPSW, 2, 1);
    fields->setColumnMinimumWidth(1, Twips(2400));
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

    connect(CmbUserName, &QComboBox::editTextChanged, this, &FrmLogin::userNameChanged);
    connect(CmbUserName, &QComboBox::activated, this, &FrmLogin::userNameChanged);
    connect(CmdOK, &QPushButton::clicked, this, &FrmLogin::signIn);
    connect(CmdHelp, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/qitagongnengjishuoming.html#81")); });

    loadUsers();
}

void FrmLogin::loadUsers()
{
    try {
        SeedFirstRun(ReadInstalledAdminPassword(AppState().ProgramFolder));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    const QSignalBlocker block(CmbUserName);
    FillCombo(CmbUserName, QStringLiteral("SELECT UserName FROM TB_USER WHERE Discontinued=False ORDER BY UserName"),
              false);
    if (!Options().LastUser.isEmpty())
        CmbUserName->setEditText(Options().LastUser);
    else if (CmbUserName->count() > 0)
        CmbUserName->setCurrentIndex(0);
    userNameChanged();
    // Nobody is signed in while this window is open: panel 3 says so.
    if (!CurrentUser().LoggedIn)
        ApplyRights();
    ShowStatus(GetText(106));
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

void FrmLogin::signIn()
{
    if (CmbUserName->currentText().trimmed().isEmpty()) {
        SignInMessage(107);
        CmbUserName->setFocus();
        return;
    }
    if (txtPassWord->text().isEmpty()) {
        SignInMessage(108);
        txtPassWord->setFocus();
        return;
    }
    SignInCheck check;
    try {
        check = CheckSignIn(CmbUserName->currentText(), txtPassWord->text());
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    if (check.result == SignInResult::NoSuchUser) {
        SignInMessage(109, platform::Icon::Warning);
        CmbUserName->setEditText(QString());
        txtPassWord->clear();
        CmbUserName->setFocus();
        return;
    }
    if (check.result == SignInResult::WrongPassword) {
        SignInMessage(110);
        txtPassWord->clear();
        txtPassWord->setFocus();
        return;
    }
    QString password = txtPassWord->text().trimmed();
    if (IsInitialPassword(password)) {
        // The installation's initial password opens the door once: a new one is set before going on.
        platform::msgBox(GetText(2510), platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok,
                         GetText(5128));
        FrmChangePSW change(this, check.user.UserID, true);
        change.exec();
        password = change.newPassword();
        if (password.isEmpty()) {
            txtPassWord->clear();
            txtPassWord->setFocus();
            return;
        }
        try {
            check.user.PassWord = GetMD5(password);
        } catch (const std::exception &e) {
            ShowError(e);
            return;
        }
    }
    TakeSignedInUser(check.user);
    try {
        StoreRememberedPassword(check.user.UserID, CheRememberPSW->isChecked() ? password : QString());
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    accept();
    afterSignIn();
}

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
    if (Options().AutoIntoProductOut)
        DoIt(8);
}
