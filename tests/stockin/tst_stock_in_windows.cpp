// The stock-in windows offscreen: opening defaults, the lookup fields, the save, the quantity keys,
// cancelling and printing lines, the in-then-out dialog and the invoice-number change.
#include "core/common.h"
#include "db/data_access.h"
#include "core/pinyin.h"
#include "core/pick_result.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/date_edit.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "reports/page_layout.h"
#include "core/print_request.h"
#include "reports/print_run.h"
#include "stockin/ui/frm_change_invoice_number.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_dia_out.h"
#include "tests/reports/report_support.h"
#include "tests/support/drop_down_keys.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/grid_support.h"
#include "tests/support/paced_keys.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

struct Window {
    StockFixture f;
    std::unique_ptr<FrmProductIn> w;
    explicit Window(const QString &barCodeKind = QStringLiteral("1"))
    {
        Options().BarCodeKind = barCodeKind;
        w = std::make_unique<FrmProductIn>();
        w->resize(1280, 900);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY(w->loaded());
    }
    ~Window()
    {
        w.reset();
        UnloadProductInDiaOut();
    }
    QLineEdit *field(int i) const { return w->CmbField(i); }
    // Types into a field that has the focus, as a user does: Chinese through the input method.
    void type(int i, const QString &text)
    {
        field(i)->setFocus();
        field(i)->clear();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(field(i), text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field(i), &commit);
    }
    // Leaves the field with Tab.
    void leave(int i) { QTest::keyClick(field(i), Qt::Key_Tab); }
};

// Runs code inside the next modal loop (the dialog is shown by exec()).
void whenModal(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

} // namespace

class TestStockInWindows : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingDefaults();
    void schemeAndMoreRow();
    void lookupTakesAReagentWithItsPrefill();
    void storedExpiryOutsideTheRangeIsLeftToBeGiven();
    void unknownEntries();
    void saveBooksAndKeepsTheHeader();
    void pastedNameIsNotBookedToTheLastReagent();
    void scanRunIntoAmountAndPriceBooksNothing();
    void typedNumbersAtTheBoundaries_data();
    void typedNumbersAtTheBoundaries();
    void loadedPriceOfManyDecimalsBooksUnchanged();
    void loadedPriceGoesWithItsPick();
    void scanAfterTheDecimalsBooksNothing_data();
    void scanAfterTheDecimalsBooksNothing();
    void quantityKeys_data();
    void quantityKeys();
    void scanIntoTheExpiryCalendarBooksTheHeldDate();
    void cancelLines();
    void printTheNote();
    void inThenOutDialog();
    void inThenOutDialogRefusesAScannedNumber();
    void inThenOutDialogTakesAnOlderOutNote();
    void scanAsAnAcceptanceTemperatureIsRefused_data();
    void scanAsAnAcceptanceTemperatureIsRefused();
    void inThenOutDialogRefusesAScannedName_data();
    void inThenOutDialogRefusesAScannedName();
    void entryTypedAtEachPace_data();
    void entryTypedAtEachPace();
    void aScanIsItsOwnFieldsAndAnUndoBringsItBack();
    void dialogRightsAndDefaults();
    void dialogRightsFollowTheSignedInUser();
    void invoiceChange();
    void invoiceChangeNoteTypedIntoItsOpenedList_data();
    void invoiceChangeNoteTypedIntoItsOpenedList();
};

void TestStockInWindows::cleanup() { ResetRights(); }

// The lot scanned into 批号, then the same digits typed by a person into 外包装: booked as typed.
// A scan into 外包装 deleted and brought back by Ctrl+Z: refused again in words, nothing booked.
void TestStockInWindows::aScanIsItsOwnFieldsAndAnUndoBringsItBack()
{
    Window s;
    if (!s.w->MoreRow()->isVisible())
        s.w->Toolbar1()->click();
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    QLineEdit *lot = s.field(6);
    QTest::mouseClick(lot, Qt::LeftButton);
    QTest::keyClick(lot, Qt::Key_A, Qt::ControlModifier);
    TypeAsScanner(QStringLiteral("2026121801"), lot);
    s.type(8, QStringLiteral("3"));
    QComboBox *packing = s.w->CmbChoice(15);
    QLineEdit *text = packing->lineEdit();
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClick(packing, Qt::Key_A, Qt::ControlModifier);
    TypeAsPerson(QStringLiteral("批号2026121801外箱破损"), packing);
    QCOMPARE(text->text(), QStringLiteral("批号2026121801外箱破损"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Lot = '2026121801' AND Packing = ?"),
                       {QStringLiteral("批号2026121801外箱破损")}),
             1);

    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    s.type(8, QStringLiteral("3"));
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClick(packing, Qt::Key_A, Qt::ControlModifier);
    TypeAsPerson(QStringLiteral("完好"), packing);
    TypeAsScanner(QStringLiteral("6901234567892"), packing);
    QTest::keyClick(packing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(packing, Qt::Key_Delete);
    QTest::keyClick(packing, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->text(), QStringLiteral("完好6901234567892"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs),
             QStringList{QStringLiteral("外包装中的 6901234567892 是扫描枪输入的，请检查是否误扫了条码。")});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
}

void TestStockInWindows::openingDefaults()
{
    Window s;
    QCOMPARE(s.w->DTPrq(1)->date(), QDate(2024, 1, 5));
    QCOMPARE(s.field(4)->text(), QStringLiteral("20240105"));
    QCOMPARE(s.w->DTPrq(7)->date(), QDate(2024, 7, 3));
    for (int i : {11, 14, 15})
        QCOMPARE(s.w->CmbChoice(i)->currentText(), GetText(1211));
    QCOMPARE(s.field(2)->text(), QStringLiteral("20240105001"));
    // The newest stock-in (InID 3): supplier and location.
    QCOMPARE(s.field(3)->text(), QStringLiteral("示例供应商"));
    QCOMPARE(s.field(10)->text(), QStringLiteral("冰箱2"));
    QCOMPARE(PickResult().SupplierID, 1);
    QCOMPARE(s.w->LabTip()->text(), GetText(5162) + QStringLiteral("0") + GetText(1224) + QStringLiteral("0.00"));
    QVERIFY(!s.w->CmdCancelData()->isEnabled());
    // Closing writes InFromPO False, so command 7 opens this window next time.
    Options().InFromPO = true;
    s.w->close();
    QCOMPARE(s.f.configRows().value(QStringLiteral("InFromPO")), QStringLiteral("False"));
    QVERIFY(!Options().InFromPO);
}

void TestStockInWindows::schemeAndMoreRow()
{
    Window s(QStringLiteral("0"));
    QVERIFY(!s.w->CmdOutIm()->isVisible());
    QVERIFY(!s.w->CheOutIm()->isVisible());
    QVERIFY(s.w->OptBarCode(0)->isChecked());
    s.w->OptBarCode(1)->click();
    QCOMPARE(s.f.configRows().value(QStringLiteral("BarCodeKind")), QStringLiteral("1"));
    QVERIFY(s.w->CmdOutIm()->isVisible());
    // The in-then-out box shows whole, with a gap before its button: flush against it, the
    // button's frame hid the box's right edge.
    QApplication::processEvents();
    const QRect tick = s.w->CheOutIm()->geometry();
    QVERIFY(tick.width() >= s.w->CheOutIm()->sizeHint().width());
    QVERIFY2(s.w->CmdOutIm()->geometry().left() - tick.right() > 2,
             qPrintable(QStringLiteral("box ends at %1, button starts at %2").arg(tick.right()).arg(s.w->CmdOutIm()->geometry().left())));
    const bool more = Options().ShowInMore;
    QCOMPARE(s.w->MoreRow()->isVisible(), more);
    s.w->Toolbar1()->click();
    QCOMPARE(s.w->MoreRow()->isVisible(), !more);
    QCOMPARE(s.f.configRows().value(QStringLiteral("ShowInMore")), more ? QStringLiteral("False") : QStringLiteral("True"));
}

void TestStockInWindows::lookupTakesAReagentWithItsPrefill()
{
    Window s;
    s.type(3, QStringLiteral("yl"));
    QCOMPARE(s.w->GridTip()->Tag(), QStringLiteral("Supplier"));
    QCOMPARE(s.w->GridTip()->Rows(), 2);
    QCOMPARE(s.w->GridTip()->TextMatrix(1, 2), QStringLiteral("样例供应商"));
    s.leave(3);
    QCOMPARE(PickResult().SupplierID, 2);
    QVERIFY(s.field(4)->hasFocus());

    // Eight digits search barcodes only; the discontinued reagent is never listed.
    s.type(5, QStringLiteral("69012345"));
    QCOMPARE(s.w->GridTip()->Tag(), QStringLiteral("Product"));
    QCOMPARE(s.w->GridTip()->Rows(), 2);
    s.leave(5);
    QCOMPARE(s.field(5)->text(), QStringLiteral("葡萄糖测定试剂盒"));
    QCOMPARE(PickResult().ProductID, StockFixture::Glucose);
    QCOMPARE(s.w->TxtDW()->text(), QStringLiteral("盒"));
    QCOMPARE(s.field(9)->text(), QStringLiteral("12.5"));
    QCOMPARE(s.field(6)->text(), QStringLiteral("L2301"));
    QCOMPARE(s.w->DTPrq(7)->date(), QDate(2025, 6, 30));
    QCOMPARE(s.field(10)->text(), QStringLiteral("冰箱1"));
    QCOMPARE(s.field(3)->text(), QStringLiteral("示例供应商")); // AutoGetSupplier
    QCOMPARE(PickResult().SupplierID, 1);

    // Seven digits search codes, then names: nothing here.
    s.type(5, QStringLiteral("6901234"));
    QCOMPARE(s.w->GridTip()->Rows(), 1);
}

// A stored expiry no picker can hold (a scan booked as a date once) is not carried in, and the
// date the picker held is the line before's: beside the reagent's own lot the expiry is left
// empty, and 入库 asks for it, booking nothing, until one is given.
void TestStockInWindows::storedExpiryOutsideTheRangeIsLeftToBeGiven()
{
    Window s;
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    s.w->DTPrq(7)->setDate(QDate(2024, 9, 1));
    s.type(8, QStringLiteral("2"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    const QString newest = QStringLiteral("SELECT TOP 1 ExpDate FROM TB_PRODUCT_IN ORDER BY InID DESC");
    QCOMPARE(s.f.value(newest).toDateTime().date(), QDate(2024, 9, 1));
    const qint64 lines = s.f.count(QStringLiteral("TB_PRODUCT_IN"));

    s.f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET ExpDate = '9260-12-31 00:00:00' WHERE ProductID = ?"),
             {StockFixture::Glucose});
    s.type(5, QStringLiteral("69012345"));
    s.leave(5);
    QCOMPARE(s.field(6)->text(), QStringLiteral("L2301"));
    auto *expiry = qobject_cast<platform::DateEdit *>(s.w->DTPrq(7));
    QVERIFY(expiry && !expiry->hasDate());
    QVERIFY(expiry->text().isEmpty());
    s.type(8, QStringLiteral("2"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{QStringLiteral("失效日期不能为空！")});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), lines);
    QVERIFY(expiry->hasFocus());

    TypeAsPerson(QStringLiteral("20250630"), expiry);
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), lines + 1);
    QCOMPARE(s.f.value(newest).toDateTime().date(), QDate(2025, 6, 30));
}

void TestStockInWindows::unknownEntries()
{
    Window s;
    const qint64 suppliers = s.f.count(QStringLiteral("TB_SUPPLIER"));
    s.type(3, QStringLiteral("新华试剂"));
    s.f.dialogs.answer(platform::Answer::Yes);
    s.leave(3);
    QCOMPARE(s.f.count(QStringLiteral("TB_SUPPLIER")), suppliers + 1);
    QCOMPARE(s.f.value(QStringLiteral("SELECT Code FROM TB_SUPPLIER WHERE SupplierID=3")).toString(),
             GetPinyinCode(QStringLiteral("新华试剂")));
    QCOMPARE(PickResult().SupplierID, 3);
    QCOMPARE(s.field(3)->text(), QStringLiteral("新华试剂"));

    s.type(3, QStringLiteral("无此供应商"));
    s.f.dialogs.answer(platform::Answer::No);
    s.leave(3);
    QCOMPARE(s.field(3)->text(), QString());

    s.type(10, QStringLiteral("地下室"));
    s.f.dialogs.answer(platform::Answer::No);
    s.leave(10);
    QCOMPARE(s.field(10)->text(), QStringLiteral("地下室"));
    // 否 keeps the field with its name selected, and leaving it asks again until the name changes.
    QVERIFY(s.field(10)->hasFocus());
    QCOMPARE(s.field(10)->selectedText(), QStringLiteral("地下室"));
    QTest::keyClick(s.field(10), Qt::Key_Delete);

    const int asked = int(s.f.dialogs.messages().size());
    s.type(5, QStringLiteral("不存在的试剂"));
    s.leave(5);
    QCOMPARE(s.field(5)->text(), QString());
    QCOMPARE(int(s.f.dialogs.messages().size()), asked); // no question
}

void TestStockInWindows::saveBooksAndKeepsTheHeader()
{
    Window s;
    for (const QString &name : {QStringLiteral("ptt"), QStringLiteral("ns")}) {
        s.type(5, name);
        s.leave(5);
        s.type(8, QStringLiteral("2"));
        s.w->CmdSave()->click();
    }
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("SerialNumber='20240105001'")), 2);
    QCOMPARE(s.f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=5")).toDouble(), 2.0);
    // Newest first; header kept, line fields emptied, focus on the reagent.
    QCOMPARE(s.w->GridShow()->Rows(), 3);
    QCOMPARE(s.w->GridShow()->TextMatrix(1, 2), QStringLiteral("尿素"));
    QCOMPARE(s.field(2)->text(), QStringLiteral("20240105001"));
    QCOMPARE(s.field(4)->text(), QStringLiteral("20240105"));
    QVERIFY(s.field(5)->text().isEmpty() && s.field(8)->text().isEmpty() && s.field(9)->text().isEmpty());
    QVERIFY(s.w->TxtDW()->text().isEmpty());
    QVERIFY(s.field(5)->hasFocus());
    QCOMPARE(s.w->LabTip()->text(), GetText(5162) + QStringLiteral("2") + GetText(1224) + QStringLiteral("85.00"));
}

void TestStockInWindows::pastedNameIsNotBookedToTheLastReagent()
{
    Window s;
    s.type(5, QStringLiteral("ptt"));
    s.leave(5);
    s.type(8, QStringLiteral("1"));
    // A name pasted over the taken one, then the save by its access key (the field is not left).
    s.type(5, QStringLiteral("葡萄糖测定试剂盒X"));
    s.w->SaveClick();
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), 3);
    QCOMPARE(s.f.dialogs.messages().value(0).text, GetText(6003) + GetText(5014));
    // The save lists every reagent in use and proposes the first.
    QCOMPARE(s.w->GridTip()->Tag(), QStringLiteral("Product"));
    QCOMPARE(s.field(5)->text(), s.w->GridTip()->TextMatrix(1, 3));
}

// From the reagent field Enter walks on field by field, so a run of scans fills the lot, the expiry,
// the amount and the price. 入库 then refuses the scanned amount and, once a real one is typed, the
// scanned price, each in words and left selected in its field; nothing is booked until both are real.
void TestStockInWindows::scanRunIntoAmountAndPriceBooksNothing()
{
    Window s;
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.type(5, QStringLiteral("ns"));
    QTest::keyClick(s.field(5), Qt::Key_Return);
    QVERIFY(s.field(6)->hasFocus());
    for (const QString &code : {QStringLiteral("6948926797540"), QStringLiteral("6913060900017"),
                                QStringLiteral("6935515247500"), QStringLiteral("6964650724041")}) {
        QTest::keyClicks(QApplication::focusWidget(), code, {}, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(s.field(5)->text(), QStringLiteral("尿素"));
    QCOMPARE(s.field(8)->text(), QStringLiteral("6935515247500"));
    QCOMPARE(s.field(9)->text(), QStringLiteral("6964650724041"));

    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    const QString amountText = QStringLiteral("数量不能大于或等于 10000000，请检查是否误扫了条码。");
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{amountText});
    QVERIFY(s.field(8)->hasFocus());
    QCOMPARE(s.field(8)->selectedText(), QStringLiteral("6935515247500"));

    QTest::keyClicks(s.field(8), QStringLiteral("2"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QCOMPARE(MessageTexts(s.f.dialogs),
             (QStringList{amountText, QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。")}));
    QCOMPARE(s.field(8)->text(), QStringLiteral("2.00"));
    QVERIFY(s.field(9)->hasFocus());
    QCOMPARE(s.field(9)->selectedText(), QStringLiteral("6964650724041"));

    QTest::keyClicks(s.field(9), QStringLiteral("12.5"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + 1);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Amount = 2 AND UnitPrice = 12.5")), 1);
}

void TestStockInWindows::typedNumbersAtTheBoundaries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text"); // empty: booked
    QTest::addColumn<double>("booked");
    const QString amountDecimals = QStringLiteral("数量不能多于四位小数，请检查是否误扫了条码。");
    const QString priceDecimals = QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。");
    QTest::newRow("amount, four decimals") << 8 << "2.0051" << QString() << 2.01;
    QTest::newRow("amount, five decimals") << 8 << "2.00512" << amountDecimals << 0.0;
    QTest::newRow("amount 9,999,999.99") << 8 << "9999999.99" << QString() << 9999999.99;
    QTest::newRow("amount 10000000") << 8 << "10000000" << QStringLiteral("数量不能大于或等于 10000000，请检查是否误扫了条码。")
                                     << 0.0;
    QTest::newRow("price, four decimals") << 9 << "12.4951" << QString() << 12.5;
    QTest::newRow("price, five decimals") << 9 << "12.49512" << priceDecimals << 0.0;
    QTest::newRow("price 9,999,999.99") << 9 << "9999999.99" << QString() << 9999999.99;
    QTest::newRow("price 10000000") << 9 << "10000000"
                                    << QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。") << 0.0;
}

// A quantity or price typed and 入库 clicked: four decimals and just under ten million book (as
// "Standard" rounds them); a fifth decimal or ten million is refused in words and books nothing.
void TestStockInWindows::typedNumbersAtTheBoundaries()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, booked);
    Window s;
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.type(5, QStringLiteral("ns"));
    QTest::keyClick(s.field(5), Qt::Key_Return);
    s.type(6, QStringLiteral("L7"));
    s.type(8, QStringLiteral("2"));
    s.type(9, QStringLiteral("12.50"));
    s.field(index)->setFocus();
    s.field(index)->clear();
    TypeAsPerson(typed, s.field(index));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs), text.isEmpty() ? QStringList() : QStringList{text});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + (text.isEmpty() ? 1 : 0));
    if (text.isEmpty())
        QCOMPARE(s.f.value(QStringLiteral("SELECT %1 FROM TB_PRODUCT_IN WHERE Lot='L7'")
                               .arg(QLatin1String(index == 8 ? "Amount" : "UnitPrice")))
                     .toDouble(),
                 booked);
    else
        QCOMPARE(s.field(index)->selectedText(), typed);
}

// The price the reagent's last stock-in fills in comes from the database, which an older
// edition left with any decimals: left as it is, the line books (at its "Standard" amount).
void TestStockInWindows::loadedPriceOfManyDecimalsBooksUnchanged()
{
    Window s;
    s.f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET UnitPrice=12.123456"));
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.type(5, QStringLiteral("ns"));
    QTest::keyClick(s.field(5), Qt::Key_Return);
    QCOMPARE(s.field(9)->text(), QStringLiteral("12.123456"));
    s.type(6, QStringLiteral("L7"));
    s.type(8, QStringLiteral("2"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList());
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + 1);
    QCOMPARE(s.f.value(QStringLiteral("SELECT UnitPrice FROM TB_PRODUCT_IN WHERE Lot='L7'")).toDouble(), 12.12);
}

// The loaded price passes unchanged only beside the pick that loaded it: a reagent never stocked in,
// picked next, empties the price, and the same many decimals typed there are refused as a scan.
void TestStockInWindows::loadedPriceGoesWithItsPick()
{
    Window s;
    s.f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET UnitPrice=2.123456"));
    s.f.exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Specifications, Unit, ManufacturerID, "
                            "Category, Discontinued) VALUES (7, 'XSJ', '新试剂', '1×10ml', '盒', 1, '生化', 0)"));
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.type(5, QStringLiteral("ns"));
    QTest::keyClick(s.field(5), Qt::Key_Return);
    QCOMPARE(s.field(9)->text(), QStringLiteral("2.123456"));
    s.type(5, QStringLiteral("xsj"));
    QTest::keyClick(s.field(5), Qt::Key_Return);
    QCOMPARE(s.field(5)->text(), QStringLiteral("新试剂"));
    QCOMPARE(s.field(9)->text(), QString());
    s.type(6, QStringLiteral("L7"));
    s.type(8, QStringLiteral("2"));
    s.type(9, QStringLiteral("2.123456"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。")});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QVERIFY(s.field(9)->hasFocus());
    QCOMPARE(s.field(9)->selectedText(), QStringLiteral("2.123456"));
}

void TestStockInWindows::scanAfterTheDecimalsBooksNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("amount") << 8 << QStringLiteral("数量不能多于四位小数，请检查是否误扫了条码。");
    QTest::newRow("price") << 9 << QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。");
}

// A click at the end of a number with decimals puts a scan after them: "2.50" and 13 digits is a
// valid number, which rounding made 2.51. 入库 refuses it in words, selected in its field, and
// books nothing; with the number typed again the line books.
void TestStockInWindows::scanAfterTheDecimalsBooksNothing()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    Window s;
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.type(5, QStringLiteral("ns"));
    QTest::keyClick(s.field(5), Qt::Key_Return);
    s.type(6, QStringLiteral("L7"));
    s.type(8, QStringLiteral("2.50"));
    s.type(9, QStringLiteral("12.50"));
    QLineEdit *field = s.field(index);
    const QString held = field->text();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
    QVERIFY(field->hasFocus());
    QCOMPARE(field->cursorPosition(), held.size());
    QTest::keyClicks(field, QStringLiteral("6935515247500"), {}, 2);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), held + QStringLiteral("6935515247500"));

    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{text});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), held + QStringLiteral("6935515247500"));

    QTest::keyClicks(field, held);
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Amount = 2.5 AND UnitPrice = 12.5")), 1);
}

void TestStockInWindows::quantityKeys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty") << QString() << int(Qt::Key_Up) << QString();
    QTest::newRow("letters") << QStringLiteral("abc") << int(Qt::Key_Up) << QStringLiteral("1");
    QTest::newRow("down to 0") << QStringLiteral("1") << int(Qt::Key_Down) << QStringLiteral("0");
    QTest::newRow("decimal") << QStringLiteral("2.5") << int(Qt::Key_Up) << QStringLiteral("3.5");
}

void TestStockInWindows::quantityKeys()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    Window s;
    s.type(8, before);
    QTest::keyClick(s.field(8), Qt::Key(key));
    QCOMPARE(s.field(8)->text(), after);
}

// The expiry's calendar opened on the held day and End pressed there (the month's last day shows),
// then a scan: the day the picker held when the calendar opened comes back, is named, and booked.
void TestStockInWindows::scanIntoTheExpiryCalendarBooksTheHeldDate()
{
    Window s;
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    s.type(6, QStringLiteral("L7"));
    s.type(8, QStringLiteral("2"));
    s.type(9, QStringLiteral("12.5"));
    auto *expiry = qobject_cast<platform::DateEdit *>(s.w->DTPrq(7));
    QVERIFY(expiry);
    expiry->setFocus();
    QTest::keyClick(expiry, Qt::Key_A, Qt::ControlModifier);
    TypeAsPerson(QStringLiteral("20270716"), expiry);
    QCOMPARE(expiry->date(), QDate(2027, 7, 16));

    QTest::mouseClick(expiry, Qt::LeftButton, {}, QPoint(expiry->width() - 4, expiry->height() / 2));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget *popup = QApplication::activePopupWidget();
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_End);
    QCOMPARE(expiry->date(), QDate(2027, 7, 31));
    for (QChar c : QStringLiteral("6942447769772")) {
        QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->focusWidget()
                                                        : QApplication::focusWidget();
        QTest::keyClick(to, c.toLatin1(), {}, 3);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(expiry->date(), QDate(2027, 7, 16));
    QCOMPARE(expiry->notice(), QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为 2027-07-16"));

    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(s.f.value(QStringLiteral("SELECT ExpDate FROM TB_PRODUCT_IN WHERE Lot='L7'")).toDate(), QDate(2027, 7, 16));
}

void TestStockInWindows::cancelLines()
{
    Window s;
    Options().ProtectByPSW = false;
    s.f.signIn(StockFixture::Clerk);
    // Four lines of today's note; the third (row 3, newest first) is the administrator's.
    s.f.addIn(StockFixture::Glucose, 1, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 10, QDate(2024, 1, 5), 2);
    s.f.addIn(StockFixture::Glucose, 2, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 10, QDate(2024, 1, 5), 1);
    s.f.addIn(StockFixture::Glucose, 3, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 10, QDate(2024, 1, 5), 2);
    s.f.addIn(StockFixture::Glucose, 4, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 10, QDate(2024, 1, 5), 2);
    s.w->ShowLastIn();
    QCOMPARE(s.w->GridShow()->Rows(), 5);

    // F7 offers the newest line only.
    s.f.dialogs.answer(platform::Answer::No);
    QTest::keyClick(s.field(5), Qt::Key_F7);
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(5144) + QStringLiteral("1") + GetText(1228));

    // Rows 2 to 4 picked with the mouse: a click, then a Shift+click.
    platform::ListGrid *g = s.w->GridShow();
    s.w->ShowLastIn();
    QVERIFY(!s.w->CmdCancelData()->isEnabled());
    clickCell(g, 2, shownCol(g));
    QVERIFY(s.w->CmdCancelData()->isEnabled());
    clickCell(g, 4, shownCol(g), Qt::ShiftModifier);
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->RowSel(), 4);
    s.f.dialogs.answer(platform::Answer::Yes);
    s.w->CmdCancelData()->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("Cancel=1")), 2);
    QCOMPARE(s.f.value(QStringLiteral("SELECT Cancel FROM TB_PRODUCT_IN WHERE InID=5")).toInt(), 0);
    QCOMPARE(gridColumn(*g, 0).mid(1), QStringList({QStringLiteral("7"), QStringLiteral("5")}));
    QVERIFY(!s.w->CmdCancelData()->isEnabled());
}

void TestStockInWindows::printTheNote()
{
    Window s;
    s.f.addIn(StockFixture::Glucose, 2, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 1250.5);
    s.f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105001"), -2, 3);
    s.w->ShowLastIn();
    platform::ResetCurrentPrinter();
    platform::SetCurrentPrinter(platform::PdfPrinterName());
    QStringList pages;
    s.w->setPrintPreview([&pages](QWidget *) {
        platform::ListGrid copy;
        CopyToPrint(*static_cast<platform::ListGrid *>(PrintRequest().Grid), copy, Options().PrintRowNumber,
                    QStringLiteral("序号"));
        SetColWideAndPage(copy);
        pages = PdfPages(PrintPages(copy, {1, 1, 1}));
    });
    s.w->CmdPrint()->click();
    QCOMPARE(PrintRequest().Kind, QStringLiteral("ProductIn"));
    QCOMPARE(s.w->GridP()->Cols(), 10);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].startsWith(GetText(5051) + QStringLiteral("20240105001") + GetText(5052)), qPrintable(pages[0].left(40)));
    QVERIFY(pages[0].contains(QStringLiteral("葡萄糖测定试剂盒")) && pages[0].contains(QStringLiteral("尿素")));
    QVERIFY(pages[0].contains(QStringLiteral("2,504.00")));
}

void TestStockInWindows::inThenOutDialog()
{
    Window s;
    QCheckBox *tick = s.w->CheOutIm();
    // OK ticks; the dialog is only hidden and keeps its values.
    whenModal([] {
        ProductInDiaOut().CmbField(3)->setText(QStringLiteral("生化组"));
        ProductInDiaOut().CmbField(4)->setText(QStringLiteral("张三"));
        ProductInDiaOut().OKButton()->click();
    });
    s.w->CmdOutIm()->click();
    QVERIFY(tick->isChecked());
    // The close box after an edit: nothing changes, the values of the OK come back.
    whenModal([] {
        ProductInDiaOut().CmbField(3)->setText(QStringLiteral("免疫组"));
        ProductInDiaOut().close();
    });
    s.w->CmdOutIm()->click();
    QVERIFY(tick->isChecked());
    QCOMPARE(ProductInDiaOut().Values().Department, QStringLiteral("生化组"));

    // A line booked with the tick issues at once: an out row, no stock row.
    s.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    s.type(8, QStringLiteral("3"));
    s.w->CmdSave()->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("InID=4 AND Department='生化组' AND "
                                                                         "SerialNumber='20240105001'")),
             1);
    QCOMPARE(s.f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID=4")), 0);

    // A click on the box opens the dialog; Cancel clears the tick.
    whenModal([] { ProductInDiaOut().CancelButton()->click(); });
    tick->click();
    QVERIFY(!tick->isChecked());
}

// A scan in the dialog's note number, its Enter and then OK: the out lines would be booked under
// the package code, a note no list shows. OK refuses it as no number, and the dialog's own number
// comes back, selected, so the next scan replaces it.
void TestStockInWindows::inThenOutDialogRefusesAScannedNumber()
{
    Window s;
    const QString code = QStringLiteral("6948926797540");
    QString note, shown, selected;
    bool focused = false, refusedAccepts = true;
    QStringList told;
    whenModal([&] {
        FrmProductInDiaOut &d = ProductInDiaOut();
        QLineEdit *number = d.CmbField(2);
        note = number->text();
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(number, code, {}, 2);
        QTest::keyClick(number, Qt::Key_Return);
        d.CmbField(3)->setText(QStringLiteral("生化组"));
        d.CmbField(4)->setText(QStringLiteral("张三"));
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        refusedAccepts = !d.isVisible();
        told = MessageTexts(s.f.dialogs);
        shown = number->text();
        selected = number->selectedText();
        focused = number->hasFocus();
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    s.w->CmdOutIm()->click();
    QCOMPARE(note, QStringLiteral("20240105001"));
    QVERIFY(!refusedAccepts);
    QCOMPARE(told, QStringList{QStringLiteral("出库单号应为 11 位数字（8 位日期加 3 位当天序号），请检查是否误扫了条码。")});
    QCOMPARE(shown, note);
    QCOMPARE(selected, note);
    QVERIFY(focused);
    QVERIFY(s.w->CheOutIm()->isChecked());

    s.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    s.type(8, QStringLiteral("3"));
    s.w->CmdSave()->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("SerialNumber=?"), {code}), 0);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("SerialNumber=?"), {note}), 1);
}

// The lab's own out note of 10 digits, from an older database, takes the in-then-out line; a new
// number of 10 digits is refused as a scan is, since a new note has the 11.
void TestStockInWindows::inThenOutDialogTakesAnOlderOutNote()
{
    Window s;
    const QString older = QStringLiteral("2023123101");
    s.f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, [Date], SerialNumber, Department, Handling, Amount, "
                            "UnitPrice, InID, UserID, Cancel) VALUES (90, ?, ?, '生化组', '张三', 1, 10, 1, 1, 0)"),
             {QDate(2023, 12, 31), older});
    QStringList told;
    bool refusedAccepts = true;
    whenModal([&] {
        FrmProductInDiaOut &d = ProductInDiaOut();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLineEdit *number = d.CmbField(2);
        d.CmbField(3)->setText(QStringLiteral("生化组"));
        d.CmbField(4)->setText(QStringLiteral("张三"));
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        TypeAsPerson(QStringLiteral("2023123102"), number);
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        refusedAccepts = !d.isVisible();
        told = MessageTexts(s.f.dialogs);
        TypeAsPerson(older, number); // the refused number's place is selected
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
        if (d.isVisible())
            d.CancelButton()->click();
    });
    s.w->CmdOutIm()->click();
    QVERIFY(!refusedAccepts);
    QCOMPARE(told, QStringList{QStringLiteral("出库单号应为 11 位数字（8 位日期加 3 位当天序号），请检查是否误扫了条码。")});
    QVERIFY(s.w->CheOutIm()->isChecked());

    s.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    s.type(8, QStringLiteral("3"));
    s.w->CmdSave()->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("SerialNumber=?"), {older}), 2);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("SerialNumber='2023123102'")), 0);
}

// A scan into 到达温度 or 环境温度 and 入库: the line is not booked, the temperature says why and is
// selected; a temperature typed over it is booked as typed.
void TestStockInWindows::scanAsAnAcceptanceTemperatureIsRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("held"); // the temperature before the scan
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("told"); // empty: booked as typed
    QTest::newRow("scan alone") << 12 << "" << "6942447769772"
                                << "到达温度中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("scan after a temperature")
        << 12 << "4.5℃" << "6942447769772" << "到达温度中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("eight digits after a temperature")
        << 12 << "4.5℃" << "12345678" << "到达温度中的 12345678 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("seven digits after a temperature") << 12 << "4.5℃" << "1234567" << "";
    // Words before the scan: a scan alone is refused by the digits-alone rule as well.
    QTest::newRow("环境温度, scan after a temperature")
        << 13 << "22℃" << "6942447769772" << "环境温度中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
}

// A scan into a temperature, alone or after one, and the booking: refused in words, selected,
// nothing booked; typed over, the temperature is booked as typed.
void TestStockInWindows::scanAsAnAcceptanceTemperatureIsRefused()
{
    QFETCH(int, index);
    QFETCH(QString, held);
    QFETCH(QString, digits);
    QFETCH(QString, told);
    const QString column = index == 12 ? QStringLiteral("ArrivalTemp") : QStringLiteral("AmbientTemp");
    Window s;
    if (!s.w->MoreRow()->isVisible())
        s.w->Toolbar1()->click();
    const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
    s.type(5, QStringLiteral("ns"));
    s.leave(5);
    s.type(8, QStringLiteral("3"));
    QLineEdit *temperature = s.field(index);
    temperature->setText(held);
    QTest::mouseClick(temperature, Qt::LeftButton, {}, QPoint(temperature->width() - 3, temperature->height() / 2));
    QTest::keyClicks(temperature, digits, {}, 3);
    QTest::keyClick(temperature, Qt::Key_Return);
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    if (told.isEmpty()) {
        QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), column + QStringLiteral(" = ?"), {held + digits}), 1);
        return;
    }
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{told});
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before);
    QVERIFY(temperature->hasFocus());
    QCOMPARE(temperature->selectedText(), held + digits);

    QTest::keyClicks(temperature, QStringLiteral("4.5"));
    QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
    QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), column + QStringLiteral(" = '4.5'")), 1);
}

void TestStockInWindows::inThenOutDialogRefusesAScannedName_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("told");
    QTest::newRow("认领部门, scan after the name") << 3 << "6994020140669"
                                              << "认领部门中的 6994020140669 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("认领人, eight digits for the name") << 4 << "69940201"
                                               << "认领人中的 69940201 是扫描枪输入的，请检查是否误扫了条码。";
}

// A scan into the department or claimant, its Enter and the next two Enters (to 确定, and on it):
// the name would be booked on the out line and become the stock-out window's default. OK refuses
// it in words and leaves it selected; the dialog stays, nothing is ticked.
void TestStockInWindows::inThenOutDialogRefusesAScannedName()
{
    QFETCH(int, index);
    QFETCH(QString, scan);
    QFETCH(QString, told);
    Window s;
    QString shown, selected;
    bool focused = false, open = false;
    QStringList messages;
    whenModal([&] {
        FrmProductInDiaOut &d = ProductInDiaOut();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.CmbField(3)->setText(QStringLiteral("生化组"));
        d.CmbField(4)->setText(QStringLiteral("张三"));
        QLineEdit *name = d.CmbField(index);
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
        if (index == 4)
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, scan, {}, 3);
        QTest::keyClick(name, Qt::Key_Return);
        for (int i = 0; i < 3 && s.f.dialogs.messages().isEmpty() && d.isVisible(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        messages = MessageTexts(s.f.dialogs);
        open = d.isVisible();
        shown = name->text();
        selected = name->selectedText();
        focused = name->hasFocus();
        d.close();
    });
    s.w->CmdOutIm()->click();
    QCOMPARE(messages, QStringList{told});
    QVERIFY(open);
    QVERIFY(focused);
    QCOMPARE(selected, shown);
    QVERIFY(shown.endsWith(scan));
    QVERIFY(!s.w->CheOutIm()->isChecked());
}

void TestStockInWindows::entryTypedAtEachPace_data()
{
    QTest::addColumn<QString>("where"); // "field", "choice" (of the window), "dialog" (即入即出's)
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column"); // where the booked line keeps it
    QTest::addColumn<QString>("told");   // at a scanner's pace
    QTest::addColumn<int>("gapMs");      // 0: pasted
    QTest::addColumn<bool>("scan");
    const QString date = QStringLiteral("中的 20231205 是扫描枪输入的，请检查是否误扫了条码。");
    const QString staff = QStringLiteral("中的 20150123 是扫描枪输入的，请检查是否误扫了条码。");
    const struct {
        const char *name, *where;
        int index;
        QString typed, column, told;
    } entries[] = {
        {"到达温度", "field", 12, QStringLiteral("4.5℃ 记录仪20231205"), QStringLiteral("ArrivalTemp"),
         QStringLiteral("到达温度") + date},
        {"环境温度", "field", 13, QStringLiteral("22℃ 记录仪20231205"), QStringLiteral("AmbientTemp"),
         QStringLiteral("环境温度") + date},
        {"外包装", "choice", 15, QStringLiteral("完好 箱号20231205"), QStringLiteral("Packing"), QStringLiteral("外包装") + date},
        {"即入即出's 认领部门", "dialog", 3, QStringLiteral("生化组20150123"), QStringLiteral("Department"),
         QStringLiteral("认领部门") + staff},
        {"即入即出's 认领人", "dialog", 4, QStringLiteral("王工20150123"), QStringLiteral("Handling"),
         QStringLiteral("认领人") + staff},
    };
    for (const auto &e : entries)
        for (const TextPace &p : TextPacesAndPaste)
            QTest::addRow("%s, %s", e.name, p.name) << QString::fromLatin1(e.where) << e.index << e.typed << e.column
                                                   << e.told << p.gapMs << p.scan;
}

// An acceptance text or 即入即出's claimant with many digits, typed by a person or pasted, is booked
// as typed and read back; the same digits at a scanner's pace are refused in words (at 入库, or at
// the dialog's 确定), the entry selected, nothing booked.
void TestStockInWindows::entryTypedAtEachPace()
{
    QFETCH(QString, where);
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, told);
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    Window s;
    const auto enter = [&](QWidget *field, QWidget *keys) {
        QTest::mouseClick(keys, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EnterAtPace(field, typed, gapMs);
    };
    QString selected;
    bool focused = false;
    if (where == QLatin1String("dialog")) {
        bool open = false;
        whenModal([&] {
            FrmProductInDiaOut &d = ProductInDiaOut();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.CmbField(3)->setText(QStringLiteral("生化组"));
            d.CmbField(4)->setText(QStringLiteral("王工"));
            QLineEdit *name = d.CmbField(index);
            enter(name, name);
            QTest::mouseClick(d.OKButton(), Qt::LeftButton);
            open = d.isVisible();
            selected = name->selectedText();
            focused = name->hasFocus();
            if (open)
                d.close();
        });
        s.w->CmdOutIm()->click();
        QCOMPARE(open, scan);
        QCOMPARE(s.w->CheOutIm()->isChecked(), !scan);
        s.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
        s.type(5, QStringLiteral("ns"));
        s.leave(5);
        s.type(8, QStringLiteral("3"));
        s.w->CmdSave()->click();
        QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_OUT"), column + QStringLiteral(" = ?"), {typed}), scan ? 0 : 1);
    } else {
        if (!s.w->MoreRow()->isVisible())
            s.w->Toolbar1()->click();
        s.type(5, QStringLiteral("ns"));
        s.leave(5);
        s.type(8, QStringLiteral("3"));
        QWidget *field = where == QLatin1String("choice") ? static_cast<QWidget *>(s.w->CmbChoice(index)) : s.field(index);
        QComboBox *choice = qobject_cast<QComboBox *>(field);
        QLineEdit *text = choice ? choice->lineEdit() : s.field(index);
        QVERIFY(text);
        const qint64 before = s.f.count(QStringLiteral("TB_PRODUCT_IN"));
        enter(field, text);
        QCOMPARE(text->text(), typed);
        QTest::mouseClick(s.w->CmdSave(), Qt::LeftButton);
        QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN"), column + QStringLiteral(" = ?"), {typed}), scan ? 0 : 1);
        QCOMPARE(s.f.count(QStringLiteral("TB_PRODUCT_IN")), before + (scan ? 0 : 1));
        selected = text->selectedText();
        focused = field->hasFocus();
    }
    QCOMPARE(MessageTexts(s.f.dialogs), scan ? QStringList{told} : QStringList{});
    if (scan) {
        QVERIFY(focused);
        QCOMPARE(selected, typed);
    }
}

void TestStockInWindows::dialogRightsAndDefaults()
{
    StockFixture f;
    CurrentUser().UserRight = QString(25, QLatin1Char('1')) + QStringLiteral("01") + QString(8, QLatin1Char('1'));
    ApplyRights();
    FrmProductInDiaOut &d = ProductInDiaOut();
    QVERIFY(!d.CmdAdd(0)->isEnabled());
    QVERIFY(d.CmdAdd(1)->isEnabled());
    QCOMPARE(d.DTPrq()->date(), QDate(2024, 1, 5));
    QCOMPARE(d.CmbField(2)->text(), QStringLiteral("20240105001"));
    QVERIFY(d.CmbField(3)->text().isEmpty() && d.CmbField(4)->text().isEmpty());
    d.CmdNewSN()->click();
    QCOMPARE(d.CmbField(2)->text(), QStringLiteral("20240105001"));
    // OK with an empty claimant: its message, no acceptance.
    d.CmbField(3)->setText(QStringLiteral("生化组"));
    d.OKClick();
    QCOMPARE(f.dialogs.messages().last().text, StripTitleSpaces(GetText(6045)) + GetText(5014));
    QCOMPARE(d.result(), 0);
    UnloadProductInDiaOut();
}

// The dialog stays loaded for the whole run: the pickers follow whoever is signed in now, at each
// showing and at the click itself.
void TestStockInWindows::dialogRightsFollowTheSignedInUser()
{
    StockFixture f;
    FrmProductInDiaOut &d = ProductInDiaOut(); // loaded by a user with every right
    QVERIFY(d.CmdAdd(0)->isEnabled());
    CurrentUser().UserRight = QString(25, QLatin1Char('1')) + QStringLiteral("01") + QString(8, QLatin1Char('1'));
    ApplyRights();
    d.CmbField(3)->setText(QStringLiteral("生化组"));
    int pickers = 0; // a stand-in department list that closes at once
    RegisterWindow(QStringLiteral("FrmSetDepartment"), [&pickers](QWidget *owner) {
        ++pickers;
        auto *list = new QDialog(owner);
        QTimer::singleShot(0, list, &QDialog::reject);
        return list;
    });
    d.CmdAdd(0)->click(); // still enabled from the load
    QCOMPARE(pickers, 0);
    QCOMPARE(d.CmbField(3)->text(), QStringLiteral("生化组"));
    d.show();
    QVERIFY(!d.CmdAdd(0)->isEnabled());
    QVERIFY(d.CmdAdd(1)->isEnabled());
    d.hide();
    // Signed in again with the right: the next showing offers the picker.
    CurrentUser().UserRight = QString(35, QLatin1Char('1'));
    ApplyRights();
    d.show();
    QVERIFY(d.CmdAdd(0)->isEnabled());
    d.CmdAdd(0)->click();
    QCOMPARE(pickers, 1);
    UnloadProductInDiaOut();
    ClearWindowRegistry();
}

void TestStockInWindows::invoiceChange()
{
    StockFixture f;
    for (int i = 0; i < 4; ++i)
        f.addIn(StockFixture::Glucose, 1, QDate(2025, 1, 1), QStringLiteral("20240105001"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel=1 WHERE InID=7"));
    FrmChangeInvoiceNumber w;
    w.show();
    QVERIFY(!w.CmdSave()->isEnabled());
    w.CmbSN()->setEditText(QStringLiteral(" 20240105001 "));
    QCOMPARE(w.GridShow()->Rows(), 4);
    QCOMPARE(w.CmbField(0)->text(), QStringLiteral("FP9"));
    QVERIFY(w.CmdSave()->isEnabled());
    w.CmbField(1)->setText(QStringLiteral("INV-2"));
    w.CmdSave()->click();
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InvoiceNumber='INV-2'")), 4);
    QCOMPARE(w.CmbField(0)->text(), QStringLiteral("INV-2"));
    QVERIFY(w.CmbField(1)->text().isEmpty());
    QCOMPARE(f.dialogs.messages().last().text, GetText(3904));
    // The number list: notes with a live line, highest first, filled once.
    w.CmbSN()->Fill();
    QCOMPARE(w.CmbSN()->itemText(0), QStringLiteral("20240105001"));
    QCOMPARE(w.CmbSN()->count(), 3);
    QCOMPARE(w.CmbSN()->currentText(), QStringLiteral(" 20240105001 "));
}

void TestStockInWindows::invoiceChangeNoteTypedIntoItsOpenedList_data()
{
    AddPaceRows();
}

// 入库单号's ▼, an 11-digit note typed into the opened list, Enter, a new invoice saved: a person's
// note is taken and its lines get the invoice; the same digits at a scanner's pace take no note.
void TestStockInWindows::invoiceChangeNoteTypedIntoItsOpenedList()
{
    QFETCH(int, gapMs);
    QFETCH(bool, taken);
    StockFixture f;
    for (int i = 0; i < 3; ++i)
        f.addIn(StockFixture::Glucose, 1, QDate(2025, 1, 1), QStringLiteral("20240105001"));
    f.addIn(StockFixture::Glucose, 1, QDate(2025, 1, 1), QStringLiteral("20240105002"));
    FrmChangeInvoiceNumber w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CmbSN()->setFocus();
    OpenListByArrow(w.CmbSN());
    TypeIntoListAtPace(QStringLiteral("20240105001"), gapMs);
    QCOMPARE(w.CmbSN()->currentText(), taken ? QStringLiteral("20240105001") : QString());
    QCOMPARE(w.CmdSave()->isEnabled(), taken);
    w.CmbField(1)->setFocus();
    QTest::keyClicks(w.CmbField(1), QStringLiteral("INV-2"));
    QTest::mouseClick(w.CmdSave(), Qt::LeftButton);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("InvoiceNumber='INV-2'")), taken ? 3 : 0);
}

QTEST_MAIN(TestStockInWindows)
#include "tst_stock_in_windows.moc"
