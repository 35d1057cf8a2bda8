#pragma once
// Internal barcodes for the label list: every ticked row whose code cell is empty gets its
// product's stored barcode or, when it has none, a new internal one stored in the catalogue.
#include "platform/flex_grid.h"

namespace labels {

// Walks the data rows in the list's order. Each new barcode is stored at once (no transaction
// over the run), so a later row of the same product finds and shows it. Throws AppError on a
// database failure, when the running number would pass 99999, or when the product no longer
// exists; the barcodes given before stay stored and shown. Answers how many new ones were given.
int SetBarcodes(platform::FlexGrid &grid);

} // namespace labels
