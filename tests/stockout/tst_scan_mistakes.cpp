// A scanner in the wrong place in the stock-out, scrap and batch windows: a scan that lands in the
// department, claimant or note number field (the note number of both stock-in windows too), a
// top-up that writes nothing, a code that found no lot. The scanner is digits then Enter, back to back, with no wait between codes; a question is
// answered by its default button, as the next scan's Enter does while the box is up.
#include "core/common.h"
#include "core/error_box.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/widget_helpers.h"
#include "movements/note_numbers.h"
#include "platform/date_edit.h"
#include "platform/real_dialogs.h"
#include "platform/scripted_dialogs.h"
#include "stockout/ui/frm_product_out.h"
#include "stockout/ui/frm_product_out_batch.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_from_po.h"
#include "platform/item_grid.h"
#include "platform/list_grid.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/open_window.h"
#include "tests/support/paced_keys.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {
const QString kStray = QStringLiteral("2612170000028");  // a package code, in no list
const QString kGlucose = QStringLiteral("6901234567892"); // Glucose's barcode: 10 in stock

// One of the windows that book under a note number: its fields by index and its booking button.
struct NoteWindow {
    std::unique_ptr<QWidget> window;
    std::function<QLineEdit *(int)> field;
    QPushButton *book = nullptr;
    QDateEdit *date = nullptr;
};

NoteWindow openNoteWindow(const QString &kind)
{
    NoteWindow n;
    if (kind == QLatin1String("in") || kind == QLatin1String("po")) {
        // The stock-in windows: supplier and invoice in 3 and 4, prefilled.
        if (kind == QLatin1String("in")) {
            auto w = openWindow<FrmProductIn>();
            n.field = [p = w.get()](int i) { return p->CmbField(i); };
            n.book = w->CmdSave();
            n.window = std::move(w);
        } else {
            auto w = openWindow<FrmProductInFromPO>();
            n.field = [p = w.get()](int i) { return p->CmbField(i); };
            n.book = w->CmdSave();
            n.window = std::move(w);
        }
        return n;
    }
    if (kind == QLatin1String("batch")) {
        auto w = openWindow<FrmProductOutBatch>();
        n.field = [p = w.get()](int i) { return p->CmbField(i); };
        n.book = w->CmdBatchOutButton();
        n.date = w->DTPrq();
        n.window = std::move(w);
    } else {
        std::unique_ptr<LotEntryWindow> w;
        if (kind == QLatin1String("scrap"))
            w = openWindow<FrmProductScrap>();
        else
            w = openWindow<FrmProductOut>();
        n.field = [p = w.get()](int i) { return p->CmbField(i); };
        n.book = w->CmdSaveButton();
        n.date = w->DTPrq();
        n.window = std::move(w);
    }
    n.field(3)->setText(QStringLiteral("免疫组"));
    n.field(4)->setText(QStringLiteral("张三"));
    return n;
}

void scan(const QString &code)
{
    QTest::keyClicks(QApplication::focusWidget(), code);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// What a line of the kind needs before its window opens: the batch's stock-in note, the orders.
void prepareLine(StockFixture &f, const QString &kind)
{
    if (kind == QLatin1String("batch"))
        f.addIn(StockFixture::Urea, 2, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    if (kind == QLatin1String("po"))
        f.addPurchaseOrders();
}

// The from-order window's line: the order's first item, as typed into its cells.
void readyOrderItem(const NoteWindow &n)
{
    auto *po = qobject_cast<FrmProductInFromPO *>(n.window.get());
    if (!po)
        return;
    platform::ListGrid *orders = po->GridShow();
    for (int r = 1; r < orders->Rows(); ++r)
        if (orders->TextMatrix(r, 0) == QString::number(StockFixture::OrderA))
            clickCell(orders, r, shownCol(orders));
    QVERIFY(po->GridItemShow()->Rows() > 1);
    po->CmdSelNot()->click();
    po->GridItemShow()->SetTextMatrix(1, 16, QStringLiteral("1"));
    po->GridItemShow()->SetTextMatrix(1, 7, QStringLiteral("L1"));
    po->GridItemShow()->SetTextMatrix(1, 9, QStringLiteral("2"));
}

// Where the user goes on after the note number, to book a line: the reagent (a scan, or a lot
// taken by its code), the batch's note, a stock-in line, the order's ticked item. again: the press
// after a refusal, the window keeping what it had.
void bookALine(const NoteWindow &n, const QString &kind, StockFixture &f, bool again)
{
    if (kind == QLatin1String("out")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        scan(kGlucose);
    } else if (kind == QLatin1String("scrap")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NS"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(n.book, Qt::LeftButton);
    } else if (kind == QLatin1String("batch")) {
        auto *batch = static_cast<FrmProductOutBatch *>(n.window.get());
        batch->CmbSN()->setFocus();
        batch->CmbSN()->lineEdit()->selectAll();
        TypeAsPerson(QStringLiteral("20240105009"), batch->CmbSN()->lineEdit());
        if (again)
            f.dialogs.answer(platform::Answer::Yes); // the batch question
        QTest::mouseClick(n.book, Qt::LeftButton);
    } else if (kind == QLatin1String("in") && !again) {
        // The refused line keeps its reagent and amount for the next press.
        QTest::mouseClick(n.field(5), Qt::LeftButton);
        QTest::keyClicks(n.field(5), QStringLiteral("ns"));
        QTest::keyClick(n.field(5), Qt::Key_Tab);
        QTest::mouseClick(n.field(8), Qt::LeftButton);
        QTest::keyClick(n.field(8), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(n.field(8), QStringLiteral("2"));
        QTest::mouseClick(n.book, Qt::LeftButton);
    } else {
        QTest::mouseClick(n.book, Qt::LeftButton); // the order's question defaults to OK
    }
}

QString tableOf(const QString &kind)
{
    if (kind == QLatin1String("in") || kind == QLatin1String("po"))
        return QStringLiteral("TB_PRODUCT_IN");
    return kind == QLatin1String("scrap") ? QStringLiteral("TB_PRODUCT_SCRAP") : QStringLiteral("TB_PRODUCT_OUT");
}

// The refusal of a note number, as the user reads it in the kind's window.
QString noteRefusal(const QString &kind)
{
    const QString label = kind == QLatin1String("in") || kind == QLatin1String("po") ? QStringLiteral("入库单号")
        : kind == QLatin1String("scrap")                                         ? QStringLiteral("报损单号")
                                                                                  : QStringLiteral("出库单号");
    return label + QStringLiteral("应为 11 位数字（8 位日期加 3 位当天序号），请检查是否误扫了条码。");
}

// A click by mistake at the end of a field's text: the caret lands after it, nothing selected.
void clickAtEnd(QLineEdit *field)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
}
} // namespace

class TestScanMistakes : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ResetOptions();
        ShowStatus(QString()); // the status line outlives a window: no test reads the one before's
    }
    void scanInClaimFieldAddsNoNameAndBooksNothing_data();
    void scanInClaimFieldAddsNoNameAndBooksNothing();
    void aRefusedNameLeftInItsFieldIsNeverBooked_data();
    void aRefusedNameLeftInItsFieldIsNeverBooked();
    void newNameTypedAtEachPace_data();
    void newNameTypedAtEachPace();
    void refusedNoteNumberGetsTheNotesNumberBack_data();
    void refusedNoteNumberGetsTheNotesNumberBack();
    void olderNoteTakesLinesANewNumberNeedsElevenDigits_data();
    void olderNoteTakesLinesANewNumberNeedsElevenDigits();
    void shortNumberTypedByTheUserTakesLines_data();
    void shortNumberTypedByTheUserTakesLines();
    void topUpThatWritesNothingKeepsTheScanFieldAndSaysWhy_data();
    void topUpThatWritesNothingKeepsTheScanFieldAndSaysWhy();
    void writtenTopUpReplacesTheRefusalOnTheStatusLine();
    void topUpOfEightCharactersIsNoScan_data();
    void topUpOfEightCharactersIsNoScan();
    void escAtAQuestionOfYesAndNoAnswersNothing();
    void saveOnACodeWithoutLotSaysSoAndKeepsTheCode_data();
    void saveOnACodeWithoutLotSaysSoAndKeepsTheCode();
    void scanInTheDateKeepsTheDate_data();
    void scanInTheDateKeepsTheDate();
    void scanAfterThePickedNameIsReadAsAScan_data();
    void scanAfterThePickedNameIsReadAsAScan();
    void eightDigitsAfterThePickedNameAreSearchedAsACode();
    void nameEndingInDigitsTypedInFullIsFound_data();
    void nameEndingInDigitsTypedInFullIsFound();
};

void TestScanMistakes::scanInClaimFieldAddsNoNameAndBooksNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    for (const char *kind : {"out", "scrap", "batch"}) {
        QTest::addRow("%s, department", kind) << QString::fromLatin1(kind) << 3;
        QTest::addRow("%s, claimant", kind) << QString::fromLatin1(kind) << 4;
    }
}

// A scanned code is refused as a new name in words, and the field keeps the focus with the text
// selected: the scans that follow replace it, add nothing and book nothing.
void TestScanMistakes::scanInClaimFieldAddsNoNameAndBooksNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, index);
    StockFixture f;
    NoteWindow n = openNoteWindow(kind);
    QLineEdit *claim = n.field(index);
    const QString name = claim->text();
    const qint64 departments = f.count(QStringLiteral("TB_DEPARTMENT"));
    const qint64 handlings = f.count(QStringLiteral("TB_HANDLING"));
    clickAtEnd(claim);
    QVERIFY(claim->hasFocus());
    QVERIFY(!claim->hasSelectedText());

    scan(kStray);
    QCOMPARE(claim->text(), name + kStray);
    QVERIFY(claim->hasFocus());
    QCOMPARE(claim->selectedText(), claim->text());
    scan(kGlucose);
    scan(kGlucose);
    QVERIFY(claim->hasFocus());
    QCOMPARE(claim->text(), kGlucose);
    QCOMPARE(claim->selectedText(), kGlucose);

    // No question to add it: a name that holds a scan is refused in words.
    const QString label = index == 3 ? QStringLiteral("认领部门") : QStringLiteral("认领人");
    QCOMPARE(MessageTexts(f.dialogs),
             QStringList({ScanWords(label, QStringLiteral("2612170000028")),
                          ScanWords(label, QStringLiteral("6901234567892")),
                          ScanWords(label, QStringLiteral("6901234567892"))}));
    QCOMPARE(f.count(QStringLiteral("TB_DEPARTMENT")), departments);
    QCOMPARE(f.count(QStringLiteral("TB_HANDLING")), handlings);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);

    // Typing replaces the scanned text, and the listed name is taken on Enter.
    QTest::keyClicks(claim, index == 3 ? QStringLiteral("MYZ") : QStringLiteral("ZS"));
    QTest::keyClick(claim, Qt::Key_Return);
    QCOMPARE(claim->text(), index == 3 ? QStringLiteral("免疫组") : QStringLiteral("张三"));
    QVERIFY(!claim->hasFocus());
    QCOMPARE(f.dialogs.messages().size(), 3);
}

void TestScanMistakes::aRefusedNameLeftInItsFieldIsNeverBooked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("column"); // its list's name column and the booked line's
    QTest::addColumn<QString>("label");
    for (const char *kind : {"out", "scrap", "batch"}) {
        QTest::addRow("%s, department", kind) << QString::fromLatin1(kind) << 3 << "Department" << "认领部门";
        QTest::addRow("%s, claimant", kind) << QString::fromLatin1(kind) << 4 << "Handling" << "认领人";
    }
    QTest::newRow("in, location") << "in" << 10 << "Location" << "储存位置";
    QTest::newRow("in, supplier") << "in" << 3 << "Supplier" << "供应商";
}

// A line readied, then a scan after the department, claimant or location: refused when the field
// is left, and the booking key right after it books nothing either, says the same words and
// selects the field. A name of the list passes whatever digits it holds.
void TestScanMistakes::aRefusedNameLeftInItsFieldIsNeverBooked()
{
    QFETCH(QString, kind);
    QFETCH(int, index);
    QFETCH(QString, column);
    QFETCH(QString, label);
    StockFixture f;
    prepareLine(f, kind);
    const QString listed = QStringLiteral("K12345678");
    f.exec(QStringLiteral("INSERT INTO TB_%1 (%2ID, Code, %2) VALUES (9, 'K', ?)").arg(column.toUpper(), column), {listed});
    NoteWindow n = openNoteWindow(kind);
    // The batch lists its note's lines in the list a name's typing takes over.
    const auto listNote = [&n] {
        auto *batch = static_cast<FrmProductOutBatch *>(n.window.get());
        batch->CmbSN()->setFocus();
        batch->CmbSN()->lineEdit()->selectAll();
        TypeAsPerson(QStringLiteral("20240105009"), batch->CmbSN()->lineEdit());
    };
    if (kind == QLatin1String("batch")) {
        listNote();
    } else {
        QTest::mouseClick(n.field(5), Qt::LeftButton);
        QTest::keyClicks(n.field(5), kind == QLatin1String("in") ? QStringLiteral("ns") : QStringLiteral("PTTC"));
        QTest::keyClick(n.field(5), kind == QLatin1String("in") ? Qt::Key_Tab : Qt::Key_Return);
        const int amount = kind == QLatin1String("in") ? 8 : 6;
        QTest::mouseClick(n.field(amount), Qt::LeftButton);
        QTest::keyClick(n.field(amount), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(n.field(amount), QStringLiteral("2"));
    }
    QLineEdit *field = n.field(index);
    if (field->text().isEmpty())
        field->setText(QStringLiteral("冰箱1"));
    const QString scanned = field->text() + kStray;
    clickAtEnd(field);
    scan(kStray);
    const QString words = ScanWords(label, QStringLiteral("2612170000028"));
    QCOMPARE(MessageTexts(f.dialogs), QStringList{words});
    QCOMPARE(field->text(), scanned);
    if (kind == QLatin1String("batch"))
        listNote(); // the name's list took the note's lines: the batch issues only with them listed

    // The booking button clicked: leaving the field may say it once more (where its list is
    // shown), and the button, pressed all the same, books nothing and says it again.
    const QString booked = tableOf(kind);
    const qint64 before = f.count(booked);
    QTest::mouseClick(n.book, Qt::LeftButton);
    const QStringList told = MessageTexts(f.dialogs);
    QVERIFY2(told.size() >= 2 && told.count(words) == told.size(), qPrintable(told.join(QLatin1Char('/'))));
    QCOMPARE(f.count(booked), before);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), scanned);

    TypeAsPerson(listed, field);
    if (kind == QLatin1String("batch")) {
        listNote();
        f.dialogs.answer(platform::Answer::Yes);
    }
    QTest::mouseClick(n.book, Qt::LeftButton);
    if (column == QLatin1String("Supplier")) // a line keeps the supplier's number, not its name
        QVERIFY(f.count(booked, QStringLiteral("SupplierID=9")) > 0);
    else
        QVERIFY(f.count(booked, column + QStringLiteral("=?"), {listed}) > 0);
    QCOMPARE(MessageTexts(f.dialogs).count(words), told.size());
}

void TestScanMistakes::newNameTypedAtEachPace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("column"); // its list's name column and the booked line's
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("gapMs"); // 0: pasted
    QTest::addColumn<bool>("scan");
    const struct {
        const char *name, *kind;
        int index;
        const char *column;
        QString typed, label;
    } names[] = {
        {"试剂出库's department", "out", 3, "Department", QStringLiteral("检验科20231205"), QStringLiteral("认领部门")},
        {"试剂报损's claimant", "scrap", 4, "Handling", QStringLiteral("王工20150123"), QStringLiteral("认领人")},
        {"试剂入库's location", "in", 10, "Location", QStringLiteral("二楼冰箱20231205"), QStringLiteral("储存位置")},
        {"试剂入库's supplier", "in", 3, "Supplier", QStringLiteral("华东试剂20231205"), QStringLiteral("供应商")},
    };
    for (const auto &n : names)
        for (const TextPace &p : TextPacesAndPaste)
            QTest::addRow("%s, %s", n.name, p.name) << QString::fromLatin1(n.kind) << n.index
                                                   << QString::fromLatin1(n.column) << n.typed << n.label << p.gapMs
                                                   << p.scan;
}

// A new name with many digits typed by a person or pasted, then Enter: the question to add it,
// Yes, and the line is booked to it. The same digits at a scanner's pace are refused in words on
// leaving and again at the booking, nothing added, nothing booked.
void TestScanMistakes::newNameTypedAtEachPace()
{
    QFETCH(QString, kind);
    QFETCH(int, index);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    StockFixture f;
    NoteWindow n = openNoteWindow(kind);
    const bool in = kind == QLatin1String("in");
    QTest::mouseClick(n.field(5), Qt::LeftButton);
    QTest::keyClicks(n.field(5), in ? QStringLiteral("ns") : QStringLiteral("PTTC"));
    QTest::keyClick(n.field(5), in ? Qt::Key_Tab : Qt::Key_Return);
    const int amount = in ? 8 : 6;
    QTest::mouseClick(n.field(amount), Qt::LeftButton);
    QTest::keyClick(n.field(amount), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(n.field(amount), QStringLiteral("2"));

    const QString list = QStringLiteral("TB_") + column.toUpper();
    const qint64 listed = f.count(list);
    QLineEdit *field = n.field(index);
    clickAtEnd(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EnterAtPace(field, typed, gapMs);
    QCOMPARE(field->text(), typed);
    if (!scan)
        f.dialogs.answer(platform::Answer::Yes); // add it to the list
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(f.count(list, column + QStringLiteral("=?"), {typed}), scan ? 0 : 1);
    QCOMPARE(f.count(list), listed + (scan ? 0 : 1));

    const QString booked = tableOf(kind);
    const qint64 before = f.count(booked);
    f.dialogs.answer(platform::Answer::Yes);
    QTest::mouseClick(n.book, Qt::LeftButton);
    const QString bookedTo = column == QLatin1String("Supplier")
                                 ? QStringLiteral("SupplierID=(SELECT SupplierID FROM TB_SUPPLIER WHERE Supplier=?)")
                                 : column + QStringLiteral("=?");
    QCOMPARE(f.count(booked, bookedTo, {typed}), scan ? 0 : 1);
    QCOMPARE(f.count(booked), before + (scan ? 0 : 1));
    if (!scan)
        return;
    const QString words =
        ScanWords(label, typed.contains(QStringLiteral("20150123")) ? QStringLiteral("20150123") : QStringLiteral("20231205"));
    const QStringList told = MessageTexts(f.dialogs);
    QVERIFY2(told.size() >= 2 && told.count(words) == told.size(), qPrintable(told.join(QLatin1Char('/'))));
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), typed);
}

void TestScanMistakes::refusedNoteNumberGetsTheNotesNumberBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("alone"); // the scan replaced the number; else it was appended to it
    const char *where[][2] = {{"out", "stock-out, refused by a scan's booking"},
                              {"scrap", "scrap, refused by 报损"},
                              {"batch", "batch, refused by 批量出库"},
                              {"in", "试剂入库, refused by 入库"},
                              {"po", "从订单入库, refused by 入库"}};
    for (const auto &w : where) {
        QTest::addRow("%s, scan after the number", w[1]) << QString::fromLatin1(w[0]) << false;
        QTest::addRow("%s, a 13-digit scan alone", w[1]) << QString::fromLatin1(w[0]) << true;
    }
}

// A scan that lands in the note number makes it refused at the next booking, even a package code
// alone, which is numeric: nothing is booked under it, the field gets the note's own number back,
// selected, with the focus, and the line after that joins the note.
void TestScanMistakes::refusedNoteNumberGetsTheNotesNumberBack()
{
    QFETCH(QString, kind);
    QFETCH(bool, alone);
    StockFixture f;
    prepareLine(f, kind);
    const bool in = kind == QLatin1String("in") || kind == QLatin1String("po");
    NoteWindow n = openNoteWindow(kind);
    QLineEdit *number = n.field(2);
    const QString note = number->text();
    QCOMPARE(note, QStringLiteral("20240105001"));
    readyOrderItem(n);

    if (alone) {
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(number->selectedText(), note);
    } else {
        clickAtEnd(number);
    }
    const QString scanned = alone ? QStringLiteral("2612071000490") : note + kStray;
    QTest::keyClicks(number, alone ? scanned : kStray, {}, 2);
    QCOMPARE(number->text(), scanned);
    QTest::keyClick(number, Qt::Key_Return);
    const QString table = tableOf(kind);
    const qint64 before = f.count(table);

    bookALine(n, kind, f, false);
    const QStringList told = MessageTexts(f.dialogs);
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first(), noteRefusal(kind));
    QCOMPARE(number->text(), note);
    QVERIFY(number->hasFocus());
    QCOMPARE(number->selectedText(), note);
    QTest::qWait(50); // past the refocus a scan's booking starts
    QVERIFY(number->hasFocus());
    for (const char *t : {"TB_PRODUCT_IN", "TB_PRODUCT_OUT", "TB_PRODUCT_SCRAP"})
        QCOMPARE(f.count(QString::fromLatin1(t), QStringLiteral("SerialNumber=?"), {scanned}), 0);
    QCOMPARE(f.count(table), before);

    bookALine(n, kind, f, true);
    QVERIFY(f.count(table) > before);
    if (in)
        QCOMPARE(f.count(table, QStringLiteral("SerialNumber=?"), {note}), f.count(table) - before);
    else
        QCOMPARE(f.count(table, QStringLiteral("SerialNumber<>? OR Department<>'免疫组' OR Handling<>'张三'"), {note}), 0);
    QCOMPARE(MessageTexts(f.dialogs).count(noteRefusal(kind)), 1);
}

void TestScanMistakes::olderNoteTakesLinesANewNumberNeedsElevenDigits_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"in", "po", "out", "scrap", "batch"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A lab's own note of 10 digits, from an older database, takes new lines (and a top-up in the
// stock-out window) as any note does; a new number of 10 digits is refused in words, since a new
// note has the 11, and nothing is booked under it.
void TestScanMistakes::olderNoteTakesLinesANewNumberNeedsElevenDigits()
{
    QFETCH(QString, kind);
    StockFixture f;
    prepareLine(f, kind);
    const QString older = QStringLiteral("2023123101"), unknown = QStringLiteral("2023123102");
    const QString table = tableOf(kind);
    if (table == QLatin1String("TB_PRODUCT_IN"))
        f.addIn(StockFixture::Urea, 1, QDate(2025, 1, 1), older, -1, 10, QDate(2023, 12, 31));
    else
        f.exec(QStringLiteral("INSERT INTO %1 (%2, [Date], SerialNumber, Department, Handling, Amount, UnitPrice, InID, "
                              "UserID, EnterTime, Cancel) VALUES (90, ?, ?, '免疫组', '张三', 1, 10, 1, 1, ?, 0)")
                   .arg(table, kind == QLatin1String("scrap") ? QStringLiteral("ScrapID") : QStringLiteral("OutID")),
               {QDate(2023, 12, 31), older, QDateTime(QDate(2023, 12, 31), QTime(9, 0))});
    NoteWindow n = openNoteWindow(kind);
    readyOrderItem(n);
    QLineEdit *number = n.field(2);
    auto typeNumber = [&](const QString &text) {
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        TypeAsPerson(text, number);
        QTest::keyClick(number, Qt::Key_Return);
    };

    typeNumber(unknown);
    bookALine(n, kind, f, false);
    QCOMPARE(MessageTexts(f.dialogs), QStringList{noteRefusal(kind)});
    QCOMPARE(f.count(table, QStringLiteral("SerialNumber=?"), {unknown}), 0);
    QCOMPARE(f.count(table, QStringLiteral("SerialNumber=?"), {older}), 1);

    typeNumber(older);
    bookALine(n, kind, f, true);
    QCOMPARE(f.count(table, QStringLiteral("SerialNumber=?"), {older}), 2);
    QCOMPARE(MessageTexts(f.dialogs).count(noteRefusal(kind)), 1);
    if (kind != QLatin1String("out"))
        return;
    // The note's list is the older note's: "+1" raises its newest line.
    QTRY_VERIFY(n.field(5)->hasFocus());
    scan(QStringLiteral("+1"));
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT WHERE SerialNumber=? AND OutID<>90"), {older})
                 .toDouble(),
             2.0);
    QCOMPARE(CurrentStatusText(), QStringLiteral("已追加出库数量。"));
}

void TestScanMistakes::shortNumberTypedByTheUserTakesLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("booked");
    for (const char *kind : {"in", "po", "out", "scrap", "batch"}) {
        QTest::addRow("%s, 9", kind) << QString::fromLatin1(kind) << QStringLiteral("9") << true;
        QTest::addRow("%s, seven digits", kind) << QString::fromLatin1(kind) << QStringLiteral("1234567") << true;
        QTest::addRow("%s, eight digits", kind) << QString::fromLatin1(kind) << QStringLiteral("12345678") << false;
        QTest::addRow("%s, a leading zero", kind) << QString::fromLatin1(kind) << QStringLiteral("0123") << false;
    }
}

// A number of one to seven digits cannot be a scan: the user's own note takes the line. From
// eight digits on a new number needs the 11, and one with a leading zero would lose it when stored.
void TestScanMistakes::shortNumberTypedByTheUserTakesLines()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(bool, booked);
    StockFixture f;
    prepareLine(f, kind);
    NoteWindow n = openNoteWindow(kind);
    readyOrderItem(n);
    QLineEdit *number = n.field(2);
    QTest::mouseClick(number, Qt::LeftButton);
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    TypeAsPerson(typed, number);
    QTest::keyClick(number, Qt::Key_Return);
    const QString table = tableOf(kind);
    const qint64 before = f.count(table);

    // The stock-in window types its reagent only on a first press; the batch's question takes 是.
    bookALine(n, kind, f, booked && kind != QLatin1String("in"));
    QCOMPARE(MessageTexts(f.dialogs).count(noteRefusal(kind)), booked ? 0 : 1);
    QCOMPARE(f.count(table, QStringLiteral("SerialNumber=?"), {typed}) > 0, booked);
    if (!booked)
        QCOMPARE(f.count(table), before);
}

void TestScanMistakes::topUpThatWritesNothingKeepsTheScanFieldAndSaysWhy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("line"); // a line booked first
    QTest::addColumn<QString>("why"); // the status line, as the user reads it
    QTest::newRow("zero") << QStringLiteral("+0") << true << QStringLiteral("追加的数量必须大于 0，未追加。");
    QTest::newRow("negative") << QStringLiteral("+-1") << true << QStringLiteral("追加的数量必须大于 0，未追加。");
    QTest::newRow("above 0 but 0.00 at two decimals, said so")
        << QStringLiteral("+0.004") << true << QStringLiteral("追加的数量 0.004 按两位小数计为 0.00，未追加。");
    QTest::newRow("more than the lot holds") << QStringLiteral("+20") << true
                                             << QStringLiteral("该批号库存只剩 9.00，不够追加 20.00，未追加。");
    QTest::newRow("no line yet") << QStringLiteral("+2") << false << QStringLiteral("本单还没有出库记录，无法追加数量。");
}

// "+" and a number that writes nothing gives the reagent field back at once and says why on the
// status line: the next scan books its line instead of landing in the amount.
void TestScanMistakes::topUpThatWritesNothingKeepsTheScanFieldAndSaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(bool, line);
    QFETCH(QString, why);
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    w->CmbField(3)->setText(QStringLiteral("免疫组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    if (line)
        scan(kGlucose);
    scan(typed);
    QVERIFY(w->CmbField(5)->hasFocus());
    QVERIFY(w->CmbField(5)->text().isEmpty());
    QCOMPARE(CurrentStatusText(), why);
    scan(kGlucose);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("Amount=1")), line ? 2 : 1);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), line ? 2 : 1);
    QVERIFY(f.dialogs.messages().isEmpty());
    QVERIFY(w->CmbField(5)->hasFocus());
}

// A refused top-up, then one that is written: the status line no longer says "未追加".
void TestScanMistakes::writtenTopUpReplacesTheRefusalOnTheStatusLine()
{
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    w->CmbField(3)->setText(QStringLiteral("免疫组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    scan(kGlucose);
    scan(QStringLiteral("+20"));
    QCOMPARE(CurrentStatusText(), QStringLiteral("该批号库存只剩 9.00，不够追加 20.00，未追加。"));
    scan(QStringLiteral("+1"));
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT")).toDouble(), 2.0);
    QCOMPARE(CurrentStatusText(), QStringLiteral("已追加出库数量。"));
    QCOMPARE(MessageTexts(f.dialogs), QStringList{QStringLiteral("已追加出库数量。")});
}

void TestScanMistakes::topUpOfEightCharactersIsNoScan_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("amount"); // the line's amount after it
    QTest::newRow("out, +1000.00") << "out" << "+1000.00" << 1001.0;
    QTest::newRow("out, +10.2500") << "out" << "+10.2500" << 11.25;
    QTest::newRow("out, +1000") << "out" << "+1000" << 1001.0;
    QTest::newRow("scrap, +1000.00: no top-up there, no scan either") << "scrap" << "+1000.00" << 0.0;
}

// "+" and a number is a top-up, whatever its length: never searched as a code, nor refused as a
// code of no lot. A reagent whose barcode is the typed text shows a code search: it would list
// that reagent's lots, and Enter would take one.
void TestScanMistakes::topUpOfEightCharactersIsNoScan()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(double, amount);
    StockFixture f;
    f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount = 2000 WHERE InID = 1"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode = ? WHERE ProductID = ?"), {typed, StockFixture::Urea});
    NoteWindow n = openNoteWindow(kind);
    QLineEdit *reagent = n.field(5);
    QTRY_VERIFY(reagent->hasFocus());
    const bool out = kind == QLatin1String("out");
    if (out)
        scan(kGlucose);
    QTRY_VERIFY(reagent->hasFocus());
    scan(typed);
    const platform::ListGrid *lots = static_cast<LotEntryWindow *>(n.window.get())->GridTip();
    for (int r = 1; r < lots->Rows(); ++r)
        QVERIFY2(lots->TextMatrix(r, 5) != QStringLiteral("尿素"), "the top-up was searched as a barcode");
    const QString noLot = QStringLiteral("库存中没有条码或库存码为 %1 的试剂。").arg(typed);
    QVERIFY(CurrentStatusText() != noLot);
    QVERIFY(!MessageTexts(f.dialogs).contains(noLot));
    QVERIFY(reagent->text().isEmpty());
    if (!out) {
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);
        return;
    }
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT")).toDouble(), amount);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID = 1")).toDouble(), 2000 - amount);
    QCOMPARE(CurrentStatusText(), QStringLiteral("已追加出库数量。"));
    QTRY_VERIFY(reagent->hasFocus());
}

// Esc at "not in this year, go back to the date?" went on and booked the line on a date a scan had
// typed: a question of 是 and 否 now takes no Esc, and its 是 (Enter) goes back to the date.
void TestScanMistakes::escAtAQuestionOfYesAndNoAnswersNothing()
{
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    w->CmbField(3)->setText(QStringLiteral("免疫组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    QDateEdit *date = w->DTPrq();
    QTest::mouseClick(date->findChild<QLineEdit *>(), Qt::LeftButton, {}, QPoint(8, date->height() / 2));
    TypeAsPerson(QStringLiteral("20250105"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QVERIFY(w->CmbField(5)->hasFocus());

    platform::RealDialogs real(w.get());
    platform::setDialogs(&real);
    QStringList seen;
    bool stayedAfterEsc = false;
    bool closeButton = true;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen << box->text();
        closeButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        QApplication::processEvents();
        stayedAfterEsc = box->isVisible();
        box->close(); // the window manager's close, Alt+F4
        QApplication::processEvents();
        stayedAfterEsc = stayedAfterEsc && box->isVisible();
        if (box->isVisible())
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    answer.start(10);
    scan(kGlucose);
    QTRY_VERIFY(!seen.isEmpty());
    answer.stop();
    platform::setDialogs(&f.dialogs);
    QCOMPARE(seen.first(), QStringLiteral("日期与当前日期不在同一年，是否返回修改日期？"));
    QVERIFY(stayedAfterEsc);
    QVERIFY(!closeButton);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
    QCOMPARE(date->date(), QDate(2025, 1, 5));
}

void TestScanMistakes::saveOnACodeWithoutLotSaysSoAndKeepsTheCode_data()
{
    QTest::addColumn<bool>("scrapped"); // the code's lot was scrapped whole; else no such code
    QTest::addColumn<bool>("alt");      // Alt+S; else a click on 报损
    QTest::newRow("unknown code, Alt+S") << false << true;
    QTest::newRow("unknown code, a click") << false << false;
    QTest::newRow("scrapped package, Alt+S") << true << true;
}

// 报损 on a scanned code that found no lot says what the status line says, and the code stays,
// selected: no lot of another reagent takes its place for the next press.
void TestScanMistakes::saveOnACodeWithoutLotSaysSoAndKeepsTheCode()
{
    QFETCH(bool, scrapped);
    QFETCH(bool, alt);
    StockFixture f;
    Options().BarCodeKind = QStringLiteral("0");
    const QString code = scrapped ? QStringLiteral("2401051001005") : QStringLiteral("6900000000000");
    f.addIn(StockFixture::Urea, 1, QDate(2024, 1, 6), QStringLiteral("20240105001"), -1, 30, QDate(2024, 1, 5),
            StockFixture::Admin, QStringLiteral("2401051001005")); // soon expiring, no stock left
    f.addIn(StockFixture::Glucose, 1, QDate(2024, 1, 7)); // the first of the expiring lots
    auto w = openWindow<FrmProductScrap>();
    w->CmbField(3)->setText(QStringLiteral("免疫组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    scan(code);
    const QString noLot = QStringLiteral("库存中没有条码或库存码为 %1 的试剂。").arg(code);
    QCOMPARE(CurrentStatusText(), noLot);
    for (int press = 0; press < 2; ++press) {
        if (alt)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        else
            QTest::mouseClick(w->CmdSaveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.dialogs.messages().size(), press + 1); // a shortcut presses the button shortly after
        QCOMPARE(MessageTexts(f.dialogs).last(), noLot);
        QCOMPARE(w->CmbField(5)->text(), code);
        QVERIFY(w->CmbField(5)->hasFocus());
        QCOMPARE(w->CmbField(5)->selectedText(), code);
    }
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_SCRAP")), 0);
    // The next scan replaces it.
    scan(QStringLiteral("2401041001236"));
    QCOMPARE(w->CmbField(5)->text(), QStringLiteral("尿素"));
}

void TestScanMistakes::scanInTheDateKeepsTheDate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("stock-out, 出库日期") << QStringLiteral("out");
    QTest::newRow("scrap, 报损日期") << QStringLiteral("scrap");
}

// A scan that lands in the note's date is more digits than a date holds: it beeps, says so, and its
// Enter moves on with the date as it was, so the line booked next has the window's date, not
// 2612-07-10, and no question about the year comes up.
void TestScanMistakes::scanInTheDateKeepsTheDate()
{
    QFETCH(QString, kind);
    StockFixture f;
    NoteWindow n = openNoteWindow(kind);
    const QDate before = n.date->date();
    QCOMPARE(before, QDate(2024, 1, 5));
    QLineEdit *text = n.date->findChild<QLineEdit *>();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    QVERIFY(n.date->hasFocus());
    QTest::keyClicks(n.date, QStringLiteral("2612071000490"), {}, 2);
    QCOMPARE(qobject_cast<platform::DateEdit *>(n.date)->notice(), QStringLiteral("输入的数字多于日期的 8 位，未采用，日期仍为 2024-01-05"));
    QTest::keyClick(n.date, Qt::Key_Return);
    QVERIFY(!n.date->hasFocus());
    QCOMPARE(n.date->date(), before);
    QCOMPARE(text->text(), QStringLiteral("2024-01-05"));
    QCOMPARE(std::count_if(f.dialogs.calls.begin(), f.dialogs.calls.end(),
                           [](const platform::DialogCall &c) { return c.kind == "beep"; }),
             1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    if (kind == QLatin1String("out")) {
        scan(kGlucose);
    } else {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NS"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(n.book, Qt::LeftButton);
    }
    const QString table = kind == QLatin1String("scrap") ? QStringLiteral("TB_PRODUCT_SCRAP") : QStringLiteral("TB_PRODUCT_OUT");
    QCOMPARE(f.count(table), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT [Date] FROM ") + table).toDate(), before);
    QVERIFY(f.dialogs.messages().isEmpty());
}

void TestScanMistakes::scanAfterThePickedNameIsReadAsAScan_data()
{
    QTest::addColumn<int>("caret"); // where the click left it in the name: -1 after it
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<qint32>("issuedInId"); // the lot one unit of which goes out at once; 0: none
    for (const auto &[where, caret] : {std::pair{"after the name", -1}, {"before it", 0}, {"in it", 3}}) {
        QTest::addRow("%s, three codes in no list", where)
            << caret << QStringList{kStray, QStringLiteral("6913060912345"), QStringLiteral("2612071000490")} << 0;
        QTest::addRow("%s, the reagent's own barcode", where) << caret << QStringList{kGlucose} << 1;
        QTest::addRow("%s, a store code of this laboratory", where)
            << caret << QStringList{QStringLiteral("2401041001236")} << 2;
    }
}

// A lot taken and its amount typed, then a click by mistake in the reagent's name and scans: each
// code is searched as a scan, wherever it went into the name. One that finds no lot says so and
// stays selected for the next; the booking then books nothing, where it once issued one unit of
// the first lot in stock.
void TestScanMistakes::scanAfterThePickedNameIsReadAsAScan()
{
    QFETCH(int, caret);
    QFETCH(QStringList, codes);
    QFETCH(qint32, issuedInId);
    StockFixture f;
    auto w = openWindow<FrmProductOut>();
    w->CmbField(3)->setText(QStringLiteral("生化组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    QTRY_VERIFY(w->CmbField(5)->hasFocus());
    scan(QStringLiteral("PTTC"));
    QTRY_VERIFY(w->CmbField(6)->hasFocus());
    QCOMPARE(w->CmbField(5)->text(), QStringLiteral("葡萄糖测定试剂盒"));
    QTest::keyClicks(w->CmbField(6), QStringLiteral("2"));
    clickAtEnd(w->CmbField(5));
    if (caret >= 0) {
        QTest::keyClick(w->CmbField(5), Qt::Key_Home);
        for (int i = 0; i < caret; ++i)
            QTest::keyClick(w->CmbField(5), Qt::Key_Right);
    }
    QVERIFY(w->CmbField(5)->hasFocus());
    for (const QString &code : codes) {
        scan(code);
        QTest::qWait(30);
    }
    if (issuedInId) {
        QTRY_COMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 1);
        QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("InID = ? AND Amount = 1"), {issuedInId}), 1);
        return;
    }
    const QString noLot = QStringLiteral("库存中没有条码或库存码为 %1 的试剂。").arg(codes.last());
    QCOMPARE(CurrentStatusText(), noLot);
    QVERIFY(w->CmbField(5)->hasFocus());
    QCOMPARE(w->CmbField(5)->selectedText(), codes.last());
    QTest::mouseClick(w->CmdSaveButton(), Qt::LeftButton);
    QTRY_COMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(MessageTexts(f.dialogs).last(), noLot);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_INVENTORY WHERE InID = 1")).toDouble(), 10.0);
}

// The shortest scan, an EAN-8, after a picked name is a code as a longer one is: its search says it
// found no lot and the field keeps the name and code, selected, where Enter once emptied it and
// walked on to the amount.
void TestScanMistakes::eightDigitsAfterThePickedNameAreSearchedAsACode()
{
    StockFixture f;
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ProductName = '试剂F' WHERE ProductID = ?"), {StockFixture::Urea});
    auto w = openWindow<FrmProductOut>();
    w->CmbField(3)->setText(QStringLiteral("生化组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    QLineEdit *reagent = w->CmbField(5);
    QTRY_VERIFY(reagent->hasFocus());
    scan(QStringLiteral("NS"));
    QTRY_VERIFY(w->CmbField(6)->hasFocus());
    QCOMPARE(reagent->text(), QStringLiteral("试剂F"));
    clickAtEnd(reagent);
    QCOMPARE(reagent->cursorPosition(), 3);
    QTest::keyClicks(reagent, QStringLiteral("69012345"), {}, 3);
    QTest::keyClick(reagent, Qt::Key_Return);
    QCOMPARE(CurrentStatusText(), QStringLiteral("库存中没有条码或库存码为 69012345 的试剂。"));
    QVERIFY(reagent->hasFocus());
    QCOMPARE(reagent->text(), QStringLiteral("试剂F69012345"));
    QCOMPARE(reagent->selectedText(), reagent->text());
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0);
}

void TestScanMistakes::nameEndingInDigitsTypedInFullIsFound_data()
{
    QTest::addColumn<bool>("pickedFirst"); // typed over another reagent's picked name
    QTest::newRow("into an empty field") << false;
    QTest::newRow("over a picked name") << true;
}

// A reagent whose name ends in eight digits, typed in full, is searched by code, then by name, and
// found: only digits put into a picked name are read as a scan.
void TestScanMistakes::nameEndingInDigitsTypedInFullIsFound()
{
    QFETCH(bool, pickedFirst);
    StockFixture f;
    const QString name = QStringLiteral("试剂F20231205");
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ProductName = ? WHERE ProductID = ?"), {name, StockFixture::Urea});
    auto w = openWindow<FrmProductOut>();
    w->CmbField(3)->setText(QStringLiteral("生化组"));
    w->CmbField(4)->setText(QStringLiteral("张三"));
    QLineEdit *reagent = w->CmbField(5);
    QTRY_VERIFY(reagent->hasFocus());
    if (pickedFirst) {
        scan(QStringLiteral("PTTC"));
        QTRY_VERIFY(w->CmbField(6)->hasFocus());
        QTest::mouseClick(reagent, Qt::LeftButton);
        QTest::keyClick(reagent, Qt::Key_A, Qt::ControlModifier);
    }
    // Chinese through the input method, then the rest key by key.
    QInputMethodEvent commit;
    commit.setCommitString(name.left(3));
    QApplication::sendEvent(reagent, &commit);
    QTest::keyClicks(reagent, name.mid(3), {}, 40);
    QCOMPARE(reagent->text(), name);
    QTest::keyClick(reagent, Qt::Key_Return);
    QTRY_VERIFY(w->CmbField(6)->hasFocus());
    QCOMPARE(reagent->text(), name);
    QVERIFY(!CurrentStatusText().contains(QStringLiteral("库存中没有")));
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), 0); // taken, not issued as a scan
    QTest::keyClick(w->CmbField(6), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->CmbField(6), QStringLiteral("1"));
    QTest::mouseClick(w->CmdSaveButton(), Qt::LeftButton);
    QTRY_COMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT"), QStringLiteral("InID IN (2, 3) AND Amount = 1")), 1);
}

QTEST_MAIN(TestScanMistakes)
#include "tst_scan_mistakes.moc"
