#pragma once
// The catalogue's windows in the window table, and picking from a reference list.
#include <QString>

class QLineEdit;
class QWidget;
struct ReferenceList;

void RegisterCatalogueWindows();

// The one way a window picks from a reference list: the list's name slot is preset with the field's
// text (emptied for suppliers and manufacturers, which name by number), the list opens modally as a
// picker, and when it has closed the field takes the slot and the focus goes to next (nullptr: the
// caller moves it). A list closed without a pick leaves the preset, so the field keeps its text,
// or is emptied where the preset was empty; the number slots keep their numbers.
void PickFromList(const QString &window, QLineEdit *field, QWidget *next, QWidget *owner);

// The pick slots a list's double-click writes: the name, and the number for suppliers and
// manufacturers (nullptr for the others).
QString &PickNameSlot(const ReferenceList &list);
qint32 *PickNumberSlot(const ReferenceList &list);
