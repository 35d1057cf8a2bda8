#pragma once
// FrmQTip: the alert window. Four tabs (expired, expiring soon, low stock, high stock) filled by
// the stock query's statements and rules; shown by command 19 and after sign-in.
#include "core/ui/alert_window.h"

#include <QDialog>
#include <QTimer>
#include <array>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace platform {
class ListGrid;
}

class FrmQTip : public QDialog, public AlertWindow {
    Q_OBJECT
public:
    explicit FrmQTip(QWidget *parent = nullptr);
    ~FrmQTip() override;

    void disableLoadTimer() override;
    void ShowGrid() override;

    platform::ListGrid *GridShow(int index) const { return m_grids[size_t(index)]; }
    QTabWidget *SSTab() const { return m_tab; }
    QCheckBox *CheTip() const { return m_cheTip; }
    QPushButton *CmdClose() const { return m_close; }
    QPushButton *CmdHelp() const { return m_help; }
    bool loadTimerActive() const { return m_loadPending; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLevelTab(int tab);
    void centre();

    QTabWidget *m_tab = nullptr;
    std::array<platform::ListGrid *, 4> m_grids{};
    QCheckBox *m_cheTip = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_help = nullptr;
    // TLoad: one fill just after the window has appeared, unless the caller filled it already.
    QTimer m_load;
    bool m_loadPending = true;
};
