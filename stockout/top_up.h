#pragma once
// "+N" typed into the reagent field: the newest line of the current note takes N more from its lot.
#include <QString>

struct TopUpResult {
    enum Outcome {
        NotApplicable, // no "+", no line, or N not a number above 0: only the field is emptied
        Refused,       // the line belongs to another user (the refusal was shown)
        NoStockRow,    // the lot has no stock any more: nothing written
        NotCovered,    // the lot holds less than N: nothing written, nothing said
        Done,          // stock lowered or removed, line raised; the caller shows text 1309
    } Outcome = NotApplicable;
    bool Refocus = false; // N was a number: the focus returns to the reagent field
};

// newestOutId and its user's name come from the note's list (its first row); 0 when it has no line.
// Failures inside the transaction roll everything back and end in the error box.
TopUpResult TopUpNewestLine(const QString &fieldText, qint32 newestOutId, const QString &entryUser);
