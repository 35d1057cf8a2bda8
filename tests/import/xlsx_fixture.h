#pragma once
// Import workbooks for the tests: written with libxlsxwriter, then parts patched with libzip
// where the writer cannot make the cell (error values, the 1904 date system).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

// One sheet's cells by row: a QString (text), a double or int (number), a QDate (written with
// a date format), a bool (Boolean); an invalid QVariant leaves the cell empty.
struct SheetSpec {
    QString name;
    QList<QVariantList> rows;
};

// Writes the workbook; returns false when the writer fails.
bool WriteXlsx(const QString &path, const QList<SheetSpec> &sheets);
// Replaces the text of a part (e.g. "xl/worksheets/sheet1.xml") by edit(text).
bool PatchXlsxPart(const QString &path, const QString &part, const std::function<QByteArray(QByteArray)> &edit);
