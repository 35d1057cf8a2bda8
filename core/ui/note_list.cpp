/*
 * Keeps a note's lines in two grids, one to work in and one for printing, and runs the cancelling
 * and printing of those lines. Show fills both grids from the same rows and puts the total in the
 * shared print request, which Print later completes with title, kind and grid. The cancel button
 * follows the list: off after a listing or a walked block, on once a line is picked.
 * CancelGridBlock does the walking for NoteList and for other lists alike.
 */
#include "core/ui/note_list.h"

#include "core/common.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/passwords.h"
#include "core/settings.h"
#include "core/texts.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "core/print_request.h"

#include <QAbstractButton>
#include <QLabel>

NoteList::NoteList(platform::ListGrid *grid, platform::ListGrid *printCopy, QLabel *tip,
                   QAbstractButton *cancelButton, const QString &layoutKey, QObject *parent)
    : QObject(parent), m_grid(grid), m_printCopy(printCopy), m_tip(tip), m_cancel(cancelButton),
      m_layoutKey(layoutKey)
{
    // Nothing to cancel or print before the first listing.
    ResetGrid(*m_grid);
    ResetGrid(*m_printCopy);
    if (m_cancel)
        m_cancel->setEnabled(false);
    connect(m_grid, &platform::ListGrid::Click, this, [this] {
        // Row 0 is the header, so two rows mean at least one line; a reset grid has too few
        // columns to pass.
        if (m_cancel && m_grid->Rows() >= 2 && m_grid->Cols() > 4)
            m_cancel->setEnabled(true);
    });
}

void NoteList::Show(const db::ResultSet &rows, const Money &total, const QString &tipText)
{
    m_grid->SetRedraw(false);
    BindGrid(*m_grid, rows);
    SetGridShow(m_layoutKey, *m_grid);
    PrintRequest().Total = total;
    if (m_tip)
        m_tip->setText(tipText);
    m_grid->SetRedraw(true);
    if (m_cancel)
        m_cancel->setEnabled(false);
    // Bound from the rows again, which also replaces the copy that an earlier Print cut down.
    BindGrid(*m_printCopy, rows);
    SetGridShow(m_layoutKey, *m_printCopy);
}

bool NoteList::SelectNewestLine()
{
    if (m_grid->Cols() < 6 || m_grid->Rows() < 2)
        return false;
    m_grid->SetRow(1);
    m_grid->SetRowSel(1);
    m_grid->SetCol(0);
    if (m_cancel)
        m_cancel->setEnabled(true);
    return true;
}

bool NoteList::CancelBlock(int questionEndText, const std::function<bool(int row)> &cancelRow,
                           platform::Icon questionIcon)
{
    if (!CancelGridBlock(*m_grid, questionEndText, cancelRow, questionIcon))
        return false;
    if (m_cancel)
        m_cancel->setEnabled(false);
    return true;
}

bool CancelGridBlock(platform::ListGrid &g, int questionEndText, const std::function<bool(int row)> &cancelRow,
                     platform::Icon questionIcon)
{
    if (g.Rows() < 2 || g.Cols() < 2)
        return false;
    const int first = std::max(1, std::min(g.Row(), g.RowSel()));
    const int last = std::min(g.Rows() - 1, std::max(g.Row(), g.RowSel()));
    if (last < first)
        return false;
    QString question = GetText(5144) + QString::number(first);
    if (last > first)
        question += QStringLiteral(" ～ ") + QString::number(last);
    question += GetText(questionEndText);
    if (platform::msgBox(question, questionIcon, platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    if (Options().ProtectByPSW && !ConfirmPassword()) {
        platform::msgBox(GetText(5050), platform::Icon::Critical);
        return false;
    }
    // row moves on only past a refused line, while i counts the lines of the block. For block 2 to
    // 4 with the middle line refused: 2 is removed, old 3 now at 2 is refused, and old 4 is met at
    // row 3.
    int row = first;
    for (int i = first; i <= last; ++i) {
        if (row >= g.Rows())
            break;
        if (!cancelRow(row)) {
            ++row;
            continue;
        }
        // The last remaining line is not removed singly; the whole grid is reset instead.
        if (g.Rows() > 2)
            g.RemoveItem(row);
        else
            ResetGrid(g);
    }
    return true;
}

void NoteList::Print(const QString &title, const QString &kind, QWidget *owner,
                     const std::function<void(QWidget *owner)> &preview)
{
    platform::ListGrid &copy = *m_printCopy;
    if (copy.Rows() < 2 || copy.Cols() < 2)
        return;
    // Only the copy loses columns; the list on screen keeps its own.
    if (copy.Cols() > 10)
        copy.SetCols(10);
    PrintRequest().Title = title;
    PrintRequest().Kind = kind;
    // The request gets the grid's address, not its contents, so preview reads the copy itself.
    PrintRequest().Grid = &copy;
    {
        // The block ends the busy cursor before preview opens; the status text stays until preview
        // returns.
        platform::BusyCursor busy;
        ShowStatus(GetText(5053), true);
    }
    preview(owner);
    ShowStatus({});
}

QString NotePrintTitle(qint64 noteNumber, int endText, bool defaultTitle, const QString &customTitle)
{
    if (!defaultTitle)
        return customTitle;
    return GetText(5051) + QString::number(noteNumber) + GetText(endText);
}
