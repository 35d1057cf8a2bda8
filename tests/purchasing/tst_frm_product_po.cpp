// The purchase-order window offscreen: the list and its age option, opening an order, the edit
// box, rights, deletion and the close question.
#include "db/data_access.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "platform/scan_pace.h"
#include "purchasing/ui/frm_product_po.h"
#include "purchasing/ui/frm_product_po_add.h"
#include "core/ui/window_registry.h"
#include "core/grid_tools.h"
#include "platform/printers.h"
#include "reports/page_layout.h"
#include "core/print_request.h"
#include "reports/print_run.h"
#include "tests/reports/report_support.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/paced_keys.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include "purchasing/order_generator.h"

using namespace purchasing;

namespace {

struct Setup {
    StockFixture f;
    std::unique_ptr<FrmProductPO> w;
    explicit Setup(const QString &poKind = QStringLiteral("020"), const QString &supplier = {})
    {
        Options().POKind = poKind;
        platform::ForgetScans();
        if (!supplier.isEmpty())
            f.exec(QStringLiteral("INSERT INTO TB_SUPPLIER (SupplierID, Code, Supplier) VALUES (9, 'SZ', ?)"), {supplier});
        // Order 1 by the clerk with two lines, order 2 by the administrator, approved.
        f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID, [Check]) VALUES "
                              "(1, 'PO1', '2024-01-02 09:00:00', 2, 0), (2, 'PO2', '2024-01-03 09:00:00', 1, 1)"));
        f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Supplier, Amount, UnitPrice, "
                              "[SUM], [Out/Days], InventoryAmount) VALUES (1, 1, 1, '示例供应商', 2, 12.5, 25, '35┃70', 10), "
                              "(2, 1, 4, '示例供应商', 1, 30, 30, '0┃182', 0), (3, 2, 4, '', 1, 30, 30, '', 0)"));
        w = std::make_unique<FrmProductPO>();
        w->resize(1200, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(w->GridShow()->Cols() > 5 && w->GridShow()->Rows() > 1);
    }
    // Opens the order of a list row (row 1 is the newest).
    void open(int row) { clickCell(w->GridShow(), row, 1); }
};

} // namespace

class TestFrmProductPO : public QObject {
    Q_OBJECT
private slots:
    void loadListsOrders();
    void openEditAndSave();
    void scanInACellIsRefusedInWordsAndEditsNothing_data();
    void scanInACellIsRefusedInWordsAndEditsNothing();
    void digitsInASupplierCellByTheirPace_data();
    void digitsInASupplierCellByTheirPace();
    void rightsAndDeletion();
    void closeQuestion();
    void printedOrder_data();
    void printedOrder();
    void generatorChoices_data();
    void generatorChoices();
    void supplierNameReadsWhole();
    void generateOrder();
    void testCountBelowTenMillionAndFourDecimals_data();
    void testCountBelowTenMillionAndFourDecimals();
    void loadedPriceOfManyDecimalsPassesUnchanged();
    void addProducts();
};

void TestFrmProductPO::loadListsOrders()
{
    Setup s;
    QCOMPARE(s.w->GridShow()->Rows(), 3);
    QCOMPARE(s.w->GridShow()->TextMatrix(1, 1), QStringLiteral("PO2"));
    QCOMPARE(s.w->GridShow()->TextMatrix(1, 5), GetText(1564));
    QVERIFY(s.w->OptRQ(0)->isChecked());
    QVERIFY(!s.w->CmdSet(4)->isEnabled());
    QCOMPARE(s.w->CmbSupplier(1)->count(), 2);
    s.w->OptRQ(1)->click();
    QCOMPARE(s.f.configRows().value(QStringLiteral("ListPODateArea")), QStringLiteral("1"));
}

void TestFrmProductPO::openEditAndSave()
{
    Setup s;
    s.f.signIn(StockFixture::Clerk);
    s.open(2);
    platform::ListGrid *g = s.w->GridPOItem();
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(s.w->State().currentPOID, 1);
    QVERIFY(s.w->CmdSet(4)->isEnabled() && s.w->CmdSet(5)->isEnabled() && !s.w->CmdSet(6)->isEnabled());
    QCOMPARE(s.w->LabTip()->text(), GetText(1535) + QStringLiteral("2") + GetText(1536) + QStringLiteral("55.00"));

    // "0" is dropped, "12" stored as typed; Enter moves down and the box follows.
    clickCell(g, 1, ColAmount);
    QTRY_VERIFY(s.w->TxtEdit()->isVisible());
    s.w->TxtEdit()->selectAll();
    QTest::keyClicks(s.w->TxtEdit(), QStringLiteral("0"));
    QTest::keyClick(s.w->TxtEdit(), Qt::Key_Return);
    QCOMPARE(g->TextMatrix(1, ColAmount), QStringLiteral("2.00"));
    clickCell(g, 1, ColAmount);
    QTRY_VERIFY(s.w->TxtEdit()->isVisible());
    s.w->TxtEdit()->selectAll();
    QTest::keyClicks(s.w->TxtEdit(), QStringLiteral("12"));
    QTest::keyClick(s.w->TxtEdit(), Qt::Key_Return);
    QCOMPARE(g->TextMatrix(1, ColAmount), QStringLiteral("12"));
    QCOMPARE(g->TextMatrix(1, ColSum), QStringLiteral("150.00"));
    QCOMPARE(g->Row(), 2);
    QVERIFY(s.w->State().edited);
    QVERIFY(!s.w->CmdSet(4)->isEnabled());

    // Unmarking a row lowers the totals line.
    clickCell(g, 2, ColPrintRow);
    QCOMPARE(s.w->LabTip()->text(), GetText(1535) + QStringLiteral("1") + GetText(1536) + QStringLiteral("150.00"));

    s.f.dialogs.calls.clear();
    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, QStringLiteral("订单已保存。"));
    QCOMPARE(s.f.value(QStringLiteral("SELECT Amount FROM TB_PURCHASEORDER_ITEM WHERE POID=1 ORDER BY ItemID")).toDouble(), 12.0);
    QCOMPARE(s.f.value(QStringLiteral("SELECT Make_UserID FROM TB_PURCHASEORDER WHERE POID=1")).toInt(), StockFixture::Clerk);
    QCOMPARE(g->Cols(), 1);
    QCOMPARE(s.w->LabTip()->text(), GetText(1535) + QStringLiteral("1") + GetText(1536) + QStringLiteral("150.00"));
}

void TestFrmProductPO::scanInACellIsRefusedInWordsAndEditsNothing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("atEnd"); // typed after a click at the end of the value, not over it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    const QString scan = QStringLiteral("6935515247500");
    const QString amountSize = QStringLiteral("数量不能大于或等于 10000000，请检查是否误扫了条码。");
    QTest::newRow("amount") << int(ColAmount) << false << scan << amountSize;
    QTest::newRow("price") << int(ColUnitPrice) << false << scan
                           << QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。");
    QTest::newRow("supplier, eight digits or more refused as a scan")
        << int(ColSupplier) << false << scan << QStringLiteral("供应商中的 6935515247500 是扫描枪输入的，请检查是否误扫了条码。");
    QTest::newRow("amount, scan after its decimals")
        << int(ColAmount) << true << scan << QStringLiteral("数量不能多于四位小数，请检查是否误扫了条码。");
    QTest::newRow("price, scan after its decimals")
        << int(ColUnitPrice) << true << scan << QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。");
    // Stored in single precision it would be 10,000,000, and the next save refused.
    QTest::newRow("amount 9,999,999.50, stored as 10,000,000")
        << int(ColAmount) << false << QStringLiteral("9999999.50") << amountSize;
}

// A click on a cell selects its value, so a scan replaces it rather than lengthening "1.00" into
// another valid number; the scan is said in words when Enter commits it, the cell keeps its value
// and the order is not edited (closing asks nothing).
void TestFrmProductPO::scanInACellIsRefusedInWordsAndEditsNothing()
{
    QFETCH(int, col);
    QFETCH(bool, atEnd);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Setup s;
    s.f.signIn(StockFixture::Clerk);
    s.open(2);
    platform::ListGrid *g = s.w->GridPOItem();
    const QString before = g->TextMatrix(1, col);
    clickCell(g, 1, col);
    QLineEdit *edit = s.w->TxtEdit();
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->selectedText(), before);
    if (atEnd) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 2, edit->height() / 2));
        QVERIFY(!edit->hasSelectedText());
        QCOMPARE(edit->cursorPosition(), before.size());
    }
    QTest::keyClicks(edit, typed, {}, 2);
    QTest::keyClick(s.w->TxtEdit(), Qt::Key_Return);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{text});
    QCOMPARE(g->TextMatrix(1, col), before);
    QCOMPARE(g->TextMatrix(1, ColSum), QStringLiteral("25.00"));
    QVERIFY(!s.w->State().edited);
    // The cell opens again, its value selected for the next scan to replace; Enter walks on no further.
    QCOMPARE(g->Row(), 1);
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->selectedText(), before);
    QTest::keyClick(edit, Qt::Key_Return);

    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, QStringLiteral("订单已保存。"));
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=1 AND Amount < 10 AND UnitPrice < 100")),
             2);
}

void TestFrmProductPO::digitsInASupplierCellByTheirPace_data()
{
    QTest::addColumn<bool>("atEnd"); // typed after a click at the end of 示例供应商, not over it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("gapMs"); // between the keys; 0: pasted with Ctrl+V
    QTest::addColumn<bool>("scan");
    const struct {
        const char *name;
        bool atEnd;
        const char *typed;
    } cases[] = {{"a person's mobile number as the supplier", false, "13812345678"},
                 {"a mobile number after the supplier", true, " 13812345678"}};
    for (const auto &c : cases) {
        for (const TextPace &pace : TextPaces)
            QTest::addRow("%s, %s", c.name, pace.name) << c.atEnd << QString::fromUtf8(c.typed) << pace.gapMs << pace.scan;
        QTest::addRow("%s, pasted", c.name) << c.atEnd << QString::fromUtf8(c.typed) << 0 << false;
    }
}

// A supplier cell given a mobile number at a person's pace or pasted takes it at Enter and the
// order saves it; at a scanner's pace Enter refuses it in words, the cell and the order stay as
// they were.
void TestFrmProductPO::digitsInASupplierCellByTheirPace()
{
    QFETCH(bool, atEnd);
    QFETCH(QString, typed);
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    Setup s;
    s.f.signIn(StockFixture::Clerk);
    s.open(2);
    platform::ListGrid *g = s.w->GridPOItem();
    const QString before = g->TextMatrix(1, ColSupplier);
    QCOMPARE(before, QStringLiteral("示例供应商"));
    clickCell(g, 1, ColSupplier);
    QLineEdit *edit = s.w->TxtEdit();
    QTRY_VERIFY(edit->isVisible());
    if (atEnd)
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 2, edit->height() / 2));
    EnterAtPace(edit, typed, gapMs);
    const QString entered = atEnd ? before + typed : typed;
    QCOMPARE(edit->text(), entered);
    PressPacedEnter(edit);
    const QString supplier = QStringLiteral("SELECT Supplier FROM TB_PURCHASEORDER_ITEM WHERE POID=1 AND ProductID=1");
    if (scan) {
        QCOMPARE(MessageTexts(s.f.dialogs),
                 QStringList{QStringLiteral("供应商中的 13812345678 是扫描枪输入的，请检查是否误扫了条码。")});
        QCOMPARE(g->TextMatrix(1, ColSupplier), before);
        QVERIFY(!s.w->State().edited);
        QTRY_VERIFY(edit->isVisible());
        QCOMPARE(edit->selectedText(), before);
        QCOMPARE(s.f.value(supplier).toString(), before);
        return;
    }
    QVERIFY2(MessageTexts(s.f.dialogs).isEmpty(), qPrintable(MessageTexts(s.f.dialogs).join(QLatin1Char('/'))));
    QCOMPARE(g->TextMatrix(1, ColSupplier), entered);
    QVERIFY(s.w->State().edited);
    s.w->CmdSet(1)->click();
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{QStringLiteral("订单已保存。")});
    QCOMPARE(s.f.value(supplier).toString(), entered);
}

void TestFrmProductPO::rightsAndDeletion()
{
    Setup s;
    s.f.signIn(StockFixture::Clerk);
    CurrentUser().RightApprovePO = false;
    s.open(2);
    s.w->CmdSet(5)->setEnabled(true);
    s.w->CmdSetClick(5);
    QCOMPARE(s.f.dialogs.messages().last().text,
             GetText(6063) + QStringLiteral("：李四，") + GetText(6064));
    QCOMPARE(s.f.value(QStringLiteral("SELECT [Check] FROM TB_PURCHASEORDER WHERE POID=1")).toInt(), 0);

    CurrentUser().RightApprovePO = true;
    s.open(2);
    s.w->CmdSet(5)->click();
    QCOMPARE(s.f.value(QStringLiteral("SELECT CheckUserName FROM TB_PURCHASEORDER WHERE POID=1")).toString(),
             QStringLiteral("李四"));
    // The approved order stays current: rows put into the emptied grid are not saved, into it or
    // as a new order.
    FillOrderItems(*s.w->GridPOItem(), 2);
    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1532));
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER")), 2);
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=1")), 2);

    // The administrator's order: the clerk may not delete it; the administrator is asked with No first.
    s.open(1);
    s.w->CmdSetClick(4);
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1527));
    s.f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER SET [Check]=0 WHERE POID=2"));
    s.w->RefreshShow();
    s.open(1);
    s.w->CmdSetClick(4);
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1528));
    s.f.signIn(StockFixture::Admin);
    s.f.dialogs.answer(platform::Answer::No);
    s.w->CmdSetClick(4);
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER")), 2);
    s.f.dialogs.answer(platform::Answer::Yes);
    s.w->CmdSetClick(4);
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1543));
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER"), QStringLiteral("POID=2")), 0);
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=2")), 0);
}

void TestFrmProductPO::closeQuestion()
{
    Setup s;
    s.open(2);
    clickCell(s.w->GridPOItem(), 1, ColSupplier);
    QTRY_VERIFY(s.w->TxtEdit()->isVisible());
    QTest::keyClicks(s.w->TxtEdit(), QStringLiteral("B"));
    s.f.dialogs.answer(platform::Answer::No);
    QTest::keyClick(s.w->TxtEdit(), Qt::Key_Escape);
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1544));
    QCOMPARE(s.f.configRows().value(QStringLiteral("POKind")), QStringLiteral("020"));
}

void TestFrmProductPO::printedOrder_data()
{
    QTest::addColumn<bool>("noMoney");
    QTest::newRow("with money") << false;
    QTest::newRow("without money") << true;
}

void TestFrmProductPO::printedOrder()
{
    QFETCH(bool, noMoney);
    Setup s;
    platform::ResetCurrentPrinter();
    platform::SetCurrentPrinter(platform::PdfPrinterName());
    s.open(2);
    clickCell(s.w->GridPOItem(), 2, ColPrintRow); // the second line is not printed
    Options().Dont_Print_Money = noMoney;
    s.w->CopyGrid();
    PrintRequest().Kind = QStringLiteral("PurchaseOrder");
    platform::ListGrid copy;
    CopyToPrint(*s.w->GridP(), copy, Options().PrintRowNumber, QStringLiteral("序号"));
    SetColWideAndPage(copy);
    const QStringList pages = PdfPages(PrintPages(copy, {1, 1, 1}));
    QCOMPARE(pages.size(), 1);
    const QString &p = pages[0];
    QVERIFY2(p.startsWith(GetText(1501)), qPrintable(p.left(60)));
    QVERIFY(p.contains(QStringLiteral("葡萄糖测定试剂盒")));
    QVERIFY(!p.contains(QStringLiteral("尿素")));
    QVERIFY(p.contains(GetText(2706) + QStringLiteral("PO1")));
    QCOMPARE(p.contains(QStringLiteral("12.50")), !noMoney);
    QCOMPARE(p.contains(GetText(2711) + QStringLiteral("25.00") + GetText(2712)), !noMoney);
}

void TestFrmProductPO::generatorChoices_data()
{
    QTest::addColumn<QString>("poKind");
    QTest::addColumn<bool>("period");
    QTest::addColumn<bool>("times");
    QTest::addColumn<QString>("amountSign");
    QTest::addColumn<bool>("supplier");
    // Consumption over 105 days for all reagents; tests for one supplier; limits.
    QTest::newRow("050") << "050" << true << false << "→" << false;
    QTest::newRow("112") << "112" << false << true << "→" << true;
    QTest::newRow("220") << "220" << true << false << "+" << false;
}

void TestFrmProductPO::generatorChoices()
{
    QFETCH(QString, poKind);
    QFETCH(bool, period);
    QFETCH(bool, times);
    QFETCH(QString, amountSign);
    QFETCH(bool, supplier);
    Setup s(poKind);
    QCOMPARE(QString::number(s.w->CmbAmount()->currentIndex()) + QString::number(s.w->CmbPeriod()->currentIndex())
                 + QString::number(s.w->CmbArea()->currentIndex()),
             poKind);
    QCOMPARE(s.w->CmbPeriod()->isVisible(), period);
    QCOMPARE(s.w->PicTimes()->isVisible(), times);
    QCOMPARE(s.w->LblAmountS()->text(), amountSign);
    QCOMPARE(s.w->CmbSupplier(1)->isVisible(), supplier);
    QCOMPARE(s.w->LblAreaS()->isVisible(), supplier);
    QVERIFY(!s.w->CmbSupplier(0)->isVisible());
    // Choosing a supplier by name selects its number.
    s.w->CmbSupplier(1)->setCurrentIndex(1);
    QCOMPARE(s.w->CmbSupplier(0)->currentText(), QStringLiteral("2"));
    // Closing stores the choices.
    s.w->CmbArea()->setCurrentIndex(3);
    QVERIFY(s.w->CmbGroup(1)->isVisible() && !s.w->CmbSupplier(1)->isVisible());
    s.w->close();
    QCOMPARE(s.f.configRows().value(QStringLiteral("POKind")), poKind.left(2) + QStringLiteral("3"));
}

// The supplier list is filled after the window is shown with the supplier scope chosen.
void TestFrmProductPO::supplierNameReadsWhole()
{
    const QString name = QStringLiteral("深圳市某某医疗器械股份示范有限公司");
    Setup s(QStringLiteral("022"), name);
    QComboBox *box = s.w->CmbSupplier(1);
    box->setCurrentIndex(box->findText(name));
    QCOMPARE(box->currentText(), name);
    QApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    QVERIFY2(field.width() >= box->fontMetrics().horizontalAdvance(name),
             qPrintable(QStringLiteral("%1 < %2").arg(field.width()).arg(box->fontMetrics().horizontalAdvance(name))));
}

void TestFrmProductPO::generateOrder()
{
    Setup s;
    // No combination yet: the question, and No leaves the focus on the combinations button.
    s.w->CmbArea()->setCurrentIndex(AreaGroup);
    s.f.dialogs.answer(platform::Answer::No);
    s.w->CmdSet(0)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1566) + QStringLiteral("\r\n\r\n") + GetText(1567));
    QCOMPARE(s.w->GridPOItem()->Cols(), 1);

    // By consumption nothing is needed: the fixture's reagents are in stock and were never issued.
    s.w->CmbArea()->setCurrentIndex(AreaAll);
    s.w->CmdSet(0)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1533));
    QCOMPARE(s.f.dialogs.messages().last().title, GetText(1534));
    QCOMPARE(s.w->GridPOItem()->Cols(), 1);
    QVERIFY(!s.w->PicState()->isVisible());

    // The test count: empty, not a number (the box is cleared), then 1000 tests.
    s.w->CmbAmount()->setCurrentIndex(RuleTests);
    s.w->CmbTimes()->setEditText(QString());
    s.w->CmdSet(0)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1505) + GetText(5014));
    s.w->CmbTimes()->setEditText(QStringLiteral("12a"));
    s.w->CmdSet(0)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(1505) + GetText(1556));
    QCOMPARE(s.w->CmbTimes()->currentText(), QString());
    s.w->CmbTimes()->setEditText(QStringLiteral("1000"));
    const int shown = int(s.f.dialogs.messages().size());
    s.w->CmdSet(0)->click();
    QCOMPARE(int(s.f.dialogs.messages().size()), shown);
    platform::ListGrid *g = s.w->GridPOItem();
    QCOMPARE(g->Cols(), int(ItemColumnCount));
    QCOMPARE(g->Rows(), 3); // Glucose and Urea, one package each
    QCOMPARE(g->ColWidth(0), 0);
    QCOMPARE(s.w->LabTip()->text(), GetText(1535) + QStringLiteral("2") + GetText(1536) + QStringLiteral("42.50"));
    QVERIFY(s.w->State().newOrder);
    // The generated order saves as a new one.
    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=3")), 2);
}

void TestFrmProductPO::testCountBelowTenMillionAndFourDecimals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words"); // empty: the order is made
    const QString size = QStringLiteral("检测人次不能大于或等于 10000000，请检查是否误扫了条码。");
    const QString decimals = QStringLiteral("检测人次不能多于四位小数，请检查是否误扫了条码。");
    QTest::newRow("9999999, the largest count") << "9999999" << QString();
    QTest::newRow("10000000") << "10000000" << size;
    QTest::newRow("a scan") << "6901234567892" << size;
    // A fraction is rounded; a scan after the point made 1001 of "1000.6901234567892".
    QTest::newRow("four decimals are rounded") << "1000.5000" << QString();
    QTest::newRow("five decimals") << "1000.50001" << decimals;
    QTest::newRow("a scan after the point") << "1000.6901234567892" << decimals;
}

// The test count typed over the box's "1000" and 生成 clicked: ten million or more, or more than
// four decimals, is refused in words and left selected in the box, and no order is made; a
// fraction of four decimals is rounded to a count and makes the order.
void TestFrmProductPO::testCountBelowTenMillionAndFourDecimals()
{
    QFETCH(QString, typed);
    QFETCH(QString, words);
    Setup s;
    s.w->CmbArea()->setCurrentIndex(AreaAll);
    s.w->CmbAmount()->setCurrentIndex(RuleTests);
    QLineEdit *box = s.w->CmbTimes()->lineEdit();
    QApplication::setActiveWindow(s.w.get());
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, typed, {}, 3);
    QTest::mouseClick(s.w->CmdSet(0), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs), words.isEmpty() ? QStringList() : QStringList{words});
    QCOMPARE(s.w->GridPOItem()->Cols(), words.isEmpty() ? int(ItemColumnCount) : 1);
    if (words.isEmpty())
        return;
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), typed);
}

// A generated order's price is a plain decimal text of the last stock-in's price, which an older
// database keeps with any decimals: Enter on it unchanged takes it, the cell closes and the order
// saves; the same price retyped with six decimals is refused as typed.
void TestFrmProductPO::loadedPriceOfManyDecimalsPassesUnchanged()
{
    Setup s;
    s.f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET UnitPrice=12.123456"));
    s.w->CmbArea()->setCurrentIndex(AreaAll);
    s.w->CmbAmount()->setCurrentIndex(RuleTests);
    s.w->CmbTimes()->setEditText(QStringLiteral("1000"));
    s.w->CmdSet(0)->click();
    platform::ListGrid *g = s.w->GridPOItem();
    QCOMPARE(g->TextMatrix(1, ColUnitPrice), QStringLiteral("12.123456"));
    clickCell(g, 1, ColUnitPrice);
    QLineEdit *edit = s.w->TxtEdit();
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->selectedText(), QStringLiteral("12.123456"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList());
    QVERIFY(!edit->isVisible());
    QCOMPARE(g->TextMatrix(1, ColUnitPrice), QStringLiteral("12.123456"));

    clickCell(g, 1, ColUnitPrice);
    QTRY_VERIFY(edit->isVisible());
    QTest::keyClicks(edit, QStringLiteral("12.123457"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。")});
    QCOMPARE(g->TextMatrix(1, ColUnitPrice), QStringLiteral("12.123456"));
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->selectedText(), QStringLiteral("12.123456"));
    QTest::keyClick(edit, Qt::Key_Return);

    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, QStringLiteral("订单已保存。"));
    QCOMPARE(s.f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=3 AND UnitPrice=12.1235")), 2);
}

void TestFrmProductPO::addProducts()
{
    Setup s;
    RegisterWindow(QStringLiteral("FrmProductPOAdd"),
                   [](QWidget *owner) { return new FrmProductPOAdd(owner, FrmProductPO::ItemGridOf(owner)); });
    s.open(2);
    PrintRequest().PONumber = QStringLiteral("PO1");
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<FrmProductPOAdd *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // A blank lists every reagent and empties the box.
        d->CmbQ()->setEditText(QStringLiteral(" "));
        QCOMPARE(d->CmbQ()->currentText(), QString());
        platform::ListGrid *list = d->GridPOItem();
        QCOMPARE(list->Rows(), 3);
        QCOMPARE(list->TextMatrix(1, ColAmount), QStringLiteral("1"));
        // Urea is on the order already.
        d->CmbQ()->setEditText(QStringLiteral("ns"));
        QCOMPARE(list->Rows(), 2);
        doubleClickCell(list, 1, shownCol(list));
        QCOMPARE(s.f.dialogs.messages().last().text, GetText(1602));
        QCOMPARE(PrintRequest().PONumber, QStringLiteral("PO1"));
        // Into an emptied grid: the header and one line, and the number no longer prints.
        ResetGrid(*s.w->GridPOItem());
        doubleClickCell(list, 1, shownCol(list));
        QCOMPARE(s.w->GridPOItem()->Rows(), 2);
        QCOMPARE(s.w->GridPOItem()->TextMatrix(1, ColProductID), QStringLiteral("4"));
        QCOMPARE(PrintRequest().PONumber, QString());
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    s.w->CmdSet(2)->click();
    QVERIFY(ran);
    // Back in the order window the totals line counts the added line.
    QCOMPARE(s.w->LabTip()->text(), GetText(1535) + QStringLiteral("1") + GetText(1536) + QStringLiteral("30.00"));
    ClearWindowRegistry();
}

QTEST_MAIN(TestFrmProductPO)
#include "tst_frm_product_po.moc"
