#pragma once
// FrmProductPO: the saved orders with their age filter, the generator's choices, the order
// buttons and the item grid with its floating edit box, totals, print and export. A thin window
// over purchasing/purchase_orders.h.
#include "purchasing/purchase_orders.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class FlexGrid;
class ListGrid;
}

class FrmProductPO : public QWidget {
    Q_OBJECT
public:
    explicit FrmProductPO(QWidget *parent = nullptr);
    // The item grid of the order window that owner is or holds (the add-products dialog's target).
    static platform::FlexGrid *ItemGridOf(QWidget *owner);

    // Public operations other windows call.
    void RefreshShow();
    void SavePO();
    void DelOne();
    void CopyGrid();
    void ShowPOTotal();

    void CmdSetClick(int index);
    void OptRQClick(int index);
    // Opens the order of the list's current row.
    void GridShowClick();
    // Edit or mark the item grid's current cell.
    void GridPOItemClick();
    void DelItemRow();
    void Print();
    void Export();
    // The first queries, once, just after the window appeared (the load timer).
    void TLoad();
    // The generator's choice lists.
    void CmbAreaClick();
    void CmbAmountClick();

    // Controls, named as the design names them (tests drive them).
    platform::ListGrid *GridShow() const { return m_gridShow; }
    platform::ListGrid *GridPOItem() const { return m_gridItem; }
    platform::ListGrid *GridP() const { return m_gridP; }
    QLineEdit *TxtEdit() const { return m_txtEdit; }
    QPushButton *CmdSet(int index) const { return m_cmd[size_t(index)]; }
    QRadioButton *OptRQ(int index) const { return m_opt[size_t(index)]; }
    QCheckBox *Che_Dont_Print_Money() const { return m_dontPrintMoney; }
    QLabel *LabTip() const { return m_labTip; }
    QPushButton *CmdPrint() const { return m_print; }
    QPushButton *CmdExport() const { return m_export; }
    QPushButton *CmdHelp() const { return m_help; }
    QComboBox *CmbArea() const { return m_cmbArea; }
    QComboBox *CmbAmount() const { return m_cmbAmount; }
    QComboBox *CmbPeriod() const { return m_cmbPeriod; }
    QComboBox *CmbCategory() const { return m_cmbCategory; }
    QComboBox *CmbSupplier(int index) const { return m_cmbSupplier[size_t(index)]; }
    QComboBox *CmbGroup(int index) const { return m_cmbGroup[size_t(index)]; }
    QComboBox *CmbTimes() const { return m_cmbTimes; }
    QLabel *LblAreaS() const { return m_lblAreaS; }
    QLabel *LblAmountS() const { return m_lblAmountS; }
    QWidget *PicTimes() const { return m_picTimes; }
    QWidget *PicState() const { return m_picState; }
    purchasing::OrderState &State() { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildOrderList();
    QHBoxLayout *buildCommandBar();
    QHBoxLayout *buildPrintBar();
    void buildCellEditor();
    void loadLists();
    QGroupBox *makeGenerator();
    void fillGroups();
    void resetItemGrid();
    void enableOrderButtons(bool on);
    // False when the typed value was refused as a scan (said in a box).
    bool commitEdit();
    void reopenRefusedCell();
    void approve(bool on);
    void closeWindow();
    // The order generator (CmdSet(0)).
    void GeneratePO();
    // The test count of the by-tests rule; false when it is refused (said, and the box focused).
    bool readTestCount(qint32 &countNum);
    void showProgress(int row, int rows);

    platform::ListGrid *m_gridShow;
    platform::ListGrid *m_gridItem;
    platform::ListGrid *m_gridP;
    QLineEdit *m_txtEdit;
    std::array<QPushButton *, 9> m_cmd{};
    std::array<QRadioButton *, 4> m_opt{};
    QCheckBox *m_dontPrintMoney = nullptr;
    QLabel *m_labTip = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_help = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    std::array<QLabel *, 2> m_lbl{};
    QComboBox *m_cmbArea = nullptr;
    QComboBox *m_cmbAmount = nullptr;
    QComboBox *m_cmbPeriod = nullptr;
    QComboBox *m_cmbCategory = nullptr;
    QComboBox *m_cmbTimes = nullptr;
    QLabel *m_txtTimes = nullptr;
    QLabel *m_lblAreaS = nullptr;
    QLabel *m_lblAmountS = nullptr;
    QWidget *m_picTimes = nullptr;
    QWidget *m_picState = nullptr;
    QLabel *m_lblState = nullptr;
    std::array<QComboBox *, 2> m_cmbSupplier{};
    std::array<QComboBox *, 2> m_cmbGroup{};

    purchasing::OrderState m_state;
    QString m_listFilter;
    int m_editRow = 0;
    int m_editCol = 0;
    bool m_committing = false;
};
