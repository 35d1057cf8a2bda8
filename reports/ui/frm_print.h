#pragma once
// The print preview: a printing window fills PrintRequest and shows it modally over the main
// window. It pages its own copy of the list on a page-sized canvas, and exports, saves a page as a
// picture, retitles and prints from there.
#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
namespace platform {
class ListGrid;
}

class FrmPrint : public QDialog {
    Q_OBJECT
    // Read by the grid export when the preview owns it: the last exported column.
    Q_PROPERTY(int PrintColumnCount READ printColumnCount)
public:
    explicit FrmPrint(QWidget *parent = nullptr);
    ~FrmPrint() override;

    int printColumnCount() const;
    // The page list's page (1-based), 0 when the report has no page.
    int shownPage() const;
    void selectPage(int page);
    // The commands of the tool strip, by the index of their button: 0 to 3 first, previous, next,
    // last page; 4 and 5 export; 6 picture; 7 title; 8 print; 9 close.
    void command(int index);
    // After the paper menu: the setting saved, the pages laid out again, page 1 shown.
    void paperChosen();

    QComboBox *pageList() const { return m_pages; }
    QPushButton *button(int index) const { return m_buttons.value(index); }
    QPushButton *paperButton() const { return m_paper; }
    const QImage &canvas() const { return m_canvas; }
    platform::ListGrid *printCopy() const { return m_copy; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildToolStrip();
    void load();
    void setColWideAndPage();
    void showPage(int page);
    void savePicture();
    void customTitle();
    void print();
    void popPaperMenu();

    QComboBox *m_pages;
    QList<QPushButton *> m_buttons;
    QPushButton *m_paper;
    QPushButton *m_help;
    QScrollArea *m_viewport;
    QLabel *m_sheet;
    QImage m_canvas;
    platform::ListGrid *m_copy;
};

// Shows the preview of PrintRequest modally over owner and returns when it has closed.
void ShowPrintPreview(QWidget *owner);
