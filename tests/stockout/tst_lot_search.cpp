// Finding and taking lots: the search table, the fallback, expiry classes, the pick and the scan.
#include "db/data_access.h"
#include "core/pinyin.h"
#include "stockout/lot_search.h"
#include "movements/out_queries.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

// Checks how lots are found, picked and issued, from the text typed into a search field to the lot
// proposed for a movement. PlanLotSearch turns text, method and window into parameterised queries,
// RunLotSearch tries them in turn and reports which one it used, and PickLot turns a listed row
// into a proposed amount. The planning and expiry class tests are pure calls, while those that
// read or write tables first build a local StockFixture, whose lots have ids 1 to 3, so a first
// added lot is 4. ScanPending carries state between calls, so the order of its calls is what that
// test is about.
class TestLotSearch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once per row,
    // so both names must change together.
    void listQueriesAsWritten();
    void plan_data();
    void plan();
    void planWithAPickedName_data();
    void planWithAPickedName();
    void searchFallsBack();
    void expiryLists();
    void expiryClass();
    void pick_data();
    void pick();
    void scrapPickProposesTheWholeStock();
    void scanPending();
    void addTypedNames();
};

namespace {
// Takes column 0 of each row and keeps the row order, so comparing the result checks the sorting
// as well as the selection. No rows give an empty list.
QStringList ids(const db::ResultSet &rs)
{
    QStringList out;
    for (const QVariantList &r : rs.rows)
        out.append(r.value(0).toString());
    return out;
}

QStringList ids(const db::Rows &rows) { return ids(rows.toResultSet()); }
} // namespace

void TestLotSearch::listQueriesAsWritten()
{
    // Other windows and the queries read these by position and extend them with "AND ...".
    QCOMPARE(ProductOutListQuery,
             QStringLiteral(
                 "SELECT TB_PRODUCT_OUT.OutID, TB_PRODUCT_OUT.Date, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
                 "TB_MANUFACTURER.Manufacturer, TB_PRODUCT_IN.Lot, Format(TB_PRODUCT_OUT.Amount,'Standard') AS Amount, "
                 "TB_PRODUCT.Unit, Format(TB_PRODUCT_OUT.UnitPrice,'Standard') AS UnitPrice, "
                 "Format(TB_PRODUCT_OUT.Amount*TB_PRODUCT_OUT.UnitPrice,'Standard') AS [SUM], TB_PRODUCT_OUT.SerialNumber, "
                 "TB_PRODUCT_OUT.Department, TB_PRODUCT_OUT.Handling, TB_PRODUCT_IN.ExpDate, TB_PRODUCT.Category, "
                 "TB_PRODUCT.DaysWhenUnseal, TB_PRODUCT_IN.Location, TB_USER.UserName, TB_PRODUCT_OUT.EnterTime, "
                 "TB_PRODUCT.Code, TB_PRODUCT_IN.StoreCode, TB_PRODUCT.Barcode, TB_PRODUCT.TenderCode FROM TB_SUPPLIER "
                 "INNER JOIN (TB_USER INNER JOIN ((TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID "
                 "= TB_PRODUCT.ManufacturerID) INNER JOIN (TB_PRODUCT_IN INNER JOIN TB_PRODUCT_OUT ON TB_PRODUCT_IN.InID = "
                 "TB_PRODUCT_OUT.InID) ON TB_PRODUCT.ProductID = TB_PRODUCT_IN.ProductID) ON TB_USER.UserID = "
                 "TB_PRODUCT_OUT.UserID) ON TB_SUPPLIER.SupplierID = TB_PRODUCT_IN.SupplierID WHERE "
                 "TB_PRODUCT_OUT.Cancel=False "));
    // The trailing space checked at the end matters because callers append "AND ..." directly to
    // the text.
    QVERIFY(ProductScrapListQuery.startsWith(QStringLiteral("SELECT TB_PRODUCT_SCRAP.ScrapID, TB_PRODUCT_SCRAP.Date, ")));
    QVERIFY(ProductScrapListQuery.contains(QStringLiteral("TB_PRODUCT.TenderCode, TB_PRODUCT_SCRAP.ScarpCause FROM")));
    QVERIFY(!ProductScrapListQuery.contains(QStringLiteral("TB_PRODUCT_OUT")));
    QVERIFY(ProductScrapListQuery.endsWith(QStringLiteral("WHERE TB_PRODUCT_SCRAP.Cancel=False ")));

    StockFixture f;
    QCOMPARE(OpenRecordset(ProductOutListQuery).FieldCount(), 23);
    QCOMPARE(OpenRecordset(ProductScrapListQuery).FieldCount(), 24);
    // The lot list has 16 columns, and expiryLists() reads the stock-in id from the last one,
    // index 15. A column added or moved must be followed there.
    Recordset &lots = OpenRecordset(AllLotsQuery().Statement);
    QCOMPARE(lots.FieldCount(), 16);
    // The lot of the reagent whose manufacturer is missing is not listed.
    f.addIn(StockFixture::Amylase, 2, QDate(2025, 1, 1));
    // The count stays at 3 although a fourth lot was just added: the inner joins find no
    // manufacturer for its reagent and drop the row.
    QCOMPARE(OpenRecordset(AllLotsQuery().Statement).RecordCount(), 3);
}

void TestLotSearch::plan_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("storeCodes");
    QTest::addColumn<bool>("scan");
    // An empty list means that no search is planned at all.
    QTest::addColumn<QStringList>("conditions"); // of the queries, in order
    QTest::addColumn<QString>("searched");        // the parameter's text; empty: the typed text
    const int out = int(MovementKind::Out), scrap = int(MovementKind::Scrap);
    // Reagent columns are matched in the catalogue, the store code on the stock-in row.
    const QString reagent = QStringLiteral("TB_PRODUCT_IN.ProductID IN (SELECT ProductID FROM TB_PRODUCT WHERE %1)");
    // Method 0 on typed text tries the code first and the name second. The order counts, because
    // the second query is only a fallback.
    const QString code = reagent.arg(QStringLiteral("Code Like ?")), name = reagent.arg(QStringLiteral("ProductName Like ?"));
    const QString bc = reagent.arg(QStringLiteral("Barcode = ?")), sc = QStringLiteral("TB_PRODUCT_IN.StoreCode = ?");
    const QString bcLike = reagent.arg(QStringLiteral("Barcode Like ?")), scLike = QStringLiteral("TB_PRODUCT_IN.StoreCode Like ?");
    QTest::newRow("0, seven digits: code then name") << out << "1234567" << "0" << false << false << QStringList{code, name} << QString();
    QTest::newRow("0, letters") << out << "pt" << "0" << false << false << QStringList{code, name} << QString();
    QTest::newRow("0, barcode scan") << out << "6901234567892" << "0" << false << true << QStringList{bc, sc} << QString();
    // The store code setting only swaps the two queries: the same two columns are searched, with
    // the store code now first.
    QTest::newRow("0, scan, store codes") << out << "2401041001236" << "0" << true << true << QStringList{sc, bc} << QString();
    // In the issue window method 1 counts as a scan even for two digits, yet matches with Like, so
    // part of a code is enough.
    QTest::newRow("1, two digits") << out << "69" << "1" << false << true << QStringList{bcLike, scLike} << QString();
    QTest::newRow("1, store codes") << out << "24" << "1" << true << true << QStringList{scLike, bcLike} << QString();
    QTest::newRow("2") << out << "ns" << "2" << false << false << QStringList{code} << QString();
    QTest::newRow("3") << out << "尿" << "3" << false << false << QStringList{name} << QString();
    // The same 13 digits that are a scan in the issue window are a plain search here, with Like in
    // place of an exact match.
    QTest::newRow("scrap, 0, 13 digits: contains, no scan") << scrap << "6901234567892" << "0" << false << false
                                                           << QStringList{bcLike, scLike} << QString();
    QTest::newRow("scrap, 1") << scrap << "69" << "1" << false << false << QStringList{bcLike, scLike} << QString();
    QTest::newRow("unknown method") << out << "69" << "7" << false << false << QStringList{} << QString();
}

namespace {
// A failed QCOMPARE returns from this helper only, so the calling test still runs its remaining
// lines.
void comparePlan(const LotSearchPlan &p, bool scan, const QStringList &conditions, const QString &searched,
                 const QString &text)
{
    QCOMPARE(p.Scan, scan);
    QCOMPARE(p.Search, !conditions.isEmpty());
    // The sizes must agree before the loop, which indexes the plan's queries by the expected
    // conditions.
    QCOMPARE(p.Queries.size(), conditions.size());
    for (int i = 0; i < conditions.size(); ++i) {
        // Condition and sort order are matched as one piece, so nothing may stand between them,
        // and each query must end its filter with the shared order.
        QVERIFY2(p.Queries[i].Statement.contains(QStringLiteral("WHERE ") + conditions[i] + LotListOrder),
                 qPrintable(p.Queries[i].Statement));
        // The typed text is a parameter, upper-cased.
        QCOMPARE(p.Queries[i].Params.size(), 1);
        // Like parameters carry % signs, so typed text is only looked for inside the parameter.
        // When a row names the searched text, what remains without the % signs must equal it:
        // "尿素2401041001236" has to give "2401041001236", with no part of the name left.
        const QString param = p.Queries[i].Params[0].toString();
        if (searched.isEmpty())
            QVERIFY(param.contains(text.toUpper()));
        else
            QCOMPARE(QString(param).remove(QLatin1Char('%')), searched);
    }
}
} // namespace

void TestLotSearch::plan()
{
    QFETCH(int, window);
    QFETCH(QString, text);
    QFETCH(QString, method);
    QFETCH(bool, storeCodes);
    QFETCH(bool, scan);
    QFETCH(QStringList, conditions);
    QFETCH(QString, searched);
    comparePlan(PlanLotSearch(MovementKind(window), text, method, storeCodes), scan, conditions, searched, text);
}

void TestLotSearch::planWithAPickedName_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("picked"); // the name the last pick put into the field
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("scan");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("searched");
    const int out = int(MovementKind::Out), scrap = int(MovementKind::Scrap);
    const QString reagent = QStringLiteral("TB_PRODUCT_IN.ProductID IN (SELECT ProductID FROM TB_PRODUCT WHERE %1)");
    const QString code = reagent.arg(QStringLiteral("Code Like ?")), name = reagent.arg(QStringLiteral("ProductName Like ?"));
    const QString bc = reagent.arg(QStringLiteral("Barcode = ?")), sc = QStringLiteral("TB_PRODUCT_IN.StoreCode = ?");
    const QString bcLike = reagent.arg(QStringLiteral("Barcode Like ?")), scLike = QStringLiteral("TB_PRODUCT_IN.StoreCode Like ?");
    const QString glucose = QStringLiteral("葡萄糖测定试剂盒"), scan = QStringLiteral("6901234567892");
    // A scan put into the picked name, wherever the caret was, is what is searched.
    QTest::newRow("a scan after the name") << out << glucose << glucose + scan << "0" << true << QStringList{bc, sc} << scan;
    QTest::newRow("a scan before the name") << out << glucose << scan + glucose << "0" << true << QStringList{bc, sc} << scan;
    // The digits split the name into "葡萄糖" and "测定试剂盒", which together are again the picked name.
    QTest::newRow("a scan in the name") << out << glucose << QStringLiteral("葡萄糖") + scan + QStringLiteral("测定试剂盒")
                                        << "0" << true << QStringList{bc, sc} << scan;
    // Separating the number from the name does not depend on the scan flag: the scrap window
    // searches the bare store code, yet Scan stays false.
    QTest::newRow("scrap, a store code after the name") << scrap << QStringLiteral("尿素") << "尿素2401041001236" << "1" << false
                                                        << QStringList{bcLike, scLike} << "2401041001236";
    // The text ends in 21 digits in a row, 8 from the name and 13 from the scan. The digits alone
    // do not show where the scan starts; the picked name does.
    QTest::newRow("a picked name ending in digits, a scan after it")
        << out << QStringLiteral("试剂F20231205") << QStringLiteral("试剂F20231205") + scan << "0" << true
        << QStringList{bc, sc} << scan;
    // A name typed in full is searched as typed, whatever digits it ends in.
    QTest::newRow("a name ending in digits, typed, nothing picked")
        << out << QString() << "试剂F20231205" << "0" << false << QStringList{code, name} << QString();
    // The text does not contain the picked name, so its eight final digits are not split off and
    // the whole text is searched.
    QTest::newRow("a name ending in digits, typed over another")
        << out << glucose << "试剂F20231205" << "0" << false << QStringList{code, name} << QString();
    // Seven digits are too few for a scan, so name and digits are searched together as one text.
    QTest::newRow("seven digits put into the name") << out << glucose << glucose + QStringLiteral("6901234") << "0" << false
                                                    << QStringList{code, name} << QString();
    // "+" and a number of eight characters is a top-up, never a scan.
    QTest::newRow("+1000.00") << out << QString() << "+1000.00" << "0" << false << QStringList{code, name} << QString();
    // Without the plus sign, method 1 in this window treats even two digits as a scan.
    QTest::newRow("+10.2500, method 1") << out << QString() << "+10.2500" << "1" << false << QStringList{bcLike, scLike}
                                        << QString();
    QTest::newRow("+12345678") << out << glucose << "+12345678" << "0" << false << QStringList{code, name} << QString();
}

void TestLotSearch::planWithAPickedName()
{
    QFETCH(int, window);
    QFETCH(QString, picked);
    QFETCH(QString, text);
    QFETCH(QString, method);
    QFETCH(bool, scan);
    QFETCH(QStringList, conditions);
    QFETCH(QString, searched);
    const LotSearchPlan p = PlanLotSearch(MovementKind(window), text, method, false, picked);
    comparePlan(p, scan, conditions, searched, text);
    // Reads as an implication: a text starting with "+" must not be marked as a code search. Other
    // texts pass unchecked.
    QVERIFY(!text.startsWith(QLatin1Char('+')) || !p.CodeSearch);
}

void TestLotSearch::searchFallsBack()
{
    StockFixture f;
    f.addIn(StockFixture::Glucose, 4, QDate(2024, 3, 1)); // an earlier-expiring second lot
    // Nothing in the code, something in the name: the name's lots.
    LotSearchResult r = RunLotSearch(PlanLotSearch(MovementKind::Out, QStringLiteral("葡萄"), QStringLiteral("0"), false));
    QCOMPARE(r.QueryUsed, 1);
    QCOMPARE(ids(r.Rows), (QStringList{"4", "1"})); // earliest expiry first
    // A scanned barcode: both lots of the reagent.
    r = RunLotSearch(PlanLotSearch(MovementKind::Out, QStringLiteral("6901234567892"), QStringLiteral("0"), false));
    QCOMPARE(r.QueryUsed, 0);
    QCOMPARE(ids(r.Rows), (QStringList{"4", "1"}));
    // A store code that is no barcode.
    r = RunLotSearch(PlanLotSearch(MovementKind::Out, QStringLiteral("2401041001243"), QStringLiteral("0"), false));
    QCOMPARE(r.QueryUsed, 1);
    QCOMPARE(ids(r.Rows), QStringList{"3"});
    // A value that matches nothing at all lists nothing, through both queries.
    r = RunLotSearch(PlanLotSearch(MovementKind::Out, QStringLiteral("zzz'; drop"), QStringLiteral("0"), false));
    QCOMPARE(r.QueryUsed, 1);
    QCOMPARE(r.Rows.rowCount(), 0);
    // One space: every lot in the fixed order, the field emptied.
    const LotSearchPlan all = PlanLotSearch(MovementKind::Out, QStringLiteral(" "), QStringLiteral("0"), false);
    QVERIFY(all.EmptyField);
    QCOMPARE(ids(RunLotSearch(all).Rows), (QStringList{"2", "3", "4", "1"}));
    // An empty field searches nothing.
    QVERIFY(!PlanLotSearch(MovementKind::Out, QString(), QStringLiteral("0"), false).Search);
    // A category is a parameter.
    QCOMPARE(ids(ListLots(CategoryLotsQuery(QStringLiteral("免疫")))), (QStringList{"2", "3"}));
    // The whole text is compared as one category name, so the OR never becomes part of the
    // condition.
    QVERIFY(ListLots(CategoryLotsQuery(QStringLiteral("免疫' OR '1'='1"))).rows.isEmpty());
}

void TestLotSearch::expiryLists()
{
    StockFixture f(QDate(2026, 3, 10));
    // The four dates sit on the limits for 10 March and 30 days: the day itself, day 30 (9 April),
    // day 31 (10 April), and a date already past.
    const qint32 a = f.addIn(StockFixture::Urea, 1, QDate(2026, 3, 10));
    const qint32 b = f.addIn(StockFixture::Urea, 1, QDate(2026, 4, 9));
    f.addIn(StockFixture::Urea, 1, QDate(2026, 4, 10));
    const qint32 d = f.addIn(StockFixture::Urea, 1, QDate(2026, 3, 1));
    // Sorts the ids because this test is about which lots are listed, not in what order.
    auto inIds = [](const db::ResultSet &rs) {
        QList<int> out;
        for (const QVariantList &r : rs.rows)
            out.append(r.value(15).toInt());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The fixture's lots of 2025 are long expired too.
    QCOMPARE(inIds(ListLots(ExpiredLotsQuery(QDate(2026, 3, 10)))), (QList<int>{1, 2, 3, a, d}));
    QCOMPARE(inIds(ListLots(ExpiringLotsQuery(QDate(2026, 3, 10), 30))), (QList<int>{a, b}));
}

void TestLotSearch::expiryClass()
{
    const QDate day(2026, 3, 10);
    // The classes do not overlap, unlike the two lists: the expiry day itself is Expired only,
    // days 1 to 30 are Soon, and day 31 is None.
    QCOMPARE(ClassifyExpiry(day.addDays(-1), day, 30), ExpiryClass::Expired);
    QCOMPARE(ClassifyExpiry(day, day, 30), ExpiryClass::Expired);
    QCOMPARE(ClassifyExpiry(day.addDays(1), day, 30), ExpiryClass::Soon);
    QCOMPARE(ClassifyExpiry(day.addDays(30), day, 30), ExpiryClass::Soon);
    QCOMPARE(ClassifyExpiry(day.addDays(31), day, 30), ExpiryClass::None);
}

void TestLotSearch::pick_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("lastIssued"); // 0: none
    // The stock rounded to a whole number, halves to even, but at least 1: 2.5 gives 2, 3.5 gives
    // 4, and 0.3 gives 1.
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    // Normally the spin value as text. For a stock below one it is the stock itself with two
    // decimals, since the spin box cannot go under 1.
    QTest::addColumn<QString>("amountText");
    QTest::newRow("below one") << 0.5 << 0.0 << 1 << 1 << "0.50";
    QTest::newRow("2.50 rounds to even") << 2.5 << 0.0 << 2 << 1 << "1";
    QTest::newRow("3.50 rounds to even") << 3.5 << 0.0 << 4 << 1 << "1";
    // A last amount above the maximum is not cut down to 5; the proposal goes back to 1.
    QTest::newRow("last 7, max 5") << 5.0 << 7.0 << 5 << 1 << "1";
    QTest::newRow("last 0.4") << 5.0 << 0.4 << 5 << 1 << "1";
    // The last amount is rounded like the stock: 2.5 proposes 2, while 3.5 in the next row
    // proposes 4.
    QTest::newRow("last 2.5, max 3") << 3.0 << 2.5 << 3 << 2 << "2";
    QTest::newRow("last 3.5, max 4") << 4.0 << 3.5 << 4 << 4 << "4";
    QTest::newRow("last 2 on a lot below one") << 0.3 << 2.0 << 1 << 1 << "0.30";
}

void TestLotSearch::pick()
{
    QFETCH(double, stock);
    QFETCH(double, lastIssued);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QString, amountText);
    StockFixture f;
    const qint32 in = f.addIn(StockFixture::Urea, 9, QDate(2025, 2, 1), QStringLiteral("20240105001"), stock, 3.456);
    if (lastIssued > 0) {
        // Both issues are on lots other than the picked one, so the proposal does not depend on
        // that lot's own history. The second is cancelled and must be ignored: counting its 99
        // would exceed the maximum and turn an expected 4 into 1.
        f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, InID, Amount, Cancel) VALUES (1, 2, ?, 0), (2, 3, 99, 1)"),
               {lastIssued});
    }
    // AllLotsQuery() has no WHERE of its own, so one can be appended. If no row came back,
    // value(0) would give an empty row and the comparisons below would fail instead of the index.
    const db::ResultSet rs = ListLots({AllLotsQuery().Statement + QStringLiteral("WHERE TB_INVENTORY.InID = ?"), {in}});
    const LotPick p = PickLot(MovementKind::Out, rs.rows.value(0));
    QCOMPARE(p.SpinMin, 1);
    QCOMPARE(p.SpinMax, max);
    QCOMPARE(p.SpinValue, value);
    QCOMPARE(p.AmountText, amountText);
    QCOMPARE(p.ProductID, StockFixture::Urea);
    QCOMPARE(p.Lot.InID, in);
    QCOMPARE(p.Lot.ExpDate, QDate(2025, 2, 1));
    QCOMPARE(p.PriceText, QStringLiteral("3.46"));
    QCOMPARE(p.Unit, QStringLiteral("盒"));
}

void TestLotSearch::scrapPickProposesTheWholeStock()
{
    StockFixture f;
    // The spin box may stand above or below the real stock: 3.5 shows 4 and 2.5 shows 2. The text
    // keeps the exact amount, so scrapping leaves no remainder.
    for (const auto &[stock, max, text] : {std::tuple{3.5, 4, "3.50"}, std::tuple{2.5, 2, "2.50"}, std::tuple{0.3, 1, "0.30"}}) {
        const qint32 in = f.addIn(StockFixture::Urea, 9, QDate(2025, 2, 1), QStringLiteral("20240105001"), stock);
        const db::ResultSet rs = ListLots({AllLotsQuery().Statement + QStringLiteral("WHERE TB_INVENTORY.InID = ?"), {in}});
        const LotPick p = PickLot(MovementKind::Scrap, rs.rows.value(0));
        QCOMPARE(p.SpinMax, max);
        QCOMPARE(p.SpinValue, max);
        QCOMPARE(p.AmountText, QString::fromUtf8(text));
        // 0.3 has no exact single value, and the difference is large enough for QCOMPARE to reject
        // a plain 0.3. The values 3.5 and 2.5 are exact either way.
        QCOMPARE(p.Lot.Stock, double(float(stock))); // held as a single
    }
}

void TestLotSearch::scanPending()
{
    StockFixture f;
    ScanPending scan;
    const db::Rows found =
        RunLotSearch(PlanLotSearch(MovementKind::Out, QStringLiteral("6907654321001"), QStringLiteral("0"), false)).Rows;
    scan.searchStarted();
    scan.scanListed(found);
    QVERIFY(scan.isSet());
    // Only a lot the scan listed is issued by itself, once.
    QVERIFY(!scan.takeLot(1));
    // Listed again so that the accepted take starts from a fresh scan, whatever the refused one
    // left behind. Taking lot 2 then uses the scan up, and the same call fails the second time.
    scan.scanListed(found);
    QVERIFY(scan.takeLot(2));
    QVERIFY(!scan.takeLot(2));
    // A scan that lists nothing, an emptied field and another list all clear it.
    scan.scanListed(found);
    scan.scanListed(db::Rows{});
    QVERIFY(!scan.isSet());
    // The scan is set again before each way of clearing it, so each one is tested by itself.
    scan.scanListed(found);
    scan.fieldEmptied();
    QVERIFY(!scan.takeLot(2));
    scan.scanListed(found);
    scan.otherListShown();
    QVERIFY(!scan.takeLot(3));
}

void TestLotSearch::addTypedNames()
{
    StockFixture f;
    // Loaded before any name is added, because the stored short code is built from pinyin
    // initials: 急诊科 becomes JZK.
    LoadPinyinTable();
    // The space after this name and the one before the next must both be gone from the stored
    // rows.
    AddReferenceName(ClaimList::Department, QStringLiteral("急诊科 "));
    AddReferenceName(ClaimList::Handling, QStringLiteral(" 王五"));
    QStringList cells;
    // SELECT * compares the full row in table order: id, short code, name. A missing row leaves
    // the list empty and fails the comparison.
    for (const QVariant &v : f.rows(QStringLiteral("SELECT * FROM TB_DEPARTMENT WHERE DepartmentID = 4")).rows.value(0))
        cells.append(v.toString());
    QCOMPARE(cells, (QStringList{"4", "JZK", "急诊科"}));
    cells.clear();
    for (const QVariant &v : f.rows(QStringLiteral("SELECT * FROM TB_HANDLING WHERE HandlingID = 3")).rows.value(0))
        cells.append(v.toString());
    QCOMPARE(cells, (QStringList{"3", "WW", "王五"}));
    // An empty list starts at 1.
    f.exec(QStringLiteral("DELETE FROM TB_HANDLING"));
    AddReferenceName(ClaimList::Handling, QStringLiteral("赵六"));
    // The id is 1 although 3 had been given out before, so numbering follows the rows present, not
    // a running counter.
    QCOMPARE(f.value(QStringLiteral("SELECT HandlingID FROM TB_HANDLING")).toInt(), 1);
}

// Runs with a QCoreApplication and no GUI, so code tested here must not create widgets. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestLotSearch)
#include "tst_lot_search.moc"
