/*
 * Builds a separate window from three parts: a menu bar filtered out of the main menu's table, a
 * fixed-height banner and a text browser that fills the rest. The constructor wires everything
 * once. After that, a menu click looks up the page for the item's name and passes it to
 * NavigateDemo, which loads it into the browser. Items are found again later by the object names
 * set while the menus are built, so those names must stay equal to the table's.
 */
#include "core/ui/frm_demo.h"

#include "core/commands.h"
#include "core/help.h"
#include "core/texts.h"
#include "core/ui/look.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

FrmDemo::FrmDemo(QWidget *parent) : QMainWindow(parent, Qt::Window)
{
    // The window frees itself when closed, so whoever keeps a pointer to it needs one that notices
    // the deletion, as FrmMain's QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmDemo"));
    setWindowTitle(GetText(3351) + QLatin1Char(' ') + GetText(1));
    resize(Twips(11355), Twips(6255));

    // The menus may be built before m_web exists because their handlers touch it only when
    // triggered.
    buildMenu();
    auto *central = new QWidget(this);
    QWidget *banner = buildBanner(central);
    m_web = new QTextBrowser(central);
    m_web->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addWidget(m_web, 1);
    setCentralWidget(central);
}

void FrmDemo::buildMenu()
{
    QMenu *menu = nullptr;
    // Captures menu by reference: a title entry switches it, and the entries after it land in that
    // menu until the next title. The table's order therefore decides the grouping, and entries
    // ahead of the first title are dropped.
    auto addItem = [this, &menu](const MenuEntry &m) {
        const QString name = QLatin1String(m.name);
        if (m.title) {
            menu = menuBar()->addMenu(GetText(m.textId));
            menu->menuAction()->setObjectName(name);
            return;
        }
        if (!menu)
            return;
        if (QLatin1String(m.designCaption) == QLatin1String("-")) {
            menu->addSeparator();
            return;
        }
        QAction *a = menu->addAction(m.textId ? GetText(m.textId) : QString::fromUtf8(m.designCaption));
        a->setObjectName(name);
        const QString shortcut = DemoShortcutOf(m);
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut));
        // Exit and the web link are matched by name before the page is considered; an item with
        // neither a special action nor a page stays visible but disabled.
        const QString page = DemoPageOf(name);
        if (name == QLatin1String("MNU_DB_Exit")) {
            connect(a, &QAction::triggered, this, &QWidget::close);
        } else if (name == QLatin1String("MNU_HELP_WebLink")) {
            connect(a, &QAction::triggered, this, [] { OpenMakerPage(QStringLiteral("/")); });
        } else if (!page.isEmpty()) {
            connect(a, &QAction::triggered, this, [this, page] { NavigateDemo(DemoPage(page)); });
        } else {
            a->setEnabled(false);
        }
    };
    for (const MenuEntry &m : MainMenu())
        if (InDemoMenu(QLatin1String(m.name)))
            addItem(m);
    // Added directly to the bar after the loop, so it stands last and acts on a click without
    // opening a menu.
    QAction *firstUse = menuBar()->addAction(GetText(6201));
    firstUse->setObjectName(QStringLiteral("MNU_FirstUse"));
    connect(firstUse, &QAction::triggered, this,
            [this] { NavigateDemo(DemoPage(DemoPageOf(QStringLiteral("MNU_FirstUse")))); });
}

QWidget *FrmDemo::buildBanner(QWidget *central)
{
    auto *banner = new QWidget(central);
    banner->setFixedHeight(Twips(735));
    // Without this the child widget would not paint the palette's window colour set below.
    banner->setAutoFillBackground(true);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    banner->setPalette(pal);
    auto *image = new QLabel(banner);
    image->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(Twips(720), Twips(720)));
    auto *tip = new QLabel(GetText(6202), banner);
    QFont song(QStringLiteral("宋体"));
    song.setPointSizeF(10.5);
    tip->setFont(song);
    tip->setStyleSheet(QStringLiteral("color: white;"));
    auto *bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(Twips(300), 0, 0, 0);
    bannerLayout->addWidget(image);
    bannerLayout->addSpacing(Twips(300));
    bannerLayout->addWidget(tip, 1);
    return banner;
}

void FrmDemo::NavigateDemo(const QString &localDemo, const QString &)
{
    m_web->setSource(QUrl::fromLocalFile(localDemo));
}

// Returns null for an unknown name; the search is recursive, so it reaches actions owned by the
// individual menus.
QAction *FrmDemo::menuItem(const QString &name) const { return findChild<QAction *>(name); }

void FrmDemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QMainWindow::keyPressEvent(event);
}
