/*
 * Shows the lines of one stock-in note and replaces the note's invoice number. Each change in the
 * number box runs NumberChanged, which drops the typed replacement, disables saving and, for a
 * non-empty number, lets DoQuery list the note. DoQuery alone enables the save button, and only
 * when it found lines. SaveClick hands the note number and the replacement to ChangeInvoiceNumber,
 * then runs NumberChanged again so that the grid shows the stored result.
 */
#include "stockin/ui/frm_change_invoice_number.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "stockin/invoice_change.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmChangeInvoiceNumber::FrmChangeInvoiceNumber(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(GetText(3901));
    setFont(SongFont(10.5));
    m_sn = new LazyCombo(NoteNumberListStatement(AppState().StartDate), this);
    m_current = new QLineEdit(this);
    m_current->setReadOnly(true);
    m_new = new QLineEdit(this);
    m_grid = new platform::ListGrid(this);
    m_tip = new QLabel(this);
    m_save = new QPushButton(GetText(5009), this);
    m_close = new QPushButton(GetText(5011), this);
    m_help = new QPushButton(GetText(5012), this);
    m_help->setFixedWidth(Twips(375));

    auto *fields = new QGridLayout;
    const int labels[] = {6023, 3902, 3903};
    QWidget *boxes[] = {m_sn, m_current, m_new};
    for (int r = 0; r < 3; ++r) {
        fields->addWidget(new QLabel(GetText(labels[r]) + QStringLiteral(":"), this), r, 0);
        fields->addWidget(boxes[r], r, 1);
        MarkEntryField(boxes[r]);
    }
    fields->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_tip, 1);
    buttons->addWidget(m_help);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addWidget(m_grid, 1);
    main->addLayout(buttons);
    resize(Twips(11000), Twips(6600));

    m_save->setEnabled(false);
    ResetGrid(*m_grid);
    // Typing and picking both lead to NumberChanged, so the save button cannot stay enabled for a
    // note that is no longer in the box.
    connect(m_sn, &QComboBox::editTextChanged, this, &FrmChangeInvoiceNumber::NumberChanged);
    connect(m_sn, &QComboBox::activated, this, &FrmChangeInvoiceNumber::NumberChanged);
    connect(m_grid, &platform::ListGrid::DblClick, this, [this] { SortByHeader(*m_grid); });
    connect(m_save, &QPushButton::clicked, this, &FrmChangeInvoiceNumber::SaveClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/xiugaifapiaohao.html")); });
}

void FrmChangeInvoiceNumber::NumberChanged()
{
    m_new->clear();
    m_save->setEnabled(false);
    if (m_sn->currentText().trimmed().isEmpty())
        return;
    DoQuery();
}

void FrmChangeInvoiceNumber::DoQuery()
{
    try {
        platform::BusyCursor busy;
        ShowStatus(GetText(5071), true);
        const NoteListing l = ListInvoiceNote(m_sn->currentText());
        m_grid->SetRedraw(false);
        BindGrid(*m_grid, l.Rows);
        SetGridShow(QStringLiteral("FrmProductIn_ShowLastIn"), *m_grid);
        // Row 0 is the header, so fewer than two rows means that the note has no lines. With
        // lines, the current invoice number comes from column 13 of the first one, which ties this
        // code to the column order of ListInvoiceNote.
        if (m_grid->Rows() < 2) {
            m_save->setEnabled(false);
        } else {
            m_current->setText(m_grid->TextMatrix(1, 13));
            m_save->setEnabled(true);
        }
        m_tip->setText(l.LabTip);
        m_grid->SetRedraw(true);
        ShowStatus({});
    } catch (const std::exception &e) {
        // The error may come after redrawing was switched off; without this line the grid would
        // stay frozen.
        m_grid->SetRedraw(true);
        ShowError(e);
    }
}

void FrmChangeInvoiceNumber::SaveClick()
{
    const QString invoice = m_new->text().trimmed();
    if (invoice.isEmpty())
        return;
    try {
        ChangeInvoiceNumber(m_sn->currentText(), invoice);
    } catch (const std::exception &e) {
        // The typed replacement stays in its box after a failure, so the user can try again.
        ShowError(e);
        return;
    }
    NumberChanged();
    platform::msgBox(GetText(3904), platform::Icon::Information);
}
