#pragma once
// "+N" typed into the reagent field: the newest line of the current note takes N more from its lot.
#include <QString>

struct TopUpResult {
    enum Outcome {
        NotApplicable, // no "+", or no number after it: only the field is emptied
        NoLine,        // the note has no line yet: nothing written
        NotPositive,   // N is 0 or below once taken to two decimals: nothing written
        ScanSized,     // N reads as a scan (10,000,000 or more, or over four decimals): nothing written
        Refused,       // the line belongs to another user (the refusal was shown)
        NoStockRow,    // the lot has no stock any more: nothing written
        NotCovered,    // the lot holds less than N: nothing written
        Done,          // stock lowered or removed, line raised; the caller shows text 1309
    } Outcome = NotApplicable;
    bool Refocus = false; // "+" and a number: the focus returns to the reagent field
    QString Why;          // nothing was written: what the status line says
};

// newestOutId and its user's name come from the note's list (its first row); 0 when it has no line.
// Failures inside the transaction roll everything back and end in the error box.
TopUpResult TopUpNewestLine(const QString &fieldText, qint32 newestOutId, const QString &entryUser);
