/*
 * Provides two password dialogs, one that changes a user's password and one that asks for a
 * password again. The windows only collect the text and react to the outcome; the rules themselves
 * are in ChangePassword and CheckReenteredPassword. A normal change ends by signing the user out,
 * while a forced one keeps the new password in m_newPassword and leaves the next step to the
 * caller.
 */
#include "core/ui/frm_change_psw.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/help.h"
#include "core/passwords.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Qt::WindowFlags FixedDialog()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QLineEdit *PasswordBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    box->setMinimumWidth(Twips(2400));
    return box;
}
} // namespace

// The ordinary use: the current user changes their own password, unforced.
FrmChangePSW::FrmChangePSW(QWidget *parent) : FrmChangePSW(parent, CurrentUser().UserID, false) {}

// The user is fixed here, so a later change of CurrentUser does not alter whose password is
// changed.
FrmChangePSW::FrmChangePSW(QWidget *parent, qint32 userId, bool forced)
    : QDialog(parent, FixedDialog()), m_userId(userId), m_forced(forced)
{
    setObjectName(QStringLiteral("FrmChangePSW"));
    setWindowTitle(GetText(2501));
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    grid->setVerticalSpacing(Twips(150));
    // Fields 0, 1 and 2 hold the old password, the new one and its repetition, with captions 2502
    // to 2504. change() relies on this order.
    for (int i = 0; i < 3; ++i) {
        lblLabels[i] = new QLabel(GetText(2502 + i) + QStringLiteral(":"), frame);
        TxtFileld[i] = PasswordBox(frame);
        TxtFileld[i]->setObjectName(QStringLiteral("TxtFileld%1").arg(i));
        MarkEntryField(TxtFileld[i]);
        grid->addWidget(lblLabels[i], i, 0);
        grid->addWidget(TxtFileld[i], i, 1);
        grid->addWidget(RequiredMark(frame), i, 2);
    }
    CmdCHPW = new QPushButton(GetText(2506), this);
    CmdCancel = new QPushButton(GetText(5016), this);
    CmdHelp = new QPushButton(GetText(5012), this);
    CmdHelp->setFixedWidth(Twips(400));
    // Buttons in a QDialog are auto-default unless told otherwise; with that off, Enter in a field
    // presses none of them.
    for (QPushButton *b : {CmdCHPW, CmdCancel, CmdHelp})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdHelp);
    buttons->addStretch();
    buttons->addWidget(CmdCHPW);
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdCHPW, &QPushButton::clicked, this, &FrmChangePSW::change);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/qitagongnengjishuoming.html#82")); });
}

void FrmChangePSW::change()
{
    ChangePasswordResult result;
    try {
        // An exception leaves the window open with all three entries in place.
        result = ChangePassword(m_userId, TxtFileld[0]->text(), TxtFileld[1]->text(), TxtFileld[2]->text(), m_forced);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    switch (result) {
    case ChangePasswordResult::Incomplete:
        // The window stays open with its entries unchanged, and no message is shown from here.
        return;
    case ChangePasswordResult::ConfirmationDiffers:
    case ChangePasswordResult::StillInitial:
        platform::msgBox(GetText(result == ChangePasswordResult::StillInitial ? 2511 : 2507));
        // The old password stays, so only the new one and its repetition have to be typed again.
        TxtFileld[1]->clear();
        TxtFileld[2]->clear();
        TxtFileld[1]->setFocus();
        return;
    case ChangePasswordResult::WrongOldPassword:
        // Here the new password and its repetition stay, and only the old one is typed again.
        TxtFileld[0]->clear();
        platform::msgBox(GetText(2508));
        return;
    case ChangePasswordResult::Changed:
        break;
    }
    if (m_forced) {
        // Kept without outer spaces, in the same form in which the sign-in check compares
        // passwords.
        m_newPassword = TxtFileld[1]->text().trimmed();
        accept();
        return;
    }
    platform::msgBox(GetText(2509));
    // The dialog is closed before the log-out command runs, so it is no longer open while the user
    // is signed out.
    accept();
    DoIt(Command::LogOut);
}

FrmCheckPSW::FrmCheckPSW(QWidget *parent) : QDialog(parent, FixedDialog())
{
    setObjectName(QStringLiteral("FrmCheckPSW"));
    setWindowTitle(GetText(2601));
    lblLabels0 = new QLabel(GetText(2602) + QStringLiteral(":"), this);
    TxtFileld = PasswordBox(this);
    CmdCHPW = new QPushButton(GetText(5015), this);
    CmdCHPW->setDefault(true);
    CmdCancel = new QPushButton(GetText(5016), this);
    CmdCancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(lblLabels0);
    row->addWidget(TxtFileld);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdCHPW);
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Twips(300), Twips(300), Twips(300), Twips(200));
    layout->addLayout(row);
    layout->addSpacing(Twips(150));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdCHPW, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, [this] {
        // Must come before reject(), which leads to done(): the check then receives an empty text
        // instead of what was typed.
        TxtFileld->clear();
        reject();
    });
}

// Runs the check on whichever way the window closes, not only on OK, so the dialog's result does
// not tell whether the password was right. m_checked is set before the call, so a second done(),
// even one caused by the check itself, does not repeat it.
void FrmCheckPSW::done(int result)
{
    if (!m_checked) {
        m_checked = true;
        CheckReenteredPassword(TxtFileld->text());
    }
    QDialog::done(result);
}
