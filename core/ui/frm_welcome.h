#pragma once
// The first-run window: asks for the laboratory's name while TB_COMPANY has none.
#include <QDialog>

class QLineEdit;
class QPushButton;

class FrmWelcome : public QDialog {
    Q_OBJECT
public:
    explicit FrmWelcome(QWidget *parent = nullptr);
    QLineEdit *companyBox() const { return m_company; }
    QPushButton *okButton() const { return m_ok; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void confirm();
    bool nameTyped() const;
    QLineEdit *m_company;
    QPushButton *m_ok;
};
