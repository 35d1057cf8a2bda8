#pragma once
// Report lists for the print tests, and reading printed PDF files back.
#include "platform/list_grid.h"

#include <QStringList>

// A stock-in note of n rows as the printing windows hand it over: column 0 the key, then date,
// name, pack size, manufacturer, lot, amount, unit, unit price and money.
void FillNote(platform::ListGrid &grid, int rows, const QString &money = QStringLiteral("1,234.50"));
// The text of each page of a PDF file (pdftotext), whitespace removed.
QStringList PdfPages(const QString &file);
// Words of one page with their edges in points (pdftotext -bbox).
struct PdfWord {
    QString text;
    double x = 0;
    double y = 0;
    double xMax = 0;
    double yMax = 0;
};
QList<PdfWord> PdfWords(const QString &file, int page);
