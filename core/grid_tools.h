#pragma once
// Routines every list window shares: export as an HTML table, sorting by a header double-click,
// the header row after a layout, display widths, emptying and copying grids.
#include "platform/flex_grid.h"

class QObject;

// The sort state of header double-clicks, one for the whole program.
struct SortStateRecord {
    qint16 LastSortColumn = 0;
    qint16 SortOrder = 0; // 1 ascending, 2 descending
};
SortStateRecord &SortState();
void ResetSortState();

// Writes the header and data rows, columns firstCol to the last, as one HTML table into a file
// of Report/ and opens it. When the owner is the print preview (class FrmPrint), its property
// "PrintColumnCount" is the last column. Failures end in the error box; nothing half-written stays.
void ExportGrid(QObject *owner, platform::FlexGrid &grid, const QString &title, int firstCol, bool asExcel);
// The file name part made from a title: characters file names cannot hold become "_".
QString ExportFileTitle(const QString &title);

// For a grid's double-click: sorts by the current column when the double-click was on the header.
void SortByHeader(platform::FlexGrid &grid);
// Lays row 0 out again as the fixed header row (grids with data rows only).
void ResetFixedRow(platform::FlexGrid &grid);
// Width of a text in double-byte characters: 1 for each double-byte character, 0.5 for the others.
float GetDisplayWidth(const QString &text);
// One column, one empty data row, no tag.
void ResetGrid(platform::FlexGrid &grid);
// Every cell text of source into target; widths and colours are not copied.
void CloneGrid(platform::FlexGrid &source, platform::FlexGrid &target);
