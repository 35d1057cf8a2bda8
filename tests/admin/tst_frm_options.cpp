// The options dialog on a real settings store: what each control writes and when, the day counts,
// the closing day, restore defaults, the label scheme and the database buttons.
#include "admin/options.h"
#include "admin/ui/frm_options.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/user_state.h"
#include "platform/scan_pace.h"
#include "tests/support/drop_down_keys.h"
#include "tests/support/fixture.h"
#include "tests/support/paced_keys.h"
#include "tests/support/real_boxes.h"
#include "tests/support/system_click.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

QAbstractButton *Control(FrmOptions &f, const QString &name)
{
    const QHash<QString, QAbstractButton *> controls{
        {QStringLiteral("CheBak"), f.CheBak},
        {QStringLiteral("CheIntoRegOut"), f.CheIntoRegOut},
        {QStringLiteral("CheCKPSW"), f.CheCKPSW},
        {QStringLiteral("ChePrice"), f.ChePrice},
        {QStringLiteral("CheAutoGetSupplier"), f.CheAutoGetSupplier},
        {QStringLiteral("CheTip"), f.CheTip},
        {QStringLiteral("ChePrintRowNumber"), f.ChePrintRowNumber},
        {QStringLiteral("OptBarCode0"), f.OptBarCode[0]},
        {QStringLiteral("OptRQ3"), f.OptRQ[3]},
        {QStringLiteral("OptRQ5"), f.OptRQ[5]},
        {QStringLiteral("OptDay0"), f.OptDay[0]},
        {QStringLiteral("OptDay1"), f.OptDay[1]},
    };
    return controls.value(name);
}

void Leave(QLineEdit *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// A person at 150 ms a key; the Chinese through the input method, one character at a time.
void PersonTypes(QComboBox *box, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, c.toLatin1(), {}, 150);
            continue;
        }
        QTest::qWait(150);
        QInputMethodEvent commit;
        commit.setCommitString(c);
        QApplication::sendEvent(box->lineEdit(), &commit);
    }
}

// The options shown on the print tab, active, as a user opens them to set a title.
void showAtThePrintTab(FrmOptions &f)
{
    f.SSTab->setCurrentIndex(4);
    f.show();
    QApplication::setActiveWindow(&f);
    (void)QTest::qWaitForWindowActive(&f);
}

// A click into a title's text, all of it selected for the typing.
void clickIntoTitle(QComboBox *title)
{
    systemClick(title->lineEdit());
    QTRY_VERIFY(title->hasFocus());
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
}

// What title box i says when it holds those scanned digits.
QString TitleScanWords(int box, const QString &digits = QStringLiteral("6948926797540"))
{
    const char *captions[] = {"入库", "出库", "库存", "报损"};
    return ScanWords(QString::fromUtf8(captions[box]) + QStringLiteral("报表打印标题"), digits);
}

// The options shown on the tab of 月度结算日期, the day list with the focus.
void showAtTheDayList(FrmOptions &f)
{
    for (QTabWidget *tabs : f.findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(f.CmbDay))
                tabs->setCurrentIndex(i);
    f.show();
    QApplication::setActiveWindow(&f);
    (void)QTest::qWaitForWindowActive(&f);
    f.CmbDay->setFocus();
}

} // namespace

class TestFrmOptions : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TempProgram> p;
    QByteArray m_config;
    OptionsRecord m_options;
    QString Stored(const QString &key) { return p->configRows().value(key); }
    // The four custom titles as stored.
    QStringList StoredTitles()
    {
        QStringList titles;
        for (const ReportTitle &t : ReportTitles())
            titles << Stored(QLatin1String(t.customKey));
        return titles;
    }

private slots:
    void initTestCase()
    {
        p = std::make_unique<TempProgram>();
        p->makeRealTexts();
        p->makeConfig();
        p->makeStockOfVersion(QStringLiteral("80"));
        // Every key stored once, as after a start; each case begins from these bytes and this record.
        QVERIFY(LoadSettings());
        m_options = Options();
        CloseAll();
        QFile f(ConfigDatabasePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_config = f.readAll();
    }
    void cleanupTestCase() { p.reset(); }
    void init()
    {
        CloseAll();
        QFile f(ConfigDatabasePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(m_config);
        f.close();
        Options() = m_options;
        p->dialogs.calls.clear();
        ResetServices();
        platform::ForgetScans();
    }

    void controlsWriteAtTheClick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("backup at exit") << "CheBak" << "AutoBackUp" << "False";
        QTest::newRow("stock-out after sign-in") << "CheIntoRegOut" << "AutoIntoProductOut" << "True";
        QTest::newRow("password for cancelling") << "CheCKPSW" << "ProtectByPSW" << "False";
        QTest::newRow("stock-out price") << "ChePrice" << "DonotShowOutPrice" << "False";
        QTest::newRow("supplier by reagent") << "CheAutoGetSupplier" << "AutoGetSupplier" << "False";
        QTest::newRow("alert at sign-in") << "CheTip" << "TipWhenLogin" << "False";
        QTest::newRow("row numbers") << "ChePrintRowNumber" << "PrintRowNumber" << "False";
        QTest::newRow("store codes") << "OptBarCode0" << "BarCodeKind" << "0";
        QTest::newRow("last year") << "OptRQ3" << "QueryDefaultDate" << "3";
        QTest::newRow("custom period") << "OptRQ5" << "QueryDefaultDate" << "5";
        QTest::newRow("the 25th") << "OptDay0" << "FinancialDay" << "0";
        QTest::newRow("monthly while the list shows 28") << "OptDay1" << "FinancialDay" << "1.28";
    }
    void controlsWriteAtTheClick()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QString, value);
        FrmOptions f;
        Control(f, control)->click();
        QCOMPARE(Stored(key), value);
        // The record follows at once: the running program reads the field.
        const QHash<QString, QString> fields{
            {QStringLiteral("AutoBackUp"), Options().AutoBackUp ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("AutoIntoProductOut"), Options().AutoIntoProductOut ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("ProtectByPSW"), Options().ProtectByPSW ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("DonotShowOutPrice"), Options().DonotShowOutPrice ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("AutoGetSupplier"), Options().AutoGetSupplier ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("TipWhenLogin"), Options().TipWhenLogin ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("PrintRowNumber"), Options().PrintRowNumber ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("BarCodeKind"), Options().BarCodeKind},
            {QStringLiteral("QueryDefaultDate"), QString::number(Options().QueryDefaultDate)},
            {QStringLiteral("FinancialDay"), Options().FinancialDay},
        };
        QCOMPARE(fields.value(key), value);
        QVERIFY(p->dialogs.messages().isEmpty());
    }

    void openingAndClosingChangesNothing()
    {
        SaveOption(&OptionsRecord::CustomTitleIn, QStringLiteral("CustomTitleIn"), QStringLiteral("检验科入库单"));
        SaveOption(&OptionsRecord::TitleDefaultOut, QStringLiteral("TitleDefaultOut"), false);
        const auto before = p->configRows();
        {
            FrmOptions f;
            QCOMPARE(f.SSTab->currentIndex(), 3);
            QCOMPARE(f.CmbTitle[0]->currentText(), QStringLiteral("检验科入库单"));
            QVERIFY(f.OptTitle[3]->isChecked());
            f.reject();
        }
        // The titles are written at closing, with the values they had (a missing key reads "").
        const auto after = p->configRows();
        for (const QString &key : after.keys() + before.keys())
            QCOMPARE(after.value(key), before.value(key));
    }

    void titlesAreWrittenWhenTheDialogCloses()
    {
        FrmOptions f;
        f.OptTitle[7]->click();
        f.CmbTitle[3]->setEditText(QStringLiteral("报损明细"));
        QCOMPARE(Stored(QStringLiteral("TitleDefaultScrap")), QStringLiteral("True"));
        QCOMPARE(Stored(QStringLiteral("CustomTitleScrap")), QString());
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(Stored(QStringLiteral("TitleDefaultScrap")), QStringLiteral("False"));
        QCOMPARE(Stored(QStringLiteral("CustomTitleScrap")), QStringLiteral("报损明细"));
        QCOMPARE(Options().CustomTitleScrap, QStringLiteral("报损明细"));
        QCOMPARE(Stored(QStringLiteral("TitleDefaultInv")), QStringLiteral("True"));
    }

    void reportTitles_data()
    {
        QTest::addColumn<int>("box"); // CmbTitle(i): 0 stock-in, 1 stock-out, 2 stock, 3 scrap
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("told"); // "" when the title is kept
        const char *keys[] = {"入库", "出库", "库存", "报损"};
        for (int box = 0; box < 4; ++box)
            QTest::addRow("%s, a scan", keys[box]) << box << "6948926797540"
                                                   << QString::fromUtf8(keys[box])
                    + QStringLiteral("报表打印标题中的 6948926797540 是扫描枪输入的，请检查是否误扫了条码。");
        QTest::newRow("入库, words and a note number") << 0 << "入库单 20261230005" << "";
        QTest::newRow("报损, a QQ mail") << 3 << "12345678@qq.com" << "";
    }

    // A report title is free text, but a scan alone is none: its Enter leaves the box, which says
    // so in words and keeps the scan selected; closing says it again, the dialog stands and no
    // title is written. Words around digits close and are written.
    void reportTitles()
    {
        QFETCH(int, box);
        QFETCH(QString, entered);
        QFETCH(QString, told);
        const char *keys[] = {"CustomTitleIn", "CustomTitleOut", "CustomTitleInv", "CustomTitleScrap"};
        const QString key = QLatin1String(keys[box]);
        SaveOption(&OptionsRecord::CustomTitleOut, QStringLiteral("CustomTitleOut"), QStringLiteral("出库单"));
        const auto before = p->configRows();
        FrmOptions f;
        f.SSTab->setCurrentIndex(4);
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QComboBox *title = f.CmbTitle[box];
        QTest::mouseClick(title->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(title->hasFocus());
        QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
        if (told.isEmpty())
            PersonTypes(title, entered);
        else
            QTest::keyClicks(title, entered, {}, 3); // a scanner
        QTest::keyClick(title, Qt::Key_Return);
        if (told.isEmpty()) {
            QVERIFY(MessageTexts(p->dialogs).isEmpty());
            QVERIFY(!title->hasFocus());
            systemClick(f.CmdOK);
            QVERIFY(!f.isVisible());
            QCOMPARE(Stored(key), entered);
            return;
        }
        QCOMPARE(MessageTexts(p->dialogs), QStringList{told});
        QVERIFY(title->hasFocus());
        QCOMPARE(title->lineEdit()->selectedText(), entered);
        // Closed with the mouse: one box for the click.
        systemClick(f.CmdOK);
        QCOMPARE(MessageTexts(p->dialogs), (QStringList{told, told}));
        QVERIFY(f.isVisible());
        QVERIFY(title->hasFocus());
        QCOMPARE(title->lineEdit()->selectedText(), entered);
        // Turned to another page and closed with Esc: the title's page comes back.
        f.SSTab->setCurrentIndex(0);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(MessageTexts(p->dialogs), (QStringList{told, told, told}));
        QVERIFY(f.isVisible());
        QCOMPARE(f.SSTab->currentIndex(), 4);
        QVERIFY(title->hasFocus());
        QCOMPARE(title->lineEdit()->selectedText(), entered);
        // A database button closes the dialog first: refused so, its command does not run.
        int compactions = 0;
        Services().CompactDB = [&] {
            ++compactions;
            return false;
        };
        f.CmdDatabase[0]->click();
        QTest::qWait(50);
        QCOMPARE(compactions, 0);
        QCOMPARE(MessageTexts(p->dialogs), (QStringList{told, told, told, told}));
        QVERIFY(f.isVisible());
        const auto after = p->configRows();
        for (const QString &k : after.keys() + before.keys())
            QCOMPARE(after.value(k), before.value(k));
        QCOMPARE(Options().*ReportTitles()[size_t(box)].custom, before.value(key));
        // Typed over, the dialog closes and writes it.
        PersonTypes(title, QStringLiteral("盘点"));
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(Stored(key), QStringLiteral("盘点"));
    }

    void titleTypedAtAPace_data()
    {
        QTest::addColumn<int>("box"); // CmbTitle(i): 0 stock-in, 1 stock-out, 2 stock, 3 scrap
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gapMs"); // -1: pasted
        QTest::addColumn<bool>("refused");
        const char *boxes[] = {"入库", "出库", "库存", "报损"};
        const char *digits[] = {"20261218", "13812345678", "6948926797540", "20261218001"};
        for (int box = 0; box < 4; ++box) {
            for (const TextPace &pace : TextPaces)
                QTest::addRow("%s, %s alone, %s", boxes[box], digits[box], pace.name)
                    << box << QString::fromLatin1(digits[box]) << pace.gapMs << pace.scan;
            QTest::addRow("%s, %s pasted", boxes[box], digits[box]) << box << QString::fromLatin1(digits[box]) << -1 << false;
        }
        // Words around the digits: a title when a person typed them, a scan when a scanner did.
        for (const TextPace &pace : TextPaces)
            QTest::addRow("出库, words and a mobile number, %s", pace.name)
                << 1 << QStringLiteral("检验科 13812345678") << pace.gapMs << pace.scan;
        for (const TextPace &pace : TextPaces)
            QTest::addRow("库存, words and a barcode, %s", pace.name)
                << 2 << QStringLiteral("库存6948926797540") << pace.gapMs << pace.scan;
    }

    // A title of digits is the person's when typed at a person's pace or pasted: left by Tab
    // without a box, written at 关闭 and shown again when the options open next. Typed at a
    // scanner's pace it is refused on leaving and again at 关闭, and no title is written.
    void titleTypedAtAPace()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, gapMs);
        QFETCH(bool, refused);
        const char *keys[] = {"CustomTitleIn", "CustomTitleOut", "CustomTitleInv", "CustomTitleScrap"};
        const QString key = QLatin1String(keys[box]);
        const QStringList before = StoredTitles();
        FrmOptions f;
        showAtThePrintTab(f);
        QComboBox *title = f.CmbTitle[box];
        clickIntoTitle(title);
        EnterAtPace(title, text, gapMs);
        QCOMPARE(title->currentText(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        systemClick(f.CmdOK);
        if (refused) {
            QString digits = text;
            digits.remove(QStringLiteral("检验科 ")).remove(QStringLiteral("库存"));
            QCOMPARE(MessageTexts(p->dialogs), (QStringList{TitleScanWords(box, digits), TitleScanWords(box, digits)}));
            QVERIFY(f.isVisible());
            QVERIFY(title->hasFocus());
            QCOMPARE(title->lineEdit()->selectedText(), text);
            QCOMPARE(StoredTitles(), before);
            return;
        }
        QVERIFY(MessageTexts(p->dialogs).isEmpty());
        QVERIFY(!f.isVisible());
        QCOMPARE(Stored(key), text);
        ResetOptions();
        QVERIFY(LoadSettings());
        FrmOptions again;
        QCOMPARE(again.CmbTitle[box]->currentText(), text);
    }

    // Two titles hold a scan each: the first was left by a click on 恢复默认 (a button's click runs
    // no check), the second is left by clicks and Tabs. Each move brings one box and the focus back
    // into the title being left; closing is refused in the first title's words, and from there each
    // move is refused in its words. Nothing is written until the scans are typed away.
    void twoRefusedTitles()
    {
        const QStringList before = StoredTitles();
        FrmOptions f;
        showAtThePrintTab(f);
        QComboBox *in = f.CmbTitle[0];
        QComboBox *out = f.CmbTitle[1];
        const QString scan = QStringLiteral("6948926797540");
        const auto scanInto = [&](QComboBox *title) {
            return withRealBoxes(&f, [&] {
                clickIntoTitle(title);
                TypeAsScanner(scan);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        };
        QCOMPARE(scanInto(in), QStringList{TitleScanWords(0)});
        QVERIFY(in->hasFocus());
        QCOMPARE(withRealBoxes(&f, [&] { systemClick(f.CmdDefault); }),
                 QStringList{GetText(2933) + GetText(2917) + QStringLiteral("30") + GetText(2924)});
        QCOMPARE(scanInto(out), QStringList{TitleScanWords(1)});
        QVERIFY(out->hasFocus());

        const auto move = [&](const QString &how, QComboBox *to) {
            return withRealBoxes(&f, [&] {
                if (how == QLatin1String("click"))
                    systemClick(to->lineEdit());
                else
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                    how == QLatin1String("Tab") ? Qt::NoModifier : Qt::ShiftModifier);
            });
        };
        const QStringList moves{QStringLiteral("click"), QStringLiteral("Tab"), QStringLiteral("click"),
                                QStringLiteral("Shift+Tab")};
        for (const QString &how : moves) {
            QCOMPARE(move(how, in), QStringList{TitleScanWords(1)});
            QVERIFY2(out->hasFocus(), qPrintable(how));
            QCOMPARE(out->lineEdit()->selectedText(), scan);
        }
        QCOMPARE(withRealBoxes(&f, [&] { systemClick(f.CmdOK); }), QStringList{TitleScanWords(0)});
        QVERIFY(f.isVisible());
        QVERIFY(in->hasFocus());
        for (const QString &how : moves) {
            QCOMPARE(move(how, out), QStringList{TitleScanWords(0)});
            QVERIFY2(in->hasFocus(), qPrintable(how));
        }
        QCOMPARE(StoredTitles(), before);

        // Typed away, each title lets the focus go and the options close.
        QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier);
        TypeAsPerson(QStringLiteral("入库单"));
        QCOMPARE(move(QStringLiteral("click"), out), QStringList());
        QVERIFY(out->hasFocus());
        QTest::keyClick(out, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(out, Qt::Key_Delete);
        QCOMPARE(withRealBoxes(&f, [&] { QTest::keyClick(&f, Qt::Key_Escape); }), QStringList());
        QVERIFY(!f.isVisible());
        QCOMPARE(Stored(QStringLiteral("CustomTitleIn")), QStringLiteral("入库单"));
        QCOMPARE(Stored(QStringLiteral("CustomTitleOut")), QString());
    }

    // A title holding a refused scan: a click on its own ▼ is no leaving and brings no second box;
    // a click on another title's ▼ leaves it, one box, the focus back with the scan selected.
    void arrowOfARefusedTitle()
    {
        const QStringList before = StoredTitles();
        FrmOptions f;
        showAtThePrintTab(f);
        QComboBox *title = f.CmbTitle[2];
        const QString scan = QStringLiteral("6948926797540");
        QCOMPARE(withRealBoxes(&f, [&] {
                     clickIntoTitle(title);
                     TypeAsScanner(scan);
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                 }),
                 QStringList{TitleScanWords(2)});
        QVERIFY(title->hasFocus());
        QCOMPARE(withRealBoxes(&f, [&] {
                     ClickArrow(title);
                     QTest::qWait(100);
                 }),
                 QStringList());
        QVERIFY(title->hasFocus());
        QCOMPARE(title->lineEdit()->selectedText(), scan);
        QCOMPARE(withRealBoxes(&f, [&] {
                     ClickArrow(f.CmbTitle[3]);
                     QTest::qWait(100);
                 }),
                 QStringList{TitleScanWords(2)});
        QVERIFY(title->hasFocus());
        QCOMPARE(title->lineEdit()->selectedText(), scan);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(StoredTitles(), before);
    }

    // A title stored as digits alone (an older settings file) stays as it is when the dialog closes.
    void storedTitleOfDigitsCloses()
    {
        SaveOption(&OptionsRecord::CustomTitleInv, QStringLiteral("CustomTitleInv"), QStringLiteral("6948926797540"));
        FrmOptions f;
        f.reject();
        QVERIFY(MessageTexts(p->dialogs).isEmpty());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(Stored(QStringLiteral("CustomTitleInv")), QStringLiteral("6948926797540"));
    }

    void closingDayOpensAsStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("day");
        QTest::newRow("a day") << "1.5" << 1 << "5";
        QTest::newRow("the 25th") << "0" << 0 << "28";
        QTest::newRow("last day") << "2" << 2 << "28";
        QTest::newRow("unknown") << "7" << 2 << "28";
        QTest::newRow("text") << "abc" << 2 << "28";
    }
    void closingDayOpensAsStored()
    {
        QFETCH(QString, stored);
        QFETCH(int, option);
        QFETCH(QString, day);
        Options().FinancialDay = stored;
        FrmOptions f;
        QVERIFY(f.OptDay[option]->isChecked());
        QCOMPARE(f.CmbDay->currentText(), day);
    }

    void closingDayPicks()
    {
        Options().FinancialDay = QStringLiteral("0");
        FrmOptions f;
        // A pick while the 25th is chosen stores nothing; choosing "monthly" then takes that day.
        f.CmbDay->setCurrentIndex(f.CmbDay->findText(QStringLiteral("12")));
        emit f.CmbDay->activated(f.CmbDay->currentIndex());
        QCOMPARE(Options().FinancialDay, QStringLiteral("0"));
        f.OptDay[1]->click();
        QCOMPARE(Stored(QStringLiteral("FinancialDay")), QStringLiteral("1.12"));
        f.CmbDay->setCurrentIndex(f.CmbDay->findText(QStringLiteral("3")));
        emit f.CmbDay->activated(f.CmbDay->currentIndex());
        QCOMPARE(Stored(QStringLiteral("FinancialDay")), QStringLiteral("1.3"));

        // A stored "monthly" without a day: the option asks for one and stores nothing.
        Options().FinancialDay = QStringLiteral("1.");
        SaveSetting(QStringLiteral("FinancialDay"), QStringLiteral("1."));
        FrmOptions g;
        g.OptDay[1]->click();
        QCOMPARE(MessageTexts(p->dialogs), QStringList{GetText(2930)});
        QCOMPARE(Stored(QStringLiteral("FinancialDay")), QStringLiteral("1."));
    }

    void closingDayListKeepsItsDayAgainstAScan_data()
    {
        QTest::addColumn<bool>("open");     // the list's ▼ clicked first
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("scanner");  // the keys a few ms apart, else a person's 200 ms
        QTest::addColumn<int>("pauseAfter"); // a scanner's 400 ms wait after this many digits; 0: none
        QTest::addColumn<QString>("stored");
        QTest::newRow("list open, a scan") << true << "6901234567892" << true << 0 << "1.28";
        QTest::newRow("list closed, a scan") << false << "6901234567892" << true << 0 << "1.28";
        QTest::newRow("list open, an EAN-8 pausing after its fourth digit") << true << "69012345" << true << 4 << "1.28";
        QTest::newRow("list closed, an EAN-8 pausing after its fourth digit") << false << "69012345" << true << 4 << "1.28";
        QTest::newRow("list open, 6 typed, Enter") << true << "6" << false << 0 << "1.6";
        QTest::newRow("list closed, 6 typed") << false << "6" << false << 0 << "1.6";
    }
    // The day list at 28: a scan typed into it, open or closed, changes no day and stores nothing,
    // also when the scanner waits once on the way (its longest gap is no typing); a day typed by
    // hand is still found and stored at once, as a pick with the mouse is.
    void closingDayListKeepsItsDayAgainstAScan()
    {
        QFETCH(bool, open);
        QFETCH(QString, keys);
        QFETCH(bool, scanner);
        QFETCH(int, pauseAfter);
        QFETCH(QString, stored);
        Options().FinancialDay = QStringLiteral("1.28");
        SaveSetting(QStringLiteral("FinancialDay"), QStringLiteral("1.28"));
        FrmOptions f;
        showAtTheDayList(f);
        QTRY_VERIFY(f.CmbDay->hasFocus());
        if (open)
            OpenListByArrow(f.CmbDay);
        const auto target = [] { return ListKeyTarget(); };
        if (scanner) {
            for (int i = 0; i < keys.size(); ++i) {
                if (pauseAfter && i == pauseAfter)
                    QTest::qWait(400);
                QTest::keyPress(target(), keys.at(i).toLatin1(), {}, pauseAfter ? 3 : 3 + i % 6);
                QTest::keyRelease(target(), keys.at(i).toLatin1(), {}, 0);
            }
            QTest::keyClick(target(), Qt::Key_Return, {}, 5);
            QTest::qWait(600);
        } else {
            QTest::keyClicks(target(), keys, {}, 200);
            QTest::qWait(150);
        }
        if (QApplication::activePopupWidget())
            QTest::keyClick(target(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(Stored(QStringLiteral("FinancialDay")), stored);
        QCOMPARE(f.CmbDay->currentText(), stored.mid(2));
    }

    // The closed day list at 28: a scan's first two digits come, the program pauses longer than
    // digits are held, the rest follow at a scanner's pace. The two digits reached the list's search
    // and picked a day before the scan was known; the day goes back to 28, announced as the pick,
    // and 28 is what stays stored.
    void closingDayListTakesBackAScanThatPaused()
    {
        Options().FinancialDay = QStringLiteral("1.28");
        SaveSetting(QStringLiteral("FinancialDay"), QStringLiteral("1.28"));
        FrmOptions f;
        showAtTheDayList(f);
        QTRY_VERIFY(f.CmbDay->hasFocus());
        QSignalSpy picks(f.CmbDay, &QComboBox::activated);
        const QString scan = QStringLiteral("1234567890128");
        QTest::keyClick(f.CmbDay, scan.at(0).toLatin1(), {}, 3);
        QTest::keyClick(f.CmbDay, scan.at(1).toLatin1(), {}, 3);
        QTest::qWait(150);
        QCOMPARE(f.CmbDay->currentText(), QStringLiteral("12")); // the search had them, as a pick
        QCOMPARE(Stored(QStringLiteral("FinancialDay")), QStringLiteral("1.12"));
        for (int i = 2; i < scan.size(); ++i)
            QTest::keyClick(f.CmbDay, scan.at(i).toLatin1(), {}, 3);
        QTest::keyClick(f.CmbDay, Qt::Key_Return, {}, 3);
        QTest::qWait(100);
        QCOMPARE(f.CmbDay->currentText(), QStringLiteral("28"));
        QVERIFY(!picks.isEmpty());
        QCOMPARE(f.CmbDay->itemText(picks.last().at(0).toInt()), QStringLiteral("28"));
        QCOMPARE(Stored(QStringLiteral("FinancialDay")), QStringLiteral("1.28"));
        QCOMPARE(Options().FinancialDay, QStringLiteral("1.28"));
    }

    void outOfRangeChoicesSelectNone()
    {
        Options().QueryDefaultDate = 9;
        Options().BarCodeKind = QStringLiteral("-1");
        FrmOptions f;
        for (QRadioButton *b : f.OptRQ)
            QVERIFY(!b->isChecked());
        QVERIFY(!f.OptBarCode[0]->isChecked() && !f.OptBarCode[1]->isChecked());
    }

    void dayCounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("stored");
        QTest::newRow("half to even below") << "2.5" << 0 << 2;
        QTest::newRow("half to even above") << "3.5" << 0 << 4;
        QTest::newRow("whole") << "45" << 0 << 45;
        QTest::newRow("zero") << "0" << 0 << 0;
        QTest::newRow("negative") << "-1" << 2921 << -1;
        QTest::newRow("empty") << "" << 2922 << -1;
        QTest::newRow("not a number") << "abc" << 2922 << -1;
        QTest::newRow("beyond 32 bits") << "2147483648" << 2922 << -1;
        QTest::newRow("far beyond") << QString(400, QLatin1Char('9')) << 2922 << -1;
        QTest::newRow("exponent") << "1e3" << 2922 << -1;
    }
    void dayCounts()
    {
        QFETCH(QString, typed);
        QFETCH(int, refusal);
        QFETCH(int, stored);
        QCOMPARE(DayCountRefusal(typed), refusal);
        for (const bool expiring : {true, false}) {
            p->dialogs.calls.clear();
            FrmOptions f;
            QLineEdit *box = expiring ? f.TxtDays2Exp : f.TxtExpMinDays;
            QPushButton *set = expiring ? f.CmdSet : f.CmdExp;
            const QString key = expiring ? QStringLiteral("Days2Exp") : QStringLiteral("ExpMinDays");
            const QString old = Stored(key);
            box->setText(typed);
            Leave(box);
            if (refusal) {
                QCOMPARE(MessageTexts(p->dialogs), QStringList{GetText(refusal)});
                QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 192));
                // Its button sets nothing either; Esc closes and the count keeps its old value.
                set->click();
                QTest::keyClick(&f, Qt::Key_Escape);
                QCOMPARE(Stored(key), old);
                QCOMPARE(MessageTexts(p->dialogs).size(), 1);
                continue;
            }
            QVERIFY(MessageTexts(p->dialogs).isEmpty());
            set->click();
            QCOMPARE(Stored(key), QString::number(stored));
            QCOMPARE(expiring ? Options().Days2Exp : Options().ExpMinDays, stored);
            // The message shows the text as typed.
            QCOMPARE(MessageTexts(p->dialogs), QStringList{GetText(2933) + GetText(expiring ? 2917 : 2931) + typed
                                             + GetText(expiring ? 2924 : 2932)});
        }
    }

    void restoreDefaultsSetsTheNineItemsOnly()
    {
        const QMap<QString, QString> changed{
            {QStringLiteral("Days2Exp"), QStringLiteral("12")},
            {QStringLiteral("AutoBackUp"), QStringLiteral("False")},
            {QStringLiteral("AutoIntoProductOut"), QStringLiteral("True")},
            {QStringLiteral("ProtectByPSW"), QStringLiteral("False")},
            {QStringLiteral("DonotShowOutPrice"), QStringLiteral("False")},
            {QStringLiteral("QueryDefaultDate"), QStringLiteral("4")},
            {QStringLiteral("TipWhenLogin"), QStringLiteral("False")},
            {QStringLiteral("FinancialDay"), QStringLiteral("1.9")},
            {QStringLiteral("TitleDefaultIn"), QStringLiteral("False")},
            {QStringLiteral("TitleDefaultInv"), QStringLiteral("False")},
            {QStringLiteral("ExpMinDays"), QStringLiteral("90")},
            {QStringLiteral("AutoGetSupplier"), QStringLiteral("False")},
            {QStringLiteral("BarCodeKind"), QStringLiteral("0")},
            {QStringLiteral("PrintRowNumber"), QStringLiteral("False")},
            {QStringLiteral("AutoBacKupDBPath"), QStringLiteral("/srv/copies")},
            {QStringLiteral("CustomTitleIn"), QStringLiteral("入库单")},
        };
        for (auto it = changed.begin(); it != changed.end(); ++it)
            SaveSetting(it.key(), it.value());
        ResetOptions();
        QVERIFY(LoadSettings());
        FrmOptions f;
        f.CmdDefault->click();
        QCOMPARE(MessageTexts(p->dialogs), QStringList{GetText(2933) + GetText(2917) + QStringLiteral("30") + GetText(2924)});
        f.accept();
        QMap<QString, QString> expected = changed;
        expected[QStringLiteral("Days2Exp")] = QStringLiteral("30");
        expected[QStringLiteral("AutoBackUp")] = QStringLiteral("True");
        expected[QStringLiteral("AutoIntoProductOut")] = QStringLiteral("False");
        expected[QStringLiteral("ProtectByPSW")] = QStringLiteral("True");
        expected[QStringLiteral("DonotShowOutPrice")] = QStringLiteral("True");
        expected[QStringLiteral("QueryDefaultDate")] = QStringLiteral("0");
        expected[QStringLiteral("TipWhenLogin")] = QStringLiteral("True");
        expected[QStringLiteral("FinancialDay")] = QStringLiteral("2");
        expected[QStringLiteral("TitleDefaultIn")] = QStringLiteral("True");
        expected[QStringLiteral("TitleDefaultInv")] = QStringLiteral("True");
        const auto rows = p->configRows();
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(rows.value(it.key()), it.value());
    }

    void schemeChangeRecaptionsTheMainWindowAtOnce()
    {
        FrmMain main;
        FrmOptions f;
        f.OptBarCode[0]->click();
        QCOMPARE(main.menuItem(QStringLiteral("MNU_DO_PrintBarCode"))->text(), GetText(3812));
        QCOMPARE(main.toolButton(QStringLiteral("PrintBarCode"))->text(), GetText(3381));
        f.OptBarCode[1]->click();
        QCOMPARE(main.menuItem(QStringLiteral("MNU_DO_PrintBarCode"))->text(), GetText(3813));
        QCOMPARE(main.toolButton(QStringLiteral("PrintBarCode"))->text(), GetText(3382));
    }

    void databaseButtonsNeedTheirRight_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("held") << true;
        QTest::newRow("missing") << false;
    }
    void databaseButtonsNeedTheirRight()
    {
        QFETCH(bool, held);
        CurrentUser().LoggedIn = true;
        CurrentUser().UserName = QStringLiteral("张三");
        CurrentUser().UserRight = (held ? QStringLiteral("1") : QStringLiteral("0")) + QString(34, QLatin1Char('1'));
        ApplyRights();
        int compactions = 0;
        Services().CompactDB = [&] {
            ++compactions;
            return false;
        };
        FrmOptions f;
        f.CmbTitle[0]->setEditText(QStringLiteral("入库"));
        f.CmdDatabase[0]->click();
        // The dialog has closed, with its titles written, before the command runs.
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(Stored(QStringLiteral("CustomTitleIn")), QStringLiteral("入库"));
        QCOMPARE(compactions, 0);
        QTRY_COMPARE(compactions + MessageTexts(p->dialogs).size(), 1);
        QCOMPARE(compactions, held ? 1 : 0);
        QCOMPARE(MessageTexts(p->dialogs).size(), held ? 0 : 1);
        if (!held)
            QVERIFY(MessageTexts(p->dialogs).first().contains(QStringLiteral("张三")));
        ResetCurrentUser();
        ResetRights();
    }

    void backupFolderOnTheSystemDrive()
    {
        const QString folder = p->path(QStringLiteral("Copies"));
        QDir().mkpath(folder);
        if (!OnSystemFileSystem(folder))
            QSKIP("the temporary folder is not on the system's file system");
        Options().AutoBacKupDBPath = QStringLiteral("/srv/old");
        FrmOptions f;
        // Yes keeps the previous folder.
        p->dialogs.answerPath(folder);
        p->dialogs.answer(platform::Answer::Yes);
        f.CmdGetDir->click();
        QCOMPARE(f.TxtDir->text(), QStringLiteral("/srv/old"));
        QCOMPARE(Options().AutoBacKupDBPath, QStringLiteral("/srv/old"));
        // No takes the chosen folder.
        p->dialogs.answerPath(folder);
        p->dialogs.answer(platform::Answer::No);
        f.CmdGetDir->click();
        QCOMPARE(f.TxtDir->text(), folder);
        QCOMPARE(Stored(QStringLiteral("AutoBacKupDBPath")), folder);
        QCOMPARE(MessageTexts(p->dialogs).size(), 2);
        QVERIFY(MessageTexts(p->dialogs).first().startsWith(GetText(2934)));
        // The data folder is refused and the browser opens again; cancelled, nothing changes.
        p->dialogs.answerPath(QFileInfo(AppState().DatabasePath).absolutePath() + QLatin1Char('/'));
        f.CmdGetDir->click();
        QCOMPARE(MessageTexts(p->dialogs).last(), GetText(5130));
        QCOMPARE(Stored(QStringLiteral("AutoBacKupDBPath")), folder);
    }
};

QTEST_MAIN(TestFrmOptions)
#include "tst_frm_options.moc"
