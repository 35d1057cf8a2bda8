// The reagent ledger window offscreen: its default period, the refusal of a reversed period, the
// stock-take through the category menu, the exports of each list, Esc, and command 18.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/pick_result.h"
#include "core/rights.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "core/ui/frm_pop_menu.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "queries/ui/frm_q_all.h"
#include "queries/ui/frm_q_inventory.h"
#include "tests/queries/query_window_checks.h"
#include "tests/support/main_window_support.h"
#include "tests/support/stock_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>

// Drives the reagent ledger window through its buttons, pickers and keys, and reads the outcome
// from the grid, the recorded messages and the exported reports. Before each test a new stock
// database is built and afterwards it is dropped, so a window made inside a test is gone before
// its data. A button that opens the category menu needs its answer set first, because the click
// runs the menu and makes the list before it returns. The menu answer, the rights and the window
// registry are process-wide, so the tests set or clear them around their use.
class TestFrmQAll : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsPeriodAndCategoryMenu();
    void reversedPeriodKeepsTheList();
    void startTypedFrom1601();
    void stockTakeThroughTheMenu();
    void exports();
    void escCloses();
    void commandOpensTheLedger();
    void stockTakeAfterTheStockQuery();

private:
    std::unique_ptr<StockFixture> m_stock;
    // A missing or empty folder gives "", so an empty result means that no report was written.
    QString exported() { return newestReport(m_stock->path(QStringLiteral("Report"))); }
};

void TestFrmQAll::init()
{
    // The ledger opens on the month before the start-up date: 15 March 2024 gives 1 to 29
    // February.
    m_stock = std::make_unique<StockFixture>(QDate(2024, 3, 15));
    // One stock-out inside that month, 2 at 12.5, is the 25.00 read in column 3 of the overview.
    // Its department holds markup characters so that the export has something to escape.
    m_stock->exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, Department, Handling, Amount, UnitPrice, InID, "
                                 "UserID, Cancel) VALUES (1, '2024-02-10 00:00:00', '<b>&\"', '张三', 2, 12.5, 1, 1, 0)"));
}

void TestFrmQAll::cleanup()
{
    // The runner outlives a test and may refer to that test's locals, so it goes before another
    // menu can open.
    SetMenuRunner(nullptr);
    m_stock.reset();
}

void TestFrmQAll::loadsPeriodAndCategoryMenu()
{
    FrmQAll w;
    QCOMPARE(w.DTPrq(0)->date(), QDate(2024, 2, 1));
    QCOMPARE(w.DTPrq(1)->date(), QDate(2024, 2, 29));
    QCOMPARE(w.windowTitle(), GetText(3101));
    QCOMPARE(w.CmdQAll(1)->text(), GetText(3106));
    QStringList items;
    // No button has been clicked yet, so making the window must be enough to fill the menu.
    for (QAction *a : PopMenu().MNU_Category)
        items << a->text();
    QCOMPARE(items.value(0), GetText(3107));
    QVERIFY(items.contains(QStringLiteral("生化")));
    QVERIFY(items.contains(QStringLiteral("免疫")));
    QCOMPARE(items.size(), 3);
    // The tag holds the title of the list shown and stays empty until one is made.
    QVERIFY(w.GridShow()->Tag().isEmpty());
}

void TestFrmQAll::reversedPeriodKeepsTheList()
{
    FrmQAll w;
    // The overview is made first so that the refused search has a list to leave alone.
    w.CmdQAll(0)->click();
    const QString title = w.GridShow()->Tag();
    QCOMPARE(w.GridShow()->TextMatrix(1, 3), QStringLiteral("25.00"));
    // The overview's first header is its button's caption without the access key.
    QCOMPARE(w.CmdQAll(0)->text(), QStringLiteral("概况(&Q)"));
    QCOMPARE(w.GridShow()->TextMatrix(0, 0), QStringLiteral("概况"));
    // 1 March against the default end of 29 February is reversed by one day.
    w.DTPrq(0)->setDate(QDate(2024, 3, 1));
    w.CmdQAll(2)->click();
    QCOMPARE(m_stock->dialogs.messages().size(), 1);
    QCOMPARE(m_stock->dialogs.messages().last().text, GetText(1807));
    QCOMPARE(m_stock->dialogs.messages().last().icon, platform::Icon::Warning);
    QCOMPARE(w.GridShow()->Cols(), 7);
    QCOMPARE(w.GridShow()->Tag(), title);
    // Equal dates are a period of one day.
    w.DTPrq(0)->setDate(QDate(2024, 2, 10));
    // 10 February is the day of the stock-out, so the list is the header and one department. The
    // message count stays at the 1 left by the refusal.
    w.DTPrq(1)->setDate(QDate(2024, 2, 10));
    w.CmdQAll(2)->click();
    QCOMPARE(m_stock->dialogs.messages().size(), 1);
    QCOMPARE(w.GridShow()->Rows(), 2);
}

// The ledger books no date: 起始日期 typed by hand as 16010101 reads 1601-01-01, and the
// overview of that period is made without a warning.
void TestFrmQAll::startTypedFrom1601()
{
    FrmQAll w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDateEdit *start = w.DTPrq(0);
    // The date edit keeps its text in a child line edit, and the click lands near its left edge,
    // where the year stands.
    QLineEdit *text = start->findChild<QLineEdit *>();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    // The text is selected first so that the eight digits replace the whole date and not one part
    // of it.
    QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(start, QStringLiteral("16010101"), {}, 150);
    QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(start->date(), QDate(1601, 1, 1));
    QCOMPARE(text->text(), QStringLiteral("1601-01-01"));
    // Only the start was typed: the end keeps its default, and the long period still holds the one
    // stock-out.
    QCOMPARE(w.DTPrq(1)->date(), QDate(2024, 2, 29));
    w.CmdQAll(0)->click();
    QVERIFY(m_stock->dialogs.messages().isEmpty());
    QCOMPARE(w.GridShow()->TextMatrix(1, 3), QStringLiteral("25.00"));
}

void TestFrmQAll::stockTakeThroughTheMenu()
{
    FrmQAll w;
    w.CmdQAll(0)->click();
    // An empty caption matches no item, so the runner returns null, as for a menu the user closes.
    pickCategory(QString());
    w.CmdQAll(1)->click(); // closed without a pick: the overview stays
    QCOMPARE(w.GridShow()->Cols(), 7);
    pickCategory(QStringLiteral("免疫"));
    w.CmdQAll(1)->click();
    QCOMPARE(PickResult().Category, QStringLiteral("免疫"));
    // The column count tells the lists apart: 22 for the stock-take, 7 for the overview.
    QCOMPARE(w.GridShow()->Cols(), 22);
    QCOMPARE(w.GridShow()->Rows(), 3); // Urea and the totals row
    QCOMPARE(w.GridShow()->TextMatrix(1, 1), QStringLiteral("尿素"));
    QVERIFY(w.PicState()->isHidden());
    pickCategory(GetText(3107));
    w.CmdQAll(1)->click();
    QCOMPARE(w.GridShow()->Rows(), 4); // two reagents (the idle discontinued one left out), the totals
}

void TestFrmQAll::exports()
{
    FrmQAll w;
    w.CmdExport()->click(); // nothing listed
    QVERIFY(exported().isEmpty());

    w.CmdQAll(0)->click();
    w.CmdExport()->click();
    // The string begins with the file's name, so startsWith checks the name, here title and
    // start-up date, and contains checks the text.
    QString file = exported();
    QVERIFY(file.startsWith(w.GridShow()->Tag() + QStringLiteral("(20240315")));
    QVERIFY(file.contains(GetText(3116)));
    QVERIFY(file.contains(GetText(3117)));
    // The helper takes the newest file by time, so a leftover could pass for the next export; the
    // folder is removed after each check.
    QDir(m_stock->path(QStringLiteral("Report"))).removeRecursively();

    pickCategory(GetText(3107));
    w.CmdQAll(1)->click();
    w.CmdExport()->click();
    file = exported();
    QVERIFY(file.contains(GetText(3138)));
    // ProductID is the hidden key column, which the export leaves out.
    QVERIFY(!file.contains(QStringLiteral("ProductID")));
    QVERIFY(file.contains(QStringLiteral("葡萄糖测定试剂盒")));
    QDir(m_stock->path(QStringLiteral("Report"))).removeRecursively();

    w.CmdQAll(2)->click();
    w.CmdExport()->click();
    file = exported();
    QVERIFY2(file.startsWith(w.GridShow()->Tag() + QStringLiteral("(")), qPrintable(file.left(80)));
    QVERIFY(w.GridShow()->Tag().endsWith(GetText(3103) + GetText(5161)));
    QVERIFY(file.contains(QStringLiteral("&lt;b&gt;&amp;&quot;")));
    QVERIFY(!file.contains(QStringLiteral("<b>&")));
    QDir(m_stock->path(QStringLiteral("Report"))).removeRecursively();

    // A category of only idle discontinued reagents leaves the blank grid: nothing to export.
    m_stock->exec(QStringLiteral("UPDATE TB_PRODUCT SET Category = '停用' WHERE ProductID = 2"));
    // The category was changed after the first window had loaded its menu, so a second window is
    // made.
    FrmQAll fresh;
    pickCategory(QStringLiteral("停用"));
    fresh.CmdQAll(1)->click();
    QCOMPARE(fresh.GridShow()->Cols(), 2);
    // Counted before the click, to show that the export of a blank grid gives no message either.
    const int messages = int(m_stock->dialogs.messages().size());
    fresh.CmdExport()->click();
    QVERIFY(exported().isEmpty());
    QCOMPARE(int(m_stock->dialogs.messages().size()), messages);
}

void TestFrmQAll::escCloses()
{
    QMdiArea area;
    auto *w = new FrmQAll;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QMdiSubWindow> sub = area.addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    sub->show();
    QPointer<FrmQAll> alive(w);
    // The key goes to the grid and not to the window, so Esc has to work from inside a child.
    QTest::keyClick(w->GridShow(), Qt::Key_Escape);
    // Closing deletes the window through the event loop, so the check waits for the pointer to
    // clear.
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!PopMenuLoaded());
}

void TestFrmQAll::commandOpensTheLedger()
{
    ResetRights();
    ClearWindowRegistry();
    RegisterWindow(QStringLiteral("FrmQAll"), [](QWidget *owner) { return new FrmQAll(owner); });
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    DoIt(18);
    // The cast gives null both for a missing window and for one of another type.
    QVERIFY(qobject_cast<FrmQAll *>(main.workingWindow(QStringLiteral("FrmQAll"))));
    ClearWindowRegistry();
}

// The stock query shares the category menu and unloads it as it goes, after the ledger has loaded:
// the ledger's menu still lists every category, and a pick makes the list.
void TestFrmQAll::stockTakeAfterTheStockQuery()
{
    ResetRights();
    ClearWindowRegistry();
    RegisterWindow(QStringLiteral("FrmQAll"), [](QWidget *owner) { return new FrmQAll(owner); });
    RegisterWindow(QStringLiteral("FrmQInventory"), [](QWidget *owner) { return new FrmQInventory(owner); });
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    DoIt(14);
    QVERIFY(qobject_cast<FrmQInventory *>(main.workingWindow(QStringLiteral("FrmQInventory"))));
    DoIt(18);
    auto *w = qobject_cast<FrmQAll *>(main.workingWindow(QStringLiteral("FrmQAll")));
    QVERIFY(w);
    QTRY_VERIFY(!main.workingWindow(QStringLiteral("FrmQInventory")));
    // Deferred deletions run now, so the stock query has finished unloading the menu before the
    // ledger opens it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList listed;
    SetMenuRunner([&listed](QMenu *menu, const QPoint &) -> QAction * {
        // The captions are recorded before the pick returns, so the comparison below also covers
        // order and duplicates.
        for (QAction *a : menu->actions())
            listed << a->text();
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("免疫")) {
                a->trigger();
                return a;
            }
        return nullptr;
    });
    w->CmdQAll(1)->click();
    QCOMPARE(listed, (QStringList{GetText(3107), QStringLiteral("免疫"), QStringLiteral("生化")}));
    QCOMPARE(w->GridShow()->Cols(), 22);
    QCOMPARE(w->GridShow()->TextMatrix(1, 1), QStringLiteral("尿素"));
    // The windows are unloaded while the main window and the database still exist.
    UnloadForms();
    ClearWindowRegistry();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFrmQAll t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frm_q_all.moc"
