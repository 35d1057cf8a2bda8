#pragma once
// FrmChangePSW: a user changes his own password; FrmCheckPSW: the password asked again before an
// action that undoes stock movements or replaces the database.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmChangePSW : public QDialog {
    Q_OBJECT
public:
    // The signed-in user's own change (command 32) signs him out on success. The forced change of an
    // initial password during the sign-in works on the user signing in, refuses the initial password
    // again and leaves the sign-in to go on.
    explicit FrmChangePSW(QWidget *parent = nullptr);
    FrmChangePSW(QWidget *parent, qint32 userId, bool forced);

    // The forced change's new password once it is stored, trimmed; "" otherwise.
    QString newPassword() const { return m_newPassword; }

    QLabel *lblLabels[3];
    QLineEdit *TxtFileld[3];
    QPushButton *CmdCHPW;
    QPushButton *CmdCancel;
    QPushButton *CmdHelp;

private:
    void change();
    qint32 m_userId;
    bool m_forced;
    QString m_newPassword;
};

class FrmCheckPSW : public QDialog {
    Q_OBJECT
public:
    explicit FrmCheckPSW(QWidget *parent = nullptr);

    QLabel *lblLabels0;
    QLineEdit *TxtFileld;
    QPushButton *CmdCHPW;
    QPushButton *CmdCancel;

    // However it closes, the typed password is checked.
    void done(int result) override;

private:
    bool m_checked = false;
};
