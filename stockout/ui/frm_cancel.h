#pragma once
// FrmCancelIn, FrmCancelOut, FrmCancelScrap (commands 11-13): one design that finds stock-in,
// stock-out or scrap records by period and filters, or by number, and cancels the selected block.
// Nothing is listed until the user searches.
#include "movements/note_numbers.h"
#include "stockout/cancel_search.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class LazyCombo;
namespace platform {
class ListGrid;
}

class FrmCancel : public QWidget {
    Q_OBJECT
public:
    FrmCancel(MovementTable table, QWidget *parent);

    void OptRQClick();
    void DTPrqClick();
    void CheOrderByDateClick();
    void CmdQ();
    void NumberChange(bool invoice);
    void DoQuery(const CancelStatement &statement);
    void CmdCancelData();

    QRadioButton *OptRQ(int index) const { return m_opt[size_t(index)]; }
    QDateEdit *DTPrq(int index) const { return m_date[size_t(index)]; }
    QCheckBox *CheOrderByDate() const { return m_orderByDate; }
    // The filter boxes in the order their conditions are appended.
    LazyCombo *FilterBox(int index) const { return m_filter[size_t(index)]; }
    LazyCombo *CmbSN() const { return m_cmbSN; }
    LazyCombo *CmbInvoiceNumber() const { return m_cmbInvoice; }
    QPushButton *CmdQButton() const { return m_cmdQ; }
    QPushButton *CmdCancelDataButton() const { return m_cmdCancel; }
    platform::ListGrid *GridShow() const { return m_grid; }
    const QString &SortClause() const { return m_sort; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildSearch();
    void buildNumberFrames(QHBoxLayout *panel);
    void buildHint(QHBoxLayout *panel);
    void connectControls();
    bool cancelRow(int row);
    bool isNumberBox(QObject *o) const; // a number box or the text part inside it

    const MovementTable m_table;
    const QList<CancelFilter> m_filters;
    std::array<QRadioButton *, 6> m_opt{};
    std::array<QDateEdit *, 2> m_date{};
    std::array<LazyCombo *, 4> m_filter{};
    QCheckBox *m_orderByDate = nullptr;
    QPushButton *m_cmdQ = nullptr;
    LazyCombo *m_cmbSN = nullptr;
    LazyCombo *m_cmbInvoice = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    platform::ListGrid *m_grid = nullptr;
    QString m_sort;
};

class FrmCancelIn : public FrmCancel {
    Q_OBJECT
public:
    explicit FrmCancelIn(QWidget *parent = nullptr) : FrmCancel(MovementTable::In, parent) {}
};

class FrmCancelOut : public FrmCancel {
    Q_OBJECT
public:
    explicit FrmCancelOut(QWidget *parent = nullptr) : FrmCancel(MovementTable::Out, parent) {}
};

class FrmCancelScrap : public FrmCancel {
    Q_OBJECT
public:
    explicit FrmCancelScrap(QWidget *parent = nullptr) : FrmCancel(MovementTable::Scrap, parent) {}
};
