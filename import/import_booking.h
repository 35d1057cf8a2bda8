#pragma once
// The checks and the booking of the import grid's rows. A row is the grid's 16 texts: 0 the
// status, 1 to 15 the workbook's columns A to O.
#include <QDate>
#include <QString>
#include <QStringList>

namespace importer {

// Row statuses.
inline const QString kWaiting = QStringLiteral("等待入库");
inline const QString kBooked = QStringLiteral("入库成功");
inline const QString kFailed = QStringLiteral("入库失败");

// The import program's single-value query: the first field of the first row as text, "-1" when
// there is no row or it is Null; closes the stock connection afterwards. Errors go to the caller.
QString GetScalar(const QString &statement, const QVariantList &params = {});

// Whether a cell holds a date in the one form the reader writes (yyyy-MM-dd).
bool IsImportDate(const QString &text);

struct RowContext {
    bool storeCodeScheme = false;
    qint32 userId = 0;
    QDate startDate;
    // The first stock-in number a booking of the run took (also one rolled back); 0 before.
    qint32 firstInID = 0;
};

// Checks row (rewriting K and M in the "Standard" form as they pass) and books it when every
// check passes; returns the row's status. Database failures of the look-ups throw AppError
// (they end the run); a failed booking is rolled back whole and reads kFailed.
QString CheckAndBookRow(QStringList &row, RowContext &context);

// The result list of a run: the stock-in records from firstInID on, newest first.
QString ResultListStatement();
// Widths (twips) and headers of the result list's 25 columns.
QList<int> ResultListWidths();
QStringList ResultListHeaders();
// The summary after a run.
QString RunSummary(int booked, int failed);
// The message after a read of n data rows.
QString ReadSummary(int rows);
// The widths (twips) of the import grid's 16 columns.
QList<int> ImportGridWidths();

} // namespace importer
