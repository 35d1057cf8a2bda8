#pragma once
// The About window and the version window.
#include <QDialog>

class QLabel;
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

class FrmCheckNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmCheckNew(QWidget *parent = nullptr);
    QLabel *title(int index) const { return m_titles.value(index); }
    QTextBrowser *newVersionArea() const { return m_browser; }

private:
    QList<QLabel *> m_titles;
    QTextBrowser *m_browser;
};

// The two link labels of both windows: the maker's web page and the mail address.
void OpenAboutLink(int titleIndex);
