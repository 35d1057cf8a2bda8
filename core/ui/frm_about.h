#pragma once
// The About window and the version window.
#include <QDialog>
#include <QPointer>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTextBrowser;

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);
    QLabel *title(int index) const { return m_titles.value(index); }
    QPushButton *okButton() const { return m_ok; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    QList<QLabel *> m_titles;
    QPushButton *m_ok;
};

// Shows the maker's new-version page and asks the maker's usage-count page once per opening.
class FrmCheckNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmCheckNew(QWidget *parent = nullptr);
    ~FrmCheckNew() override;
    QLabel *title(int index) const { return m_titles.value(index); }
    QTextBrowser *newVersionArea() const { return m_browser; }
    QPushButton *okButton() const { return m_ok; }
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPage();
    void stopLoading();
    QList<QLabel *> m_titles;
    QTextBrowser *m_browser;
    QPushButton *m_ok;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_page;
    QPointer<QNetworkReply> m_count;
};

// The failed-page text of the new-version area.
QString FailedPageHtml();

// The two link labels of both windows: the maker's web page and the mail address.
void OpenAboutLink(int titleIndex);
