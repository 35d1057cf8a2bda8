#pragma once
// The print options dialog over the preview: report printer, pages and copies; OK prints them as
// one printer document.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

class FrmPrintOption : public QDialog {
    Q_OBJECT
public:
    // shownPage: the page the preview shows.
    explicit FrmPrintOption(int shownPage, QWidget *parent = nullptr);

    QComboBox *startPages() const { return m_start; }
    QComboBox *endPages() const { return m_end; }
    QLineEdit *copiesBox() const { return m_copies; }
    QComboBox *printerBox() const { return m_printer; }
    QRadioButton *currentPageOption() const { return m_current; }
    QRadioButton *rangeOption() const { return m_range; }
    QPushButton *okButton() const { return m_ok; }
    QProgressBar *progressBar() const { return m_bar; }
    // The up-down beside the copies box.
    void stepCopies(int delta);

    // Runs the print (the OK button).
    void printRun();

private:
    QGroupBox *buildPages();
    QGroupBox *buildCopies();
    QGroupBox *buildPrinter();
    void layOut(QGroupBox *pages, QGroupBox *copies, QGroupBox *printer);
    void connectControls();
    void choosePrinter(int index);
    void copiesEdited(const QString &text);
    // The remembered report printer becomes current; tells the user when it is no longer installed.
    void takeReportPrinter();

    int m_shownPage;
    int m_upDown = 1;
    QRadioButton *m_current;
    QRadioButton *m_range;
    QComboBox *m_start;
    QComboBox *m_end;
    QLineEdit *m_copies;
    QToolButton *m_up;
    QToolButton *m_down;
    QComboBox *m_printer;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QProgressBar *m_bar;
};
