// Catalogue rules: the list and its search, the save's refusals in their order, the row written by
// position, the delete's refusal, the last unit price.
#include "catalogue/product_catalogue.h"
#include "catalogue/reference_lists.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/pick_result.h"
#include "core/rights.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

namespace {
// Column 3 of the listing holds the product name. QList::value gives an empty QVariant for a
// column past the end, so a short row yields an empty string here instead of an assert.
QStringList Names(const db::ResultSet &rs, int col = 3)
{
    QStringList out;
    for (const QVariantList &row : rs.rows)
        out.append(row.value(col).toString());
    return out;
}

// An entry that passes the checks, so a test can change one field and know which change caused the
// refusal. The index in `fields` is also the number CheckProduct returns for focus: 0 code, 1
// barcode, 2 name, 4 unit, 5 manufacturer, 8 category, 9 tests, 10 and 11 low and high limit, 14
// import code. `manufacturerId` 1 has to agree with the name in field 5.
ProductEntry Entry()
{
    ProductEntry e;
    e.fields = QStringList{QStringLiteral("GGT"), QString(), QStringLiteral("γ-谷氨酰转移酶"), QStringLiteral("2×20ml"),
                           QStringLiteral("盒"), QStringLiteral("示例生物"), QString(), QString(), QStringLiteral("生化"),
                           QString(), QString(), QString(), QString(), QString(), QString()};
    e.manufacturerId = 1;
    return e;
}
} // namespace

// Each test works on a database built by the fixture, which also answers and records the dialogs,
// so refusals are checked by both the returned field number and the last message.
class TestProductCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so rows written, rights
    // changed and products deleted by one case do not reach the next.
    void init()
    {
        m_f = std::make_unique<StockFixture>();
        ResetRights();
        ResetPickResult();
    }
    void cleanup()
    {
        // CloseAll comes first, while the fixture still exists.
        CloseAll();
        m_f.reset();
    }

    void listJoinsManufacturerAndEditor()
    {
        // Amylase's manufacturer row is missing: never listed.
        ExecuteSQL(QStringLiteral("UPDATE TB_PRODUCT SET UserID=1"));
        // The exact list comparison below fixes the order as well as the content, and the row
        // indexes after it depend on that order.
        const db::ResultSet all = ListProducts({});
        QCOMPARE(all.names.size(), 21);
        QCOMPARE(Names(all), (QStringList{QStringLiteral("尿素"), QStringLiteral("葡萄糖测定试剂盒"), QStringLiteral("总胆固醇")}));
        QCOMPARE(all.rows[0][7].toString(), QStringLiteral("示例生物"));
        QCOMPARE(all.rows[0][20].toString(), QStringLiteral("管理员"));
        QCOMPARE(all.rows[2][18].toString(), QStringLiteral("True"));
        QCOMPARE(ListProducts({}, true).names.size(), 19);
        // With the last query member set, two of the three rows remain. Only the count is checked.
        QCOMPARE(Names(ListProducts({ProductFilter::All, {}, true})).size(), 2);
    }

    void searchChoosesBarcodeCodeOrName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter"); // -1: no listing
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "" << -1 << "";
        QTest::newRow("one space") << " " << int(ProductFilter::All) << "";
        // Outer spaces are dropped before the digits are counted: eight digits search by barcode,
        // seven by code. The single space above still gives a full listing, while empty text gives
        // no query at all.
        QTest::newRow("eight digits") << " 69012345 " << int(ProductFilter::Barcode) << "69012345";
        QTest::newRow("seven digits") << "6901234" << int(ProductFilter::Code) << "6901234";
        QTest::newRow("letters upper-cased") << "pttcdsjh" << int(ProductFilter::Code) << "PTTCDSJH";
    }
    void searchChoosesBarcodeCodeOrName()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, text);
        const std::optional<ProductQuery> q = SearchQuery(typed, false);
        // -1 stands for no query, which works because the filter values expected here are not
        // negative.
        QCOMPARE(q.has_value(), filter >= 0);
        if (!q)
            return;
        QCOMPARE(int(q->filter), filter);
        QCOMPARE(q->text, text);
    }

    void saveRefusesInOrder_data()
    {
        QTest::addColumn<int>("field");   // field changed
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("focus");   // expected result
        QTest::addColumn<QString>("message");
        // A lone space counts as an empty name.
        QTest::newRow("name first") << 2 << " " << 2 << "品项名称不能为空！";
        QTest::newRow("code label stripped") << 0 << "" << 0 << "代码不能为空！";
        QTest::newRow("unit") << 4 << "" << 4 << "包装单位不能为空！";
        QTest::newRow("category") << 8 << "" << 8 << "品项类别不能为空！";
        QTest::newRow("tests not a number") << 9 << "12a" << 9 << "请输入有效的数字！";
        QTest::newRow("barcode of another reagent") << 1 << "6901234567892" << 1 << "该条形码已被其他试剂使用！\r\n\r\n同一条形码只能对应一种试剂，请检查后重新输入。";
        // 101 characters is one past the limit of 100.
        QTest::newRow("import code over its width") << 14 << QString(101, QLatin1Char('x')) << 14 << "导入编码的内容过长，最多只能保存 100 个字符。";
        QTest::newRow("manufacturer unknown") << 5 << "无此厂商" << 5 << "生产厂商与列表中的记录不符，请从列表中选择生产厂商。";
    }
    void saveRefusesInOrder()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(int, focus);
        QFETCH(QString, message);
        ProductEntry e = Entry();
        e.fields[field] = value;
        QCOMPARE(CheckProduct(e, true, 0), focus);
        QCOMPARE(m_f->dialogs.messages().last().text, message);
        // CheckProduct changes the entry it is given: text that is not a number is emptied as well
        // as refused.
        if (field == 9)
            QVERIFY(e.fields[9].isEmpty());
    }

    void checksBeforeTheWrite()
    {
        // No right: refused before anything else.
        CurrentUser().UserRight = QString(35, QLatin1Char('1'));
        CurrentUser().UserRight[18] = QLatin1Char('0');
        ApplyRights();
        ProductEntry e = Entry();
        // The empty name alone would return 2, so NoField shows that the right is tested before
        // the fields.
        e.fields[2].clear();
        QCOMPARE(CheckProduct(e, true, 0), NoField);
        QCOMPARE(m_f->dialogs.messages().last().icon, platform::Icon::Critical);
        ResetRights();

        // Width question: Yes stops at the name, No goes on.
        e = Entry();
        e.fields[2] = QStringLiteral("一二三四五六七八九十一二三");
        m_f->dialogs.answer(platform::Answer::Yes);
        QCOMPARE(CheckProduct(e, true, 0), 2);
        m_f->dialogs.answer(platform::Answer::No);
        QCOMPARE(CheckProduct(e, true, 0), -1);

        // Limits: high below low empties both, focus on low; separators and signs read as numbers.
        e = Entry();
        e.fields[10] = QStringLiteral("10");
        e.fields[11] = QStringLiteral("9.5");
        // The 10 returned is the index of the low limit, not the value typed in it.
        QCOMPARE(CheckProduct(e, true, 0), 10);
        QVERIFY(e.fields[10].isEmpty() && e.fields[11].isEmpty());
        e.fields[9] = QStringLiteral("1,000");
        // -1.5e1 is -15, the same as the high limit, so equal limits are accepted.
        e.fields[10] = QStringLiteral("-1.5e1");
        e.fields[11] = QStringLiteral("-15");
        QCOMPARE(CheckProduct(e, true, 0), -1);

        // The own barcode does not count against an edit; another's does.
        e = Entry();
        e.fields[1] = QStringLiteral("6901234567892");
        // The last argument is the product being edited. This barcode belongs to product 1, so it
        // passes for 1 and is refused for 4.
        QCOMPARE(CheckProduct(e, false, 1), -1);
        QCOMPARE(CheckProduct(e, false, 4), 1);

        // A manufacturer number that does not match the name shown takes the name's one match.
        ExecuteSQL(QStringLiteral("INSERT INTO TB_MANUFACTURER (ManufacturerID, Code, Manufacturer) VALUES (2, 'LY', '另一厂商')"));
        e = Entry();
        e.fields[5] = QStringLiteral("另一厂商");
        QCOMPARE(CheckProduct(e, true, 0), -1);
        // The name decides: the entry came in with number 1 and leaves with 2.
        QCOMPARE(e.manufacturerId, 2);
    }

    void writeByPositionAndEditTheRightRow()
    {
        ProductEntry e = Entry();
        e.fields[0] = QStringLiteral(" GGT ");
        e.fields[1] = QStringLiteral(" 6900000000017 ");
        e.fields[9] = QStringLiteral("100");
        e.fields[10] = QStringLiteral("");
        e.fields[14] = QStringLiteral("IMP-1");
        e.discontinued = true;
        e.noPrintBarcode = true;
        QCOMPARE(WriteProduct(e, true, 0, CurrentUser().UserID), 5);
        // SELECT * makes the indexes below table positions. Fields 0 to 11 sit one column later,
        // so field 9 is v[10], but field 14 is v[19] because flags, time and user come between. A
        // column added in the middle of the table would shift them.
        const db::ResultSet row = m_f->rows(QStringLiteral("SELECT * FROM TB_PRODUCT WHERE ProductID=5"));
        const QVariantList &v = row.rows[0];
        QCOMPARE(v[1].toString(), QStringLiteral("GGT"));
        QCOMPARE(v[2].toString(), QStringLiteral("6900000000017"));
        QCOMPARE(v[6].toLongLong(), 1);
        QCOMPARE(v[7].toString(), QString()); // empty text, not Null
        // toString() gives empty text for Null too, so this second check is needed. An empty
        // number, in contrast, is stored as Null.
        QVERIFY(!v[7].isNull());
        QCOMPARE(v[10].toDouble(), 100.0);
        QVERIFY(v[11].isNull());
        QCOMPARE(v[13].toBool(), true);
        // The expected time is a constant, so the write must take its time from the fixture's
        // clock.
        QCOMPARE(v[14].toDateTime(), QDateTime(QDate(2024, 1, 5), QTime(10, 20, 34)));
        QCOMPARE(v[15].toLongLong(), 1);
        QCOMPARE(v[16].toBool(), true);
        QCOMPARE(v[19].toString(), QStringLiteral("IMP-1"));

        // A second reagent with that import code is refused.
        ProductEntry other = Entry();
        other.fields[14] = QStringLiteral("IMP-1");
        QCOMPARE(CheckProduct(other, true, 0), 14);

        e.fields[2] = QStringLiteral("改名");
        WriteProduct(e, false, 5, CurrentUser().UserID);
        QCOMPARE(m_f->value(QStringLiteral("SELECT ProductName FROM TB_PRODUCT WHERE ProductID=5")).toString(), QStringLiteral("改名"));
        // The neighbouring row must keep its name, which catches an edit that lands on the wrong
        // product.
        QCOMPARE(m_f->value(QStringLiteral("SELECT ProductName FROM TB_PRODUCT WHERE ProductID=4")).toString(), QStringLiteral("尿素"));
        // No product has number 77; an edit that finds no row throws instead of passing silently.
        QVERIFY_THROWS_EXCEPTION(AppError, WriteProduct(e, false, 77, CurrentUser().UserID));
    }

    void deleteRefusedWhileReferred()
    {
        // Yes is prepared, so a false result comes from the reference check and not from the user
        // declining.
        m_f->dialogs.answer(platform::Answer::Yes);
        QVERIFY(!ConfirmProductDelete(StockFixture::Glucose)); // has stock-ins
        QCOMPARE(m_f->dialogs.messages().last().text, GetText(7106));
        ExecuteSQL(QStringLiteral("INSERT INTO TB_GROUP_ITEM (ItemID, GroupID, ProductID) VALUES (1, 1, 2)"));
        QVERIFY(!ConfirmProductDelete(StockFixture::Cholesterol));
        m_f->dialogs.answer(platform::Answer::Yes);
        QVERIFY(ConfirmProductDelete(StockFixture::Amylase));
        // Confirming and deleting are separate calls, and the caller makes both. Four products
        // become three.
        DeleteProduct(StockFixture::Amylase);
        QCOMPARE(m_f->count(QStringLiteral("TB_PRODUCT")), 3);
    }

    void lastPriceOfTheNewestLiveStockIn()
    {
        // value_or(-1) turns a missing price into a failed comparison instead of an exception.
        QCOMPARE(LastUnitPrice(StockFixture::Glucose).value_or(-1), 12.5);
        m_f->addIn(StockFixture::Glucose, 1, QDate(2025, 1, 1), QStringLiteral("20240105001"), 1, 14);
        QCOMPARE(LastUnitPrice(StockFixture::Glucose).value_or(-1), 14.0);
        ExecuteSQL(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel=1 WHERE ProductID=1"));
        // With every stock-in of the product cancelled there is no price, which is kept apart from
        // a price of 0.
        QVERIFY(!LastUnitPrice(StockFixture::Glucose));
        QVERIFY(!LastUnitPrice(StockFixture::Cholesterol));
    }

    void wholeNumberCell()
    {
        // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. Text after the number is
        // ignored, and a result of 0 or no number at all leaves the cell empty.
        QCOMPARE(WholeNumberCell(QStringLiteral("2.5")), QStringLiteral("2"));
        QCOMPARE(WholeNumberCell(QStringLiteral("3.5ml")), QStringLiteral("4"));
        QCOMPARE(WholeNumberCell(QStringLiteral("0.4")), QString());
        QCOMPARE(WholeNumberCell(QStringLiteral("abc")), QString());
    }

private:
    std::unique_ptr<StockFixture> m_f;
};

// No GUI application is started; the dialogs are the fixture's own.
QTEST_GUILESS_MAIN(TestProductCatalogue)
#include "tst_product_catalogue.moc"
