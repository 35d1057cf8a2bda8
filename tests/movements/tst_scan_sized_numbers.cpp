// A quantity or unit price of ten million or more, typed or read, is a barcode in the wrong field,
// and so is one of more than four decimals (a scan after the decimals a field held): every check
// that takes one refuses it in its own words and writes nothing, and just under either limit it
// still passes. Prices are refused by size, so a negative scan-sized price is refused as well. An
// order stores its quantity in single precision: the limit holds for the value as stored.
#include "core/texts.h"
#include "import/import_booking.h"
#include "platform/clock.h"
#include "platform/list_grid.h"
#include "purchasing/purchase_orders.h"
#include "stockin/po_stock_in.h"
#include "stockin/stock_in_check.h"
#include "stockout/batch_out.h"
#include "stockout/stock_out.h"
#include "stockout/top_up.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"

#include <QTest>

namespace {
const QDate kDay(2024, 1, 5);
const QString kScan = QStringLiteral("6935515247500"); // a package's 13 digits

// The words the user reads.
const QString kAmountText = QStringLiteral("数量不能大于或等于 10000000，请检查是否误扫了条码。");
const QString kPriceText = QStringLiteral("单价必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。");
const QString kAmountDecimalsText = QStringLiteral("数量不能多于四位小数，请检查是否误扫了条码。");
const QString kPriceDecimalsText = QStringLiteral("单价不能多于四位小数，请检查是否误扫了条码。");
// A click at the end of "10.00" and a scan.
const QString kAfterDecimals = QStringLiteral("10.00") + kScan;

// What a check says of the value: empty when it passes.
QString refusalOf(const QString &kind, bool price, const QString &value)
{
    StockFixture f;
    const QString amount = price ? QStringLiteral("2") : value;
    const QString unitPrice = price ? value : QStringLiteral("12.5");
    if (kind == QLatin1String("stock-in")) {
        const StockInFields fields{kDay, QStringLiteral("20240105001"), QStringLiteral("示例供应商"), QStringLiteral("FP1"),
                                   QStringLiteral("尿素"), QStringLiteral("L1"), QDate(2025, 1, 5), amount, unitPrice, {}, {}, {}};
        const LineCheck c = CheckStockInLine(fields, {kDay, 60, false});
        if (!c.passed()) {
            // The scan stays in its field, to be seen and replaced.
            [&] { QCOMPARE(c.focus, price ? 9 : 8); }();
            [&] { QVERIFY(c.emptied.isEmpty()); }();
        }
        return c.text;
    }
    if (kind == QLatin1String("from order")) {
        const POInHeader header{kDay, QStringLiteral("20240105001"), QStringLiteral("示例供应商"), QStringLiteral("FP1")};
        const LineCheck c = CheckPOInRun(header, {{true, QStringLiteral("L1"), QStringLiteral("2025-01-05"), amount, unitPrice, {}}},
                                         {kDay, 60, false});
        if (!c.passed())
            [&] { QCOMPARE(c.focus, price ? int(PoColUnitPrice) : int(PoColAmount)); }();
        return c.text;
    }
    if (kind == QLatin1String("stock-out") || kind == QLatin1String("scrap")) {
        const MovementKind k = kind == QLatin1String("scrap") ? MovementKind::Scrap : MovementKind::Out;
        const StockOutFields fields{kDay,   QStringLiteral("20240105001"), QStringLiteral("生化组"), QStringLiteral("张三"),
                                    QStringLiteral("尿素"), amount, unitPrice};
        const PickedLot lot{1, 1, QDate(2025, 6, 30), 20000000};
        const LineCheck c = CheckStockOutLine(k, fields, lot, kDay, {QDate(2024, 1, 4), QDate(2025, 6, 30)});
        if (!c.passed()) {
            [&] { QCOMPARE(c.focus, price ? 7 : 6); }();
            [&] { QVERIFY(c.emptied.isEmpty()); }();
        }
        return c.text;
    }
    if (kind == QLatin1String("top-up")) {
        const qint32 in = f.addIn(StockFixture::Urea, 20000000, QDate(2025, 1, 1), QStringLiteral("20240105001"), 20000000);
        f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, "
                              "UnitPrice, InID, UserID, EnterTime, Cancel) VALUES (1, ?, '20240105001', '生化组', '张三', "
                              "3, 1, ?, 1, ?, 0)"),
               {kDay, in, QDateTime(kDay, QTime(9, 0))});
        const TopUpResult r = TopUpNewestLine(QLatin1Char('+') + value, 1, QStringLiteral("管理员"));
        if (r.Outcome != TopUpResult::Done)
            [&] { QCOMPARE(f.value(QStringLiteral("SELECT Amount FROM TB_PRODUCT_OUT")).toDouble(), 3.0); }();
        return r.Why;
    }
    // Order lines: typed into a cell, or read into the grid (the last stock-in's price) and saved.
    platform::ListGrid g;
    fillGrid(g,
             {QStringLiteral("ProductID"), QStringLiteral("招标编码"), QStringLiteral("试剂名称"), QStringLiteral("包装规格"),
              QStringLiteral("人份/盒"), QStringLiteral("生产厂商"), QStringLiteral("供应商"), QStringLiteral("数  量"),
              QStringLiteral("单位"), QStringLiteral("单  价"), QStringLiteral("金额"), QStringLiteral("出库/天"),
              QStringLiteral("库存"), QStringLiteral("打印")},
             {QStringLiteral("4\t\t尿素\t规格\t\t厂家\t示例供应商\t%1\t盒\t%2\t0.00\t35┃70\t10\t√").arg(amount, unitPrice)});
    const int col = price ? purchasing::ColUnitPrice : purchasing::ColAmount;
    if (kind == QLatin1String("order cell")) {
        g.SetTextMatrix(1, col, QStringLiteral("3"));
        QString refusal;
        const bool stored = purchasing::CommitCell(g, 1, col, value, &refusal);
        [&] { QCOMPARE(g.TextMatrix(1, col), stored ? value : QStringLiteral("3")); }();
        return refusal;
    }
    if (kind == QLatin1String("order save")) {
        purchasing::OrderState state;
        const purchasing::SaveOutcome out = purchasing::SavePO(g, state, StockFixture::Admin);
        [&] { QCOMPARE(f.count(QStringLiteral("TB_PURCHASEORDER_ITEM")), out.kind == purchasing::SaveOutcome::Saved ? 1 : 0); }();
        return purchasing::RefusalText(out, g, 1532);
    }
    if (kind == QLatin1String("batch")) {
        // A line booked before such numbers were refused.
        const double a = NumericValue(amount);
        f.addIn(StockFixture::Urea, a, QDate(2025, 1, 1), QStringLiteral("20240105002"), a, NumericValue(unitPrice));
        const BatchHeader header{kDay, QStringLiteral("20240105003"), QStringLiteral("生化组"), QStringLiteral("张三")};
        const bool held = BatchNoteHoldsScan(QStringLiteral("20240105002"));
        const BatchResult r = BookBatchOut(QStringLiteral("20240105002"), header, StockFixture::Clerk);
        [&] { QCOMPARE(held, !r.Ok); }();
        [&] { QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_OUT")), r.Ok ? 1 : 0); }();
        return r.Ok ? QString() : GetText(r.RefusalText);
    }
    // The import program: a workbook row.
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'GLU' WHERE ProductID = 1"));
    platform::setFixedNow(QDateTime(kDay, QTime(10, 20, 37)));
    QStringList row{QStringLiteral("等待入库"), "2024-01-05", "INV-0105", "示例供应商", "FP-9", "GLU", "f", "g", "h", "L-1",
                    "2025-12-31", amount, "l", unitPrice, "n", "冰箱3"};
    importer::RowContext context{false, StockFixture::Clerk, kDay, 0};
    const qint64 before = f.count(QStringLiteral("TB_PRODUCT_IN"));
    const QString status = importer::CheckAndBookRow(row, context);
    [&] { QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")) - before, status == importer::kBooked ? 1 : 0); }();
    return status == importer::kBooked ? QString() : status;
}
} // namespace

class TestScanSizedNumbers : public QObject {
    Q_OBJECT
private slots:
    void refusedEverywhere_data();
    void refusedEverywhere();
};

void TestScanSizedNumbers::refusedEverywhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("price");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text"); // empty: passes
    const QString rowNumber = QStringLiteral("\r\n\r\n行号：1");
    const QString topUp = QStringLiteral("追加的数量不能大于或等于 10000000（是否误扫了条码？），未追加。");
    const QString batch = QStringLiteral("该入库单中有数量或单价超出范围的记录（数量必须小于 10000000，单价必须大于 -10000000 且小于 "
                                         "10000000），不能整单出库。请先撤销该记录。");
    for (const char *kind : {"stock-in", "from order", "stock-out", "scrap", "top-up", "order cell", "order save", "batch",
                             "import"}) {
        const QString k = QString::fromLatin1(kind);
        for (const bool price : {false, true}) {
            if (price && k == QLatin1String("top-up"))
                continue; // a top-up takes a quantity only
            QString refused = price ? kPriceText : kAmountText;
            if (k == QLatin1String("from order"))
                refused += rowNumber;
            else if (k == QLatin1String("top-up"))
                refused = topUp;
            else if (k == QLatin1String("order save"))
                refused = price ? QStringLiteral("第 1 行的“单价”必须大于 -10000000 且小于 10000000，订单没有保存。请检查是否误扫了条码。")
                                : QStringLiteral("第 1 行的“数量”不能大于或等于 10000000，订单没有保存。请检查是否误扫了条码。");
            else if (k == QLatin1String("batch"))
                refused = batch;
            else if (k == QLatin1String("import"))
                refused = price ? QStringLiteral("单价超出范围（必须大于-10000000且小于10000000）")
                                : QStringLiteral("入库数量超出范围（必须小于10000000）");
            const char *field = price ? "price" : "amount";
            // An order's quantity is stored in single precision, where 9,999,999.50 is 10,000,000.
            const bool single = !price && k.startsWith(QLatin1String("order"));
            QTest::addRow("%s, %s 9,999,999.49", kind, field) << k << price << QStringLiteral("9,999,999.49") << QString();
            QTest::addRow("%s, %s 9,999,999.99", kind, field)
                << k << price << QStringLiteral("9,999,999.99") << (single ? refused : QString());
            QTest::addRow("%s, %s 10000000", kind, field) << k << price << QStringLiteral("10000000") << refused;
            QTest::addRow("%s, %s scanned", kind, field) << k << price << kScan << refused;
            // Decimals: four pass; a fifth is a scan wherever one is typed. A batch issues stored
            // lines, and the import and an order's save read numbers that a workbook's formula or the
            // order's own suggestion may give many decimals: only their size counts.
            if (k != QLatin1String("batch")) {
                QString decimals = price ? kPriceDecimalsText : kAmountDecimalsText;
                if (k == QLatin1String("from order"))
                    decimals += rowNumber;
                else if (k == QLatin1String("top-up"))
                    decimals = QStringLiteral("追加的数量不能多于四位小数（是否误扫了条码？），未追加。");
                else if (k == QLatin1String("import") || k == QLatin1String("order save"))
                    decimals.clear();
                QTest::addRow("%s, %s four decimals", kind, field) << k << price << QStringLiteral("1.2345") << QString();
                QTest::addRow("%s, %s five decimals", kind, field) << k << price << QStringLiteral("1.23456") << decimals;
                QTest::addRow("%s, %s scanned after its decimals", kind, field) << k << price << kAfterDecimals << decimals;
            }
            // A cell takes no price of 0 or below; the others take negative prices above the limit.
            if (price && k != QLatin1String("order cell")) {
                QTest::addRow("%s, price -9,999,999.99", kind) << k << price << QStringLiteral("-9,999,999.99") << QString();
                QTest::addRow("%s, price -10000000", kind) << k << price << QStringLiteral("-10000000") << refused;
            }
        }
    }
}

void TestScanSizedNumbers::refusedEverywhere()
{
    QFETCH(QString, kind);
    QFETCH(bool, price);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(refusalOf(kind, price, value), text);
}

QTEST_MAIN(TestScanSizedNumbers)
#include "tst_scan_sized_numbers.moc"
