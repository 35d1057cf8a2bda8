#pragma once
// The movement query frame's rules, once for the stock-in, stock-out, scrap and cancelled-record
// query windows: period titles, the search and lookup statements with their titles, the pick
// lists, and the run that binds a list and totals its money column. QtCore only.
#include "db/numbers.h"
#include "platform/flex_grid.h"
#include "movements/periods.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace queries {

enum class Movement { In = 0, Out = 1, Scrap = 2 };

// How one list is shown, printed and totalled.
struct ListOutput {
    QString layoutKey;
    QString reportKind;
    int moneyColumn = 9;
};

// What each movement puts into the frame.
struct MovementTraits {
    QString table;       // TB_PRODUCT_IN, TB_PRODUCT_OUT, TB_PRODUCT_SCRAP
    QString windowName;  // FrmQIn, FrmQOut, FrmQScrap
    int caption;         // window caption
    int numberFrame;     // caption of the note-number frame
    int titleEnd;        // the last piece of every title
    ListOutput detail;
    ListOutput summary;
    QString helpTopic;   // appended to AppState.HelpFile
    // The cancelled-record window's list of this movement.
    int cancelButton;
    int cancelTitle;
    ListOutput cancelled;
};
const MovementTraits &TraitsOf(Movement movement);

// The period controls as a search reads them.
struct PeriodChoice {
    PeriodPreset preset = PeriodPreset::ThisMonth;
    QDate start;
    QDate end;
};

// The head of every period title: the start's month and 5098, its year and 5099, 5100 alone, or
// both dates around 5101.
QString GetPeriodTitle(const PeriodChoice &period);

// The filter boxes as typed. Stock-in reads supplier, category, product and manufacturer; stock-out
// and scrap read department, category, product and supplier.
struct Filters {
    QString supplier;
    QString category;
    QString product;
    QString manufacturer;
    QString department;
};

// A statement ready to run, its bound values, its title and how it is shown.
struct PreparedList {
    QString statement;
    QVariantList params;
    QString title;
    ListOutput output;
};

enum class NumberBox { Note, Invoice };
enum class PickList { Product, Category, Manufacturer, Supplier, Department };

// One stock-in, stock-out or scrap query window's statements. The order clause follows the order
// box and applies to detail lists only.
class MovementQuery {
public:
    explicit MovementQuery(Movement movement);

    Movement movement() const { return m_movement; }
    const MovementTraits &traits() const { return TraitsOf(m_movement); }

    void SetOrderByDate(bool byDate);
    const QString &OrderClause() const { return m_order; }

    // nullopt when the start lies after the end (text 1807), under every preset.
    std::optional<PreparedList> Search(const PeriodChoice &period, const Filters &filters, bool summary) const;
    // One note or invoice number, trimmed, by equality; nullopt for a blank box. No period, no filter.
    std::optional<PreparedList> Lookup(NumberBox box, const QString &typed, bool summary) const;

    QString DetailStatement(const QString &conditions) const;
    QString SummaryStatement(const QString &conditions) const;

    // The filter lists (filled once, after a blank).
    QString PickListStatement(PickList list) const;
    // The number lists: records dated strictly after startDate - NumberListDays.
    QString NumberListStatement(NumberBox box, const QDate &startDate) const;

    // The title print and export carry: the custom one when the movement's title-default option is
    // off, else `computed`.
    QString OutputTitle(const QString &computed) const;

private:
    Movement m_movement;
    QString m_order;
};

// The cancelled records of one movement dated in the period (by the movement's own date), no
// order; nullopt when the start lies after the end.
std::optional<PreparedList> CancelledList(Movement movement, const PeriodChoice &period);

// What a run shows under the list.
struct ListRun {
    int rows = 0;
    Money total;
    QString resultLine;
};

// The money column's shown texts summed in fixed point; an empty cell adds nothing, any other text
// that is no number fails the run (error 13).
Money MoneyTotal(const platform::FlexGrid &grid, int column);
// Title, 5162, the row count, 1224 and the total in "Standard".
QString ResultLine(const QString &title, int rows, Money total);

// Runs a list into a grid: PrintRequest's title, the statement bound to the grid, the layout, the
// report kind and the money total. The grid's redraw is off while it is summed and on again
// however the run ends; a failure throws before the total changes.
ListRun RunList(platform::FlexGrid &grid, const PreparedList &list);

} // namespace queries
