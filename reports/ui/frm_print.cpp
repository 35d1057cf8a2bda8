/*
 * Copies the grid named by PrintRequest() into a hidden grid of its own, lays that copy out as
 * pages and shows one rendered page at a time. Loading points the request at the copy, so layout,
 * export and printing all work on it. The page list's current index decides the page: a change of
 * it renders the page into m_canvas, and m_sheet displays that image. The strip's buttons go
 * through command(), which moves the index or acts on the copy, the canvas or the request's title.
 * A new paper lays everything out again and returns to page 1.
 */
#include "reports/ui/frm_print.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_pop_menu.h"
#include "core/ui/look.h"
#include "core/ui/window_registry.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "reports/gif_writer.h"
#include "reports/page_layout.h"
#include "core/print_request.h"
#include "reports/ui/frm_print_option.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A command's failure ends in the error box.
template <class F>
void Handle(F &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        // The caller goes on after Handle returns, so a step that depends on the work's success
        // belongs inside the lambda.
        ShowError(e);
    }
}

QString PaperCaption(const PaperKind &paper)
{
    // A text id of 0 marks a paper kind that brings its own caption.
    return paper.captionTextId ? GetText(paper.captionTextId) : paper.caption;
}

} // namespace

FrmPrint::FrmPrint(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(GetText(1) + GetText(2701));

    // The strip comes first because it creates m_pages, m_paper and m_help, which the connections
    // below need.
    QWidget *strip = buildToolStrip();
    // The page canvas in a viewport of the scroll-bar colour, centred when the viewport is wider.
    m_sheet = new QLabel;
    m_sheet->setAutoFillBackground(true);
    m_viewport = new QScrollArea(this);
    m_viewport->setWidget(m_sheet);
    m_viewport->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_viewport->setBackgroundRole(QPalette::Dark);
    m_viewport->setFrameShape(QFrame::NoFrame);

    m_copy = new platform::ListGrid(this);
    m_copy->setObjectName(QStringLiteral("GridPrintOut"));
    // The copy only holds the data for layout and rendering; it is in no layout and stays hidden.
    m_copy->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(m_viewport, 1);

    // The index is 0-based and the pages 1-based: index 2 shows page 3. An index of -1, nothing
    // chosen, draws nothing.
    connect(m_pages, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            showPage(index + 1);
    });
    connect(m_paper, &QPushButton::clicked, this, &FrmPrint::popPaperMenu);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/chaxunbaobiao.html#48")); });

    // Loading comes last because it ends in selectPage(1), which draws through the connection made
    // above. If it fails, the error box appears and the window still opens.
    load();
}

QWidget *FrmPrint::buildToolStrip()
{
    auto *strip = new QWidget(this);
    strip->setFixedHeight(Twips(555));
    auto *tools = new QHBoxLayout(strip);
    tools->setContentsMargins(Twips(120), Twips(60), Twips(120), Twips(60));
    tools->setSpacing(0);
    m_pages = new QComboBox(strip);
    m_pages->setFixedSize(Twips(1335), Twips(435));
    tools->addWidget(m_pages);
    tools->addSpacing(Twips(15));

    // Captions and widths run in step, and a button's position in them is also its number in
    // command(). Inserting one shifts the positions 4 and 8 tested in the loop, the cases in
    // command() and the m_buttons[8] that takes the focus.
    const QStringList captions{QStringLiteral("<<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">>"),
                               GetText(2702), GetText(2703), GetText(2704), GetText(2705),
                               GetText(5074), GetText(2707)};
    const int widths[] = {435, 435, 435, 435, 1410, 1410, 1410, 1410, 1410, 1290};
    auto makeButton = [&](const QString &caption, int width) {
        auto *b = new QPushButton(caption, strip);
        b->setFont(SongFont(10.5));
        b->setFixedSize(Twips(width), Twips(435));
        b->setStyleSheet(QStringLiteral("QPushButton { background: #E0E0E0; }"));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    for (int i = 0; i < captions.size(); ++i) {
        if (i == 4)
            tools->addSpacing(Twips(60));
        // The paper button stands just before button 8 but stays out of m_buttons, so the
        // numbering of the commands is not disturbed.
        if (i == 8) {
            m_paper = makeButton(PaperCaption(FindPaperKind(Options().PageKind)), 1545);
            tools->addWidget(m_paper);
        }
        QPushButton *b = makeButton(captions[i], widths[i]);
        m_buttons.append(b);
        tools->addWidget(b);
        // The number is captured by value, so each button keeps its own and not the loop's last
        // one.
        connect(b, &QPushButton::clicked, this, [this, i] { command(i); });
    }
    m_help = makeButton(GetText(5012), 435);
    m_help->setFont(SongFont(9, true));
    tools->addWidget(m_help);
    tools->addStretch();
    return strip;
}

// Child widgets are deleted only after this body has run, so m_copy can still be compared here. A
// request that points at another grid by now is left alone.
FrmPrint::~FrmPrint()
{
    // The request must not keep pointing at the copy that goes with the window.
    if (PrintRequest().Grid == m_copy)
        PrintRequest().Grid = nullptr;
}

void FrmPrint::load()
{
    Handle([this] {
        platform::FlexGrid *source = PrintRequest().Grid;
        // The throw ends in Handle's error box, leaving an empty page list and a null canvas.
        if (!source)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        CopyToPrint(*source, *m_copy, Options().PrintRowNumber, GetText(6065));
        // The request is pointed at the copy only after the source has been read; the print
        // options dialog later takes its grid from here.
        PrintRequest().Grid = m_copy;
        setColWideAndPage();
        selectPage(1);
    });
}

int FrmPrint::printColumnCount() const { return PreviewState().PrintColumnCount; }

int FrmPrint::shownPage() const { return m_pages->currentIndex() + 1; }

void FrmPrint::selectPage(int page)
{
    // Pages out of range are ignored, so callers may ask for page 1 or the last page of an empty
    // list.
    if (page < 1 || page > m_pages->count())
        return;
    // The list signals only a change of index, so the page already chosen has to be drawn
    // directly.
    if (m_pages->currentIndex() == page - 1)
        showPage(page); // choosing the entry shown draws it again
    else
        m_pages->setCurrentIndex(page - 1);
}

void FrmPrint::setColWideAndPage()
{
    SetColWideAndPage(*m_copy);
    // Adding the first item to an empty list makes it current; unblocked, that would draw a page
    // in the middle of the refill.
    const QSignalBlocker quiet(m_pages);
    m_pages->clear();
    for (int p = 1; p <= PreviewState().PageCount; ++p)
        m_pages->addItem(QString::number(p));
    // No page is chosen until the caller runs selectPage(1), which then counts as a change and
    // draws.
    m_pages->setCurrentIndex(-1);
    m_sheet->setFixedSize(CanvasWidth / CanvasTwipsPerPixel, PreviewState().CanvasHeight / CanvasTwipsPerPixel);
}

void FrmPrint::showPage(int page)
{
    Handle([this, page] {
        platform::BusyCursor busy;
        // When rendering throws, the previous canvas and picture stay, although the list already
        // names the new page.
        m_canvas = RenderPageCanvas(*m_copy, page);
        m_sheet->setPixmap(QPixmap::fromImage(m_canvas));
    });
}

void FrmPrint::command(int index)
{
    // With no pages both values are 0, and cases 0 to 3 do nothing.
    const int page = shownPage();
    const int last = m_pages->count();
    switch (index) {
    case 0:
        selectPage(1);
        break;
    case 1:
        if (page > 1)
            selectPage(page - 1);
        break;
    case 2:
        if (page < last)
            selectPage(page + 1);
        break;
    case 3:
        selectPage(last);
        break;
    case 4:
    case 5:
        ExportGrid(this, *m_copy, PrintRequest().Title, 1, index == 4);
        break;
    case 6:
        savePicture();
        break;
    case 7:
        customTitle();
        break;
    case 8:
        print();
        break;
    case 9:
        close();
        break;
    default:
        break;
    }
}

void FrmPrint::savePicture()
{
    Handle([this] {
        QString file;
        bool saved = false;
        {
            // The block ends the busy cursor before the error or the question appears.
            platform::BusyCursor busy;
            const QString folder = EnsureFolder(AddSlash(AppState().ProgramFolder) + QStringLiteral("Report"));
            file = AddSlash(folder) + ExportFileTitle(PrintRequest().Title) + GetText(2710)
                + m_pages->currentText() + GetText(2709) + QStringLiteral(".gif");
            saved = SavePictureAsGif(m_canvas, file);
            // When the GIF cannot be written the page is saved as a bitmap: chop(3) takes off
            // "gif" and leaves the dot, so "x.gif" becomes "x.bmp".
            if (!saved) {
                file.chop(3);
                file += QStringLiteral("bmp");
                saved = m_canvas.save(file, "BMP");
            }
        }
        if (!saved)
            throw AppError(75, QStringLiteral("Path/File access error: ") + file);
        if (platform::msgBox(GetText(2723) + QStringLiteral("\n\n") + file + QStringLiteral("\n\n") + GetText(2724),
                             platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::Yes)
            == platform::Answer::Yes)
            platform::dialogs().openUrl(QUrl::fromLocalFile(file));
    });
}

void FrmPrint::customTitle()
{
    const std::optional<QString> answer =
        platform::dialogs().input(GetText(2725), GetText(2726), PrintRequest().Title, false);
    // Cancelling and an empty answer both keep the old title.
    if (!answer || answer->isEmpty())
        return;
    PrintRequest().Title = *answer;
    // The page is drawn again so that m_canvas, which savePicture() writes, follows the new title.
    if (shownPage() > 0)
        showPage(shownPage());
}

void FrmPrint::print()
{
    if (platform::PrinterNames().isEmpty()) {
        platform::msgBox(GetText(2727), platform::Icon::Warning);
        return;
    }
    RunModal(new FrmPrintOption(shownPage(), this));
}

void FrmPrint::popPaperMenu()
{
    FrmPopMenu &holder = PopMenu();
    holder.CmdPage = m_paper;
    holder.PopUp(holder.MNU_PG, m_paper);
    // This runs whatever happened in the menu: even with the paper unchanged, the setting is
    // saved, the pages are laid out again and page 1 is shown.
    paperChosen();
}

void FrmPrint::paperChosen()
{
    Handle([this] {
        SaveSetting(QStringLiteral("PageKind"), Options().PageKind);
        setColWideAndPage();
        selectPage(1);
    });
}

void FrmPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_buttons[8]->setFocus();
}

void FrmPrint::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes on gaining and on losing activation; only gaining it puts the focus back on
    // the print button.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_buttons[8]->setFocus();
}

void ShowPrintPreview(QWidget *owner)
{
    // PrintRequest must be filled before this call, because the constructor already copies the
    // grid and draws page 1.
    auto *preview = new FrmPrint(owner);
    preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
    RunModal(preview);
}
