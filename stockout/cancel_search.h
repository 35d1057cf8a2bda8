#pragma once
// What the three cancellation windows search: by period and filter boxes, or by note (or invoice)
// number; their sort clauses and the statements of their drop-down lists. Values are parameters.
#include "movements/note_numbers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

enum class CancelFilter { Supplier, Category, Product, Manufacturer, Department };

// The filter boxes of a window, in the order their conditions are appended.
QList<CancelFilter> CancelFilters(MovementTable table);

struct CancelStatement {
    QString Statement;
    QVariantList Params;
};

// The base list query of the table (stock-in 27, stock-out 23, scrap 24 columns).
QString CancelBaseQuery(MovementTable table);
// " ORDER BY <T>.Date,TB_PRODUCT.ProductName" by date, else by category, name and date.
QString CancelSortClause(MovementTable table, bool byDate);

// The base query, the period condition, the condition of each box that holds any character (the
// supplier, category and department texts trimmed, the reagent and manufacturer texts as typed;
// each a Like match between two "%"), then the sort clause.
CancelStatement CancelPeriodSearch(MovementTable table, const QString &periodCondition,
                                   const QList<QPair<CancelFilter, QString>> &boxes, const QString &sortClause);
// The records whose note number (or, for stock-in, invoice number) equals the trimmed text.
CancelStatement CancelNumberSearch(MovementTable table, bool invoice, const QString &text, const QString &sortClause);

// The drop-down list of a filter box (a blank entry first) and of the number boxes (records dated
// after the start-up date less NumberListDays; note numbers newest first; live records only, but
// scrap keeps cancelled ones; invoices ascending, cancelled ones kept).
QString CancelFilterListStatement(CancelFilter box, MovementTable table);
QString CancelNumberListStatement(MovementTable table, bool invoice, const QDate &startDate);
