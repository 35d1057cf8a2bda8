#include "core/ui/help_viewer.h"

#include "core/help.h"
#include "core/texts.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The text is the menu item's caption: its "(&T)" marker has no place in a title.
    QString topics = GetText(3347);
    topics.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    setWindowTitle(topics + QStringLiteral(" - ") + GetText(1));
    resize(900, 650);
    m_browser = new QTextBrowser(this);
    // Pages of the help folder open here; anything else goes to the desktop's browser.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.isLocalFile() || url.isRelative())
            m_browser->setSource(m_browser->source().resolved(url));
        else
            platform::dialogs().openUrl(url);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

void HelpViewer::showPage(const QUrl &url)
{
    m_browser->setSource(url);
    if (!url.fragment().isEmpty())
        m_browser->scrollToAnchor(url.fragment());
}

HelpViewer *OpenHelpViewer()
{
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer;
    // Dialogs run application-modal and would block the viewer: it stands beside the one asking
    // for help as that window's transient, which the dialog does not block.
    QWidget *modal = QApplication::activeModalWidget();
    viewer->show();
    if (QWindow *window = viewer->windowHandle())
        window->setTransientParent(modal && modal != viewer ? modal->windowHandle() : nullptr);
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void InstallHelpViewer()
{
    SetHelpViewer([](const QUrl &url) { OpenHelpViewer()->showPage(url); });
}
