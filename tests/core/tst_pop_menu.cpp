// The pop-up menus: category and supplier fills, picks, search method and paper kind.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/texts.h"
#include "core/pick_result.h"
#include "core/settings.h"
#include "core/ui/frm_pop_menu.h"
#include "tests/support/fixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {
QStringList captions(const QList<QAction *> &items)
{
    QStringList out;
    for (const QAction *a : items)
        out << a->text();
    return out;
}

// Chooses the item with the given caption (or none) when a menu pops up.
void choose(const QString &caption, bool dismiss = false)
{
    SetMenuRunner([caption, dismiss](QMenu *menu, const QPoint &) -> QAction * {
        if (dismiss)
            return nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == caption) {
                a->trigger();
                return a;
            }
        }
        return nullptr;
    });
}

const QString kStart = QStringLiteral("2024-06-30");
} // namespace

class TestPopMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void categoryMenu();
    void supplierMenuListsRecentUncancelled();
    void fillFailureKeepsItems();
    void searchMethodAndPaper();
};

void TestPopMenu::init() { ResetPickResult(); }

void TestPopMenu::cleanup()
{
    UnloadPopMenu();
    SetMenuRunner(nullptr);
}

void TestPopMenu::categoryMenu()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("80"));
    FillCategoryMenu();
    // an empty catalogue leaves the one blank item
    QCOMPARE(captions(PopMenu().MNU_Category), QStringList{QString()});
    choose(QString());
    PopMenu().PopUp(PopMenu().MNU_CG, nullptr);
    QCOMPARE(PickResult().Category, QString());

    ExecuteSQL(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, ProductName, Category, Discontinued) VALUES "
                              "(1, 'a', '免疫', False), (2, 'b', '生化', True), (3, 'c', '免疫', False), (4, 'd', '', False)"));
    FillCategoryMenu();
    FillCategoryMenu(); // a refill without unloading rebuilds, no stale or doubled items
    QCOMPARE(captions(PopMenu().MNU_Category), (QStringList{QString(), QStringLiteral("免疫"), QStringLiteral("生化")}));
    QCOMPARE(PopMenu().MNU_CG->actions().size(), 3);
    choose(QStringLiteral("生化"));
    PopMenu().PopUp(PopMenu().MNU_CG, nullptr);
    QCOMPARE(PickResult().Category, QStringLiteral("生化"));
    // dismissing writes nothing
    PickResult().Category.clear();
    choose(QString(), true);
    PopMenu().PopUp(PopMenu().MNU_CG, nullptr);
    QCOMPARE(PickResult().Category, QString());
    QVERIFY(p.dialogs.messages().isEmpty());

    // unloading returns to the design items
    UnloadPopMenu();
    QVERIFY(!PopMenuLoaded());
    QCOMPARE(captions(PopMenu().MNU_Category), QStringList{QString()});
}

void TestPopMenu::supplierMenuListsRecentUncancelled()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(
        QStringLiteral("80"),
        {QStringLiteral("INSERT INTO TB_SUPPLIER (SupplierID, Supplier) VALUES (1, '甲公司'), (2, '乙公司'), (3, '丙公司'), "
                        "(4, '甲公司'), (5, '丁公司')"),
         // 1: recent; 2: only cancelled; 3: exactly 365 days back; 4: same name as 1; 5: a day inside the window
         QStringLiteral("INSERT INTO TB_PRODUCT_IN (InID, Date, SupplierID, Cancel) VALUES "
                        "(1, '2024-06-01 00:00:00', 1, 0), (2, '2024-06-01 00:00:00', 2, 1), "
                        "(3, '2023-07-01 00:00:00', 3, 0), (4, '2024-01-01 00:00:00', 4, 0), "
                        "(5, '2023-07-02 00:00:00', 5, 0), (6, '2024-05-01 00:00:00', 99, 0)")});
    AppState().StartDate = QDate::fromString(kStart, Qt::ISODate);
    FillSupplierMenu();
    QCOMPARE(captions(PopMenu().MNU_Supplier), (QStringList{QStringLiteral("丁公司"), QStringLiteral("甲公司")}));
    choose(QStringLiteral("甲公司"));
    PopMenu().PopUp(PopMenu().MNU_SPL, nullptr);
    QCOMPARE(PickResult().Supplier, QStringLiteral("甲公司"));
    // A window closing late unloads the holder after the stock-in window filled it: the menu still
    // lists the suppliers.
    UnloadPopMenu();
    PickResult().Supplier.clear();
    choose(QStringLiteral("丁公司"));
    PopMenu().PopUp(PopMenu().MNU_SPL, nullptr);
    QCOMPARE(PickResult().Supplier, QStringLiteral("丁公司"));
}

void TestPopMenu::fillFailureKeepsItems()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeStockOfVersion(QStringLiteral("80"),
                         {QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, ProductName, Category) VALUES (1, 'a', 'x')")});
    FillCategoryMenu();
    QCOMPARE(captions(PopMenu().MNU_Category), QStringList{QStringLiteral("x")});
    // the stock database goes away: the error box tells, the menu keeps working with its items
    CloseAll();
    AppState().DatabasePath = p.path(QStringLiteral("Data/missing.dat"));
    FillCategoryMenu();
    QCOMPARE(p.dialogs.messages().size(), 1);
    QCOMPARE(captions(PopMenu().MNU_Category), QStringList{QStringLiteral("x")});
}

void TestPopMenu::searchMethodAndPaper()
{
    TempProgram p;
    p.makeRealTexts();
    p.makeConfig();
    FrmPopMenu &h = PopMenu();
    QCOMPARE(captions(h.MNU_Page).size(), 6);
    QCOMPARE(h.MNU_Page[0]->text(), GetText(6210));

    Options().Query_Reagent_Kind = QStringLiteral("9"); // hand-edited store
    h.SetQueryReagentItems();
    QCOMPARE(h.MNU_QueryReagent[2]->text(), GetText(5202));
    QVERIFY(h.MNU_QueryReagent[0]->isChecked());
    choose(GetText(5202));
    h.PopUp(h.MNU_QR, nullptr);
    QCOMPARE(Options().Query_Reagent_Kind, QStringLiteral("2"));
    QCOMPARE(p.configRows().value(QStringLiteral("Query_Reagent_Kind")), QStringLiteral("2"));
    QVERIFY(h.MNU_QueryReagent[2]->isChecked());
    QVERIFY(!h.MNU_QueryReagent[0]->isChecked());
    // the checked one again keeps its mark
    h.PopUp(h.MNU_QR, nullptr);
    QVERIFY(h.MNU_QueryReagent[2]->isChecked());
    QCOMPARE(Options().Query_Reagent_Kind, QStringLiteral("2"));
    // unloaded by a window closing late: the next pop-up still shows the captions and the mark
    UnloadPopMenu();
    QStringList shown;
    SetMenuRunner([&shown](QMenu *menu, const QPoint &) -> QAction * {
        for (QAction *a : menu->actions())
            shown << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
        return nullptr;
    });
    PopMenu().PopUp(PopMenu().MNU_QR, nullptr);
    QCOMPARE(shown, (QStringList{GetText(5200), GetText(5201), GetText(5202) + QStringLiteral("*"), GetText(5203)}));

    FrmPopMenu &holder = PopMenu();
    QPushButton cmdPage(QStringLiteral("A4打印纸"));
    holder.CmdPage = &cmdPage;
    choose(GetText(6214));
    holder.PopUp(holder.MNU_PG, &cmdPage);
    QCOMPARE(cmdPage.text(), GetText(6214));
    QCOMPARE(Options().PageKind, QStringLiteral("D3"));
    QCOMPARE(p.configRows().value(QStringLiteral("PageKind")), QString()); // not saved by the click
    choose(QString(), true);
    holder.PopUp(holder.MNU_PG, &cmdPage);
    QCOMPARE(Options().PageKind, QStringLiteral("D3"));
    QCOMPARE(PaperKindCodes(), (QStringList{"A4", "A5", "D1", "D2", "D3", "U1"}));
}

QTEST_MAIN(TestPopMenu)
#include "tst_pop_menu.moc"
