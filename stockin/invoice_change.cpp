/*
 * Lists recent stock-in note numbers, reads the lines of one note and rewrites its invoice number.
 */
#include "stockin/invoice_change.h"

#include "core/common.h"
#include "db/data_access.h"

namespace {
constexpr int NumberListDays = 1200;
}

QString NoteNumberListStatement(const QDate &startDate)
{
    // The comparison is strict, so a date equal to the bound is left out; DISTINCT gives a note of
    // several lines one entry.
    return QStringLiteral("SELECT DISTINCT TB_PRODUCT_IN.SerialNumber FROM TB_PRODUCT_IN WHERE TB_PRODUCT_IN.Cancel=False "
                          "And TB_PRODUCT_IN.Date>#%1# ORDER BY TB_PRODUCT_IN.SerialNumber DESC")
        .arg(FormatJetDate(startDate.addDays(-NumberListDays)));
}

NoteListing ListInvoiceNote(const QString &serial)
{
    return ReadNoteListing(ProductInListQuery + QStringLiteral("AND TB_PRODUCT_IN.SerialNumber=? "
                                                               "ORDER BY TB_PRODUCT_IN.Date,TB_PRODUCT.ProductName"),
                           {serial.trimmed()});
}

int ChangeInvoiceNumber(const QString &serial, const QString &invoiceNumber)
{
    // Values are bound in the order of the question marks, invoice number first.
    return StockConnection().execute(
        QStringLiteral("UPDATE TB_PRODUCT_IN SET InvoiceNumber=? WHERE SerialNumber=?"),
        {invoiceNumber.trimmed(), serial.trimmed()});
}
