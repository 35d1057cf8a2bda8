#pragma once
// The lookup grid beside an entry window's lookup fields: one grid shared by several fields. Each
// field searches its own list on every text edit (typing, paste, input-method commit) and on the
// release of a key pressed in it, but not of Up, Down, Enter, Tab, a modifier alone or a key held
// with Alt or Ctrl; Up and Down move the grid's row; leaving the field, or a click on the grid,
// takes the highlighted row. The grid's Tag names what it lists, so a list stays clickable after
// its field has been left, and leaving a field takes nothing while the grid lists another field's
// rows.
#include "db/sql_engine.h"
#include "platform/dialogs.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;
namespace platform {
class ListGrid;
}

struct LookupSource {
    QString tag;       // the grid's Tag while it lists this field's rows
    QString layoutKey; // the grid layout of those rows
    // The rows for the field's text (never empty); nullopt keeps the grid as it is. A text of one
    // space asks for the whole list and empties the field.
    std::function<std::optional<db::ResultSet>(const QString &text)> rows;
    // Takes data row r of the grid into the window.
    std::function<void(int row)> take;
    // The list is empty while the field holds more than spaces (the add-entry question, emptying).
    std::function<void(QLineEdit *field)> whenEmpty;
    // Where a click on the grid moves the focus after taking the row.
    QPointer<QWidget> nextOnClick;
};

class LookupList : public QObject {
    Q_OBJECT
public:
    // The grid is the window's; it is reset at once.
    explicit LookupList(platform::ListGrid *grid, QObject *parent = nullptr);

    void addField(QLineEdit *field, LookupSource source);

    // Lists rows in the grid with the layout and the tag, the first data row highlighted.
    void Show(const db::ResultSet &rows, const QString &layoutKey, const QString &tag);
    // The field's search; failures end in the error box.
    void Search(QLineEdit *field);
    // Takes the highlighted row into the field the Tag names, or handles the empty list.
    void TipGet();
    // A quick list just shown: the first row is taken at once when there is one; the focus goes to
    // the field either way.
    void TakeFirst(QLineEdit *field);
    // The field's whole list (the search of one space), its first row taken.
    void ListAll(QLineEdit *field);
    // One column, no data, no tag, nothing highlighted.
    void Reset();

    bool showsEntries() const;
    QLineEdit *fieldOfTag() const;
    platform::ListGrid *grid() const { return m_grid; }

signals:
    // The user changed the field's text (not a row taken): whatever number the field named is gone.
    void fieldEdited(QLineEdit *field);
    // A field got a value from the list or was emptied by a refused new entry.
    void fieldTaken(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The key and focus events of a field, by kind; true where the event goes no further.
    bool keyPressed(QLineEdit *field, const QKeyEvent *key);
    void keyReleased(QLineEdit *field, const QKeyEvent *key);
    bool fieldLeft(QLineEdit *field, const QFocusEvent *event);

    platform::ListGrid *m_grid;
    QHash<QLineEdit *, LookupSource> m_fields;
    bool m_busy = false;
    bool m_searchedForKey = false; // the text was edited (and searched) since the last key release
    QHash<int, QLineEdit *> m_pressedIn; // the field each key now down went down in, without Alt or Ctrl
};

// The add-entry question for a name that matches nothing: text1, the trimmed name, text2 (Yes/No,
// question icon, Enter pressing defaultButton). True for Yes.
bool AskAddEntry(int text1, const QString &name, int text2,
                 platform::Answer defaultButton = platform::Answer::Yes);
