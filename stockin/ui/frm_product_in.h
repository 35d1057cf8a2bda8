#pragma once
// FrmProductIn: the manual stock-in window. Entry fields on the left, the lookup grid of the
// supplier, reagent and location fields on the right, the current note's lines at the bottom. A
// thin window over stockin/ (checks, booking, note numbers, lists).
#include "catalogue/ui/frm_set_product.h"

#include "movements/line_check.h"
#include "platform/date_edit.h"
#include "stockin/stock_in_booking.h"
#include "stockin/stock_in_check.h"
#include "stockin/ui/stock_in_parts.h"

#include <QWidget>
#include <functional>
#include <optional>

class NoteList;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TypeAheadList;
namespace db {
struct ResultSet;
}
namespace platform {
class ListGrid;
}

class FrmProductIn : public QWidget, public ProductPickTarget {
    Q_OBJECT
public:
    explicit FrmProductIn(QWidget *parent = nullptr);
    ~FrmProductIn() override;

    // The first queries, once, just after the window appeared.
    void TLoad();
    bool loaded() const { return m_loaded; }
    void GetSN(bool newDH);
    void GetPreSupplier();
    void ShowLastIn();
    // Takes the lookup grid's highlighted row (or handles its empty list).
    void TipGet();

    void SaveClick();
    void CancelClick();
    void PrintClick();
    void NewSNClick();
    void SchemeClick(int index);
    void MoreClick();
    void OutImClick();
    // Quick lists and pickers.
    void AllSupplierClick();
    void ProductOfSupplierClick();
    void ProductOfCategoryClick();
    void AllProductClick();
    void CmdAddClick(int index);
    void InFromPOClick();
    // F7: the newest line, offered for cancelling.
    void CancelNewestLine();

    // ProductPickTarget: the catalogue picked a reagent.
    void ProductPicked(qint32 productId, const QString &name, const QString &unit,
                       const std::optional<double> &lastPrice) override;

    // Controls, named as the design names them (tests drive them).
    QDateEdit *DTPrq(int index) const { return index == 1 ? m_date : m_expDate; }
    // 2 to 10, 12 and 13 (11, 14 and 15 are the acceptance combos).
    QLineEdit *CmbField(int index) const { return m_f.field(index); }
    QComboBox *CmbChoice(int index) const { return m_f.choice(index); }
    QLineEdit *TxtDW() const { return m_unit; }
    QCheckBox *CheOutIm() const { return m_outTick; }
    QPushButton *CmdOutIm() const { return m_outIm; }
    QPushButton *CmdSave() const { return m_save; }
    QPushButton *CmdCancelData() const { return m_cancel; }
    QPushButton *CmdPrint() const { return m_print; }
    QPushButton *CmdNewSN() const { return m_newSN; }
    QPushButton *CmdInFromPO() const { return m_inFromPO; }
    QPushButton *CmdAdd(int index) const { return m_add[index]; }
    QPushButton *CmdAllSupplier() const { return m_quick[0]; }
    QPushButton *CmdProductOfSupplier() const { return m_quick[1]; }
    QPushButton *CmdProductOfCategory() const { return m_quick[2]; }
    QPushButton *CmdAllProduct() const { return m_quick[3]; }
    QRadioButton *OptBarCode(int index) const { return m_scheme[index]; }
    QToolButton *Toolbar1() const { return m_more; }
    QWidget *MoreRow() const { return m_moreRow; }
    QToolButton *UpDownSL(int direction) const { return m_spin[direction]; } // 0 up, 1 down
    platform::ListGrid *GridTip() const { return m_gridTip; }
    platform::ListGrid *GridShow() const { return m_gridShow; }
    platform::ListGrid *GridP() const { return m_gridP; }
    QLabel *LabTip() const { return m_tip; }
    TypeAheadList *lookup() const { return m_lookup; }
    qint64 currentSN() const { return m_currentSN; }
    // What shows the print request (the print preview; tests print straight away).
    void setPrintPreview(std::function<void(QWidget *owner)> preview) { m_preview = std::move(preview); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildEntryFrame();
    void connectButtons();
    void addShortcuts();
    void loadDefaults();
    void createEntryFields();
    QWidget *buildAmountSpin();
    void layOutEntryFields(QGridLayout *g, QWidget *spinBox);
    void layOutEntryButtons(QGridLayout *g);
    void setEntryOrder();
    void chainEntryOrder();
    QWidget *buildRightTop();
    QWidget *buildMoreRow();
    void addLookups();
    // Empties the reagent, lot and unit, then lists the reagents the quick list reads.
    void listProducts(const std::function<db::ResultSet()> &rows);
    void takeProduct(int row);
    void placeScheme();
    void stepQuantity(int step);
    void spin(int step);
    bool storeCodeScheme() const;
    void closeWindow();
    void focusField(int index);
    // The entry fields as the checks read them; false after an error box.
    bool readLineFields(StockInFields &fields);
    StockInLine lineOf(const StockInFields &fields, const LineCheck &checked, bool storeCodeScheme) const;
    void bookLine(const StockInLine &line);

    QDateEdit *m_date;
    platform::DateEdit *m_expDate; // its prefill may come while it holds no date
    StockInHeader m_f;
    QLineEdit *m_unit;
    QCheckBox *m_outTick;
    QPushButton *m_outIm;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_print;
    QPushButton *m_help;
    QPushButton *m_newSN;
    QPushButton *m_inFromPO;
    QPushButton *m_add[4];
    QPushButton *m_quick[4];
    QRadioButton *m_scheme[2];
    QToolButton *m_more;
    QToolButton *m_spin[2];
    QWidget *m_moreRow;
    QWidget *m_outBox;
    QGroupBox *m_frame;
    platform::ListGrid *m_gridTip;
    platform::ListGrid *m_gridShow;
    platform::ListGrid *m_gridP;
    QLabel *m_tip;
    TypeAheadList *m_lookup;
    NoteList *m_notes;
    qint64 m_currentSN = 0;
    QString m_loadedPrice; // the price the reagent's last stock-in filled in
    std::function<void(QWidget *owner)> m_preview;
    int m_spinValue = 1;
    bool m_loaded = false;
};
