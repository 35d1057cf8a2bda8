#pragma once
// Note numbers: 11 digits, the start-up date as yyyymmdd and the day's three-digit sequence.
// No counter is stored; the number comes from the largest one already in the movement table.
#include <QDate>
#include <QString>

enum class MovementTable { In, Out, Scrap };

// "TB_PRODUCT_IN", "TB_PRODUCT_OUT", "TB_PRODUCT_SCRAP".
QString MovementTableName(MovementTable table);

// The largest 11-digit, all-digit SerialNumber of the table (cancelled rows included); 0 when none.
// Walks the SerialNumber index from the top; stray texts such as "9" are passed over.
qint64 LargestNoteNumber(MovementTable table);

// The current (newDH false) or a new note number of the numbering windows. fieldValue is the
// number the window's field shows, counted from when the table holds no 11-digit number yet.
qint64 GetSN(MovementTable table, bool newDH, const QDate &startDate, qint64 fieldValue);
// The in-then-out dialog's variant: no length test, so an empty table gives the day's first number
// both as the current and as a new number.
qint64 GetDialogSN(MovementTable table, bool newDH, const QDate &startDate);

// The day's first number, yyyymmdd001.
qint64 FirstNoteNumber(const QDate &startDate);
// A note number as the field shows it: plain digits.
QString NoteNumberText(qint64 number);
// A note-number field's value: the number its plain digits make (no sign, separator or leading
// zero, at most 18 digits), trimmed; -1 for anything else.
qint64 NoteNumberValue(const QString &field);

// Whether a window may book lines under the field's number: a number of one to seven digits is
// the user's own and taken; a new note of eight digits or more needs the 11, a note that the
// table holds already (older and imported ones have other lengths) is taken as it is. The table
// is read only for a number of eight digits or more that is not 11 digits.
bool NoteNumberAccepted(MovementTable table, const QString &field);

// The refusal of a note number, naming the field by its label text (6023, 6043, 6053).
QString NoteNumberRefusal(int labelText);
