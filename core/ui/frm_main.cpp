#include "core/ui/frm_main.h"

#include "db/app_state.h"
#include "db/data_access.h"
#include "core/help.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/texts.h"
#include "core/ui/frm_demo.h"
#include "core/ui/frm_splash.h"
#include "core/ui/frm_welcome.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

QStyle::StandardPixmap ButtonIcon(const QString &key)
{
    static const QHash<QString, QStyle::StandardPixmap> icons{
        {QStringLiteral("Login"), QStyle::SP_DialogYesButton},
        {QStringLiteral("LogOut"), QStyle::SP_DialogNoButton},
        {QStringLiteral("ProductIn"), QStyle::SP_ArrowDown},
        {QStringLiteral("PrintBarCode"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("ProductOut"), QStyle::SP_ArrowUp},
        {QStringLiteral("ProductScrap"), QStyle::SP_TrashIcon},
        {QStringLiteral("PO"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("QInventory"), QStyle::SP_FileDialogListView},
        {QStringLiteral("QIn"), QStyle::SP_ArrowForward},
        {QStringLiteral("QOut"), QStyle::SP_ArrowBack},
        {QStringLiteral("QScrap"), QStyle::SP_MessageBoxWarning},
        {QStringLiteral("SetProduct"), QStyle::SP_DirIcon},
        {QStringLiteral("Fridge"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("Help"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("About"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("Exit"), QStyle::SP_DialogCloseButton},
    };
    return icons.value(key, QStyle::SP_FileIcon);
}

// The toolbar button whose command shows a working window; "" for a window no button opens. The
// stock-in and stock-out commands also lead to their second windows, the label command to either
// label window.
QString ButtonOfWindow(const QString &window)
{
    static const QHash<QString, QString> others{
        {QStringLiteral("FrmProductInFromPO"), QStringLiteral("ProductIn")},
        {QStringLiteral("FrmProductOutBatch"), QStringLiteral("ProductOut")},
        {QStringLiteral("FrmPrintBarCode"), QStringLiteral("PrintBarCode")},
        {QStringLiteral("FrmPrintStoreCode"), QStringLiteral("PrintBarCode")},
    };
    if (const auto it = others.constFind(window); it != others.constEnd())
        return *it;
    for (const CommandInfo &c : Commands())
        if (*c.toolbarKey && c.kind == WindowKind::Child && window == QLatin1String(c.window))
            return QLatin1String(c.toolbarKey);
    return {};
}

} // namespace

FrmMain::FrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Quellaro"));
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(QColor(0, 65, 132));
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolbar();

    const char *keys[3] = {"State", "DepartmentName", "UserName"};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QLatin1String(keys[i]));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(m_panels[i], i == 0 ? 3 : 2);
    }
    m_panels[0]->setText(QStringLiteral("待命"));
    SetStatusSink(this);
    SetShellHost(this);
    qApp->installEventFilter(this);
    // F10 reaches the menus from anywhere in the window, a working window's field included.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        for (QAction *a : menuBar()->actions())
            if (a->isVisible() && a->isEnabled()) {
                menuBar()->setActiveAction(a);
                return;
            }
    });
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &FrmMain::showCurrentCommand);
}

FrmMain::~FrmMain()
{
    qApp->removeEventFilter(this);
    // The working windows close after this object's members are gone: no more toolbar updates.
    disconnect(m_mdi, nullptr, this, nullptr);
    if (CurrentShellHost() == this)
        SetShellHost(nullptr);
    SetStatusSink(nullptr);
    delete m_demo;
    delete m_wait;
}

void FrmMain::buildMenus()
{
    QMenu *menu = nullptr;
    for (const MenuEntry &m : MainMenu()) {
        const QString name = QLatin1String(m.name);
        if (m.title) {
            menu = menuBar()->addMenu(QString::fromUtf8(m.designCaption));
            m_menu.insert(name, menu->menuAction());
            continue;
        }
        if (QLatin1String(m.designCaption) == QLatin1String("-")) {
            m_menu.insert(name, menu->addSeparator());
            continue;
        }
        QAction *a = menu->addAction(QString::fromUtf8(m.designCaption));
        a->setObjectName(name);
        if (*m.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(m.shortcut)));
        const Command command = m.command;
        connect(a, &QAction::triggered, this, [command] { DoIt(command); });
        m_menu.insert(name, a);
    }
}

// Alt+letter presses the working window's own button before the menu bar's same letter. Both
// mnemonics live in this one window, so Qt finds the key ambiguous and, press after press, only
// moves the focus to the button or opens the menu in turn. The menus keep every letter that the
// working window does not use, and F10.
bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (shortcut->isAmbiguous() && w && w->window() == this) {
            if (QAbstractButton *button = workingWindowButton(shortcut->key())) {
                PressAsClicked(button);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The one shown, enabled button of the working window that holds the focus whose mnemonic is
// the key; none when two share it (then Qt's turn-taking stays).
QAbstractButton *FrmMain::workingWindowButton(const QKeySequence &key) const
{
    QMdiSubWindow *sub = m_mdi->activeSubWindow();
    QWidget *focus = QApplication::focusWidget();
    if (!sub || !sub->widget() || !focus || !sub->isAncestorOf(focus))
        return nullptr;
    QAbstractButton *found = nullptr;
    for (QAbstractButton *b : sub->widget()->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || !b->isEnabled() || b->window() != this || QKeySequence::mnemonic(b->text()) != key)
            continue;
        if (found)
            return nullptr;
        found = b;
    }
    return found;
}

void FrmMain::buildToolbar()
{
    auto *bar = addToolBar(QStringLiteral("TbMaster"));
    bar->setObjectName(QStringLiteral("TbMaster"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolButtonInfo &b : Toolbar()) {
        if (b.rule == ButtonRule::Separator) {
            bar->addSeparator();
            continue;
        }
        const QString key = QLatin1String(b.key);
        QAction *a = bar->addAction(style()->standardIcon(ButtonIcon(key)), QString::fromUtf8(b.designCaption));
        a->setObjectName(QStringLiteral("Tb_") + key);
        connect(a, &QAction::triggered, this, [key] {
            if (const Command command = ToolbarCommand(key); command != Command::None)
                DoIt(command);
        });
        // Pressed while its window is the current one; a click never unpresses it on its own.
        if (const CommandInfo *c = FindCommand(ToolbarCommand(key)); c && c->kind == WindowKind::Child) {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, &FrmMain::showCurrentCommand);
        }
        m_buttons.insert(key, a);
    }
}

void FrmMain::showCurrentCommand()
{
    // The current window stays current while a dialog is over the main window.
    QString key;
    if (const QMdiSubWindow *sub = m_mdi->currentSubWindow(); sub && !sub->isHidden())
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it)
            if (it.value() == sub)
                key = ButtonOfWindow(it.key());
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it)
        if (it.value()->isCheckable())
            it.value()->setChecked(it.key() == key);
}

bool FrmMain::load()
{
    if (LoadCompanyName() == CompanyLoad::NeedsWelcome) {
        FrmWelcome welcome;
        welcome.exec();
    }
    if (AppState().CompanyName.isEmpty()) {
        CloseAll();
        return false;
    }
    m_panels[1]->setText(AppState().CompanyName);
    setWindowTitle(GetText(1) + QStringLiteral(" V") + ProgramVersion());
    for (const MenuEntry &m : MainMenu()) {
        if (m.textId == 0)
            continue;
        if (QAction *a = m_menu.value(QLatin1String(m.name)))
            a->setText(GetText(m.textId));
    }
    for (const ToolButtonInfo &b : Toolbar())
        if (b.rule != ButtonRule::Separator)
            m_buttons.value(QLatin1String(b.key))->setText(GetText(b.textId));
    setBarCodeCaptions(Options().BarCodeKind);
    return true;
}

void FrmMain::setBarCodeCaptions(const QString &barCodeKind)
{
    m_menu.value(QStringLiteral("MNU_DO_PrintBarCode"))->setText(GetText(PrintBarCodeMenuText(barCodeKind)));
    m_buttons.value(QStringLiteral("PrintBarCode"))->setText(GetText(PrintBarCodeButtonText(barCodeKind)));
}

void FrmMain::bringToFront()
{
    if (isMinimized())
        showMaximized();
    show();
    raise();
    activateWindow();
}

QString FrmMain::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

QWidget *FrmMain::workingWindow(const QString &name) const
{
    const QPointer<QMdiSubWindow> sub = m_children.value(name);
    return sub ? sub->widget() : nullptr;
}

void FrmMain::closeWorkingWindows(const QStringList &order)
{
    for (const QString &name : order) {
        const QPointer<QMdiSubWindow> sub = m_children.value(name);
        // close() only schedules the deletion: a window that agreed to close is forgotten now, so the
        // command that follows opens a new one instead of raising the closing one.
        if (sub && sub->close())
            m_children.remove(name);
    }
    showCurrentCommand();
}

bool FrmMain::openWindow(const QString &name, WindowKind kind)
{
    if (kind == WindowKind::Child) {
        const QPointer<QMdiSubWindow> open = m_children.value(name);
        if (open && open->widget() && !open->isHidden()) {
            m_mdi->setActiveSubWindow(open);
            open->raise();
            return true;
        }
        QWidget *w = CreateRegisteredWindow(name, nullptr);
        if (!w)
            return false;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow *sub = m_mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window that goes without its frame (closed from inside) takes the frame with it, so no
        // empty frame stays behind.
        connect(w, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
        m_children.insert(name, sub);
        sub->showMaximized();
        m_mdi->setActiveSubWindow(sub);
        showCurrentCommand();
        return true;
    }
    return OpenModalWindow(name, this);
}

void FrmMain::closeMainWindow() { close(); }

void FrmMain::showPleaseWait(const QString &text)
{
    if (!m_wait)
        m_wait = new FrmTipSplash;
    m_wait->setTip(text);
    m_wait->showNow();
}

void FrmMain::closePleaseWait()
{
    if (m_wait)
        m_wait->close();
}

void FrmMain::showRights(const RightsView &view)
{
    for (auto it = view.menuEnabled.constBegin(); it != view.menuEnabled.constEnd(); ++it)
        if (QAction *a = m_menu.value(it.key()))
            a->setEnabled(it.value());
    for (auto it = view.buttonEnabled.constBegin(); it != view.buttonEnabled.constEnd(); ++it)
        if (QAction *a = m_buttons.value(it.key()))
            a->setEnabled(it.value());
    m_menu.value(QStringLiteral("MNU_DB_LogIn"))->setText(GetText(view.logInCaptionText));
    m_panels[2]->setText(view.userPanel);
}

void FrmMain::showDemo(const QString &page)
{
    if (!m_demo)
        m_demo = new FrmDemo;
    m_demo->NavigateDemo(page);
    m_demo->showMaximized();
    m_demo->raise();
    m_demo->activateWindow();
}

void FrmMain::setStatusText(const QString &text)
{
    m_panels[0]->setText(text);
    m_panels[0]->repaint();
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (m_exited) {
        event->accept();
        return;
    }
    // The working windows close first, each with its own closing handler; one that refuses keeps
    // the program running.
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    m_exited = true;
    showPleaseWait(GetText(5170));
    RunExitSequence([this] {
        if (m_demo)
            m_demo->close();
    });
    closePleaseWait();
    event->accept();
    QCoreApplication::quit();
}
