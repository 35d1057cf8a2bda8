// The three cancellation windows offscreen: nothing at opening, period and filter searches in both
// orders, number searches, the cancel run over a block with a refused row, the period refusal.
#include "core/settings.h"
#include "core/texts.h"
#include "platform/list_grid.h"
#include "stockout/ui/frm_cancel.h"
#include "core/ui/widget_helpers.h"
#include "movements/ui/stock_window_parts.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// Out lines: id, date, department, InID (1 glucose, 2 urea), user.
void addOut(StockFixture &f, qint32 id, const QDate &date, const QString &department, qint32 inId,
            qint32 user = StockFixture::Admin)
{
    // The serial number is built from the date, so 2024-01-04 gives 20240104001 and two lines
    // added for one day share a note number. Amount and unit price are 1 and Cancel is 0, which
    // makes each line live. The line is written straight into the table, without going through a
    // stock-out window.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "InID, UserID, EnterTime, Cancel) VALUES (?, ?, ?, ?, '张三', 1, 1, ?, ?, ?, 0)"),
           {id, date, date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("001"), department, inId, user,
            QDateTime(date, QTime(9, 0))});
}

void threeLines(StockFixture &f)
{
    addOut(f, 1, QDate(2024, 1, 4), QStringLiteral("生化组"), 1);
    addOut(f, 2, QDate(2024, 1, 3), QStringLiteral("免疫组"), 2);
    addOut(f, 3, QDate(2023, 12, 20), QStringLiteral("生化组"), 1);
}

QList<int> ids(const platform::ListGrid &g)
{
    // Row 0 is the heading, so reading starts at row 1, and a grid with no data rows gives an
    // empty list. The id is taken from column 0.
    QList<int> out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, 0).toInt();
    return out;
}

// The caller owns the window. Tests declare it after their StockFixture, so it is destroyed before
// the fixture it works with. It is shown here because the tests send it real mouse and key events.
std::unique_ptr<FrmCancel> open(MovementTable t)
{
    std::unique_ptr<FrmCancel> w;
    switch (t) {
    case MovementTable::In: w = std::make_unique<FrmCancelIn>(); break;
    case MovementTable::Out: w = std::make_unique<FrmCancelOut>(); break;
    case MovementTable::Scrap: w = std::make_unique<FrmCancelScrap>(); break;
    }
    w->resize(1200, 800);
    w->show();
    return w;
}
} // namespace

// Qt Test finds the slots by name and pairs each _data slot with the test it feeds. Each test
// builds its own fixture and window, so none depends on rows left by another.
class TestFrmCancel : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and again for each data row, so options changed in one test, such as
    // QueryDefaultDate, don't carry over to the next.
    void init() { ResetOptions(); }
    void openingListsNothing();
    void periodAndFilters_data();
    void periodAndFilters();
    void numberSearchIgnoresPeriodAndFilters();
    void cancelBlockWithRefusedRow();
    void startAfterEndRefused_data();
    void startAfterEndRefused();
    void pickerClickSelectsCustom();
    void enterInANumberBoxGoesOnToTheList_data();
    void enterInANumberBoxGoesOnToTheList();
};

void TestFrmCancel::openingListsNothing()
{
    StockFixture f;
    threeLines(f);
    // Both options are set before the window opens, because the preset and the order checkbox are
    // expected to show them straight away.
    Options().QueryDefaultDate = 4;
    Options().OrderByDate = 1;
    auto w = open(MovementTable::Out);
    // A single column marks a list that has not been searched; a search brings 23, as
    // periodAndFilters checks.
    QCOMPARE(w->GridShow()->Cols(), 1);
    QVERIFY(!w->CmdCancelDataButton()->isEnabled());
    // A click on the empty list has no line to cancel.
    QTest::mouseClick(w->GridShow()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!w->CmdCancelDataButton()->isEnabled());
    QVERIFY(w->OptRQ(4)->isChecked());
    // All three test lines lie outside this one day, so the full result at the end also proves
    // that the pickers don't limit preset 4.
    QCOMPARE(w->DTPrq(0)->date(), QDate(2004, 1, 25));
    QCOMPARE(w->DTPrq(1)->date(), QDate(2004, 1, 25));
    QVERIFY(w->CheOrderByDate()->isChecked());
    QCOMPARE(f.configRows().value(QStringLiteral("OrderByDate")), QStringLiteral("1"));
    // Unlimited searches without a date limit.
    w->CmdQButton()->click();
    QCOMPARE(ids(*w->GridShow()), (QList<int>{3, 2, 1}));
}

void TestFrmCancel::periodAndFilters_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QStringList>("boxes"); // department, category, reagent, supplier
    QTest::addColumn<QList<int>>("expected");
    const QStringList none{QString(), QString(), QString(), QString()};
    QTest::newRow("this month by date") << 0 << true << none << QList<int>{2, 1};
    QTest::newRow("last month") << 1 << true << none << QList<int>{3};
    // Without date order the urea line comes first, then the two glucose lines, December's 3
    // before January's 1.
    QTest::newRow("unlimited by category") << 4 << false << none << QList<int>{2, 3, 1};
    QTest::newRow("department") << 2 << true << QStringList{QStringLiteral(" 生化 "), {}, {}, {}} << QList<int>{1};
    QTest::newRow("blank supplier matches all") << 4 << true << QStringList{{}, {}, {}, QStringLiteral("  ")}
                                                << QList<int>{3, 2, 1};
    // Two spaces are a real condition in the reagent box and match no line here, while in the
    // supplier box above they count as no filter. An empty string filters nothing in either.
    QTest::newRow("blank reagent matches blanks") << 4 << true << QStringList{{}, {}, QStringLiteral("  "), {}}
                                                  << QList<int>{};
    QTest::newRow("reagent and category") << 4 << true
                                          << QStringList{{}, QStringLiteral("生化"), QStringLiteral("葡萄糖"), {}}
                                          << QList<int>{3, 1};
}

void TestFrmCancel::periodAndFilters()
{
    QFETCH(int, preset);
    QFETCH(bool, byDate);
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, expected);
    StockFixture f;
    threeLines(f);
    auto w = open(MovementTable::Out);
    w->OptRQ(preset)->click();
    // A click toggles the box, so it is clicked just when its state differs from the wanted one.
    if (w->CheOrderByDate()->isChecked() != byDate)
        w->CheOrderByDate()->click();
    for (int i = 0; i < 4; ++i)
        w->FilterBox(i)->setEditText(boxes[i]);
    w->CmdQButton()->click();
    // The column count shows that the search ran even where no row is expected, as in the blank
    // reagent case.
    QCOMPARE(w->GridShow()->Cols(), 23);
    QCOMPARE(ids(*w->GridShow()), expected);
}

void TestFrmCancel::numberSearchIgnoresPeriodAndFilters()
{
    StockFixture f;
    threeLines(f);
    auto w = open(MovementTable::Out);
    w->OptRQ(0)->click();
    w->FilterBox(0)->setEditText(QStringLiteral("免疫"));
    w->CmbSN()->setFocus();
    QTest::keyClicks(w->CmbSN()->lineEdit(), QStringLiteral("2023122000"));
    // Ten of the eleven digits list nothing, so a number must match in full. The last digit brings
    // the row without a click on the query button.
    QCOMPARE(ids(*w->GridShow()), QList<int>{});
    QTest::keyClicks(w->CmbSN()->lineEdit(), QStringLiteral("1"));
    QCOMPARE(ids(*w->GridShow()), QList<int>{3});
    // The list offers live numbers, newest first.
    w->CmbSN()->showPopup();
    QCOMPARE(w->CmbSN()->itemText(0), QStringLiteral("20240104001"));
    // Filling the list must not replace the typed number with its first entry.
    QCOMPARE(w->CmbSN()->currentText(), QStringLiteral("20231220001"));
    w->CmbSN()->hidePopup();
}

void TestFrmCancel::cancelBlockWithRefusedRow()
{
    StockFixture f;
    for (int i = 1; i <= 5; ++i)
        addOut(f, i, QDate(2024, 1, i), QStringLiteral("生化组"), 1, i == 3 ? StockFixture::Admin : StockFixture::Clerk);
    f.signIn(StockFixture::Clerk);
    Options().ProtectByPSW = false;
    auto w = open(MovementTable::Out);
    w->OptRQ(4)->click();
    if (!w->CheOrderByDate()->isChecked())
        w->CheOrderByDate()->click();
    w->CmdQButton()->click();
    platform::ListGrid *g = w->GridShow();
    // In date order grid row n holds id n, so clicks on rows 2 and 4 select ids 2 to 4.
    QCOMPARE(ids(*g), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(!w->CmdCancelDataButton()->isEnabled());
    clickCell(g, 2, shownCol(g));
    QVERIFY(w->CmdCancelDataButton()->isEnabled());
    clickCell(g, 4, shownCol(g), Qt::ShiftModifier);
    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    f.dialogs.answer(platform::Answer::Yes);
    w->CmdCancelDataButton()->click();
    const QList<platform::DialogCall> m = f.dialogs.messages();
    QCOMPARE(m[0].text, GetText(5144) + QStringLiteral("2 ～ 4") + GetText(1326));
    QCOMPARE(m[0].icon, platform::Icon::Question);
    QVERIFY(m[1].text.startsWith(GetText(1229)));
    // The refusal of row 3 does not stop the run: row 4 is still cancelled. Cancelled lines leave
    // the list but stay in the table with their Cancel flag set.
    QCOMPARE(ids(*g), (QList<int>{1, 3, 5}));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("Cancel=True")), 2);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 12.0);
    QVERIFY(!w->CmdCancelDataButton()->isEnabled());
}

void TestFrmCancel::startAfterEndRefused_data()
{
    // Enum values travel as int, which QFETCH handles without registering a metatype. The text is
    // the same in the three windows, but stock-in shows it with a different icon.
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("icon");
    QTest::newRow("stock-in") << int(MovementTable::In) << int(platform::Icon::Information);
    QTest::newRow("stock-out") << int(MovementTable::Out) << int(platform::Icon::Warning);
    QTest::newRow("scrap") << int(MovementTable::Scrap) << int(platform::Icon::Warning);
}

void TestFrmCancel::startAfterEndRefused()
{
    QFETCH(int, table);
    QFETCH(int, icon);
    StockFixture f;
    auto w = open(MovementTable(table));
    w->OptRQ(4)->click();
    // The start, 1 February, is later than the end, 1 January. The refusal is expected although
    // preset 4 was clicked, whose searches elsewhere carry no date limit.
    w->DTPrq(0)->setDate(QDate(2024, 2, 1));
    w->DTPrq(1)->setDate(QDate(2024, 1, 1));
    w->CmdQButton()->click();
    QCOMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(f.dialogs.messages()[0].text, GetText(1807));
    QCOMPARE(int(f.dialogs.messages()[0].icon), icon);
    // Still the single opening column, so the search stopped before filling the list.
    QCOMPARE(w->GridShow()->Cols(), 1);
}

void TestFrmCancel::pickerClickSelectsCustom()
{
    StockFixture f;
    auto w = open(MovementTable::Scrap);
    QVERIFY(w->OptRQ(0)->isChecked());
    QCOMPARE(w->DTPrq(0)->date(), QDate(2024, 1, 1));
    // Clicking a picker switches to preset 5 and moves both dates to today, replacing the month
    // start of 1 January.
    QTest::mouseClick(w->DTPrq(0), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(w->OptRQ(5)->isChecked());
    QCOMPARE(w->DTPrq(0)->date(), QDate(2024, 1, 5));
    QCOMPARE(w->DTPrq(1)->date(), QDate(2024, 1, 5));
    // The date then picked stays.
    w->DTPrq(0)->setDate(QDate(2023, 6, 1));
    // Preset 5 is already chosen, so this click must not fill in today again; otherwise the start
    // would jump back to 5 January.
    QTest::mouseClick(w->DTPrq(0), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(w->DTPrq(0)->date(), QDate(2023, 6, 1));
}

void TestFrmCancel::enterInANumberBoxGoesOnToTheList_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("key");
    // Main Enter and keypad Enter are different Qt keys, Key_Return and Key_Enter, so each needs a
    // row.
    QTest::newRow("撤销出库, note number, Enter") << int(MovementTable::Out) << false << "20240104001" << int(Qt::Key_Return);
    QTest::newRow("撤销报损, note number, keypad Enter") << int(MovementTable::Scrap) << false << "20240104001" << int(Qt::Key_Enter);
    QTest::newRow("撤销入库, note number, Enter") << int(MovementTable::In) << false << "20240104001" << int(Qt::Key_Return);
    QTest::newRow("撤销入库, invoice number, Enter") << int(MovementTable::In) << true << "FP1" << int(Qt::Key_Return);
}

// A number typed into its box lists its rows at once: Enter goes on to that list, and the next
// Enter there opens no help (the ？ button came next in the tab order).
void TestFrmCancel::enterInANumberBoxGoesOnToTheList()
{
    QFETCH(int, table);
    QFETCH(bool, invoice);
    QFETCH(QString, number);
    QFETCH(int, key);
    StockFixture f;
    threeLines(f);
    addOut(f, 4, QDate(2024, 1, 4), QStringLiteral("免疫组"), 2); // a second line of the out note
    auto w = open(MovementTable(table));
    int helpOpened = 0;
    // The buttons are found by their caption, and the counter is connected beside whatever the
    // window itself does on a click.
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("？"))
            connect(b, &QPushButton::clicked, [&helpOpened] { ++helpOpened; });
    w->activateWindow();
    // Without an active window QApplication::focusWidget() can be null, and the key events below
    // would have no target.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QComboBox *box = invoice ? static_cast<QComboBox *>(w->CmbInvoiceNumber()) : static_cast<QComboBox *>(w->CmbSN());
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(box->lineEdit(), number);
    // A real keypad Enter carries KeypadModifier, so the simulated one does too.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // Keys go to whichever widget holds the focus, as they would from a keyboard, so a wrong focus
    // move shows up in the checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), keypad);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->GridShow()));
    // Down there moves through the rows.
    if (w->GridShow()->Rows() > 2) {
        QCOMPARE(w->GridShow()->Row(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(w->GridShow()->Row(), 2);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), keypad);
    QCOMPARE(helpOpened, 0);
    QVERIFY(w->isVisible());
    // The ？ button is where it was: Tab from the last number box still reaches it.
    box = w->CmbInvoiceNumber() ? static_cast<QComboBox *>(w->CmbInvoiceNumber()) : static_cast<QComboBox *>(w->CmbSN());
    box->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const auto *help = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(help);
    QCOMPARE(help->text(), QStringLiteral("？"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // This also proves that the counter works, so the zero checked earlier means something.
    QCOMPARE(helpOpened, 1);
}

// Supplies main() with a QApplication. The .moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrmCancel)
#include "tst_frm_cancel.moc"
