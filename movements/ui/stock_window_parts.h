#pragma once
// Pieces the stock-in, stock-out, scrap, batch and cancellation windows share beside the
// entry-window pieces of core/ui: the date pickers, the checks' questions, drop-down lists filled
// once, the pickers of the claim fields, and the switch between working windows.
#include "core/commands.h"
#include "platform/dialogs.h"
#include "movements/line_check.h"

#include <QString>
#include <functional>

class QGridLayout;
class QLayout;
class QLineEdit;
class QWidget;
class TypeAheadList;
namespace platform {
class ListGrid;
}

// The entry windows' grids: the lookup grid beside the entry frame, the note list below both, and
// the hidden print copy of the note list.
struct StockGrids {
    platform::ListGrid *tip = nullptr;
    platform::ListGrid *show = nullptr;
    platform::ListGrid *print = nullptr;
};
// Makes the grids and lays the window out: entry frame left, the button row and lookup grid right,
// the note list across the bottom. A double-click on the lookup grid or the note list sorts it.
StockGrids LayOutStockGrids(QWidget *window, QGridLayout *main, QWidget *frame, QLayout *top);
// The department and claimant look-ups of a note in the lookup grid; a click on the claimant list
// moves on to next.
TypeAheadList *MakeClaimLookups(QWidget *window, platform::ListGrid *grid, QLineEdit *department,
                                QLineEdit *handling, QWidget *next);

// Runs an entry line's checks from the first: a question answered with its go-on answer checks on
// from the next step; a stopping check shows its message. Returns the check that stopped the save
// (passed() when none did); the caller empties, lists and moves the focus as it says.
LineCheck RunLineChecks(const std::function<LineCheck(int from)> &check);

// A refused note number gives way to the note's own, selected with the focus: it need not be
// retyped from memory, a stray scan in it is seen, and the next scan replaces it.
void GiveNoteNumberBack(QLineEdit *field, qint64 number);

// A list row's amount column ("Standard" text with separators) as a number.
float ListAmount(const QString &text);

// Closes every working window, this one included, then opens the named one, which needs the
// command's right: that right is tested first, and a refusal leaves every window as it was.
void SwitchWorkingWindow(const QString &name, Command rightOf);
