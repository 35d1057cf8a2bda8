#pragma once
// The outcome of the checks of one entry line (stock-in, stock-out, scrap): the first check that
// stops the save, as data the window shows. Fields are named by the window's control index; the
// date pickers by theirs (1 the movement date, 7 the stock-in expiry date).
#include "platform/dialogs.h"

#include <QList>
#include <QString>

enum class LineAction {
    None,
    ListAllSuppliers,   // list every supplier and take the first
    ListAllProducts,    // list the reagents in use and take the first
    ListAllDepartments, // list every department and take the first
    ListAllHandlings,   // list every claimant and take the first
    ListAllLots,        // list every lot and pick the first
    ListExpiringLots,   // list the lots expiring soon and pick the first
};

struct LineCheck {
    int step = 0;          // the check that stopped the save; 0 when every check passed
    bool question = false; // a Yes/No question: on goOnAnswer the caller checks again from step + 1
    platform::Answer goOnAnswer = platform::Answer::No;
    QString text;
    QString title;
    platform::Icon icon = platform::Icon::Information;
    platform::Answer defaultButton = platform::Answer::Ok;
    int focus = -1;          // the field that gets the focus when the save stops; -1 leaves it
    QList<int> emptied;      // fields the window empties
    LineAction action = LineAction::None;
    // The amount and price fields as the checks rewrote them ("Standard"); empty when not reached.
    QString amountText;
    QString priceText;

    bool passed() const { return step == 0; }
};

// A check that stops the save with a message.
LineCheck StopCheck(int step, const QString &text, int focus, QList<int> emptied = {},
                    platform::Icon icon = platform::Icon::Information);
// A Yes/No question; goOn is the answer that lets the save go on.
LineCheck AskCheck(int step, const QString &text, int focus, platform::Icon icon, platform::Answer defaultButton,
                   platform::Answer goOn);

// The empty-field message: the label with its aligning spaces removed, then text 5014.
QString EmptyFieldText(int labelTextId);
// The same with the label text as it stands.
QString EmptyFieldTextUnstripped(int labelTextId);
