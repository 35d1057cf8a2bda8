/*
 * Declares one window class that serves both label schemes, with two subclasses that do no more
 * than fix the kind. The constructor builds and connects every control, after which the public
 * handlers run from signals or direct calls. They share m_preset, m_queried and the grid: a preset
 * feeds the period query, a query fills the grid, and the grid feeds the tick, copies and print
 * handlers.
 */
#pragma once
// FrmPrintBarCode and FrmPrintStoreCode: the label windows of the two stock-in schemes. Thin over
// labels/: the period and filter query, the number look-ups, ticks and copies, the printer frame,
// the print run and (barcode scheme) internal barcodes.
#include "labels/label_query.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class LazyCombo;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class ListGrid;
}

// The control pointers do not own anything: Qt's parent-child tree deletes the widgets with the
// window.
class LabelWindow : public QWidget {
    Q_OBJECT
public:
    LabelWindow(labels::LabelKind kind, QWidget *parent);

    labels::LabelKind Kind() const { return m_kind; }

    void CmdQClick();
    void CmbSNChange();
    void CmbInvoiceNumberChange();
    // Replaces the grid's rows with the result; a std::exception on the way is shown to the user,
    // not passed to the caller.
    void DoQuery(const labels::LabelQuery &query);
    void CountPrintPapers();
    // index runs from 0 to 5 and is cast to a PeriodPreset. Calling this sets the dates but does
    // not check the button.
    void OptRQClick(int index);
    // Runs at a mouse press on either date picker, through eventFilter().
    void DTPrqClick();
    void CheFilterClick();
    void CheOrderByDateClick();
    void GridShowClick();
    void GridShowDblClick();
    void CmdSelAllClick() { selectAll(true); }
    void CmdSelNotClick() { selectAll(false); }
    void CmdSetBarCodeClick();
    void CmdPrintClick();
    void CmdTestPrintClick();
    void CmdSetPrinterClick();
    void CmbRpPrinterClick();

    // Controls, named as the design names them (tests drive them).
    platform::ListGrid *GridShow() const { return m_grid; }
    // i must be 0 to 5; it is not checked.
    QRadioButton *OptRQ(int i) const { return m_opt[size_t(i)]; }
    // 0 is the start of the period, 1 its end; other values are not checked.
    QDateEdit *DTPrq(int i) const { return m_dates[size_t(i)]; }
    QComboBox *CmbProduct() const { return m_cmbProduct; }
    QComboBox *CmbCategory() const { return m_cmbCategory; }
    QComboBox *CmbManufacturer() const { return m_cmbManufacturer; }
    QComboBox *CmbSupplier() const { return m_cmbSupplier; }
    QComboBox *CmbSN() const { return m_cmbSN; }
    QComboBox *CmbInvoiceNumber() const { return m_cmbInvoice; }
    QComboBox *CmbRpPrinter() const { return m_cmbPrinter; }
    QCheckBox *CheFilter() const { return m_cheFilter; }
    QCheckBox *CheOrderByDate() const { return m_cheOrder; }
    QLabel *LabTip() const { return m_labTip; }
    QPushButton *CmdQ() const { return m_cmdQ; }
    // Null in the store-code window, so callers must test it.
    QPushButton *CmdSetBarCode() const { return m_cmdSetBarCode; }
    QPushButton *CmdSelAll() const { return m_cmdSelAll; }
    QPushButton *CmdSelNot() const { return m_cmdSelNot; }
    QPushButton *CmdPrint() const { return m_cmdPrint; }
    QPushButton *CmdTestPrint() const { return m_cmdTestPrint; }
    QPushButton *CmdSetPrinter() const { return m_cmdSetPrinter; }
    QPushButton *CmdHelp() const { return m_cmdHelp; }

protected:
    // Sees mouse presses on the date pickers and the Esc key.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Called once, from the constructor, before any control is used.
    void build();
    void tellPdf(const QString &pdf);
    QGroupBox *makeFrame(int textId);
    void useWindowFont(QWidget *w);
    LazyCombo *listCombo(labels::LabelList list);
    QGroupBox *buildQueryFrame();
    // combo receives the new box, so the caller passes the member to fill.
    QGroupBox *buildNumberFrame(int frameText, int labelId, labels::LabelList list, QComboBox *&combo);
    QGroupBox *buildCommandFrame(bool barcode);
    QGroupBox *buildPrinterFrame();
    void layOut(const std::array<QGroupBox *, 5> &frames);
    void connectControls();
    void numberLookup(labels::NumberKind kind, const QString &text);
    void selectAll(bool ticked);
    QString baseQuery() const;
    QString orderClause() const;
    bool showsResult() const;

    // Set at construction and not changed afterwards.
    labels::LabelKind m_kind;
    bool m_queried = false; // the grid shows a query result
    // Set by OptRQClick alone. The query reads this and not the radio buttons, so code that checks
    // a button must call OptRQClick too.
    int m_preset = 0;
    platform::ListGrid *m_grid = nullptr;
    std::array<QRadioButton *, 6> m_opt{};
    std::array<QDateEdit *, 2> m_dates{};
    QComboBox *m_cmbProduct = nullptr;
    QComboBox *m_cmbCategory = nullptr;
    QComboBox *m_cmbManufacturer = nullptr;
    QComboBox *m_cmbSupplier = nullptr;
    QComboBox *m_cmbSN = nullptr;
    QComboBox *m_cmbInvoice = nullptr;
    QComboBox *m_cmbPrinter = nullptr;
    QCheckBox *m_cheFilter = nullptr;
    QCheckBox *m_cheOrder = nullptr;
    QLabel *m_labTip = nullptr;
    QPushButton *m_cmdQ = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdSetBarCode = nullptr;
    QPushButton *m_cmdSelAll = nullptr;
    QPushButton *m_cmdSelNot = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_cmdSetPrinter = nullptr;
    QPushButton *m_cmdTestPrint = nullptr;
};

class FrmPrintBarCode : public LabelWindow {
    Q_OBJECT
public:
    explicit FrmPrintBarCode(QWidget *parent = nullptr) : LabelWindow(labels::LabelKind::BarCode, parent) {}
};

class FrmPrintStoreCode : public LabelWindow {
    Q_OBJECT
public:
    explicit FrmPrintStoreCode(QWidget *parent = nullptr) : LabelWindow(labels::LabelKind::StoreCode, parent) {}
};

// Registers both windows by name.
void RegisterLabelWindows();
