#pragma once
// FrmQCancel: the cancelled stock-in, stock-out and scrap records of a period, one kind at a time,
// on the movement frame; no filters, lookups or custom title.
#include "queries/ui/movement_frame.h"

class FrmQCancel : public MovementFrame {
    Q_OBJECT
public:
    explicit FrmQCancel(QWidget *parent = nullptr);

    // The button array's one handler: 0 stock-in, 1 stock-out, 2 scrap.
    void CmdQClick(int index);

    QPushButton *CmdQ(int index) const { return m_cmdQ[size_t(index)]; }

private:
    std::array<QPushButton *, 3> m_cmdQ{};
};
