/*
 * Carries the shared behaviour of the stock-in windows as free functions plus the lookups of
 * StockInHeader. The functions keep no state of their own: switches go to the global options and
 * the settings, the supplier's number goes to the global pick result, and the note's serial is
 * passed in by the caller. Errors from settings, numbering, listing and the last-supplier query
 * are caught here and shown, so the window's slots carry on. Cancelling ends in a fresh listing,
 * so the grid follows the stored lines.
 */
#include "stockin/ui/stock_in_parts.h"

#include "catalogue/ui/catalogue_windows.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/scanned_text.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/pick_result.h"
#include "core/user_state.h"
#include "core/ui/frm_main.h"
#include "core/ui/note_list.h"
#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "movements/note_numbers.h"
#include "movements/stock_in_list.h"
#include "movements/cancellations.h"

#include <QComboBox>
#include <QLineEdit>

void ChooseBarCodeKind(int index)
{
    // The option changes before the save is tried, so after a failed save the new scheme still
    // applies in memory and to the captions below.
    Options().BarCodeKind = QString::number(index);
    try {
        SaveSetting(QStringLiteral("BarCodeKind"), Options().BarCodeKind);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // The shell host need not be an FrmMain; the cast then gives null and the captions are
    // skipped.
    if (auto *main = dynamic_cast<FrmMain *>(CurrentShellHost()))
        main->setBarCodeCaptions(Options().BarCodeKind);
}

bool ToggleShowInMore()
{
    Options().ShowInMore = !Options().ShowInMore;
    try {
        SaveSetting(QStringLiteral("ShowInMore"), Options().ShowInMore ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    return Options().ShowInMore;
}

qint64 ShowStockInNoteNumber(QLineEdit *field, bool newDH, qint64 current)
{
    try {
        const qint64 sn = GetSN(MovementTable::In, newDH, AppState().StartDate, NoteNumberValue(field->text()));
        // The field gets the number back in its standard text form, and the same number is
        // returned, so the display and the caller's serial stay in step.
        field->setText(NoteNumberText(sn));
        return sn;
    } catch (const std::exception &e) {
        ShowError(e);
        return current;
    }
}

void ListStockInNote(NoteList &notes, qint64 serial)
{
    try {
        const NoteListing l = ListLastIn(serial);
        notes.Show(l.Rows, l.Total, l.LabTip);
    } catch (const std::exception &e) {
        // An exception may leave the grid with repainting switched off, so it is switched on again
        // before the error box appears.
        notes.grid()->SetRedraw(true);
        ShowError(e);
    }
}

void CancelStockInLines(NoteList &notes, qint64 serial)
{
    const platform::ListGrid &g = *notes.grid();
    // CancelBlock calls this with a grid row; the cells in columns 0, 16 and 2 identify the line
    // to CancelIn. Moving columns in the listing would break this without a compile error.
    const bool walked = notes.CancelBlock(1228, [&g](int row) {
        return CancelIn(CurrentUser(), g.TextMatrix(row, 0).toInt(), g.TextMatrix(row, 16), g.TextMatrix(row, 2));
    });
    if (walked)
        ListStockInNote(notes, serial);
}

void PrintStockInNote(NoteList &notes, qint64 serial, QWidget *owner, const std::function<void(QWidget *)> &preview)
{
    notes.Print(NotePrintTitle(serial, 5052, Options().TitleDefaultIn, Options().CustomTitleIn),
                QStringLiteral("ProductIn"), owner, preview);
}

void PickSupplierInto(QLineEdit *field, QWidget *next, QWidget *owner)
{
    PickFromList(QStringLiteral("FrmSetSupplier"), field, next, owner);
}

// The array starts at field 2, so field 2 is text[0] and field 15 is text[13]; the range test
// keeps other numbers from reading outside it.
QLineEdit *StockInHeader::field(int index) const { return index >= 2 && index <= 15 ? text[index - 2] : nullptr; }

QComboBox *StockInHeader::choice(int index) const
{
    switch (index) {
    case 11: return choices[0];
    case 14: return choices[1];
    case 15: return choices[2];
    default: return nullptr;
    }
}

void StockInHeader::offerVerdicts() const
{
    // Needs all three drop-downs in place. addItems appends, so a second call would list the
    // verdicts twice.
    for (QComboBox *c : choices) {
        c->addItems({GetText(1211), GetText(1213)});
        c->setCurrentIndex(0);
    }
}

bool StockInHeader::refuseScannedAcceptance() const
{
    const struct {
        int index, label;
    } fields[] = {{11, 1210}, {12, 1243}, {13, 1244}, {14, 1247}, {15, 1248}};
    // Fields are tried in ascending number and the first refusal ends the loop, so the user sees
    // one message at a time.
    for (const auto &f : fields) {
        QComboBox *drop = choice(f.index);
        QWidget *box = drop ? static_cast<QWidget *>(drop) : field(f.index);
        // A window without this field has a null entry here, which is passed over.
        if (!box)
            continue;
        const QString text = drop ? drop->currentText() : field(f.index)->text();
        if (const QString why = ScanRefusal(GetText(f.label), box, text); !why.isEmpty()) {
            platform::msgBox(why, platform::Icon::Information);
            RefocusEntry(box);
            return true;
        }
    }
    return false;
}

void ShowPreSupplier(QLineEdit *supplier, QLineEdit *location)
{
    try {
        const PreSupplier p = ::GetPreSupplier();
        if (!p.Found)
            return;
        // The number is stored before the text is set because setText emits textChanged at once,
        // and a connected slot would then already find the matching supplier.
        PickResult().SupplierID = p.SupplierID;
        supplier->setText(p.Supplier);
        if (location)
            location->setText(p.Location);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}
