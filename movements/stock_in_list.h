#pragma once
// The stock-in list (27 columns, non-cancelled rows) and the listing of one note's lines, shared by
// the stock-in, stock-out and scrap windows.
#include "db/numbers.h"
#include "db/sql_engine.h"

#include <QString>
#include <QVariantList>

// Ends with "WHERE TB_PRODUCT_IN.Cancel=False " (a trailing blank), so "AND …" conditions follow
// directly; values a caller appends are parameters. No ORDER BY.
extern const QString ProductInListQuery;

// One note's lines, newest first, with what the window shows under them.
struct NoteListing {
    QString Statement;   // the statement run, for the print copy
    QVariantList Params;
    db::ResultSet Rows;
    int LineCount = 0;
    Money Total;         // the SUM column (9) of every line, in fixed point
    QString LabTip;      // text 5162, count, text 1224, total "Standard"
};

// The lines of note `serial` from one of the list queries: listQuery + "AND <table>.SerialNumber=?
// ORDER BY <table>.<idColumn> DESC".
NoteListing ListNoteLines(const QString &listQuery, const QString &table, const QString &idColumn, qint64 serial);
// The line count and money total of rows already fetched (column 9 summed when the rows have more
// than 10 columns).
void SumNoteLines(NoteListing &listing);
// A note's lines read by statement with params, counted and summed.
NoteListing ReadNoteListing(const QString &statement, const QVariantList &params);

// The current stock-in note's lines.
NoteListing ListLastIn(qint64 serial);

// The supplier and location of the newest non-cancelled stock-in whose supplier exists.
struct PreSupplier {
    bool Found = false;
    qint32 SupplierID = 0;
    QString Supplier;
    QString Location;
};
PreSupplier GetPreSupplier();
