#pragma once
// FrmChangeInvoiceNumber: replaces the invoice number of every line of one stock-in note. The note
// is picked from the recent numbers or typed; its lines list on every change.
#include <QDialog>

class LazyCombo;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ListGrid;
}

class FrmChangeInvoiceNumber : public QDialog {
    Q_OBJECT
public:
    explicit FrmChangeInvoiceNumber(QWidget *parent = nullptr);

    // Lists the note of the number box.
    void NumberChanged();
    void DoQuery();
    void SaveClick();

    // The number list, filled at its first drop-down.
    LazyCombo *CmbSN() const { return m_sn; }
    QLineEdit *CmbField(int index) const { return index == 0 ? m_current : m_new; }
    platform::ListGrid *GridShow() const { return m_grid; }
    QLabel *LabTip() const { return m_tip; }
    QPushButton *CmdSave() const { return m_save; }
    QPushButton *CmdClose() const { return m_close; }

private:
    LazyCombo *m_sn;
    QLineEdit *m_current;
    QLineEdit *m_new;
    platform::ListGrid *m_grid;
    QLabel *m_tip;
    QPushButton *m_save;
    QPushButton *m_close;
    QPushButton *m_help;
};
