#pragma once
// What the two stock-in windows share: their settings switches, the note's numbered fields, the
// current note (its number, its listing, the cancel and print flows), the last supplier and the
// supplier picker.
#include <QtGlobal>
#include <functional>

class NoteList;
class QComboBox;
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

// The note's fields both windows number alike: text fields 2–15 and the acceptance drop-downs
// 11, 14 and 15.
struct StockInHeader {
    QLineEdit *text[14] = {}; // field number − 2
    QComboBox *choices[3] = {}; // 11, 14, 15
    QLineEdit *field(int index) const;
    QComboBox *choice(int index) const;
    // Each drop-down offers its two verdicts, the first chosen.
    void offerVerdicts() const;
    // An acceptance text or temperature of digits alone (a scan) is refused in words and left
    // selected; true when one was.
    bool refuseScannedAcceptance() const;
};
// The last stock-in's supplier (and, where a field is given, its location) into the fields, with
// the supplier's number as the pick; a failure shows the error box.
void ShowPreSupplier(QLineEdit *supplier, QLineEdit *location);
