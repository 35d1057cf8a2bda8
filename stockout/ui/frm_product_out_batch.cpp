/*
 * Issues the whole of one stock-in note as a single stock-out note. Choosing a stock-in number
 * lists that note's lines in the lookup grid and tags the grid, and CmdBatchOut goes ahead only
 * while the tag stands. It then checks the header fields, tests the stock-in note, asks, books,
 * and relists the stock-out note. The number in m_currentSN ties booking, listing and printing
 * together. Loading is put off until after construction, and most handlers stay idle until it has
 * ended.
 */
#include "stockout/ui/frm_product_out_batch.h"

#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/ui/type_ahead.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_binding.h"
#include "core/help.h"
#include "db/numbers.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/note_list.h"
#include "core/ui/widget_helpers.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "reports/ui/frm_print.h"
#include "movements/note_numbers.h"
#include "stockout/batch_out.h"
#include "stockout/cancel_search.h"
#include "movements/cancellations.h"
#include "movements/out_queries.h"
#include "stockout/stock_out.h"
#include "movements/ui/stock_window_parts.h"
#include "platform/date_edit.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using platform::Icon;

namespace {
// Tag for the lookup grid while it holds a stock-in note's lines. The department and claimant
// lookups use the same grid, so its row count alone does not tell what it lists.
const QString kInventory = QStringLiteral("Inventory");
} // namespace

FrmProductOutBatch::FrmProductOutBatch(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmProductOutBatch"));
    setFont(SongFont(9));
    setWindowTitle(GetText(6041));
    auto *main = new QGridLayout(this);
    m_frame = new QGroupBox(GetText(1313), this);
    auto *form = new QGridLayout(m_frame);
    createFields();
    layOutFields(form);
    buildButtons(form);
    buildGrids(main);
    connectButtons();
    setEntryOrder();
    m_date->setDate(AppState().StartDate);
    m_cmdCancel->setEnabled(false);
    // TLoad runs from the event loop once the constructor has returned. Until then m_loaded is
    // false, so signals raised while the fields are being set up start no listing.
    QTimer::singleShot(1, this, &FrmProductOutBatch::TLoad);
}

void FrmProductOutBatch::createFields()
{
    // Index 5 is left out, and m_field below is filled for 2 to 4 alone. Code that loops over
    // these arrays has to keep to the indexes created here.
    for (int i : {1, 2, 3, 4, 6})
        m_label[size_t(i)] = new QLabel(m_frame);
    m_label[1]->setText(GetText(6042) + QLatin1Char(':'));
    m_label[2]->setText(GetText(6043) + QLatin1Char(':'));
    m_label[3]->setText(GetText(6044) + QLatin1Char(':'));
    m_label[4]->setText(GetText(6045) + QLatin1Char(':'));
    m_label[6]->setText(QStringLiteral("入库单号:"));
    m_date = platform::MakeDateEdit(m_frame);
    m_date->setObjectName(QStringLiteral("DTPrq"));
    // 2 is the note number, 3 the department, 4 the claimant. The header check names fields by the
    // same indexes in its focus and emptied results, so they cannot be renumbered here alone.
    for (int i = 2; i <= 4; ++i) {
        m_field[size_t(i)] = new QLineEdit(m_frame);
        m_field[size_t(i)]->setObjectName(QStringLiteral("CmbField%1").arg(i));
    }
    // The stock-in notes of the last NumberListDays days, newest first, read when first dropped down.
    m_cmbSN = new LazyCombo(CancelNumberListStatement(MovementTable::In, false, AppState().StartDate), m_frame);
    m_cmbSN->setObjectName(QStringLiteral("CmbSN"));
    m_cmdNewSN = new QPushButton(GetText(5146), m_frame);
    for (int i = 0; i < 2; ++i) {
        m_cmdAdd[size_t(i)] = new QPushButton(QStringLiteral("..."), m_frame);
        // A click leaves the keyboard focus in the field being filled in, and Tab passes the
        // button by.
        m_cmdAdd[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(m_cmdAdd[size_t(i)], &QPushButton::clicked, this, [this, i] { pick(i); });
    }
}

void FrmProductOutBatch::layOutFields(QGridLayout *form)
{
    form->addWidget(m_label[1], 0, 0);
    form->addWidget(m_date, 0, 1);
    form->addWidget(m_label[2], 1, 0);
    form->addWidget(m_field[2], 1, 1);
    form->addWidget(m_cmdNewSN, 1, 2);
    form->addWidget(m_label[3], 2, 0);
    form->addWidget(m_field[3], 2, 1);
    form->addWidget(m_cmdAdd[0], 2, 2);
    form->addWidget(m_label[4], 3, 0);
    form->addWidget(m_field[4], 3, 1);
    form->addWidget(m_cmdAdd[1], 3, 2);
    form->addWidget(m_label[6], 4, 0);
    form->addWidget(m_cmbSN, 4, 1);
    for (int r = 0; r < 4; ++r) {
        form->addWidget(RequiredMark(m_frame), r, 3);
    }
}

void FrmProductOutBatch::buildButtons(QGridLayout *form)
{
    // Never shown here: a batch issue does not test stock levels.
    m_lblTipLKC = new QLabel(m_frame);
    m_lblTipLKC->hide();
    m_cmdBatch = new QPushButton(GetText(1308), m_frame);
    m_cmdSave = new QPushButton(GetText(1307), m_frame);
    m_cmdCancel = new QPushButton(GetText(5149), m_frame);
    m_cmdPrint = new QPushButton(GetText(1310), m_frame);
    m_cmdHelp = new QPushButton(GetText(5012), m_frame);
    auto *buttons = new QGridLayout;
    buttons->addWidget(m_cmdBatch, 0, 0);
    buttons->addWidget(m_cmdSave, 0, 1);
    buttons->addWidget(m_cmdCancel, 1, 0);
    buttons->addWidget(m_cmdPrint, 1, 1);
    buttons->addWidget(m_cmdHelp, 1, 2);
    form->addLayout(buttons, 5, 0, 1, 4);
    m_labTip = new QLabel(m_frame);
    form->addWidget(m_labTip, 6, 0, 1, 4);
    form->setRowStretch(7, 1);
}

void FrmProductOutBatch::buildGrids(QGridLayout *main)
{
    auto *top = new QHBoxLayout;
    m_cmdDepartment = new QPushButton(GetText(1311), this);
    m_cmdHandling = new QPushButton(GetText(5135), this);
    top->addWidget(m_cmdDepartment);
    top->addWidget(m_cmdHandling);
    top->addStretch(1);
    m_grids = LayOutStockGrids(this, main, m_frame, top);

    m_typeAhead = MakeClaimLookups(this, m_grids.tip, m_field[3], m_field[4], m_cmbSN);
}

void FrmProductOutBatch::connectButtons()
{
    // Both signals are needed: editTextChanged follows typing, while activated also fires when the
    // entry already shown is chosen again, which brings its lines back after a lookup has used the
    // grid. A choice that changes the text runs the listing twice, with the same result.
    connect(m_cmbSN, &QComboBox::editTextChanged, this, [this] { if (m_loaded) CmbSNChange(); });
    connect(m_cmbSN, &QComboBox::activated, this, [this] { if (m_loaded) CmbSNChange(); });
    connect(m_cmdBatch, &QPushButton::clicked, this, [this] { if (m_loaded) CmdBatchOut(); });
    // Saves nothing here: the button switches to the window that issues line by line, and it works
    // before loading has ended.
    connect(m_cmdSave, &QPushButton::clicked, this, [] { SwitchWorkingWindow(QStringLiteral("FrmProductOut"), Command::ProductOut); });
    connect(m_cmdNewSN, &QPushButton::clicked, this, [this] { if (m_loaded) CmdNewSN(); });
    connect(m_cmdDepartment, &QPushButton::clicked, this, [this] { if (m_loaded) CmdDepartment(); });
    connect(m_cmdHandling, &QPushButton::clicked, this, [this] { if (m_loaded) CmdHandling(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { if (m_loaded) CmdCancelData(); });
    // The note list is handed the grids, the tip label and the cancel button, so buildButtons and
    // buildGrids must have run before this.
    m_notes = new NoteList(m_grids.show, m_grids.print, m_labTip, m_cmdCancel, QStringLiteral("FrmProductOut_ShowLastOut"), this);
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] {
        if (!m_loaded)
            return;
        // Options are read at each click, so the title follows the settings in force when
        // printing.
        const OptionsRecord &o = Options();
        m_notes->Print(NotePrintTitle(m_currentSN, 5063, o.TitleDefaultOut, o.CustomTitleOut), QStringLiteral("ProductOut"),
                       window(), ShowPrintPreview);
    });
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/shijichuku.html#333")); });
}

void FrmProductOutBatch::setEntryOrder()
{
    MarkEntryField(m_date);
    for (int i = 2; i <= 4; ++i)
        MarkEntryField(m_field[size_t(i)]);
    MarkEntryField(m_cmbSN);
    // After the note's stock-in number comes the button that issues it; 新单号 only after that.
    ChainTabOrder({m_date, m_field[2], m_field[3], m_field[4], m_cmbSN, m_cmdBatch, m_cmdSave, m_cmdNewSN, m_cmdCancel,
                   m_cmdPrint, m_cmdHelp});
    // A key press goes to the child that has the focus, so Esc and F6 are caught on the children.
    // This has to come after all the building steps, since a widget created later would not be
    // covered.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Number and claim fields come first because ShowLastOut lists the note held in m_currentSN. An
// error is shown and loading carries on, so the window opens for use even then.
void FrmProductOutBatch::TLoad()
{
    try {
        m_currentSN = GetSN(MovementTable::Out, false, AppState().StartDate, 0);
        m_field[2]->setText(NoteNumberText(m_currentSN));
        const PreRLXX c = GetPreRLXX(QStringLiteral("TB_PRODUCT_OUT"), CurrentUser().UserID);
        m_field[3]->setText(c.Department);
        m_field[4]->setText(c.Handling);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    ShowLastOut();
    m_loaded = true;
}

void FrmProductOutBatch::ShowLastOut()
{
    try {
        const NoteListing l = ListLastOut(m_currentSN);
        m_notes->Show(l.Rows, l.Total, l.LabTip);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // Runs after a failed listing too, so cancelling is off after every refresh.
    m_cmdCancel->setEnabled(false);
}

void FrmProductOutBatch::CmdNewSN()
{
    try {
        const qint64 shown = NoteNumberValue(m_field[2]->text());
        // A negative reading of the field is passed as 0, the value TLoad passes: -1 becomes 0,
        // while 25 stays 25. If GetSN throws, m_currentSN keeps the old number and the return
        // below leaves the old listing in place.
        m_currentSN = GetSN(MovementTable::Out, true, AppState().StartDate, shown < 0 ? 0 : shown);
        m_field[2]->setText(NoteNumberText(m_currentSN));
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    ShowLastOut();
    focusField(3);
}

void FrmProductOutBatch::CmbSNChange()
{
    const QString serial = m_cmbSN->currentText().trimmed();
    if (serial.isEmpty())
        return;
    try {
        BindGrid(*m_grids.tip, ListInNote(serial).Rows);
        SetGridShow(QStringLiteral("FrmProductIn_ShowLastIn"), *m_grids.tip);
        // Set last, once the rows and the column layout are in place, because this tag is what
        // lets CmdBatchOut run.
        m_grids.tip->SetTag(kInventory);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void FrmProductOutBatch::CmdDepartment() { m_typeAhead->ListAll(m_field[3]); }

void FrmProductOutBatch::CmdHandling() { m_typeAhead->ListAll(m_field[4]); }

void FrmProductOutBatch::pick(int index)
{
    if (!m_loaded)
        return;
    // Button 0 fills the department and hands over the claimant field as the next widget; button 1
    // fills the claimant and hands over the stock-in number. The cast gives both branches of the
    // conditional a common pointer type, without which it would not compile.
    PickFromList(index == 0 ? QStringLiteral("FrmSetDepartment") : QStringLiteral("FrmSetHandling"),
                 m_field[index == 0 ? 3 : 4], index == 0 ? static_cast<QWidget *>(m_field[4]) : m_cmbSN, window());
}

// Index 1 is the date, which has no entry in m_field. An index outside 1 to 4 leaves the focus
// where it is.
void FrmProductOutBatch::focusField(int index)
{
    if (index == 1)
        m_date->setFocus();
    else if (index >= 2 && index <= 4)
        RefocusEntry(m_field[size_t(index)]);
}

// The grid serves as a gate and as a view: its rows are not passed on, and the booking works from
// the stock-in number and the header. Every return before BookBatchOut leaves the stock untouched.
void FrmProductOutBatch::CmdBatchOut()
{
    // Only while the lookup grid lists a stock-in note's lines.
    if (m_grids.tip->Cols() < 8 || m_grids.tip->Rows() < 2 || m_grids.tip->Tag() != kInventory)
        return;
    // The same header object goes through the checks and on to the booking, so what is booked is
    // what was checked, even if a field changes in between.
    BatchHeader h{m_date->date(), m_field[2]->text(), m_field[3]->text(), m_field[4]->text(), m_field[3], m_field[4]};
    const LineCheck c = RunLineChecks([&](int from) { return CheckBatchHeader(h, AppState().StartDate, from); });
    if (!c.passed()) {
        // A refused number is not emptied: the note's own number comes back, selected, so it need
        // not be retyped from memory and a stray scan in it is seen.
        if (c.emptied.contains(2))
            m_field[2]->setText(NoteNumberText(m_currentSN));
        if (c.action == LineAction::ListAllDepartments)
            CmdDepartment();
        else if (c.action == LineAction::ListAllHandlings)
            CmdHandling();
        // Comes after the lookup has been listed, so the focus ends on the field that was refused.
        focusField(c.focus);
        return;
    }
    const QString inSerial = m_cmbSN->currentText().trimmed();
    try {
        // Tested before the question, so nobody confirms a note that would be turned down. The two
        // tests run in opposite senses: false refuses here, true refuses in the next one.
        if (!BatchNoteIsWhole(inSerial)) {
            platform::msgBox(GetText(1301), Icon::Information);
            return;
        }
        if (BatchNoteHoldsScan(inSerial)) {
            platform::msgBox(GetText(7226), Icon::Information);
            return;
        }
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    if (platform::msgBox(GetText(1302), Icon::Question, platform::Buttons::YesNo, platform::Answer::Yes)
        != platform::Answer::Yes)
        return;
    BatchResult r;
    {
        // The braces end the busy cursor before any message box below opens.
        platform::BusyCursor busy;
        ShowStatus(GetText(5049), true);
        m_grids.tip->SetRedraw(false);
        // Takes the number as checked, which may have been typed over the proposed one, so that
        // ShowLastOut lists the note just booked.
        m_currentSN = NoteNumberValue(h.SerialNumber);
        r = BookBatchOut(inSerial, h, CurrentUser().UserID);
        m_grids.tip->SetRedraw(true);
    }
    if (r.Error) {
        ShowError(*r.Error);
        return;
    }
    ShowStatus({});
    // A refusal is told apart from an error, which was handled above. RefusalText picks the
    // message: 7226 shows text 7226, and 0 falls back to 1301.
    if (!r.Ok) {
        // Another workstation touched the note since the test above.
        platform::msgBox(GetText(r.RefusalText ? r.RefusalText : 1301), Icon::Information);
        return;
    }
    ShowLastOut();
    m_typeAhead->Reset();
    platform::msgBox(GetText(1303), Icon::Information);
}

void FrmProductOutBatch::CmdCancelData()
{
    platform::ListGrid &g = *m_grids.show;
    // Column 17 is read below, so at least 18 columns are needed, and fewer than two rows means
    // there is no line under the header.
    if (g.Rows() < 2 || g.Cols() < 18)
        return;
    // CancelBlock supplies the row and the lambda reads its cells by position, so a change to the
    // column order of the ListLastOut listing must be carried over here. The amount in column 6 is
    // display text and is turned back into a number by ListAmount.
    const bool ran = m_notes->CancelBlock(1326, [&](int row) {
        return CancelOut(CurrentUser(), g.TextMatrix(row, 0).toInt(), g.TextMatrix(row, 17), ListAmount(g.TextMatrix(row, 6)),
                         g.TextMatrix(row, 2));
    });
    // When nothing ran, the listing and its selection are left alone.
    if (ran)
        ShowLastOut();
}

// Returning true swallows the key, so the focused widget does not act on it as well. Both keys
// count only without modifiers; Shift+Esc, for instance, goes on to the widget.
bool FrmProductOutBatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // An open drop-down or calendar takes its own Esc; only the next one closes the window.
        if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_Escape && !QApplication::activePopupWidget()) {
            CloseStockWindow(this);
            return true;
        }
        if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_F6) {
            focusField(1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
