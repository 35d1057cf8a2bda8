#pragma once
// The in-program help viewer: the delivered help pages in a browser window of their own.
#include <QUrl>
#include <QWidget>

class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);
    void showPage(const QUrl &url);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

// Makes ShowHelp open pages in one shared viewer window.
void InstallHelpViewer();
HelpViewer *OpenHelpViewer();
