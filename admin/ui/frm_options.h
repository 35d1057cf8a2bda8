#pragma once
// FrmOptions: the program-wide options. Most controls write their option at the click; the two day
// counts on their buttons; the print titles when the dialog closes.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class FrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit FrmOptions(QWidget *parent = nullptr);

    QTabWidget *SSTab;
    QCheckBox *CheBak;
    QLineEdit *TxtDir;
    QPushButton *CmdGetDir;
    QPushButton *CmdDatabase[3];
    QCheckBox *CheIntoRegOut;
    QCheckBox *CheCKPSW;
    QCheckBox *ChePrice;
    QCheckBox *CheAutoGetSupplier;
    QPushButton *CmdExp;
    QLineEdit *TxtExpMinDays;
    QRadioButton *OptBarCode[2];
    QCheckBox *CheTip;
    QPushButton *CmdSet;
    QLineEdit *TxtDays2Exp;
    QRadioButton *OptRQ[6];
    QRadioButton *OptDay[3];
    QComboBox *CmbDay;
    QCheckBox *ChePrintRowNumber;
    QRadioButton *OptTitle[8];
    QComboBox *CmbTitle[4];
    QLabel *lblLabels[9];
    QPushButton *CmdHelp;
    QPushButton *CmdDefault;
    QPushButton *CmdOK;

    // However the dialog closes, the print titles are written once.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *databasePage();
    QWidget *businessPage();
    QWidget *alertPage();
    QWidget *periodPage();
    QWidget *printPage();
    void showFields();
    void chooseClosingDay(int option);
    void setDayCount(QLineEdit *box);
    void chooseBackupFolder();
    void runDatabaseCommand(int index);
    void restoreDefaults();
    // A title box holding a scan when the dialog would close: said, and the box selected.
    bool titleRefused();

    bool m_closed = false;
    QLineEdit *m_refused = nullptr; // the day box whose leaving was just refused
};
