#pragma once
// The import program's sign-in: admits only a user who holds the stock-in right.
#include "core/ui/sign_in_boxes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget *parent = nullptr);

    QComboBox *CmbUserName = nullptr;
    QLineEdit *txtPassWord = nullptr;
    QCheckBox *CheRememberPSW = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdClose = nullptr;

    // Click of CmdOK; true when the user was admitted (the window is then hidden).
    bool signIn();

private:
    SignInBoxes m_boxes;
};
