// Copying the older edition's data: the maps of each step, the link repair, the run with its
// question, failures and their rollback, and the Access reader's failures.
#include "admin/migration.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/password_digest.h"
#include "db/schema.h"
#include "platform/clock.h"
#include "tests/admin/legacy_standin.h"
#include "tests/support/fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using migration::Outcome;
using standin::registerRow;
using standin::stockRow;

namespace {

// Setup fixes the clock at this value, so rows stamped by a run can be compared exactly, down to
// the second.
const QDateTime Moment(QDate(2026, 12, 16), QTime(10, 20, 30));
// Midnight is used because the expiry takes part in matching a movement to its stock-in row. Rows
// built with this value match on it, while the case with 1 January 2017 does not.
const QDateTime Expiry(QDate(2016, 6, 30), QTime(0, 0));

// A file that cannot be opened and an empty one both give an empty array, so equal snapshots say
// nothing about whether the file exists. The missing-target test checks that separately.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder with the blank target and a legacy stand-in beside it.
struct Setup {
    // The program must stay declared before the legacy file: members are built in this order, and
    // the legacy initializer already calls program.path. Destruction runs the other way, so the
    // legacy file goes first.
    TempProgram program;
    standin::LegacyFile legacy{program.path(QStringLiteral("old.mdb"))};

    Setup()
    {
        // Copies of one blank file share its key: no key derivation per test.
        static QTemporaryDir dir;
        // The lambda runs in the first Setup only. Its folder is static as well and is declared
        // before it, so the blank file stays available to later tests. It has the oldest schema
        // version, which gives the upgrade test something to upgrade.
        static const QString blank = [] {
            const QString p = dir.filePath(QStringLiteral("emptyDB.dat"));
            CreateStockDatabase(p, TempProgram::password(), QLatin1String(schema::OldestVersion));
            return p;
        }();
        // QFile::copy does not overwrite, so the blank arrives only where no target exists yet.
        QFile::copy(blank, migration::TargetPath());
        platform::setFixedNow(Moment);
    }
    // The fixed clock is not a member and would outlive this object, so the next user of the clock
    // would inherit it without this reset.
    ~Setup() { platform::setFixedNow({}); }

    // The answer is queued before the run starts because the question comes up inside Run. Each
    // call uses a fresh MigrationRun, so no state of the run object carries over between two calls
    // on one Setup.
    Outcome run(platform::Answer goOn)
    {
        program.dialogs.answer(goOn);
        migration::MigrationRun r;
        return r.Run(legacy.path(), standin::LegacyFile::open);
    }
    // Opens its own connection for each query, so a test sees what has reached the target file and
    // not what a run still holds in memory. The temporary connection lives until the rows have
    // been handed to the caller.
    QList<QVariantList> rows(const QString &sql)
    {
        return db::Connection::open(migration::TargetPath(), TempProgram::password())->query(sql).rows;
    }
    // Fills the reference tables with one row each, except for two users. The values within a row
    // mostly differ from each other, so that a column mapped to the wrong place shows up in
    // referenceMaps.
    void referenceRows()
    {
        legacy.insert(QStringLiteral("zubie"), {{1, QStringLiteral("SH"), QStringLiteral("生化")}});
        legacy.insert(QStringLiteral("danweixinxi"),
                      {{QStringLiteral("市检验所"), QStringLiteral("中山路1号"), QStringLiteral("0571-1"),
                        QStringLiteral("李四"), QStringLiteral("310000"), QStringLiteral("a@b.cn")}});
        legacy.insert(QStringLiteral("renlingbumen"), {{3, QStringLiteral("JY"), QStringLiteral("检验科")}});
        legacy.insert(QStringLiteral("renlingren"), {{4, QStringLiteral("ZS"), QStringLiteral("张三")}});
        legacy.insert(QStringLiteral("cunfangdidian"), {{5, QStringLiteral("BX"), QStringLiteral("冰箱1")}});
        // Both tables get the same ten values, which lets referenceMaps check them against one
        // shared contact list.
        for (const char *t : {"changshang", "gongyingshang"})
            legacy.insert(QString::fromLatin1(t),
                          {{6, QStringLiteral("C"), QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("邮编"),
                            QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("联系人"),
                            QStringLiteral("mail"), QStringLiteral("web")}});
        legacy.insert(QStringLiteral("danwei"), {{8, QStringLiteral("H"), QStringLiteral("盒")}});
        // The order matters: user 9 comes last, and the migrated reagent is expected to carry that
        // number. The blanks around the first password let tests see the trimming before the
        // digest.
        legacy.insert(QStringLiteral("yonghu"),
                      {{2, QStringLiteral("admin"), QStringLiteral("管理员"), QStringLiteral(" abc "), true,
                        QStringLiteral("0101"), true},
                       {9, QStringLiteral("li"), QStringLiteral("李四"), QString(), false, QString(), false}});
        // The numbers 1.5, 20.0 and 30.0 are unequal on purpose. TB_PRODUCT holds them in the
        // order 30.0, 1.5, 20.0, so a swapped pair fails the comparison.
        legacy.insert(QStringLiteral("shijijibenxinxi"),
                      {{11, QStringLiteral("GLU"), QStringLiteral("葡萄糖"), QStringLiteral("2x50ml"),
                        QStringLiteral("盒"), QStringLiteral("生化"), 6, QStringLiteral("国药准字"), false,
                        QStringLiteral("6901234567892"), 1.5, 20.0, QStringLiteral("2-8℃"), 30.0}});
    }
};

} // namespace

// Each slot builds its own Setup with a new target and legacy file, so the slots can run in any
// order. A slot ending in _data supplies the rows for the slot of the same name. The tests judge a
// run by three things: its Outcome, the recorded dialogs, and the rows or raw bytes of the files.
class TestMigration : public QObject {
    Q_OBJECT
private slots:
    void referenceMaps();
    void userMap_data();
    void userMap();
    void orderLines_data();
    void orderLines();
    void movementsAndLinkRepair();
    void unmatchedLinkRollsBack_data();
    void unmatchedLinkRollsBack();
    void answerNoKeepsReferenceDataOnly();
    void secondRunMeetsKeysAndChangesNothing();
    void missingTarget();
    void accessReaderFailures_data();
    void accessReaderFailures();
    void filledTargetUpgradesAsStockDatabase();
};

// One run, then every reference table against its map.
void TestMigration::referenceMaps()
{
    Setup s;
    s.referenceRows();
    // No ends the run after the reference step, and the rows written up to then must still be
    // stored.
    QCOMPARE(s.run(platform::Answer::No), Outcome::ReferenceDataOnly);

    // The placeholder stands for the one column whose name differs between the two tables. Naming
    // the columns fixes their order, so one expected list serves both.
    const QString contactCols = QStringLiteral(
        "Code, %1, PostCode, Address, WEBURL, ContactName, ContactTitle, Email, Phone, Fax, Mobile");
    // Follows the order of contactCols, not that of the legacy row: the postcode comes before the
    // address here and after it there. ContactTitle and Mobile have no legacy value and are
    // expected as empty text, whereas the gaps in the company row are expected as null.
    const QVariantList contact{QStringLiteral("C"),    QStringLiteral("名称"), QStringLiteral("邮编"),
                               QStringLiteral("地址"), QStringLiteral("web"),  QStringLiteral("联系人"),
                               QString(),              QStringLiteral("mail"), QStringLiteral("电话"),
                               QStringLiteral("传真"), QString()};
    // With Select * the expected list also fixes the number and order of the target's columns, so
    // a schema change to one of these tables needs a change here.
    const QList<QPair<QString, QVariantList>> cases{
        {QStringLiteral("Select * From TB_CATEGORY"), {1, QStringLiteral("SH"), QStringLiteral("生化")}},
        {QStringLiteral("Select * From TB_DEPARTMENT"), {3, QStringLiteral("JY"), QStringLiteral("检验科")}},
        {QStringLiteral("Select * From TB_HANDLING"), {4, QStringLiteral("ZS"), QStringLiteral("张三")}},
        {QStringLiteral("Select * From TB_LOCATION"), {5, QStringLiteral("BX"), QStringLiteral("冰箱1")}},
        {QStringLiteral("Select * From TB_UNIT"), {8, QStringLiteral("H"), QStringLiteral("盒")}},
        // Whatever the legacy row holds, the laboratory is number 1.
        {QStringLiteral("Select * From TB_COMPANY"),
         {1, QStringLiteral("市检验所"), QStringLiteral("市检验所"), QStringLiteral("310000"),
          QStringLiteral("中山路1号"), QVariant(), QStringLiteral("李四"), QVariant(), QStringLiteral("a@b.cn"),
          QStringLiteral("0571-1"), QVariant(), QVariant()}},
        {QStringLiteral("Select ManufacturerID, ") + contactCols.arg(QStringLiteral("Manufacturer"))
             + QStringLiteral(" From TB_MANUFACTURER"),
         QVariantList{6} + contact},
        {QStringLiteral("Select SupplierID, ") + contactCols.arg(QStringLiteral("Supplier"))
             + QStringLiteral(" From TB_SUPPLIER"),
         QVariantList{6} + contact},
        // The reagent carries the last user walked (9) and the moment of the migration.
        {QStringLiteral("Select * From TB_PRODUCT"),
         {11, QStringLiteral("GLU"), QStringLiteral("6901234567892"), QStringLiteral("葡萄糖"),
          QStringLiteral("2x50ml"), QStringLiteral("盒"), 6, QStringLiteral("国药准字"), QStringLiteral("2-8℃"),
          QStringLiteral("生化"), 30.0, 1.5, 20.0, false, Moment, 9}},
    };
    for (const auto &[sql, expected] : cases) {
        const QList<QVariantList> rows = s.rows(sql);
        QVERIFY2(rows.size() == 1, qPrintable(sql));
        // Must come before the loop, which indexes the row by the length of the expected list. It
        // also catches a column the list does not know about.
        QVERIFY2(rows[0].size() == expected.size(), qPrintable(sql));
        for (int i = 0; i < expected.size(); ++i) {
            // Numbers compare by value whatever their width.
            const bool same = expected[i].typeId() == QMetaType::Int ? rows[0][i].toLongLong() == expected[i].toLongLong()
                                                                     : rows[0][i] == expected[i];
            QVERIFY2(same, qPrintable(QStringLiteral("%1, position %2: %3").arg(sql).arg(i).arg(rows[0][i].toString())));
        }
    }
}

void TestMigration::userMap_data()
{
    // The password and active columns are variants so that a row can pass a real null, which a
    // QString or bool column could not express.
    QTest::addColumn<QVariant>("password");
    QTest::addColumn<QVariant>("active");
    QTest::addColumn<QString>("digestOf"); // "" for a failed run
    QTest::addColumn<bool>("discontinued");
    QTest::newRow("blanks trimmed") << QVariant(QStringLiteral(" abc ")) << QVariant(true) << QStringLiteral("abc") << false;
    // A null QString inside a variant is still a text value, unlike the invalid variant of the
    // last row. This one migrates and gets a digest; the other makes the run fail.
    QTest::newRow("empty password") << QVariant(QString()) << QVariant(false) << QString() << true;
    QTest::newRow("not active") << QVariant(QStringLiteral("x")) << QVariant(false) << QStringLiteral("x") << true;
    QTest::newRow("null password fails") << QVariant() << QVariant(true) << QStringLiteral("-") << false;
}

void TestMigration::userMap()
{
    QFETCH(QVariant, password);
    QFETCH(QVariant, active);
    QFETCH(QString, digestOf);
    QFETCH(bool, discontinued);
    Setup s;
    s.legacy.insert(QStringLiteral("yonghu"), {{7, QStringLiteral("u"), QStringLiteral("用户"), password, true,
                                                QStringLiteral("0000"), active}});
    // The reagent is there for the last check, which needs a product row to read a user number
    // from.
    s.legacy.insert(QStringLiteral("shijijibenxinxi"), {{1, QStringLiteral("A"), QStringLiteral("试剂")}});
    // The dash marks the case that expects a failed run. No user may remain in the target
    // afterwards.
    if (digestOf == QLatin1String("-")) {
        QCOMPARE(s.run(platform::Answer::No), Outcome::Failed);
        QVERIFY(s.rows(QStringLiteral("Select * From TB_USER")).isEmpty());
        return;
    }
    QCOMPARE(s.run(platform::Answer::No), Outcome::ReferenceDataOnly);
    const QList<QVariantList> users = s.rows(QStringLiteral("Select * From TB_USER"));
    QCOMPARE(users.size(), 1);
    // The digest is taken after trimming, so the legacy text " abc " must give the digest of
    // "abc".
    QCOMPARE(users[0][2].toString(), GetMD5(digestOf));
    QCOMPARE(users[0][3].toString(), QString(31, QLatin1Char('1'))); // every right, whatever it had
    QCOMPARE(users[0][4], QVariant(true));
    // The target stores the opposite of the legacy flag: active true becomes discontinued false.
    QCOMPARE(users[0][5], QVariant(discontinued));
    QVERIFY(users[0][6].isNull());
    // User 7 is the only one migrated, so it is also the last one walked and ends up on the
    // reagent.
    QCOMPARE(s.rows(QStringLiteral("Select UserID From TB_PRODUCT"))[0][0].toInt(), 7);
}

void TestMigration::orderLines_data()
{
    // Goes into the twelfth legacy column and is read back at index 11 of the target row.
    QTest::addColumn<QVariant>("last");
    // Three states are told apart: an invalid variant expects failure, a valid but null one
    // expects null in the target, and any other gives the number to find.
    QTest::addColumn<QVariant>("stored"); // invalid: the run fails
    QTest::newRow("empty text becomes 0") << QVariant(QString()) << QVariant(0.0);
    // A variant built from a type alone is valid yet null, so it passes the isValid test below and
    // then asks for a null column.
    QTest::newRow("null stays null") << QVariant() << QVariant(QMetaType(QMetaType::Double));
    QTest::newRow("number text") << QVariant(QStringLiteral("12.5")) << QVariant(12.5);
    QTest::newRow("text refused by a number column") << QVariant(QStringLiteral("abc")) << QVariant();
}

void TestMigration::orderLines()
{
    QFETCH(QVariant, last);
    QFETCH(QVariant, stored);
    Setup s;
    // The fourth value, "x", has no counterpart in the target: five legacy columns become four. Qt
    // turns the null time into midnight, which is what the expected row spells out.
    s.legacy.insert(QStringLiteral("dingdanjiben"),
                    {{4, QStringLiteral("PO-1"), QDateTime(QDate(2015, 1, 2), QTime()), QStringLiteral("x"), 2}});
    s.legacy.insert(QStringLiteral("dingdanmingxi"),
                    {{1, 4, 11, QStringLiteral("供应商"), 2.0, 3.5, 7.0, QStringLiteral("30"), 1.0, 0.0,
                      QDateTime(QDate(2015, 1, 3), QTime()), last}});
    const Outcome o = s.run(platform::Answer::Yes);
    if (!stored.isValid()) {
        QCOMPARE(o, Outcome::Failed);
        // The order header is sound by itself, so an empty table shows that one bad line takes its
        // order back as well.
        QVERIFY(s.rows(QStringLiteral("Select * From TB_PURCHASEORDER")).isEmpty());
        return;
    }
    QCOMPARE(o, Outcome::Completed);
    QCOMPARE(s.rows(QStringLiteral("Select * From TB_PURCHASEORDER")),
             (QList<QVariantList>{{qlonglong(4), QStringLiteral("PO-1"), QDateTime(QDate(2015, 1, 2), QTime(0, 0)),
                                   qlonglong(2)}}));
    const QList<QVariantList> lines = s.rows(QStringLiteral("Select * From TB_TRANSACTION"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].mid(0, 4), (QVariantList{qlonglong(1), qlonglong(4), qlonglong(11), QStringLiteral("供应商")}));
    QCOMPARE(lines[0][11].isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(lines[0][11].toDouble(), stored.toDouble());
}

// Stock-in, stock-out, scrap and stock rows, with missing links filled from the lowest matching
// stock-in number; rows already linked keep their link.
void TestMigration::movementsAndLinkRepair()
{
    Setup s;
    const QString lot = QStringLiteral("L1");
    // The arguments are row number, kind (1 stock-in, 2 stock-out, 3 scrap), reagent, lot, expiry,
    // supplier and an optional link. Row 30 fits both 20 and 12 and must take 12, although 20 was
    // inserted first. Row 32 has supplier 6, so only 13 fits.
    s.legacy.insert(QStringLiteral("shijibiandongdengji"),
                    {registerRow(20, 1, 11, lot, Expiry, 5),
                     registerRow(12, 1, 11, lot, Expiry, 5),                                  // lowest match
                     registerRow(13, 1, 11, lot, Expiry, 6),                                  // other supplier
                     registerRow(30, 2, 11, QStringLiteral("l1"), Expiry, 5),                 // Jet ignores case
                     registerRow(31, 2, 11, lot, Expiry, 5, QStringLiteral("20")),            // linked already
                     registerRow(32, 2, 11, lot, Expiry, 6, QString()),                       // empty link
                     registerRow(40, 3, 11, lot, Expiry, 5, QStringLiteral("13"))});           // linked scrap
    // Row 2 has no link and supplier 5, so the repair must find 12. Row 1 brings its link to 13
    // along. They are inserted in reverse, which is why the check below sorts by number.
    s.legacy.insert(QStringLiteral("shijikucun"), {stockRow(2, 11, lot, Expiry, 4.5, 5), stockRow(1, 11, lot, Expiry, 3, 6, QStringLiteral("13"))});
    const QByteArray before = bytes(s.legacy.path());

    QCOMPARE(s.run(platform::Answer::Yes), Outcome::Completed);
    QCOMPARE(bytes(s.legacy.path()), before); // the legacy file is only read

    // One warning before each repair that has rows (stock-out and stock; the scrap is linked).
    const QString warning = QStringLiteral("含有早期数据，需要查询补充入库ID，入库、出库、库存数据可能不准确");
    QCOMPARE(MessageTexts(s.program.dialogs), (QStringList{QStringLiteral("导入基础数据成功！\r\n\r\n需要继续导入交易数据码？"), warning,
                                            warning, QStringLiteral("数据库升级成功！")}));
    QCOMPARE(s.program.dialogs.messages()[1].icon, platform::Icon::Warning);

    // The full row shows that number, invoice, lot, expiry and supplier come from register row 12
    // itself, while the time of entry is the moment of the migration.
    QCOMPARE(s.rows(QStringLiteral("Select * From TB_PRODUCT_IN Where InID = 12")),
             (QList<QVariantList>{{qlonglong(12), QDateTime(QDate(2015, 3, 1), QTime(9, 30)), QStringLiteral("N12"),
                                   qlonglong(5), QStringLiteral("FP12"), qlonglong(11), lot, Expiry, 10.5, 2.25,
                                   QStringLiteral("冰箱1"), qlonglong(7), Moment, false, QVariant()}}));
    // Of the seven register rows, three are stock-ins (20, 12 and 13). The others must not land in
    // this table.
    QCOMPARE(s.rows(QStringLiteral("Select Count(*) From TB_PRODUCT_IN"))[0][0].toInt(), 3);
    // Row 31 matches 12 too, and 12 is lower, but its own link to 20 wins. Repair touches missing
    // links only.
    QCOMPARE(s.rows(QStringLiteral("Select OutID, InID From TB_PRODUCT_OUT Order By OutID")),
             (QList<QVariantList>{{qlonglong(30), qlonglong(12)}, {qlonglong(31), qlonglong(20)}, {qlonglong(32), qlonglong(13)}}));
    QCOMPARE(s.rows(QStringLiteral("Select * From TB_PRODUCT_OUT Where OutID = 30")),
             (QList<QVariantList>{{qlonglong(30), QDateTime(QDate(2015, 3, 1), QTime(9, 30)), QStringLiteral("N30"),
                                   QStringLiteral("检验科"), QStringLiteral("张三"), 10.5, 2.25, qlonglong(12),
                                   qlonglong(7), Moment, false, QVariant()}}));
    // The target's column really is spelled ScarpCause, so the query has to use that spelling.
    QCOMPARE(s.rows(QStringLiteral("Select ScrapID, ScarpCause, InID, Cancel From TB_PRODUCT_SCRAP")),
             (QList<QVariantList>{{qlonglong(40), QStringLiteral("过期"), qlonglong(13), false}}));
    // A target stock row holds just its number, the amount and the link. Lot and expiry are
    // reached through the stock-in row, so a wrong link would give the stock a wrong lot.
    QCOMPARE(s.rows(QStringLiteral("Select * From TB_INVENTORY Order By InventoryID")),
             (QList<QVariantList>{{qlonglong(1), 3.0, qlonglong(13)}, {qlonglong(2), 4.5, qlonglong(12)}}));
}

// The test offers a single stock-in: reagent 11, lot L1, Expiry, supplier 5. Each case here
// departs from it in one matching value, so no link can be found.
void TestMigration::unmatchedLinkRollsBack_data()
{
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QString>("table");
    QTest::newRow("stock-out without stock-in")
        << registerRow(30, 2, 11, QStringLiteral("L2"), Expiry, 5) << QStringLiteral("shijibiandongdengji");
    // In SQL a comparison with null is not true, so a null lot matches no stock-in even though
    // every other value agrees.
    QTest::newRow("scrap with a null lot") << registerRow(30, 3, 11, QVariant(), Expiry, 5)
                                           << QStringLiteral("shijibiandongdengji");
    QTest::newRow("stock of another expiry")
        << stockRow(1, 11, QStringLiteral("L1"), QDateTime(QDate(2017, 1, 1), QTime(0, 0)), 1, 5)
        << QStringLiteral("shijikucun");
}

void TestMigration::unmatchedLinkRollsBack()
{
    QFETCH(QVariantList, row);
    QFETCH(QString, table);
    Setup s;
    // These rows reach the target before the question is asked. They make the final byte
    // comparison meaningful: a failure after Yes must take the reference data back too.
    s.referenceRows();
    s.legacy.insert(QStringLiteral("shijibiandongdengji"), {registerRow(12, 1, 11, QStringLiteral("L1"), Expiry, 5)});
    s.legacy.insert(table, {row});
    const QByteArray legacyBefore = bytes(s.legacy.path());
    const QByteArray targetBefore = bytes(migration::TargetPath());

    QCOMPARE(s.run(platform::Answer::Yes), Outcome::Failed);
    const QStringList texts = MessageTexts(s.program.dialogs);
    QCOMPARE(texts.size(), 4); // question, warning, error box, failure
    // Only the start of the text is compared, so the wording after the number is free to vary.
    QVERIFY2(texts[2].startsWith(QStringLiteral("Error #3021: ")), qPrintable(texts[2]));
    QCOMPARE(texts[3], QStringLiteral("数据库升级失败！请联系开发商"));
    // A failure must also end the busy state, or the program would go on looking occupied after
    // the last message.
    QVERIFY(!s.program.dialogs.busy);
    QCOMPARE(bytes(s.legacy.path()), legacyBefore);
    QCOMPARE(bytes(migration::TargetPath()), targetBefore);
}

void TestMigration::answerNoKeepsReferenceDataOnly()
{
    // Unlike the other cases this one does not use Setup::run, which would script an answer and
    // would not let the test look at the run object afterwards.
    Setup s;
    s.referenceRows();
    s.legacy.insert(QStringLiteral("shijibiandongdengji"), {registerRow(12, 1, 11, QStringLiteral("L1"), Expiry, 5)});
    s.legacy.insert(QStringLiteral("shijikucun"), {stockRow(1, 11, QStringLiteral("L1"), Expiry, 1, 5)});
    // An unscripted question takes its default button, No.
    migration::MigrationRun r;
    QCOMPARE(r.Run(s.legacy.path(), standin::LegacyFile::open), Outcome::ReferenceDataOnly);
    // Checked while the run object still exists, so the closing has to be done by Run itself and
    // not by the destructor.
    QVERIFY(!r.DataObjectsOpen());
    // The question is the only message: answering No brings neither a link warning nor the success
    // text.
    QCOMPARE(s.program.dialogs.messages().size(), 1);
    QCOMPARE(s.program.dialogs.messages()[0].buttons, platform::Buttons::YesNo);
    QCOMPARE(s.program.dialogs.messages()[0].icon, platform::Icon::Question);
    QCOMPARE(s.rows(QStringLiteral("Select Count(*) From TB_PRODUCT"))[0][0].toInt(), 1);
    QCOMPARE(s.rows(QStringLiteral("Select Count(*) From TB_USER"))[0][0].toInt(), 2);
    // The legacy file holds a stock-in and a stock row, so empty target tables here show that
    // those rows were held back.
    for (const char *t : {"TB_PRODUCT_IN", "TB_PRODUCT_OUT", "TB_PRODUCT_SCRAP", "TB_INVENTORY", "TB_PURCHASEORDER"})
        QVERIFY2(s.rows(QStringLiteral("Select * From %1").arg(QLatin1String(t))).isEmpty(), t);
}

void TestMigration::secondRunMeetsKeysAndChangesNothing()
{
    Setup s;
    s.referenceRows();
    s.legacy.insert(QStringLiteral("shijibiandongdengji"), {registerRow(12, 1, 11, QStringLiteral("L1"), Expiry, 5)});
    QCOMPARE(s.run(platform::Answer::Yes), Outcome::Completed);
    const QByteArray filled = bytes(migration::TargetPath());
    // The record of the first run is dropped so that the count below covers the second run alone.
    s.program.dialogs.calls.clear();
    // The reference rows now meet their own numbers already in the target, so the second run fails
    // on them.
    QCOMPARE(s.run(platform::Answer::Yes), Outcome::Failed);
    // An unmatched link gives four messages, including the question and a warning. Two fit a run
    // that stops before it gets to ask.
    QCOMPARE(MessageTexts(s.program.dialogs).size(), 2);
    QCOMPARE(bytes(migration::TargetPath()), filled);
}

void TestMigration::missingTarget()
{
    Setup s;
    s.referenceRows();
    // SQLite creates a missing file on opening unless told not to, so the target's absence is
    // checked again after the run.
    QFile::remove(migration::TargetPath());
    QCOMPARE(s.run(platform::Answer::Yes), Outcome::Failed);
    QVERIFY(!QFile::exists(migration::TargetPath())); // never created
    QCOMPARE(MessageTexts(s.program.dialogs).last(), QStringLiteral("数据库升级失败！请联系开发商"));
}

// The first and last rows have the same content. The test tells them apart by their tags, so
// renaming "missing file" would change what is tested.
void TestMigration::accessReaderFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("not an Access file") << QByteArray(4096, 'x');
    QTest::newRow("empty file") << QByteArray();
}

void TestMigration::accessReaderFailures()
{
    QFETCH(QByteArray, content);
    Setup s;
    const QString path = s.program.path(QStringLiteral("legacy.mdb"));
    if (QTest::currentDataTag() != QLatin1String("missing file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The reader is first called directly to show that it throws. The run below gets the same path
    // and must turn the failure into an outcome and a message.
    QVERIFY_THROWS_EXCEPTION(AppError, migration::OpenMdbSource(path));
    const QByteArray targetBefore = bytes(migration::TargetPath());
    migration::MigrationRun r;
    QCOMPARE(r.Run(path), Outcome::Failed);
    QCOMPARE(MessageTexts(s.program.dialogs).last(), QStringLiteral("数据库升级失败！请联系开发商"));
    QCOMPARE(bytes(migration::TargetPath()), targetBefore);
}

// The filled target, put in use as the stock database, is brought to the current form at start.
void TestMigration::filledTargetUpgradesAsStockDatabase()
{
    Setup s;
    s.referenceRows();
    s.legacy.insert(QStringLiteral("shijibiandongdengji"), {registerRow(12, 1, 11, QStringLiteral("L1"), Expiry, 5)});
    QCOMPARE(s.run(platform::Answer::Yes), Outcome::Completed);
    QVERIFY(QFile::copy(migration::TargetPath(), s.program.path(QStringLiteral("Data/Quellaro.dat"))));
    // UpgradeDatabase and GetScalar take no path and work on the one set here, so this must come
    // before them.
    AppState().DatabasePath = s.program.path(QStringLiteral("Data/Quellaro.dat"));
    QVERIFY(UpgradeDatabase());
    QCOMPARE(GetScalar(QStringLiteral("Select Ver From DB_VERSION")), QLatin1String(schema::CurrentVersion));
    // The legacy password was " abc ", so this follows it through trimming, digest and upgrade.
    QCOMPARE(GetScalar(QStringLiteral("Select PassWord From TB_USER Where UserName = ?"), {QStringLiteral("管理员")}),
             GetMD5(QStringLiteral("abc")));
    // The migration writes 31 rights, as userMap shows. The upgrade must extend the string to 35.
    QCOMPARE(GetScalar(QStringLiteral("Select UserRight From TB_USER Where UserID = 2")).size(), 35);
    // The date is written as a Jet literal, month first, and must find the expiry that the
    // migration stored for 30 June 2016.
    QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From TB_PRODUCT_IN Where ExpDate = #06-30-2016#")),
             QStringLiteral("1"));
}

// Runs with a core application and no GUI; the dialogs are answered and recorded by the fixture.
// The moc include has to follow because a Q_OBJECT class declared in a source file gets its
// meta-object code that way.
QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
