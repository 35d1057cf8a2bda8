// The two label windows offscreen: opening runs no query, the query and look-ups fill the list,
// ticks and copies follow clicks and the prompt, the boxes and the printer pick are saved, the
// print run and the set-barcode command work on the keyed database; Esc closes.
#include "core/settings.h"
#include "core/texts.h"
#include "labels/label_rows.h"
#include "labels/ui/label_windows.h"
#include "platform/list_grid.h"
#include "platform/printers.h"
#include "tests/labels/barcode_reader.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/real_boxes.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

using namespace labels;

class TestLabelWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithoutAQuery();
    void queryTicksAndCopies();
    void copiesPromptTakesACountBelowTenMillion_data();
    void copiesPromptTakesACountBelowTenMillion();
    void reversedPeriodKeepsTheList();
    void periodPickersSpanEveryDate();
    void lookupAtEveryKeystroke();
    void printRunAsksAndPrints();
    void setBarcodeCommand();
    void boxesAndPrinterAreSaved();
    void escCloses();

private:
    std::unique_ptr<StockFixture> m_stock;
};

void TestLabelWindows::init()
{
    m_stock = std::make_unique<StockFixture>(QDate(2024, 1, 20));
    Options().QueryDefaultDate = 0; // this month: 2024-01-01 to 2024-01-31
    Options().OrderByDate = 0;
    Options().FilterBCDPrint = 1;
    Options().PrinterBarCodeName = QStringLiteral("标签机");
    platform::SetCurrentPrinter(platform::PdfPrinterName());
}

void TestLabelWindows::cleanup()
{
    platform::ResetCurrentPrinter();
    m_stock.reset();
}

void TestLabelWindows::opensWithoutAQuery()
{
    FrmPrintBarCode w;
    QCOMPARE(w.windowTitle(), GetText(3813));
    QCOMPARE(w.DTPrq(0)->date(), QDate(2024, 1, 1));
    QCOMPARE(w.DTPrq(1)->date(), QDate(2024, 1, 31));
    QVERIFY(w.CheFilter()->isChecked());
    QVERIFY(!w.CheOrderByDate()->isChecked());
    QVERIFY(w.CmbRpPrinter()->findText(platform::PdfPrinterName()) >= 0);
    QCOMPARE(w.CmbRpPrinter()->currentText(), QStringLiteral("标签机"));
    // The boxes write their keys back at opening.
    QCOMPARE(m_stock->configRows().value(QStringLiteral("FilterBCDPrint")), QStringLiteral("1"));
    QCOMPARE(m_stock->configRows().value(QStringLiteral("OrderByDate")), QStringLiteral("0"));
    // No query: blank tip; the row actions do nothing.
    QVERIFY(w.LabTip()->text().isEmpty());
    w.CmdSelNot()->click();
    w.CmdPrint()->click();
    w.CmdSetBarCode()->click();
    QVERIFY(m_stock->dialogs.calls.isEmpty());
    QVERIFY(w.LabTip()->text().isEmpty());
    QCOMPARE(w.GridShow()->Cols(), 2);

    FrmPrintStoreCode s;
    QCOMPARE(s.windowTitle(), GetText(3851));
    QVERIFY(!s.CmdSetBarCode());
}

void TestLabelWindows::queryTicksAndCopies()
{
    FrmPrintBarCode w;
    w.show();
    w.CmdQ()->click();
    platform::ListGrid *g = w.GridShow();
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(g->TextMatrix(0, ColCode), QStringLiteral("条形码"));
    // Newest first: urea (1), urea (1), glucose (10).
    QCOMPARE(w.LabTip()->text(), GetText(3810) + QStringLiteral("12"));
    clickCell(g, 1, ColTick);
    QCOMPARE(g->TextMatrix(1, ColTick), QString());
    QCOMPARE(w.LabTip()->text(), GetText(3810) + QStringLiteral("11"));
    clickCell(g, 1, ColTick);
    QCOMPARE(g->TextMatrix(1, ColTick), TickMark());
    clickCell(g, 1, ColLot); // another column: no tick changes, the count is made again
    QCOMPARE(g->TextMatrix(1, ColTick), TickMark());
    // The copies prompt: the row's name as title, its copies as default; letters change nothing.
    m_stock->dialogs.answerText(QStringLiteral(" 3 "));
    doubleClickCell(g, 1, ColCopies);

    const platform::DialogCall ask = m_stock->dialogs.calls.last();
    QCOMPARE(ask.kind, QStringLiteral("input"));
    QCOMPARE(ask.title, g->TextMatrix(1, ColProductName));
    QCOMPARE(g->TextMatrix(1, ColCopies), QStringLiteral("3"));
    QCOMPARE(w.LabTip()->text(), GetText(3810) + QStringLiteral("14"));
    m_stock->dialogs.answerText(QStringLiteral("zwei"));
    doubleClickCell(g, 1, ColCopies);
    QCOMPARE(g->TextMatrix(1, ColCopies), QStringLiteral("3"));
    w.CmdSelNot()->click();
    QCOMPARE(w.LabTip()->text(), GetText(3810) + QStringLiteral("0"));
    w.CmdSelAll()->click();
    QCOMPARE(w.LabTip()->text(), GetText(3810) + QStringLiteral("14"));
}

void TestLabelWindows::copiesPromptTakesACountBelowTenMillion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words"); // empty: taken
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("stickers"); // the print run's pages; -1: not printed
    QTest::addColumn<int>("keyDelay"); // ms a key: 3 a scanner, 150 a person
    QTest::addColumn<QString>("held");  // the cell's copies before the prompt
    const QString size = QStringLiteral("打印张数不能大于或等于 10000000，请检查是否误扫了条码。");
    const QString decimals = QStringLiteral("打印张数不能多于四位小数，请检查是否误扫了条码。");
    QTest::newRow("3") << "3" << QString() << "5" << 3 << 150 << "10";
    QTest::newRow("9999999, the largest kept") << "9999999" << QString() << "10000001" << -1 << 150 << "10";
    QTest::newRow("10000000") << "10000000" << size << "12" << 10 << 150 << "10";
    QTest::newRow("a scan") << "6901234567892" << size << "12" << 10 << 3 << "10";
    // A fraction stands as typed; the running total (1 + 1 + 2.5) and the print round half to even.
    QTest::newRow("2.5: two stickers") << "2.5" << QString() << "4" << 2 << 150 << "10";
    QTest::newRow("3.5: four stickers") << "3.5" << QString() << "6" << 4 << 150 << "10";
    QTest::newRow("four decimals") << "2.1234" << QString() << "4" << 2 << 150 << "10";
    QTest::newRow("five decimals") << "2.12345" << decimals << "12" << 10 << 150 << "10";
    QTest::newRow("a scan after the point") << "3.6901234567892" << decimals << "12" << 10 << 3 << "10";
    // A cell that already holds five decimals, answered with its own text, is no new count: no box.
    QTest::newRow("2.12345 held, answered the same") << "2.12345" << QString() << "4" << 2 << 150 << "2.12345";
}

// The copies prompt of the glucose row (10 stickers) typed into as a user or a scanner does: a
// count of ten million or more, or more than four decimals, is refused in words, the cell and the
// total stay, and 打印 prints the stickers the cell holds.
void TestLabelWindows::copiesPromptTakesACountBelowTenMillion()
{
    QFETCH(QString, typed);
    QFETCH(QString, words);
    QFETCH(QString, total);
    QFETCH(int, stickers);
    QFETCH(int, keyDelay);
    QFETCH(QString, held);
    FrmPrintBarCode w;
    w.show();
    w.CmdQ()->click();
    platform::ListGrid *g = w.GridShow();
    QCOMPARE(g->TextMatrix(3, ColCopies), QStringLiteral("10"));
    g->SetTextMatrix(3, ColCopies, held);
    const QStringList boxes = withRealPrompt(&w, typed, [&] { doubleClickCell(g, 3, ColCopies); }, keyDelay);
    QCOMPARE(boxes, words.isEmpty() ? QStringList() : QStringList{words});
    QCOMPARE(g->TextMatrix(3, ColCopies), words.isEmpty() ? typed : held);
    QCOMPARE(g->Row(), 3);
    QCOMPARE(g->Col(), int(ColCopies));
    QCOMPARE(w.LabTip()->text(), GetText(3810) + total);
    if (stickers < 0)
        return;
    m_stock->dialogs.answer(platform::Answer::Yes);
    m_stock->dialogs.answer(platform::Answer::No);
    w.CmdPrint()->click();
    const QString pdf = m_stock->dialogs.messages().last().text.split(QStringLiteral("\n\n")).value(1);
    QCOMPARE(DecodePdfPages(pdf, 200).size(), stickers);
}

void TestLabelWindows::reversedPeriodKeepsTheList()
{
    FrmPrintStoreCode w;
    w.CmdQ()->click();
    QCOMPARE(w.GridShow()->Rows(), 3);
    QCOMPARE(w.LabTip()->text(), GetText(3852) + QStringLiteral("2"));
    w.OptRQ(4)->click(); // unlimited keeps the pickers, and still refuses them reversed
    w.DTPrq(0)->setDate(QDate(2024, 2, 1));
    w.CmdQ()->click();
    QCOMPARE(m_stock->dialogs.messages().last().text, GetText(1807));
    QCOMPARE(w.GridShow()->Rows(), 3);
}

// Opened on the unlimited preset, the pickers hold 2004-01-25; a custom period typed from
// 1601-01-01 to 9999-12-31 is taken as typed and lists every row.
void TestLabelWindows::periodPickersSpanEveryDate()
{
    Options().QueryDefaultDate = 4;
    FrmPrintBarCode w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.OptRQ(4)->isChecked());
    QCOMPARE(w.DTPrq(0)->date(), QDate(2004, 1, 25));
    QCOMPARE(w.DTPrq(1)->date(), QDate(2004, 1, 25));
    const QString typed[2] = {QStringLiteral("16010101"), QStringLiteral("99991231")};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *text = w.DTPrq(i)->findChild<QLineEdit *>();
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
        QTest::keyClick(w.DTPrq(i), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.DTPrq(i), typed[i]);
        QTest::keyClick(w.DTPrq(i), Qt::Key_Tab);
    }
    QVERIFY(w.OptRQ(5)->isChecked());
    QCOMPARE(w.DTPrq(0)->date(), QDate(1601, 1, 1));
    QCOMPARE(w.DTPrq(1)->date(), QDate(9999, 12, 31));
    w.CmdQ()->click();
    QCOMPARE(w.GridShow()->Rows(), 4);
}

void TestLabelWindows::lookupAtEveryKeystroke()
{
    FrmPrintBarCode w;
    w.show();
    w.OptRQ(1)->click(); // last month: none of the records
    w.CmbProduct()->setEditText(QStringLiteral("不存在"));
    QTest::keyClicks(w.CmbSN()->lineEdit(), QStringLiteral("20240104002"));
    // The period and the filters do not apply.
    QCOMPARE(w.GridShow()->Rows(), 3);
    QCOMPARE(w.GridShow()->TextMatrix(1, ColInID), QStringLiteral("3"));
    QTest::keyClick(w.CmbSN()->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(w.GridShow()->Rows(), 1); // no such note
    w.CmbSN()->setEditText(QString());
    QCOMPARE(w.GridShow()->Rows(), 1); // clearing leaves the list
    w.CmbInvoiceNumber()->setEditText(QStringLiteral("FP001"));
    QCOMPARE(w.GridShow()->Rows(), 2);
    // The note list fills when opened.
    w.CmbSN()->showPopup();
    QCOMPARE(w.CmbSN()->count(), 2);
    w.CmbSN()->hidePopup();
}

void TestLabelWindows::printRunAsksAndPrints()
{
    FrmPrintBarCode w;
    w.CmdQ()->click();
    m_stock->dialogs.answer(platform::Answer::No);
    w.CmdPrint()->click();
    QCOMPARE(m_stock->dialogs.messages().last().title, w.LabTip()->text());
    QCOMPARE(m_stock->dialogs.messages().last().text, GetText(3808) + QStringLiteral("\n\n") + GetText(3811));
    QVERIFY(QDir(m_stock->path(QStringLiteral("Report"))).isEmpty());
    // Yes: the saved printer is not installed, so the current (PDF) printer takes the run; only the
    // glucose row has a valid EAN-13 (urea's check digit is wrong): 10 stickers.
    // The run tells where the PDF file went and opens it when asked.
    m_stock->dialogs.answer(platform::Answer::Yes);
    m_stock->dialogs.answer(platform::Answer::Yes);
    w.CmdPrint()->click();
    const platform::DialogCall opened = m_stock->dialogs.calls.last();
    QCOMPARE(opened.kind, QStringLiteral("url"));
    const QString pdf = QUrl(opened.text).toLocalFile();
    QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(m_stock->path(QStringLiteral("Report"))).absolutePath());
    QCOMPARE(m_stock->dialogs.messages().last().text,
             GetText(3821) + QStringLiteral("\n\n") + pdf + QStringLiteral("\n\n") + GetText(2724));
    const QList<QStringList> pages = DecodePdfPages(pdf, 200);
    QCOMPARE(pages.size(), 10);
    QCOMPARE(pages.first(), QStringList{QStringLiteral("6901234567892")});
    // No: told, not opened; the file stays.
    const int calls = int(m_stock->dialogs.calls.size());
    m_stock->dialogs.answer(platform::Answer::Yes);
    m_stock->dialogs.answer(platform::Answer::No);
    w.CmdPrint()->click();
    const QStringList told = m_stock->dialogs.messages().last().text.split(QStringLiteral("\n\n"));
    QCOMPARE(told.value(0), GetText(3821));
    QVERIFY(QFileInfo::exists(told.value(1)));
    for (int i = calls; i < int(m_stock->dialogs.calls.size()); ++i)
        QVERIFY(m_stock->dialogs.calls[i].kind != QStringLiteral("url"));
}

void TestLabelWindows::setBarcodeCommand()
{
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Barcode=NULL WHERE ProductID=4"));
    FrmPrintBarCode w;
    w.CmdQ()->click();
    QCOMPARE(w.GridShow()->TextMatrix(1, ColCode), QString());
    m_stock->dialogs.answer(platform::Answer::No);
    w.CmdSetBarCode()->click();
    QCOMPARE(w.GridShow()->TextMatrix(1, ColCode), QString());
    m_stock->dialogs.answer(platform::Answer::Yes);
    w.CmdSetBarCode()->click();
    QCOMPARE(w.GridShow()->TextMatrix(1, ColCode), QStringLiteral("6903333000010"));
    QCOMPARE(w.GridShow()->TextMatrix(2, ColCode), QStringLiteral("6903333000010"));
    QCOMPARE(m_stock->value(QStringLiteral("SELECT Barcode FROM TB_PRODUCT WHERE ProductID=4")).toString(),
             QStringLiteral("6903333000010"));
}

void TestLabelWindows::boxesAndPrinterAreSaved()
{
    FrmPrintBarCode w;
    w.show();
    w.CheFilter()->click();
    w.CheOrderByDate()->click();
    QCOMPARE(m_stock->configRows().value(QStringLiteral("FilterBCDPrint")), QStringLiteral("0"));
    QCOMPARE(m_stock->configRows().value(QStringLiteral("OrderByDate")), QStringLiteral("1"));
    QCOMPARE(int(Options().FilterBCDPrint), 0);
    // Typing a name saves nothing; preferences of a name that is no installed printer: a message.
    w.CmbRpPrinter()->setEditText(QStringLiteral("nirgendwo"));
    QVERIFY(!m_stock->configRows().contains(QStringLiteral("PrinterBarCodeName")));
    w.CmdSetPrinter()->click();
    QCOMPARE(m_stock->dialogs.messages().last().text, GetText(3819).arg(QStringLiteral("nirgendwo")));
    QCOMPARE(m_stock->dialogs.messages().last().icon, platform::Icon::Warning);
    // A pick saves the name and makes it current.
    platform::ResetCurrentPrinter();
    const int pdf = w.CmbRpPrinter()->findText(platform::PdfPrinterName());
    w.CmbRpPrinter()->setCurrentIndex(pdf);
    emit w.CmbRpPrinter()->activated(pdf);
    QCOMPARE(m_stock->configRows().value(QStringLiteral("PrinterBarCodeName")), platform::PdfPrinterName());
    QCOMPARE(platform::CurrentPrinter(), platform::PdfPrinterName());
}

void TestLabelWindows::escCloses()
{
    FrmPrintStoreCode w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(w.CmbSupplier(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestLabelWindows)
#include "tst_label_windows.moc"
