/*
 * Reads booked-in rows into a listing that a window can show and print. A fixed SELECT gets a note
 * condition and an order appended, the statement is run with its parameters, and the rows are
 * counted and summed. ListLastIn goes through ListNoteLines to ReadNoteListing, which ends in
 * SumNoteLines. The sum finds its column by position, so the SELECT's column order and the summing
 * must change together.
 */
#include "movements/stock_in_list.h"

#include "db/data_access.h"
#include "core/texts.h"
#include "movements/note_numbers.h"

// The joins are all inner, so a row whose user, supplier, product or manufacturer is missing drops
// out of the list. SUM is the tenth column, index 9; a column inserted before it would shift what
// gets totalled.
const QString ProductInListQuery = QStringLiteral(
    "SELECT TB_PRODUCT_IN.InID, TB_PRODUCT_IN.Date, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
    "TB_MANUFACTURER.Manufacturer, TB_PRODUCT_IN.Lot, Format(TB_PRODUCT_IN.Amount,'Standard') AS Amount, "
    "TB_PRODUCT.Unit, Format(TB_PRODUCT_IN.UnitPrice,'Standard') AS UnitPrice, "
    "Format(TB_PRODUCT_IN.Amount*TB_PRODUCT_IN.UnitPrice,'Standard') AS [SUM], TB_PRODUCT_IN.ExpDate, "
    "TB_PRODUCT_IN.SerialNumber, TB_SUPPLIER.Supplier, TB_PRODUCT_IN.InvoiceNumber, TB_PRODUCT.Category, "
    "TB_PRODUCT_IN.Location, TB_USER.UserName, TB_PRODUCT_IN.EnterTime, TB_PRODUCT.Code, TB_PRODUCT_IN.StoreCode, "
    "TB_PRODUCT.Barcode, TB_PRODUCT.TenderCode, TB_PRODUCT_IN.ArrivalTemp, TB_PRODUCT_IN.AmbientTemp, "
    "TB_PRODUCT_IN.Appearance, TB_PRODUCT_IN.Packing, TB_PRODUCT_IN.CheckIn "
    "FROM TB_USER INNER JOIN (TB_SUPPLIER INNER JOIN ((TB_MANUFACTURER INNER JOIN TB_PRODUCT ON "
    "TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID) INNER JOIN TB_PRODUCT_IN ON TB_PRODUCT.ProductID = "
    "TB_PRODUCT_IN.ProductID) ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID) ON TB_USER.UserID = "
    "TB_PRODUCT_IN.UserID WHERE TB_PRODUCT_IN.Cancel=False ");

void SumNoteLines(NoteListing &l)
{
    l.LineCount = int(l.Rows.rows.size());
    // Starting from zero lets the same listing be summed again. The total adds the formatted
    // texts, already rounded to two decimals: three lines of 1.234 give 3.69, not 3.70.
    l.Total = Money();
    if (l.Rows.names.size() > 10)
        for (const QVariantList &row : l.Rows.rows)
            l.Total += Money::fromText(row.value(9).toString());
    l.LabTip = GetText(5162) + QString::number(l.LineCount) + GetText(1224) + l.Total.standardText();
}

NoteListing ReadNoteListing(const QString &statement, const QVariantList &params)
{
    NoteListing l;
    l.Statement = statement;
    l.Params = params;
    Recordset &rs = OpenRecordset(l.Statement, l.Params);
    l.Rows = rs.Data();
    rs.Close();
    SumNoteLines(l);
    return l;
}

NoteListing ListNoteLines(const QString &listQuery, const QString &table, const QString &idColumn, qint64 serial)
{
    // Names cannot be parameters, so they are spliced in; the number is bound to the "?". Only the
    // appended literal goes through arg, so a percent sign in listQuery stays untouched.
    return ReadNoteListing(listQuery + QStringLiteral("AND %1.SerialNumber=? ORDER BY %1.%2 DESC").arg(table, idColumn),
                           {NoteNumberText(serial)});
}

NoteListing ListLastIn(qint64 serial)
{
    return ListNoteLines(ProductInListQuery, QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InID"), serial);
}

PreSupplier GetPreSupplier()
{
    PreSupplier p;
    Recordset &rs = OpenRecordset(QStringLiteral(
        "SELECT TOP 1 TB_PRODUCT_IN.SupplierID, TB_SUPPLIER.Supplier, TB_PRODUCT_IN.Location FROM TB_SUPPLIER INNER JOIN "
        "TB_PRODUCT_IN ON TB_SUPPLIER.SupplierID=TB_PRODUCT_IN.SupplierID Where TB_PRODUCT_IN.Cancel=False ORDER BY "
        "TB_PRODUCT_IN.InID DESC"));
    // With no row, Found stays false, the ID 0 and both texts empty.
    if (rs.RecordCount() > 0) {
        p.Found = true;
        p.SupplierID = qint32(rs.Fields(0).toLongLong());
        p.Supplier = rs.Text(1);
        p.Location = rs.Text(2);
    }
    rs.Close();
    return p;
}
