/*
 * Keeps the dialog's widgets together with the add or edit state that its slots share.
 */
#pragma once
// FrmSetUser: the users and rights editor.
#include "core/commands.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace platform {
class ListGrid;
}

class FrmSetUser : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetUser(QWidget *parent = nullptr);

    // Requeries the list, empties the panel and returns to add mode.
    void RefreshShow();
    // Ticks (or unticks) every right box.
    void QxAllSel(bool sBol);

    // True while a save adds a user; a grid click makes it false and RefreshShow true again.
    bool AddMode = true;

    platform::ListGrid *GridShow;
    QGroupBox *FamSet;
    // 0 to 3 caption the entry fields, 4 to 8 head the right columns.
    QLabel *lblLabels[9];
    QLineEdit *TxtUserSet[2];
    QCheckBox *CheSuperUser;
    QCheckBox *CheDiscontinued;
    // Indexed by position in the rights string.
    QCheckBox *CheUserRight[RightCount];
    QPushButton *CmdSet[6];
    QPushButton *CmdHelp;

private:
    QGroupBox *buildUserList();
    QGridLayout *buildEditFields();
    void buildEditButtons(QGridLayout *fields);
    QGroupBox *buildRightsBoxes();
    void layOut(QGroupBox *famUserList, QGroupBox *famQXList);
    void connectButtons();
    void gridClick();
    void saveUser();
    void deleteUser();
    void setEditColours(bool editMode);
    QString collectRights() const;
    void showRights(const QString &rights);

    // Names the user being edited only while AddMode is false.
    qint32 m_pickedUserId = 0;
    // Kept so that setEditColours can recolour them.
    QWidget *m_buttonAreas[2];
};
