/*
 * Adds search filters, a list kind, an order box and number lookups to MovementFrame, for one
 * movement per window. A search and a lookup both yield an optional PreparedList, which run stores
 * in m_prepared before DoQuery or DoQueryHZ sets the detail or summary output and calls RunList.
 * The second radio button decides between the two. Boxes that a movement does not have stay null,
 * so code shared by the movements must test them before use.
 */
#include "queries/ui/frm_q_movement.h"

#include "db/app_state.h"
#include "core/common.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace queries;

namespace {

QLabel *fieldLabel(int text, QWidget *parent)
{
    return new QLabel(StripTitleSpaces(GetText(text)) + QLatin1Char(':'), parent);
}

// The note-number label of each movement's lookup frame.
int noteLabel(Movement m)
{
    // Scrap leaves the switch for the final return, so the function returns a value on every path.
    switch (m) {
    case Movement::In: return 6023;
    case Movement::Out: return 6043;
    case Movement::Scrap: break;
    }
    return 6053;
}

} // namespace

// m_query is ready before the body runs, as filterBox and numberBox ask it for the statements that
// fill their boxes.
FrmQMovement::FrmQMovement(Movement movement, QWidget *parent)
    : MovementFrame(TraitsOf(movement).windowName, TraitsOf(movement).caption, TraitsOf(movement).helpTopic, parent),
      m_query(movement)
{
    const bool in = movement == Movement::In;

    QGroupBox *frame1 = buildSearchFrame(in);
    QVBoxLayout *right = buildLookupFrames(movement);
    auto *frames = new QHBoxLayout;
    frames->addWidget(frame1, 3);
    frames->addLayout(right, 1);
    SetQueryArea(frames);

    connect(m_cmdQ, &QPushButton::clicked, this, &FrmQMovement::CmdQClick);
    connect(m_order, &QCheckBox::clicked, this, &FrmQMovement::orderClick);

    // Load: the stored preset, the detail kind, the order box (written back at every load).
    m_optKind[0]->setChecked(true);
    m_order->setChecked(Options().OrderByDate != 0);
    // setChecked emits no clicked signal, so the handler is called by hand; otherwise m_query
    // would not learn the stored order.
    orderClick();
    FinishLoad();
}

QGroupBox *FrmQMovement::buildSearchFrame(bool in)
{
    auto *frame1 = new QGroupBox(GetText(5077), this);
    auto *g = new QGridLayout(frame1);
    // The panel spans the four filter rows, 0 to 3, in column 0; the kind and search controls take
    // row 4 across all three columns.
    g->addWidget(PeriodPanel(), 0, 0, 4, 1);

    // The filters in the order the search reads them.
    QList<QPair<int, QComboBox *>> filters;
    if (in) {
        m_product = filterBox(PickList::Product);
        m_category = filterBox(PickList::Category);
        m_manufacturer = filterBox(PickList::Manufacturer);
        m_supplier = filterBox(PickList::Supplier);
        filters = {{6003, m_product}, {6010, m_category}, {5090, m_manufacturer}, {6024, m_supplier}};
    } else {
        m_department = filterBox(PickList::Department);
        m_product = filterBox(PickList::Product);
        m_category = filterBox(PickList::Category);
        m_supplier = filterBox(PickList::Supplier);
        filters = {{6044, m_department}, {6003, m_product}, {6010, m_category}, {6024, m_supplier}};
    }
    // Both branches give four filters, which fill exactly the rows beside the period panel.
    for (int i = 0; i < filters.size(); ++i) {
        g->addWidget(fieldLabel(filters[i].first, frame1), i, 1);
        g->addWidget(filters[i].second, i, 2);
    }

    auto *kinds = new QButtonGroup(this);
    auto *bottom = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_optKind[size_t(i)] = new QRadioButton(GetText(5094 + i), frame1);
        kinds->addButton(m_optKind[size_t(i)]);
        bottom->addWidget(m_optKind[size_t(i)]);
    }
    m_order = new QCheckBox(GetText(5096), frame1);
    m_cmdQ = new QPushButton(GetText(5097), frame1);
    m_cmdQ->setObjectName(QStringLiteral("CmdQ"));
    bottom->addWidget(m_order);
    bottom->addStretch();
    bottom->addWidget(m_cmdQ);
    g->addLayout(bottom, 4, 0, 1, 3);
    g->setColumnStretch(2, 1);
    return frame1;
}

QVBoxLayout *FrmQMovement::buildLookupFrames(Movement movement)
{
    const bool in = movement == Movement::In;
    // The lookup frames at the right: note number, and for stock-in the invoice number.
    auto *right = new QVBoxLayout;
    // Builds one captioned frame, adds it to the column and returns its box for the caller to
    // keep. The layout moves the box from the window into the frame.
    const auto lookupFrame = [&](int caption, int label, NumberBox box) {
        auto *frame = new QGroupBox(GetText(caption), this);
        auto *l = new QHBoxLayout(frame);
        QComboBox *combo = numberBox(box);
        l->addWidget(fieldLabel(label, frame));
        l->addWidget(combo, 1);
        right->addWidget(frame);
        return combo;
    };
    m_sn = lookupFrame(TraitsOf(movement).numberFrame, noteLabel(movement), NumberBox::Note);
    // For stock-out and scrap m_invoice stays null, and Lookup and CmdQClick test for that.
    if (in)
        m_invoice = lookupFrame(1803, 6025, NumberBox::Invoice);
    right->addStretch();
    return right;
}

QComboBox *FrmQMovement::filterBox(PickList list)
{
    auto *box = new LazyCombo(m_query.PickListStatement(list), this, true);
    box->setMinimumWidth(Twips(2000));
    MarkEntryField(box);
    return box;
}

QComboBox *FrmQMovement::numberBox(NumberBox which)
{
    auto *box = new LazyCombo(m_query.NumberListStatement(which, AppState().StartDate), this);
    box->setMinimumWidth(Twips(1800));
    MarkEntryField(box);
    // Every keystroke and every pick looks the number up.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, which] { Lookup(which); });
    connect(box, &QComboBox::activated, this, [this, which] { Lookup(which); });
    return box;
}

// The order goes to three places: the options in memory, the query object that builds the next
// statement, and the saved settings. The list on screen is not run again.
void FrmQMovement::orderClick()
{
    Options().OrderByDate = m_order->isChecked() ? 1 : 0;
    m_query.SetOrderByDate(m_order->isChecked());
    SaveSetting(QStringLiteral("OrderByDate"), QString::number(Options().OrderByDate));
}

void FrmQMovement::CmdQClick()
{
    // The number boxes play no part in a search. Clearing them starts no lookup, because
    // textEdited and activated answer only to the user.
    m_sn->setEditText(QString());
    if (m_invoice)
        m_invoice->setEditText(QString());
    Filters f;
    f.product = m_product->currentText();
    f.category = m_category->currentText();
    f.supplier = m_supplier->currentText();
    if (m_manufacturer)
        f.manufacturer = m_manufacturer->currentText();
    if (m_department)
        f.department = m_department->currentText();
    // The last argument is true for a summary, so the statement is built for the kind that run
    // will then show.
    const std::optional<PreparedList> list = m_query.Search(Period(), f, m_optKind[1]->isChecked());
    if (!list) {
        RefusePeriod();
        return;
    }
    run(list);
}

// Uses the number alone, without the period or the filters. It runs at every keystroke, so a
// lookup that yields no list passes silently and the grid is left alone.
void FrmQMovement::Lookup(NumberBox box)
{
    const QComboBox *combo = box == NumberBox::Invoice ? m_invoice : m_sn;
    if (combo)
        run(m_query.Lookup(box, combo->currentText(), m_optKind[1]->isChecked()));
}

void FrmQMovement::run(const std::optional<PreparedList> &list)
{
    if (!list)
        return;
    // Kept as a member because DoQuery and DoQueryHZ take no arguments and read the list from
    // here.
    m_prepared = *list;
    m_optKind[1]->isChecked() ? DoQueryHZ() : DoQuery();
}

// Sets only the output layout. The statement was already built for one kind by Search or Lookup,
// so m_prepared must hold a detail list here and a summary list in DoQueryHZ.
void FrmQMovement::DoQuery()
{
    m_prepared.output = m_query.traits().detail;
    RunList(m_prepared);
}

void FrmQMovement::DoQueryHZ()
{
    m_prepared.output = m_query.traits().summary;
    RunList(m_prepared);
}
