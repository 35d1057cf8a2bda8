/*
 * Builds the options dialog's five tab pages, fills them from Options() and writes changes back
 * through SaveOption(). Check boxes and radio buttons save in their clicked handlers, which
 * setChecked() does not trigger, so showFields() can fill the form without saving. Day counts go
 * through setDayCount(), with eventFilter() checking the text as the focus leaves the box. Titles
 * wait for done(), which accept(), reject() and the window's close box reach; m_closed records
 * that they are being written and tells eventFilter() and runDatabaseCommand() that the dialog is
 * closing.
 */
#include "admin/ui/frm_options.h"

#include "admin/options.h"
#include "admin/upkeep.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/help.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/ui/look.h"
#include "core/ui/refuse_on_leaving.h"
#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor PaleYellow(255, 255, 192);

QPushButton *Button(int textId, QWidget *parent)
{
    auto *b = new QPushButton(GetText(textId), parent);
    b->setAutoDefault(false); // Enter in a box sets nothing by itself
    return b;
}

QLabel *Label(int textId, QWidget *parent) { return new QLabel(GetText(textId), parent); }

// Changes just the Base role in a copy of the palette, so the box keeps its text and selection
// colours.
void Paint(QLineEdit *box, const QColor &colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// A tab's page: one frame that holds the controls.
QVBoxLayout *PageFrame(QWidget *page, const QString &title = {})
{
    // The outer layout is installed on the page and the returned one on the group box, so the
    // callers' rows land inside the frame.
    auto *outer = new QVBoxLayout(page);
    auto *frame = new QGroupBox(title, page);
    outer->addWidget(frame);
    return new QVBoxLayout(frame);
}

} // namespace

FrmOptions::FrmOptions(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(GetText(5136));
    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    // The order here fixes the tab indexes: periodPage() gets index 3, the tab selected at the end
    // of the constructor.
    SSTab->addTab(databasePage(), GetText(2902));
    SSTab->addTab(businessPage(), GetText(2903));
    SSTab->addTab(alertPage(), GetText(2904));
    SSTab->addTab(periodPage(), GetText(2905));
    SSTab->addTab(printPage(), GetText(2907));

    CmdHelp = Button(5012, this);
    CmdHelp->setFixedWidth(Twips(400));
    CmdDefault = Button(2906, this);
    CmdOK = Button(5011, this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdHelp);
    buttons->addStretch();
    buttons->addWidget(CmdDefault);
    buttons->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab);
    layout->addLayout(buttons);
    setFixedSize(Twips(6840), Twips(5310));

    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdDefault, &QPushButton::clicked, this, &FrmOptions::restoreDefaults);
    connect(CmdHelp, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/shezhixuanxiang.html")); });

    // Runs after all five pages exist, because it writes to controls on each of them.
    showFields();
    SSTab->setCurrentIndex(3);
}

QWidget *FrmOptions::databasePage()
{
    auto *page = new QWidget;
    QVBoxLayout *frame = PageFrame(page);
    CheBak = new QCheckBox(GetText(2908), page);
    // Read-only, so a path enters through showFields() or through chooseBackupFolder(), which
    // checks it first.
    TxtDir = new QLineEdit(page);
    TxtDir->setReadOnly(true);
    CmdGetDir = Button(2909, page);
    auto *dir = new QHBoxLayout;
    dir->addWidget(TxtDir, 1);
    dir->addWidget(CmdGetDir);
    auto *commands = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // Texts 3304 to 3306 caption indexes 0 to 2, and runDatabaseCommand() adds the same index
        // to Command::CompactDB, so captions and commands must keep one order.
        CmdDatabase[i] = Button(3304 + i, page);
        commands->addWidget(CmdDatabase[i]);
        connect(CmdDatabase[i], &QPushButton::clicked, this, [this, i] { runDatabaseCommand(i); });
    }
    frame->addWidget(CheBak);
    frame->addLayout(dir);
    frame->addStretch();
    frame->addLayout(commands);
    frame->addStretch();

    connect(CheBak, &QCheckBox::clicked, this,
            [](bool on) { SaveOption(&OptionsRecord::AutoBackUp, QStringLiteral("AutoBackUp"), on); });
    connect(CmdGetDir, &QPushButton::clicked, this, &FrmOptions::chooseBackupFolder);
    return page;
}

QWidget *FrmOptions::businessPage()
{
    auto *page = new QWidget;
    QVBoxLayout *frame = PageFrame(page);
    CheIntoRegOut = new QCheckBox(GetText(2910), page);
    CheCKPSW = new QCheckBox(GetText(2911), page);
    ChePrice = new QCheckBox(GetText(2912), page);
    CheAutoGetSupplier = new QCheckBox(GetText(2944), page);
    for (QCheckBox *c : {CheIntoRegOut, CheCKPSW, ChePrice, CheAutoGetSupplier})
        frame->addWidget(c);
    CmdExp = Button(2920, page);
    // lblLabels is shared by two pages: 7 and 8 belong here, 0 to 6 to alertPage().
    lblLabels[7] = Label(2931, page);
    TxtExpMinDays = new QLineEdit(page);
    TxtExpMinDays->setFixedWidth(Twips(800));
    lblLabels[8] = Label(2932, page);
    auto *line = new QHBoxLayout;
    line->addWidget(CmdExp);
    line->addWidget(lblLabels[7]);
    line->addWidget(TxtExpMinDays);
    line->addWidget(lblLabels[8]);
    line->addStretch();
    frame->addLayout(line);

    auto *scheme = new QGroupBox(GetText(2941), page);
    scheme->setObjectName(QStringLiteral("FraBarCode"));
    auto *schemeLayout = new QVBoxLayout(scheme);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        OptBarCode[i] = new QRadioButton(GetText(2942 + i), scheme);
        group->addButton(OptBarCode[i]);
        schemeLayout->addWidget(OptBarCode[i]);
        connect(OptBarCode[i], &QRadioButton::clicked, this, [i] {
            // Stored as the text "0" or "1"; showFields() maps it back to a button with
            // OptionIndex().
            const QString kind = QString::number(i);
            SaveOption(&OptionsRecord::BarCodeKind, QStringLiteral("BarCodeKind"), kind);
            // The label command follows the scheme at once.
            if (auto *main = dynamic_cast<FrmMain *>(CurrentShellHost()))
                main->setBarCodeCaptions(kind);
        });
    }
    frame->addWidget(scheme);

    connect(CheIntoRegOut, &QCheckBox::clicked, this,
            [](bool on) { SaveOption(&OptionsRecord::AutoIntoProductOut, QStringLiteral("AutoIntoProductOut"), on); });
    connect(CheCKPSW, &QCheckBox::clicked, this,
            [](bool on) { SaveOption(&OptionsRecord::ProtectByPSW, QStringLiteral("ProtectByPSW"), on); });
    connect(ChePrice, &QCheckBox::clicked, this,
            [](bool on) { SaveOption(&OptionsRecord::DonotShowOutPrice, QStringLiteral("DonotShowOutPrice"), on); });
    connect(CheAutoGetSupplier, &QCheckBox::clicked, this,
            [](bool on) { SaveOption(&OptionsRecord::AutoGetSupplier, QStringLiteral("AutoGetSupplier"), on); });
    connect(CmdExp, &QPushButton::clicked, this, [this] { setDayCount(TxtExpMinDays); });
    // Typing saves nothing by itself: the filter checks the count when the box is left, and the
    // button beside it saves it.
    TxtExpMinDays->installEventFilter(this);
    return page;
}

QWidget *FrmOptions::alertPage()
{
    auto *page = new QWidget;
    QVBoxLayout *frame = PageFrame(page);
    CheTip = new QCheckBox(GetText(2913), page);
    frame->addWidget(CheTip);
    // Label i takes texts[i]: 0 to 2 form the legend row, 3 stands before the day box and 4 to 6
    // after it. Text 2916 serves both rows, as labels 2 and 6.
    const int texts[7] = {2914, 2915, 2916, 2917, 2918, 2919, 2916};
    for (int i = 0; i < 7; ++i)
        lblLabels[i] = Label(texts[i], page);
    lblLabels[1]->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblLabels[5]->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    auto *legend = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        legend->addWidget(lblLabels[i]);
    legend->addStretch();
    frame->addLayout(legend);
    CmdSet = Button(2920, page);
    TxtDays2Exp = new QLineEdit(page);
    TxtDays2Exp->setFixedWidth(Twips(800));
    auto *line = new QHBoxLayout;
    line->addWidget(CmdSet);
    line->addWidget(lblLabels[3]);
    line->addWidget(TxtDays2Exp);
    for (int i = 4; i < 7; ++i)
        line->addWidget(lblLabels[i]);
    line->addStretch();
    frame->addLayout(line);
    frame->addStretch();

    connect(CheTip, &QCheckBox::clicked, this,
            [](bool on) { SaveOption(&OptionsRecord::TipWhenLogin, QStringLiteral("TipWhenLogin"), on); });
    connect(CmdSet, &QPushButton::clicked, this, [this] { setDayCount(TxtDays2Exp); });
    TxtDays2Exp->installEventFilter(this);
    return page;
}

QWidget *FrmOptions::periodPage()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    auto *presets = new QGridLayout;
    auto *presetGroup = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        OptRQ[i] = new QRadioButton(GetText(5080 + i), page);
        presetGroup->addButton(OptRQ[i]);
        // Fills column by column, two rows high: button 3 goes to row 1, column 1, and button 4 to
        // row 0, column 2.
        presets->addWidget(OptRQ[i], i % 2, i / 2);
        // The button's index is the stored value, 0 to 5, so reordering the buttons would change
        // what saved settings mean.
        connect(OptRQ[i], &QRadioButton::clicked, this, [i] {
            SaveOption(&OptionsRecord::QueryDefaultDate, QStringLiteral("QueryDefaultDate"), qint16(i));
        });
    }
    outer->addLayout(presets);

    auto *frame = new QGroupBox(GetText(2925), page);
    frame->setObjectName(QStringLiteral("FrmDay"));
    auto *days = new QVBoxLayout(frame);
    auto *dayGroup = new QButtonGroup(this);
    const int texts[3] = {2926, 2927, 2929};
    for (int i = 0; i < 3; ++i) {
        OptDay[i] = new QRadioButton(GetText(texts[i]), frame);
        dayGroup->addButton(OptDay[i]);
        connect(OptDay[i], &QRadioButton::clicked, this, [this, i] { chooseClosingDay(i); });
    }
    CmbDay = new QComboBox(frame);
    // 28 is the last day found in every month, so a chosen day exists in February too. Day d sits
    // at index d - 1.
    for (int d = 1; d <= 28; ++d)
        CmbDay->addItem(QString::number(d));
    auto *LabDay = Label(2928, frame);
    auto *monthly = new QHBoxLayout;
    monthly->addWidget(OptDay[1]);
    monthly->addWidget(CmbDay);
    monthly->addWidget(LabDay);
    monthly->addStretch();
    days->addWidget(OptDay[0]);
    days->addLayout(monthly);
    days->addWidget(OptDay[2]);
    outer->addWidget(frame);
    outer->addStretch();

    // activated comes from the user's pick, not from setCurrentIndex(). A day picked while another
    // option is checked is not saved yet; chooseClosingDay(1) reads it from the list when
    // OptDay[1] is clicked.
    connect(CmbDay, &QComboBox::activated, this, [this] {
        if (OptDay[1]->isChecked())
            chooseClosingDay(1);
    });
    return page;
}

QWidget *FrmOptions::printPage()
{
    auto *page = new QWidget;
    QVBoxLayout *frame = PageFrame(page);
    ChePrintRowNumber = new QCheckBox(GetText(2945), page);
    frame->addWidget(ChePrintRowNumber);
    // Rows in the order in, out, scrap, stock; the controls keep the indexes of their options.
    const int rowBox[4] = {0, 1, 3, 2};
    const int rowLabel[4] = {2936, 2937, 2939, 2938};
    for (int row = 0; row < 4; ++row) {
        // box indexes ReportTitles(), CmbTitle and the button pair at 2 * box. The third row,
        // scrap, has box 3 and so OptTitle[6] and OptTitle[7].
        const int box = rowBox[row];
        frame->addWidget(Label(rowLabel[row], page));
        // All eight buttons have the page as parent and would exclude one another as siblings; a
        // group for each row lets every title keep its own choice.
        auto *group = new QButtonGroup(this);
        auto *line = new QHBoxLayout;
        for (int k = 0; k < 2; ++k) {
            // The even button picks the default title and the odd one the custom title;
            // showFields(), restoreDefaults() and done() rely on this.
            OptTitle[2 * box + k] = new QRadioButton(GetText(k == 0 ? 2940 : 5085), page);
            group->addButton(OptTitle[2 * box + k]);
            line->addWidget(OptTitle[2 * box + k]);
        }
        CmbTitle[box] = new QComboBox(page);
        CmbTitle[box]->setEditable(true);
        // Enter in the edit field must not add the typed text to the list; the title is taken from
        // currentText() at closing.
        CmbTitle[box]->setInsertPolicy(QComboBox::NoInsert);
        new RefuseOnLeaving(CmbTitle[box], [this, box] { return TitleScanRefusal(box, CmbTitle[box], CmbTitle[box]->currentText()); });
        line->addWidget(CmbTitle[box], 1);
        frame->addLayout(line);
    }
    connect(ChePrintRowNumber, &QCheckBox::clicked, this,
            [](bool on) { SaveOption(&OptionsRecord::PrintRowNumber, QStringLiteral("PrintRowNumber"), on); });
    return page;
}

void FrmOptions::showFields()
{
    const OptionsRecord &o = Options();
    CheBak->setChecked(o.AutoBackUp);
    TxtDir->setText(o.AutoBacKupDBPath);
    CheIntoRegOut->setChecked(o.AutoIntoProductOut);
    CheCKPSW->setChecked(o.ProtectByPSW);
    ChePrice->setChecked(o.DonotShowOutPrice);
    CheAutoGetSupplier->setChecked(o.AutoGetSupplier);
    CheTip->setChecked(o.TipWhenLogin);
    ChePrintRowNumber->setChecked(o.PrintRowNumber);
    TxtExpMinDays->setText(QString::number(o.ExpMinDays));
    TxtDays2Exp->setText(QString::number(o.Days2Exp));
    // An index of -1 leaves both buttons unchecked instead of reaching outside the array.
    if (const int i = OptionIndex(o.BarCodeKind, 2); i >= 0)
        OptBarCode[i]->setChecked(true);
    if (const int i = OptionIndex(QString::number(o.QueryDefaultDate), 6); i >= 0)
        OptRQ[i]->setChecked(true);
    const ClosingDayView day = ShowClosingDay(o.FinancialDay);
    // findText() gives -1 for a day outside the list, which empties the selection;
    // chooseClosingDay() tests for that. A stored "1.5" selects day 5 at index 4 and checks
    // OptDay[1].
    CmbDay->setCurrentIndex(CmbDay->findText(day.day));
    OptDay[day.option]->setChecked(true);
    // Both arrays follow the box order in, out, stock, scrap, not the order of the rows on the
    // page.
    const bool defaults[4] = {o.TitleDefaultIn, o.TitleDefaultOut, o.TitleDefaultInv, o.TitleDefaultScrap};
    const QString customs[4] = {o.CustomTitleIn, o.CustomTitleOut, o.CustomTitleInv, o.CustomTitleScrap};
    for (int i = 0; i < 4; ++i) {
        // A custom stock title gives 2 * 2 + 1, so OptTitle[5] is checked.
        OptTitle[2 * i + (defaults[i] ? 0 : 1)]->setChecked(true);
        CmbTitle[i]->setEditText(customs[i]);
    }
}

// Saves the closing day for the chosen option. Option 1 needs a day from the list and is refused
// without one, leaving the stored value as it was; with day 5 it saves "1.5". Options 0 and 2 do
// not use the day.
void FrmOptions::chooseClosingDay(int option)
{
    if (option == 1 && CmbDay->currentIndex() < 0) {
        platform::msgBox(GetText(2930), platform::Icon::Information);
        CmbDay->setFocus();
        return;
    }
    SaveOption(&OptionsRecord::FinancialDay, QStringLiteral("FinancialDay"), ClosingDayValue(option, CmbDay->currentText()));
}

// Checks, rounds and saves the count of either day box. The refusal is both the test and the
// number of the text to show, so 0 means the count passed.
void FrmOptions::setDayCount(QLineEdit *box)
{
    const QString typed = box->text();
    if (const int refusal = DayCountRefusal(typed)) {
        // Leaving the box has just said so when the click took the focus.
        if (m_refused != box)
            platform::msgBox(GetText(refusal), platform::Icon::Information);
        // Forgotten after one use, so the message is held back for one click at most.
        m_refused = nullptr;
        box->setFocus();
        return;
    }
    const qint32 days = DayCountValue(typed);
    // The box itself decides which option is written; a box other than TxtExpMinDays goes to
    // Days2Exp.
    if (box == TxtExpMinDays) {
        SaveOption(&OptionsRecord::ExpMinDays, QStringLiteral("ExpMinDays"), days);
        platform::msgBox(GetText(2933) + GetText(2931) + typed + GetText(2932), platform::Icon::Information);
    } else {
        SaveOption(&OptionsRecord::Days2Exp, QStringLiteral("Days2Exp"), days);
        platform::msgBox(GetText(2933) + GetText(2917) + typed + GetText(2924), platform::Icon::Information);
    }
}

// Checks a day box as the focus leaves it. A bad count takes the focus back, turns the box yellow
// and shows the reason, while m_refused keeps setDayCount() from repeating it when a click on the
// box's button caused the move. With "-3" typed and that button clicked, text 2921 is shown once,
// from here.
bool FrmOptions::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // A key press may change the text, so the message already shown no longer stands for it.
    if (box && event->type() == QEvent::KeyPress)
        m_refused = nullptr;
    // Once m_closed is set the dialog is going away, and a box losing the focus is not checked.
    if (!box || event->type() != QEvent::FocusOut || m_closed)
        return QDialog::eventFilter(watched, event);
    // Only a move to another control of this dialog is checked: a box of its own or another window
    // taking the focus is no leaving.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return QDialog::eventFilter(watched, event);
    const int refusal = DayCountRefusal(box->text());
    if (!refusal) {
        // Clears the yellow left by an earlier refusal.
        Paint(box, Qt::white);
        return QDialog::eventFilter(watched, event);
    }
    m_refused = box;
    box->setFocus(); // taken back before the focus reaches the other control
    Paint(box, PaleYellow);
    platform::msgBox(GetText(refusal), platform::Icon::Information);
    // Ends the event here: the box has been given the focus again and must not handle having lost
    // it.
    return true;
}

void FrmOptions::chooseBackupFolder()
{
    const QString folder = ChooseBackupFolder();
    if (folder.isEmpty())
        return;
    // Yes to this question means going back: the folder is dropped and neither the box nor the
    // setting changes. With another answer the folder is kept although it shares the system's file
    // system.
    if (OnSystemFileSystem(folder)
        && platform::msgBox(GetText(2934) + QStringLiteral("\n\n") + GetText(2935), platform::Icon::Question,
                            platform::Buttons::YesNo, platform::Answer::Yes)
               == platform::Answer::Yes)
        return;
    TxtDir->setText(folder);
    SaveOption(&OptionsRecord::AutoBacKupDBPath, QStringLiteral("AutoBacKupDBPath"), folder);
}

void FrmOptions::runDatabaseCommand(int index)
{
    // Closes through done(), which writes the titles and sets m_closed unless a title is refused.
    accept();
    if (!m_closed)
        return; // a title refused the closing: the dialog stands, and no command runs
    // Index 0 to 2 selects CompactDB and the two commands that follow it in Command, paired with
    // rights 1 to 3.
    const Command command = Command(int(Command::CompactDB) + index);
    const int right = 1 + index; // the right of the same command's menu item
    // Run once the dialog is gone: a restore ends the program.
    QTimer::singleShot(0, QCoreApplication::instance(), [command, right] {
        // The lambda holds copies and runs in the application's context, so it does not depend on
        // the dialog still existing.
        if (!HasRight(right)) {
            WarnNoRight(QStringLiteral("，"));
            return;
        }
        DoIt(command);
    });
}

// Resets part of the options: BarCodeKind, ExpMinDays, AutoGetSupplier, PrintRowNumber, the backup
// folder and the custom title texts stay as they are. Since setChecked() emits no clicked, each
// control set here needs its own save after it; the title choices get theirs in done().
void FrmOptions::restoreDefaults()
{
    TxtDays2Exp->setText(QStringLiteral("30"));
    // Takes the same path as the button beside the box, so the user also sees its confirmation.
    setDayCount(TxtDays2Exp);
    CheBak->setChecked(true);
    SaveOption(&OptionsRecord::AutoBackUp, QStringLiteral("AutoBackUp"), true);
    CheIntoRegOut->setChecked(false);
    SaveOption(&OptionsRecord::AutoIntoProductOut, QStringLiteral("AutoIntoProductOut"), false);
    CheCKPSW->setChecked(true);
    SaveOption(&OptionsRecord::ProtectByPSW, QStringLiteral("ProtectByPSW"), true);
    ChePrice->setChecked(true);
    SaveOption(&OptionsRecord::DonotShowOutPrice, QStringLiteral("DonotShowOutPrice"), true);
    OptRQ[0]->setChecked(true);
    SaveOption(&OptionsRecord::QueryDefaultDate, QStringLiteral("QueryDefaultDate"), qint16(0));
    CheTip->setChecked(true);
    SaveOption(&OptionsRecord::TipWhenLogin, QStringLiteral("TipWhenLogin"), true);
    OptDay[2]->setChecked(true);
    chooseClosingDay(2);
    for (int i = 0; i < 8; i += 2)
        OptTitle[i]->setChecked(true);
    // Sets the record alone; the keys are written by done(), which reads the buttons checked
    // above.
    Options().TitleDefaultIn = Options().TitleDefaultOut = Options().TitleDefaultInv = Options().TitleDefaultScrap = true;
}

// Stops at the first refused box, so one message appears at a time.
bool FrmOptions::titleRefused()
{
    for (int box = 0; box < 4; ++box) {
        const QString why = TitleScanRefusal(box, CmbTitle[box], CmbTitle[box]->currentText());
        if (why.isEmpty())
            continue;
        platform::msgBox(why, platform::Icon::Information);
        // The tab holding the box is brought forward before the box is focused, since a widget on
        // a hidden page cannot take the keyboard.
        for (int tab = 0; tab < SSTab->count(); ++tab)
            if (SSTab->widget(tab)->isAncestorOf(CmbTitle[box]))
                SSTab->setCurrentIndex(tab);
        RefocusEntry(CmbTitle[box]);
        return true;
    }
    return false;
}

// Returning before QDialog::done() is what keeps the dialog open after a refused title; the result
// passed in is then dropped.
void FrmOptions::done(int result)
{
    if (!m_closed) {
        // Closing writes the titles: a scan left in one keeps the dialog open, the title selected.
        if (titleRefused())
            return;
        // Set before the saves and before the dialog hides, so a second call skips the writing and
        // eventFilter() ignores the focus lost while closing.
        m_closed = true;
        const auto titles = ReportTitles();
        // The default flag comes from the even button of each pair: box 3 reads OptTitle[6].
        for (size_t box = 0; box < titles.size(); ++box)
            SaveOption(titles[box].isDefault, QLatin1String(titles[box].defaultKey), OptTitle[2 * box]->isChecked());
        for (size_t box = 0; box < titles.size(); ++box)
            SaveOption(titles[box].custom, QLatin1String(titles[box].customKey), CmbTitle[box]->currentText());
    }
    QDialog::done(result);
}
