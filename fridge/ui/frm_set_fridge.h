#pragma once
// FrmSetFridge: the fridges with their label, one day's readings of the picked fridge and its
// yearly lists. A thin dialog over fridge/fridge_log.h.
#include "fridge/fridge_log.h"

#include <QDialog>
#include <optional>
#include <array>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class ListGrid;
}

class FrmSetFridge : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetFridge(QWidget *parent = nullptr);

    // Back to add mode with the list read anew.
    void RefreshShow();
    void ShowTmprt();
    void ShowHumidity();

    // The button array's one handler: 0 New, 1 Save, 2 Delete, 3 Close, 4 day save, 5 and 6 the
    // year lists.
    void CmdSetClick(int index);

    // Controls, named as the design names them (tests drive them).
    platform::ListGrid *GridShow() const { return m_gridShow; }
    platform::ListGrid *GridP() const { return m_gridP; }
    platform::ListGrid *GridPS() const { return m_gridPS; }
    // CmbField(i): 0 temperature unit, 1 label, 2k time, 2k+1 temperature, 25+k humidity (k = 1..12),
    // 38 humidity unit.
    QLineEdit *CmbField(int index) const { return m_field[size_t(index)]; }
    QPushButton *CmdSet(int index) const { return m_cmd[size_t(index)]; }
    QPushButton *CmdExport() const { return m_export[0]; }
    QPushButton *CmdExportS() const { return m_export[1]; }
    QComboBox *CmbYear() const { return m_year[0]; }
    QComboBox *CmbYearS() const { return m_year[1]; }
    QRadioButton *OptOrderby(int index) const { return m_order[size_t(index)]; }
    QDateEdit *DTPrq() const { return m_date; }
    QTabWidget *SSTab() const { return m_tabs; }
    QGroupBox *FamSet() const { return m_famSet; }
    QPushButton *CmdHelp() const { return m_help; }
    qint32 CurrentFridgeID() const { return m_currentFridgeId; }
    bool AddMode() const { return m_addMode; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createFields();
    void connectControls();
    enum { FieldCount = 39 };
    QWidget *makeFridgePanel();
    QWidget *makeDayTab();
    QWidget *makeYearTab(int tab);
    void setTabOrder();

    void pick();
    void loadDayRecord();
    void saveFridge();
    void deleteFridge();
    void saveDayRecord();
    void showYearList(int tab);
    void exportYearList(int tab);
    void focusLabelBox();
    bool isTimeBox(const QObject *o) const;
    QColor ownColour(const QLineEdit *box) const;

    platform::ListGrid *m_gridShow;
    platform::ListGrid *m_gridP;
    platform::ListGrid *m_gridPS;
    std::array<QLineEdit *, FieldCount> m_field{};
    std::array<QPushButton *, 7> m_cmd{};
    std::array<QPushButton *, 2> m_export{};
    std::array<QComboBox *, 2> m_year{};
    std::array<QRadioButton *, 4> m_order{};
    QDateEdit *m_date = nullptr;
    QTabWidget *m_tabs = nullptr;
    QGroupBox *m_famSet = nullptr;
    QPushButton *m_help = nullptr;
    qint32 m_currentFridgeId = 0;
    bool m_addMode = true;
    QString m_storedLabel;                   // the picked fridge's label as loaded
    std::optional<fridge::DayRecord> m_loadedDay; // the day as loaded or last saved
};
