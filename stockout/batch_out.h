#pragma once
// Issuing every line of one untouched stock-in note at once to one department and claimant.
#include "db/errors.h"
#include "movements/line_check.h"
#include "platform/scan_pace.h"
#include "movements/stock_in_list.h"

#include <QDate>
#include <QStringList>
#include <optional>

// The stock-in notes dated within the last NumberListDays days, newest first.
QStringList BatchNoteList(const QDate &startDate);
// The live lines of a stock-in note, newest first.
NoteListing ListInNote(const QString &inSerial);

struct BatchHeader {
    QDate Date;
    QString SerialNumber; // the out note number
    QString Department;
    QString Handling;
    platform::ScanSource DepartmentFrom = {}; // where the two names were typed
    platform::ScanSource HandlingFrom = {};
};
// The checks of the out date, number, department and claimant (the year question goes on with No).
LineCheck CheckBatchHeader(const BatchHeader &header, const QDate &startDate, int from = 1);

// Whether every live line of the note still has its whole received amount in stock (and it has one).
bool BatchNoteIsWhole(const QString &inSerial);
// Whether a live line of the note holds a quantity or price of 10,000,000 or more (text 7226).
bool BatchNoteHoldsScan(const QString &inSerial);

struct BatchResult {
    bool Ok = false;
    int Lines = 0;
    qint32 FirstOutID = 0;
    int RefusalText = 0; // 1301: the note is no longer whole, or has no live line; 7226: it holds a scan
    std::optional<ErrorInfo> Error;
};
// Tests the note again and books all of it inside one writing transaction.
BatchResult BookBatchOut(const QString &inSerial, const BatchHeader &header, qint32 userId);
