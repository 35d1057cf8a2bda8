// The stock-in-from-orders window offscreen: the order list by age, an order's items coloured and
// prefilled, the booking run with its checks and counts, closing and the switch to the manual window.
#include "db/app_state.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/ui/look.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/date_edit.h"
#include "platform/item_grid.h"
#include "platform/list_grid.h"
#include "stockin/store_codes.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_from_po.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/grid_support.h"
#include "tests/support/paced_keys.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/system_click.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>

namespace {

const QColor White(255, 255, 255), Cyan(128, 255, 255), Green(0, 192, 0), PaleYellow(255, 255, 192);

struct Window {
    StockFixture f;
    std::unique_ptr<FrmProductInFromPO> w;
    explicit Window(const QString &barCodeKind = QStringLiteral("1"), const QStringList &locations = {})
    {
        f.addPurchaseOrders();
        for (int i = 0; i < locations.size(); ++i)
            f.exec(QStringLiteral("INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (%1, 'L%1', '%2')")
                       .arg(i + 1)
                       .arg(locations.at(i)));
        Options().BarCodeKind = barCodeKind;
        Options().ListPODateArea = 0;
        w = std::make_unique<FrmProductInFromPO>();
        w->resize(1280, 900);
        w->show();
        QTRY_VERIFY(w->loaded());
    }
    platform::ItemGrid &items() const { return *w->GridItemShow(); }
    // Clicks the order in the order list.
    void clickOrder(qint32 poid)
    {
        platform::ListGrid *g = w->GridShow();
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == QString::number(poid)) {
                clickCell(g, r, shownCol(g));
                return;
            }
        QFAIL("order not listed");
    }
    void fill(int row, const QString &lot, const QString &amount, const QString &exp = QStringLiteral("2025-01-31"))
    {
        items().SetTextMatrix(row, 7, lot);
        items().SetTextMatrix(row, 8, exp);
        items().SetTextMatrix(row, 9, amount);
    }
    QString lastMessage() const { return f.dialogs.messages().value(f.dialogs.messages().size() - 1).text; }
    // Order A listed, only its first line ticked and filled in, the window active for the keys.
    void oneLineReady()
    {
        QApplication::setActiveWindow(w.get());
        clickOrder(StockFixture::OrderA);
        w->CmdSelNot()->click();
        items().SetTextMatrix(1, 16, QStringLiteral("1"));
        fill(1, QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("2028-06-30"));
    }
};

QString counts(int booked, int failed)
{
    return GetText(4206) + QString::number(booked) + GetText(4207) + QStringLiteral("，") + GetText(4208)
           + QString::number(failed) + GetText(4207);
}

// Saves a picture of the window when QUELLARO_SHOTS names a folder.
void shot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUELLARO_SHOTS");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestFrmProductInFromPO : public QObject {
    Q_OBJECT
private slots:
    // The program's own look: its filters act on every field a cell opens.
    void initTestCase() { InstallProgramLook(*qApp); }
    void cleanup();
    void orderListByAge();
    void noteReadsOnOneLine();
    void orderItemsColouredAndPrefilled();
    void runBooksTickedRowsAndCounts();
    void storeCodeRunAfterAFailedRow();
    void counterFailureEndsTheRunInTheErrorBox();
    void checksStopBeforeAnyBooking();
    void refusedExpiryIsNeverBooked_data();
    void refusedExpiryIsNeverBooked();
    void untouchedEmptyExpiryStaysEmptyAndStopsTheBooking_data();
    void untouchedEmptyExpiryStaysEmptyAndStopsTheBooking();
    void scanInAnAmountOrPriceCellBooksNothing_data();
    void scanInAnAmountOrPriceCellBooksNothing();
    void scanAfterAnAcceptanceTextBooksNothing_data();
    void scanAfterAnAcceptanceTextBooksNothing();
    void entryTypedAtEachPace_data();
    void entryTypedAtEachPace();
    void typedNumberShowsWhatItBooks_data();
    void typedNumberShowsWhatItBooks();
    void scanInALocationCellBooksNothing_data();
    void scanInALocationCellBooksNothing();
    void openedLocationListBooksTheLocationShown_data();
    void openedLocationListBooksTheLocationShown();
    void closingAndTheSwitchToTheManualWindow();
};

void TestFrmProductInFromPO::cleanup() { ResetRights(); }

void TestFrmProductInFromPO::orderListByAge()
{
    Window s;
    platform::ListGrid &g = *s.w->GridShow();
    QCOMPARE(s.w->windowTitle(), GetText(4201));
    QCOMPARE(s.w->CmbField(2)->text(), QStringLiteral("20240105001"));
    QCOMPARE(s.w->CmbField(3)->text(), QStringLiteral("示例供应商"));
    QCOMPARE(s.w->CmbField(4)->text(), QStringLiteral("20240105"));
    QVERIFY(s.w->OptRQ(0)->isChecked());
    QCOMPARE(gridColumn(g, 0).mid(1), (QStringList{"5", "4", "2", "1"}));
    QCOMPARE(gridColumn(g, 4).mid(1), (QStringList{"李四", "李四", "李四", "李四"}));
    QCOMPARE(gridColumn(g, 7).mid(1), (QStringList{"管理员", "管理员", "管理员", "0"}));
    QCOMPARE(g.ColWidth(0), 0);

    // An order clicked, then another age: the items go, the choice is saved.
    s.clickOrder(StockFixture::OrderA);
    QCOMPARE(s.items().Rows(), 4);
    s.w->OptRQ(2)->click();
    QCOMPARE(s.items().Rows(), 1);
    QCOMPARE(gridColumn(g, 0).mid(1), (QStringList{"5", "4", "2"}));
    QCOMPARE(s.f.configRows().value(QStringLiteral("ListPODateArea")), QStringLiteral("2"));
    s.w->OptRQ(3)->click();
    QCOMPARE(gridColumn(g, 0).mid(1), QStringList{"1"});
    QCOMPARE(g.TextMatrix(1, 7), QStringLiteral("0"));
    // A click on an order without items leaves the title row only.
    s.w->OptRQ(1)->click();
    s.clickOrder(StockFixture::OrderE);
    QCOMPARE(s.items().Rows(), 1);
}

void TestFrmProductInFromPO::orderItemsColouredAndPrefilled()
{
    Window s;
    platform::ItemGrid &g = s.items();
    QCOMPARE(g.Cols(), 17);
    QCOMPARE(g.TextMatrix(0, 7), QStringLiteral("批号*"));
    QCOMPARE(g.ColWidth(1), 0);
    QCOMPARE(g.ColWidth(4), 150);
    QVERIFY(s.w->BottomExpanded());
    s.clickOrder(StockFixture::OrderA);
    QVERIFY(!s.w->BottomExpanded());
    QCOMPARE(g.Rows(), 4);
    const QColor rowColour[] = {White, Cyan, Green};
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(g.CellBackColor(r, 0), rowColour[r - 1]);
        QCOMPARE(g.CellBackColor(r, 13), rowColour[r - 1]);
        for (int c : {7, 8, 9, 11, 12})
            QCOMPARE(g.CellBackColor(r, c), PaleYellow);
    }
    QCOMPARE(g.TextMatrix(1, 16), QStringLiteral("True"));
    QCOMPARE(g.TextMatrix(2, 16), QStringLiteral("True"));
    QCOMPARE(g.TextMatrix(3, 16), QStringLiteral("False"));
    QCOMPARE(g.TextMatrix(3, 14), QStringLiteral("1,000.00"));
    // The reagent booked before: its newest lot, expiry and location.
    QCOMPARE(g.TextMatrix(1, 7), QStringLiteral("L2301"));
    QCOMPARE(g.TextMatrix(1, 8), QStringLiteral("2025-06-30"));
    QCOMPARE(g.TextMatrix(1, 12), QStringLiteral("冰箱1"));
    QCOMPARE(g.TextMatrix(2, 7), QString());
    QVERIFY(!(g.item(0, 4)->flags() & Qt::ItemIsEditable));
    QVERIFY(g.item(0, 7)->flags() & Qt::ItemIsEditable);
    shot(*s.w, QStringLiteral("frm_product_in_from_po_order_a"));

    // A click on a box ticks or clears it; a locked cell takes no edit.
    const QPoint box = g.visualItemRect(g.item(0, 16)).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(g.TextMatrix(1, 16), QStringLiteral("0"));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(g.TextMatrix(1, 16), QStringLiteral("1"));
    g.setCurrentCell(0, 4);
    QTest::keyClicks(g.viewport(), QStringLiteral("x"));
    QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("葡萄糖测定试剂盒"));

    s.w->CmdSelAll()->click();
    QCOMPARE(gridColumn(g, 16).mid(1), (QStringList{"1", "1", "1"}));
    s.w->CmdSelNot()->click();
    QCOMPARE(gridColumn(g, 16).mid(1), (QStringList{"0", "0", "0"}));
    s.w->CmdMax()->click();
    QVERIFY(s.w->BottomExpanded());
}

void TestFrmProductInFromPO::runBooksTickedRowsAndCounts()
{
    Window s;
    s.f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER_ITEM SET HaveInAmount=3 WHERE ItemID=3"));
    s.f.failItemUpdate(2);
    s.clickOrder(StockFixture::OrderA);
    s.fill(1, QStringLiteral("L1"), QStringLiteral("2.5"));
    s.fill(2, QStringLiteral("L2"), QStringLiteral("3"));
    s.fill(3, QStringLiteral("L3"), QStringLiteral("4"));
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.w->CmdSave()->click();
    QCOMPARE(s.f.dialogs.messages().value(0).text, GetText(4210));
    QCOMPARE(s.lastMessage(), counts(2, 1));
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + 2);
    const db::ResultSet items = s.f.rows(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID<=3 ORDER BY ItemID"));
    QCOMPARE(items.rows[0][0].toDouble(), 2.5);
    QCOMPARE(items.rows[1][0].toDouble(), 9.0);
    QCOMPARE(items.rows[2][0].toDouble(), 7.0);
    QCOMPARE(s.f.value(QStringLiteral("SELECT Lot FROM TB_PRODUCT_IN WHERE Amount=2.5 AND ProductID=1")).toString(),
             QStringLiteral("L1"));
    // The grid is emptied, the note listed with its two lines, the panel expanded.
    QCOMPARE(s.items().Rows(), 1);
    QVERIFY(s.w->BottomExpanded());
    QCOMPARE(s.w->GridShowIn()->Rows(), 3);

    // Nothing ticked: the counts are 0 and 0.
    s.clickOrder(StockFixture::OrderA);
    s.w->CmdSelNot()->click();
    s.w->CmdSave()->click();
    QCOMPARE(s.lastMessage(), counts(0, 0));
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + 2);
}

void TestFrmProductInFromPO::storeCodeRunAfterAFailedRow()
{
    Window s(QStringLiteral("0"));
    // Row 2's first store code is taken already: its booking fails and moves the day's counter.
    const QDate today(2024, 1, 5);
    EnsureStoreCodeDay(today);
    s.f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105009"), -2, 10, today,
              StockFixture::Admin, MakeStoreCode(today, 100003));
    s.clickOrder(StockFixture::OrderA);
    s.fill(1, QStringLiteral("L1"), QStringLiteral("2"));
    s.fill(2, QStringLiteral("L2"), QStringLiteral("2"));
    s.fill(3, QStringLiteral("L3"), QStringLiteral("3"));
    s.items().SetTextMatrix(3, 16, QStringLiteral("1"));
    s.w->CmdSave()->click();
    QCOMPARE(s.lastMessage(), counts(2, 1));
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("ProductID=5")), 0);
    QCOMPARE(s.f.value(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=2")).toDouble(), 9.0);
    QCOMPARE(s.f.value(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=3")).toDouble(), 1003.0);
    // The clock's seconds (34) put the counter at 440001; row 3 goes on from there.
    const db::ResultSet codes =
        s.f.rows(QStringLiteral("SELECT StoreCode FROM TB_PRODUCT_IN WHERE ProductID=6 ORDER BY InID"));
    QCOMPARE(codes.rows.size(), 3);
    QCOMPARE(codes.rows[0][0].toString(), MakeStoreCode(today, 440002));
    QCOMPARE(codes.rows[2][0].toString(), MakeStoreCode(today, 440004));
}

void TestFrmProductInFromPO::counterFailureEndsTheRunInTheErrorBox()
{
    Window s(QStringLiteral("0"));
    const QDate today(2024, 1, 5);
    EnsureStoreCodeDay(today);
    // Row 1 books; row 2 can neither raise the counter nor move it on after its failure.
    s.f.execNative(QStringLiteral("CREATE TRIGGER stuck BEFORE UPDATE ON TB_STORECODE WHEN NEW.Code > 100002 BEGIN "
                            "SELECT RAISE(ABORT, 'injected'); END"));
    s.clickOrder(StockFixture::OrderA);
    s.fill(1, QStringLiteral("L1"), QStringLiteral("2"));
    s.fill(2, QStringLiteral("L2"), QStringLiteral("2"));
    s.fill(3, QStringLiteral("L3"), QStringLiteral("3"));
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.w->CmdSave()->click();
    QVERIFY(s.lastMessage().startsWith(QStringLiteral("Error #")));
    for (const platform::DialogCall &m : s.f.dialogs.messages())
        QVERIFY(m.text != counts(1, 1));
    // Row 1 stays booked and leaves the grid; rows 2 and 3 keep what was typed.
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + 2);
    QCOMPARE(s.f.value(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=1")).toDouble(), 2.0);
    QCOMPARE(s.f.value(QStringLiteral("SELECT HaveInAmount FROM TB_PURCHASEORDER_ITEM WHERE ItemID=3")).toDouble(), 1000.0);
    QCOMPARE(s.items().Rows(), 3);
    QCOMPARE(s.items().TextMatrix(1, 7), QStringLiteral("L2"));
    QCOMPARE(s.items().TextMatrix(2, 7), QStringLiteral("L3"));
    QCOMPARE(s.w->GridShowIn()->Rows(), 3);
}

void TestFrmProductInFromPO::checksStopBeforeAnyBooking()
{
    Window s;
    s.clickOrder(StockFixture::OrderA);
    s.fill(1, QStringLiteral("L1"), QStringLiteral("1"));
    s.fill(2, QString(), QStringLiteral("1"));
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.w->CmdSave()->click();
    QVERIFY(s.lastMessage().startsWith(StripTitleSpaces(GetText(6026)) + GetText(5014)));
    QVERIFY(s.lastMessage().endsWith(QStringLiteral("行号：2")));
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QCOMPARE(s.items().currentRow(), 1);
    QCOMPARE(s.items().currentColumn(), 7);
    QCOMPARE(s.items().Rows(), 4);

    // Cancel at the question books nothing.
    s.fill(2, QStringLiteral("L2"), QStringLiteral("1"));
    s.w->CmdSelNot()->click();
    s.items().SetTextMatrix(1, 16, QStringLiteral("1"));
    s.f.dialogs.answer(platform::Answer::Cancel);
    s.w->CmdSave()->click();
    QCOMPARE(s.lastMessage(), GetText(4210));
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QCOMPARE(s.items().Rows(), 4);
}

// A refused expiry typed into a line stays in the cell's editor whatever ends the editing: Enter,
// Tab, a click on another cell or on 入库, 入库's key. Neither the prefilled date nor any other comes
// back in its place, and nothing is booked until the date is typed again; then the retyped one is.
void TestFrmProductInFromPO::refusedExpiryIsNeverBooked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QString>("booked");
    QTest::newRow("30 February") << "2027-02-30" << "28" << "2027-02-28";
    QTest::newRow("31 April") << "2027-04-31" << "30" << "2027-04-30";
    QTest::newRow("29 February, common year") << "2027-02-29" << "3" << "2027-02-03";
    QTest::newRow("13th month") << "2027-13" << "11" << "2027-11-30";
}

void TestFrmProductInFromPO::refusedExpiryIsNeverBooked()
{
    QFETCH(QString, typed);
    QFETCH(QString, retyped);
    QFETCH(QString, booked);
    Window s;
    s.oneLineReady();
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    platform::ItemGrid &g = s.items();
    g.FocusCell(1, 8);
    // The first digit opens the cell's editor and is typed into it.
    QTest::keyClick(g.viewport(), typed.at(0).toLatin1());
    auto *editor = qobject_cast<platform::DateEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, typed.mid(1));
    QLineEdit *line = editor->findChild<QLineEdit *>();
    const QString shown = line->text();
    QVERIFY(shown.startsWith(typed));
    QVERIFY(!editor->refusal().isEmpty());

    const QRect otherCell = g.visualItemRect(g.item(1, 7));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(editor, Qt::Key_Tab);
    systemClick(g.viewport(), otherCell.center());
    systemClick(s.w->CmdSave());
    QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(line->text(), shown);
    QVERIFY(!editor->refusal().isEmpty());
    QCOMPARE(g.currentRow(), 0);
    QCOMPARE(g.currentColumn(), 8);
    QVERIFY(s.f.dialogs.messages().isEmpty());
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);

    // Retyped, then 入库 by its key: the retyped date is the one booked.
    QTest::keyClicks(editor, retyped);
    QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + 1);
    QCOMPARE(s.f.value(QStringLiteral("SELECT ExpDate FROM TB_PRODUCT_IN WHERE Lot='L1'")).toDate(),
             QDate::fromString(booked, Qt::ISODate));
}

void TestFrmProductInFromPO::scanInAnAmountOrPriceCellBooksNothing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("how"); // "keys": typed on the current cell; "click": a click on it;
                                      // "end": a click on it, then one at the end of its value
    QTest::addColumn<QString>("text");
    const QString row = QStringLiteral("\r\n\r\n行号：1");
    const QString amount = QStringLiteral("数量不能大于或等于 10000000，请检查是否误扫了条码。") + row;
    const QString price = QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。") + row;
    QTest::newRow("quantity") << 9 << "keys" << amount;
    QTest::newRow("price") << 11 << "keys" << price;
    QTest::newRow("quantity, clicked: the scan replaces it") << 9 << "click" << amount;
    QTest::newRow("price, clicked: the scan replaces it") << 11 << "click" << price;
    QTest::newRow("quantity, scan after its decimals")
        << 9 << "end" << QStringLiteral("数量不能多于四位小数，请检查是否误扫了条码。") + row;
    QTest::newRow("price, scan after its decimals")
        << 11 << "end" << QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。") + row;
}

// A scan typed into a line's quantity or price cell: 入库 says so in words with the line's number,
// goes to the cell and books nothing. A click on the cell selects its value, so a scan replaces it
// rather than joining it ("69355152475001.50"); after a click at the end of its decimals the scan
// makes a number of many decimals, refused as well.
void TestFrmProductInFromPO::scanInAnAmountOrPriceCellBooksNothing()
{
    QFETCH(int, col);
    QFETCH(QString, how);
    QFETCH(QString, text);
    Window s;
    s.oneLineReady();
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    platform::ItemGrid &g = s.items();
    g.SetTextMatrix(1, 9, QStringLiteral("1.50"));
    g.SetTextMatrix(1, 11, QStringLiteral("12.50"));
    const QString held = g.TextMatrix(1, col);
    const QString scan = QStringLiteral("6935515247500");
    QWidget *editor = nullptr;
    if (how == QLatin1String("keys")) {
        g.FocusCell(1, col);
        // The first digit opens the cell's editor and is typed into it.
        QTest::keyClick(g.viewport(), '6');
        editor = QApplication::focusWidget();
        QVERIFY(editor && editor != g.viewport());
        QTest::keyClicks(editor, scan.mid(1), {}, 2);
    } else {
        clickCell(&g, 1, col);
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(line);
        QCOMPARE(line->selectedText(), held);
        if (how == QLatin1String("end")) {
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 3, line->height() / 2));
            QCOMPARE(line->cursorPosition(), held.size());
        }
        editor = line;
        QTest::keyClicks(editor, scan, {}, 2);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    systemClick(s.w->CmdSave());
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{text});
    QCOMPARE(g.TextMatrix(1, col), how == QLatin1String("end") ? held + scan : scan);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QCOMPARE(g.currentRow(), 0);
    QCOMPARE(g.currentColumn(), col);
}

void TestFrmProductInFromPO::scanAfterAnAcceptanceTextBooksNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("held"); // the words before the scan
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("label");
    QTest::newRow("入库验收, a list") << 11 << "合格" << "CheckIn" << "入库验收";
    QTest::newRow("到达温度") << 12 << "4.5℃" << "ArrivalTemp" << "到达温度";
    QTest::newRow("环境温度") << 13 << "22℃" << "AmbientTemp" << "环境温度";
    QTest::newRow("入库外观, a list") << 14 << "合格" << "Appearance" << "入库外观";
    QTest::newRow("外包装, a list") << 15 << "合格" << "Packing" << "外包装";
}

// A click at the end of an acceptance text or temperature, a scan after its words and 入库: refused
// in words, selected, nothing booked (words first: a scan alone is refused by the digits-alone rule
// too). Typed over, the line books with the text as typed.
void TestFrmProductInFromPO::scanAfterAnAcceptanceTextBooksNothing()
{
    QFETCH(int, index);
    QFETCH(QString, held);
    QFETCH(QString, column);
    QFETCH(QString, label);
    Window s;
    s.oneLineReady();
    if (!s.w->MoreRow()->isVisible())
        s.w->Toolbar1()->click();
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    QComboBox *list = s.w->CmbChoice(index);
    QLineEdit *box = list ? list->lineEdit() : s.w->CmbField(index);
    QVERIFY(box && box->isVisible());
    box->setText(held);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    QCOMPARE(box->cursorPosition(), held.size());
    const QString scan = QStringLiteral("6942447769772");
    QTest::keyClicks(box, scan, {}, 3);
    QTest::keyClick(box, Qt::Key_Return);
    systemClick(s.w->CmdSave());
    QCOMPARE(MessageTexts(s.f.dialogs),
             QStringList{label + QStringLiteral("中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。")});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), held + scan);

    // Typed over, through the input method as Chinese is typed.
    QInputMethodEvent commit;
    commit.setCommitString(held);
    QApplication::sendEvent(box, &commit);
    systemClick(s.w->CmdSave());
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), column + QStringLiteral(" = ?"), {held}), 1);
}

void TestFrmProductInFromPO::entryTypedAtEachPace_data()
{
    QTest::addColumn<int>("index"); // of the acceptance text; 0: the line's location cell
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("told"); // at a scanner's pace
    QTest::addColumn<int>("gapMs");    // 0: pasted
    QTest::addColumn<bool>("scan");
    const QString within = QStringLiteral("中的 20231205 是扫描枪输入的，请检查是否误扫了条码。");
    const struct {
        const char *name;
        int index;
        QString typed, column, told;
    } entries[] = {
        {"入库验收, a list", 11, QStringLiteral("合格 单号20261229004"), QStringLiteral("CheckIn"),
         QStringLiteral("入库验收中的 20261229004 是扫描枪输入的，请检查是否误扫了条码。")},
        {"到达温度", 12, QStringLiteral("4.5℃ 记录仪20231205"), QStringLiteral("ArrivalTemp"), QStringLiteral("到达温度") + within},
        {"a line's location", 0, QStringLiteral("二楼冰箱20231205"), QStringLiteral("Location"),
         QStringLiteral("储存位置") + within + QStringLiteral("\r\n\r\n行号：1")},
    };
    for (const auto &e : entries)
        for (const TextPace &p : TextPacesAndPaste)
            QTest::addRow("%s, %s", e.name, p.name) << e.index << e.typed << e.column << e.told << p.gapMs << p.scan;
}

// An acceptance text or a new location with many digits, typed by a person or pasted, is booked as
// typed and read back; the same digits at a scanner's pace are refused at 入库 in words, nothing
// booked.
void TestFrmProductInFromPO::entryTypedAtEachPace()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, told);
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    Window s;
    s.oneLineReady();
    if (!s.w->MoreRow()->isVisible())
        s.w->Toolbar1()->click();
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    platform::ItemGrid &g = s.items();
    QWidget *field = nullptr;
    if (index) {
        QComboBox *list = s.w->CmbChoice(index);
        field = list ? static_cast<QWidget *>(list) : s.w->CmbField(index);
        QTest::mouseClick(list ? list->lineEdit() : s.w->CmbField(index), Qt::LeftButton);
    } else {
        clickCell(&g, 1, PoColLocation); // the cell opens with its name selected
        field = QApplication::focusWidget();
        QVERIFY(qobject_cast<QComboBox *>(field));
    }
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EnterAtPace(field, typed, gapMs);
    if (!index) {
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(g.TextMatrix(1, PoColLocation), typed);
    }
    systemClick(s.w->CmdSave());
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), column + QStringLiteral(" = ?"), {typed}), scan ? 0 : 1);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + (scan ? 0 : 1));
    if (scan)
        QCOMPARE(MessageTexts(s.f.dialogs), QStringList{told});
    else
        QCOMPARE(s.lastMessage(), counts(1, 0));
}

void TestFrmProductInFromPO::typedNumberShowsWhatItBooks_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text"); // empty: booked
    QTest::addColumn<double>("booked");
    const QString row = QStringLiteral("\r\n\r\n行号：1");
    QTest::newRow("price 20.555 shows 20.56") << 11 << "20.555" << "20.56" << QString() << 20.56;
    QTest::newRow("price, four decimals") << 11 << "1.2345" << "1.23" << QString() << 1.23;
    QTest::newRow("price, five decimals") << 11 << "1.23456" << "1.23456"
                                          << QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。") + row << 0.0;
    QTest::newRow("quantity, four decimals") << 9 << "2.0001" << "2.00" << QString() << 2.0;
    QTest::newRow("quantity, five decimals") << 9 << "2.00001" << "2.00001"
                                             << QStringLiteral("数量不能多于四位小数，请检查是否误扫了条码。") + row << 0.0;
    QTest::newRow("price 9,999,999.99") << 11 << "9999999.99" << "9,999,999.99" << QString() << 9999999.99;
    QTest::newRow("price 10000000") << 11 << "10000000" << "10000000"
                                    << QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。") + row
                                    << 0.0;
}

// A quantity or price typed into a line's cell and committed with Enter shows in "Standard", the
// amount 入库 books (20.555 shows 20.56, not 20.555); a fifth decimal or ten million stays as
// typed and is refused in words, nothing booked.
void TestFrmProductInFromPO::typedNumberShowsWhatItBooks()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(double, booked);
    Window s;
    s.oneLineReady();
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    platform::ItemGrid &g = s.items();
    clickCell(&g, 1, col);
    auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(line);
    TypeAsPerson(typed, line);
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(g.TextMatrix(1, col), shown);
    systemClick(s.w->CmdSave());
    if (text.isEmpty())
        QCOMPARE(s.lastMessage(), counts(1, 0));
    else
        QCOMPARE(MessageTexts(s.f.dialogs), QStringList{text});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + (text.isEmpty() ? 1 : 0));
    if (text.isEmpty())
        QCOMPARE(s.f.value(QStringLiteral("SELECT %1 FROM TB_PRODUCT_IN WHERE Lot='L1'")
                               .arg(QLatin1String(col == 9 ? "Amount" : "UnitPrice")))
                     .toDouble(),
                 booked);
}

void TestFrmProductInFromPO::scanInALocationCellBooksNothing_data()
{
    QTest::addColumn<bool>("atEnd"); // a second click puts the caret after the name
    QTest::addColumn<QString>("text");
    const QString row = QStringLiteral("\r\n\r\n行号：1");
    QTest::newRow("clicked: the scan replaces it")
        << false << QStringLiteral("储存位置中的 6935515247500 是扫描枪输入的，请检查是否误扫了条码。") + row;
    QTest::newRow("scan after the name")
        << true << QStringLiteral("储存位置中的 6935515247500 是扫描枪输入的，请检查是否误扫了条码。") + row;
}

// A click on a line's location opens it with the name selected, as the number cells open. A scan
// typed there, alone or after the name, is no location: 入库 by its key says so with the line's
// number, goes to the cell and books nothing. A location of the list passes whatever it holds.
void TestFrmProductInFromPO::scanInALocationCellBooksNothing()
{
    QFETCH(bool, atEnd);
    QFETCH(QString, text);
    Window s;
    s.f.exec(QStringLiteral("INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (1, 'K', 'K12345678')"));
    s.oneLineReady();
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    platform::ItemGrid &g = s.items();
    const QString held = g.TextMatrix(1, PoColLocation);
    QVERIFY(!held.isEmpty());
    clickCell(&g, 1, PoColLocation);
    auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(list && list->lineEdit());
    QLineEdit *line = list->lineEdit();
    QCOMPARE(line->selectedText(), held);
    if (atEnd)
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 3, line->height() / 2));
    const QString scan = QStringLiteral("6935515247500");
    QTest::keyClicks(QApplication::focusWidget(), scan, {}, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(g.TextMatrix(1, PoColLocation), atEnd ? held + scan : scan);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{text});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QCOMPARE(g.currentRow(), 0);
    QCOMPARE(g.currentColumn(), int(PoColLocation));

    // The next keys open the cell and replace the refused name.
    QTest::keyClick(g.viewport(), 'K');
    TypeAsPerson(QStringLiteral("12345678"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Location='K12345678'")), 1);
}

void TestFrmProductInFromPO::openedLocationListBooksTheLocationShown_data()
{
    QTest::addColumn<QString>("keys"); // on the opened list
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("keypad Enter") << "keypad Enter";
    QTest::newRow("a scan, then Enter") << "scan";
}

// A line's location cell double-clicked and its ▼ clicked: the list opens on the location the cell
// holds, not on the list's first, so Enter (or a scan's digits and Enter) keeps it and the line is
// booked where it was readied.
void TestFrmProductInFromPO::openedLocationListBooksTheLocationShown()
{
    QFETCH(QString, keys);
    const QString shelf = QStringLiteral("常温货架B4");
    Window s(QStringLiteral("1"), {QStringLiteral("4号冰箱第2层"), shelf});
    s.oneLineReady();
    platform::ItemGrid &g = s.items();
    g.SetTextMatrix(1, PoColLocation, shelf);
    clickCell(&g, 1, PoColLocation);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cellCentre(&g, 1, PoColLocation));
    auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(list);
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    QTest::mouseClick(list, Qt::LeftButton, {},
                      list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, list).center());
    QTRY_VERIFY(QApplication::activePopupWidget());
    const auto onList = [] {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup->focusWidget() : QApplication::focusWidget();
    };
    if (keys == QLatin1String("scan")) {
        const QString scan = QStringLiteral("4901234567894");
        for (int i = 0; i < scan.size(); ++i)
            QTest::keyClick(onList(), scan.at(i).toLatin1(), {}, 3 + i % 6);
        QTest::keyClick(onList(), Qt::Key_Return, {}, 5);
        QTest::qWait(600);
    }
    if (keys == QLatin1String("keypad Enter"))
        QTest::keyClick(onList(), Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(onList(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Location='%1'").arg(shelf)), 1);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Location='4号冰箱第2层'")), 0);
}

// A reagent never booked before has an empty expiry cell. Its editor opens empty and, left without
// a date typed, leaves the cell empty whatever ends the editing: the booking then stops on the empty
// expiry instead of booking today's date. A typed date is still booked.
void TestFrmProductInFromPO::untouchedEmptyExpiryStaysEmptyAndStopsTheBooking_data()
{
    QTest::addColumn<QString>("open");  // "double-click" or "F2" (a click, then F2)
    QTest::addColumn<QString>("typed"); // typed into the editor
    QTest::addColumn<QString>("leave"); // what ends the editing
    QTest::addColumn<QString>("save");  // "click" on 入库 or "Alt+S"
    QTest::addColumn<QString>("booked");
    QTest::newRow("Enter") << "double-click" << "" << "Enter" << "click" << "";
    QTest::newRow("keypad Enter") << "F2" << "" << "keypad Enter" << "Alt+S" << "";
    QTest::newRow("Tab") << "double-click" << "" << "Tab" << "Alt+S" << "";
    QTest::newRow("a click on another cell") << "F2" << "" << "other cell" << "click" << "";
    QTest::newRow("Esc") << "double-click" << "" << "Esc" << "click" << "";
    QTest::newRow("入库 clicked with the editor open") << "double-click" << "" << "" << "click" << "";
    QTest::newRow("Alt+S with the editor open") << "F2" << "" << "" << "Alt+S" << "";
    QTest::newRow("a date typed, Enter") << "double-click" << "2028-03-15" << "Enter" << "click" << "2028-03-15";
    QTest::newRow("a date typed, Alt+S") << "F2" << "2028-03-15" << "" << "Alt+S" << "2028-03-15";
}

void TestFrmProductInFromPO::untouchedEmptyExpiryStaysEmptyAndStopsTheBooking()
{
    QFETCH(QString, open);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, save);
    QFETCH(QString, booked);
    Window s;
    QApplication::setActiveWindow(s.w.get());
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    s.clickOrder(StockFixture::OrderA);
    platform::ItemGrid &g = s.items();
    // Row 2's reagent was never booked: no lot, no expiry.
    QCOMPARE(g.TextMatrix(2, 8), QString());
    s.w->CmdSelNot()->click();
    g.SetTextMatrix(2, 16, QStringLiteral("1"));
    g.SetTextMatrix(2, 7, QStringLiteral("L2"));
    g.SetTextMatrix(2, 9, QStringLiteral("1"));
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));

    if (open == QLatin1String("F2")) {
        clickCell(&g, 2, 8);
        QTest::keyClick(g.viewport(), Qt::Key_F2);
    } else {
        doubleClickCell(&g, 2, 8);
    }
    auto *editor = qobject_cast<platform::DateEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->findChild<QLineEdit *>()->text(), QString());
    QTest::keyClicks(editor, typed);
    if (leave == QLatin1String("Enter"))
        QTest::keyClick(editor, Qt::Key_Return);
    else if (leave == QLatin1String("keypad Enter"))
        QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    else if (leave == QLatin1String("Tab"))
        QTest::keyClick(editor, Qt::Key_Tab);
    else if (leave == QLatin1String("Esc"))
        QTest::keyClick(editor, Qt::Key_Escape);
    else if (leave == QLatin1String("other cell"))
        systemClick(g.viewport(), cellCentre(&g, 1, 7));
    QApplication::processEvents();
    if (!leave.isEmpty()) {
        QTRY_VERIFY(!qobject_cast<platform::DateEdit *>(QApplication::focusWidget()));
        QCOMPARE(g.TextMatrix(2, 8), booked);
    }

    if (save == QLatin1String("Alt+S"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    else
        systemClick(s.w->CmdSave());
    if (booked.isEmpty()) {
        QTRY_VERIFY(!s.f.dialogs.messages().isEmpty());
        QVERIFY2(s.lastMessage().startsWith(QStringLiteral("失效日期不能为空！")), qPrintable(s.lastMessage()));
        QVERIFY(s.lastMessage().endsWith(QStringLiteral("行号：2")));
        QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
        QCOMPARE(g.TextMatrix(2, 8), QString());
    } else {
        QTRY_COMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + 1);
        QCOMPARE(s.f.value(QStringLiteral("SELECT ExpDate FROM TB_PRODUCT_IN WHERE Lot='L2'")).toDate(),
                 QDate::fromString(booked, Qt::ISODate));
    }
}

void TestFrmProductInFromPO::noteReadsOnOneLine()
{
    Window s;
    QLabel *note = s.w->Lbl();
    QApplication::processEvents();
    QVERIFY2(note->fontMetrics().horizontalAdvance(note->text()) <= note->contentsRect().width(),
             qPrintable(QStringLiteral("%1 > %2").arg(note->fontMetrics().horizontalAdvance(note->text()))
                            .arg(note->contentsRect().width())));
    // The more button stays in the frame's lower right corner, clear of the note.
    QWidget *frame = note->parentWidget();
    const QRect more = s.w->Toolbar1()->geometry();
    QVERIFY(!more.intersects(note->geometry()));
    QVERIFY(more.right() >= note->geometry().right() - 2);
    QVERIFY(frame->contentsRect().contains(more));
}

void TestFrmProductInFromPO::closingAndTheSwitchToTheManualWindow()
{
    StockFixture f;
    f.exec(QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName) VALUES (1, '检验科')"));
    RegisterWindow(QStringLiteral("FrmProductIn"), [](QWidget *owner) { return new FrmProductIn(owner); });
    RegisterWindow(QStringLiteral("FrmProductInFromPO"), [](QWidget *owner) { return new FrmProductInFromPO(owner); });
    FrmMain main;
    QVERIFY(main.load());
    main.show();
    CurrentUser().LoggedIn = true;
    CurrentUser().UserRight = QString(35, QLatin1Char('1'));
    ApplyRights();
    const auto open = [&main] {
        QStringList names;
        for (QMdiSubWindow *sub : main.findChild<QMdiArea *>()->subWindowList())
            if (!sub->isHidden() && sub->widget())
                names << QString::fromLatin1(sub->widget()->metaObject()->className());
        return names;
    };
    Options().InFromPO = false;
    DoIt(47);
    QCOMPARE(open(), QStringList{"FrmProductInFromPO"});
    UnloadForms();
    QTRY_VERIFY(open().isEmpty());
    QVERIFY(Options().InFromPO);
    QCOMPARE(f.configRows().value(QStringLiteral("InFromPO")), QStringLiteral("True"));
    DoIt(7);
    QCOMPARE(open(), QStringList{"FrmProductInFromPO"});

    // Without the stock-in right the switch is refused before anything closes: this window stays.
    CurrentUser().UserRight[3] = QLatin1Char('0');
    ApplyRights();
    const auto window = [&main] {
        QMdiSubWindow *sub = main.findChild<QMdiArea *>()->activeSubWindow();
        return sub ? qobject_cast<FrmProductInFromPO *>(sub->widget()) : nullptr;
    };
    FrmProductInFromPO *w = window();
    QVERIFY(w);
    QTRY_VERIFY(w->loaded());
    w->CmdCommonIn()->click();
    QCOMPARE(f.dialogs.messages().last().text,
             GetText(6063) + QStringLiteral("：") + CurrentUser().UserName + QStringLiteral("，") + GetText(6064));
    QTest::qWait(50);
    QCOMPARE(open(), QStringList{"FrmProductInFromPO"});
    QCOMPARE(window(), w);
    // With it, the manual window opens.
    CurrentUser().UserRight[3] = QLatin1Char('1');
    ApplyRights();
    w->CmdCommonIn()->click();
    QTRY_COMPARE(open(), QStringList{"FrmProductIn"});
}

QTEST_MAIN(TestFrmProductInFromPO)
#include "tst_frm_product_in_from_po.moc"
