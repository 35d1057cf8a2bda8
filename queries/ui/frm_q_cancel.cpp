/*
 * Builds a window with a period panel and three buttons, one per movement kind. A click turns the
 * button's index into a Movement, asks CancelledList for that kind's list over the chosen period
 * and passes it to RunList.
 */
#include "queries/ui/frm_q_cancel.h"

#include "core/texts.h"
#include "core/ui/look.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace queries;

FrmQCancel::FrmQCancel(QWidget *parent)
    : MovementFrame(QStringLiteral("FrmQCancel"), 3408, QStringLiteral("::/chaxunbaobiao.html#45"), parent)
{
    auto *frame1 = new QGroupBox(GetText(3408), this);
    auto *f1 = new QHBoxLayout(frame1);
    f1->addWidget(PeriodPanel());
    auto *buttons = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The cast ties button order to the Movement values: 0, 1 and 2 must stay valid kinds.
        const Movement m = Movement(i);
        m_cmdQ[size_t(i)] = new QPushButton(GetText(TraitsOf(m).cancelButton), frame1);
        m_cmdQ[size_t(i)]->setObjectName(QStringLiteral("CmdQ%1").arg(i));
        buttons->addWidget(m_cmdQ[size_t(i)]);
        connect(m_cmdQ[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdQClick(i); });
    }
    buttons->addStretch();
    f1->addSpacing(Twips(600));
    f1->addLayout(buttons);
    f1->addStretch();

    auto *frames = new QHBoxLayout;
    frames->addWidget(frame1);
    SetQueryArea(frames);
    FinishLoad();
}

void FrmQCancel::CmdQClick(int index)
{
    // An empty result is treated as an unusable period, so RunList is not reached.
    const std::optional<PreparedList> list = CancelledList(Movement(index), Period());
    if (!list) {
        RefusePeriod();
        return;
    }
    RunList(*list);
}
