/*
 * Builds two fixed-size dialogs, one with the program's details and one that also loads the
 * maker's new-version page. Both take their link labels from the same helpers, and a click reaches
 * OpenAboutLink with the label's index, 4 for the web page and 6 for mail. Each dialog installs
 * itself as event filter on its child widgets, so it must do this after the last child is created.
 * The version window starts two network requests in its constructor and returns; showPage fills
 * the page area when the first one finishes, and stopLoading drops whatever is left when the
 * window closes.
 */
#include "core/ui/frm_about.h"

#include "core/help.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/maker_pages.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The "#" address is only a placeholder that makes the text clickable; the lambda ignores it and
// passes the captured index on. The text is escaped because the label reads rich text, so a "<" in
// a caption shows as a character instead of starting a tag.
QLabel *LinkLabel(const QString &text, int index, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<a href=\"#\" style=\"color:#0000ff; text-decoration:underline\">%1</a>")
                   .arg(text.toHtmlEscaped()));
    l->setCursor(Qt::PointingHandCursor);
    QObject::connect(l, &QLabel::linkActivated, l, [index] { OpenAboutLink(index); });
    return l;
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The web link shows and opens the maker's page; without a host it says so and opens nothing.
QLabel *WebLinkLabel(QWidget *parent)
{
    const QString address = MakerWebAddress();
    if (!address.isEmpty())
        return LinkLabel(address, 4, parent);
    return new QLabel(QStringLiteral("（未设置网址）"), parent);
}

// The maker's page is shown as text only: it loads no pictures or style sheets, so a page cannot
// make the window read local files.
class PageArea : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // setHtml gives the page text straight to the document, so the page itself still appears. This
    // override meets only the resources the page refers to, and an empty result leaves each of
    // them out.
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// The flags leave out the minimise and maximise buttons. The size itself is held by the
// setFixedSize calls in both constructors.
Qt::WindowFlags FixedDialog()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

} // namespace

// Any other index does nothing.
void OpenAboutLink(int titleIndex)
{
    if (titleIndex == 4)
        OpenMakerPage(QStringLiteral("/"));
    else if (titleIndex == 6)
        platform::dialogs().openUrl(MailLink(GetText(3611), GetText(1)));
}

FrmAbout::FrmAbout(QWidget *parent) : QDialog(parent, FixedDialog())
{
    setWindowTitle(GetText(3601));
    setFixedSize(Twips(6030), Twips(4605) + 40);
    setFont(SongFont(10.5));

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    grid->setColumnMinimumWidth(0, Twips(1065));

    const QString colon = QStringLiteral(":");
    // The position in m_titles is the index that title() takes, and 4 and 6 are also the numbers
    // OpenAboutLink knows. Changing the order here means changing them there.
    m_titles.resize(7);
    m_titles[0] = new QLabel(GetText(1), frame);
    m_titles[0]->setFont(SongFont(10.5, true));
    m_titles[1] = new QLabel(ProgramVersion(), frame);
    m_titles[2] = new QLabel(QStringLiteral("Copyright © Quellaro"), frame);
    m_titles[3] = new QLabel(GetText(3605), frame);
    m_titles[3]->setFont(SongFont(10.5, true));
    m_titles[3]->setWordWrap(true);
    m_titles[4] = WebLinkLabel(frame);
    m_titles[5] = new QLabel(GetText(3609), frame);
    m_titles[6] = LinkLabel(GetText(3611), 6, frame);

    grid->addWidget(Caption(GetText(3602) + colon, frame), 0, 0);
    grid->addWidget(m_titles[0], 0, 1);
    grid->addWidget(Caption(GetText(3603) + colon, frame), 1, 0);
    grid->addWidget(m_titles[1], 1, 1);
    grid->addWidget(Caption(GetText(3604) + colon, frame), 2, 0);
    grid->addWidget(m_titles[2], 2, 1);
    grid->addWidget(m_titles[3], 3, 0, 1, 2);
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 4, 0, 1, 2);
    grid->addWidget(Caption(GetText(3606) + colon, frame), 5, 0);
    grid->addWidget(m_titles[4], 5, 1);
    grid->addWidget(Caption(GetText(5021) + colon, frame), 6, 0);
    grid->addWidget(m_titles[5], 6, 1);
    grid->addWidget(Caption(GetText(3610) + colon, frame), 7, 0);
    grid->addWidget(m_titles[6], 7, 1);
    grid->setColumnStretch(1, 1);

    m_ok = new QPushButton(GetText(5015), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(m_ok, 0, Qt::AlignRight);

    // The window sees every key before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Returns true when the key is used up. The comparison is with the typed text, so a capital "U" is
// passed on. A small "u" is consumed even when the user may not open the window.
bool FrmAbout::handleKey(QKeyEvent *event)
{
    if (event->text() != QLatin1String("u"))
        return false;
    // The migration tool writes databases: only for a signed-in administrator.
    if (CurrentUser().LoggedIn && CurrentUser().SuperUser)
        OpenModalWindow(QStringLiteral("FrmDBUpdate"), this);
    return true;
}

bool FrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Takes the keys that reach the dialog itself, which has no filter of its own: those pressed while
// no child has the focus, and those a child passed up unused.
void FrmAbout::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

// Shown both when no page address is set and when the request brings no usable page.
QString FailedPageHtml()
{
    return QStringLiteral("<h3>无法显示此网页</h3><p>未设置官方网址、无法连接到网站，或网页不存在。</p>");
}

FrmCheckNew::FrmCheckNew(QWidget *parent) : QDialog(parent, FixedDialog())
{
    setWindowTitle(GetText(3378));
    setFixedSize(Twips(8025), Twips(5640));
    move(Twips(2760), Twips(3750));

    const QString colon = QStringLiteral(":");
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    // Seven places keep the numbering of the About window. Places 1 to 3 are not filled here, so
    // title() returns null for them.
    m_titles.resize(7);
    m_titles[0] = new QLabel(ProgramVersion(), frame);
    m_titles[4] = WebLinkLabel(frame);
    m_titles[5] = new QLabel(GetText(3609), frame);
    m_titles[6] = LinkLabel(GetText(3611), 6, frame);
    grid->addWidget(new QLabel(GetText(3379) + colon, frame), 0, 0);
    grid->addWidget(m_titles[0], 0, 1);

    m_browser = new PageArea(frame);
    // Stops the browser from following links by itself; each click comes to the handler below
    // instead.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        // Makes a relative link complete: "a.html" on the page /quellaronew/ becomes
        // /quellaronew/a.html. A bare "#top" becomes the page address plus that fragment, which
        // the next test recognises as a jump within the page.
        const QUrl url = m_browser->document()->baseUrl().resolved(link);
        if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == m_browser->document()->baseUrl()) {
            m_browser->scrollToAnchor(url.fragment());
            return;
        }
        // Only web and mail links go to the desktop: a page must not start local files or programs.
        const QString scheme = url.scheme();
        // QUrl keeps the scheme in lower case, so a link written with "HTTP:" matches too. Links
        // with another scheme are dropped without a message.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
            platform::dialogs().openUrl(url);
    });
    grid->addWidget(m_browser, 1, 0, 1, 2);
    grid->addWidget(new QLabel(GetText(3606) + colon, frame), 2, 0);
    grid->addWidget(m_titles[4], 2, 1);
    grid->addWidget(new QLabel(GetText(5021) + colon, frame), 3, 0);
    grid->addWidget(m_titles[5], 3, 1);
    grid->addWidget(new QLabel(GetText(3610) + colon, frame), 4, 0);
    grid->addWidget(m_titles[6], 4, 1);
    grid->setColumnStretch(1, 1);

    m_ok = new QPushButton(GetText(5015), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(m_ok, 0, Qt::AlignRight);

    // The window sees every key before its controls, so Esc closes it from the page too.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Both pages are asked for without waiting; the window shows at once.
    m_network = new QNetworkAccessManager(this);
    const QUrl page = MakerPage(QStringLiteral("/quellaronew/"));
    // Without an address neither request is made. Both reply pointers stay null, which showPage
    // and stopLoading allow for.
    if (page.isEmpty()) {
        m_browser->setHtml(FailedPageHtml());
        return;
    }
    // The link handler resolves and compares clicked links against this address.
    m_browser->document()->setBaseUrl(page);
    m_page = GetMakerPage(*m_network, page);
    connect(m_page, &QNetworkReply::finished, this, &FrmCheckNew::showPage);
    // The usage count's answer is not shown.
    m_count = GetMakerPage(*m_network, MakerPage(QStringLiteral("/quellarocount/")));
    // The reply deletes itself when finished, and the QPointer m_count then turns null, so
    // stopLoading skips it.
    connect(m_count, &QNetworkReply::finished, m_count, &QObject::deleteLater);
}

// Covers a window destroyed without passing through done(). After done() both pointers are null
// and the call does nothing.
FrmCheckNew::~FrmCheckNew() { stopLoading(); }

void FrmCheckNew::showPage()
{
    if (!m_page)
        return;
    const std::optional<QString> html = MakerPageHtml(*m_page);
    m_browser->setHtml(html ? *html : FailedPageHtml());
    // Deletion waits for the event loop, because the reply is still sending the signal that led
    // here.
    m_page->deleteLater();
}

// Each reply is disconnected from the window before abort(), since abort() emits finished and
// would otherwise run showPage on a closing window. Clearing the pointer makes a second call
// harmless.
void FrmCheckNew::stopLoading()
{
    // The new-version page first, then the usage count; nothing is shown after the window closes.
    for (QPointer<QNetworkReply> *reply : {&m_page, &m_count}) {
        if (!*reply)
            continue;
        (*reply)->disconnect(this);
        (*reply)->abort();
        (*reply)->deleteLater();
        *reply = nullptr;
    }
}

// The OK button, Esc and the title bar's close button all end in done(), so one call here covers
// every way of closing.
void FrmCheckNew::done(int result)
{
    stopLoading();
    QDialog::done(result);
}

bool FrmCheckNew::eventFilter(QObject *watched, QEvent *event)
{
    // Only a plain Esc is taken; with Shift, Ctrl or another modifier held the key goes on to the
    // control.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
