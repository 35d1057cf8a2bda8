#pragma once
// A field whose value a check refuses as soon as the user moves on from it, before any save.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// Installed on an entry field (a line edit, or an editable drop-down): leaving it for another
// control of its window runs check, and a refusal is said in a box (check's words), the field
// keeping the focus with its text selected for the typing or the next scan to replace. A focus
// lost to a box, another window or a pop-up is no leaving, and neither is a click on a push button
// or its access key: the button acts, and a save checks again in the same words.
class RefuseOnLeaving : public QObject {
public:
    // check: the refusal of the field's present text, "" when it passes. The filter belongs to the
    // field.
    RefuseOnLeaving(QWidget *field, std::function<QString()> check);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<QString()> m_check;
};
