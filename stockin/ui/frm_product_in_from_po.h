/*
 * Holds the widgets and state of a window that books order rows into stock under one note number.
 * Accessors hand out the live controls, so tests and slots act on the same objects. The first
 * queries are kept apart from construction in TLoad, and loaded() reports the flag that goes with
 * it. The header's numbered fields sit in a StockInHeader, while headerLine yields the StockInLine
 * that bookTickedRows takes together with the order rows.
 */
#pragma once
// FrmProductInFromPO: stock-in from approved purchase orders. The note's header on the left, the
// approved orders on the right, the clicked order's items in an editable grid below, the current
// note's lines at the bottom. The ticked rows are booked one transaction each (stockin/po_stock_in).
#include "stockin/po_stock_in.h"
#include "stockin/stock_in_booking.h"
#include "stockin/ui/stock_in_parts.h"

#include <QWidget>
#include <functional>

class NoteList;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace platform {
class ItemGrid;
class ListGrid;
}

class FrmProductInFromPO : public QWidget {
    Q_OBJECT
public:
    explicit FrmProductInFromPO(QWidget *parent = nullptr);
    ~FrmProductInFromPO() override;

    // The first queries, once, just after the window appeared.
    void TLoad();
    bool loaded() const { return m_loaded; }
    void GetSN(bool newDH);
    void GetPreSupplier();
    void ShowLastIn();
    void SetGridShowItem();
    void RefreshShow();

    void AgeClick(int index);
    void OrderClick();
    void SelectAll(bool tick);
    void SaveClick();
    void SchemeClick(int index);
    void MoreClick();
    void MaxClick();
    void SupplierClick();
    void NewSNClick();
    void CancelClick();
    void PrintClick();
    void CommonInClick();

    // Controls, named as the design names them (tests drive them).
    QDateEdit *DTPrq() const { return m_date; }
    // 2, 3, 4, 12 and 13 (11, 14 and 15 are the acceptance drop-downs).
    QLineEdit *CmbField(int index) const { return m_f.field(index); }
    // Only 11, 14 and 15 can yield a drop-down; another index gives null.
    QComboBox *CmbChoice(int index) const { return m_f.choice(index); }
    QPushButton *CmdNewSN() const { return m_newSN; }
    QPushButton *CmdAdd() const { return m_add; }
    // The index goes straight into a two-element array with no range check, so it must be 0 or 1.
    // Likewise OptRQ accepts 0 to 3 and Txt accepts 0 to 2.
    QRadioButton *OptBarCode(int index) const { return m_scheme[index]; }
    QRadioButton *OptRQ(int index) const { return m_age[index]; }
    QLineEdit *Txt(int index) const { return m_legend[index]; }
    QToolButton *Toolbar1() const { return m_more; }
    QWidget *MoreRow() const { return m_moreRow; }
    QFrame *PicState() const { return m_state; }
    QWidget *PicBottom() const { return m_bottom; }
    bool BottomExpanded() const { return m_expanded; }
    platform::ListGrid *GridShow() const { return m_gridShow; }
    platform::ItemGrid *GridItemShow() const { return m_items; }
    platform::ListGrid *GridShowIn() const { return m_gridShowIn; }
    platform::ListGrid *GridP() const { return m_gridP; }
    QLabel *LabTip() const { return m_tip; }
    QLabel *Lbl() const { return m_note; }
    QPushButton *CmdSave() const { return m_save; }
    QPushButton *CmdCommonIn() const { return m_commonIn; }
    QPushButton *CmdPrint() const { return m_print; }
    QPushButton *CmdHelp() const { return m_help; }
    QPushButton *CmdCancelData() const { return m_cancel; }
    QPushButton *CmdMax() const { return m_max; }
    QPushButton *CmdSelAll() const { return m_selAll; }
    QPushButton *CmdSelNot() const { return m_selNot; }
    qint64 currentSN() const { return m_currentSN; }
    // What shows the print request (the print preview; tests print straight away).
    void setPrintPreview(std::function<void(QWidget *owner)> preview) { m_preview = std::move(preview); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QGridLayout *buildTop();
    void connectControls();
    StockInLine headerLine(const POInHeader &header, bool storeCodeScheme) const;
    // The line comes in by value, so changes made to it for one row never reach the caller's copy.
    // The error travels back through the reference, apart from the returned pair of counts.
    std::pair<int, int> bookTickedRows(StockInLine line, const QList<POInRow> &rows,
                                       std::optional<ErrorInfo> &counterError);
    QWidget *buildNoteFrame();
    void addSchemeRows(QGridLayout *g, QWidget *frame);
    QWidget *buildOrderFrame();
    QWidget *buildMoreRow();
    QWidget *buildBottom();
    void setExpanded(bool expanded);
    void placeMore();
    void focusHeader(int index);
    bool storeCodeScheme() const;

    // The raw pointers in this block have no initialiser, m_note excepted, so each must be
    // assigned before its accessor is called.
    QDateEdit *m_date;
    // Unlike the plain pointers around it, this struct starts with null entries, which is how a
    // field the window lacks can be recognised.
    StockInHeader m_f;
    QPushButton *m_newSN;
    QPushButton *m_add;
    QRadioButton *m_scheme[2];
    QRadioButton *m_age[4];
    QLineEdit *m_legend[3];
    QToolButton *m_more;
    QWidget *m_moreRow;
    QFrame *m_state;
    QLabel *m_stateBar;
    QWidget *m_bottom;
    QPushButton *m_save;
    QPushButton *m_commonIn;
    QPushButton *m_print;
    QPushButton *m_help;
    QPushButton *m_cancel;
    QPushButton *m_max;
    QPushButton *m_selAll;
    QPushButton *m_selNot;
    QLabel *m_tip;
    QLabel *m_note = nullptr;
    platform::ListGrid *m_gridShow;
    platform::ItemGrid *m_items;
    platform::ListGrid *m_gridShowIn;
    platform::ListGrid *m_gridP;
    NoteList *m_notes;
    QString m_ageCondition;
    // ShowStockInNoteNumber returns the number it was given when it fails, so passing this value
    // in and storing the result keeps the present note after an error.
    qint64 m_currentSN = 0;
    // Empty until setPrintPreview is called; invoking an empty std::function throws
    // std::bad_function_call.
    std::function<void(QWidget *owner)> m_preview;
    bool m_expanded = true;
    bool m_loaded = false;
};
