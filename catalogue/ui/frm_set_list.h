#pragma once
// One window for each of the eight reference lists: search box, list, edit panel with add and
// edit modes, save and delete under the list's right, export for suppliers and manufacturers.
#include "catalogue/ui/master_data_dialog.h"

#include <QList>
#include <QStringList>

struct ReferenceList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ListGrid;
}

class FrmSetList : public MasterDataDialog {
    Q_OBJECT
public:
    FrmSetList(const ReferenceList &list, QWidget *owner);

    void RefreshShow();
    void Save();
    void Delete();
    void Export();

    const ReferenceList &list() const { return m_list; }
    platform::ListGrid *grid() const { return m_grid; }
    QLineEdit *search() const { return m_search; }
    // CmbField(k): 0 code, 1 name, 2 to 10 the contact fields.
    QLineEdit *field(int k) const { return m_fields.value(k); }
    QPushButton *button(int k) const { return m_buttons.value(k); }
    QPushButton *exportButton() const { return m_export; }
    QGroupBox *panel() const { return m_panel; }
    qint32 editId() const { return m_editId; }

private:
    void buildSearchAndGrid(const QString &nameLabel);
    void buildPanel(const QString &nameLabel);
    QPushButton *buildButtons();
    void setEntryOrder(QPushButton *help);
    void connectControls();
    void onGridClick();
    void onGridDoubleClick();
    void setAddMode();
    void focusField(int k);

    const ReferenceList &m_list;
    QLineEdit *m_search;
    platform::ListGrid *m_grid;
    QGroupBox *m_panel;
    QList<QLineEdit *> m_fields;
    QList<QPushButton *> m_buttons;
    QPushButton *m_export = nullptr;
    qint32 m_editId = 0;
    QStringList m_stored; // the fields of the row being edited, as loaded; empty in add mode
};
