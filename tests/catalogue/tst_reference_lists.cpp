// Reference-list rules: listing, numbering, the save's checks in order, deletes refused by use, the
// laboratory details save and the remembered window position.
#include "catalogue/master_data.h"
#include "catalogue/reference_lists.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

namespace {
// Exercises the reference-list functions against a stock fixture that is rebuilt for each test
// row. A window name selects a list definition, and that definition is handed to the functions
// that list, number, check, update and delete rows; stored results are then read back with SQL.
// Dialogs are scripted through the fixture, so an answer is set before the call that may ask, and
// the messages shown are examined afterwards. Expected ids and names combine the fixture's own
// rows with the four units that init adds. The window name must be one the lookup knows, because
// its pointer is dereferenced directly.
const ReferenceList &List(const char *window) { return *FindReferenceList(QLatin1String(window)); }

// Turns one column into text. A Null and a column index past the end both come out as an empty
// string, so a test that must tell Null from empty has to look at the row itself.
QStringList Column(const db::ResultSet &rs, int col)
{
    QStringList out;
    for (const QVariantList &row : rs.rows)
        out.append(row.value(col).toString());
    return out;
}
} // namespace

class TestReferenceLists : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test runs init before each data row, not just before each test function, so ids and
        // row counts start from the same state every time.
        m_f = std::make_unique<StockFixture>();
        ResetRights();
        // Unit 4 has an apostrophe and 盒 in its name but neither in its code, which lets the
        // search rows tell code hits from name hits. The doubled quote is SQL for a single one, so
        // the stored name is O'Hara盒.
        ExecuteSQL(QStringLiteral("INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (1, 'H', '盒'), (2, 'P', '瓶'), "
                                  "(3, 'ZHI', '支'), (4, 'XP', 'O''Hara盒')"));
    }
    void cleanup()
    {
        CloseAll();
        m_f.reset();
    }

    void listingSearchesCodeThenName_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        // Three spaces count as no search. The codes sort as H, P, XP, ZHI, which gives this order
        // of names.
        QTest::newRow("blank lists all by code") << "   " << QStringList{"盒", "瓶", "O'Hara盒", "支"};
        // Lower-case h is found in the codes H and ZHI. O'Hara盒 also has an h, but in its name,
        // and names are not consulted once a code has matched.
        QTest::newRow("code match hides name matches") << "h" << QStringList{"盒", "支"};
        // No code contains 盒, so the names are searched and the result is sorted by name. Sorting
        // by code would put 盒 (H) before O'Hara盒 (XP).
        QTest::newRow("name fallback by name") << "盒" << QStringList{"O'Hara盒", "盒"};
        // The apostrophe must reach the query as data; left unescaped it would end the SQL text
        // early.
        QTest::newRow("apostrophe is a character") << "O'H" << QStringList{"O'Hara盒"};
        // The underscore stands for one character, so X_ matches the code XP. Taken literally it
        // would match nothing.
        QTest::newRow("wildcard keeps its meaning") << "X_" << QStringList{"O'Hara盒"};
        QTest::newRow("nothing") << "QQ" << QStringList{};
    }
    void listingSearchesCodeThenName()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        QCOMPARE(Column(ListReferenceRows(List("FrmSetUnit"), search), 2), names);
    }

    void typeAheadSearchesUpperCaseAndSingleSpaceListsAll()
    {
        // Spaces around the typed text are ignored: a single space lists all four units, and " zh
        // " finds only the code ZHI.
        QCOMPARE(Column(SearchReferenceRows(List("FrmSetUnit"), QStringLiteral(" ")), 2).size(), 4);
        QCOMPARE(Column(SearchReferenceRows(List("FrmSetUnit"), QStringLiteral(" zh ")), 2), QStringList{"支"});
    }

    void addNumbersAfterTheLargestAndStoresTrimmedTexts()
    {
        const ReferenceList &loc = List("FrmSetLocation");
        // The first entry in an empty table gets 1. Saving the same code and name again is
        // accepted and gets 2, so duplicates are not refused at this level.
        QCOMPARE(AddReferenceRow(loc, {QStringLiteral(" BX1 "), QStringLiteral(" 冰箱1 ")}), 1);
        QCOMPARE(AddReferenceRow(loc, {QStringLiteral("BX1"), QStringLiteral("冰箱1")}), 2);
        QCOMPARE(m_f->value(QStringLiteral("SELECT Code || '|' || Location FROM TB_LOCATION WHERE LocationID=1")).toString(),
                 QStringLiteral("BX1|冰箱1"));

        // Only four texts are passed for a table of twelve columns, and the last of them is blank.
        // The id 3 follows the two suppliers the fixture already holds.
        const qint32 id = AddReferenceRow(List("FrmSetSupplier"), {QStringLiteral("XGY"), QStringLiteral("新供应商"),
                                                                   QStringLiteral(" 100000 "), QStringLiteral("  ")});
        QCOMPARE(id, 3);
        const db::ResultSet row = m_f->rows(QStringLiteral("SELECT * FROM TB_SUPPLIER WHERE SupplierID=3"));
        QCOMPARE(row.rows[0][3].toString(), QStringLiteral("100000"));
        // Column 4 received the blank text and columns 5 to 11 received nothing at all; both cases
        // must be stored as empty text.
        for (int c = 4; c < 12; ++c) {
            QVERIFY2(!row.rows[0][c].isNull(), "contact columns hold empty texts, never Null");
            QCOMPARE(row.rows[0][c].toString(), QString());
        }
    }

    void updateOfAMissingRowFails()
    {
        const ReferenceList &unit = List("FrmSetUnit");
        UpdateReferenceRow(unit, 2, {QStringLiteral("PZ"), QStringLiteral("瓶子")});
        QCOMPARE(m_f->value(QStringLiteral("SELECT Unit FROM TB_UNIT WHERE UnitID=2")).toString(), QStringLiteral("瓶子"));
        // An update that matches no row has to throw instead of passing silently or inserting. The
        // count of 4 afterwards shows that nothing was added.
        QVERIFY_THROWS_EXCEPTION(AppError, UpdateReferenceRow(unit, 99, {QStringLiteral("X"), QStringLiteral("X")}));
        QCOMPARE(m_f->count(QStringLiteral("TB_UNIT")), 4);
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer"); // to the width question: 1 Yes, 0 No
        // The index of the field to return to: 0 for the code, 1 for the name. -1 means the entry
        // passed, and NoField means a refusal that belongs to no field.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        // Compared only when a message is expected; the 0 in the passing rows is a filler.
        QTest::addColumn<int>("icon");
        // A wide character counts as two narrow ones against a limit of eight. These five make 10
        // and ask, 一二三四 makes 8 and passes, and abcdefghi makes 9 and asks.
        const QString wide = QStringLiteral("一二三四五");
        const int info = int(platform::Icon::Information), crit = int(platform::Icon::Critical),
                  q = int(platform::Icon::Question), warn = int(platform::Icon::Warning);
        // Code and name are empty too, so getting the rights message proves that rights are
        // checked before the fields.
        QTest::newRow("no right first") << "FrmSetUnit" << false << "" << "" << 0 << NoField << "当前用户：管理员,没有执行此项操作的权限！" << crit;
        QTest::newRow("empty name stripped label") << "FrmSetSupplier" << true << "X" << "  " << 0 << 1 << "供应商不能为空！" << info;
        QTest::newRow("empty name label kept") << "FrmSetManufacturer" << true << "X" << "" << 0 << 1 << "生产厂商不能为空！" << info;
        QTest::newRow("four wide passes") << "FrmSetUnit" << true << "X" << "一二三四" << 0 << -1 << "" << 0;
        // Yes means going back to edit, so the check ends at the name field with 1.
        QTest::newRow("nine narrow asks, yes stops") << "FrmSetUnit" << true << "X" << "abcdefghi" << 1 << 1
                                                     << "名称过长，打印时可能显示不全。\r\n\r\n名称最好不超过4个汉字（或8个字母、数字）。是否返回修改？" << q;
        // No accepts the long name and the checks continue, which is when the blank code is found.
        // This also fixes the order: name first, then code.
        QTest::newRow("wide asks, no goes on to code") << "FrmSetCategory" << true << " " << wide << 0 << 0 << "代码不能为空！" << info;
        // The prepared answer is Yes, which would stop the check with 1 if the question were
        // asked. A result of -1 without any message shows that it was not.
        QTest::newRow("locations never ask") << "FrmSetLocation" << true << "X" << wide << 1 << -1 << "" << 0;
        // 256 characters is one more than the column holds. Locations are used because no width
        // question gets in the way of the length check.
        QTest::newRow("name over its column") << "FrmSetLocation" << true << "X" << QString(256, QLatin1Char('n')) << 0 << 1
                                              << "储存位置的内容过长，最多只能保存 255 个字符。" << info;
        QTest::newRow("code over its column") << "FrmSetLocation" << true << QString(256, QLatin1Char('c')) << "n" << 0 << 0
                                              << "代码的内容过长，最多只能保存 255 个字符。" << info;
        Q_UNUSED(warn);
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, window);
        QFETCH(bool, right);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(int, icon);
        const ReferenceList &list = *FindReferenceList(window);
        if (!right) {
            // Grants all 35 rights and then withdraws only the one this list needs. The list
            // counts its right from 1 while the string counts from 0, so right 5 would be
            // character 4.
            CurrentUser().UserRight = QString(35, QLatin1Char('1'));
            CurrentUser().UserRight[list.right - 1] = QLatin1Char('0');
            ApplyRights();
        }
        m_f->dialogs.answer(answer ? platform::Answer::Yes : platform::Answer::No);
        QCOMPARE(CheckReferenceEntry(list, {code, name}), result);
        const QList<platform::DialogCall> shown = m_f->dialogs.messages();
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
            return;
        }
        // The last message is the one that decides: the row that answers No sees the width
        // question first and the code message after it.
        QCOMPARE(shown.last().text, message);
        QCOMPARE(int(shown.last().icon), icon);
    }

    // Entries that records refer to by number are refused while referred to; entries that records
    // hold by name delete, and the records keep the name.
    void deleteRefusesOnlyEntriesReferredToByNumber_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("refusal"); // text number, 0 for allowed
        QTest::addColumn<QString>("keptQuery"); // a record that names the entry, read after the delete
        QTest::addColumn<QString>("keptName");
        QTest::newRow("manufacturer with reagents") << "FrmSetManufacturer" << 1 << QStringList{} << 7101 << "" << "";
        QTest::newRow("supplier with stock-ins") << "FrmSetSupplier" << 1 << QStringList{} << 7102 << "" << "";
        // The order line holds the supplier's name as text, yet a refusal is still expected. The
        // next row deletes the same supplier 2 when no order line names it.
        QTest::newRow("supplier on an order line")
            << "FrmSetSupplier" << 2
            << QStringList{"INSERT INTO TB_PURCHASEORDER_ITEM (ItemID, POID, ProductID, Supplier) VALUES (1, 1, 1, '样例供应商')"}
            << 7104 << "" << "";
        QTest::newRow("unused supplier") << "FrmSetSupplier" << 2 << QStringList{} << 0 << "" << "";
        // Unit 1 is 盒 from init, and the fixture's product 1 stores that word itself, so the
        // product still shows 盒 once the unit is gone.
        QTest::newRow("unit reagents name") << "FrmSetUnit" << 1 << QStringList{} << 0
                                            << "SELECT Unit FROM TB_PRODUCT WHERE ProductID=1" << "盒";
        QTest::newRow("category reagents name")
            << "FrmSetCategory" << 1 << QStringList{"INSERT INTO TB_CATEGORY (CategoryID, Code, Category) VALUES (1, 'SH', '生化')"}
            << 0 << "SELECT Category FROM TB_PRODUCT WHERE ProductID=1" << "生化";
        QTest::newRow("location of a stock-in")
            << "FrmSetLocation" << 1 << QStringList{"INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (1, 'BX1', '冰箱1')"}
            << 0 << "SELECT Location FROM TB_PRODUCT_IN WHERE InID=1" << "冰箱1";
        QTest::newRow("department of a stock-out")
            << "FrmSetDepartment" << 2
            << QStringList{"INSERT INTO TB_PRODUCT_OUT (OutID, Department, InID) VALUES (1, '免疫组', 1)"} << 0
            << "SELECT Department FROM TB_PRODUCT_OUT WHERE OutID=1" << "免疫组";
        QTest::newRow("claimant on a scrap note")
            << "FrmSetHandling" << 1
            << QStringList{"INSERT INTO TB_PRODUCT_SCRAP (ScrapID, Handling, InID) VALUES (1, '张三', 1)"} << 0
            << "SELECT Handling FROM TB_PRODUCT_SCRAP WHERE ScrapID=1" << "张三";
    }
    void deleteRefusesOnlyEntriesReferredToByNumber()
    {
        QFETCH(QString, window);
        QFETCH(int, id);
        QFETCH(QStringList, setup);
        QFETCH(int, refusal);
        QFETCH(QString, keptQuery);
        QFETCH(QString, keptName);
        for (const QString &s : setup)
            ExecuteSQL(s);
        const ReferenceList &list = *FindReferenceList(window);
        // An entry that is free to delete gives an empty string; otherwise the refusal text itself
        // is returned.
        QCOMPARE(ReferenceInUse(list, id), refusal ? GetText(refusal) : QString());

        m_f->dialogs.answer(platform::Answer::Yes);
        // Yes is prepared in both cases, so a false result comes from the refusal and not from the
        // user. Exactly one dialog appears: either the refusal or the question with text 5005,
        // never one after the other.
        QCOMPARE(ConfirmReferenceDelete(list, id), refusal == 0);
        const QList<platform::DialogCall> shown = m_f->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, refusal ? GetText(refusal) : GetText(5005));
        if (refusal)
            return;
        DeleteReferenceRow(list, id);
        // Table and column names cannot be bound as SQL parameters, so they are put into the
        // statement from the list definition.
        const QString countSql = QStringLiteral("SELECT Count(*) FROM %1 WHERE %2=%3")
                                     .arg(QLatin1String(list.table), QLatin1String(list.idColumn))
                                     .arg(id);
        QCOMPARE(m_f->value(countSql).toInt(), 0);
        if (!keptQuery.isEmpty())
            QCOMPARE(m_f->value(keptQuery).toString(), keptName);
    }

    void companySaveWritesTheLoadedRow()
    {
        // Two rows are needed to prove that the save goes by the given id: row 7 must change while
        // row 1 keeps its old print name.
        ExecuteSQL(QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName) VALUES (1, '旧', '旧'), (7, ' 检验科 ', '检验科')"));
        // Eleven texts selected by position: 0 is the laboratory name, 1 the print name and 7 the
        // e-mail. The spaces around them must be gone after the save.
        QStringList fields{QStringLiteral(" 检验科 "), QStringLiteral(" 某医院检验科 "), QString(), QString(),
                           QString(), QString(), QString(), QStringLiteral(" lab@example.org "), QString(), QString(),
                           QString()};
        QCOMPARE(CheckCompany(fields), -1);
        SaveCompanyRow(7, fields);
        QCOMPARE(AppState().PrintName, QStringLiteral("某医院检验科"));
        QCOMPARE(m_f->value(QStringLiteral("SELECT CompanyName || '|' || PrintName || '|' || Email FROM TB_COMPANY WHERE CompanyID=7")).toString(),
                 QStringLiteral("检验科|某医院检验科|lab@example.org"));
        QCOMPARE(m_f->value(QStringLiteral("SELECT PrintName FROM TB_COMPANY WHERE CompanyID=1")).toString(), QStringLiteral("旧"));

        // A marker value. The save to the absent row 8 throws, and the marker must survive, so the
        // session's print name may change only when the row was written.
        AppState().PrintName = QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(AppError, SaveCompanyRow(8, fields));
        QCOMPARE(AppState().PrintName, QStringLiteral("x"));

        fields[1] = QStringLiteral("  ");
        QCOMPARE(CheckCompany(fields), 1);
        // Both names are now empty, and the message is about the laboratory, so that field is
        // checked first. Its refusal gives NoField, while a blank print name alone gives 1.
        fields[0].clear();
        QCOMPARE(CheckCompany(fields), NoField);
        QCOMPARE(m_f->dialogs.messages().last().text, QStringLiteral("实验室不能为空！"));
    }

    void positionRoundsToWholeTwipsAndIsStored()
    {
        SaveMasterDataPosition(857.14, -345.5);
        QCOMPARE(Options().FormLeft, 857);
        QCOMPARE(Options().FormTop, -346);
        QCOMPARE(GetSetting(QStringLiteral("FormLeft")), QStringLiteral("857"));
        QCOMPARE(GetSetting(QStringLiteral("FormTop")), QStringLiteral("-346"));
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves away
        // from zero would give 3 for the first, and the earlier -345.5 alone would not reveal the
        // difference.
        SaveMasterDataPosition(2.5, 3.5);
        QCOMPARE(Options().FormLeft, 2);
        QCOMPARE(Options().FormTop, 4);
    }

private:
    std::unique_ptr<StockFixture> m_f;
};

QTEST_GUILESS_MAIN(TestReferenceLists)
#include "tst_reference_lists.moc"
