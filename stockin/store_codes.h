#pragma once
// Store codes: 13 digits, the start-up date as yymmdd, the day's six-digit counter and the EAN-13
// check digit. The counter of each start-up date lives in its own row of TB_STORECODE; yesterday's
// and today's rows stand side by side, since workstations started on either day may still book.
#include <QDate>
#include <QString>

constexpr qint32 FirstStoreCodeCounter = 100001;
constexpr qint32 LastStoreCodeCounter = 999999;

QString MakeStoreCode(const QDate &startDate, qint32 counter);

// Makes the start-up date's counter row when there is none (above any code the day already has),
// deleting the rows older than the day before; commits at once (a failed booking does not undo it).
void EnsureStoreCodeDay(const QDate &startDate);
// The counter for the first unit of a booking (the stored Code + 1). Read inside the booking's
// transaction, so two workstations never start from the same value.
qint32 GetStoreCodeBase(const QDate &startDate);
// Stores the last counter value a booking used (inside its transaction).
void SetStoreCodeCounter(const QDate &startDate, qint32 last);
// After a failed store-code booking: moves the counter to d d 0 0 0 1 (d the clock's seconds digit,
// 0 counting as 9), never below the stored counter nor below the day's highest store code.
// Returns the counter now stored.
qint32 JumpStoreCodeCounter(const QDate &startDate);
