#pragma once
// FrmQAll: the reagent ledger. A thin window over queries/ledger.h: the period, the six list
// buttons, export and help around one list grid.
#include "queries/ledger.h"

#include <QWidget>
#include <array>

class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class ListGrid;
}

class FrmQAll : public QWidget {
    Q_OBJECT
public:
    explicit FrmQAll(QWidget *parent = nullptr);
    ~FrmQAll() override;

    // The button array's one handler: 0 overview, 1 stock-take, 2 to 5 department and claimant lists.
    void CmdQAllClick(int index);
    void CmdExportClick();

    // Controls, named as the design names them (tests drive them).
    platform::ListGrid *GridShow() const { return m_grid; }
    QDateEdit *DTPrq(int index) const { return m_dates[size_t(index)]; }
    QPushButton *CmdQAll(int index) const { return m_cmd[size_t(index)]; }
    QPushButton *CmdExport() const { return m_export; }
    QPushButton *CmdHelp() const { return m_help; }
    QFrame *PicState() const { return m_picState; }
    QLabel *LblState() const { return m_lblState; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOutFrame();
    void buildProgressAndGrid();
    void runStockTake(const queries::Period &period);
    void showProgress(int row, int rows);

    platform::ListGrid *m_grid = nullptr;
    std::array<QDateEdit *, 2> m_dates{};
    std::array<QPushButton *, 6> m_cmd{};
    std::array<QGroupBox *, 3> m_frames{};
    QPushButton *m_export = nullptr;
    QPushButton *m_help = nullptr;
    QFrame *m_picState = nullptr;
    QLabel *m_lblState = nullptr;
};
