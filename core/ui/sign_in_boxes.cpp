/*
 * Builds the sign-in controls, keeps the password box in step with the chosen name and steers the
 * focus after a refused check. Make has to run first, as the other methods use its widgets
 * unchecked; LoadUsers then fills the names. Every change of the name goes through RefillPassword
 * unless its signals are blocked.
 */
#include "core/ui/sign_in_boxes.h"

#include "core/common.h"
#include "core/settings.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

QGridLayout *SignInBoxes::Make(QWidget *owner, const QStringList &labels)
{
    lblUserName = new QLabel(labels.value(0), owner);
    CmbUserName = new QComboBox(owner);
    CmbUserName->setObjectName(QStringLiteral("CmbUserName"));
    CmbUserName->setEditable(true);
    // A typed name stays in the edit line; Enter does not add it to the list.
    CmbUserName->setInsertPolicy(QComboBox::NoInsert);
    lblPSW = new QLabel(labels.value(1), owner);
    txtPassWord = new QLineEdit(owner);
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    txtPassWord->setEchoMode(QLineEdit::Password);
    LblRememberPSW = new QLabel(labels.value(2), owner);
    CheRememberPSW = new QCheckBox(owner);
    CheRememberPSW->setObjectName(QStringLiteral("CheRememberPSW"));
    MarkEntryField(CmbUserName);
    MarkEntryField(txtPassWord);

    auto *fields = new QGridLayout;
    // Twips divides by 15: the gaps come to 8 and 10 pixels, the name column to at least 160.
    fields->setHorizontalSpacing(Twips(120));
    fields->setVerticalSpacing(Twips(150));
    fields->addWidget(lblUserName, 0, 0);
    fields->addWidget(CmbUserName, 0, 1);
    fields->addWidget(lblPSW, 1, 0);
    fields->addWidget(txtPassWord, 1, 1);
    fields->addWidget(LblRememberPSW, 2, 0);
    fields->addWidget(CheRememberPSW, 2, 1);
    fields->setColumnMinimumWidth(1, Twips(2400));

    // Both signals are needed: picking the name already shown leaves the text unchanged, and only
    // activated reports it.
    QObject::connect(CmbUserName, &QComboBox::editTextChanged, owner, [this] { RefillPassword(); });
    QObject::connect(CmbUserName, &QComboBox::activated, owner, [this] { RefillPassword(); });
    return fields;
}

void SignInBoxes::LoadUsers()
{
    {
        // Filling the list and setting the name would each look up a password; blocked, they leave
        // it to the single refill after this block.
        const QSignalBlocker block(CmbUserName);
        FillCombo(CmbUserName, QStringLiteral("SELECT UserName FROM TB_USER WHERE Discontinued=False ORDER BY UserName"),
                  false);
        if (!Options().LastUser.isEmpty())
            CmbUserName->setEditText(Options().LastUser);
        else if (CmbUserName->count() > 0)
            CmbUserName->setCurrentIndex(0);
    }
    RefillPassword();
}

void SignInBoxes::FocusWhereTypingStarts()
{
    if (CmbUserName->currentText().trimmed().isEmpty())
        CmbUserName->setFocus();
    else
        txtPassWord->setFocus();
}

void SignInBoxes::RefillPassword()
{
    // Emptied before the lookup, so a failed one cannot leave the former user's password beside
    // the new name.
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

SignInCheck SignInBoxes::Check(const std::function<void(SignInResult)> &tell)
{
    // The name goes in as typed, and an accepted check returns without calling tell or touching
    // the boxes.
    const SignInCheck check = CheckSignIn(CmbUserName->currentText(), txtPassWord->text());
    if (check.result == SignInResult::Ok)
        return check;
    // Told before the boxes change, so the user still sees the refused entry and the focus is set
    // last.
    tell(check.result);
    switch (check.result) {
    case SignInResult::EmptyName:
        CmbUserName->setFocus();
        break;
    case SignInResult::NoSuchUser: {
        // Both boxes emptied; the name box's refill would ask the database for nobody.
        const QSignalBlocker block(CmbUserName);
        CmbUserName->setEditText(QString());
        txtPassWord->clear();
        CheRememberPSW->setChecked(false);
        CmbUserName->setFocus();
        break;
    }
    // A wrong password is emptied first, then shares the focus step with a missing one; the name
    // stays.
    case SignInResult::WrongPassword:
        txtPassWord->clear();
        [[fallthrough]];
    case SignInResult::EmptyPassword:
        txtPassWord->setFocus();
        break;
    case SignInResult::Ok:
        break;
    }
    return check;
}

QString SignInBoxes::PasswordToRemember(const QString &password) const
{
    // An unticked box gives an empty string, whatever the password.
    return CheRememberPSW->isChecked() ? password.trimmed() : QString();
}
