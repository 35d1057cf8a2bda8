// The order regrouping window offscreen: copying lines into table ③, saving them as a new order and
// merging them into an unapproved one; the source orders keep their lines.
#include "core/settings.h"
#include "core/texts.h"
#include "platform/list_grid.h"
#include "purchasing/purchase_orders.h"
#include "purchasing/ui/frm_product_po_rebuild.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace purchasing;

namespace {

void clickRow(platform::ListGrid *grid, int row) { clickCell(grid, row, 1); }

void dblClickRow(platform::ListGrid *grid, int row) { doubleClickCell(grid, row, 1); }

// The list row of an order number.
int rowOf(platform::ListGrid *list, const QString &number)
{
    return int(gridColumn(*list, 1).indexOf(number));
}

} // namespace

class TestFrmProductPORebuild : public QObject {
    Q_OBJECT
private slots:
    void regroup();
};

void TestFrmProductPORebuild::regroup()
{
    StockFixture f;
    f.signIn(StockFixture::Clerk);
    f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER (POID, PONumber, PODate, Make_UserID, [Check]) VALUES "
                          "(1, 'PO1', '2024-01-02 09:00:00', 2, 0), (2, 'PO2', '2024-01-03 09:00:00', 1, 1), "
                          "(3, 'PO3', '2024-01-04 09:00:00', 1, 0)"));
    f.exec(QStringLiteral("INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Supplier, Amount, UnitPrice, "
                          "[SUM], [Out/Days], InventoryAmount) VALUES (1, 1, 1, '示例供应商', 1200, 12.5, 15000, '35┃70', 10), "
                          "(2, 1, 4, '示例供应商', 1, 30, 30, '0┃182', 0), (3, 2, 4, '', 1, 30, 30, '', 0), "
                          "(4, 3, 1, '', 2, 12.5, 25, '', 0)"));
    const QString sourceLines = QStringLiteral("SELECT * FROM TB_PURCHASEORDER_ITEM WHERE POID IN (1, 2) ORDER BY ItemID");
    const QList<QVariantList> before = f.rows(sourceLines).rows;

    Options().ListPODateArea = 0;
    FrmProductPORebuild w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.OptRQ(0)->isChecked());
    QCOMPARE(w.GridShow()->Rows(), 4);

    // Order PO1's lines into table ②; one row copied twice, then all rows on top.
    clickRow(w.GridShow(), rowOf(w.GridShow(), QStringLiteral("PO1")));
    QCOMPARE(w.GridPOItem()->Rows(), 3);
    QCOMPARE(w.GridPOItem()->TextMatrix(1, ColAmount), QStringLiteral("1,200.00"));
    dblClickRow(w.GridPOItem(), 2);
    dblClickRow(w.GridPOItem(), 2);
    QCOMPARE(gridColumn(*w.GridNewPOItem(), 0).mid(1), (QStringList{QStringLiteral("4"), QStringLiteral("4")}));
    w.CmdSet(0)->click();
    QCOMPARE(gridColumn(*w.GridNewPOItem(), 0).mid(1),
             (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("4")}));
    // Removing a row by double-click.
    dblClickRow(w.GridNewPOItem(), 4);
    QCOMPARE(w.GridNewPOItem()->Rows(), 4);

    // Saved as a new order: prefix 4108, lines in table ③'s order, the "Standard" cells read back.
    w.CmdSet(2)->click();
    QCOMPARE(f.dialogs.messages().last().text, GetText(1530));
    QVERIFY(f.value(QStringLiteral("SELECT PONumber FROM TB_PURCHASEORDER WHERE POID=4")).toString().startsWith(GetText(4108)));
    const db::ResultSet saved = f.rows(QStringLiteral("SELECT ProductID, Amount FROM TB_PURCHASEORDER_ITEM WHERE POID=4 ORDER BY ItemID"));
    QCOMPARE(saved.rows.size(), 3);
    QCOMPARE(saved.rows[0].value(0).toInt(), 1);
    QCOMPARE(saved.rows[0].value(1).toDouble(), 1200.0);
    QCOMPARE(saved.rows[2].value(0).toInt(), 4);
    QCOMPARE(w.GridNewPOItem()->Cols(), 1);
    QCOMPARE(w.GridPOItem()->Rows(), 3);
    QCOMPARE(w.GridShow()->TextMatrix(1, 0), QStringLiteral("4"));

    // A merge target that is approved is refused; the merge starts again with its button.
    dblClickRow(w.GridPOItem(), 1);
    w.CmdSet(3)->click();
    QCOMPARE(f.dialogs.messages().last().text, GetText(4109));
    QCOMPARE(w.MergeStep(), 1);
    clickRow(w.GridShow(), rowOf(w.GridShow(), QStringLiteral("PO2")));
    QCOMPARE(f.dialogs.messages().last().text, GetText(4114));
    QCOMPARE(w.MergeStep(), 0);
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=2")), 1);

    // Into PO3 approved meanwhile by another workstation: refused, nothing written.
    w.CmdSet(3)->click();
    f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER SET [Check]=1 WHERE POID=3"));
    f.dialogs.answer(platform::Answer::Yes);
    clickRow(w.GridShow(), rowOf(w.GridShow(), QStringLiteral("PO3")));
    QCOMPARE(f.dialogs.messages().last().text, GetText(4114));
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=3")), 1);

    // Into PO3 unapproved: its number stays, the clerk becomes its maker, the line is appended.
    f.exec(QStringLiteral("UPDATE TB_PURCHASEORDER SET [Check]=0 WHERE POID=3"));
    w.RefreshShow();
    w.CmdSet(3)->click();
    f.dialogs.answer(platform::Answer::Yes);
    clickRow(w.GridShow(), rowOf(w.GridShow(), QStringLiteral("PO3")));
    QCOMPARE(f.dialogs.messages().at(f.dialogs.messages().size() - 2).text,
             GetText(4110) + QStringLiteral("PO3\r\n\r\n") + GetText(4111));
    QCOMPARE(f.dialogs.messages().last().text, GetText(1530));
    QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM"), QStringLiteral("POID=3")), 2);
    QCOMPARE(f.value(QStringLiteral("SELECT PONumber FROM TB_PURCHASEORDER WHERE POID=3")).toString(), QStringLiteral("PO3"));
    QCOMPARE(f.value(QStringLiteral("SELECT Make_UserID FROM TB_PURCHASEORDER WHERE POID=3")).toInt(), StockFixture::Clerk);
    QCOMPARE(w.GridNewPOItem()->Cols(), 1);
    QCOMPARE(w.GridPOItem()->Cols(), 1);
    QCOMPARE(w.MergeStep(), 0);

    // The source orders hold exactly the lines they held.
    QCOMPARE(f.rows(sourceLines).rows, before);

    // The age option chosen here is the order window's next default.
    w.OptRQ(2)->click();
    QCOMPARE(f.configRows().value(QStringLiteral("ListPODateArea")), QStringLiteral("2"));
}

QTEST_MAIN(TestFrmProductPORebuild)
#include "tst_frm_product_po_rebuild.moc"
