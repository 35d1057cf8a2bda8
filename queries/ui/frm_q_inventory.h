#pragma once
// FrmQInventory: the stock query window. A thin window over queries/stock_query.h: list kind,
// six quick queries, three type-ahead filters, print and export around one list grid.
#include "queries/stock_query.h"

#include <QWidget>
#include <array>

class LazyCombo;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class ListGrid;
}

class FrmQInventory : public QWidget {
    Q_OBJECT
public:
    explicit FrmQInventory(QWidget *parent = nullptr);
    ~FrmQInventory() override;

    void OptKindClick(int index);
    void CmdQFastClick(int index);
    // Runs a detail or summary list under PrintRequest.Title.
    void DoQuery(const queries::StockStatement &statement);
    void QInventoryUnderMin() { showLevel(queries::StockLevel::Low); }
    void QInventoryOverMax() { showLevel(queries::StockLevel::High); }
    void CmdPrintClick();
    void CmdExportClick();

    // Controls, named as the design names them (tests drive them).
    platform::ListGrid *GridShow() const { return m_grid; }
    QRadioButton *OptKind(int index) const { return m_kind[size_t(index)]; }
    QPushButton *CmdQFast(int index) const { return m_fast[size_t(index)]; }
    LazyCombo *CmbProduct() const { return m_combo[0]; }
    LazyCombo *CmbSupplier() const { return m_combo[1]; }
    LazyCombo *CmbManufacturer() const { return m_combo[2]; }
    QLabel *LabTip() const { return m_labTip; }
    QPushButton *CmdPrint() const { return m_print; }
    QPushButton *CmdExport() const { return m_export; }
    QPushButton *CmdHelp() const { return m_help; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildQueryFrames();
    QFrame *buildResultBar();
    void showLevel(queries::StockLevel level);
    void filterChanged(int box);
    void clearFilters(int except = -1);
    // The guard and the custom title of print and export; false when there is nothing to give out.
    bool takeGridForOutput();
    void exportGrid();

    platform::ListGrid *m_grid = nullptr;
    std::array<QRadioButton *, 2> m_kind{};
    std::array<QPushButton *, 6> m_fast{};
    std::array<LazyCombo *, 3> m_combo{};
    std::array<QGroupBox *, 3> m_frames{};
    QLabel *m_labTip = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
};
