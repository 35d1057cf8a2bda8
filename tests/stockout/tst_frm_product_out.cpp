// The stock-out, scrap and batch windows offscreen: the scan path, lot colours, top-up, the save
// with its refusals and low-stock label, the scrap proposal and causes, the batch issue.
#include "core/settings.h"
#include "core/texts.h"
#include "core/common.h"
#include "db/data_access.h"
#include "platform/real_dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/list_grid.h"
#include "stockout/ui/frm_product_out.h"
#include "stockout/ui/frm_product_out_batch.h"
#include "core/ui/widget_helpers.h"
#include "movements/ui/stock_window_parts.h"
#include "tests/support/drop_down_keys.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/open_window.h"
#include "tests/support/paced_keys.h"
#include "tests/support/recorded_boxes.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {
const QDate kDay(2024, 1, 5);

// Types into a field as the keyboard does, each key raising the field's search.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

// The department and claimant most cases issue to.
template <class W>
void fillClaim(W &w)
{
    w.CmbField(3)->setText(QStringLiteral("生化组"));
    w.CmbField(4)->setText(QStringLiteral("张三"));
}

// Types into the reagent field and presses Enter, as a scanner does.
void enterReagent(LotEntryWindow &w, const QString &text)
{
    type(w.CmbField(5), text);
    QTest::keyClick(w.CmbField(5), Qt::Key_Return);
}

void clear(QLineEdit *field)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
}

} // namespace

class TestFrmProductOut : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetOptions(); }
    void scanIssuesEarliestLot();
    void scanFindingNothingIssuesNothing();
    void scanChainBooksOnlyGoodScans_data();
    void scanChainBooksOnlyGoodScans();
    void refusedCodeStaysSelected_data();
    void refusedCodeStaysSelected();
    void lotColours();
    void typedNameIsNoPick();
    void topUp();
    void scanInAmountOrPriceBooksNothing_data();
    void scanInAmountOrPriceBooksNothing();
    void hiddenPriceOfALotOutOfRangeSaysWhatToDo_data();
    void hiddenPriceOfALotOutOfRangeSaysWhatToDo();
    void topUpByAScanWritesNothingAndSaysWhy_data();
    void topUpByAScanWritesNothingAndSaysWhy();
    void scanAfterThePriceDecimalsScrapsNothing();
    void typedNumbersAtTheBoundaries_data();
    void typedNumbersAtTheBoundaries();
    void refusalShowsTheStoredStock();
    void hiddenPriceStoredAndUserDefaults();
    void lastLotShowsLowStock();
    void cancelNewestLineWithF7();
    void scrapProposesWholeStock();
    void scanAsTheScrapCauseIsRefused();
    void scrapCauseTypedAtEachPace_data();
    void scrapCauseTypedAtEachPace();
    void batchIssuesWholeNote();
    void batchOfANoteBookedWithAScanIsRefused();
    void batchNoteTypedIntoItsOpenedList_data();
    void batchNoteTypedIntoItsOpenedList();
};

void TestFrmProductOut::scanIssuesEarliestLot()
{
    StockFixture f;
    // Glucose has lot 1 (expires 2025-06-30) and an earlier-expiring one.
    const qint32 early = f.addIn(StockFixture::Glucose, 5, QDate(2024, 12, 31), QStringLiteral("20240105001"));
    auto w = openWindow<FrmProductOut>();
    QVERIFY(w->CmbField(3)->text().isEmpty()); // no line of the administrator yet
    fillClaim(*w);
    type(w->CmbField(5), QStringLiteral("6901234567892"));
    QCOMPARE(w->GridTip()->Rows(), 3);
    QCOMPARE(w->GridTip()->TextMatrix(1, 15).toInt(), early);
    QTest::keyClick(w->CmbField(5), Qt::Key_Return);

    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT InID FROM TB_PRODUCT_OUT")).toInt(), early);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT")).toDouble(), 1.0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=?"), {early}).toDouble(), 4.0);
    QCOMPARE(w->GridShow()->Rows(), 2);
    QCOMPARE(w->GridTip()->TextMatrix(1, 10), QStringLiteral("4.00"));
    QVERIFY(w->CmbField(5)->text().isEmpty());
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    QVERIFY(!w->ScanIsPending());
}

void TestFrmProductOut::scanFindingNothingIssuesNothing()
{
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    fillClaim(*w);
    type(w->CmbField(5), QStringLiteral("6900000000000"));
    QCOMPARE(w->GridTip()->Rows(), 1);
    clear(w->CmbField(5));
    QVERIFY(!w->ScanIsPending());
    w->CmdSaveButton()->click();
    QCOMPARE(MessageTexts(f.dialogs).last(), QStringLiteral("品项名称不能为空！"));
    // The save's all-lots list took its first lot, yet nothing went out.
    QVERIFY(!w->CmbField(5)->text().isEmpty());
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
}

namespace {
// The widget a key goes to: the focus. Just after a message box closes no window is active yet;
// the keys wait until one is, as the system queues them.
QWidget *keyTarget()
{
    // A null after the wait is reported by the caller.
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000);
    return QApplication::focusWidget();
}

// A scanner: each key goes to whatever has the focus when it arrives, Enter ends the code.
// keyDelay paces the keys (ms) as a scanner's own speed does; the next code follows at once.
void scanKeys(const QString &code, int keyDelay = 0)
{
    for (QChar c : code) {
        QWidget *to = keyTarget();
        QVERIFY2(to, "no widget has the focus");
        QTest::keyClick(to, c.toLatin1(), {}, keyDelay);
    }
    QWidget *to = keyTarget();
    QVERIFY2(to, "no widget has the focus");
    QTest::keyClick(to, Qt::Key_Return, {}, keyDelay);
}

// A code scanned by hand: the next one comes after a pause longer than the window's refocus.
void scan(const QString &code)
{
    scanKeys(code);
    QTest::qWait(30);
}

int beeps(const platform::ScriptedDialogs &d)
{
    return int(std::count_if(d.calls.begin(), d.calls.end(), [](const platform::DialogCall &c) { return c.kind == "beep"; }));
}

enum class Pace {
    ByHand,     // a pause after each code; a question is answered before the next code
    BackToBack, // every key at once; a question box takes the next code's keys, Enter its default
    KeyPaced,   // 3 ms a key, so the refocus after a booking falls inside the next code
};

// Real message boxes, recorded in the test's dialogs seam. While a box is up the scanner's next
// code goes to it: its digits do nothing there and its Enter presses the default button.
class BoxTakesTheNextCode final : public RecordedBoxes {
public:
    BoxTakesTheNextCode(platform::ScriptedDialogs &record, QStringList &codes) : RecordedBoxes(record), m_codes(codes) {}
    bool leftUp = false; // a box came up with no code left to answer it

    platform::Answer message(const QString &text, const QString &title, platform::Icon icon,
                             platform::Buttons buttons, platform::Answer defaultButton) override
    {
        m_record.message(text, title, icon, buttons, defaultButton);
        feedTheBox(0);
        QWidget *owner = QApplication::activeWindow();
        const platform::Answer a = m_real.message(text, title, icon, buttons, defaultButton);
        // The window manager gives the window its activation back.
        if (owner)
            QApplication::setActiveWindow(owner);
        return a;
    }
private:
    // Once the box is the active window (it gets the keys from then on), the next code goes to it.
    void feedTheBox(int tries)
    {
        QTimer::singleShot(tries ? 5 : 0, qApp, [this, tries] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            if (QApplication::activeWindow() != box && tries < 200) {
                feedTheBox(tries + 1);
                return;
            }
            if (m_codes.isEmpty() || QApplication::activeWindow() != box) {
                leftUp = true;
                // A question of 是 and 否 takes no Esc: its 否 is clicked instead.
                auto *question = qobject_cast<QMessageBox *>(box);
                if (question && question->button(QMessageBox::No))
                    QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
                else
                    QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            scanKeys(m_codes.takeFirst());
        });
    }
    QStringList &m_codes;
    platform::RealDialogs m_real;
};
} // namespace

void TestFrmProductOut::scanChainBooksOnlyGoodScans_data()
{
    QTest::addColumn<bool>("storeCodes");
    QTest::addColumn<bool>("earlierLot"); // an earlier-expiring urea lot makes a scan of the others ask
    QTest::addColumn<int>("pace");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QList<int>>("lots"); // the stock-in of each line booked, in order
    QTest::addColumn<int>("asked");       // the earlier-expiring questions asked
    // Lots: 1 Glucose (10 in stock), 2 and 3 urea units, 4 a urea unit issued already, 5 another
    // urea unit, 6 a urea unit expiring earlier than the others.
    const QString issued = QStringLiteral("2401041001250"), unknown = QStringLiteral("6900000000000");
    const QString urea1 = QStringLiteral("2401041001236"), urea2 = QStringLiteral("2401041001243"),
                  urea3 = QStringLiteral("2401051001005"), early = QStringLiteral("2401051001012");
    const QString glucose = QStringLiteral("6901234567892");
    const int byHand = int(Pace::ByHand), backToBack = int(Pace::BackToBack), keyPaced = int(Pace::KeyPaced);
    QTest::newRow("store codes: an issued code, then three good ones")
        << true << false << byHand << QStringList{issued, urea1, urea2, urea3} << QList<int>{2, 3, 5} << 0;
    QTest::newRow("store codes: two refusals in a row, then a good one")
        << true << false << byHand << QStringList{issued, unknown, urea1} << QList<int>{2} << 0;
    QTest::newRow("barcodes: an unknown code, then three scans")
        << false << false << byHand << QStringList{unknown, glucose, glucose, glucose} << QList<int>{1, 1, 1} << 0;
    QTest::newRow("store codes: the earlier-expiring question answered No, then a good code")
        << true << true << byHand << QStringList{urea1, early} << QList<int>{6} << 1;
    QTest::newRow("back to back: store codes")
        << true << false << backToBack << QStringList{urea1, urea2, urea3} << QList<int>{2, 3, 5} << 0;
    QTest::newRow("back to back: one barcode three times")
        << false << false << backToBack << QStringList{glucose, glucose, glucose} << QList<int>{1, 1, 1} << 0;
    QTest::newRow("back to back: refusals between good codes")
        << true << false << backToBack << QStringList{issued, urea1, unknown, issued, urea2} << QList<int>{2, 3} << 0;
    QTest::newRow("keys at scanner speed: store codes")
        << true << false << keyPaced << QStringList{urea1, urea2, urea3} << QList<int>{2, 3, 5} << 0;
    QTest::newRow("keys at scanner speed: one barcode three times")
        << false << false << keyPaced << QStringList{glucose, glucose, glucose} << QList<int>{1, 1, 1} << 0;
    // The box takes the second code and its Enter says No: only the third scan books.
    QTest::newRow("back to back: the next code comes while the earlier-expiring question is up")
        << true << true << backToBack << QStringList{urea1, early, early} << QList<int>{6} << 1;
}

// Whatever a refused scan leaves behind, every good scan books one line of one unit of its own
// lot on the same note, under the department and claimant that were filled, and nothing else.
void TestFrmProductOut::scanChainBooksOnlyGoodScans()
{
    QFETCH(bool, storeCodes);
    QFETCH(bool, earlierLot);
    QFETCH(int, pace);
    QFETCH(QStringList, codes);
    QFETCH(QList<int>, lots);
    QFETCH(int, asked);
    StockFixture f;
    Options().BarCodeKind = storeCodes ? QStringLiteral("0") : QStringLiteral("1");
    f.addIn(StockFixture::Urea, 1, QDate(2025, 3, 31), QStringLiteral("20240105001"), -1, 30, kDay, StockFixture::Admin,
            QStringLiteral("2401041001250")); // issued already: no stock row
    f.addIn(StockFixture::Urea, 1, QDate(2025, 3, 31), QStringLiteral("20240105001"), -2, 30, kDay, StockFixture::Admin,
            QStringLiteral("2401051001005"));
    if (earlierLot)
        f.addIn(StockFixture::Urea, 1, QDate(2024, 6, 30), QStringLiteral("20240105001"), -2, 30, kDay,
                StockFixture::Admin, QStringLiteral("2401051001012"));
    const auto stock = [&f](int inId) {
        return f.value(QStringLiteral("SELECT IFNULL(SUM(Amount), 0) FROM TB_INVENTORY WHERE InID=?"), {inId}).toDouble();
    };
    QMap<int, double> before;
    for (int inId : lots)
        before[inId] = stock(inId);
    auto w = openWindow<FrmProductOut>();
    w->CmbField(3)->setText(QStringLiteral("免疫组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    const QString note = w->CmbField(2)->text();
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    if (Pace(pace) == Pace::ByHand) {
        for (const QString &code : codes)
            scan(code);
    } else {
        QStringList queue = codes;
        BoxTakesTheNextCode boxes(f.dialogs, queue);
        while (!queue.isEmpty())
            scanKeys(queue.takeFirst(), Pace(pace) == Pace::KeyPaced ? 3 : 0);
        QVERIFY(!boxes.leftUp);
    }

    // The questions asked, each of the earlier-expiring lot and defaulting to No.
    const QList<platform::DialogCall> messages = f.dialogs.messages();
    QCOMPARE(messages.size(), asked);
    for (const platform::DialogCall &m : messages) {
        QVERIFY2(m.text.startsWith(QStringLiteral("库存中有失效日期更早的批号。")), qPrintable(m.text));
        QCOMPARE(m.buttons, platform::Buttons::YesNo);
        QCOMPARE(m.defaultButton, platform::Answer::No);
    }
    // One line per good code, of its own lot, one unit at the lot's price, on the note.
    QList<int> booked;
    const db::ResultSet rows = StockConnection().query(QStringLiteral("SELECT InID FROM TB_PRODUCT_OUT ORDER BY OutID"));
    for (const QVariantList &row : rows.rows)
        booked << row.value(0).toInt();
    QCOMPARE(booked, lots);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"),
                     QStringLiteral("Department='免疫组' AND Handling='张三' AND SerialNumber=? AND Amount=1 AND "
                                    "UnitPrice=(SELECT UnitPrice FROM TB_PRODUCT_IN i WHERE i.InID=TB_PRODUCT_OUT.InID)"),
                     {note}),
             lots.size());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        QCOMPARE(stock(it.key()), it.value() - lots.count(it.key()));
    QCOMPARE(w->CmbField(2)->text(), note);
    QCOMPARE(w->CmbField(3)->text(), QStringLiteral("免疫组"));
    QCOMPARE(w->CmbField(4)->text(), QStringLiteral("张三"));
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
}

void TestFrmProductOut::refusedCodeStaysSelected_data()
{
    QTest::addColumn<bool>("scrap");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("code");
    QTest::newRow("stock-out, a 13-digit code") << false << QStringLiteral("0") << QStringLiteral("6900000000000");
    QTest::newRow("stock-out, method 1, a short code") << false << QStringLiteral("1") << QStringLiteral("77");
    QTest::newRow("scrap, a 13-digit code") << true << QStringLiteral("0") << QStringLiteral("6900000000000");
}

// Enter on a scanned code that lists no lot keeps the focus and the code, selected, says so and
// beeps: a scanner user cannot see where the focus went. A code typed by name moves on as usual.
void TestFrmProductOut::refusedCodeStaysSelected()
{
    QFETCH(bool, scrap);
    QFETCH(QString, method);
    QFETCH(QString, code);
    StockFixture f;
    Options().Query_Reagent_Kind = method;
    // Both windows open where F5 puts the focus, ready for a scan.
    std::unique_ptr<LotEntryWindow> w;
    if (scrap)
        w = openWindow<FrmProductScrap>();
    else
        w = openWindow<FrmProductOut>();
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    scan(code);
    QVERIFY(w->CmbField(5)->hasFocus());
    QCOMPARE(w->CmbField(5)->text(), code);
    QCOMPARE(w->CmbField(5)->selectedText(), code);
    QVERIFY(CurrentStatusText().contains(code));
    QCOMPARE(beeps(f.dialogs), 1);
    // The next scan replaces it.
    QTest::keyClicks(w->CmbField(5), QStringLiteral("12"));
    QCOMPARE(w->CmbField(5)->text(), QStringLiteral("12"));
    if (method == QLatin1String("0")) {
        // Typed, not scanned: Enter moves on as in any field.
        QTest::keyClicks(w->CmbField(5), QStringLiteral("zz"));
        QTest::keyClick(w->CmbField(5), Qt::Key_Return);
        QVERIFY(w->CmbField(6)->hasFocus());
    }
    QCOMPARE(beeps(f.dialogs), 1);
}

void TestFrmProductOut::lotColours()
{
    StockFixture f;
    Options().Days2Exp = 30;
    f.exec(QStringLiteral("DELETE FROM TB_INVENTORY"));
    f.addIn(StockFixture::Urea, 1, kDay);
    f.addIn(StockFixture::Urea, 1, kDay.addDays(30));
    f.addIn(StockFixture::Urea, 1, kDay.addDays(31));
    auto w = openWindow<FrmProductOut>();
    type(w->CmbField(5), QStringLiteral(" "));
    QVERIFY(w->CmbField(5)->text().isEmpty());
    platform::ListGrid *g = w->GridTip();
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(g->RowForeColor(1), QColor(255, 0, 0));
    QCOMPARE(g->RowForeColor(2), QColor(0, 0, 255));
    QVERIFY(!g->RowForeColor(3).isValid());
    QCOMPARE(g->ColWidth(0), 0);
}

void TestFrmProductOut::typedNameIsNoPick()
{
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("PTTC")); // takes the lot, nothing issued
    QCOMPARE(w->CmbField(5)->text(), QStringLiteral("葡萄糖测定试剂盒"));
    QCOMPARE(w->Picked().InID, 1);
    // A name pasted over the pick is not the pick: the save asks for a reagent.
    w->CmbField(5)->setFocus();
    w->CmbField(5)->selectAll();
    w->CmbField(5)->insert(QStringLiteral("葡萄糖测定试剂盒")); // as a paste does
    w->CmbField(6)->setText(QStringLiteral("1"));
    w->CmdSaveButton()->click();
    QVERIFY(MessageTexts(f.dialogs).contains(QStringLiteral("品项名称不能为空！")));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
}

void TestFrmProductOut::topUp()
{
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("6901234567892"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 1);
    QTRY_VERIFY(w->CmbField(5)->hasFocus());

    enterReagent(*w, QStringLiteral("+2"));
    QCOMPARE(MessageTexts(f.dialogs).last(), GetText(1309));
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT")).toDouble(), 3.0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 7.0);
    QCOMPARE(w->GridShow()->TextMatrix(1, 6), QStringLiteral("3.00"));
    QVERIFY(w->CmbField(5)->text().isEmpty());
    QTRY_VERIFY(w->CmbField(5)->hasFocus());

    const qsizetype before = f.dialogs.messages().size();
    enterReagent(*w, QStringLiteral("+abc"));
    QVERIFY(w->CmbField(5)->text().isEmpty());
    QCOMPARE(f.dialogs.messages().size(), before);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT")).toDouble(), 3.0);
}

void TestFrmProductOut::scanInAmountOrPriceBooksNothing_data()
{
    QTest::addColumn<bool>("scrap");
    QTest::addColumn<int>("index"); // the field scanned into
    QTest::addColumn<QString>("text");
    const QString amount = QStringLiteral("数量不能大于或等于 10000000，请检查是否误扫了条码。");
    const QString price = QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。");
    QTest::newRow("stock-out, amount") << false << 6 << amount;
    QTest::newRow("stock-out, price") << false << 7 << price;
    QTest::newRow("scrap, amount") << true << 6 << amount;
    QTest::newRow("scrap, price") << true << 7 << price;
}

// A scan that lands in the amount or the price of a picked lot: the save says so in words and
// keeps the scan selected in its field for the next typing to replace; nothing is booked.
void TestFrmProductOut::scanInAmountOrPriceBooksNothing()
{
    QFETCH(bool, scrap);
    QFETCH(int, index);
    QFETCH(QString, text);
    StockFixture f;
    Options().DonotShowOutPrice = false;
    std::unique_ptr<LotEntryWindow> w;
    if (scrap)
        w = openWindow<FrmProductScrap>();
    else
        w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("PTTC")); // takes the lot, nothing issued
    QCOMPARE(w->CmbField(5)->text(), QStringLiteral("葡萄糖测定试剂盒"));
    QLineEdit *field = w->CmbField(index);
    QVERIFY(field->isVisible());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("6935515247500"), {}, 2);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::mouseClick(w->CmdSaveButton(), Qt::LeftButton);
    QCOMPARE(MessageTexts(f.dialogs), QStringList{text});
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), QStringLiteral("6935515247500"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")) + f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 10.0);
}

void TestFrmProductOut::hiddenPriceOfALotOutOfRangeSaysWhatToDo_data()
{
    QTest::addColumn<bool>("scanned"); // the lot's package scanned (one unit at once); else picked and 出库 pressed
    QTest::newRow("picked, then 出库") << false;
    QTest::newRow("scanned") << true;
}

// With the stock-out price hidden, a lot booked with a scan as its price (before such prices were
// refused) is refused in words about the lot and what to do, not about the field the user cannot
// see; the reagent field, not the hidden price, takes the focus, ready for the next pick.
void TestFrmProductOut::hiddenPriceOfALotOutOfRangeSaysWhatToDo()
{
    QFETCH(bool, scanned);
    StockFixture f;
    Options().DonotShowOutPrice = true;
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET UnitPrice = 6964650724041 WHERE InID=1"));
    auto w = openWindow<FrmProductOut>();
    QVERIFY(!w->CmbField(7)->isVisible());
    fillClaim(*w);
    if (scanned) {
        enterReagent(*w, QStringLiteral("6901234567892"));
    } else {
        enterReagent(*w, QStringLiteral("PTTC")); // takes the lot, nothing issued
        w->CmbField(6)->setText(QStringLiteral("2"));
        QTest::mouseClick(w->CmdSaveButton(), Qt::LeftButton);
    }
    QCOMPARE(MessageTexts(f.dialogs),
             QStringList{QStringLiteral("该批号的入库单价超出范围（单价必须大于 -10000000 且小于 10000000），不能出库。"
                                        "请选择其他批号，或先撤销该批号的入库记录。")});
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    QCOMPARE(w->CmbField(5)->selectedText(), w->CmbField(5)->text());
    QTest::qWait(50); // past the refocus a scan's booking starts
    QVERIFY(w->CmbField(5)->hasFocus());
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 10.0);
}

void TestFrmProductOut::topUpByAScanWritesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("typed"); // after the "+"
    QTest::addColumn<QString>("why");
    QTest::newRow("scan") << QString() << QStringLiteral("追加的数量不能大于或等于 10000000（是否误扫了条码？），未追加。");
    QTest::newRow("scan after decimals") << QStringLiteral("1.5")
                                         << QStringLiteral("追加的数量不能多于四位小数（是否误扫了条码？），未追加。");
}

// "+" and a scan in the reagent field would take the scan's number from the lot, or after "+1.5"
// add 1.51 where nobody meant it: nothing is written, the status line says why, and the field is
// ready for the next scan.
void TestFrmProductOut::topUpByAScanWritesNothingAndSaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(QString, why);
    StockFixture f;
    f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount = 7000000000000 WHERE InID=1"));
    auto w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("6901234567892"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 1);
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    // Searching by name, a long number is no code to look up, and Enter goes to the top-up.
    Options().Query_Reagent_Kind = QStringLiteral("3");
    QTest::keyClicks(w->CmbField(5), QStringLiteral("+") + typed);
    QTest::keyClicks(w->CmbField(5), QStringLiteral("6935515247500"), {}, 2);
    QTest::keyClick(w->CmbField(5), Qt::Key_Return);
    QCOMPARE(CurrentStatusText(), why);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT")).toDouble(), 1.0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 6999999999999.0);
    QVERIFY(w->CmbField(5)->text().isEmpty());
    QVERIFY(w->CmbField(5)->hasFocus());
}

// The scrap of a lot of 8 units at 10.00: a click at the end of 单价 and a scan made
// "10.006935515247500", a valid price booked as 10.01 with the whole lot. Enter walks on as before,
// and the save refuses the price in words, selected in its field; nothing is scrapped.
void TestFrmProductOut::scanAfterThePriceDecimalsScrapsNothing()
{
    StockFixture f;
    f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount = 8 WHERE InID=1"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET UnitPrice = 10 WHERE InID=1"));
    auto w = openWindow<FrmProductScrap>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("PTTC"));
    QCOMPARE(w->CmbField(6)->text(), QStringLiteral("8.00"));
    QLineEdit *price = w->CmbField(7);
    QCOMPARE(price->text(), QStringLiteral("10.00"));
    QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(price->width() - 3, price->height() / 2));
    QVERIFY(price->hasFocus());
    QCOMPARE(price->cursorPosition(), 5);
    QTest::keyClicks(price, QStringLiteral("6935515247500"), {}, 2);
    QTest::keyClick(price, Qt::Key_Return);
    // Enter walks on to the cause and from there to the booking button.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(MessageTexts(f.dialogs), QStringList{QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。")});
    QVERIFY(price->hasFocus());
    QCOMPARE(price->selectedText(), QStringLiteral("10.006935515247500"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 8.0);
}

void TestFrmProductOut::typedNumbersAtTheBoundaries_data()
{
    QTest::addColumn<bool>("scrap");
    QTest::addColumn<int>("index"); // 6 quantity, 7 price
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text"); // empty: booked
    QTest::addColumn<double>("booked");
    for (const bool scrap : {false, true}) {
        const char *kind = scrap ? "scrap" : "stock-out";
        QTest::addRow("%s, quantity, four decimals", kind) << scrap << 6 << "2.0051" << QString() << 2.01;
        QTest::addRow("%s, quantity, five decimals", kind)
            << scrap << 6 << "2.00512" << QStringLiteral("数量不能多于四位小数，请检查是否误扫了条码。") << 0.0;
        QTest::addRow("%s, quantity 9,999,999.99", kind) << scrap << 6 << "9999999.99" << QString() << 9999999.99;
        QTest::addRow("%s, quantity 10000000", kind)
            << scrap << 6 << "10000000" << QStringLiteral("数量不能大于或等于 10000000，请检查是否误扫了条码。") << 0.0;
        if (!scrap)
            continue; // the stock-out window hides its prices
        QTest::addRow("%s, price, four decimals", kind) << scrap << 7 << "12.4951" << QString() << 12.5;
        QTest::addRow("%s, price, five decimals", kind)
            << scrap << 7 << "12.49512" << QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。") << 0.0;
        QTest::addRow("%s, price 9,999,999.99", kind) << scrap << 7 << "9999999.99" << QString() << 9999999.99;
        QTest::addRow("%s, price 10000000", kind)
            << scrap << 7 << "10000000" << QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。")
            << 0.0;
    }
}

// A quantity typed over the picked lot's in the stock-out and scrap windows, or a price in the
// scrap window, and the booking clicked: four decimals and just under ten million book (as "Standard" rounds them); a
// fifth decimal or ten million is refused in words, selected, and books nothing.
void TestFrmProductOut::typedNumbersAtTheBoundaries()
{
    QFETCH(bool, scrap);
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, booked);
    StockFixture f;
    f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount = 20000000 WHERE InID=1"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Amount = 20000000, UnitPrice = 10 WHERE InID=1"));
    std::unique_ptr<LotEntryWindow> w;
    if (scrap)
        w = openWindow<FrmProductScrap>();
    else
        w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("PTTC"));
    QCOMPARE(w->Picked().InID, 1);
    w->CmbField(6)->setText(QStringLiteral("2"));
    QLineEdit *field = w->CmbField(index);
    clear(field);
    TypeAsPerson(typed, field);
    QTest::mouseClick(w->CmdSaveButton(), Qt::LeftButton);
    const QString table = scrap ? QStringLiteral("TB_PRODUCT_SCRAP") : QStringLiteral("TB_PRODUCT_OUT");
    QCOMPARE(MessageTexts(f.dialogs), text.isEmpty() ? QStringList() : QStringList{text});
    QCOMPARE(f.count(table), text.isEmpty() ? 1 : 0);
    if (text.isEmpty())
        QCOMPARE(f.value(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(index == 6 ? "Amount" : "UnitPrice"), table))
                     .toDouble(),
                 booked);
    else
        QCOMPARE(field->selectedText(), typed);
}

// Another workstation changed the picked lot: the refusal leaves the list showing the stock as
// stored now, so picking the row again offers it and the next save books.
void TestFrmProductOut::refusalShowsTheStoredStock()
{
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("PTTC"));
    QCOMPARE(w->Picked().InID, 1);
    const int inventoryId = w->Picked().InventoryID;
    platform::ListGrid *g = w->GridTip();
    const auto lotRow = [&] {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0).toInt() == inventoryId)
                return r;
        return -1;
    };
    QVERIFY(lotRow() > 0);

    f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount = 4 WHERE InID = 1"));
    w->CmbField(6)->setText(QStringLiteral("5"));
    w->CmdSaveButton()->click();
    QCOMPARE(MessageTexts(f.dialogs).last(), GetText(1304) + QStringLiteral("4") + GetText(1305));
    QCOMPARE(g->TextMatrix(lotRow(), 10), QStringLiteral("4.00"));
    QCOMPARE(w->UpDownSL()->maximum(), 10);
    clickCell(g, lotRow(), shownCol(g));
    QCOMPARE(w->Picked().Stock, 4.0);
    QCOMPARE(w->UpDownSL()->maximum(), 4); // the click took the row: its amount offers the stored stock
    QVERIFY(!w->CmbField(6)->text().isEmpty());
    w->CmbField(6)->setText(QStringLiteral("3"));
    w->CmdSaveButton()->click();
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 1.0);

    // A lot removed meanwhile leaves the list.
    enterReagent(*w, QStringLiteral("PTTC"));
    QCOMPARE(w->Picked().InventoryID, inventoryId);
    f.exec(QStringLiteral("DELETE FROM TB_INVENTORY WHERE InID = 1"));
    w->CmbField(6)->setText(QStringLiteral("1"));
    w->CmdSaveButton()->click();
    QCOMPARE(MessageTexts(f.dialogs).last(), GetText(1304) + QStringLiteral("0") + GetText(1305));
    QCOMPARE(lotRow(), -1);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 1);
}

void TestFrmProductOut::hiddenPriceStoredAndUserDefaults()
{
    StockFixture f;
    // The administrator's line; the clerk has none of his own.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "InID, UserID, EnterTime, Cancel) VALUES (1, '2024-01-04 00:00:00', '20240104001', '免疫组', "
                          "'李四', 1, 12.5, 1, 1, '2024-01-04 10:00:00', 0)"));
    f.signIn(StockFixture::Clerk);
    Options().DonotShowOutPrice = true;
    auto w = openWindow<FrmProductOut>();
    QVERIFY(w->CmbField(3)->text().isEmpty() && w->CmbField(4)->text().isEmpty());
    QVERIFY(!w->CmbField(7)->isVisible() && !w->Label(7)->isVisible() && !w->Star(7)->isVisible());
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("NS"));
    QCOMPARE(w->CmbField(7)->text(), QStringLiteral("30.00"));
    w->CmdSaveButton()->click();
    QCOMPARE(f.value(QStringLiteral("SELECT UnitPrice FROM TB_PRODUCT_OUT WHERE OutID=2")).toDouble(), 30.0);
    QCOMPARE(f.value(QStringLiteral("SELECT UserID FROM TB_PRODUCT_OUT WHERE OutID=2")).toInt(), StockFixture::Clerk);

    // The next opening takes the clerk's own last department and claimant.
    w.reset();
    auto again = openWindow<FrmProductOut>();
    QCOMPARE(again->CmbField(3)->text(), QStringLiteral("生化组"));
    QCOMPARE(again->CmbField(4)->text(), QStringLiteral("张三"));
}

void TestFrmProductOut::lastLotShowsLowStock()
{
    StockFixture f;
    f.exec(QStringLiteral("DELETE FROM TB_INVENTORY WHERE InID=3"));
    auto w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("NS"));
    w->CmbField(6)->setText(QStringLiteral("1"));
    w->CmdSaveButton()->click();
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID=2")), 0);
    QVERIFY(w->LblTipLKC()->isVisible());
    QCOMPARE(w->LblTipLKC()->text(), GetText(1321) + QStringLiteral("尿素") + GetText(1322));
    // Another list hides it again.
    type(w->CmbField(5), QStringLiteral(" "));
    QVERIFY(!w->LblTipLKC()->isVisible());
}

void TestFrmProductOut::cancelNewestLineWithF7()
{
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("6901234567892"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("Cancel=False")), 1);
    Options().ProtectByPSW = false;
    f.dialogs.answer(platform::Answer::Yes);
    QTest::keyClick(w->CmbField(5), Qt::Key_F7);
    QCOMPARE(MessageTexts(f.dialogs).last(), GetText(5144) + QStringLiteral("1") + GetText(1326));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("Cancel=True")), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=1")).toDouble(), 10.0);
    QCOMPARE(w->LabTip()->text(), GetText(5162) + QStringLiteral("0") + GetText(1224) + QStringLiteral("0.00"));
    QVERIFY(!w->CmdCancelDataButton()->isEnabled());
}

void TestFrmProductOut::scrapProposesWholeStock()
{
    StockFixture f;
    f.exec(QStringLiteral("DELETE FROM TB_INVENTORY"));
    const qint32 expired = f.addIn(StockFixture::Urea, 5, kDay.addDays(-1), QStringLiteral("20240105001"), 3.5);
    f.addIn(StockFixture::Urea, 5, kDay.addDays(40));
    auto w = openWindow<FrmProductScrap>();
    QVERIFY(w->CauseField());
    QCOMPARE(w->CauseField()->currentText(), GetText(1427));
    QCOMPARE(w->CauseField()->count(), 4);
    QVERIFY(w->CmbField(7)->isVisible());
    QVERIFY(!w->CmdBatchOutButton());
    fillClaim(*w);
    // The expired lots: only the one up to the start-up date, uncoloured, taken at once.
    w->CmdProductOfCategoryButton()->click();
    QCOMPARE(w->GridTip()->Rows(), 2);
    QVERIFY(!w->GridTip()->RowForeColor(1).isValid());
    QCOMPARE(w->Picked().InID, expired);
    QCOMPARE(w->CmbField(6)->text(), QStringLiteral("3.50"));
    QCOMPARE(w->UpDownSL()->maximum(), 4);
    w->CauseField()->setCurrentText(QStringLiteral(" 冷链中断 "));
    w->CmbField(6)->setText(QStringLiteral("1"));
    w->CmdSaveButton()->click();
    QCOMPARE(f.value(QStringLiteral("SELECT ScarpCause FROM TB_PRODUCT_SCRAP")).toString(), QStringLiteral("冷链中断"));
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID=?"), {expired}).toDouble(), 2.5);
    // The cause stays for the next line; the expired lot is scrapped without a question.
    QCOMPARE(w->CauseField()->currentText(), QStringLiteral(" 冷链中断 "));
    QCOMPARE(f.dialogs.messages().size(), 0);
    // A scan-like number is only searched: nothing is booked.
    enterReagent(*w, QStringLiteral("6907654321001"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 1);
}

// The price's Enter walks on to the cause, where the next scan lands and its Enter walks on to
// 报损, which the scan after presses: a cause of digits alone is refused and left selected, nothing
// scrapped. Any other cause is booked as typed, digits and all.
void TestFrmProductOut::scanAsTheScrapCauseIsRefused()
{
    StockFixture f;
    auto w = openWindow<FrmProductScrap>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("PTTC"));
    QCOMPARE(w->CmbField(5)->text(), QStringLiteral("葡萄糖测定试剂盒"));
    w->CmbField(6)->setText(QStringLiteral("1"));
    w->CmbField(7)->setFocus();
    QTest::keyClick(w->CmbField(7), Qt::Key_Return);
    QComboBox *cause = w->CauseField();
    QVERIFY(cause->hasFocus());
    QTest::keyClicks(cause, QStringLiteral("6942447769772"), {}, 3);
    QTest::keyClick(cause, Qt::Key_Return);
    for (int i = 0; i < 3 && f.dialogs.messages().isEmpty(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(MessageTexts(f.dialogs), QStringList{QStringLiteral("报损原因中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。")});
    QVERIFY(cause->hasFocus());
    QCOMPARE(cause->lineEdit()->selectedText(), QStringLiteral("6942447769772"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);

    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("批号6942447769772"));
    QApplication::sendEvent(cause->lineEdit(), &typed);
    w->CmdSaveButton()->click();
    QCOMPARE(f.value(QStringLiteral("SELECT ScarpCause FROM TB_PRODUCT_SCRAP")).toString(), QStringLiteral("批号6942447769772"));
}

void TestFrmProductOut::scrapCauseTypedAtEachPace_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("gapMs"); // 0: pasted
    QTest::addColumn<bool>("booked");
    QTest::addColumn<QString>("told"); // at a scanner's pace
    const struct {
        const char *name;
        QString cause, told;
    } causes[] = {{"a lot number in words", QStringLiteral("批号20231205破损"),
                   QStringLiteral("报损原因中的 20231205 是扫描枪输入的，请检查是否误扫了条码。")},
                  {"a note number alone", QStringLiteral("20261229004"),
                   QStringLiteral("报损原因中的 20261229004 是扫描枪输入的，请检查是否误扫了条码。")},
                  {"a scan after words", QStringLiteral("破损6901234567892"),
                   QStringLiteral("报损原因中的 6901234567892 是扫描枪输入的，请检查是否误扫了条码。")}};
    for (const auto &c : causes)
        for (const TextPace &p : TextPacesAndPaste)
            QTest::addRow("%s, %s", c.name, p.name) << c.cause << p.gapMs << !p.scan << c.told;
}

// A cause typed by a person is booked as typed, however many digits it holds; digits that came at a
// scanner's pace, alone or after words, are refused at 报损 in words and left selected, nothing
// scrapped.
void TestFrmProductOut::scrapCauseTypedAtEachPace()
{
    QFETCH(QString, cause);
    QFETCH(int, gapMs);
    QFETCH(bool, booked);
    QFETCH(QString, told);
    StockFixture f;
    auto w = openWindow<FrmProductScrap>();
    fillClaim(*w);
    enterReagent(*w, QStringLiteral("PTTC"));
    w->CmbField(6)->setText(QStringLiteral("1"));
    QComboBox *field = w->CauseField();
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EnterAtPace(field, cause, gapMs);
    QCOMPARE(field->currentText(), cause);
    QTest::mouseClick(w->CmdSaveButton(), Qt::LeftButton);
    if (booked) {
        QCOMPARE(f.value(QStringLiteral("SELECT ScarpCause FROM TB_PRODUCT_SCRAP")).toString(), cause);
        QCOMPARE(f.dialogs.messages().size(), 0);
        return;
    }
    QCOMPARE(MessageTexts(f.dialogs), QStringList{told});
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->lineEdit()->selectedText(), cause);
}

void TestFrmProductOut::batchIssuesWholeNote()
{
    StockFixture f;
    for (double a : {10.0, 5.0, 2.5})
        f.addIn(StockFixture::Urea, a, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    auto w = openWindow<FrmProductOutBatch>();
    fillClaim(*w);
    w->CmbSN()->setFocus();
    TypeAsPerson(QStringLiteral("20240105009"), w->CmbSN()->lineEdit());
    QCOMPARE(w->GridTip()->Rows(), 4);
    f.dialogs.answer(platform::Answer::Yes);
    w->CmdBatchOutButton()->click();
    QCOMPARE(MessageTexts(f.dialogs).last(), QStringLiteral("批量出库完成！"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 3);
    QCOMPARE(f.value(QStringLiteral("SELECT Sum(Amount) FROM TB_PRODUCT_OUT")).toDouble(), 17.5);
    QCOMPARE(w->GridShow()->Rows(), 4);
    QCOMPARE(w->GridTip()->Cols(), 1);
    QVERIFY(!w->GridTip()->selectionModel()->hasSelection()); // emptied, nothing highlighted

    // Again: refused, the note's stock is gone.
    w->CmbSN()->lineEdit()->setText(QString());
    TypeAsPerson(QStringLiteral("20240105009"), w->CmbSN()->lineEdit());
    w->CmdBatchOutButton()->click();
    QCOMPARE(MessageTexts(f.dialogs).last(),
             QStringLiteral("该入库单没有可出库的记录，或其中的试剂已部分出库、报损或即入即出，不能批量出库！"));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 3);

    // Typing in the department field lists departments: the button does nothing until the note
    // is chosen again.
    const qsizetype before = f.dialogs.messages().size();
    type(w->CmbField(3), QStringLiteral("Z"));
    QCOMPARE(w->GridTip()->Tag(), QStringLiteral("Department"));
    w->CmdBatchOutButton()->click();
    QCOMPARE(f.dialogs.messages().size(), before);
}

// A stock-in note booked with a scan as a quantity before such numbers were refused: issuing it
// whole would carry the scan into the stock-out, so 批量出库 says why and asks nothing.
void TestFrmProductOut::batchOfANoteBookedWithAScanIsRefused()
{
    StockFixture f;
    f.addIn(StockFixture::Urea, 2, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    f.addIn(StockFixture::Urea, 6935515247500, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    auto w = openWindow<FrmProductOutBatch>();
    fillClaim(*w);
    w->CmbSN()->setFocus();
    TypeAsPerson(QStringLiteral("20240105009"), w->CmbSN()->lineEdit());
    QCOMPARE(w->GridTip()->Rows(), 3);
    f.dialogs.answer(platform::Answer::Yes);
    QTest::mouseClick(w->CmdBatchOutButton(), Qt::LeftButton);
    QCOMPARE(MessageTexts(f.dialogs),
             QStringList{QStringLiteral("该入库单中有数量或单价超出范围的记录（数量必须小于 10000000，单价必须大于 -10000000 且小于 "
                                        "10000000），不能整单出库。请先撤销该记录。")});
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_INVENTORY"), QStringLiteral("InID > 3")), 2);
}

void TestFrmProductOut::batchNoteTypedIntoItsOpenedList_data()
{
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("taken");
    for (bool stamped : {false, true}) {
        const char *how = stamped ? "stamped, delivered at once" : "waited";
        QTest::addRow("a person at 150 ms a key, %s", how) << stamped << 150 << true;
        QTest::addRow("a person at 100 ms a key, %s", how) << stamped << 100 << true;
        QTest::addRow("a scanner at 30 ms a key, %s", how) << stamped << 30 << false;
        QTest::addRow("a scanner at 3 ms a key, %s", how) << stamped << 3 << false;
    }
}

// 入库单号's ▼, an 11-digit note typed into the opened list, Enter: a person's note is taken, its
// lines listed and issued whole; the same digits at a scanner's pace take nothing, issue nothing.
// Keys that waited while the program was busy arrive at once: each keeps the time it was pressed.
void TestFrmProductOut::batchNoteTypedIntoItsOpenedList()
{
    QFETCH(bool, stamped);
    QFETCH(int, gapMs);
    QFETCH(bool, taken);
    StockFixture f;
    for (double a : {10.0, 5.0})
        f.addIn(StockFixture::Urea, a, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), QStringLiteral("20240105011"));
    auto w = openWindow<FrmProductOutBatch>();
    fillClaim(*w);
    w->CmbSN()->setFocus();
    OpenListByArrow(w->CmbSN());
    if (stamped)
        TypeIntoListByStamps(QStringLiteral("20240105009"), gapMs);
    else
        TypeIntoListAtPace(QStringLiteral("20240105009"), gapMs);
    QCOMPARE(w->CmbSN()->currentText(), taken ? QStringLiteral("20240105009") : QString());
    if (taken)
        QCOMPARE(w->GridTip()->Rows(), 3);
    f.dialogs.answer(platform::Answer::Yes);
    QTest::mouseClick(w->CmdBatchOutButton(), Qt::LeftButton);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), taken ? 2 : 0);
    QCOMPARE(f.value(QStringLiteral("SELECT Sum(Amount) FROM TB_PRODUCT_OUT")).toDouble(), taken ? 15.0 : 0.0);
}

QTEST_MAIN(TestFrmProductOut)
#include "tst_frm_product_out.moc"
