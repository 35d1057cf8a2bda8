// The movement query rules: periods and their titles, the title and bound patterns of a search,
// the refusal of a reversed period, the number lists' day limit and the lookups, what each list
// holds on a small stock database (cancelled, orphaned and summed rows), and the run's total.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/settings.h"
#include "core/texts.h"
#include "platform/list_grid.h"
#include "queries/movement_query.h"
#include "core/print_request.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QTest>

using namespace queries;

namespace {

// Runs a prepared list with its bound values and hands back the rows as a value. The data is taken
// before Close, so callers can go on reading it when the recordset is closed.
db::ResultSet fetch(const PreparedList &list)
{
    Recordset &rs = OpenRecordset(list.statement, list.params);
    db::ResultSet data = rs.Data();
    rs.Close();
    return data;
}

// The period most tests share. The preset decides how the dates are used: Custom puts both in the
// title, while Unlimited leaves them out of both title and condition.
PeriodChoice may2024(PeriodPreset preset = PeriodPreset::Custom)
{
    return {preset, QDate(2024, 5, 1), QDate(2024, 5, 31)};
}

// A column's name without the table the engine may put before it ("TB_PRODUCT_IN.[InID]").
QString nameAt(const db::ResultSet &rs, int c)
{
    QString n = rs.names.value(c);
    // For "TB_PRODUCT_IN.[InID]" the last dot is at index 13, so the cut starts at 14 and leaves
    // "[InID]". A name without a dot gives -1 + 1 = 0 and stays whole.
    n = n.mid(n.lastIndexOf(QLatin1Char('.')) + 1);
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return n;
}

// Reads one column as display text, formatted by the column's kind. Expected values are therefore
// written as the user sees them, such as "1,234.50" for money or "2024-05-02" for a date.
QStringList column(const db::ResultSet &rs, int c)
{
    QStringList out;
    for (const QVariantList &row : rs.rows)
        out << db::DisplayText(row.value(c), rs.kinds.value(c));
    return out;
}

} // namespace

// Qt Test calls the private slots as tests in the order they are declared, and pairs
// periodAndTitle_data with periodAndTitle instead of running it alone. Each test builds its own
// StockFixture, so rows added in one are not counted on by another. As the class has Q_OBJECT and
// lives in a .cpp file, its moc output is included at the end.
class TestMovementQuery : public QObject {
    Q_OBJECT
private slots:
    void periodAndTitle_data();
    void periodAndTitle();
    void searchTitlesAndPatterns();
    void reversedPeriodRefused();
    void statementsAndOrder();
    void numberListsAndLookups();
    void listsSkipCancelledAndOrphans();
    void summaryAveragesAndOrder();
    void cancelledLists();
    void runTotalsTheShownTexts();
};

void TestMovementQuery::periodAndTitle_data()
{
    // The title: head, text id, tail.
    QTest::addColumn<int>("preset");
    // The closing day setting as stored text. In these rows "0" closes the month on the 25th and
    // "2" at the month's end.
    QTest::addColumn<QString>("financialDay");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("text");
    QTest::addColumn<QString>("tail");
    const QString monthEnd = QStringLiteral("2");
    // With a closing on the 25th, 10 May 2024 lies in the period from 26 April to 25 May. The
    // title's month is that of the start date, hence "4" and not "5".
    QTest::newRow("this month, closing 25th") << 0 << QStringLiteral("0") << QDate(2024, 4, 26) << QDate(2024, 5, 25)
                                              << QStringLiteral("4") << 5098 << QString();
    QTest::newRow("last month, month end") << 1 << monthEnd << QDate(2024, 4, 1) << QDate(2024, 4, 30)
                                           << QStringLiteral("4") << 5098 << QString();
    QTest::newRow("last year") << 3 << monthEnd << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QStringLiteral("2023")
                               << 5099 << QString();
    // The two dates are the picker values passed in by the test, and they must come back
    // unchanged.
    QTest::newRow("unlimited keeps the pickers") << 4 << monthEnd << QDate(2004, 1, 25) << QDate(2004, 1, 25)
                                                 << QString() << 5100 << QString();
    // Here the picker values are replaced: both ends become 10 May 2024, the day the fixture is
    // made with, and the title shows that day twice.
    QTest::newRow("custom") << 5 << monthEnd << QDate(2024, 5, 10) << QDate(2024, 5, 10) << QStringLiteral("05-10-2024")
                            << 5101 << QStringLiteral("05-10-2024");
}

void TestMovementQuery::periodAndTitle()
{
    QFETCH(int, preset);
    QFETCH(QString, financialDay);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, head);
    QFETCH(int, text);
    QFETCH(QString, tail);
    // Made before SetPeriodDates is called, because that call reads AppState().StartDate and the
    // expected periods are counted from this day.
    StockFixture f(QDate(2024, 5, 10));
    // The row's integer is cast back to the enum, so the numbers in the data table depend on the
    // order of the PeriodPreset values. Reordering the enum means changing the table.
    const PeriodDates d = SetPeriodDates(PeriodPreset(preset), financialDay, AppState().StartDate,
                                         {QDate(2004, 1, 25), QDate(2004, 1, 25)});
    QCOMPARE(d.Start, start);
    QCOMPARE(d.End, end);
    // The title is built from the dates just computed, so a row checks the two steps together as a
    // window would use them.
    QCOMPARE(GetPeriodTitle({PeriodPreset(preset), d.Start, d.End}), head + GetText(text) + tail);
    QCOMPARE(GetPeriodTitle(may2024()), QStringLiteral("05-01-2024") + GetText(5101) + QStringLiteral("05-31-2024"));
}

void TestMovementQuery::searchTitlesAndPatterns()
{
    StockFixture f;
    const QString head = QStringLiteral("05-01-2024") + GetText(5101) + QStringLiteral("05-31-2024");
    // The stray blanks are deliberate: they show which fields are trimmed for the title and which
    // for the bound patterns.
    Filters in;
    in.supplier = QStringLiteral(" ABC ");
    in.product = QStringLiteral("X ");
    in.manufacturer = QStringLiteral(" M");
    const auto q = MovementQuery(Movement::In).Search(may2024(), in, false);
    // A refused search gives an empty result, so this check has to come before the first
    // dereference.
    QVERIFY(q);
    // In the title the blanks around all three names are gone: "X " appears as "X" and " M" as
    // "M", even though the patterns below keep them.
    QCOMPARE(q->title, head + QStringLiteral("ABC") + GetText(5102) + QStringLiteral("X") + GetText(1808)
                           + QStringLiteral("M") + GetText(1805));
    // The supplier trimmed, the reagent and the manufacturer as typed.
    QCOMPARE(q->params, (QVariantList{QStringLiteral("%ABC%"), QStringLiteral("%X %"), QStringLiteral("% M%")}));
    // Typed text reaches the engine through the parameters and must not be pasted into the
    // statement.
    QVERIFY(!q->statement.contains(QStringLiteral("ABC")));
    QCOMPARE(q->output.reportKind, QStringLiteral("ProductIn"));

    Filters out;
    out.department = QStringLiteral("生化组 ");
    out.category = QStringLiteral("生化");
    out.product = QStringLiteral("糖");
    out.supplier = QStringLiteral("  "); // blanks: a "%%" condition and an empty title piece
    // The May dates are passed along with Unlimited to show that they have no effect on the title
    // or the date condition.
    const auto o = MovementQuery(Movement::Out).Search(may2024(PeriodPreset::Unlimited), out, true);
    QVERIFY(o);
    QCOMPARE(o->title, GetText(5100) + QStringLiteral("生化组生化糖") + GetText(5102) + GetText(1904));
    // The order of the values must match the order of the placeholders: department, category,
    // reagent, supplier. The blank supplier still takes its place as "%%", which keeps the count
    // right.
    QCOMPARE(o->params, (QVariantList{QStringLiteral("%生化组%"), QStringLiteral("%生化%"), QStringLiteral("%糖%"),
                                      QStringLiteral("%%")}));
    // An unlimited period is still a Between condition, with the widest dates at its ends. The
    // dates are literals in the statement, which is why the parameter list holds no dates.
    QVERIFY(o->statement.contains(QStringLiteral("AND TB_PRODUCT_OUT.Date Between #1601-01-01# And #9999-12-31# ")));
    // The last argument of Search chooses the summary, and with it another report kind and money
    // column: 7 here, where the stock-in detail list has its money in column 9.
    QCOMPARE(o->output.reportKind, QStringLiteral("ProductOutGather"));
    QCOMPARE(o->output.moneyColumn, 7);

    // Typed wildcards stay wildcards: "%" and "_" match any name.
    Filters wild;
    // Bound as "%葡萄_%", this asks for at least one more character after 葡萄, and one record of the
    // fixture has that.
    wild.product = QStringLiteral("葡萄_");
    const auto w = MovementQuery(Movement::In).Search({PeriodPreset::Unlimited, {}, {}}, wild, false);
    QCOMPARE(fetch(*w).rows.size(), 1);
    wild.product = QStringLiteral("%");
    // A lone "%" becomes "%%%" and restricts nothing by name, so the fixture's three stock-in
    // records come back.
    QCOMPARE(fetch(*MovementQuery(Movement::In).Search({PeriodPreset::Unlimited, {}, {}}, wild, false)).rows.size(), 3);
}

void TestMovementQuery::reversedPeriodRefused()
{
    StockFixture f;
    for (int m = 0; m < 3; ++m)
        for (int p = 0; p < 6; ++p) {
            // The start is one day after the end. Unlimited is refused too, although its condition
            // does not use these dates; the null dates that other tests pass with Unlimited are
            // accepted.
            const PeriodChoice reversed{PeriodPreset(p), QDate(2024, 6, 1), QDate(2024, 5, 31)};
            QVERIFY(!MovementQuery(Movement(m)).Search(reversed, {}, false));
            QVERIFY(!CancelledList(Movement(m), reversed));
        }
    // Equal dates are one day.
    QVERIFY(CancelledList(Movement::In, {PeriodPreset::Custom, QDate(2024, 5, 1), QDate(2024, 5, 1)}));
}

// The shared list queries are used as they are, with the window's conditions and order clause.
void TestMovementQuery::statementsAndOrder()
{
    StockFixture f;
    MovementQuery scrap(Movement::Scrap);
    // The order is a state of the query object and applies to the searches and lookups that
    // follow, so one object can be switched back and forth between calls.
    scrap.SetOrderByDate(true);
    const auto d = scrap.Search(may2024(), {}, false);
    QVERIFY(d->statement.startsWith(QStringLiteral("SELECT TB_PRODUCT_SCRAP.ScrapID")));
    QVERIFY(d->statement.endsWith(QStringLiteral(" ORDER BY TB_PRODUCT_SCRAP.Date,TB_PRODUCT.ProductName")));
    scrap.SetOrderByDate(false);
    // The number is trimmed to "7" for both the title and the parameter. It is compared with "=",
    // not with a pattern, so a part of a number cannot match.
    const auto l = scrap.Lookup(NumberBox::Note, QStringLiteral(" 7 "), false);
    QCOMPARE(l->title, GetText(5158) + QStringLiteral("7") + GetText(2004));
    QVERIFY(l->statement.endsWith(QStringLiteral("AND TB_PRODUCT_SCRAP.SerialNumber=?  ORDER BY TB_PRODUCT.Category,"
                                                 "TB_PRODUCT.ProductName, TB_PRODUCT_SCRAP.Date")));
    QCOMPARE(l->params, QVariantList{QStringLiteral("7")});
    // The summary keeps its own order whatever the order box says.
    scrap.SetOrderByDate(true);
    const auto s = scrap.Lookup(NumberBox::Note, QStringLiteral("7"), true);
    QVERIFY(s->statement.endsWith(QStringLiteral("ORDER BY TB_PRODUCT.Category, TB_PRODUCT.ProductName")));
    QCOMPARE(s->output.layoutKey, QStringLiteral("FrmQScrap_DoQueryHZ"));
    // A number of blanks is refused with an empty result, unlike a blank filter in Search, which
    // becomes a "%%" condition.
    QVERIFY(!MovementQuery(Movement::Out).Lookup(NumberBox::Note, QStringLiteral("   "), false));

    // Each window's detail list has the columns its layout expects.
    const PeriodChoice all{PeriodPreset::Unlimited, {}, {}};
    // Layouts and money columns go by column position, so a column added or removed in a shared
    // list query shifts what the windows show. These counts catch that.
    QCOMPARE(fetch(*MovementQuery(Movement::In).Search(all, {}, false)).names.size(), 27);
    QCOMPARE(fetch(*MovementQuery(Movement::Out).Search(all, {}, false)).names.size(), 23);
    const db::ResultSet sc = fetch(*MovementQuery(Movement::Scrap).Search(all, {}, false));
    QCOMPARE(sc.names.size(), 24);
    // The cause is the last column here, at index 23; in the list of cancelled scraps it is at 18.
    QCOMPARE(nameAt(sc, 23), QStringLiteral("ScarpCause"));
    // Column 6 of either summary is the average price, but the two queries name it differently, so
    // code that looks it up by name must know which movement it has.
    QCOMPARE(fetch(*MovementQuery(Movement::In).Search(all, {}, true)).names.value(6), QStringLiteral("UnitPrice均价"));
    QCOMPARE(fetch(*MovementQuery(Movement::Out).Search(all, {}, true)).names.value(6), QStringLiteral("均价"));
}

void TestMovementQuery::numberListsAndLookups()
{
    const QDate s(2024, 5, 10);
    StockFixture f(s);
    // The two dates sit on either side of the limit. Counted back from 10 May 2024, 1200 days is
    // 26 January 2021, which is left out, and 1199 days is 27 January 2021, which is still listed.
    f.addIn(StockFixture::Glucose, 1, QDate(2026, 1, 1), QStringLiteral("OLD1200"), -1, 10, s.addDays(-1200));
    const qint32 recent = f.addIn(StockFixture::Glucose, 1, QDate(2026, 1, 1), QStringLiteral("NEW1199"), -1, 10, s.addDays(-1199));
    const qint32 cancelled = f.addIn(StockFixture::Glucose, 1, QDate(2026, 1, 1), QStringLiteral("GONE"), -1, 10, s);
    // Each invoice number carries its record's own id, so the checks below can tell the live
    // record from the cancelled one.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET InvoiceNumber = 'INV' || InID WHERE InID IN (?, ?)"), {recent, cancelled});
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {cancelled});

    const MovementQuery in(Movement::In);
    const QStringList notes = ComboItems(in.NumberListStatement(NumberBox::Note, s), false);
    QVERIFY(!notes.contains(QStringLiteral("OLD1200")));
    QVERIFY(notes.contains(QStringLiteral("NEW1199")));
    // Dated today, so its absence is due to the cancellation and not to the day limit.
    QVERIFY(!notes.contains(QStringLiteral("GONE")));
    QCOMPARE(notes.first(), QStringLiteral("NEW1199")); // newest number first, as text
    const QString gone = QStringLiteral("INV%1").arg(cancelled);
    const QStringList invoices = ComboItems(in.NumberListStatement(NumberBox::Invoice, s), false);
    // The two number lists differ here: the invoice list keeps the number of a cancelled record,
    // the note list drops it.
    QVERIFY(invoices.contains(gone));
    QVERIFY(invoices.contains(QStringLiteral("INV%1").arg(recent)));

    // An invoice of cancelled records only lists nothing; a typed older number is found; a part of
    // a number finds nothing.
    const auto byInvoice = in.Lookup(NumberBox::Invoice, gone + QLatin1Char(' '), false);
    QCOMPARE(byInvoice->title, GetText(1806) + gone + GetText(1805));
    QCOMPARE(fetch(*byInvoice).rows.size(), 0);
    QCOMPARE(fetch(*in.Lookup(NumberBox::Note, QStringLiteral("OLD1200"), false)).rows.size(), 1);
    QCOMPARE(fetch(*in.Lookup(NumberBox::Note, QStringLiteral("OLD120"), false)).rows.size(), 0);
    // A lookup can also give the summary; the last argument works as it does in Search.
    QCOMPARE(fetch(*in.Lookup(NumberBox::Invoice, QStringLiteral("FP002"), true)).rows.size(), 1);

    // Stock-out: the department list from its own rows, cancelled ones included.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "InID, UserID, Cancel) VALUES (1, ?, 'O1', '旧部门', '张三', 1, 12.5, 1, 1, 1)"),
           {s.addDays(-3)});
    const MovementQuery out(Movement::Out);
    // The true flag puts an empty item in front, so the user can choose no department.
    QCOMPARE(ComboItems(out.PickListStatement(PickList::Department), true), (QStringList{QString(), QStringLiteral("旧部门")}));
    // The one stock-out is three days old, well within the limit, so the list is empty because
    // that row is cancelled.
    QVERIFY(ComboItems(out.NumberListStatement(NumberBox::Note, s), false).isEmpty());
}

// Cancelled records, and records whose reagent, supplier, manufacturer or user row is gone.
void TestMovementQuery::listsSkipCancelledAndOrphans()
{
    StockFixture f(QDate(2024, 5, 10));
    const QDate may(2024, 5, 2);
    // The one record of the four that has every row it refers to and is not cancelled. The others
    // each fail for one reason, so a wrong count points to the rule that broke.
    f.addIn(StockFixture::Urea, 2, QDate(2026, 1, 1), QStringLiteral("A"), -1, 10, may);
    f.addIn(StockFixture::Urea, 1, QDate(2026, 1, 1), QStringLiteral("A"), -1, 10, may, 9); // user row gone
    f.addIn(StockFixture::Amylase, 1, QDate(2026, 1, 1), QStringLiteral("A"), -1, 10, may); // manufacturer gone
    const qint32 cancelled = f.addIn(StockFixture::Urea, 5, QDate(2026, 1, 1), QStringLiteral("A"), -1, 99, may);
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1 WHERE InID = ?"), {cancelled});

    const MovementQuery in(Movement::In);
    const db::ResultSet detail = fetch(*in.Search(may2024(), {}, false));
    QCOMPARE(detail.rows.size(), 1);
    // 2 at 10 gives 20.00. The price of 99 on the cancelled record would stand out if that row
    // slipped in.
    QCOMPARE(column(detail, 9), QStringList{QStringLiteral("20.00")});
    // The summary joins no user: the line of the missing user counts there.
    const db::ResultSet summary = fetch(*in.Search(may2024(), {}, true));
    QCOMPARE(summary.rows.size(), 1);
    // 2 + 1 = 3 pieces, and at 10 each 30.00 in column 7. The record without a manufacturer stays
    // out of the summary as well, otherwise there would be a second row.
    QCOMPARE(column(summary, 4), QStringList{QStringLiteral("3.00")});
    QCOMPARE(column(summary, 7), QStringList{QStringLiteral("30.00")});

    // Stock-out: a cancelled line and one whose booking user is gone.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "InID, UserID, Cancel) VALUES (1, ?, 'O1', '生化组', '张三', 2, 12.5, 1, 1, 0), "
                          "(2, ?, 'O1', '生化组', '张三', 1, 12.5, 1, 9, 0), (3, ?, 'O1', '生化组', '张三', 4, 12.5, 1, 1, 1)"),
           {may, may, may});
    const MovementQuery out(Movement::Out);
    QCOMPARE(fetch(*out.Search(may2024(), {}, false)).rows.size(), 1);
    // (2 + 1) x 12.5 = 37.50: the line of the missing user counts in this summary as well, while
    // the detail list and the lookup leave it out. With the cancelled 4 pieces it would be 87.50.
    QCOMPARE(column(fetch(*out.Search(may2024(), {}, true)), 7), QStringList{QStringLiteral("37.50")});
    QCOMPARE(fetch(*out.Lookup(NumberBox::Note, QStringLiteral("O1"), false)).rows.size(), 1);
}

// The average is of the records' prices, not weighted by amount; category then name, always.
void TestMovementQuery::summaryAveragesAndOrder()
{
    StockFixture f(QDate(2024, 5, 10));
    // The categories are set against the dates: the reagent in 'B' has the earliest record. Sorted
    // by date it would come first, sorted by category it comes second.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET Category = 'B' WHERE ProductID = 1"));
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET Category = 'A' WHERE ProductID = 4"));
    f.addIn(StockFixture::Glucose, 1, QDate(2026, 1, 1), QStringLiteral("A"), -1, 10, QDate(2024, 5, 2));
    f.addIn(StockFixture::Glucose, 9, QDate(2026, 1, 1), QStringLiteral("A"), -1, 20, QDate(2024, 5, 3));
    f.addIn(StockFixture::Urea, 1, QDate(2026, 1, 1), QStringLiteral("A"), -1, 1234.5, QDate(2024, 5, 20));
    MovementQuery in(Movement::In);
    // Ticked on purpose, to show that the summary ignores it and the detail list below does not.
    in.SetOrderByDate(true);
    const db::ResultSet s = fetch(*in.Search(may2024(), {}, true));
    QCOMPARE(column(s, 0), (QStringList{QStringLiteral("4"), QStringLiteral("1")}));
    // The two prices of product 1 give (10 + 20) / 2 = 15.00. Weighted by amount it would be 190 /
    // 10 = 19.00.
    QCOMPARE(column(s, 6), (QStringList{QStringLiteral("1,234.50"), QStringLiteral("15.00")}));
    // The money is summed per record, 1 x 10 + 9 x 20 = 190.00, so it is not the summed amount
    // times the average, which would be 150.00.
    QCOMPARE(column(s, 7), (QStringList{QStringLiteral("1,234.50"), QStringLiteral("190.00")}));
    // The detail list with the order box ticked goes by date.
    QCOMPARE(column(fetch(*in.Search(may2024(), {}, false)), 1),
             (QStringList{QStringLiteral("2024-05-02"), QStringLiteral("2024-05-03"), QStringLiteral("2024-05-20")}));
}

void TestMovementQuery::cancelledLists()
{
    StockFixture f(QDate(2024, 7, 1));
    const QDate may(2024, 5, 20);
    const qint32 in = f.addIn(StockFixture::Urea, 2, QDate(2026, 1, 1), QStringLiteral("A"), -1, 10, may);
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel = 1, CancelTime = '2024-06-03 10:00:00' WHERE InID = ?"), {in});
    // A stock-out of May cancelled in June, one drawn on a stock-in whose supplier row is gone, and
    // a scrap on that same stock-in.
    const qint32 orphan = f.addIn(StockFixture::Urea, 5, QDate(2026, 1, 1), QStringLiteral("B"), -1, 10, may);
    f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET SupplierID = 77 WHERE InID = ?"), {orphan});
    // The values bind in the order of the question marks: date and entry time for rows 1 and 3,
    // but date, stock-in id and entry time for row 2. Row 3 is the live one.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "InID, UserID, EnterTime, Cancel, CancelTime) VALUES "
                          "(1, ?, 'O1', '生化组', '张三', 2, 12.5, 1, 1, ?, 1, '2024-06-03 10:00:00'), "
                          "(2, ?, 'O2', '生化组', '张三', 1, 10, ?, 1, ?, 1, '2024-06-03 10:00:00'), "
                          "(3, ?, 'O3', '生化组', '张三', 1, 12.5, 1, 1, ?, 0, NULL)"),
           {may, QDateTime(may, QTime(9, 0)), may, orphan, QDateTime(may, QTime(9, 0)), may, QDateTime(may, QTime(9, 0))});
    // Bound in the order date, stock-in id, entry time. The cancel time is in June, as with the
    // other cancelled records.
    f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_SCRAP (ScrapID, Date, SerialNumber, Department, Handling, Amount, UnitPrice, "
                          "ScarpCause, InID, UserID, EnterTime, Cancel, CancelTime) VALUES "
                          "(1, ?, 'S1', '生化组', '张三', 1, 10, '破损', ?, 1, ?, 1, '2024-06-04 11:00:00')"),
           {may, orphan, QDateTime(may, QTime(9, 0))});

    // The dates select the records and the preset shapes the title. These records were made in May
    // and cancelled in June, so the two periods show which of the two times counts.
    const PeriodChoice mayPeriod{PeriodPreset::LastMonth, QDate(2024, 5, 1), QDate(2024, 5, 31)};
    const PeriodChoice june{PeriodPreset::ThisMonth, QDate(2024, 6, 1), QDate(2024, 6, 30)};

    const auto cin = CancelledList(Movement::In, mayPeriod);
    QCOMPARE(cin->title, QStringLiteral("5") + GetText(5098) + GetText(3404));
    QCOMPARE(cin->output.layoutKey, QStringLiteral("FrmQCancel_In"));
    const db::ResultSet ins = fetch(*cin);
    // One more than the 27 columns of the stock-in detail list. The cancel time is put in at index
    // 18 and not at the end, so the columns after it move up by one.
    QCOMPARE(ins.names.size(), 28);
    QCOMPARE(nameAt(ins, 18), QStringLiteral("CancelTime"));
    QCOMPARE(nameAt(ins, 19), QStringLiteral("Code"));
    QCOMPARE(column(ins, 0), QStringList{QString::number(in)});

    const auto cout = CancelledList(Movement::Out, mayPeriod);
    QCOMPARE(cout->output.reportKind, QStringLiteral("ProductOut"));
    const db::ResultSet outs = fetch(*cout);
    QCOMPARE(outs.names.size(), 24);
    QCOMPARE(nameAt(outs, 19), QStringLiteral("CancelTime"));
    // The stock-out list needs the supplier of the stock-in it was drawn on, so row 2 drops out
    // although it is cancelled.
    QCOMPARE(column(outs, 0), QStringList{QStringLiteral("1")}); // not the orphan, not the live one
    QCOMPARE(column(outs, 19), QStringList{QStringLiteral("2024-06-03 10:00:00")});
    // The cancel times fall in June, yet June lists nothing: the period does not go by the time of
    // cancelling.
    QCOMPARE(fetch(*CancelledList(Movement::Out, june)).rows.size(), 0);
    // No order is asked for, so callers cannot rely on the sequence of the rows.
    QVERIFY(!cout->statement.contains(QStringLiteral("ORDER BY")));

    const db::ResultSet scraps = fetch(*CancelledList(Movement::Scrap, mayPeriod));
    QCOMPARE(scraps.names.size(), 24);
    QCOMPARE(nameAt(scraps, 18), QStringLiteral("ScarpCause"));
    QCOMPARE(nameAt(scraps, 19), QStringLiteral("CancelTime"));
    // Drawn on the stock-in without a supplier and listed all the same: unlike the stock-out list,
    // this one does not depend on the supplier row.
    QCOMPARE(column(scraps, 0), QStringList{QStringLiteral("1")});

    // The movement windows never show them.
    const PeriodChoice all{PeriodPreset::Unlimited, {}, {}};
    QCOMPARE(column(fetch(*MovementQuery(Movement::Out).Search(all, {}, false)), 0), QStringList{QStringLiteral("3")});
    QCOMPARE(fetch(*MovementQuery(Movement::Scrap).Search(all, {}, false)).rows.size(), 0);
}

void TestMovementQuery::runTotalsTheShownTexts()
{
    StockFixture f(QDate(2024, 5, 10));
    f.addIn(StockFixture::Urea, 1, QDate(2026, 1, 1), QStringLiteral("A"), -1, 1234.5, QDate(2024, 5, 2));
    f.addIn(StockFixture::Urea, 1, QDate(2026, 1, 1), QStringLiteral("A"), -1, 0.125, QDate(2024, 5, 3));
    f.addIn(StockFixture::Urea, 1, QDate(2026, 1, 1), QStringLiteral("A"), -1, 0.125, QDate(2024, 5, 4));
    platform::ListGrid grid;
    const auto list = MovementQuery(Movement::In).Search(may2024(), {}, false);
    // RunList fills the grid, totals the money column and returns the row count, total and result
    // line. It also stores kind, title and total in the shared print request, which the next run
    // overwrites, so the checks on it come before the second run.
    const ListRun run = RunList(grid, *list);
    QCOMPARE(run.rows, 3);
    // Each text counts as shown: 0.125 shows, and adds, as 0.13.
    QCOMPARE(run.total.standardText(), QStringLiteral("1,234.76"));
    QCOMPARE(PrintRequest().Total.standardText(), QStringLiteral("1,234.76"));
    QCOMPARE(PrintRequest().Kind, QStringLiteral("ProductIn"));
    QCOMPARE(PrintRequest().Title, list->title);
    QCOMPARE(run.resultLine,
             list->title + GetText(5162) + QStringLiteral("3") + GetText(1224) + QStringLiteral("1,234.76"));
    QCOMPARE(grid.ColWidth(0), 0); // the detail layout hides the key
    // Painting must be on again after the run, or the window would not show the new rows.
    QVERIFY(grid.Redraw());

    // A money text that is no number fails the run and leaves the previous total.
    grid.SetTextMatrix(2, 9, QStringLiteral("abc"));
    QVERIFY_THROWS_EXCEPTION(std::exception, MoneyTotal(grid, 9));
    grid.SetTextMatrix(2, 9, QString());
    // An empty text counts as nothing instead of failing: one 0.13 is gone, so 1,234.50 + 0.13 =
    // 1,234.63 remains.
    QCOMPARE(MoneyTotal(grid, 9).standardText(), QStringLiteral("1,234.63"));

    const auto empty = MovementQuery(Movement::Scrap).Search(may2024(), {}, true);
    // A run without rows still replaces the print request: the kind changes and the total goes to
    // zero, so a printout cannot carry the sum of the earlier list.
    const ListRun none = RunList(grid, *empty);
    QCOMPARE(none.rows, 0);
    QCOMPARE(PrintRequest().Kind, QStringLiteral("ProductScrapGather"));
    QCOMPARE(PrintRequest().Total.units(), 0);
}

int main(int argc, char **argv)
{
    // The application object has to exist before the tests run, since the grid among them needs
    // the GUI. It is made here because the tests are started by hand through qExec, whose result,
    // zero when nothing failed, becomes the exit code.
    QApplication app(argc, argv);
    TestMovementQuery t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_movement_query.moc"
