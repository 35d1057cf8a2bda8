// The purchase combinations window offscreen: load, the two search boxes, adding and removing
// items, the factor prompt, picking, saving, New and deleting a combination.
#include "catalogue/master_data.h"
#include "core/common.h"
#include "core/settings.h"
#include "core/texts.h"
#include "platform/list_grid.h"
#include "platform/scan_pace.h"
#include "purchasing/purchase_groups.h"
#include "purchasing/ui/frm_set_group.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/grid_support.h"
#include "tests/support/paced_keys.h"
#include "tests/support/real_boxes.h"
#include "tests/support/system_click.h"
#include "tests/support/stock_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QInputDialog>
#include <QScopedValueRollback>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

using namespace purchasing;

namespace {

void clickRow(platform::ListGrid *grid, int row) { clickCell(grid, row, 1); }

struct Setup {
    StockFixture f;
    std::unique_ptr<FrmSetGroup> w;
    Setup()
    {
        Options().ShowDiscontinued = 1;
        platform::ForgetScans();
        w = std::make_unique<FrmSetGroup>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
};

} // namespace

class TestFrmSetGroup : public QObject {
    Q_OBJECT
private slots:
    void searchBoxes();
    void buildSaveAndDelete();
    void scannedFactorIsRefusedInWords_data();
    void scannedFactorIsRefusedInWords();
    void factorAtTheBoundaries_data();
    void factorAtTheBoundaries();
    void failedSaveKeepsTheCaretAtTheNamesEnd_data();
    void failedSaveKeepsTheCaretAtTheNamesEnd();
    void scanAfterANameIsRefusedAndAStoredNameSaves();
    void digitsInANameByTheirPace_data();
    void digitsInANameByTheirPace();
};

void TestFrmSetGroup::searchBoxes()
{
    Setup s;
    // Loaded under the stored option: every reagent but the discontinued one.
    QVERIFY(s.w->OptShow(1)->isChecked());
    QCOMPARE(s.w->GridProduct()->Rows(), 3);
    QCOMPARE(s.w->GridProduct()->ColWidth(GroupFactorCol), 0);
    s.w->OptShow(0)->click();
    QCOMPARE(s.w->GridProduct()->Rows(), 4);
    QCOMPARE(s.f.configRows().value(QStringLiteral("ShowDiscontinued")), QStringLiteral("0"));

    // A category pick empties the name box; typing a name empties the category box and keeps
    // the typed text.
    s.w->CmbQ()->setEditText(QStringLiteral("n"));
    s.w->CmbCategory()->setEditText(QStringLiteral("免疫"));
    QCOMPARE(s.w->CmbQ()->currentText(), QString());
    QCOMPARE(gridColumn(*s.w->GridProduct(), 0).mid(1), QStringList{QStringLiteral("4")});
    s.w->CmbQ()->setEditText(QStringLiteral("zd"));
    QCOMPARE(s.w->CmbCategory()->currentText(), QString());
    QCOMPARE(s.w->CmbQ()->currentText(), QStringLiteral("zd"));
    QCOMPARE(gridColumn(*s.w->GridProduct(), 0).mid(1), QStringList{QStringLiteral("2")});
    QCOMPARE(s.w->GridProduct()->TextMatrix(1, 7), GetText(1564));
    // One blank lists everything and empties its box.
    s.w->CmbCategory()->setEditText(QStringLiteral(" "));
    QCOMPARE(s.w->CmbCategory()->currentText(), QString());
    QCOMPARE(s.w->GridProduct()->Rows(), 4);
    // The name list is read on the first drop-down.
    QCOMPARE(s.w->CmbQ()->count(), 0);
    s.w->CmbQ()->showPopup();
    QCOMPARE(s.w->CmbQ()->count(), 4);
    s.w->CmbQ()->hidePopup();

    // The combination's name box turns pale yellow while it has the focus, white when left.
    QLineEdit *name = s.w->CmbField()->lineEdit();
    QApplication::setActiveWindow(s.w.get());
    QTest::mouseClick(name, Qt::LeftButton);
    QVERIFY(name->hasFocus());
    QCOMPARE(name->palette().color(QPalette::Base), QColor(255, 255, 192));
    QTest::mouseClick(s.w->CmbQ()->lineEdit(), Qt::LeftButton);
    QCOMPARE(name->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestFrmSetGroup::factorAtTheBoundaries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text"); // empty: taken
    QTest::addColumn<float>("stored");
    QTest::newRow("four decimals") << "1.2345" << QString() << 1.2345f;
    QTest::newRow("five decimals") << "1.23456" << QStringLiteral("采购系数不能多于四位小数，请检查是否误扫了条码。") << 1.0f;
    QTest::newRow("9999999, kept so in single precision") << "9999999" << QString() << 9999999.0f;
    QTest::newRow("10000000") << "10000000" << QStringLiteral("采购系数不能大于或等于 10000000，请检查是否误扫了条码。")
                              << 1.0f;
}

// A factor typed into the real prompt, then 保存: four decimals and the largest factor kept are
// stored; a fifth decimal or ten million is refused in words and the factor stays 1.
void TestFrmSetGroup::factorAtTheBoundaries()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(float, stored);
    Setup s;
    s.w->OptShow(0)->click();
    platform::ListGrid *items = s.w->GridGroupItem();
    doubleClickCell(s.w->GridProduct(), 1, 1);
    const QStringList boxes = withRealPrompt(s.w.get(), typed, [&] { doubleClickCell(items, 1, GroupFactorCol); });
    QCOMPARE(boxes, text.isEmpty() ? QStringList() : QStringList{text});
    s.w->CmbField()->lineEdit()->insert(QStringLiteral("常规组合"));
    s.w->CmdSet(1)->click();
    QCOMPARE(float(s.f.value(QStringLiteral("SELECT POFactor FROM TB_GROUP_ITEM")).toDouble()), stored);
}

void TestFrmSetGroup::scannedFactorIsRefusedInWords_data()
{
    QTest::addColumn<QString>("typed"); // over the prompt's selected "1", before the scan
    QTest::addColumn<QString>("text");
    QTest::newRow("scan") << QString() << QStringLiteral("采购系数不能大于或等于 10000000，请检查是否误扫了条码。");
    QTest::newRow("scan after decimals") << QStringLiteral("1.5")
                                         << QStringLiteral("采购系数不能多于四位小数，请检查是否误扫了条码。");
}

// The factor prompt typed into as a user and a scanner do, in the program's real boxes: a scan,
// alone or after the decimals typed, is said in words and the factor keeps its value.
void TestFrmSetGroup::scannedFactorIsRefusedInWords()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Setup s;
    s.w->OptShow(0)->click();
    platform::ListGrid *items = s.w->GridGroupItem();
    doubleClickCell(s.w->GridProduct(), 1, 1);
    QCOMPARE(items->TextMatrix(1, GroupFactorCol), QStringLiteral("1"));
    platform::Dialogs &previous = platform::dialogs();
    platform::RealDialogs real(s.w.get());
    platform::setDialogs(&real);
    QStringList boxes;
    bool busy = false; // typing waits between keys, and the timer fires meanwhile
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (busy)
            return;
        const QScopedValueRollback<bool> typing(busy, true);
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *prompt = qobject_cast<QInputDialog *>(modal); prompt && prompt->isVisible()) {
            auto *edit = prompt->findChild<QLineEdit *>();
            QCOMPARE(edit->selectedText(), QStringLiteral("1"));
            QTest::keyClicks(edit, typed + QStringLiteral("6935515247500"), {}, 2);
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            boxes << box->text();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        }
    });
    keys.start(10);
    doubleClickCell(items, 1, GroupFactorCol);
    keys.stop();
    platform::setDialogs(&previous);
    QCOMPARE(boxes, QStringList{text});
    QCOMPARE(items->TextMatrix(1, GroupFactorCol), QStringLiteral("1"));
}

void TestFrmSetGroup::buildSaveAndDelete()
{
    Setup s;
    platform::ListGrid *products = s.w->GridProduct();
    platform::ListGrid *items = s.w->GridGroupItem();
    QVERIFY(!s.w->CmdSet(2)->isEnabled());
    QCOMPARE(s.w->FamSet()->title(), GetText(4003));
    s.w->OptShow(0)->click();

    // Adding one reagent twice: the second is refused.
    doubleClickCell(products, 1, 1);
    QCOMPARE(items->Rows(), 2);
    doubleClickCell(products, 1, 1);
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(4010));
    // Add all skips the one held.
    s.w->TbGroupButton(0)->trigger();
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(4012) + QStringLiteral("1"));
    QCOMPARE(items->Rows(), 4);
    // The factor prompt on column 8: a bad answer changes nothing, 2.5 is taken.
    s.f.dialogs.answerText(QStringLiteral("-2"));
    doubleClickCell(items, 2, GroupFactorCol);
    QCOMPARE(items->TextMatrix(2, GroupFactorCol), QStringLiteral("1"));
    s.f.dialogs.answerText(QStringLiteral("2.5"));
    doubleClickCell(items, 2, GroupFactorCol);
    QCOMPARE(items->TextMatrix(2, GroupFactorCol), QStringLiteral("2.5"));
    QCOMPARE(s.f.dialogs.calls.last().text, QStringLiteral("请输入采购系数（大于零的阿拉伯数字）"));
    // Another column removes the row.
    doubleClickCell(items, 3, 1);
    QCOMPARE(items->Rows(), 3);

    // Save without a name, then with one: the first combination, back in add mode.
    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, StripTitleSpaces(GetText(4002)) + GetText(5014));
    s.w->CmbField()->lineEdit()->insert(QStringLiteral("常规组合"));
    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP")), 1);
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP_ITEM"), QStringLiteral("GroupID=1")), 2);
    QCOMPARE(s.f.value(QStringLiteral("SELECT Max(POFactor) FROM TB_GROUP_ITEM")).toDouble(), 2.5);
    QCOMPARE(items->Cols(), 1);
    QCOMPARE(s.w->CmbField()->currentText(), QString());
    QVERIFY(AddMode());

    // Picking it: edit mode with its items; New keeps them and a save makes a second combination.
    clickRow(s.w->GridShow(), 1);
    QCOMPARE(s.w->FamSet()->title(), GetText(4004));
    QVERIFY(!AddMode());
    QVERIFY(s.w->CmdSet(2)->isEnabled());
    QCOMPARE(items->Rows(), 3);
    QCOMPARE(s.w->CmbField()->currentText(), QStringLiteral("常规组合"));
    s.w->CmdSet(0)->click();
    QVERIFY(AddMode());
    QCOMPARE(items->Rows(), 3);
    s.w->CmbField()->lineEdit()->insert(QStringLiteral("副本"));
    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP")), 2);
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP_ITEM"), QStringLiteral("GroupID=2")), 2);
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP_ITEM"), QStringLiteral("GroupID=1")), 2);

    // A name over 100 characters is refused with nothing written.
    clickRow(s.w->GridShow(), 1);
    const qint32 picked = s.w->CurrentGroup();
    s.w->CmbField()->setEditText(QString(101, QLatin1Char('x')));
    QVERIFY(!s.w->CmdSet(2)->isEnabled());
    s.w->CmdSet(1)->click();
    QCOMPARE(s.f.dialogs.messages().last().text, GetText(4013).arg(100));
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP"), QStringLiteral("length([Group]) > 100")), 0);

    // Delete: No changes nothing, Yes takes the combination and its items.
    clickRow(s.w->GridShow(), 1);
    s.f.dialogs.answer(platform::Answer::No);
    s.w->CmdSet(2)->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP")), 2);
    s.f.dialogs.answer(platform::Answer::Yes);
    s.w->CmdSet(2)->click();
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP"), QStringLiteral("GroupID=?"), {picked}), 0);
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP_ITEM"), QStringLiteral("GroupID=?"), {picked}), 0);
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP")), 1);
    QCOMPARE(s.w->GridShow()->Rows(), 2);
}

void TestFrmSetGroup::failedSaveKeepsTheCaretAtTheNamesEnd_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("databaseFails");
    QTest::newRow("name too long") << QString(101, QLatin1Char('x')) << false;
    QTest::newRow("database error") << QStringLiteral("Routine panel") << true;
}

// After the failed save's box the name field has the focus with the caret after its last
// character, nothing selected: the window's typing goes on where it stopped.
void TestFrmSetGroup::failedSaveKeepsTheCaretAtTheNamesEnd()
{
    QFETCH(QString, name);
    QFETCH(bool, databaseFails);
    Setup s;
    QApplication::setActiveWindow(s.w.get());
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    if (databaseFails)
        s.f.execNative(QStringLiteral("CREATE TRIGGER no_group BEFORE INSERT ON TB_GROUP BEGIN "
                                      "SELECT RAISE(ABORT, 'injected failure'); END"));
    QLineEdit *line = s.w->CmbField()->lineEdit();
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClicks(line, name);
    const QStringList boxes = withRealBoxes(s.w.get(), [&s] { systemClick(s.w->CmdSet(1)); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP")), 0);
    QVERIFY(s.w->CmbField()->hasFocus());
    QCOMPARE(line->text(), name);
    QVERIFY2(!line->hasSelectedText(), qPrintable(line->selectedText()));
    QCOMPARE(line->cursorPosition(), name.size());
}

// A scan after a combination's name and Alt+S: refused in words, selected, the name kept as it
// was. A combination stored with a name of digits is saved again as it stands.
void TestFrmSetGroup::scanAfterANameIsRefusedAndAStoredNameSaves()
{
    Setup s;
    s.f.exec(QStringLiteral("INSERT INTO TB_GROUP (GroupID, [Group], EditTime, UserID) VALUES (1, '常规组合', '2024-01-05', 1), "
                            "(2, '6994020140669', '2024-01-05', 1)"));
    s.w->RefreshShow();
    QApplication::setActiveWindow(s.w.get());
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    const int named = s.w->GridShow()->TextMatrix(1, 1) == QStringLiteral("常规组合") ? 1 : 2;
    clickRow(s.w->GridShow(), named);
    QCOMPARE(s.w->CmbField()->currentText(), QStringLiteral("常规组合"));
    QLineEdit *line = s.w->CmbField()->lineEdit();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    QTest::keyClicks(line, QStringLiteral("6942447769772"), {}, 3);
    QTest::keyClick(s.w.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(MessageTexts(s.f.dialogs),
             QStringList{QStringLiteral("采购组合中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。")});
    QCOMPARE(s.f.value(QStringLiteral("SELECT group_concat([Group], '|') FROM TB_GROUP")).toString(),
             QStringLiteral("常规组合|6994020140669"));
    QCOMPARE(line->selectedText(), QStringLiteral("常规组合6942447769772"));

    clickRow(s.w->GridShow(), 3 - named);
    QCOMPARE(s.w->CmbField()->currentText(), QStringLiteral("6994020140669"));
    QTest::keyClick(s.w.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(s.f.dialogs.messages().size(), 1);
    QVERIFY(AddMode());
    QCOMPARE(s.f.count(QStringLiteral("TB_GROUP"), QStringLiteral("[Group]='6994020140669'")), 1);
}

void TestFrmSetGroup::digitsInANameByTheirPace_data()
{
    QTest::addColumn<QString>("held");  // the picked combination's name; "" for a new one
    QTest::addColumn<QString>("typed"); // at the name's end
    QTest::addColumn<int>("gapMs");     // between the keys; 0: pasted with Ctrl+V
    QTest::addColumn<bool>("scan");
    const struct {
        const char *name;
        const char *held;
        const char *typed;
    } names[] = {{"new", "", "生化组合20150123"}, {"after a stored name", "常规组合", " 13812345678"}};
    for (const auto &n : names) {
        for (const TextPace &pace : TextPaces)
            QTest::addRow("%s, %s", n.name, pace.name)
                << QString::fromUtf8(n.held) << QString::fromUtf8(n.typed) << pace.gapMs << pace.scan;
        QTest::addRow("%s, pasted", n.name) << QString::fromUtf8(n.held) << QString::fromUtf8(n.typed) << 0 << false;
    }
}

// A date code or mobile number in a combination's name, typed at a person's pace or pasted, is saved
// and read back; at a scanner's pace 保存 refuses it in words, selects it and stores nothing.
void TestFrmSetGroup::digitsInANameByTheirPace()
{
    QFETCH(QString, held);
    QFETCH(QString, typed);
    QFETCH(int, gapMs);
    QFETCH(bool, scan);
    Setup s;
    s.f.exec(QStringLiteral("INSERT INTO TB_GROUP (GroupID, [Group], EditTime, UserID) VALUES (1, '常规组合', '2024-01-05', 1)"));
    s.w->RefreshShow();
    QApplication::setActiveWindow(s.w.get());
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    if (!held.isEmpty())
        clickRow(s.w->GridShow(), 1);
    QLineEdit *line = s.w->CmbField()->lineEdit();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    EnterAtPace(line, typed, gapMs);
    const QString entered = held + typed;
    QCOMPARE(line->text(), entered);
    const QString groups = QStringLiteral("SELECT group_concat([Group], '|') FROM TB_GROUP");
    QTest::mouseClick(s.w->CmdSet(1), Qt::LeftButton);
    if (!scan) {
        QVERIFY2(MessageTexts(s.f.dialogs).isEmpty(), qPrintable(MessageTexts(s.f.dialogs).join(QLatin1Char('/'))));
        QCOMPARE(s.f.value(groups).toString(), held.isEmpty() ? QStringLiteral("常规组合|") + entered : entered);
        QVERIFY(AddMode());
        return;
    }
    QCOMPARE(MessageTexts(s.f.dialogs), QStringList{typed.contains(QStringLiteral("20150123"))
                                                        ? QStringLiteral("采购组合中的 20150123 是扫描枪输入的，请检查是否误扫了条码。")
                                                        : QStringLiteral("采购组合中的 13812345678 是扫描枪输入的，请检查是否误扫了条码。")});
    QCOMPARE(s.f.value(groups).toString(), QStringLiteral("常规组合"));
    QVERIFY(s.w->CmbField()->hasFocus());
    QCOMPARE(line->selectedText(), entered);
}

QTEST_MAIN(TestFrmSetGroup)
#include "tst_frm_set_group.moc"
