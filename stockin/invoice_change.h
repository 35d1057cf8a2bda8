#pragma once
// The invoice-number change of a stock-in note: the recent note numbers, a note's lines, and the
// one update over every row of the note.
#include "movements/stock_in_list.h"

#include <QDate>
#include <QStringList>

// Numbers of notes with a line not cancelled, dated after start − 1200 days, highest first.
QString NoteNumberListStatement(const QDate &startDate);
// The lines of a note (the trimmed number) ordered by date and reagent name, with count and total.
NoteListing ListInvoiceNote(const QString &serial);
// Sets the invoice number of every row of the note, cancelled rows too; both values are trimmed.
// Returns the number of rows changed.
int ChangeInvoiceNumber(const QString &serial, const QString &invoiceNumber);
