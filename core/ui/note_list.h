#pragma once
// The current-note list of an entry window (stock-in, stock-out, scrap): the list of the note's
// lines, its hidden print copy and the line count and money total under it; the cancel-block flow
// over the selected lines and the print flow of the note.
#include "db/numbers.h"
#include "db/sql_engine.h"
#include "platform/dialogs.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;
namespace platform {
class ListGrid;
}

class NoteList : public QObject {
    Q_OBJECT
public:
    // A click on a line of the list enables cancelButton; every listing disables it again.
    NoteList(platform::ListGrid *grid, platform::ListGrid *printCopy, QLabel *tip, QAbstractButton *cancelButton,
             const QString &layoutKey, QObject *parent = nullptr);

    // Binds the note's lines to the list and to the print copy with the layout; the label shows
    // tipText; the total becomes the print request's.
    void Show(const db::ResultSet &rows, const Money &total, const QString &tipText);

    // F7: when the list has at least 6 columns and a line, selects the whole first line (the newest)
    // and enables the cancel button. False when there is no line.
    bool SelectNewestLine();

    // The cancel button: the block of lines from the current row to the selection's other end, the
    // question (text 5144, the row numbers, questionEndText), the password re-entry when
    // ProtectByPSW is set (refused: text 5050), then cancelRow(row) for each line from the first
    // on; a cancelled line leaves the list, so the next one moves into its place; a refused one
    // stays. True when the lines were walked (the caller lists the note again).
    bool CancelBlock(int questionEndText, const std::function<bool(int row)> &cancelRow,
                     platform::Icon questionIcon = platform::Icon::Question);

    // The print button: nothing while the print copy has no line or a single column; otherwise the
    // copy cut to its first 10 columns goes to the print request with title and kind and preview
    // shows it over owner, with the busy pointer and status text 5053 while it is prepared.
    void Print(const QString &title, const QString &kind, QWidget *owner,
               const std::function<void(QWidget *owner)> &preview);

    platform::ListGrid *grid() const { return m_grid; }
    platform::ListGrid *printCopy() const { return m_printCopy; }

private:
    platform::ListGrid *m_grid;
    platform::ListGrid *m_printCopy;
    QPointer<QLabel> m_tip;
    QPointer<QAbstractButton> m_cancel;
    QString m_layoutKey;
};

// The same cancel-block flow over any list (the cancellation windows' result list); the caller
// sets its button.
bool CancelGridBlock(platform::ListGrid &grid, int questionEndText, const std::function<bool(int row)> &cancelRow,
                     platform::Icon questionIcon = platform::Icon::Question);

// The title of a note's print: text 5051, the note number, then endText; the custom title instead
// when the default title is switched off.
QString NotePrintTitle(qint64 noteNumber, int endText, bool defaultTitle, const QString &customTitle);
