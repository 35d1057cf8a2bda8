/*
 * Asks for printer, pages and copies and prints the grid held by PrintRequest() with them. The
 * constructor builds and places the controls and connects their signals last, so filling in the
 * starting values runs no handler. Choosing a printer takes effect and is saved at once, even if
 * the dialog is then cancelled. Pages and copies are read from their boxes only in printRun(),
 * which checks them, asks before a large run, moves the progress bar and closes the dialog. A
 * refused entry leaves it open for correction.
 */
#include "reports/ui/frm_print_option.h"

#include "core/common.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/printers.h"
#include "core/print_request.h"
#include "reports/print_run.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Bounds the arrows only; a typed number is judged in printRun().
constexpr int MaxCopies = 500;

QFont ArialFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10.5);
    return f;
}

// "份数：" as a refusal names the field.
QString StripColon(QString caption)
{
    // Only the full-width colon is taken off; any other ending stays.
    if (caption.endsWith(QStringLiteral("：")))
        caption.chop(1);
    return caption;
}

} // namespace

FrmPrintOption::FrmPrintOption(int shownPage, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_shownPage(shownPage)
{
    setObjectName(QStringLiteral("FrmPrintOption"));
    setWindowTitle(GetText(2733));
    setFont(SongFont(10.5));
    setFixedSize(Twips(6870), Twips(3435));

    QGroupBox *pages = buildPages();
    QGroupBox *copies = buildCopies();
    QGroupBox *printer = buildPrinter();
    layOut(pages, copies, printer);
    // Must follow the three builders and layOut(), which create the widgets it connects.
    connectControls();
}

QGroupBox *FrmPrintOption::buildPages()
{
    auto *pages = new QGroupBox(GetText(2734), this);
    m_current = new QRadioButton(GetText(5113), pages);
    m_range = new QRadioButton(GetText(2729), pages);
    m_start = new QComboBox(pages);
    m_end = new QComboBox(pages);
    m_start->setFont(ArialFont());
    m_end->setFont(ArialFont());
    const int pageCount = PreviewState().PageCount;
    // Entry i holds page i + 1 in both lists; the current-page option relies on this.
    for (int p = 1; p <= pageCount; ++p) {
        m_start->addItem(QString::number(p));
        m_end->addItem(QString::number(p));
    }
    m_start->setCurrentIndex(0);
    // The range starts as the whole report: with 12 pages the lists show 1 and 12. With no pages
    // the index is -1 and nothing is chosen.
    m_end->setCurrentIndex(pageCount - 1);
    m_range->setChecked(true);
    auto *pagesLayout = new QGridLayout(pages);
    pagesLayout->addWidget(m_current, 0, 0, 1, 4);
    pagesLayout->addWidget(m_range, 1, 0);
    pagesLayout->addWidget(m_start, 1, 1);
    auto *between = new QHBoxLayout;
    auto *tilde = new QLabel(GetText(2739), pages);
    tilde->setObjectName(QStringLiteral("LblLabels1"));
    auto *to = new QLabel(QStringLiteral("到"), pages);
    to->setObjectName(QStringLiteral("Label3"));
    between->addWidget(tilde);
    between->addWidget(to);
    pagesLayout->addLayout(between, 1, 2, Qt::AlignCenter);
    pagesLayout->addWidget(m_end, 1, 3);
    return pages;
}

QGroupBox *FrmPrintOption::buildCopies()
{
    auto *copies = new QGroupBox(GetText(2735), this);
    m_copies = new QLineEdit(QStringLiteral("1"), copies);
    m_copies->setStyleSheet(QStringLiteral("background: white"));
    // The pattern also accepts an empty text, so the validator does not stop the user from
    // deleting the last digit; copiesEdited() deals with that case.
    m_copies->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_copies));
    // Nine digits reach at most 999999999, which still fits an int, so reading the box cannot
    // overflow.
    m_copies->setMaxLength(9);
    m_up = new QToolButton(copies);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(copies);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setFixedSize(Twips(255), Twips(165));
        // Holding an arrow down sends clicked again and again, and each one is a step of
        // stepCopies().
        b->setAutoRepeat(true);
    }
    auto *upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    upDown->addWidget(m_up);
    upDown->addWidget(m_down);
    auto *copiesLayout = new QHBoxLayout(copies);
    copiesLayout->addWidget(new QLabel(GetText(5168), copies));
    copiesLayout->addWidget(m_copies, 1);
    copiesLayout->addLayout(upDown);
    return copies;
}

QGroupBox *FrmPrintOption::buildPrinter()
{
    auto *printer = new QGroupBox(GetText(2736), this);
    m_printer = new QComboBox(printer);
    m_printer->setEditable(true);
    // A typed name stays in the edit field and is not added to the list of installed printers.
    m_printer->setInsertPolicy(QComboBox::NoInsert);
    m_printer->addItems(platform::PrinterNames());
    // The remembered printer is shown even when it is not among the installed ones;
    // takeReportPrinter() tells the user about that at printing time.
    m_printer->setEditText(Options().PrinterRpName);
    auto *printerLayout = new QHBoxLayout(printer);
    printerLayout->addWidget(new QLabel(GetText(2737) + QStringLiteral("："), printer));
    printerLayout->addWidget(m_printer, 1);
    return printer;
}

void FrmPrintOption::layOut(QGroupBox *pages, QGroupBox *copies, QGroupBox *printer)
{
    m_ok = new QPushButton(GetText(5015), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(GetText(5016), this);
    m_bar = new QProgressBar(this);
    m_bar->setFixedHeight(Twips(225));
    m_bar->setTextVisible(false);
    m_bar->hide();

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(pages, 0, 0);
    grid->addWidget(copies, 0, 1);
    grid->addWidget(printer, 1, 0, 1, 2);
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->addWidget(m_bar, 2, 0, 1, 3);
}

void FrmPrintOption::connectControls()
{
    // printRun() reads only the two lists, never the radio buttons, so this option works by
    // setting both lists to the shown page: page 3 selects index 2 in each.
    connect(m_current, &QRadioButton::clicked, this, [this] {
        m_start->setCurrentIndex(m_shownPage - 1);
        m_end->setCurrentIndex(m_shownPage - 1);
    });
    // activated comes only from the user's own choice, so the indexes set by the current-page
    // option do not switch back to the range option.
    connect(m_start, &QComboBox::activated, this, [this] { m_range->setChecked(true); });
    connect(m_copies, &QLineEdit::textChanged, this, &FrmPrintOption::copiesEdited);
    connect(m_up, &QToolButton::clicked, this, [this] { stepCopies(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepCopies(-1); });
    connect(m_printer, &QComboBox::activated, this, &FrmPrintOption::choosePrinter);
    connect(m_ok, &QPushButton::clicked, this, &FrmPrintOption::printRun);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPrintOption::stepCopies(int delta)
{
    // At 500 the up arrow stays at 500, and at 1 the down arrow stays at 1.
    m_upDown = std::clamp(m_upDown + delta, 1, MaxCopies);
    m_copies->setText(QString::number(m_upDown));
}

void FrmPrintOption::copiesEdited(const QString &text)
{
    // Setting the text calls this handler a second time, with "1", which is not empty and ends the
    // chain.
    if (text.trimmed().isEmpty())
        m_copies->setText(QStringLiteral("1"));
}

void FrmPrintOption::choosePrinter(int)
{
    const QString name = m_printer->currentText();
    if (name.isEmpty())
        return;
    // The option, the saved setting and the current printer are changed together; printRun() takes
    // the name from the option again.
    Options().PrinterRpName = name;
    SaveSetting(QStringLiteral("PrinterRpName"), name);
    platform::SetCurrentPrinter(name);
}

void FrmPrintOption::takeReportPrinter()
{
    const QString name = Options().PrinterRpName;
    // An empty name keeps whatever printer is current. When the named one cannot be set, the
    // message gives both names and the run goes on with the current printer.
    if (name.isEmpty() || platform::SetCurrentPrinter(name))
        return;
    platform::msgBox(GetText(2747) + name + QLatin1Char('\n') + GetText(2748) + platform::CurrentPrinter(),
                     platform::Icon::Warning);
}

void FrmPrintOption::printRun()
{
    PrintRange range;
    range.start = m_start->currentText().toInt();
    range.end = m_end->currentText().toInt();
    bool ok = false;
    range.copies = m_copies->text().toInt(&ok);
    // Nine digits of a scan fit the box: refused as the count rule refuses any scan, not printed
    // after a question whose Yes printed them all.
    const QString scan = CountScanRefusal(StripColon(GetText(5168)), m_copies->text());
    // The first test catches text that is no number, the second a count of 0. A scan refusal has
    // its own wording, which goes before the general message.
    if (!ok || range.copies < 1 || !scan.isEmpty()) {
        platform::msgBox(scan.isEmpty() ? GetText(2749) : scan, platform::Icon::Warning);
        m_copies->setFocus();
        m_copies->selectAll();
        return;
    }
    // The question and the bar count the end page number times the copies, not the pages that
    // print: a range 29 to 31 asks.
    const qint64 pages = qint64(range.end) * range.copies;
    // Any answer but Yes returns to the copies box with the dialog still open.
    if (pages > ManyPagesWarning
        && platform::msgBox(GetText(2731) + QString::number(pages) + GetText(2732), platform::Icon::Warning,
                            platform::Buttons::YesNo, platform::Answer::No)
            != platform::Answer::Yes) {
        m_copies->setFocus();
        return;
    }

    QString pdf;
    try {
        // The cursor lives inside the try block, so it is gone before the error box or the final
        // question appears.
        platform::BusyCursor busy;
        takeReportPrinter();
        // The progress bar counts in int, so a larger total is capped.
        m_bar->setRange(0, int(std::min<qint64>(pages, INT_MAX)));
        m_bar->setValue(0);
        // A single page shows no bar, however many copies are printed.
        m_bar->setVisible(range.end > range.start);
        platform::FlexGrid *copy = PrintRequest().Grid;
        if (!copy)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        platform::RedrawOff quiet(*copy);
        pdf = PrintPages(*copy, range, [this, &range](qint64 done) {
            // Progress is capped at the bar's maximum because QProgressBar ignores a value beyond
            // its range.
            if (range.end > range.start)
                m_bar->setValue(int(std::min<qint64>(done, m_bar->maximum())));
        });
        m_bar->hide();
    } catch (const std::exception &e) {
        // An error during the run closes the dialog as rejected.
        ShowError(e);
        reject();
        return;
    }
    // A returned path is offered for opening; an empty one asks nothing. Both end as accepted.
    if (!pdf.isEmpty()
        && platform::msgBox(GetText(2751) + QStringLiteral("\n\n") + pdf + QStringLiteral("\n\n") + GetText(2724),
                            platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::Yes)
            == platform::Answer::Yes)
        platform::dialogs().openUrl(QUrl::fromLocalFile(pdf));
    accept();
}
