#pragma once
// What the stock-in, stock-out, scrap and cancelled-record query windows share: the period presets
// with their two pickers, the result line with help, print and export, the list grid, the run of a
// list, Esc and header sorting. The windows place the period panel in their own query frame.
#include "queries/movement_query.h"

#include <QWidget>
#include <array>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace platform {
class ListGrid;
}

class MovementFrame : public QWidget {
    Q_OBJECT
public:
    // Controls, named as the design names them (tests drive them).
    QRadioButton *OptRQ(int index) const { return m_optRQ[size_t(index)]; }
    QDateEdit *DTPrq(int index) const { return m_dtp[size_t(index)]; }
    QLabel *LabTip() const { return m_labTip; }
    QPushButton *CmdHelp() const { return m_help; }
    QPushButton *CmdPrint() const { return m_print; }
    QPushButton *CmdExport() const { return m_export; }
    platform::ListGrid *GridShow() const { return m_grid; }

    queries::PeriodChoice Period() const;
    void CmdPrintClick();
    void CmdExportClick();

protected:
    MovementFrame(const QString &name, int caption, QString helpTopic, QWidget *parent);

    // The six presets in three columns of two, the pickers with their labels below.
    QWidget *PeriodPanel() const { return m_periodPanel; }
    // The query area above the grid (fixed height): the window's frames, then the result line.
    void SetQueryArea(QLayout *frames);
    // Last step of a window's load: the stored preset selected, keys watched.
    void FinishLoad();
    // The 1807 refusal.
    void RefusePeriod();
    // Runs a prepared list (pointer, status, error box around the run); false when it failed.
    bool RunList(const queries::PreparedList &list);
    // The title print and export carry; the computed one unless a window says otherwise.
    virtual QString OutputTitle(const QString &computed) const { return computed; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPeriodDates();
    bool readyForOutput();

    QString m_helpTopic;
    QWidget *m_periodPanel = nullptr;
    std::array<QRadioButton *, 6> m_optRQ{};
    std::array<QDateEdit *, 2> m_dtp{};
    QLabel *m_labTip = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    platform::ListGrid *m_grid = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
