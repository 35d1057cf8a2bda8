// The fridge log dialog offscreen: the fridge panel's modes, the pick, the day panel's keys and save,
// the year lists.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/rights.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "fridge/fridge_log.h"
#include "fridge/ui/frm_set_fridge.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "tests/support/fixture.h"
#include "tests/support/main_window_support.h"
#include "tests/support/paced_keys.h"
#include "tests/support/real_boxes.h"
#include "tests/support/system_click.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

QString reading(int id, int fridgeId, int userId, const QString &date, const QString &t1, const QString &h1 = "NULL")
{
    return QStringLiteral("INSERT INTO TB_FRIDGE_TEMPERATURE (TemperatureID, FridgeID, UserID, EnterDate, "
                          "TemperatureUnit, T1, HumidityUnit, H1) VALUES (%1, %2, %3, '%4 00:00:00', '℃', '%5', "
                          "'RH%', %6)")
        .arg(id)
        .arg(fridgeId)
        .arg(userId)
        .arg(date, t1, h1);
}

// A click on a data row of a list grid (row 1 is the first data row).
void clickRow(platform::ListGrid *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QVariantList rowOf(const QString &sql) { return StockConnection().query(sql).rows.value(0); }

} // namespace

class TestFrmSetFridge : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fridgePanelModes();
    void dayPanelKeysAndSave();
    void deleteOnlyWithoutReadings();
    void yearLists();
    void exportNamesTheFileAfterTheLabel();
    void commandOpensOverWorkingWindow();
    void failedSaveKeepsTheCaretAtTheLabelsEnd_data();
    void failedSaveKeepsTheCaretAtTheLabelsEnd();
    void scanInTheLabelIsRefusedAndSelected_data();
    void scanInTheLabelIsRefusedAndSelected();
    void scanInAReadingIsRefusedAndSelected();
    void scanAfterATimeOrReadingIsRefused_data();
    void scanAfterATimeOrReadingIsRefused();
    void entryTypedAtEachPace_data();
    void entryTypedAtEachPace();

private:
    std::unique_ptr<TempProgram> m_program;
    std::unique_ptr<FrmSetFridge> open();
};

void TestFrmSetFridge::init()
{
    m_program = std::make_unique<TempProgram>();
    m_program->makeRealTexts();
    m_program->makeStockOfVersion(
        QStringLiteral("80"),
        {QStringLiteral("INSERT INTO TB_USER (UserID, UserName) VALUES (1, '张三')"),
         QStringLiteral("INSERT INTO TB_FRIDGE VALUES (1, '试剂冰箱')"),
         QStringLiteral("INSERT INTO TB_FRIDGE VALUES (2, '低温冰箱')"),
         reading(1, 1, 1, "2025-03-01", "8:00|4", "'8:10|45'"), reading(2, 1, 9, "2025-03-02", "8:00|5"),
         reading(3, 2, 1, "2024-07-01", "8:00|-18")});
    AppState().StartDate = QDate(2025, 3, 1);
    platform::setFixedNow(QDateTime(QDate(2025, 3, 1), QTime(9, 5)));
    CurrentUser().UserID = 3;
    CurrentUser().UserName = QStringLiteral("李四");
}

void TestFrmSetFridge::cleanup()
{
    platform::setFixedNow({});
    m_program.reset();
}

std::unique_ptr<FrmSetFridge> TestFrmSetFridge::open()
{
    auto w = std::make_unique<FrmSetFridge>();
    w->show();
    QApplication::setActiveWindow(w.get());
    return w;
}

void TestFrmSetFridge::failedSaveKeepsTheCaretAtTheLabelsEnd_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("databaseFails");
    QTest::newRow("label too long") << QString(fridge::FridgeLabelWidth() + 1, QLatin1Char('x')) << false;
    QTest::newRow("database error") << QStringLiteral("Fridge 3") << true;
}

// After the failed save's box the label box has the focus with the caret after its last
// character, nothing selected.
void TestFrmSetFridge::failedSaveKeepsTheCaretAtTheLabelsEnd()
{
    QFETCH(QString, label);
    QFETCH(bool, databaseFails);
    auto w = open();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    if (databaseFails)
        StockConnection().executeNative(QStringLiteral("CREATE TRIGGER no_fridge BEFORE INSERT ON TB_FRIDGE BEGIN "
                                                       "SELECT RAISE(ABORT, 'injected failure'); END"));
    QLineEdit *box = w->CmbField(1);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, label);
    const QStringList boxes = withRealBoxes(w.get(), [&w] { systemClick(w->CmdSet(1)); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(w->GridShow()->Rows(), 3);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->text(), label);
    QVERIFY2(!box->hasSelectedText(), qPrintable(box->selectedText()));
    QCOMPARE(box->cursorPosition(), label.size());
}

void TestFrmSetFridge::scanInTheLabelIsRefusedAndSelected_data()
{
    QTest::addColumn<int>("row"); // the fridge picked; 0: add mode
    QTest::addColumn<QString>("told");
    const QString told = QStringLiteral("冰箱标识中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。");
    QTest::newRow("new fridge") << 0 << told;
    QTest::newRow("after a fridge's label") << 1 << told;
}

// A scan into the label and Alt+S: refused in words, nothing written, the label's text selected.
void TestFrmSetFridge::scanInTheLabelIsRefusedAndSelected()
{
    QFETCH(int, row);
    QFETCH(QString, told);
    auto w = open();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    if (row)
        clickRow(w->GridShow(), row);
    QLineEdit *box = w->CmbField(1);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QTest::keyClicks(box, QStringLiteral("6942447769772"), {}, 3);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(MessageTexts(m_program->dialogs), QStringList{told});
    QCOMPARE(rowOf(QStringLiteral("SELECT count(*) || group_concat(FridgeName, '|') FROM TB_FRIDGE")).value(0).toString(),
             QStringLiteral("2试剂冰箱|低温冰箱"));
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), box->text());

    // A label stored as digits is renamed to itself and saved like any other.
    StockConnection().execute(QStringLiteral("UPDATE TB_FRIDGE SET FridgeName = '6942447769772' WHERE FridgeID = 2"));
    w->RefreshShow();
    clickRow(w->GridShow(), 2);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(m_program->dialogs.messages().size(), 1);
    QVERIFY(w->AddMode());
}

// A scan into a reading box (the time typed before it) and Alt+V: the reading's box says why, is
// selected, and the day keeps what it held. A reading stored so already saves unchanged.
void TestFrmSetFridge::scanInAReadingIsRefusedAndSelected()
{
    auto w = open();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    clickRow(w->GridShow(), 1);
    QLineEdit *time = w->CmbField(4), *temperature = w->CmbField(5);
    QTest::mouseClick(time, Qt::LeftButton);
    QTest::keyClicks(time, QStringLiteral("15.30"));
    QTest::keyClick(time, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), temperature);
    QTest::keyClicks(temperature, QStringLiteral("6942447769772"), {}, 3);
    QTest::keyClick(temperature, Qt::Key_Return);
    QTest::keyClick(w.get(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(MessageTexts(m_program->dialogs),
             QStringList{QStringLiteral("第2行的温度中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。")});
    QVERIFY(temperature->hasFocus());
    QCOMPARE(temperature->selectedText(), QStringLiteral("6942447769772"));
    const QString day = QStringLiteral("SELECT T1 || '/' || ifnull(T2, '-') FROM TB_FRIDGE_TEMPERATURE WHERE TemperatureID = 1");
    QCOMPARE(rowOf(day).value(0).toString(), QStringLiteral("8:00|4/-"));

    // Typed over, the reading is kept as typed.
    QTest::keyClicks(temperature, QStringLiteral("5"));
    QTest::keyClick(w.get(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(3516));
    QCOMPARE(rowOf(day).value(0).toString(), QStringLiteral("8:10|4/15:30|5"));

    // An older day that holds a scan as a reading is saved again as it stands.
    StockConnection().execute(QStringLiteral("UPDATE TB_FRIDGE_TEMPERATURE SET T2 = '15:30|6942447769772' WHERE TemperatureID = 1"));
    w->DTPrq()->setDate(QDate(2025, 3, 2));
    w->DTPrq()->setDate(QDate(2025, 3, 1));
    QCOMPARE(temperature->text(), QStringLiteral("6942447769772"));
    QTest::keyClick(w.get(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(3516));
    QCOMPARE(m_program->dialogs.messages().size(), 3);
}

void TestFrmSetFridge::scanAfterATimeOrReadingIsRefused_data()
{
    QTest::addColumn<int>("box");      // of the day panel
    QTest::addColumn<QString>("held"); // typed before the click at its end
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("told"); // empty: saved as typed
    QTest::addColumn<QString>("stored");
    const QString within = QStringLiteral("中的 6901234567892 是扫描枪输入的，请检查是否误扫了条码。");
    const QString day = QStringLiteral("℃|8:00|4|RH%|8:10|45");
    QTest::newRow("reading, scan") << 3 << "5.1" << "6901234567892" << "第1行的温度" + within << day;
    QTest::newRow("time, scan") << 2 << "23:30" << "6901234567892" << "第1行的时间" + within << day;
    QTest::newRow("humidity, scan") << 26 << "45.5" << "6901234567892" << "第1行的湿度" + within << day;
    QTest::newRow("unit, scan") << 0 << "℃" << "6901234567892" << "温度单位" + within << day;
    QTest::newRow("humidity unit, scan") << 38 << "RH%" << "6901234567892" << "湿度单位" + within << day;
    // Seven keys at a scanner's pace after the reading's own digit: eight digits in a row, but only
    // seven of them scanned, so no scan.
    QTest::newRow("reading, seven digits scanned after its own") << 3 << "5.1" << "2345678" << QString()
                                                                 << "℃|8:10|5.12345678|RH%|8:10|45";
    QTest::newRow("reading, eight scanned digits")
        << 3 << "5.1" << "23456789" << QStringLiteral("第1行的温度中的 23456789 是扫描枪输入的，请检查是否误扫了条码。") << day;
    QTest::newRow("reading, a run of seven digits") << 3 << "5.1" << "234567" << QString() << "℃|8:10|5.1234567|RH%|8:10|45";
    QTest::newRow("time, seven digits") << 2 << "8:" << "1234567" << QString() << "℃|8:1234567|4|RH%|8:1234567|45";
}

// A scan after a time, a reading or a unit, then Alt+V: the box says why, is selected, and the day
// keeps what it held. Seven digits at a scanner's pace are a reading as typed; eight are a scan.
void TestFrmSetFridge::scanAfterATimeOrReadingIsRefused()
{
    QFETCH(int, box);
    QFETCH(QString, held);
    QFETCH(QString, digits);
    QFETCH(QString, told);
    QFETCH(QString, stored);
    auto w = open();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    clickRow(w->GridShow(), 1);
    QLineEdit *field = w->CmbField(box);
    field->setText(held);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
    QVERIFY(field->hasFocus());
    QCOMPARE(field->cursorPosition(), held.size());
    QTest::keyClicks(field, digits, {}, 3);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(w.get(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(MessageTexts(m_program->dialogs), QStringList{told.isEmpty() ? GetText(3516) : told});
    const QString day = QStringLiteral("SELECT TemperatureUnit || '|' || T1 || '|' || HumidityUnit || '|' || H1 "
                                       "FROM TB_FRIDGE_TEMPERATURE WHERE TemperatureID = 1");
    QCOMPARE(rowOf(day).value(0).toString(), stored);
    QCOMPARE(rowOf(QStringLiteral("SELECT count(*) FROM TB_FRIDGE_TEMPERATURE")).value(0).toInt(), 3);
    if (!told.isEmpty()) {
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), held + digits);
    }
}

void TestFrmSetFridge::fridgePanelModes()
{
    auto w = open();
    QCOMPARE(w->windowTitle(), GetText(3501));
    QCOMPARE(w->GridShow()->Rows(), 3);
    QCOMPARE(w->GridShow()->ColWidth(0), 0);
    QVERIFY(!w->SSTab()->isEnabled());
    QVERIFY(!w->CmdSet(2)->isEnabled());
    QVERIFY(w->AddMode());
    QCOMPARE(w->FamSet()->title(), GetText(3503));
    QCOMPARE(w->DTPrq()->date(), QDate(2025, 3, 1));
    QVERIFY(w->OptOrderby(0)->isChecked() && w->OptOrderby(2)->isChecked());

    // Pick: the day loads, Delete and the tabs come on, the panel shows edit mode.
    clickRow(w->GridShow(), 1);
    QVERIFY(w->SSTab()->isEnabled());
    QCOMPARE(w->CurrentFridgeID(), 1);
    QCOMPARE(w->CmbField(1)->text(), QStringLiteral("试剂冰箱"));
    QVERIFY(!w->AddMode());
    QVERIFY(w->CmdSet(2)->isEnabled());
    QCOMPARE(w->FamSet()->title(), GetText(3504));
    QCOMPARE(w->CmbField(2)->text(), QStringLiteral("8:10")); // the humidity's time wins
    QCOMPARE(w->CmbField(3)->text(), QStringLiteral("4"));
    QCOMPARE(w->CmbField(26)->text(), QStringLiteral("45"));

    // A day without a row: empty boxes, and after a pick the clock's time unpadded.
    w->DTPrq()->setDate(QDate(2025, 3, 5));
    QCOMPARE(w->CmbField(2)->text(), QString());
    clickRow(w->GridShow(), 2);
    QCOMPARE(w->CmbField(2)->text(), QStringLiteral("9:5"));

    // Any change of the label turns Delete off; Save renames the picked fridge and returns to add mode.
    w->CmbField(1)->setFocus(); // reached without the mouse: the whole label selected
    QTest::keyClick(w->CmbField(1), Qt::Key_End);
    QTest::keyClicks(w->CmbField(1), QStringLiteral("2"));
    QVERIFY(!w->CmdSet(2)->isEnabled());
    w->CmdSet(1)->click();
    QCOMPARE(rowOf(QStringLiteral("SELECT FridgeName FROM TB_FRIDGE WHERE FridgeID = 2")).value(0).toString(),
             QStringLiteral("低温冰箱2"));
    QVERIFY(w->AddMode());
    QVERIFY(!w->SSTab()->isEnabled());
    QCOMPARE(w->CmbField(1)->text(), QString());

    // Empty label refused; a new fridge is added.
    w->CmdSet(1)->click();
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(3502) + GetText(5014));
    w->CmbField(1)->setText(QStringLiteral(" 三号 "));
    w->CmdSet(1)->click();
    QCOMPARE(w->GridShow()->Rows(), 4);
    QCOMPARE(w->GridShow()->TextMatrix(3, 1), QStringLiteral("三号"));

    // New empties the label and leaves add mode; Esc closes at once.
    QTest::keyClicks(w->CmbField(1), QStringLiteral("x"));
    w->CmdSet(0)->click();
    QCOMPARE(w->CmbField(1)->text(), QString());
    QTest::keyClick(w->CmbField(1), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestFrmSetFridge::dayPanelKeysAndSave()
{
    auto w = open();
    clickRow(w->GridShow(), 2); // no readings on the start-up date
    QLineEdit *time = w->CmbField(2);
    QLineEdit *temperature = w->CmbField(3);
    time->clear();
    time->setFocus();
    QTest::keyClicks(time, QStringLiteral("8.30"));
    QCOMPARE(time->text(), QStringLiteral("8:30"));
    QCOMPARE(time->palette().color(QPalette::Base), QColor(255, 255, 192));
    QTest::keyClick(time, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), temperature);
    QCOMPARE(time->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::keyClicks(temperature, QStringLiteral("5.2"));
    QCOMPARE(temperature->text(), QStringLiteral("5.2"));
    QTest::keyClick(temperature, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), w->CmbField(26)); // then row 1's humidity
    QCOMPARE(temperature->palette().color(QPalette::Base), QColor(192, 255, 192));
    w->CmbField(26)->setText(QStringLiteral(" 40 "));
    w->CmbField(4)->setText(QStringLiteral("12:00"));
    w->CmbField(27)->setText(QStringLiteral("50"));

    w->CmdSet(4)->click();
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(3516));
    QVariantList row = rowOf(QStringLiteral("SELECT TemperatureID, FridgeID, UserID, EnterDate, T1, T2, H1, H2 "
                                            "FROM TB_FRIDGE_TEMPERATURE WHERE FridgeID = 2 AND EnterDate = #03-01-2025#"));
    QCOMPARE(row.value(0).toInt(), 4);
    QCOMPARE(row.value(2).toInt(), 3);
    QCOMPARE(row.value(4).toString(), QStringLiteral("8:30|5.2"));
    QVERIFY(row.value(5).isNull());
    QCOMPARE(row.value(6).toString(), QStringLiteral("8:30|40"));
    QCOMPARE(row.value(7).toString(), QStringLiteral("12:00|50"));

    // Another day and back: the saved day loads again.
    w->DTPrq()->setDate(QDate(2025, 3, 2));
    QCOMPARE(time->text(), QString());
    w->DTPrq()->setDate(QDate(2025, 3, 1));
    QCOMPARE(time->text(), QStringLiteral("8:30"));
    QCOMPARE(w->CmbField(5)->text(), QString());

    // A "|" is refused naming its row; focus goes to the box; nothing changes.
    w->CmbField(5)->setText(QStringLiteral("6"));
    w->CmbField(4)->setText(QStringLiteral("12|00"));
    w->CmdSet(4)->click();
    QVERIFY(m_program->dialogs.messages().last().text.contains(QStringLiteral("第2行")));
    QCOMPARE(QApplication::focusWidget(), w->CmbField(4));
    QCOMPARE(rowOf(QStringLiteral("SELECT T2 FROM TB_FRIDGE_TEMPERATURE WHERE TemperatureID = 4")).value(0),
             QVariant());

    // Both units are required.
    w->CmbField(4)->setText(QStringLiteral("12:00"));
    w->CmbField(38)->setText(QStringLiteral(" "));
    w->CmdSet(4)->click();
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(3518) + GetText(5014));
    QCOMPARE(QApplication::focusWidget(), w->CmbField(38));
}

void TestFrmSetFridge::deleteOnlyWithoutReadings()
{
    StockConnection().execute(QStringLiteral("INSERT INTO TB_FRIDGE VALUES (5, '空冰箱')"));
    auto w = open();
    clickRow(w->GridShow(), 1);
    w->CmdSet(2)->click();
    QCOMPARE(m_program->dialogs.messages().size(), 1); // refused without asking
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(3522));
    QCOMPARE(GetScalar(QStringLiteral("SELECT Count(*) FROM TB_FRIDGE")), QStringLiteral("3"));

    clickRow(w->GridShow(), 3);
    m_program->dialogs.answer(platform::Answer::Yes);
    w->CmdSet(2)->click();
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(5005));
    QCOMPARE(m_program->dialogs.messages().last().buttons, platform::Buttons::YesNo);
    QCOMPARE(GetScalar(QStringLiteral("SELECT Count(*) FROM TB_FRIDGE")), QStringLiteral("2"));
    QCOMPARE(w->GridShow()->Rows(), 3);
    QVERIFY(w->AddMode());
}

void TestFrmSetFridge::yearLists()
{
    auto w = open();
    clickRow(w->GridShow(), 1);
    w->SSTab()->setCurrentIndex(1);
    w->CmdSet(5)->click();
    QCOMPARE(m_program->dialogs.messages().last().text, GetText(3505));

    w->CmbYear()->showPopup();
    w->CmbYear()->hidePopup();
    QCOMPARE(w->CmbYear()->count(), 2); // 2024 of fridge 2 too
    QCOMPARE(w->CmbYear()->itemText(0), QStringLiteral("2024"));
    w->CmbYear()->setCurrentIndex(1);
    w->CmdSet(5)->click();
    platform::ListGrid *g = w->GridP();
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(g->Cols(), 16);
    QCOMPARE(g->ColWidth(0), 0);
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2025-03-02"));
    QCOMPARE(g->TextMatrix(1, 1), QString()); // user 9 is gone, the row still lists
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("张三"));
    QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("8:00|4"));
    w->OptOrderby(1)->setChecked(true);
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2025-03-02")); // nothing until queried again
    w->CmdSet(5)->click();
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2025-03-01"));

    w->SSTab()->setCurrentIndex(2);
    w->CmbYearS()->showPopup();
    w->CmbYearS()->hidePopup();
    w->CmbYearS()->setCurrentIndex(1);
    w->CmdSet(6)->click();
    QCOMPARE(w->GridPS()->TextMatrix(2, 4), QStringLiteral("8:10|45"));

    // A pick empties both lists.
    clickRow(w->GridShow(), 2);
    QCOMPARE(w->GridP()->Cols(), 1);
    QCOMPARE(w->GridPS()->Cols(), 1);
}

// The export lands in Report/ under the label as it stands, even one holding "/" and "..".
void TestFrmSetFridge::exportNamesTheFileAfterTheLabel()
{
    auto w = open();
    clickRow(w->GridShow(), 1);
    w->CmdExport()->click(); // nothing listed yet: nothing happens
    QVERIFY(m_program->dialogs.messages().isEmpty());
    w->CmbYear()->showPopup();
    w->CmbYear()->hidePopup();
    w->CmbYear()->setCurrentIndex(1);
    w->CmdSet(5)->click();
    w->CmbField(1)->setText(QStringLiteral("../冰箱/1 "));
    w->CmdExport()->click();

    const QStringList files = QDir(m_program->path(QStringLiteral("Report"))).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files[0].endsWith(GetText(3520) + QStringLiteral("(20250301090500).xls")), qPrintable(files[0]));
    QVERIFY(files[0].contains(QStringLiteral("冰箱")));
    QVERIFY(QDir(m_program->path()).entryList(QDir::Files).isEmpty());
    QFile f(QDir(m_program->path(QStringLiteral("Report"))).filePath(files[0]));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringDecoder gbk("GBK");
    const QString html = gbk(f.readAll());
    QCOMPARE(html.count(QStringLiteral("<TH "), Qt::CaseInsensitive), 15); // the hidden record number left out
    QVERIFY(html.contains(QStringLiteral("2025-03-02"))); // the row of the deleted user
    QVERIFY(html.contains(QStringLiteral("8:00|4")));
    QVERIFY(html.contains(GetText(3507)));
    QCOMPARE(m_program->dialogs.calls.last().kind, QStringLiteral("url"));
}

// Command 42 shows the dialog modally over the open working window, which stays open.
void TestFrmSetFridge::commandOpensOverWorkingWindow()
{
    ResetRights();
    ClearWindowRegistry();
    RegisterWindow(QStringLiteral("FrmQIn"), [](QWidget *) { return new QLabel(QStringLiteral("入库查询")); });
    RegisterWindow(QStringLiteral("FrmSetFridge"), [](QWidget *owner) { return new FrmSetFridge(owner); });
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    DoIt(15);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrmSetFridge *>(QApplication::activeModalWidget());
        seen = dialog && dialog->parentWidget() == &main && main.workingWindow(QStringLiteral("FrmQIn"));
        if (dialog)
            dialog->CmdSet(3)->click();
    });
    DoIt(42);
    QVERIFY(seen);
    QVERIFY(main.workingWindow(QStringLiteral("FrmQIn")));
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    ClearWindowRegistry();
}




void TestFrmSetFridge::entryTypedAtEachPace_data()
{
    QTest::addColumn<int>("box"); // 1: a new fridge's label; else a box of the day panel
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the label, or the reading's column
    QTest::addColumn<QString>("told");   // at a scanner's pace
    QTest::addColumn<int>("gapMs");      // 0: pasted
    QTest::addColumn<bool>("scan");
    const QString reading = QStringLiteral("中的 123456789 是扫描枪输入的，请检查是否误扫了条码。");
    const struct {
        const char *name;
        int box;
        QString typed, stored, told;
    } entries[] = {
        {"label", 1, QStringLiteral("冰箱SN20231205"), QStringLiteral("FridgeName"),
         QStringLiteral("冰箱标识中的 20231205 是扫描枪输入的，请检查是否误扫了条码。")},
        {"temperature", 3, QStringLiteral("4.123456789"), QStringLiteral("T1"), QStringLiteral("第1行的温度") + reading},
        {"humidity", 26, QStringLiteral("45.123456789"), QStringLiteral("H1"), QStringLiteral("第1行的湿度") + reading},
        {"temperature of row 7", 15, QStringLiteral("4.123456789"), QStringLiteral("T7"), QStringLiteral("第7行的温度") + reading},
        {"humidity of row 12", 37, QStringLiteral("45.123456789"), QStringLiteral("H12"), QStringLiteral("第12行的湿度") + reading},
        {"time of row 12", 24, QStringLiteral("20:123456789"), QStringLiteral("T12"), QStringLiteral("第12行的时间") + reading},
    };
    for (const auto &e : entries)
        for (const TextPace &p : TextPacesAndPaste)
            QTest::addRow("%s, %s", e.name, p.name) << e.box << e.typed << e.stored << e.told << p.gapMs << p.scan;
}

// A label or reading with many digits, typed by a person or pasted, is saved as typed and read
// back; the same digits at a scanner's pace are refused at the save in words, the box selected and
// nothing written.
void TestFrmSetFridge::entryTypedAtEachPace()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, told);
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    auto w = open();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    if (box != 1)
        clickRow(w->GridShow(), 1);
    // A slot after the first is saved with its time and reading both filled.
    const int slot = box >= 26 ? box - 25 : box / 2;
    if (box != 1 && slot > 1) {
        if (box % 2 == 0 && box < 26)
            w->CmbField(box + 1)->setText(QStringLiteral("4"));
        else
            w->CmbField(2 * slot)->setText(QStringLiteral("20:00"));
    }
    QLineEdit *field = w->CmbField(box);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EnterAtPace(field, typed, gapMs);
    QCOMPARE(field->text(), typed);
    const QString read = box == 1 ? QStringLiteral("SELECT count(*) FROM TB_FRIDGE WHERE FridgeName = '%1'").arg(typed)
                                  : QStringLiteral("SELECT count(*) FROM TB_FRIDGE_TEMPERATURE WHERE TemperatureID = 1 "
                                                   "AND %1 LIKE '%2'")
                                        .arg(stored, box % 2 == 0 && box < 26 ? typed + QStringLiteral("|%")
                                                                              : QStringLiteral("%|") + typed);
    const QString day = QStringLiteral("SELECT T1 || '/' || H1 FROM TB_FRIDGE_TEMPERATURE WHERE TemperatureID = 1");
    QTest::keyClick(w.get(), box == 1 ? Qt::Key_S : Qt::Key_V, Qt::AltModifier);
    if (!scan) {
        QCOMPARE(rowOf(read).value(0).toInt(), 1);
        QCOMPARE(MessageTexts(m_program->dialogs).size(), box == 1 ? 0 : 1); // the day's save says so
        return;
    }
    QCOMPARE(MessageTexts(m_program->dialogs), QStringList{told});
    QCOMPARE(rowOf(read).value(0).toInt(), 0);
    QCOMPARE(rowOf(QStringLiteral("SELECT count(*) FROM TB_FRIDGE")).value(0).toInt(), 2);
    QCOMPARE(rowOf(day).value(0).toString(), QStringLiteral("8:00|4/8:10|45"));
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), typed);
}

QTEST_MAIN(TestFrmSetFridge)
#include "tst_frm_set_fridge.moc"
