#pragma once
// The type-ahead list beside lookup fields: one grid shared by all lookup fields of a window,
// filled from a reference list as the user types, taken into the field when it is left or the
// list is clicked, and, when nothing matches, the question that adds the typed name as a new
// entry. The stock windows use it for their supplier, location, department and claimant fields.
#include <QHash>
#include <QObject>
#include <QPointer>

struct ReferenceList;
class QLineEdit;
class QWidget;
namespace platform {
class ListGrid;
}

class TypeAheadList : public QObject {
    Q_OBJECT
public:
    // The grid is the window's; it is cleared at once.
    TypeAheadList(platform::ListGrid *grid, QObject *parent = nullptr);

    // A lookup field of the given list; a click on the list moves the focus to nextOnClick.
    void addField(QLineEdit *field, const ReferenceList &list, QWidget *nextOnClick);

    // Empties the grid (one column, no entry, no tag).
    void Reset();
    // The field's search (TipList).
    void Search(QLineEdit *field);
    // Takes the current entry into the field the grid's tag names, or asks to add the typed name.
    void TipGet();

    platform::ListGrid *grid() const { return m_grid; }
    bool showsEntries() const;

signals:
    // A field got a value from the list or was emptied by a refused new entry.
    void fieldTaken(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Lookup {
        const ReferenceList *list;
        QPointer<QWidget> next;
    };
    QLineEdit *fieldOfTag() const;
    void addEntry(QLineEdit *field, const ReferenceList &list);

    platform::ListGrid *m_grid;
    QHash<QLineEdit *, Lookup> m_fields;
    bool m_busy = false;
};
