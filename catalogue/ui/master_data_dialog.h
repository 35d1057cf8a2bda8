#pragma once
// The frame every master-data window shares: fixed size, the navigation bar of nine buttons along
// its foot, the one remembered position, Esc to close, and the chain by which a bar button
// replaces the window with another one without the opener returning.
#include "platform/scan_pace.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace platform {
class ListGrid;
}

class MasterDataDialog : public QDialog {
    Q_OBJECT
public:
    MasterDataDialog(const QString &name, QWidget *owner);

    // Runs this window, then each window its bar switches to, one after the other; returns when
    // the last one has closed.
    int exec() override;
    void done(int result) override;

    // The list whose pick the opener waits for; only that list's double-click picks.
    void setPickFor(const QString &window) { m_pickFor = window; }
    bool picks() const { return !m_pickFor.isEmpty() && m_pickFor == objectName(); }

    QPushButton *navButton(int index) const { return m_nav.value(index); }
    // The window a bar button asked for, "" when none.
    QString nextWindow() const { return m_next; }

    // Names of the bar's windows, by button.
    static QStringList NavWindows();

protected:
    // Moves the window to the remembered position.
    void placeAtRememberedPosition();
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onNav(int index);
    QList<QPushButton *> m_nav;
    QString m_next;
    QString m_pickFor;
    bool m_unloaded = false;
};

// An edit panel's background: the button face in add mode, light cyan in edit mode.
void SetPanelColour(QWidget *panel, bool editMode);
// The add or edit mode of the list windows' one edit panel: the shared mode flag, title and colour.
void SetPanelMode(QGroupBox *panel, const QString &title, bool editMode);
// The data row a click on a list chose; 0 when the list is empty or the row carries no number.
int ClickedEntryRow(const platform::ListGrid &grid);
// Fields from index from on take the row's columns, field k column k + 1 (column 0 is the number).
void ShowRowInFields(const platform::ListGrid &grid, int row, const QList<QLineEdit *> &fields, int from = 0);
// The fields' texts as they stand, in the panel's order.
QStringList FieldTexts(const QList<QLineEdit *> &fields);
// The fields, as the scans typed into them are remembered.
QList<platform::ScanSource> FieldSources(const QList<QLineEdit *> &fields);
// The contact lines of an edit panel (fields 2 on) refuse a scan when they are left; *stored holds
// the row as loaded, whose unchanged values pass.
void RefuseContactScansOnLeaving(const QList<QLineEdit *> &fields, const QStringList *stored);
// Exports a list grid from firstCol on as a workbook titled title; the print request names the grid
// only while the export runs (the grid dies with its window).
void ExportListGrid(QWidget *owner, platform::ListGrid *grid, const QString &title, int firstCol);
// A fixed rectangle in twips inside its parent.
void PlaceTwips(QWidget *w, int left, int top, int width, int height);
