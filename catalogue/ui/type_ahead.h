#pragma once
// The type-ahead list beside lookup fields of reference lists: the shared lookup grid with the
// reference lists' search (TipList), taking (name into the field, number into its pick slot) and,
// when nothing matches, the question that adds the typed name as a new entry. The stock windows
// use it for their supplier, location, department and claimant fields.
#include "core/ui/lookup_list.h"

struct ReferenceList;

class TypeAheadList : public LookupList {
    Q_OBJECT
public:
    using LookupList::LookupList;
    using LookupList::addField;

    // A lookup field of the given list; a click on the list moves the focus to nextOnClick. The
    // add-entry question defaults to No, and its refusal keeps the focus in the field with the text
    // selected.
    void addField(QLineEdit *field, const ReferenceList &list, QWidget *nextOnClick);

private:
    void addEntry(QLineEdit *field, const ReferenceList &list);
};
