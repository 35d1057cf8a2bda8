#pragma once
// The laboratory's own details: print name and contact data of its one TB_COMPANY row.
#include "catalogue/ui/master_data_dialog.h"

#include <QList>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace platform {
class ListGrid;
}

class FrmSetCompany : public MasterDataDialog {
    Q_OBJECT
public:
    explicit FrmSetCompany(QWidget *owner);

    void RefreshShow();
    void SaveCompany();
    void Export();

    platform::ListGrid *grid() const { return m_grid; }
    QLineEdit *field(int k) const { return m_fields.value(k); }
    QPushButton *saveButton() const { return m_save; }
    QGroupBox *panel() const { return m_panel; }

private:
    void onGridClick();

    platform::ListGrid *m_grid;
    QGroupBox *m_panel;
    QList<QLineEdit *> m_fields;
    QPushButton *m_save;
    qint32 m_companyId = 0; // the row loaded into the fields; 0 when none
    QStringList m_stored; // the fields as loaded; empty when no row is
};
