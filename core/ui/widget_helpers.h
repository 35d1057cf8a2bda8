#pragma once
// Small helpers for entry windows: combo filling from a query, Enter as Tab.
#include <QObject>
#include <QString>
#include <QVariantList>

class QComboBox;

// Fills the combo from the first column of the statement's rows (empty texts skipped), after a
// blank item when asked. A failure ends in the error box; the combo keeps what was added.
void FillCombo(QComboBox *combo, const QString &statement, bool addBlank, const QVariantList &params = {});

// Enter (13) moves the focus to the next control in tab order; any other key code does nothing.
void EnterToTab(int keyAscii);

// Installed on an entry field: Enter moves on as EnterToTab does.
class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
