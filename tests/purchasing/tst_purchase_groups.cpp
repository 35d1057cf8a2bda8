// Purchase combinations: the search routing, adding and removing items, factors, and the save and
// delete of a combination with its numbering, on the stock fixture's database.
#include "core/grid_tools.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "purchasing/purchase_groups.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

using namespace purchasing;

namespace {

QStringList sortedIds(const platform::FlexGrid &g)
{
    if (g.Cols() < 2)
        return {};
    QStringList ids = gridColumn(g, 0).mid(1);
    ids.sort();
    return ids;
}

// An item list of the given reagents, factor 1, as the search result gives them.
void itemsOf(platform::FlexGrid &items, const QStringList &ids)
{
    fillGrid(items,
             {QStringLiteral("ProductID"), QStringLiteral("ProductName"), QStringLiteral("Specifications"),
              QStringLiteral("Unit"), QStringLiteral("Manufacturer"), QStringLiteral("Category"),
              QStringLiteral("DaysWhenUnseal"), QStringLiteral("Discontinued"), QStringLiteral("POFactor")},
             {});
    for (const QString &id : ids)
        items.AddItem(id + QStringLiteral("\t名\t\t盒\t厂\t类\t\t否\t1"));
}

} // namespace

class TestPurchaseGroups : public QObject {
    Q_OBJECT
private slots:
    void searchRouting_data();
    void searchRouting();
    void addingItems();
    void factors_data();
    void factors();
    void saveAndDelete();
};

void TestPurchaseGroups::searchRouting_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("7 digits: code") << "1234567" << int(Search::Listed) << QStringList{QStringLiteral("5")};
    QTest::newRow("7 digits: then name") << "7654321" << int(Search::Listed) << QStringList{QStringLiteral("8")};
    // Urea's barcode holds it; reagent 8's name does too but names are not searched.
    QTest::newRow("8 digits: barcode only") << "76543210" << int(Search::Listed) << QStringList{QStringLiteral("4")};
    QTest::newRow("8 letters: code, then name") << "abcdefgh" << int(Search::Listed) << QStringList{QStringLiteral("7")};
    QTest::newRow("a code match is final") << " ns " << int(Search::Listed) << QStringList{QStringLiteral("4")};
    QTest::newRow("one blank: all") << " " << int(Search::All)
                                    << QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5"),
                                                   QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    QTest::newRow("empty: nothing") << "" << int(Search::Nothing) << QStringList{};
}

void TestPurchaseGroups::searchRouting()
{
    QFETCH(QString, typed);
    QFETCH(int, result);
    QFETCH(QStringList, listed);
    StockFixture f;
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, Barcode, ProductName, Unit, ManufacturerID, "
                          "Category, Discontinued) VALUES (5, '1234567', '', '七位码试剂', '盒', 1, '免疫', 0), "
                          "(7, 'ZZ', '', '名ABCDEFGH', '盒', 1, '免疫', 0), "
                          "(8, 'YY', '', '试剂7654321000', '盒', 1, '免疫', 0), "
                          "(9, 'XX', '', 'NS试剂', '盒', 1, '免疫', 0)"));
    platform::ListGrid g;
    ResetGrid(g);
    QCOMPARE(int(SearchByName(typed, g, true)), result);
    QCOMPARE(sortedIds(g), listed);
    if (!listed.isEmpty()) {
        QCOMPARE(g.Cols(), GroupItemCols);
        QCOMPARE(g.TextMatrix(1, 7), GetText(1565));
        QCOMPARE(g.TextMatrix(1, GroupFactorCol), QStringLiteral("1"));
    }
}

void TestPurchaseGroups::addingItems()
{
    StockFixture f;
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Unit, ManufacturerID, Category, "
                          "Discontinued) VALUES (5, 'A', 'A', '盒', 1, '免疫', 0), (6, 'B', 'B', '盒', 1, '免疫', 0)"));
    platform::ListGrid products;
    platform::ListGrid items;
    // The search result A, X, B into the items X, Y (Y is Glucose, not in the result).
    QCOMPARE(SearchByCategory(QStringLiteral("免疫 "), products, true), Search::Listed);
    QCOMPARE(gridColumn(products, 0).mid(1).size(), 3);
    const QString a = products.TextMatrix(1, 0);
    const QString x = products.TextMatrix(2, 0);
    const QString b = products.TextMatrix(3, 0);
    itemsOf(items, {x, QStringLiteral("1")});
    QCOMPARE(AddAllGroupItems(products, items), 1);
    QCOMPARE(gridColumn(items, 0).mid(1), (QStringList{a, x, b, QStringLiteral("1")}));

    // Into an empty list: the whole result, nothing skipped.
    ResetGrid(items);
    QCOMPARE(AddAllGroupItems(products, items), 0);
    QCOMPARE(gridColumn(items, 0), gridColumn(products, 0));

    // One at a time: a duplicate is refused; the first into an empty list brings the header.
    ResetGrid(items);
    QCOMPARE(AddGroupItem(products, 2, items), GroupAdd::Added);
    QCOMPARE(AddGroupItem(products, 2, items), GroupAdd::Duplicate);
    QCOMPARE(items.Rows(), 2);
    QCOMPARE(items.TextMatrix(0, 1), products.TextMatrix(0, 1));
    QCOMPARE(items.ColWidth(GroupFactorCol) > 0, true);

    // Removing the only item empties the list.
    RemoveGroupItem(items, 1);
    QCOMPARE(items.Cols(), 1);
    ResetGrid(products);
    QCOMPARE(AddAllGroupItems(products, items), -1);
}

void TestPurchaseGroups::factors_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("cell");
    QTest::newRow("2.5") << "2.5" << "2.5";
    QTest::newRow("0") << "0" << "1";
    QTest::newRow("-2") << "-2" << "1";
    QTest::newRow("letters") << "abc" << "1";
    QTest::newRow("empty") << "" << "1";
    QTest::newRow("exponent") << "1e3" << "1";
}

void TestPurchaseGroups::factors()
{
    QFETCH(QString, answer);
    QFETCH(QString, cell);
    platform::ListGrid items;
    itemsOf(items, {QStringLiteral("1")});
    SetGroupFactor(items, 1, answer);
    QCOMPARE(items.TextMatrix(1, GroupFactorCol), cell);
}

void TestPurchaseGroups::saveAndDelete()
{
    StockFixture f;
    platform::ListGrid items;
    itemsOf(items, {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2")});
    SetGroupFactor(items, 2, QStringLiteral("2.5"));

    // The first save into empty tables: GroupID 1, ItemID 1 to 3 in list order.
    GroupSave out = SaveGroup(QStringLiteral("  常规组合 "), true, 0, items, StockFixture::Clerk);
    QCOMPARE(out.kind, GroupSave::Saved);
    QCOMPARE(out.groupId, 1);
    const db::ResultSet rs = f.rows(QStringLiteral("SELECT ItemID, ProductID, POFactor FROM TB_GROUP_ITEM ORDER BY ItemID"));
    QCOMPARE(rs.rows.size(), 3);
    QCOMPARE(rs.rows[0].value(0).toInt(), 1);
    QCOMPARE(rs.rows[1].value(1).toInt(), 4);
    QCOMPARE(rs.rows[1].value(2).toDouble(), 2.5);
    QCOMPARE(f.value(QStringLiteral("SELECT [Group] FROM TB_GROUP WHERE GroupID=1")).toString(), QStringLiteral("常规组合"));

    // A combination holding items 8 to 10, every other item below 8: saved again it gets 8 to 10.
    f.exec(QStringLiteral("INSERT INTO TB_GROUP (GroupID, [Group], UserID) VALUES (2, '乙', 1), (3, '丙', 1)"));
    f.exec(QStringLiteral("INSERT INTO TB_GROUP_ITEM (ItemID, GroupID, ProductID, POFactor) VALUES (8, 2, 1, 1), "
                          "(9, 2, 4, 1), (10, 2, 2, 1), (4, 3, 1, 1), (5, 3, 2, 1), (6, 3, 4, 1), (7, 3, 3, 1)"));
    platform::setFixedNow(QDateTime(QDate(2024, 1, 6), QTime(8, 0)));
    out = SaveGroup(QStringLiteral("乙改"), false, 2, items, StockFixture::Admin);
    QCOMPARE(out.groupId, 2);
    QCOMPARE(f.rows(QStringLiteral("SELECT ItemID FROM TB_GROUP_ITEM WHERE GroupID=2 ORDER BY ItemID")).rows.size(), 3);
    QCOMPARE(f.value(QStringLiteral("SELECT Min(ItemID) FROM TB_GROUP_ITEM WHERE GroupID=2")).toInt(), 8);
    QCOMPARE(f.value(QStringLiteral("SELECT Max(ItemID) FROM TB_GROUP_ITEM WHERE GroupID=2")).toInt(), 10);
    QCOMPARE(f.value(QStringLiteral("SELECT EditTime FROM TB_GROUP WHERE GroupID=2")).toDateTime(),
             QDateTime(QDate(2024, 1, 6), QTime(8, 0)));
    QCOMPARE(f.value(QStringLiteral("SELECT UserID FROM TB_GROUP WHERE GroupID=2")).toInt(), StockFixture::Admin);
    QCOMPARE(f.count(QStringLiteral("TB_GROUP")), 3);

    // Refusals write nothing: no name, a name over 100 characters, a combination gone meanwhile.
    const qint64 before = f.count(QStringLiteral("TB_GROUP_ITEM"));
    QCOMPARE(SaveGroup(QStringLiteral("   "), true, 0, items, 1).kind, GroupSave::EmptyName);
    QCOMPARE(SaveGroup(QString(101, QLatin1Char('x')), true, 0, items, 1).kind, GroupSave::NameTooLong);
    QCOMPARE(SaveGroup(QStringLiteral("丁"), false, 77, items, 1).kind, GroupSave::Gone);
    QCOMPARE(f.count(QStringLiteral("TB_GROUP")), 3);
    QCOMPARE(f.count(QStringLiteral("TB_GROUP_ITEM")), before);
    // A factor cell that is no number rolls the whole save back.
    items.SetTextMatrix(3, GroupFactorCol, QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(std::exception, SaveGroup(QStringLiteral("丁"), true, 0, items, 1));
    QCOMPARE(f.count(QStringLiteral("TB_GROUP")), 3);

    // An empty item list saves the combination without reagents; a delete takes both together.
    ResetGrid(items);
    QCOMPARE(SaveGroup(QStringLiteral("常规组合"), false, 1, items, 1).kind, GroupSave::Saved);
    QCOMPARE(f.count(QStringLiteral("TB_GROUP_ITEM"), QStringLiteral("GroupID=1")), 0);
    DeleteGroup(2);
    QCOMPARE(f.count(QStringLiteral("TB_GROUP")), 2);
    QCOMPARE(f.count(QStringLiteral("TB_GROUP_ITEM"), QStringLiteral("GroupID=2")), 0);
    QCOMPARE(f.count(QStringLiteral("TB_GROUP_ITEM"), QStringLiteral("GroupID=3")), 4);
}

QTEST_MAIN(TestPurchaseGroups)
#include "tst_purchase_groups.moc"
