#pragma once
// FrmProductOut (stock-out, command 8) and FrmProductScrap (scrap, command 9): one note of a date,
// number, department and claimant collects lines, each drawing on one lot taken from the lookup
// list. The two windows are twins; the scrap window has a cause field, proposes a lot's whole
// stock, lists expired and soon-expiring lots, and has no scan, top-up or colouring. Thin: the
// checks, booking and lot search live in stockout/.
#include "stockout/lot_search.h"
#include "stockout/stock_out.h"
#include "movements/ui/stock_window_parts.h"

#include <QWidget>
#include <array>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class NoteList;
class QTimer;
class TypeAheadList;
namespace platform {
class ListGrid;
}

class LotEntryWindow : public QWidget {
    Q_OBJECT
public:
    LotEntryWindow(MovementKind kind, QWidget *parent);
    ~LotEntryWindow() override;

    // Handlers and routines, named as the window's design names them (tests drive them).
    void TLoad();
    void GetSN(bool newDH);
    void GetPreRLXX();
    void ShowLastNote();
    void TipInventory();
    void ShowInventory(const db::Rows &rows);
    void TipGet();
    void CmdSave();
    void CmdCancelData();
    void CmdPrint();
    void CmdDepartment();
    void CmdHandling();
    void CmdAllProduct();
    void CmdProductOfCategory();
    void CmdNewSN();
    void CmdAdd(int index);

    MovementKind kind() const { return m_kind; }
    bool loaded() const { return m_loaded; }
    qint64 CurrentSN() const { return m_currentSN; }
    const PickedLot &Picked() const { return m_lot; }
    bool ScanIsPending() const { return m_scan.isSet(); }

    QDateEdit *DTPrq() const { return m_date; }
    QLineEdit *CmbField(int index) const { return m_field[size_t(index)]; }
    QComboBox *CauseField() const { return m_cause; } // CmbField(8) of the scrap window
    QLineEdit *TxtDW() const { return m_txtDW; }
    QSpinBox *UpDownSL() const { return m_spin; }
    QLabel *LblTipLKC() const { return m_lblTipLKC; }
    QLabel *LabTip() const { return m_labTip; }
    QLabel *Label(int index) const { return m_label[size_t(index)]; }
    QLabel *Star(int index) const { return m_star[size_t(index)]; }
    QPushButton *CmdSaveButton() const { return m_cmdSave; }
    QPushButton *CmdAddButton(int index) const { return m_cmdAdd[size_t(index)]; }
    QPushButton *CmdCancelDataButton() const { return m_cmdCancel; }
    QPushButton *CmdPrintButton() const { return m_cmdPrint; }
    QPushButton *CmdBatchOutButton() const { return m_cmdBatch; }
    QPushButton *CmdAllProductButton() const { return m_cmdAllProduct; }
    QPushButton *CmdProductOfCategoryButton() const { return m_cmdCategory; }
    platform::ListGrid *GridTip() const { return m_grids.tip; }
    platform::ListGrid *GridShow() const { return m_grids.show; }
    platform::ListGrid *GridP() const { return m_grids.print; }
    QTimer *TBarCode() const { return m_tBarCode; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void createFields();
    int layOutFields(QGridLayout *form);
    void layOutButtons(QGridLayout *form, int next);
    void buildGrids(QGridLayout *main);
    void buildLookups();
    void connectButtons();
    void setEntryOrder();
    void applyCaptions();
    void windowKey(int key);
    void focusField(int index);
    void showLots(const LotQuery &query, bool takeFirst);
    void takeLot(int row);
    void topUpOrEmpty();
    void listAll(QLineEdit *field);
    void spinChanged(int value);
    bool book(const StockOutFields &fields, const QString &amountText, const QString &priceText);
    // The save's steps: the fields as they stand, the line checks, and a refusal shown.
    StockOutFields readFields() const;
    LineCheck checkLine(StockOutFields &f, const LotFacts &facts, const QString &unfound, int from);
    void showRefusal(const LineCheck &c, const QString &unfound);
    // The lot list row and the pick after a booking or a refusal.
    void showStoredStock(const StockOutResult &result);
    void runAction(int action);
    void listLots(const QString &text);
    // Enter on a scanned code that listed no lot: true when the field keeps it.
    bool refuseScan();

    const MovementKind m_kind;
    const bool m_out;
    QGroupBox *m_frame = nullptr;
    QDateEdit *m_date = nullptr;
    std::array<QLineEdit *, 8> m_field{};
    std::array<QLabel *, 9> m_label{};
    std::array<QLabel *, 8> m_star{};
    QComboBox *m_cause = nullptr;
    QLineEdit *m_txtDW = nullptr;
    QSpinBox *m_spin = nullptr;
    QLabel *m_lblTipLKC = nullptr;
    QLabel *m_labTip = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QPushButton *m_cmdBatch = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdNewSN = nullptr;
    QPushButton *m_cmdDepartment = nullptr;
    QPushButton *m_cmdHandling = nullptr;
    QPushButton *m_cmdCategory = nullptr;
    QPushButton *m_cmdAllProduct = nullptr;
    std::array<QPushButton *, 4> m_cmdAdd{};
    StockGrids m_grids;
    TypeAheadList *m_typeAhead = nullptr;
    NoteList *m_notes = nullptr;
    QTimer *m_tBarCode = nullptr;

    qint64 m_currentSN = 0;
    PickedLot m_lot;
    // The reagent field shows the picked lot only while this holds its name: any other text in it
    // counts as no pick at all.
    QString m_pickedName;
    bool m_pickValid = false;
    ScanPending m_scan;
    // The reagent field's text whose code search listed no lot; empty after any other search, a
    // lot taken or the field emptied by the user (leaving it, which empties it too, keeps it).
    QString m_noLotCode;
    QString m_noLotSearched; // the code it was searched by: the digits put into a picked name
    bool m_loaded = false;
    // The save refused the note number and gave its field the focus: the scan's refocus keeps off.
    bool m_holdRefusalFocus = false;
};

class FrmProductOut : public LotEntryWindow {
    Q_OBJECT
public:
    explicit FrmProductOut(QWidget *parent = nullptr) : LotEntryWindow(MovementKind::Out, parent) {}
};

class FrmProductScrap : public LotEntryWindow {
    Q_OBJECT
public:
    explicit FrmProductScrap(QWidget *parent = nullptr) : LotEntryWindow(MovementKind::Scrap, parent) {}
};
