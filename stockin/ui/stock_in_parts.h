#pragma once
// What the two stock-in windows share: their settings switches, the current note (its number, its
// listing, the cancel and print flows) and the supplier picker.
#include <QtGlobal>
#include <functional>

class NoteList;
class QLineEdit;
class QWidget;

// The scheme switch: BarCodeKind becomes the index ("0" store codes, "1" barcodes) at once in the
// options and the settings, and the main window's label captions follow it.
void ChooseBarCodeKind(int index);
// The "more" toggle: ShowInMore inverted and saved; returns the new value.
bool ToggleShowInMore();

// The current (newDH false) or a new stock-in note number, shown in the field. A failure shows the
// error box and returns current.
qint64 ShowStockInNoteNumber(QLineEdit *field, bool newDH, qint64 current);
// Lists the note's lines under the window; a failure shows the error box.
void ListStockInNote(NoteList &notes, qint64 serial);
// The cancel button: the selected lines cancelled one by one, then the note listed again.
void CancelStockInLines(NoteList &notes, qint64 serial);
// The print button: the note's print copy under the note's title.
void PrintStockInNote(NoteList &notes, qint64 serial, QWidget *owner, const std::function<void(QWidget *)> &preview);
// The supplier picker: the field takes the picked name ("" when none), the focus moves to next.
void PickSupplierInto(QLineEdit *field, QWidget *next, QWidget *owner);
