/*
 * Declares a dialog that leaves its entry fields to SignInBoxes and overrides done() to finish up
 * on accept and reject alike.
 */
#pragma once
// FrmLogin: the sign-in window, the door to the main program.
#include "core/ui/sign_in_boxes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget *parent = nullptr);

    // The six field pointers repeat those in m_boxes; the two buttons are made by the window
    // itself.
    QLabel *lblUserName;
    QComboBox *CmbUserName;
    QLabel *lblPSW;
    QLineEdit *txtPassWord;
    QLabel *LblRememberPSW;
    QCheckBox *CheRememberPSW;
    QPushButton *CmdHelp;
    QPushButton *CmdOK;

    void done(int result) override;

private:
    void loadUsers();
    void signIn();
    void afterSignIn();
    SignInBoxes m_boxes;
};
