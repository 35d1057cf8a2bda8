#pragma once
// Printing stickers: the label printer, the rows a run prints and the run itself, one page per
// sticker on the current printer.
#include "labels/label_query.h"
#include "labels/sticker.h"
#include "platform/flex_grid.h"

#include <QDate>
#include <QList>

namespace labels {

// Makes the saved label printer current when one is installed under exactly that name (letter
// case counts); otherwise the current printer stays.
void SelectLabelPrinter();

// A ticked row whose trimmed code is an EAN-13, as the list holds it.
struct PlannedRow {
    std::array<QString, 5> Values; // trimmed
    QString Code;                  // trimmed
    QString Copies;                // the copies cell as it stands
};
// The rows a run prints, in the list's order. Codes of another length, or of 13 characters that
// are no EAN-13, are skipped without a word.
QList<PlannedRow> PlanPrintRun(const platform::FlexGrid &grid);

// Stickers for one row: one in the store-code scheme; else the copies cell rounded half to even
// (none for 0 or less). Throws AppError when the cell is no number or too large.
int StickerCount(LabelKind kind, const QString &copies);

// Prints the rows on the current printer as one document, counters "i/N" in the barcode scheme.
// A failure ends the document with the stickers made so far, then throws AppError. Answers the PDF
// file written ("" on a system printer or when nothing qualified).
QString PrintStickers(LabelKind kind, const QList<PlannedRow> &rows);

// The sample sticker of a scheme for the given day.
StickerText TestSticker(LabelKind kind, const QDate &today);
// Prints it alone; the same answer and failures as PrintStickers.
QString PrintTestSticker(LabelKind kind, const QDate &today);

} // namespace labels
