/*
 * Fills a grid with stock-in rows, lets the user tick rows and change copies, and prints the
 * ticked ones as stickers. The period button and the two number boxes both end in DoQuery, which
 * binds the grid, sets m_queried and refreshes the total; ticking, copies, barcodes and the print
 * run do nothing until that has happened once. m_kind picks the texts, the base query and the grid
 * layout for either scheme. The query, barcode and print handlers show a std::exception to the
 * user instead of letting it leave the slot.
 */
#include "labels/ui/label_windows.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "labels/label_rows.h"
#include "labels/set_barcode.h"
#include "labels/sticker_print.h"
#include "labels/ui/printer_preferences.h"
#include "platform/clock.h"
#include "platform/date_edit.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "core/ui/query_window.h"
#include "core/grid_layouts.h"
#include "movements/periods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

using namespace labels;

namespace {

QString labelText(int id) { return GetText(id) + QLatin1Char(':'); }

// Falls back to today when the application state holds no valid start date, so the list statements
// and the presets get a usable date.
QDate startDate() { return AppState().StartDate.isValid() ? AppState().StartDate : platform::today(); }

} // namespace

// build() has to come first, since the steps after it work on the controls it creates. The click
// handlers are called by hand because setChecked() does not emit clicked().
LabelWindow::LabelWindow(LabelKind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(LayoutKey(kind));
    build();

    // Opening: the saved preset, the two boxes (written back), the printer list; no query.
    const int preset = std::clamp(int(Options().QueryDefaultDate), 0, 5);
    // The clamp keeps the saved value inside the six buttons: a saved 9 selects preset 5, a saved
    // -1 preset 0.
    m_opt[size_t(preset)]->setChecked(true);
    OptRQClick(preset);
    m_cheOrder->setChecked(Options().OrderByDate != 0);
    CheOrderByDateClick();
    m_cheFilter->setChecked(Options().FilterBCDPrint != 0);
    CheFilterClick();
    m_cmbPrinter->addItems(platform::PrinterNames());
    // With no item selected, the edit text can show the saved name even when that printer is not
    // in the list. The box is connected through activated(), which code does not trigger, so
    // nothing is saved here.
    m_cmbPrinter->setCurrentIndex(-1);
    m_cmbPrinter->setEditText(Options().PrinterBarCodeName);

    // The window sees every key first, so Esc closes it from any control.
    WatchKeys(this);
}

// The order matters: the frames must exist before layOut() places them, and layOut() creates the
// grid that connectControls() connects.
void LabelWindow::build()
{
    const bool barcode = m_kind == LabelKind::BarCode;
    setWindowTitle(GetText(barcode ? 3813 : 3851));
    setFont(SongFont(10.5));
    QGroupBox *frame1 = buildQueryFrame();
    // Frames 2 and 3: the note and invoice number look-ups.
    QGroupBox *frame2 = buildNumberFrame(1802, 6023, LabelList::SerialNumber, m_cmbSN);
    QGroupBox *frame3 = buildNumberFrame(1803, 6025, LabelList::InvoiceNumber, m_cmbInvoice);
    QGroupBox *frame4 = buildCommandFrame(barcode);
    QGroupBox *frame5 = buildPrinterFrame();
    layOut({frame1, frame2, frame3, frame4, frame5});
    connectControls();
}

// A textId of 0 gives a frame without a title.
QGroupBox *LabelWindow::makeFrame(int textId)
{
    auto *f = new QGroupBox(textId ? GetText(textId) : QString(), this);
    f->setFont(SongFont(10.5, true));
    return f;
}

// Qt children inherit the font of their parent, so a control inside a frame would take the frame's
// own font unless the window's is set on it.
void LabelWindow::useWindowFont(QWidget *w) { w->setFont(font()); }

// The statement is put together once, with the start date valid when the window is built. The box
// starts as a child of the window; adding it to a frame's layout moves it into that frame.
LazyCombo *LabelWindow::listCombo(LabelList list)
{
    return new LazyCombo(ListStatement(list, startDate()), this, ListHasBlank(list));
}

// Frame1: presets, pickers, the four filters, the two boxes and the query button.
QGroupBox *LabelWindow::buildQueryFrame()
{
    QGroupBox *frame1 = makeFrame(5077);
    auto *f1 = new QGridLayout(frame1);
    // Presets run down the columns, two to each: preset 3 lands in row 1, column 1. The index i is
    // also the offset of its text and the value handed to OptRQClick.
    static const int presetRow[6] = {0, 1, 0, 1, 0, 1}, presetCol[6] = {0, 0, 1, 1, 2, 2};
    for (int i = 0; i < 6; ++i) {
        m_opt[size_t(i)] = new QRadioButton(GetText(5080 + i), frame1);
        useWindowFont(m_opt[size_t(i)]);
        f1->addWidget(m_opt[size_t(i)], presetRow[i], presetCol[i]);
        connect(m_opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptRQClick(i); });
    }
    // Index 0 is the start of the period and 1 its end; the handlers count on this order.
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(labelText(5086 + i), frame1);
        useWindowFont(l);
        m_dates[size_t(i)] = platform::MakeDateEdit(frame1, platform::DateKind::Period);
        useWindowFont(m_dates[size_t(i)]);
        f1->addWidget(l, 2 + i, 0, Qt::AlignRight);
        f1->addWidget(m_dates[size_t(i)], 2 + i, 1, 1, 2);
    }
    m_cmbProduct = listCombo(LabelList::Product);
    m_cmbCategory = listCombo(LabelList::Category);
    m_cmbManufacturer = listCombo(LabelList::Manufacturer);
    m_cmbSupplier = listCombo(LabelList::Supplier);
    const std::pair<QComboBox *, int> filters[4] = {
        {m_cmbProduct, 6003}, {m_cmbCategory, 6010}, {m_cmbManufacturer, 5090}, {m_cmbSupplier, 6024}};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(labelText(filters[i].second), frame1);
        useWindowFont(l);
        useWindowFont(filters[i].first);
        f1->addWidget(l, i, 3, Qt::AlignRight);
        f1->addWidget(filters[i].first, i, 4);
    }
    auto *picture3 = new QHBoxLayout;
    m_cheFilter = new QCheckBox(QStringLiteral("过滤已设无需打印条形码的试剂"), frame1);
    m_cheOrder = new QCheckBox(GetText(5096), frame1);
    m_cmdQ = new QPushButton(GetText(5097), frame1);
    // The casts give the braced list one element type; a range-for cannot deduce it from mixed
    // pointer types.
    for (QWidget *w : {static_cast<QWidget *>(m_cheFilter), static_cast<QWidget *>(m_cheOrder),
                       static_cast<QWidget *>(m_cmdQ)})
        useWindowFont(w);
    picture3->addWidget(m_cheFilter);
    picture3->addWidget(m_cheOrder);
    picture3->addStretch();
    picture3->addWidget(m_cmdQ);
    f1->addLayout(picture3, 4, 0, 1, 5);
    f1->setColumnStretch(4, 1);

    return frame1;
}

// combo is a reference to a member, so one builder fills both m_cmbSN and m_cmbInvoice.
QGroupBox *LabelWindow::buildNumberFrame(int frameText, int labelId, LabelList list, QComboBox *&combo)
{
    QGroupBox *f = makeFrame(frameText);
    auto *l = new QVBoxLayout(f);
    auto *lbl = new QLabel(labelText(labelId), f);
    useWindowFont(lbl);
    combo = listCombo(list);
    useWindowFont(combo);
    l->addWidget(lbl);
    l->addWidget(combo);
    l->addStretch();
    return f;
}

// Frame4: the tip and the command bar.
QGroupBox *LabelWindow::buildCommandFrame(bool barcode)
{
    QGroupBox *frame4 = makeFrame(0);
    auto *f4 = new QHBoxLayout(frame4);
    m_labTip = new QLabel(frame4);
    useWindowFont(m_labTip);
    m_labTip->setMinimumWidth(Twips(3855));
    m_cmdHelp = new QPushButton(GetText(5012), frame4);
    m_cmdHelp->setFixedSize(Twips(285) + 8, Twips(285) + 8);
    f4->addWidget(m_labTip);
    f4->addStretch();
    f4->addWidget(m_cmdHelp);
    // Each call appends its button to the bar, so the order of the calls below is the order on
    // screen.
    auto command = [&](int textId) {
        auto *b = new QPushButton(GetText(textId), frame4);
        useWindowFont(b);
        b->setMinimumSize(Twips(1410), Twips(435));
        f4->addWidget(b);
        return b;
    };
    // In the store-code scheme the button is not made and the member stays null, which
    // connectControls() checks.
    if (barcode)
        m_cmdSetBarCode = command(3802);
    m_cmdSelAll = command(3803);
    m_cmdSelNot = command(3804);
    m_cmdPrint = command(5074);

    return frame4;
}

// Frame5: the label printer.
QGroupBox *LabelWindow::buildPrinterFrame()
{
    QGroupBox *frame5 = makeFrame(3801);
    auto *f5 = new QVBoxLayout(frame5);
    auto *lblPrinter = new QLabel(GetText(2736), frame5);
    useWindowFont(lblPrinter);
    m_cmbPrinter = new QComboBox(frame5);
    // Editable, so that a name outside the list can be shown or typed; NoInsert keeps Enter from
    // adding typed text to the list. CmdSetPrinterClick therefore checks the name against the
    // installed printers.
    m_cmbPrinter->setEditable(true);
    m_cmbPrinter->setInsertPolicy(QComboBox::NoInsert);
    useWindowFont(m_cmbPrinter);
    m_cmdSetPrinter = new QPushButton(GetText(3815), frame5);
    m_cmdTestPrint = new QPushButton(GetText(3816), frame5);
    for (QPushButton *b : {m_cmdSetPrinter, m_cmdTestPrint}) {
        useWindowFont(b);
        b->setMinimumSize(Twips(1410), Twips(435));
    }
    f5->addWidget(lblPrinter);
    f5->addWidget(m_cmbPrinter);
    f5->addSpacing(Twips(210));
    f5->addWidget(m_cmdSetPrinter, 0, Qt::AlignHCenter);
    f5->addWidget(m_cmdTestPrint, 0, Qt::AlignHCenter);
    f5->addStretch();

    return frame5;
}

void LabelWindow::layOut(const std::array<QGroupBox *, 5> &frames)
{
    // The names follow the order of the list build() passes; swapping two there would swap their
    // places in the window.
    auto [frame1, frame2, frame3, frame4, frame5] = frames;
    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));

    auto *picCmd = new QGridLayout;
    // The query frame covers two rows with the number frames stacked beside it, the command bar
    // runs below all three, and the printer frame takes the full height at the right.
    picCmd->addWidget(frame1, 0, 0, 2, 1);
    picCmd->addWidget(frame2, 0, 1);
    picCmd->addWidget(frame3, 1, 1);
    picCmd->addWidget(frame4, 2, 0, 1, 2);
    picCmd->addWidget(frame5, 0, 2, 3, 1);
    picCmd->setColumnStretch(0, 3);
    picCmd->setColumnStretch(1, 1);
    picCmd->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(picCmd);
    layout->addWidget(m_grid, 1);

}

// Buttons and boxes use clicked() and the printer list activated(), so changes made by code do not
// run their handlers. The number boxes use editTextChanged(), which reports every edit: a look-up
// is tried at each keystroke.
void LabelWindow::connectControls()
{
    connect(m_cmdQ, &QPushButton::clicked, this, &LabelWindow::CmdQClick);
    connect(m_cmbSN, &QComboBox::editTextChanged, this, &LabelWindow::CmbSNChange);
    connect(m_cmbInvoice, &QComboBox::editTextChanged, this, &LabelWindow::CmbInvoiceNumberChange);
    connect(m_cheFilter, &QCheckBox::clicked, this, &LabelWindow::CheFilterClick);
    connect(m_cheOrder, &QCheckBox::clicked, this, &LabelWindow::CheOrderByDateClick);
    connect(m_grid, &platform::ListGrid::Click, this, &LabelWindow::GridShowClick);
    connect(m_grid, &platform::ListGrid::DblClick, this, &LabelWindow::GridShowDblClick);
    connect(m_cmdSelAll, &QPushButton::clicked, this, &LabelWindow::CmdSelAllClick);
    connect(m_cmdSelNot, &QPushButton::clicked, this, &LabelWindow::CmdSelNotClick);
    if (m_cmdSetBarCode)
        connect(m_cmdSetBarCode, &QPushButton::clicked, this, &LabelWindow::CmdSetBarCodeClick);
    connect(m_cmdPrint, &QPushButton::clicked, this, &LabelWindow::CmdPrintClick);
    connect(m_cmdTestPrint, &QPushButton::clicked, this, &LabelWindow::CmdTestPrintClick);
    connect(m_cmdSetPrinter, &QPushButton::clicked, this, &LabelWindow::CmdSetPrinterClick);
    connect(m_cmbPrinter, &QComboBox::activated, this, &LabelWindow::CmbRpPrinterClick);
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        ShowHelp(AppState().HelpFile + QStringLiteral("::/dayincangchuma.html#")
                 + (m_kind == LabelKind::BarCode ? QStringLiteral("322") : QStringLiteral("321")));
    });
}

QString LabelWindow::baseQuery() const { return BaseQuery(m_kind, m_cheFilter->isChecked()); }

QString LabelWindow::orderClause() const { return OrderClause(m_cheOrder->isChecked()); }

// A query must have run and the grid must still pass ShowsLabelList before ticks or copies are
// touched.
bool LabelWindow::showsResult() const { return m_queried && ShowsLabelList(*m_grid); }

// The pickers' present dates go in with the preset and both are overwritten by the answer. These
// setDate() calls do not lead to DTPrqClick(), which hangs on mouse presses only.
void LabelWindow::OptRQClick(int index)
{
    m_preset = index;
    const PeriodDates dates = SetPeriodDates(PeriodPreset(index), Options().FinancialDay, startDate(),
                                             {m_dates[0]->date(), m_dates[1]->date()});
    m_dates[0]->setDate(dates.Start);
    m_dates[1]->setDate(dates.End);
}

// A press on a date picker means the user wants dates of their own, so the preset moves to Custom.
// Without this, CmdQClick would still see Unlimited after a date was edited. The early return lets
// later presses pass without setting the dates again.
void LabelWindow::DTPrqClick()
{
    if (m_preset == int(PeriodPreset::Custom))
        return;
    m_opt[size_t(PeriodPreset::Custom)]->setChecked(true);
    OptRQClick(int(PeriodPreset::Custom));
}

// Keeps the option in memory and in the saved settings alike. It starts no query: baseQuery()
// reads the box when the next one runs.
void LabelWindow::CheFilterClick()
{
    Options().FilterBCDPrint = m_cheFilter->isChecked() ? 1 : 0;
    SaveSetting(QStringLiteral("FilterBCDPrint"), QString::number(Options().FilterBCDPrint));
}

void LabelWindow::CheOrderByDateClick()
{
    Options().OrderByDate = m_cheOrder->isChecked() ? 1 : 0;
    SaveSetting(QStringLiteral("OrderByDate"), QString::number(Options().OrderByDate));
}

void LabelWindow::CmdQClick()
{
    // No value means the period was not accepted; the user is told and the grid keeps its rows.
    const std::optional<QString> period =
        GetPeriodFilter(QStringLiteral("TB_PRODUCT_IN"), m_preset == int(PeriodPreset::Unlimited), m_dates[0]->date(),
                        m_dates[1]->date());
    if (!period) {
        platform::msgBox(GetText(1807), platform::Icon::Warning);
        return;
    }
    // Filled by position: supplier, category, product, manufacturer, which is not the order of the
    // boxes on screen. Swapping two would still compile, since they are all strings.
    const LabelFilters filters{m_cmbSupplier->currentText(), m_cmbCategory->currentText(),
                               m_cmbProduct->currentText(), m_cmbManufacturer->currentText()};
    DoQuery(PeriodQuery(baseQuery(), *period, filters, orderClause()));
}

void LabelWindow::CmbSNChange() { numberLookup(NumberKind::SerialNumber, m_cmbSN->currentText()); }

void LabelWindow::CmbInvoiceNumberChange() { numberLookup(NumberKind::InvoiceNumber, m_cmbInvoice->currentText()); }

// NumberLookup may answer no query for the text so far; the grid then stays as it is. The period
// and the four filters play no part here, while both check boxes do.
void LabelWindow::numberLookup(NumberKind kind, const QString &text)
{
    if (const auto query = NumberLookup(baseQuery(), kind, text, orderClause()))
        DoQuery(*query);
}

// Every result reaches the grid through here. The cursor object restores the cursor on each way
// out.
void LabelWindow::DoQuery(const LabelQuery &query)
{
    platform::BusyCursor busy;
    ShowStatus(GetText(5071), true);
    try {
        Recordset &rs = OpenRecordset(query.Sql, query.Params);
        BindGrid(*m_grid, rs);
        rs.Close();
        SetGridShow(LayoutKey(m_kind), *m_grid);
        // Set before counting, because CountPrintPapers() returns at once while it is false. A
        // query that fails earlier leaves the flag as it was.
        m_queried = true;
        CountPrintPapers();
    } catch (const std::exception &e) {
        // The failure may have come while the grid's redraw was off, so it is switched on again
        // before the error is shown.
        m_grid->SetRedraw(true);
        ShowError(e);
        return;
    }
    ShowStatus(QString());
}

void LabelWindow::CountPrintPapers()
{
    if (!m_queried)
        return;
    // The qualifier is needed: inside the class the plain name means this method, which would hide
    // the free function. Without a total the tip keeps its previous text.
    if (const auto total = labels::CountPrintPapers(*m_grid))
        m_labTip->setText(GetText(m_kind == LabelKind::BarCode ? 3810 : 3852) + QString::number(*total));
}

void LabelWindow::GridShowClick()
{
    if (!showsResult())
        return;
    if (m_grid->Col() == ColTick)
        ToggleTick(*m_grid, m_grid->Row());
    // Recounted after a click in any column, not just after a tick.
    CountPrintPapers();
}

void LabelWindow::GridShowDblClick()
{
    if (!showsResult())
        return;
    // Sorting comes before the row is read, so the copies prompt works on the row as it stands
    // afterwards.
    SortByHeader(*m_grid);
    // Only a data cell of the copies column goes on to the prompt, and only in the barcode scheme;
    // the store-code scheme prints one sticker per row whatever the cell says. Row 0 is the
    // header.
    if (m_kind != LabelKind::BarCode || m_grid->Col() != ColCopies || m_grid->Row() < 1)
        return;
    const int row = m_grid->Row();
    const auto answer = platform::dialogs().input(GetText(3809), m_grid->TextMatrix(row, ColProductName),
                                                  m_grid->TextMatrix(row, ColCopies), false);
    if (!answer)
        return;
    const auto copies = CopiesAnswer(*answer);
    if (!copies)
        return;
    // A scan answered here made the total 2147483647 and the print run that many stickers: ten
    // million or more, or more than four decimals, is refused in words, the cell unchanged and
    // current. A fraction is taken as typed; the total and the print round it half to even.
    if (const QString why = RoundedCountScanRefusal(GetText(3818), *copies, m_grid->TextMatrix(row, ColCopies));
        !why.isEmpty()) {
        platform::msgBox(why, platform::Icon::Warning);
        return;
    }
    // Only the grid cell changes; this handler saves nothing, and the next query replaces the
    // rows.
    m_grid->SetTextMatrix(row, ColCopies, *copies);
    CountPrintPapers();
}

void LabelWindow::selectAll(bool ticked)
{
    if (!showsResult())
        return;
    SetAllTicks(*m_grid, ticked);
    CountPrintPapers();
}

void LabelWindow::CmdSetBarCodeClick()
{
    // Needs a finished query and at least one row below the header.
    if (!m_queried || m_grid->Rows() < 2 || m_grid->Cols() < 2)
        return;
    if (platform::msgBox(GetText(3805) + QStringLiteral("\n\n") + GetText(3806), platform::Icon::Information,
                         platform::Buttons::YesNo, platform::Answer::Yes)
        != platform::Answer::Yes)
        return;
    platform::BusyCursor busy;
    ShowStatus(GetText(5053), true);
    try {
        // Declared inside the try, so unwinding turns redraw back on before ShowError runs.
        platform::RedrawOff off(*m_grid);
        SetBarcodes(*m_grid);
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    ShowStatus(QString());
}

void LabelWindow::CmdPrintClick()
{
    if (!m_queried || m_grid->Rows() < 2 || m_grid->Cols() < 2)
        return;
    const bool barcode = m_kind == LabelKind::BarCode;
    const QString question =
        barcode ? GetText(3808) + QStringLiteral("\n\n") + GetText(3811) : GetText(3811);
    // The tip's text, which carries the last total, goes along with the question, and nothing is
    // sent without a Yes.
    if (platform::msgBox(question, platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::Yes,
                         m_labTip->text())
        != platform::Answer::Yes)
        return;
    // Declared outside the block below, which ends the busy cursor before tellPdf() asks its
    // question.
    QString pdf;
    {
        platform::BusyCursor busy;
        try {
            platform::RedrawOff off(*m_grid);
            SelectLabelPrinter();
            // The plan is complete before the first page starts: the rows are copied out of the
            // grid, then printed. The printer has to be selected before this, as the run uses the
            // current one.
            pdf = PrintStickers(m_kind, PlanPrintRun(*m_grid));
        } catch (const std::exception &e) {
            ShowError(e);
            return;
        }
    }
    tellPdf(pdf);
}

// The PDF printer's file lies in Report/: say where, and open it only when asked, as reports do.
void LabelWindow::tellPdf(const QString &pdf)
{
    // An empty path means a system printer was used or nothing qualified, so there is no file to
    // tell about.
    if (pdf.isEmpty())
        return;
    if (platform::msgBox(GetText(3821) + QStringLiteral("\n\n") + pdf + QStringLiteral("\n\n") + GetText(2724),
                         platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::Yes)
        == platform::Answer::Yes)
        platform::dialogs().openUrl(QUrl::fromLocalFile(pdf));
}

// Needs no query and asks nothing first. It prints on the saved label printer; a name merely typed
// into the box is not saved until one is picked from the list.
void LabelWindow::CmdTestPrintClick()
{
    QString pdf;
    try {
        SelectLabelPrinter();
        pdf = PrintTestSticker(m_kind, platform::today());
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    tellPdf(pdf);
}

void LabelWindow::CmdSetPrinterClick()
{
    const QString name = m_cmbPrinter->currentText();
    // The PDF printer's pages are the sticker's own size: there is nothing to set.
    if (name == platform::PdfPrinterName()) {
        platform::msgBox(GetText(3820).arg(name), platform::Icon::Information);
        return;
    }
    if (!platform::PrinterNames().contains(name)) {
        platform::msgBox(GetText(3819).arg(name), platform::Icon::Warning);
        return;
    }
    // Not waited for: the window goes on working while it is open.
    auto *dialog = new PrinterPreferences(name, this);
    dialog->setWindowFlag(Qt::Window);
    dialog->setWindowModality(Qt::NonModal);
    // The dialog deletes itself when closed, and no pointer to it is kept.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void LabelWindow::CmbRpPrinterClick()
{
    const QString name = m_cmbPrinter->currentText();
    if (name.isEmpty())
        return;
    // Stored before SelectLabelPrinter(), which reads the name back from the options.
    Options().PrinterBarCodeName = name;
    SaveSetting(QStringLiteral("PrinterBarCodeName"), name);
    SelectLabelPrinter();
}

// A press inside a date picker may be delivered to one of its child widgets, such as its line
// edit, so the parent is compared as well. DTPrqClick() runs before the picker handles the press,
// and the event is passed on, not swallowed.
bool LabelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_dates[0] || watched == m_dates[1]
            || (watched->parent() && (watched->parent() == m_dates[0] || watched->parent() == m_dates[1]))))
        DTPrqClick();
    return EscClosesWindow(this, watched, event) || QWidget::eventFilter(watched, event);
}

void RegisterLabelWindows()
{
    // Each call of a factory builds a new window for the owner it is given.
    RegisterWindow(QStringLiteral("FrmPrintBarCode"), [](QWidget *owner) { return new FrmPrintBarCode(owner); });
    RegisterWindow(QStringLiteral("FrmPrintStoreCode"), [](QWidget *owner) { return new FrmPrintStoreCode(owner); });
}
