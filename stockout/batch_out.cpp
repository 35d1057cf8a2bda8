/*
 * Issues a whole stock-in note in one step: it lists candidate notes, checks the out header, and
 * books each live line as a stock-out while clearing its inventory. The wholeness and scan tests
 * are helpers taking a connection or rows, so the window can ask early and BookBatchOut can ask
 * again inside its transaction. Refusals come back as text numbers and exceptions as Error, with
 * Ok set only after the commit.
 */
#include "stockout/batch_out.h"

#include "core/common.h"
#include "db/data_access.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "movements/note_numbers.h"
#include "stockout/stock_out.h"
#include "movements/periods.h"

using platform::Answer;
using platform::Icon;

QStringList BatchNoteList(const QDate &startDate)
{
    // The comparison is strict, so a note dated exactly on the cut-off day is left out.
    return ComboItems(QStringLiteral("SELECT DISTINCT SerialNumber FROM TB_PRODUCT_IN WHERE Cancel=False AND Date > #%1# "
                                     "ORDER BY SerialNumber DESC")
                          .arg(FormatJetDate(startDate.addDays(-NumberListDays))),
                      false);
}

NoteListing ListInNote(const QString &inSerial)
{
    return ReadNoteListing(
        ProductInListQuery + QStringLiteral("AND TB_PRODUCT_IN.SerialNumber=? ORDER BY TB_PRODUCT_IN.InID DESC"),
        {inSerial.trimmed()});
}

LineCheck CheckBatchHeader(const BatchHeader &h, const QDate &startDate, int from)
{
    // The from argument lets the caller resume after a question: the year check is step 2, so
    // going on with from = 3 skips it. With a start date in 2023 and an out date in 2024 the
    // question is asked, and No is what continues.
    if (from <= 2 && h.Date.year() != startDate.year())
        return AskCheck(2, GetText(1225), 1, Icon::Question, Answer::Yes, Answer::No);
    return CheckNoteClaim(MovementTable::Out, h.SerialNumber, h.Department, h.Handling, 3, from, h.DepartmentFrom,
                          h.HandlingFrom);
}

namespace {
// SumIn against SumStock, on the given connection (inside the booking's transaction there).
bool noteIsWhole(db::Connection &c, const QString &serial)
{
    const db::ResultSet in = c.query(
        QStringLiteral("SELECT Sum(Amount) FROM TB_PRODUCT_IN WHERE SerialNumber=? AND Cancel=False"), {serial});
    const db::ResultSet stock = c.query(QStringLiteral("SELECT Sum(TB_INVENTORY.Amount) FROM TB_PRODUCT_IN INNER JOIN "
                                                       "TB_INVENTORY ON TB_PRODUCT_IN.InID = TB_INVENTORY.InID WHERE "
                                                       "TB_PRODUCT_IN.SerialNumber=?"),
                                        {serial});
    const QVariant sumIn = in.rows.value(0).value(0);
    const QVariant sumStock = stock.rows.value(0).value(0);
    // Tested first because a sum over no lines has no value, and reading that as 0 would hide the
    // difference between no lines and a zero amount.
    if (!sumIn.isValid())
        return false; // no live line: nothing to issue
    // A missing stock sum becomes -1, so a note whose received total is 0 but which has no
    // inventory rows does not pass as equal.
    return sumIn.toDouble() == (sumStock.isValid() ? sumStock.toDouble() : -1.0);
}

// The live lines of a stock-in note, newest first: InID, Amount, UnitPrice.
db::ResultSet noteLines(db::Connection &c, const QString &serial)
{
    // The column order matters: holdsScanSizedLine and the booking loop read InID, Amount and
    // UnitPrice by position 0, 1 and 2.
    return c.query(QStringLiteral("SELECT InID, Amount, UnitPrice FROM TB_PRODUCT_IN WHERE SerialNumber=? AND "
                                  "Cancel=False ORDER BY InID DESC"),
                   {serial});
}

// Whether a line holds a quantity or price that is a scan booked before such numbers were
// refused: issuing it would carry the scan on into the stock-out.
bool holdsScanSizedLine(const db::ResultSet &lines)
{
    // Values are rounded by StandardValue before the test, so what is judged is the same figure
    // that the booking would write.
    for (const QVariantList &line : lines.rows)
        if (BeyondAmountLimit(StandardValue(line.value(1).toDouble()))
            || BeyondAmountLimit(StandardValue(line.value(2).toDouble())))
            return true;
    return false;
}
} // namespace

bool BatchNoteIsWhole(const QString &inSerial) { return noteIsWhole(StockConnection(), inSerial.trimmed()); }

bool BatchNoteHoldsScan(const QString &inSerial)
{
    return holdsScanSizedLine(noteLines(StockConnection(), inSerial.trimmed()));
}

BatchResult BookBatchOut(const QString &inSerial, const BatchHeader &h, qint32 userId)
{
    BatchResult r;
    const QString serial = inSerial.trimmed();
    try {
        const qint64 outSerial = NoteNumberValue(h.SerialNumber);
        // A negative result marks text that is not a number; the throw lands in the handler below
        // and reaches the caller as Error.
        if (outSerial < 0)
            throw AppError(13, QStringLiteral("Type mismatch: the note number '%1' is not a number.").arg(h.SerialNumber));
        db::Connection &c = StockConnection();
        db::Transaction tx(c);
        // Stock may have changed since the window made its own check, so the test is repeated
        // inside the transaction. Both refusals return before anything has been written.
        if (!noteIsWhole(c, serial)) {
            r.RefusalText = 1301;
            return r;
        }
        const db::ResultSet lines = noteLines(c, serial);
        if (holdsScanSizedLine(lines)) {
            r.RefusalText = 7226;
            return r;
        }
        // The result arrives in the global NextID, so it must be copied before anything else asks
        // for an ID.
        GetNextID(QStringLiteral("Select Max(OutID) From TB_PRODUCT_OUT"));
        r.FirstOutID = NextID;
        const QDateTime now = platform::now();
        const QString insert = QStringLiteral(
            "INSERT INTO TB_PRODUCT_OUT (OutID, [Date], SerialNumber, Department, Handling, Amount, UnitPrice, InID, "
            "UserID, EnterTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Numbers run on from the first ID in listing order: with a first ID of 501, lines with
        // InID 12, 11 and 10 become 501, 502 and 503.
        qint32 outId = r.FirstOutID;
        for (const QVariantList &line : lines.rows) {
            // The listed amounts: two decimals, so 0.333 goes out as 0.33.
            c.execute(insert, {outId++, h.Date, NoteNumberText(outSerial), h.Department.trimmed(), h.Handling.trimmed(),
                               StandardValue(line.value(1).toDouble()), StandardValue(line.value(2).toDouble()),
                               line.value(0), userId, now});
        }
        // Uses the same note and Cancel=False condition as noteLines, so inventory is removed for
        // just the lines issued above. Both steps share the transaction; otherwise a failure
        // between them could leave goods issued and still in stock.
        c.execute(QStringLiteral("DELETE FROM TB_INVENTORY WHERE InID IN (SELECT InID FROM TB_PRODUCT_IN WHERE "
                                 "SerialNumber=? AND Cancel=False)"),
                  {serial});
        // Ok and Lines follow the commit, so a failing commit still reports no success. FirstOutID
        // may already be filled then, so callers must look at Ok first.
        tx.commit();
        r.Ok = true;
        r.Lines = int(lines.rows.size());
    } catch (const AppError &e) {
        // This handler comes first to keep the error's own details; other exceptions are wrapped
        // below under number -1.
        r.Error = e.info();
    } catch (const std::exception &e) {
        r.Error = AppError(-1, QString::fromLocal8Bit(e.what())).info();
    }
    return r;
}
