/*
 * Declares a QWidget that keeps pointers to its date field, text fields, buttons and grids and
 * hands them out through const getters, so outside code can read and drive the live controls. The
 * public methods can be called directly, without a click. Building the window is split over the
 * private methods, and loaded() and CurrentSN() report state that starts as false and 0.
 */
#pragma once
// FrmProductOutBatch: every line of one untouched stock-in note issued at once to one department
// and claimant. Reached from the stock-out window and back through CmdSave.
#include "movements/ui/stock_window_parts.h"

#include <QWidget>
#include <array>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class LazyCombo;
class NoteList;
class TypeAheadList;
namespace platform {
class ListGrid;
}

class FrmProductOutBatch : public QWidget {
    Q_OBJECT
public:
    explicit FrmProductOutBatch(QWidget *parent = nullptr);

    void TLoad();
    void ShowLastOut();
    void CmbSNChange();
    void CmdBatchOut();
    void CmdCancelData();
    void CmdDepartment();
    void CmdHandling();
    void CmdNewSN();

    bool loaded() const { return m_loaded; }
    qint64 CurrentSN() const { return m_currentSN; }
    QDateEdit *DTPrq() const { return m_date; }
    // The index must be 0 to 4: operator[] of std::array makes no check, and a negative int turns
    // into a huge size_t.
    QLineEdit *CmbField(int index) const { return m_field[size_t(index)]; }
    LazyCombo *CmbSN() const { return m_cmbSN; }
    QPushButton *CmdBatchOutButton() const { return m_cmdBatch; }
    QPushButton *CmdSaveButton() const { return m_cmdSave; }
    // Takes 0 or 1, equally unchecked.
    QPushButton *CmdAddButton(int index) const { return m_cmdAdd[size_t(index)]; }
    QPushButton *CmdCancelDataButton() const { return m_cmdCancel; }
    QLabel *LabTip() const { return m_labTip; }
    platform::ListGrid *GridTip() const { return m_grids.tip; }
    platform::ListGrid *GridShow() const { return m_grids.show; }
    platform::ListGrid *GridP() const { return m_grids.print; }

protected:
    // Qt calls this for objects on which this widget was installed as event filter; returning true
    // keeps the event from them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createFields();
    void layOutFields(QGridLayout *form);
    void buildButtons(QGridLayout *form);
    void buildGrids(QGridLayout *main);
    void connectButtons();
    void setEntryOrder();
    void focusField(int index);
    void pick(int index);

    QGroupBox *m_frame = nullptr;
    QDateEdit *m_date = nullptr;
    std::array<QLineEdit *, 5> m_field{};
    std::array<QLabel *, 7> m_label{};
    LazyCombo *m_cmbSN = nullptr;
    QLabel *m_labTip = nullptr;
    QLabel *m_lblTipLKC = nullptr;
    QPushButton *m_cmdBatch = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QPushButton *m_cmdNewSN = nullptr;
    QPushButton *m_cmdDepartment = nullptr;
    QPushButton *m_cmdHandling = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    std::array<QPushButton *, 2> m_cmdAdd{};
    // Held by value, so its full definition must come from an include; the types behind pointers
    // need only forward declarations.
    StockGrids m_grids;
    TypeAheadList *m_typeAhead = nullptr;
    NoteList *m_notes = nullptr;
    qint64 m_currentSN = 0;
    bool m_loaded = false;
};
