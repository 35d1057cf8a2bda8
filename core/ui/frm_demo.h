#pragma once
// The demo window: the program's demonstration pages beside the main window.
#include <QMainWindow>

class QTextBrowser;
class QAction;

class FrmDemo : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmDemo(QWidget *parent = nullptr);
    // Shows a local page; the web address is not used.
    void NavigateDemo(const QString &localDemo, const QString &webDemo = {});
    QTextBrowser *browser() const { return m_web; }
    QAction *menuItem(const QString &name) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMenu();
    QWidget *buildBanner(QWidget *central);
    QTextBrowser *m_web;
};
