/*
 * Fills empty code cells of ticked rows, preferring a barcode the product already has and
 * otherwise issuing the next internal one. The running number is fetched once and then counted up
 * in memory. Each row is looked up afresh, which is how a product listed twice gets a single
 * barcode.
 */
#include "labels/set_barcode.h"

#include "core/barcodes.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/texts.h"
#include "labels/label_rows.h"

namespace labels {

int SetBarcodes(platform::FlexGrid &grid)
{
    if (grid.Rows() < 2 || grid.Cols() < LabelColumnCount)
        return 0;
    const QString prefix = QLatin1String(BarcodePrefix);
    QString next = GetNextBarcode();
    const QString mark = TickMark();
    int given = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!grid.TextMatrix(r, ColCode).trimmed().isEmpty() || grid.TextMatrix(r, ColTick) != mark)
            continue;
        const QVariant productId = grid.TextMatrix(r, ColProductID).toLongLong();
        Recordset &rs = OpenRecordset(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID=?"), {productId});
        // A missing product also yields an empty text here; it is caught below, when the UPDATE
        // changes no row.
        const QString stored = rs.Eof() ? QString() : rs.Text(0);
        rs.Close();
        if (!stored.isEmpty()) {
            grid.SetTextMatrix(r, ColCode, stored);
            continue;
        }
        // Five digits after the prefix: the 100000th would change the prefix.
        if (!next.startsWith(prefix) || next.size() != 12)
            throw AppError(5, GetText(6300), QStringLiteral("FrmPrintBarCode"));
        // The running number holds 12 digits, and the check digit makes it 13.
        const QString barcode = next + QString::number(GetCheckDigit(next));
        const int changed = StockConnection().execute(
            QStringLiteral("UPDATE TB_PRODUCT SET Barcode=? WHERE ProductID=?"), {barcode, productId});
        if (changed != 1)
            throw AppError(5, GetText(3807).arg(grid.TextMatrix(r, ColProductName)), QStringLiteral("FrmPrintBarCode"));
        // Shown only after the database has accepted it, so the grid never carries a barcode that
        // was not stored.
        grid.SetTextMatrix(r, ColCode, barcode);
        next = QString::number(next.toLongLong() + 1);
        ++given;
    }
    return given;
}

} // namespace labels
