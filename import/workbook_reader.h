#pragma once
// Reads the import workbook: the worksheet named "Sheet1" of an .xls or .xlsx file, as cell texts.
// Row 1 (the titles) and the rows below it, up to the row above the first one whose column A is
// empty; columns A to O. Throws WorkbookRefusal when the file, the sheet or a cell cannot be read.
#include "db/errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

constexpr int ImportColumns = 15; // A to O

// Called after each sheet row read, with the number of rows so far and the row's 15 texts (the
// window fills its grid and moves its bar as the rows come).
using SheetRowProgress = std::function<void(int rowsRead, const QStringList &row)>;

// A workbook the import cannot read; its text is a whole Chinese sentence for the user.
class WorkbookRefusal : public AppError {
public:
    explicit WorkbookRefusal(const QString &text) : AppError(1004, text, QStringLiteral("导入入库")) {}
};

QList<QStringList> ReadImportSheet(const QString &path, const SheetRowProgress &progress = {});

// Cell values as texts, shared by both file kinds.
namespace workbook {
// Plain number text: up to 15 significant digits, no grouping, "." decimal, no ".0", never an
// exponent (1E-05 is written 0.00001, 1E+20 as 100000000000000000000).
QString NumberText(double value);
// A date serial of the 1900 or 1904 system as yyyy-MM-dd; the time of day dropped.
QString SerialDateText(double serial, bool date1904);
// Whether a number format (built-in id, or the format code of a custom one) shows a date or time.
bool IsDateFormat(int numFmtId, const QString &formatCode);
} // namespace workbook
