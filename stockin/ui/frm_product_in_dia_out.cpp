#include "stockin/ui/frm_product_in_dia_out.h"

#include "catalogue/ui/catalogue_windows.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/rights.h"
#include "core/scanned_text.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"
#include "platform/date_edit.h"
#include "movements/note_numbers.h"
#include "movements/out_queries.h"
#include "movements/ui/stock_window_parts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<FrmProductInDiaOut> &Instance()
{
    static QPointer<FrmProductInDiaOut> dialog;
    return dialog;
}
// Rights to the department and claimant lists.
constexpr int DepartmentRight = 26;
constexpr int HandlingRight = 27;
} // namespace

FrmProductInDiaOut::FrmProductInDiaOut(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(GetText(1239));
    setFont(SongFont(10.5));
    auto *grid = new QGridLayout(this);
    m_date = platform::MakeDateEdit(this);
    for (int i = 0; i < 3; ++i)
        m_fields[i] = new QLineEdit(this);
    m_newSN = new QPushButton(GetText(5146), this);
    for (int i = 0; i < 2; ++i) {
        m_add[i] = new QPushButton(QStringLiteral("..."), this);
        m_add[i]->setFixedWidth(Twips(375));
        m_add[i]->setFont(QFont(QStringLiteral("Tahoma"), 8));
        connect(m_add[i], &QPushButton::clicked, this, [this, i] { CmdAddClick(i); });
    }
    const int labels[] = {6042, 6043, 6044, 6045};
    QWidget *fields[] = {m_date, m_fields[0], m_fields[1], m_fields[2]};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(GetText(labels[r]) + QStringLiteral(":"), this), r, 0);
        grid->addWidget(fields[r], r, 1);
        MarkEntryField(fields[r]);
    }
    grid->addWidget(m_newSN, 1, 2);
    grid->addWidget(m_add[0], 2, 2, Qt::AlignLeft);
    grid->addWidget(m_add[1], 3, 2, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(GetText(3705), this);
    m_cancel = new QPushButton(GetText(3706), this);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(m_ok, &QPushButton::clicked, this, &FrmProductInDiaOut::OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &FrmProductInDiaOut::CancelClick);
    connect(m_newSN, &QPushButton::clicked, this, [this] {
        GetSN(true);
        m_fields[1]->setFocus();
    });
    // 部门 → 认领人 → 确定: Enter from the claimant reaches OK, never 新单号 first.
    ChainTabOrder({m_date, m_fields[0], m_fields[1], m_fields[2], m_ok, m_cancel, m_newSN, m_add[0], m_add[1]});

    // The load, once: the pickers by the list rights (again at every showing), the defaults.
    refreshRights();
    m_date->setDate(AppState().StartDate);
    GetSN(false);
    GetPreRLXX();
    m_accepted = snapshot();
}

QLineEdit *FrmProductInDiaOut::CmbField(int index) const { return m_fields[index - 2]; }

void FrmProductInDiaOut::GetSN(bool newDH)
{
    try {
        m_currentSN = GetDialogSN(MovementTable::Out, newDH, AppState().StartDate);
        m_fields[0]->setText(NoteNumberText(m_currentSN));
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void FrmProductInDiaOut::GetPreRLXX()
{
    try {
        const PreRLXX pre = ::GetPreRLXX(QStringLiteral("TB_PRODUCT_OUT"));
        if (!pre.Department.isEmpty() || !pre.Handling.isEmpty()) {
            m_fields[1]->setText(pre.Department);
            m_fields[2]->setText(pre.Handling);
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void FrmProductInDiaOut::refreshRights()
{
    m_add[0]->setEnabled(HasRight(DepartmentRight));
    m_add[1]->setEnabled(HasRight(HandlingRight));
}

void FrmProductInDiaOut::CmdAddClick(int index)
{
    // The dialog lives for the whole run: the right is the one of whoever is signed in now.
    refreshRights();
    if (!m_add[index]->isEnabled())
        return;
    PickFromList(index == 0 ? QStringLiteral("FrmSetDepartment") : QStringLiteral("FrmSetHandling"),
                 m_fields[1 + index], index == 0 ? static_cast<QWidget *>(m_fields[2]) : m_ok, this);
}

void FrmProductInDiaOut::OKClick()
{
    if (m_date->date().year() != AppState().StartDate.year()
        && platform::msgBox(GetText(1225), platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::Yes)
            == platform::Answer::Yes) {
        m_date->setFocus();
        return;
    }
    if (m_fields[0]->text().trimmed().isEmpty()) {
        platform::msgBox(GetText(6043) + GetText(5014), platform::Icon::Information);
        m_fields[0]->setFocus();
        return;
    }
    // The out lines are booked under this number: a scan's Enter here would otherwise accept a
    // package code as the note. The dialog's own number comes back, selected, for the next try.
    bool accepted = false;
    try {
        accepted = NoteNumberAccepted(MovementTable::Out, m_fields[0]->text());
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    if (!accepted) {
        platform::msgBox(NoteNumberRefusal(6043), platform::Icon::Information);
        GiveNoteNumberBack(m_fields[0], m_currentSN);
        return;
    }
    if (m_fields[1]->text().trimmed().isEmpty()) {
        platform::msgBox(GetText(6044) + GetText(5014), platform::Icon::Information);
        m_fields[1]->setFocus();
        return;
    }
    if (m_fields[2]->text().trimmed().isEmpty()) {
        WarnEmptyField(6045);
        m_fields[2]->setFocus();
        return;
    }
    // The names are booked on the out line and become the stock-out window's defaults: a changed
    // one that holds a scan is refused and left selected; the names of the last OK pass as they are.
    const struct {
        QLineEdit *field;
        int label;
        QString stored;
    } names[] = {{m_fields[1], 6044, m_accepted.department}, {m_fields[2], 6045, m_accepted.handling}};
    for (const auto &n : names) {
        if (const QString why = ScanRefusal(StripTitleSpaces(GetText(n.label)), n.field, n.field->text(), n.stored);
            !why.isEmpty()) {
            platform::msgBox(why, platform::Icon::Information);
            RefocusEntry(n.field);
            return;
        }
    }
    m_accepted = snapshot();
    done(Accepted);
}

void FrmProductInDiaOut::CancelClick() { done(GivenUp); }

InThenOut FrmProductInDiaOut::Values() const
{
    return {m_date->date(), m_fields[0]->text().trimmed(), m_fields[1]->text().trimmed(), m_fields[2]->text().trimmed()};
}

FrmProductInDiaOut::Snapshot FrmProductInDiaOut::snapshot() const
{
    return {m_date->date(), m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text()};
}

void FrmProductInDiaOut::restore(const Snapshot &s)
{
    m_date->setDate(s.date);
    m_fields[0]->setText(s.number);
    m_fields[1]->setText(s.department);
    m_fields[2]->setText(s.handling);
}

void FrmProductInDiaOut::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refreshRights();
    m_fields[1]->setFocus();
}

void FrmProductInDiaOut::closeEvent(QCloseEvent *event)
{
    // The close box changes nothing: the values of the last OK come back, the tick stays.
    restore(m_accepted);
    setResult(Closed);
    QDialog::closeEvent(event);
}

void FrmProductInDiaOut::keyPressEvent(QKeyEvent *event)
{
    // Esc is the close box, not Cancel (which would clear the tick).
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

FrmProductInDiaOut &ProductInDiaOut()
{
    if (!Instance())
        Instance() = new FrmProductInDiaOut;
    return *Instance();
}

bool ProductInDiaOutLoaded() { return !Instance().isNull(); }

void UnloadProductInDiaOut()
{
    delete Instance().data();
    Instance() = nullptr;
}
