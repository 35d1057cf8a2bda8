#pragma once
// The name, password and remember boxes that both programs' sign-in windows show, and the way a
// refused sign-in is told through them. The windows keep their own texts and what follows a
// successful check.
#include "core/sign_in.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

struct SignInBoxes {
    QLabel *lblUserName = nullptr;
    QComboBox *CmbUserName = nullptr;
    QLabel *lblPSW = nullptr;
    QLineEdit *txtPassWord = nullptr;
    QLabel *LblRememberPSW = nullptr;
    QCheckBox *CheRememberPSW = nullptr;

    // The three boxes in owner beside labels (name, password, remember), laid out in the returned
    // grid; a change or click of the name refills the password box from the remembered password.
    QGridLayout *Make(QWidget *owner, const QStringList &labels);
    // The active users' names; LastUser, or else the first name, chosen and its password filled.
    void LoadUsers();
    // The password box when a name is filled in (a password typed at once would otherwise replace
    // the name, shown in clear), else the name box.
    void FocusWhereTypingStarts();
    // Remember box cleared, password box emptied, then the user's remembered password, if any.
    void RefillPassword();
    // Checks the typed name and password. On a refusal tell(result) shows the message, then the
    // boxes are emptied and focused as the refusal asks. Database failures throw.
    SignInCheck Check(const std::function<void(SignInResult)> &tell);
    // What the remember box asks to store for this password: the trimmed password or "".
    QString PasswordToRemember(const QString &password) const;
};
