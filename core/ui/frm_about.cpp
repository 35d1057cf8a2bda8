#include "core/ui/frm_about.h"

#include "core/help.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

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

Qt::WindowFlags FixedDialog()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

} // namespace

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
    m_titles.resize(7);
    m_titles[0] = new QLabel(GetText(1), frame);
    m_titles[0]->setFont(SongFont(10.5, true));
    m_titles[1] = new QLabel(ProgramVersion(), frame);
    m_titles[2] = new QLabel(QStringLiteral("Copyright © Quellaro"), frame);
    m_titles[3] = new QLabel(GetText(3605), frame);
    m_titles[3]->setFont(SongFont(10.5, true));
    m_titles[3]->setWordWrap(true);
    m_titles[4] = LinkLabel(GetText(3607), 4, frame);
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

void FrmAbout::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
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
    m_titles.resize(7);
    m_titles[0] = new QLabel(ProgramVersion(), frame);
    m_titles[4] = LinkLabel(GetText(3607), 4, frame);
    m_titles[5] = new QLabel(GetText(3609), frame);
    m_titles[6] = LinkLabel(GetText(3611), 6, frame);
    grid->addWidget(new QLabel(GetText(3379) + colon, frame), 0, 0);
    grid->addWidget(m_titles[0], 0, 1);

    // No web engine: the maker's new-version page opens in the desktop's browser, and only when
    // a host is configured. The usage-count page is not requested.
    m_browser = new QTextBrowser(frame);
    m_browser->setOpenLinks(false);
    const QUrl page = MakerPage(QStringLiteral("/quellaronew/"));
    if (!page.isEmpty())
        m_browser->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(page.toString().toHtmlEscaped()));
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [] { OpenMakerPage(QStringLiteral("/quellaronew/")); });
    grid->addWidget(m_browser, 1, 0, 1, 2);
    grid->addWidget(new QLabel(GetText(3606) + colon, frame), 2, 0);
    grid->addWidget(m_titles[4], 2, 1);
    grid->addWidget(new QLabel(GetText(5021) + colon, frame), 3, 0);
    grid->addWidget(m_titles[5], 3, 1);
    grid->addWidget(new QLabel(GetText(3610) + colon, frame), 4, 0);
    grid->addWidget(m_titles[6], 4, 1);
    grid->setColumnStretch(1, 1);

    auto *ok = new QPushButton(GetText(5015), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
