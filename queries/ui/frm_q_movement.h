#pragma once
// The stock-in, stock-out and scrap query windows: one design on the movement frame with the
// filters, list kind, order box and number lookups of each movement.
#include "queries/ui/movement_frame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QVBoxLayout;

class FrmQMovement : public MovementFrame {
    Q_OBJECT
public:
    FrmQMovement(queries::Movement movement, QWidget *parent = nullptr);

    void CmdQClick();
    // Runs the prepared statement as the detail or the summary list.
    void DoQuery();
    void DoQueryHZ();
    // The note-number or invoice-number lookup (Change and Click of its box).
    void Lookup(queries::NumberBox box);

    QRadioButton *OptKind(int index) const { return m_optKind[size_t(index)]; }
    QCheckBox *CheOrderByDate() const { return m_order; }
    QComboBox *CmbProduct() const { return m_product; }
    QComboBox *CmbCategory() const { return m_category; }
    QComboBox *CmbSupplier() const { return m_supplier; }
    QComboBox *CmbManufacturer() const { return m_manufacturer; } // stock-in only
    QComboBox *CmbDepartment() const { return m_department; }     // stock-out and scrap only
    QComboBox *CmbSN() const { return m_sn; }
    QComboBox *CmbInvoiceNumber() const { return m_invoice; }     // stock-in only
    QPushButton *CmdQ() const { return m_cmdQ; }

protected:
    QString OutputTitle(const QString &computed) const override { return m_query.OutputTitle(computed); }

private:
    QGroupBox *buildSearchFrame(bool in);
    QVBoxLayout *buildLookupFrames(queries::Movement movement);
    QComboBox *filterBox(queries::PickList list);
    QComboBox *numberBox(queries::NumberBox box);
    void orderClick();
    void run(const std::optional<queries::PreparedList> &list);

    queries::MovementQuery m_query;
    queries::PreparedList m_prepared;
    std::array<QRadioButton *, 2> m_optKind{};
    QCheckBox *m_order = nullptr;
    QComboBox *m_product = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_supplier = nullptr;
    QComboBox *m_manufacturer = nullptr;
    QComboBox *m_department = nullptr;
    QComboBox *m_sn = nullptr;
    QComboBox *m_invoice = nullptr;
    QPushButton *m_cmdQ = nullptr;
};

class FrmQIn : public FrmQMovement {
    Q_OBJECT
public:
    explicit FrmQIn(QWidget *parent = nullptr) : FrmQMovement(queries::Movement::In, parent) {}
};

class FrmQOut : public FrmQMovement {
    Q_OBJECT
public:
    explicit FrmQOut(QWidget *parent = nullptr) : FrmQMovement(queries::Movement::Out, parent) {}
};

class FrmQScrap : public FrmQMovement {
    Q_OBJECT
public:
    explicit FrmQScrap(QWidget *parent = nullptr) : FrmQMovement(queries::Movement::Scrap, parent) {}
};
