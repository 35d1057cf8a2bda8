#pragma once
// FrmProductPOAdd: reagents found by code, name, category or all at once, listed with their latest
// supplier, price, stock and consumption; a double-click appends one to the order window's item
// grid. A thin dialog over purchasing/order_generator.h.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
class ListGrid;
}

class FrmProductPOAdd : public QDialog {
    Q_OBJECT
public:
    // target: the order's item grid the chosen reagents go to.
    FrmProductPOAdd(QWidget *owner, platform::FlexGrid *target);
    ~FrmProductPOAdd() override;

    void Search();
    void ProductOfCategory();
    void AllProduct();
    void AddProductToPO();

    QComboBox *CmbQ() const { return m_cmbQ; }
    QCheckBox *CheDiscontinued() const { return m_cheDiscontinued; }
    QPushButton *CmdProductOfCategory() const { return m_cmdCategory; }
    QPushButton *CmdAllProduct() const { return m_cmdAll; }
    QPushButton *CmdClose() const { return m_cmdClose; }
    platform::ListGrid *GridPOItem() const { return m_grid; }

private:
    bool hideDiscontinued() const;
    template <typename List>
    void listing(List list);

    platform::FlexGrid *m_target;
    platform::ListGrid *m_grid;
    QComboBox *m_cmbQ;
    QCheckBox *m_cheDiscontinued;
    QPushButton *m_cmdCategory;
    QPushButton *m_cmdAll;
    QPushButton *m_cmdClose;
    QLabel *m_labTip;
    bool m_hide = true; // the discontinued condition as last applied
};
