#pragma once
// FrmProductInDiaOut: the in-then-out dialog. Loaded at its first showing, then only hidden, so
// its values live for the whole run: OK accepts them (the stock-in window ticks its box), Cancel
// gives in-then-out up (the box is cleared), the close box hides it with the values of the last OK.
#include "stockin/stock_in_booking.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

class FrmProductInDiaOut : public QDialog {
    Q_OBJECT
public:
    // How the dialog was left.
    enum Outcome { Closed = 0, Accepted = 1, GivenUp = 2 };

    explicit FrmProductInDiaOut(QWidget *parent = nullptr);

    // The dialog's number (no length test: an empty table gives the day's first number).
    void GetSN(bool newDH);
    // Department and claimant of the newest stock-out line of any user.
    void GetPreRLXX();
    void OKClick();
    void CancelClick();
    void CmdAddClick(int index);
    // What the booking issues, as the fields hold it (trimmed).
    InThenOut Values() const;

    QDateEdit *DTPrq() const { return m_date; }
    QLineEdit *CmbField(int index) const; // 2 number, 3 department, 4 claimant
    QPushButton *CmdAdd(int index) const { return m_add[index]; }
    QPushButton *CmdNewSN() const { return m_newSN; }
    QPushButton *OKButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Snapshot {
        QDate date;
        QString number, department, handling;
    };
    // The pickers' buttons by the signed-in user's rights to the two lists.
    void refreshRights();
    Snapshot snapshot() const;
    void restore(const Snapshot &s);

    QDateEdit *m_date;
    QLineEdit *m_fields[3];
    QPushButton *m_add[2];
    QPushButton *m_newSN;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    qint64 m_currentSN = 0;
    Snapshot m_accepted; // what the close box returns to
};

// The one dialog of the run, loaded at its first use.
FrmProductInDiaOut &ProductInDiaOut();
bool ProductInDiaOutLoaded();
// Tests and sign-out: drops it; the next use loads it afresh.
void UnloadProductInDiaOut();
