/*
 * Holds the steps that several stock windows share: asking a line's questions, restoring a note
 * number, arranging the grids, wiring the claim look-ups and changing windows. The functions keep
 * no state between calls; they work on the widgets and callbacks handed in. Widgets made here get
 * the window as their parent, which deletes them with it.
 */
#include "movements/ui/stock_window_parts.h"

#include "catalogue/reference_lists.h"
#include "catalogue/ui/type_ahead.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/grid_tools.h"
#include "db/numbers.h"
#include "core/pick_result.h"
#include "core/ui/widget_helpers.h"
#include "movements/note_numbers.h"
#include "platform/list_grid.h"

#include <QGridLayout>
#include <QLineEdit>

LineCheck RunLineChecks(const std::function<LineCheck(int from)> &check)
{
    int from = 1;
    // Each go-on answer restarts the check behind the step that asked: a question at step 3 leads
    // to check(4). The check must therefore honour from, or the same question would come up again.
    for (;;) {
        LineCheck c;
        try {
            c = check(from);
        } catch (const std::exception &e) {
            // A check that reads the database (a note number's lookup) stops the save in the error box.
            ShowError(e);
            // Marks a failed check apart from the numbered steps, which count from 1.
            c.step = -1;
            return c;
        }
        if (c.passed())
            return c;
        if (!c.question) {
            platform::msgBox(c.text, c.icon, platform::Buttons::Ok, platform::Answer::Ok, c.title);
            return c;
        }
        if (platform::msgBox(c.text, c.icon, platform::Buttons::YesNo, c.defaultButton, c.title) != c.goOnAnswer)
            return c;
        from = c.step + 1;
    }
}

void GiveNoteNumberBack(QLineEdit *field, qint64 number)
{
    field->setText(NoteNumberText(number));
    RefocusEntry(field);
}

// A float keeps about seven digits, so 1,234,567.89 comes back as 1234567.875.
float ListAmount(const QString &text) { return float(NumericValue(text)); }

void SwitchWorkingWindow(const QString &name, Command rightOf)
{
    if (!MayRunCommand(rightOf))
        return;
    UnloadForms();
    // Without a host the windows are already closed and nothing opens in their place.
    if (ShellHost *host = CurrentShellHost())
        host->openWindow(name, WindowKind::Child);
}

StockGrids LayOutStockGrids(QWidget *window, QGridLayout *main, QWidget *frame, QLayout *top)
{
    StockGrids g;
    g.tip = new platform::ListGrid(window);
    g.tip->setObjectName(QStringLiteral("GridTip"));
    g.show = new platform::ListGrid(window);
    g.show->setObjectName(QStringLiteral("GridShow"));
    // Stays out of the layout as well as hidden, so it takes no room.
    g.print = new platform::ListGrid(window);
    g.print->hide();
    main->addWidget(frame, 0, 0, 2, 1);
    main->addLayout(top, 0, 1);
    main->addWidget(g.tip, 1, 1);
    main->addWidget(g.show, 2, 0, 1, 2);
    // Spare width goes to the right column, and spare height is shared equally by the look-up and
    // note rows.
    main->setColumnStretch(1, 1);
    main->setRowStretch(1, 1);
    main->setRowStretch(2, 1);
    // The grid pointer is captured by value because g is a local that is gone when the click
    // comes.
    QObject::connect(g.tip, &platform::ListGrid::DblClick, window, [tip = g.tip] { SortByHeader(*tip); });
    QObject::connect(g.show, &platform::ListGrid::DblClick, window, [show = g.show] { SortByHeader(*show); });
    return g;
}

TypeAheadList *MakeClaimLookups(QWidget *window, platform::ListGrid *grid, QLineEdit *department,
                                QLineEdit *handling, QWidget *next)
{
    auto *lookups = new TypeAheadList(grid, window);
    // Both list names must be known to FindReferenceList, as its result is dereferenced at once.
    // Focus runs from department to handling, then to next.
    lookups->addField(department, *FindReferenceList(QStringLiteral("FrmSetDepartment")), handling);
    lookups->addField(handling, *FindReferenceList(QStringLiteral("FrmSetHandling")), next);
    return lookups;
}
