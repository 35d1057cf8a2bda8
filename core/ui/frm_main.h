#pragma once
// The main window: menus, toolbar and status bar around the working windows. Every item calls
// DoIt; the window only carries out what the dispatcher asks of its host.
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/ui/frm_demo.h"
#include "core/ui/frm_splash.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

class FrmMain : public QMainWindow, public ShellHost, public StatusSink {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // The load: the laboratory's name (with the welcome window) and the captions. False when the
    // name stays empty: connections are closed and the program ends.
    bool load();
    // Captions of the label command and its toolbar button for a BarCodeKind value.
    void setBarCodeCaptions(const QString &barCodeKind);
    // Restores and raises the window when a second start asks for it.
    void bringToFront();

    QAction *menuItem(const QString &name) const { return m_menu.value(name); }
    QAction *toolButton(const QString &key) const { return m_buttons.value(key); }
    QString statusPanel(int panel) const;
    QMdiArea *mdiArea() const { return m_mdi; }
    QWidget *workingWindow(const QString &name) const;
    FrmDemo *demoWindow() const { return m_demo; }

    // ShellHost
    void closeWorkingWindows(const QStringList &order) override;
    bool openWindow(const QString &name, WindowKind kind) override;
    void closeMainWindow() override;
    void showPleaseWait(const QString &text) override;
    void closePleaseWait() override;
    void showRights(const RightsView &view) override;
    void showDemo(const QString &page) override;
    // StatusSink
    void setStatusText(const QString &text) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class QAbstractButton *workingWindowButton(const QKeySequence &key) const;
    void buildMenus();
    void buildToolbar();
    // The toolbar button of the current working window's command is shown pressed, no other.
    void showCurrentCommand();
    QMdiArea *m_mdi;
    QHash<QString, QAction *> m_menu;
    QHash<QString, QAction *> m_buttons;
    QLabel *m_panels[3];
    QHash<QString, QPointer<QMdiSubWindow>> m_children;
    QPointer<FrmTipSplash> m_wait;
    QPointer<FrmDemo> m_demo;
    bool m_exited = false;
};
