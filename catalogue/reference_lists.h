#pragma once
// The eight reference lists (units, manufacturers, storage conditions, categories, suppliers,
// storage locations, departments, claimants): their parameters, listing, saving, deleting and the
// new entries that type-ahead fields add. QtCore only; the windows call these.
#include "core/scanned_text.h"
#include "db/sql_engine.h"
#include "platform/dialogs.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

struct ReferenceList {
    const char *window;      // "FrmSetUnit"
    int command;             // main-window command that opens it
    const char *table;       // "TB_UNIT"
    const char *idColumn;    // "UnitID"
    const char *nameColumn;  // "Unit"
    int right;               // position in the rights string (its menu item's Enabled state)
    int captionText;
    int nameLabelText;
    int addCaptionText;      // edit panel caption in add mode
    int editCaptionText;     // ... in edit mode
    bool stripNameLabel;     // the empty-name message passes the label through StripTitleSpaces
    bool widthQuestion;      // names wider than 4 double-byte characters ask first
    platform::Icon widthIcon;
    const char *helpAnchor;  // "#21"
    const char *layoutKey;
    bool contacts;           // nine contact columns after the name (suppliers, manufacturers)
    const char *tipTag;      // type-ahead list tag
    int questionText1;       // the add-entry question: text1, the name, text2
    int questionText2;
    bool emptyOnNo;          // a refused new entry empties the field (it names by number)
    int navIndex;            // button of the master-data navigation bar
};

std::span<const ReferenceList> ReferenceLists();
// By window name or by type-ahead tag; nullptr for any other.
const ReferenceList *FindReferenceList(const QString &window);
const ReferenceList *FindReferenceListByTag(const QString &tag);

// Fields of an entry in table order from column 1: code, name, then the nine contact values.
inline constexpr int ContactCount = 9;
int EntryFieldCount(const ReferenceList &list);

// The whole list ordered by code when the trimmed search text is empty; else the rows whose code
// contains it, and when none does, the rows whose name contains it (ordered by name).
db::ResultSet ListReferenceRows(const ReferenceList &list, const QString &search);
// The type-ahead search: like the listing, with the key in upper case.
db::ResultSet SearchReferenceRows(const ReferenceList &list, const QString &text);

// The first value (trimmed, in table order from firstColumn) longer than its text column holds:
// its index among the values and the column's width; index -1 when all fit. A text column without
// a declared width holds 255 characters.
struct TooLong {
    int index = -1;
    int width = 0;
};
TooLong FirstTooLong(const QString &table, const QStringList &values, int firstColumn = 1);
// The message for such a value: its label, then the width.
void WarnTooLong(const QString &label, int width);

// Adds an entry (values trimmed, contact values "" when absent) with the next number, in one
// transaction; returns the number.
qint32 AddReferenceRow(const ReferenceList &list, const QStringList &fields);
// Rewrites columns 1.. of the entry; throws when the entry no longer exists.
void UpdateReferenceRow(const ReferenceList &list, qint32 id, const QStringList &fields);
// Why the entry may not be deleted (a supplier or manufacturer that records refer to); "" when it may.
QString ReferenceInUse(const ReferenceList &list, qint32 id);
void DeleteReferenceRow(const ReferenceList &list, qint32 id);

// A new entry from a type-ahead field: the trimmed name and its mnemonic code.
qint32 AddNamedEntry(const ReferenceList &list, const QString &name, const QString &code);

// The refusal of the value of contact field k (2 to 10: post code to mobile) typed at from: a scan
// in it, in the rule's words with the field's label; "" when it passes. The edit panel says it when
// the field is left, and the save again.
QString ContactScanRefusal(int k, const platform::ScanSource &from, const QString &value,
                           const QString &stored = QString());
// The save's check of the contacts (fields, stored and from indexed as the panel's fields): the
// first refused one is said in a box and its index returned; -1 when all pass.
int CheckContactScans(const QStringList &fields, const QStringList &stored, const QList<platform::ScanSource> &from);

// The save's checks in their order (right, name, width question, code, contacts, column widths),
// with their messages. fields: code, name, contacts as typed. Returns -1 when the save may go on,
// else the index of the field the focus goes back to (NoField: none). stored: the entry's fields
// as the window loaded them (none in add mode); an unchanged value is not taken for a scan.
inline constexpr int NoField = -2;
// from: where each field was typed (the panel's fields); a value with no field is no scan.
int CheckReferenceEntry(const ReferenceList &list, const QStringList &fields, const QStringList &stored = {},
                        const QList<platform::ScanSource> &from = {});
// The delete's checks: right, the entry's use, the question. True: go ahead.
bool ConfirmReferenceDelete(const ReferenceList &list, qint32 id);

// Of the values (trimmed), those that read as a scan under the name rule and name no entry of the
// list. A stock window books its department, claimant or location as typed, so a scan refused when
// the field was left would still be booked by the next key. One query for all the values, and none
// when no value reads as a scan.
struct TypedValue {
    QString value;
    platform::ScanSource from; // where it was typed
};
QSet<QString> UnlistedScans(const ReferenceList &list, const QList<TypedValue> &values);
// The booking's refusal of one such value, typed at from, in the rule's words with the list's name
// label; "" when it passes.
QString UnlistedScanRefusal(const ReferenceList &list, const QString &value, const platform::ScanSource &from);
