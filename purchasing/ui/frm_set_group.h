#pragma once
// FrmSetGroup: purchase combinations, each a named list of reagents with purchase factors. The
// reagent search and the combinations on the left, the search result and the item list on the
// right, the edit panel along the bottom. A thin window over purchasing/purchase_groups.h.
#include "purchasing/purchase_groups.h"

#include <QDialog>
#include <array>

class QAction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace platform {
class FlexGrid;
class ListGrid;
}

class FrmSetGroup : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetGroup(QWidget *parent = nullptr);
    ~FrmSetGroup() override;

    void RefreshShow();
    void OptShowClick(int index);
    void CmbQChange();
    void CmbCategoryChange();
    void GridProductDblClick();
    void AddAll();
    void DeleteAll();
    void GridGroupItemDblClick();
    void GridShowClick();
    void SaveGroup();
    void DeleteGroup();
    void New();

    platform::ListGrid *GridShow() const { return m_gridShow; }
    platform::ListGrid *GridProduct() const { return m_gridProduct; }
    platform::ListGrid *GridGroupItem() const { return m_gridItems; }
    QRadioButton *OptShow(int index) const { return m_opt[size_t(index)]; }
    QComboBox *CmbQ() const { return m_cmbQ; }
    QComboBox *CmbCategory() const { return m_cmbCategory; }
    QComboBox *CmbField() const { return m_cmbField; }
    QPushButton *CmdSet(int index) const { return m_cmd[size_t(index)]; }
    QGroupBox *FamSet() const { return m_famSet; }
    QAction *TbGroupButton(int index) const { return m_tb[size_t(index)]; }
    qint32 CurrentGroup() const { return m_groupId; }

private:
    QVBoxLayout *buildSearchAndList();
    QGridLayout *buildItemGrids();
    QPushButton *buildEditPanel();
    void connectControls(QPushButton *help);
    bool hideDiscontinued() const;
    using SearchFunction = purchasing::Search (*)(const QString &, platform::FlexGrid &, bool);
    void searchBox(QComboBox *box, QComboBox *other, SearchFunction search);
    void setEditMode(bool edit);

    platform::ListGrid *m_gridShow;
    platform::ListGrid *m_gridProduct;
    platform::ListGrid *m_gridItems;
    std::array<QRadioButton *, 2> m_opt{};
    QComboBox *m_cmbQ;
    QComboBox *m_cmbCategory;
    QComboBox *m_cmbField;
    std::array<QPushButton *, 4> m_cmd{};
    std::array<QAction *, 2> m_tb{};
    QGroupBox *m_famSet;
    qint32 m_groupId = 0;
    QString m_storedName; // the name of the group being edited, as loaded
    // Emptying one search box from the other runs no search.
    bool m_quiet = false;
};
