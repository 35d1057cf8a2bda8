/*
 * Runs the fridge dialog: a list of fridges with a label box on the left, and tabs for one day's
 * readings and the two yearly lists on the right. It is either adding, with the tabs off, or
 * editing a picked fridge; RefreshShow enters the first state and pick the second, setting the
 * fridge number that the tabs work with. The day tab copies boxes to and from a DayRecord and
 * keeps the loaded one, so that a save can tell old text from new. Rules and SQL stay in the
 * fridge functions; the window shows their results and places the focus.
 */
#include "fridge/ui/frm_set_fridge.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/scanned_text.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "core/user_state.h"
#include "fridge/fridge_log.h"
#include "platform/clock.h"
#include "platform/date_edit.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"
#include "core/print_request.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

using namespace fridge;

namespace {

// Colours of the design, written blue first there.
const QColor Focused(255, 255, 192);      // &H00C0FFFF&
const QColor TemperatureBg(192, 255, 192); // &H00C0FFC0&
// Read from the left, &H00FFFFC0& holds blue FF, green FF and red C0, which gives red 192, green
// 255, blue 255.
const QColor HumidityBg(192, 255, 255);    // &H00FFFFC0&
const QColor EditPanel(192, 255, 255);     // &H00FFFFC0&

// In these three functions k runs from 1 to 12. Times take the even numbers 2 to 24, temperatures
// the odd ones 3 to 25 and humidities 26 to 37, so row 3 has the boxes 6, 7 and 28. The label and
// the two units fill the gaps at 1, 0 and 38.
int TimeIndex(int k) { return 2 * k; }
int TemperatureIndex(int k) { return 2 * k + 1; }
int HumidityIndex(int k) { return 25 + k; }
constexpr int LabelBox = 1;
constexpr int TemperatureUnitBox = 0;
constexpr int HumidityUnitBox = 38;

QString Colon(int id) { return GetText(id) + QLatin1Char(':'); }

void SetBase(QLineEdit *box, const QColor &colour)
{
    // Works on a copy of the box's palette, so its other colours are kept.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

} // namespace

FrmSetFridge::FrmSetFridge(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(GetText(3501));
    // Labels and readings are typed here, not scanned: after a failed save's box the field keeps
    // the caret where the save puts it (the label's end), instead of being selected for a scan.
    KeepCaretAfterBoxes(this);
    // The boxes must exist before the panels, which only place them in their layouts.
    createFields();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(makeFridgePanel());
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeDayTab(), GetText(3508));
    m_tabs->addTab(makeYearTab(0), GetText(3509));
    m_tabs->addTab(makeYearTab(1), GetText(3517));
    m_tabs->setCurrentIndex(0);
    m_tabs->setMinimumSize(Twips(6375), Twips(5955));
    layout->addWidget(m_tabs, 1);

    // Comes after the panels and tabs, because they create the buttons, the grid and the date box
    // that are connected here.
    connectControls();
    // The dialog sees every key first: Esc, Enter and the time boxes' full stop.
    installEventFilter(this);
    // Reaches only the widgets that exist by now; a control created later would miss the key and
    // colour handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    setTabOrder();

    // No fridge is picked yet, so the change of date must not set off loadDayRecord.
    m_date->blockSignals(true);
    m_date->setDate(AppState().StartDate.isValid() ? AppState().StartDate : platform::today());
    m_date->blockSignals(false);
    // Starting units for a day without a record. Loading a day replaces them, and they are not
    // cleared with the rows.
    m_field[TemperatureUnitBox]->setText(QStringLiteral("℃"));
    m_field[HumidityUnitBox]->setText(QStringLiteral("RH%"));
    // The first button of each pair means descending: 0 for the temperature list, 2 for the
    // humidity list.
    m_order[0]->setChecked(true);
    m_order[2]->setChecked(true);
    // Fills the list and puts the dialog in the adding state, with the tabs off.
    RefreshShow();
    // The design's size is a lower limit; larger fonts or longer captions may ask for more.
    const QSize hint = sizeHint();
    setFixedSize(qMax(Twips(10545), hint.width()), qMax(Twips(6480), hint.height()));
}

void FrmSetFridge::createFields()
{
    for (int i = 0; i < FieldCount; ++i) {
        // The dialog is the parent for now; adding a box to a panel's layout moves it to that
        // panel.
        m_field[size_t(i)] = new QLineEdit(this);
        m_field[size_t(i)]->setObjectName(QStringLiteral("CmbField%1").arg(i));
    }
    for (int k = 1; k <= SlotCount; ++k) {
        SetBase(m_field[size_t(TemperatureIndex(k))], TemperatureBg);
        SetBase(m_field[size_t(HumidityIndex(k))], HumidityBg);
    }
    for (int i = 0; i < FieldCount; ++i) {
        // The label box shares its line only with a caption and keeps its normal size policy.
        if (i == LabelBox)
            continue;
        // The design's narrow boxes: the layout may widen them, their text does not.
        m_field[size_t(i)]->setMinimumWidth(Twips(i == TemperatureUnitBox || i == HumidityUnitBox ? 1200 : 880));
        // Ignored makes the layout disregard the box's own preferred width, so only the minimum
        // set above holds it open.
        m_field[size_t(i)]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
}

void FrmSetFridge::connectControls()
{
    for (int i = 0; i < int(m_cmd.size()); ++i) {
        // Push buttons in a dialog are otherwise auto-default, and Enter could press one by
        // accident.
        m_cmd[size_t(i)]->setAutoDefault(false);
        // The position in m_cmd is the number CmdSetClick switches on, so button and case must be
        // kept in step.
        connect(m_cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdSetClick(i); });
    }
    m_help->setAutoDefault(false);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/bingxiangwendujilu.html")); });
    // Delete stays off from any change of the label until the next pick.
    connect(m_field[LabelBox], &QLineEdit::textChanged, this, [this] { m_cmd[2]->setEnabled(false); });
    connect(m_gridShow, &platform::ListGrid::Click, this, &FrmSetFridge::pick);
    connect(m_date, &QDateEdit::dateChanged, this, &FrmSetFridge::loadDayRecord);
    // Closing the calendar on the day it showed loads that day again.
    connect(m_date->calendarWidget(), &QCalendarWidget::clicked, this, [this](QDate d) {
        // dateChanged is silent when the date stays the same, so this click has to start the load
        // itself.
        if (d == m_date->date())
            loadDayRecord();
    });
}

QWidget *FrmSetFridge::makeFridgePanel()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    m_gridShow = new platform::ListGrid(panel);
    m_gridShow->setObjectName(QStringLiteral("GridShow"));
    m_gridShow->setMinimumSize(Twips(3585), Twips(3495));
    column->addWidget(m_gridShow, 1);

    m_famSet = new QGroupBox(panel);
    // Needed for the edit colour: pick sets the palette's Window colour, which the box paints only
    // when it fills its background.
    m_famSet->setAutoFillBackground(true);
    auto *set = new QHBoxLayout(m_famSet);
    set->addWidget(new QLabel(Colon(3502), m_famSet));
    set->addWidget(m_field[LabelBox], 1);
    column->addWidget(m_famSet);

    auto *buttons = new QGroupBox(panel);
    auto *grid = new QGridLayout(buttons);
    // In the order of the cases 0 to 3 of CmdSetClick: start a new fridge, save, delete, close.
    const int captions[4] = {5008, 5009, 5010, 5011};
    for (int i = 0; i < 4; ++i)
        m_cmd[size_t(i)] = new QPushButton(GetText(captions[i]), buttons);
    m_help = new QPushButton(GetText(5012), buttons);
    m_help->setFixedSize(Twips(285) + 4, Twips(285) + 4);
    grid->addWidget(m_cmd[0], 0, 0);
    grid->addWidget(m_cmd[1], 0, 2);
    // Spans both rows in the middle column, between the two pairs of buttons.
    grid->addWidget(m_help, 0, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(m_cmd[2], 1, 0);
    grid->addWidget(m_cmd[3], 1, 2);
    column->addWidget(buttons);
    panel->setFixedWidth(Twips(3585) + 8);
    return panel;
}

QWidget *FrmSetFridge::makeDayTab()
{
    auto *tab = new QWidget(this);
    auto *column = new QVBoxLayout(tab);

    auto *upper = new QGroupBox(tab);
    auto *top = new QGridLayout(upper);
    m_date = platform::MakeDateEdit(upper);
    m_date->setObjectName(QStringLiteral("DTPrq"));
    // Case 4 of CmdSetClick, which saves the day.
    m_cmd[4] = new QPushButton(GetText(3512), upper);
    top->addWidget(new QLabel(Colon(3506), upper), 0, 0);
    top->addWidget(m_date, 0, 1);
    top->addWidget(new QLabel(Colon(3507), upper), 0, 2);
    top->addWidget(m_field[TemperatureUnitBox], 0, 3);
    top->addWidget(new QLabel(Colon(3518), upper), 1, 2);
    top->addWidget(m_field[HumidityUnitBox], 1, 3);
    top->addWidget(m_cmd[4], 0, 4, 2, 1);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    column->addWidget(upper);

    auto *lower = new QGroupBox(tab);
    auto *rows = new QGridLayout(lower);
    rows->setVerticalSpacing(Twips(390) - 22);
    // Two blocks of six rows side by side. Block 0 fills the grid columns 0 to 3 and block 1 the
    // columns 5 to 8; column 4 is the gap between them.
    for (int block = 0; block < 2; ++block) {
        const int c0 = block * 5;
        rows->addWidget(new QLabel(GetText(3510), lower), 0, c0 + 1, Qt::AlignCenter);
        rows->addWidget(new QLabel(GetText(3511), lower), 0, c0 + 2, Qt::AlignCenter);
        rows->addWidget(new QLabel(GetText(3519), lower), 0, c0 + 3, Qt::AlignCenter);
        for (int r = 1; r <= 6; ++r) {
            const int k = block * 6 + r;
            auto *no = new QLabel(QStringLiteral("%1.").arg(k), lower);
            // The object names count from 0, so the label showing "8." is LblNo7.
            no->setObjectName(QStringLiteral("LblNo%1").arg(k - 1));
            rows->addWidget(no, r, c0, Qt::AlignRight);
            rows->addWidget(m_field[size_t(TimeIndex(k))], r, c0 + 1);
            rows->addWidget(m_field[size_t(TemperatureIndex(k))], r, c0 + 2);
            rows->addWidget(m_field[size_t(HumidityIndex(k))], r, c0 + 3);
        }
    }
    rows->setColumnMinimumWidth(4, Twips(300));
    // The empty row under the six lines takes the spare height, which keeps the lines together at
    // the top.
    rows->setRowStretch(7, 1);
    column->addWidget(lower, 1);
    return tab;
}

// Builds either list page: tab 0 for temperature, 1 for humidity. The same number picks the year
// box, the order buttons, the show button and the grid here and in showYearList, so the two pages
// never mix.
QWidget *FrmSetFridge::makeYearTab(int tab)
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    auto *year = new LazyCombo(YearsStatement(), page);
    year->setEditable(false);
    year->setObjectName(tab == 0 ? QStringLiteral("CmbYear") : QStringLiteral("CmbYearS"));
    year->setMinimumWidth(Twips(1200));
    m_year[size_t(tab)] = year;
    bar->addWidget(new QLabel(Colon(3513), page));
    bar->addWidget(year);

    auto *orders = new QButtonGroup(page);
    for (int i = 0; i < 2; ++i) {
        auto *opt = new QRadioButton(GetText(i == 0 ? 3514 : 3515), page);
        orders->addButton(opt);
        // Temperature has 0 and 1, humidity 2 and 3; the even one of each pair means descending.
        m_order[size_t(2 * tab + i)] = opt;
        bar->addWidget(opt);
    }
    bar->addStretch(1);
    // Gives 5 or 6, the cases that show the temperature or the humidity list.
    m_cmd[size_t(5 + tab)] = new QPushButton(GetText(5097), page);
    bar->addWidget(m_cmd[size_t(5 + tab)]);
    auto *exportButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), GetText(5075), page);
    exportButton->setToolTip(QStringLiteral("导出为HTML格式文档"));
    exportButton->setAutoDefault(false);
    // The export buttons are kept outside m_cmd, so connectControls does not reach them.
    connect(exportButton, &QPushButton::clicked, this, [this, tab] { exportYearList(tab); });
    m_export[size_t(tab)] = exportButton;
    bar->addWidget(exportButton);
    column->addLayout(bar);

    auto *grid = new platform::ListGrid(page);
    grid->setObjectName(tab == 0 ? QStringLiteral("GridP") : QStringLiteral("GridPS"));
    (tab == 0 ? m_gridP : m_gridPS) = grid;
    column->addWidget(grid, 1);
    return page;
}

// Enter moves through the day panel row by row: time, temperature, humidity.
void FrmSetFridge::setTabOrder()
{
    // Needs every widget named here to exist already, so it runs after the panels are built. The
    // controls of the year pages are not part of the chain.
    QList<QWidget *> order{m_gridShow, m_field[LabelBox], m_cmd[0], m_cmd[1], m_cmd[2], m_cmd[3], m_help,
                           m_tabs, m_date, m_field[TemperatureUnitBox], m_field[HumidityUnitBox]};
    for (int k = 1; k <= SlotCount; ++k)
        order << m_field[size_t(TimeIndex(k))] << m_field[size_t(TemperatureIndex(k))]
              << m_field[size_t(HumidityIndex(k))];
    order << m_cmd[4];
    // Qt links two widgets at a time, so the list is chained pair by pair. The class name is
    // needed because this method hides QWidget's function of the same name.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

bool FrmSetFridge::isTimeBox(const QObject *o) const
{
    // Compares pointers rather than object names, so any watched object may be passed.
    for (int k = 1; k <= SlotCount; ++k)
        if (o == m_field[size_t(TimeIndex(k))])
            return true;
    return false;
}

QColor FrmSetFridge::ownColour(const QLineEdit *box) const
{
    for (int k = 1; k <= SlotCount; ++k) {
        if (box == m_field[size_t(TemperatureIndex(k))])
            return TemperatureBg;
        if (box == m_field[size_t(HumidityIndex(k))])
            return HumidityBg;
    }
    // The times, the two units and the label have no tint of their own.
    return Qt::white;
}

// Sees the events of the dialog and its children before they do. Focus events only recolour a box
// and go on to it; a key is swallowed by returning true, so that neither the box nor the dialog's
// own key handling acts on it again.
bool FrmSetFridge::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Only the dialog's numbered boxes count. The line edit inside the date box is a QLineEdit
    // too, but is not in m_field and keeps its colour.
    const bool entry = box && std::find(m_field.begin(), m_field.end(), box) != m_field.end();
    switch (event->type()) {
    case QEvent::FocusIn:
        if (entry)
            SetBase(box, Focused);
        break;
    case QEvent::FocusOut:
        if (entry)
            SetBase(box, ownColour(box));
        break;
    case QEvent::KeyPress: {
        // The calendar and list pop-ups handle their own keys (Esc closes only them).
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() != this)
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        // With a modifier held, Esc is not taken here and goes the normal way.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The key may arrive at the line edit inside the date box, so its children count as the
        // date box too. On buttons and grids Enter is left alone.
        if (enter && (entry || watched == m_date || m_date->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
            EnterToTab(13);
            return true;
        }
        // A typed full stop in a time box is the colon of "8:30"; pasted text stays as it is.
        if (entry && isTimeBox(watched) && key->text() == QLatin1String(".")) {
            // Inserted at the caret, and replaces a selection as typing would.
            box->insert(QStringLiteral(":"));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the position of a button in m_cmd: 0 to 3 belong to the fridge panel, 4 to the day tab, 5
// and 6 to the year tabs.
void FrmSetFridge::CmdSetClick(int index)
{
    switch (index) {
    case 0:
        RefreshShow();
        focusLabelBox();
        break;
    case 1: saveFridge(); break;
    case 2: deleteFridge(); break;
    case 3: close(); break;
    case 4: saveDayRecord(); break;
    case 5: ShowTmprt(); break;
    case 6: ShowHumidity(); break;
    default: break;
    }
}

void FrmSetFridge::focusLabelBox()
{
    m_field[LabelBox]->setFocus();
    // Moves the caret to the end without marking, which also drops any selection.
    m_field[LabelBox]->end(false);
}

void FrmSetFridge::RefreshShow()
{
    // Clearing a filled box also sends textChanged, which switches Delete off.
    m_field[LabelBox]->clear();
    m_storedLabel.clear();
    try {
        Recordset &rs = OpenRecordset(FridgeListStatement());
        // The grid is filled before the shared recordset is closed and can then be used by the
        // next query.
        BindGrid(*m_gridShow, rs);
        rs.Close();
        SetGridShow(QStringLiteral("FrmSetFridge"), *m_gridShow);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // Stands after the catch, so the dialog ends in the adding state even when the list could not
    // be read. The tabs need an existing fridge and stay off until one is picked.
    m_tabs->setEnabled(false);
    m_addMode = true;
    m_famSet->setTitle(GetText(3503));
    m_cmd[2]->setEnabled(false);
    // Takes back the edit colour by returning to the dialog's palette.
    m_famSet->setPalette(palette());
}

void FrmSetFridge::pick()
{
    // Off first, so that a click on the heading or an empty row leaves the day and year tabs
    // closed.
    m_tabs->setEnabled(false);
    platform::ListGrid &g = *m_gridShow;
    // Row 0 is the heading, and column 0 holds the hidden FridgeID; without a number there is
    // nothing to pick.
    if (g.Cols() < 2 || g.Rows() < 2 || g.Row() < 1 || g.TextMatrix(g.Row(), 0).isEmpty())
        return;
    // Must be set before loadDayRecord below, which reads the day of this fridge.
    m_currentFridgeId = g.TextMatrix(g.Row(), 0).toInt();
    m_field[LabelBox]->setText(g.TextMatrix(g.Row(), 1));
    // Read back from the box, so that a later save compares the label with the text the box really
    // held.
    m_storedLabel = m_field[LabelBox]->text();
    m_tabs->setEnabled(true);
    loadDayRecord();
    m_addMode = false;
    m_famSet->setTitle(GetText(3504));
    // Has to follow setText above, since that change of the label switches Delete off.
    m_cmd[2]->setEnabled(true);
    QPalette p = m_famSet->palette();
    p.setColor(QPalette::Window, EditPanel);
    m_famSet->setPalette(p);
    QLineEdit *firstTime = m_field[size_t(TimeIndex(1))];
    // Comes after the load, which empties the rows first. Only a day whose first row has no time
    // gets the present one; a later change of date does not fill it in.
    if (firstTime->text().isEmpty()) {
        const QTime now = platform::now().time();
        firstTime->setText(QStringLiteral("%1:%2").arg(now.hour()).arg(now.minute()));
    }
    // Both lists: neither may go on showing, or exporting under the new label, the previous fridge.
    ResetGrid(*m_gridP);
    ResetGrid(*m_gridPS);
}

void FrmSetFridge::loadDayRecord()
{
    // Clears the twelve rows, 2 to 37. The label (1) and the units (0 and 38) stay, so a day
    // without a record starts with the units last shown.
    for (int i = 2; i <= 37; ++i)
        m_field[size_t(i)]->clear();
    // Dropped before the read: when the day has no row or the read fails, nothing of the previous
    // day can excuse a scan.
    m_loadedDay.reset();
    try {
        const std::optional<DayRecord> day = LoadDayRecord(m_currentFridgeId, m_date->date());
        if (!day)
            return;
        m_loadedDay = day;
        m_field[TemperatureUnitBox]->setText(day->temperatureUnit);
        m_field[HumidityUnitBox]->setText(day->humidityUnit);
        for (int k = 1; k <= SlotCount; ++k) {
            // The rows count from 1 in the window and from 0 in the record.
            m_field[size_t(TimeIndex(k))]->setText(day->times[size_t(k - 1)]);
            m_field[size_t(TemperatureIndex(k))]->setText(day->temperatures[size_t(k - 1)]);
            m_field[size_t(HumidityIndex(k))]->setText(day->humidities[size_t(k - 1)]);
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void FrmSetFridge::saveFridge()
{
    try {
        // The label box is passed as the source of the text as well, so that the scan check can
        // tell how it was entered. SaveFridge ignores the number and the stored label when adding.
        switch (SaveFridge(m_addMode, m_currentFridgeId, m_field[LabelBox]->text(), m_storedLabel, m_field[LabelBox])) {
        case FridgeSave::EmptyLabel:
            WarnEmptyField(3502);
            focusLabelBox();
            return;
        case FridgeSave::LabelScanned:
            // Repeats the check with the same trimmed text and stored label that SaveFridge used,
            // this time to get the wording.
            platform::msgBox(ScanRefusal(StripTitleSpaces(GetText(3502)), m_field[LabelBox],
                                             m_field[LabelBox]->text().trimmed(), m_addMode ? QString() : m_storedLabel),
                             platform::Icon::Information);
            focusLabelBox();
            // Must follow focusLabelBox, whose move of the caret would undo the selection.
            m_field[LabelBox]->selectAll();
            return;
        case FridgeSave::LabelTooLong:
            platform::msgBox(StripTitleSpaces(GetText(3502)) + GetText(3526).arg(FridgeLabelWidth()),
                             platform::Icon::Information);
            focusLabelBox();
            return;
        case FridgeSave::Saved: break;
        }
    } catch (const std::exception &e) {
        // The mode and the typed label are kept, so the user can try again.
        ShowError(e);
        focusLabelBox();
        return;
    }
    // Returns to the adding state, ready for the next fridge, after a rename too.
    RefreshShow();
    focusLabelBox();
}

void FrmSetFridge::deleteFridge()
{
    // The conditions are evaluated from left to right: with readings the message appears at once,
    // otherwise the question does, with No preselected, and only Yes reaches DeleteFridge. That
    // function checks again inside its transaction, so a reading added while the question was open
    // still gives the same message.
    try {
        // A fridge with readings is refused before the question.
        if (FridgeHasReadings(m_currentFridgeId)
            || (platform::msgBox(GetText(5005), platform::Icon::Warning, platform::Buttons::YesNo,
                                 platform::Answer::No)
                    == platform::Answer::Yes
                && DeleteFridge(m_currentFridgeId) == FridgeDelete::HasReadings)) {
            platform::msgBox(GetText(3522), platform::Icon::Information);
            return;
        }
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    // Reached after a delete and also after the answer No; both end in the adding state.
    RefreshShow();
    focusLabelBox();
}

void FrmSetFridge::saveDayRecord()
{
    // Takes the texts as typed. Trimming is left to the fridge functions, while the checks see
    // what the boxes show.
    DayRecord d;
    d.temperatureUnit = m_field[TemperatureUnitBox]->text();
    d.humidityUnit = m_field[HumidityUnitBox]->text();
    // The boxes travel with their texts, so that the scan check can judge how each one was
    // entered.
    d.from.temperatureUnit = m_field[TemperatureUnitBox];
    d.from.humidityUnit = m_field[HumidityUnitBox];
    for (int k = 1; k <= SlotCount; ++k) {
        const size_t i = size_t(k - 1);
        d.times[i] = m_field[size_t(TimeIndex(k))]->text();
        d.temperatures[i] = m_field[size_t(TemperatureIndex(k))]->text();
        d.humidities[i] = m_field[size_t(HumidityIndex(k))]->text();
        d.from.times[i] = m_field[size_t(TimeIndex(k))];
        d.from.temperatures[i] = m_field[size_t(TemperatureIndex(k))];
        d.from.humidities[i] = m_field[size_t(HumidityIndex(k))];
    }
    try {
        // The user number is stored only when the day gets a new row; an existing row keeps its
        // user. Without a loaded day a null pointer is passed.
        const DayProblem p = SaveDayRecord(m_currentFridgeId, m_date->date(), CurrentUser().UserID, d,
                                           m_loadedDay ? &*m_loadedDay : nullptr);
        if (p) {
            platform::msgBox(ProblemText(p), platform::Icon::Information);
            // Turns the kind of box and the row into a field number. The row counts from 1 like k,
            // so a humidity problem in row 3 leads to box 25 + 3 = 28.
            int box = TemperatureUnitBox;
            switch (p.box) {
            case DayProblem::TemperatureUnitBox: box = TemperatureUnitBox; break;
            case DayProblem::HumidityUnitBox: box = HumidityUnitBox; break;
            case DayProblem::TimeBox: box = TimeIndex(p.row); break;
            case DayProblem::TemperatureBox: box = TemperatureIndex(p.row); break;
            case DayProblem::HumidityBox: box = HumidityIndex(p.row); break;
            }
            m_field[size_t(box)]->setFocus();
            // A scan is selected for the typing or the next scan to replace.
            if (p.kind == DayProblem::Scanned)
                m_field[size_t(box)]->selectAll();
            return;
        }
    } catch (const std::exception &e) {
        ShowError(e);
        return;
    }
    // What was just saved becomes the state to compare with, so a second save does not judge the
    // new text against the day as first loaded. A refused or failed save leaves the earlier one in
    // place.
    m_loadedDay = d;
    platform::msgBox(GetText(3516), platform::Icon::Information);
}

void FrmSetFridge::ShowTmprt() { showYearList(0); }
void FrmSetFridge::ShowHumidity() { showYearList(1); }

void FrmSetFridge::showYearList(int tab)
{
    // Empty until a year has been chosen; without one no query is run.
    const QString year = m_year[size_t(tab)]->currentText();
    if (year.isEmpty()) {
        platform::msgBox(GetText(3505), platform::Icon::Information);
        return;
    }
    const ReadingKind kind = tab == 0 ? ReadingKind::Temperature : ReadingKind::Humidity;
    platform::ListGrid &grid = tab == 0 ? *m_gridP : *m_gridPS;
    try {
        // The button at 2 * tab is the descending one, so its state is the sort order.
        Recordset &rs = OpenYearList(kind, m_currentFridgeId, year.toInt(), m_order[size_t(2 * tab)]->isChecked());
        BindGrid(grid, rs);
        rs.Close();
        // Applied after the binding, when the grid has its columns. The two kinds have separate
        // layouts.
        SetGridShow(YearListLayout(kind), grid);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void FrmSetFridge::exportYearList(int tab)
{
    platform::ListGrid &grid = tab == 0 ? *m_gridP : *m_gridPS;
    // A grid with no more than a heading row, as after picking another fridge, has nothing to
    // export.
    if (grid.Rows() < 2 || grid.Cols() < 2)
        return;
    // Uses the label as it stands in the box, edits not yet saved included.
    const QString title =
        ExportTitle(m_field[LabelBox]->text(), tab == 0 ? ReadingKind::Temperature : ReadingKind::Humidity);
    // The grid and title of the request are set before ExportGrid is called, and match what is
    // passed to it.
    PrintRequest().Grid = &grid;
    PrintRequest().Title = title;
    ExportGrid(this, grid, title, 1, true);
}
