#pragma once
// FrmProductPORebuild: lines of saved orders (table ②) gathered into a new list (table ③) that is
// saved as a new order or appended to an unapproved one. A thin dialog over
// purchasing/purchase_orders.h; no saved order loses a line.
#include "purchasing/purchase_orders.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class ListGrid;
}

class FrmProductPORebuild : public QDialog {
    Q_OBJECT
public:
    explicit FrmProductPORebuild(QWidget *parent = nullptr);

    void RefreshShow();
    void SaveAsNewPO();
    void AddToOldPO();

    void OptRQClick(int index);
    void CmdSetClick(int index);
    void GridShowClick();
    void CopyRow();
    void RemoveRow();

    platform::ListGrid *GridShow() const { return m_grid[0]; }
    platform::ListGrid *GridPOItem() const { return m_grid[1]; }
    platform::ListGrid *GridNewPOItem() const { return m_grid[2]; }
    QRadioButton *OptRQ(int index) const { return m_opt[size_t(index)]; }
    QPushButton *CmdSet(int index) const { return m_cmd[size_t(index)]; }
    int MergeStep() const { return m_merge.MergeStep(); }
    qint32 CurrentPOID() const { return m_poid; }

private:
    std::array<QWidget *, 3> createControls();
    void layOut(QWidget *frame, QWidget *help, QWidget *close);
    void merge();
    void showOutcome(const purchasing::SaveOutcome &out);

    std::array<platform::ListGrid *, 3> m_grid{};
    std::array<QRadioButton *, 4> m_opt{};
    std::array<QPushButton *, 4> m_cmd{};
    QLabel *m_tip = nullptr;
    QString m_filter;
    qint32 m_poid = 0;
    purchasing::MergeSteps m_merge;
};
