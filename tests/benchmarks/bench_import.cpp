// The import program on the benchmark database: reading a 5,000-row workbook, and reading, checking
// and booking it; one 200-unit store-code row.
#include "db/app_state.h"
#include "db/data_access.h"
#include "import/import_booking.h"
#include "import/workbook_reader.h"
#include "tests/benchmarks/bench_registry.h"
#include "xlsx_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

const QDate Today(2026, 12, 31);

// The most booked reagent gets an import code; its usual supplier names the rows.
QString supplierName()
{
    static const QString name = [] {
        const Recordset &rs = OpenRecordset(QStringLiteral(
            "SELECT TOP 1 ProductID, SupplierID FROM TB_PRODUCT_IN GROUP BY ProductID, SupplierID ORDER BY Count(*) DESC"));
        const QVariant product = rs.Fields(0);
        const QVariant supplier = rs.Fields(1);
        ExecuteSQL(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'BENCH-IMPORT' WHERE ProductID = ?"), {product});
        return GetScalar(QStringLiteral("SELECT Supplier FROM TB_SUPPLIER WHERE SupplierID = ?"), {supplier});
    }();
    return name;
}

QStringList row(int i)
{
    return {QStringLiteral("2026-12-31"), QStringLiteral("20261231%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
            supplierName(), QStringLiteral("FP%1").arg(i), QStringLiteral("BENCH-IMPORT"), QStringLiteral("f"),
            QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("L%1").arg(i % 50), QStringLiteral("2027-12-31"),
            QString::number(1 + i % 9), QStringLiteral("l"), QStringLiteral("128.5"), QStringLiteral("n"),
            QStringLiteral("冷藏柜01")};
}

// The workbook, written once beside the run's copy of the database (it goes with the copy, and two
// runs do not share it): a title row and 5,000 rows of 15 texts.
QString workbookPath()
{
    static const QString path = [] {
        const QString p = QFileInfo(AppState().DatabasePath).dir().filePath(QStringLiteral("import_5000.xlsx"));
        QList<QVariantList> rows{{}};
        for (int c = 0; c < ImportColumns; ++c)
            rows.first() << QStringLiteral("列%1").arg(c + 1);
        for (int i = 0; i < 5000; ++i) {
            QVariantList r;
            for (const QString &t : row(i))
                r << t;
            rows << r;
        }
        if (!WriteXlsx(p, {{QStringLiteral("Sheet1"), rows}}))
            throw std::runtime_error("the workbook cannot be written");
        return p;
    }();
    return path;
}

// The window's run: every row through one booking run, its groups committed as they fall due. A
// row reads 正在入库 until its group commits; it counts as booked only once the commit says so.
void bookAll(const QList<QStringList> &rows, bool storeCodes)
{
    importer::RowContext context{storeCodes, 3, Today, 0};
    importer::BookingRun run(context);
    qsizetype booked = 0;
    const auto commit = [&] {
        if (!run.Commit().isEmpty())
            throw std::runtime_error("a commit failed");
        booked += run.TakeCommitted().size();
    };
    for (int r = 1; r < rows.size(); ++r) {
        QStringList cells = QStringList{importer::kWaiting} + rows.at(r);
        const QString status = run.Book(r, cells);
        if (status == importer::kBooked)
            ++booked; // booked in a transaction of its own: durable already
        else if (status != importer::kBooking)
            throw std::runtime_error("a row was not booked");
        if (!run.TakeUndone().isEmpty())
            throw std::runtime_error("a group was undone");
        if (run.CommitDue())
            commit();
    }
    commit();
    if (booked != rows.size() - 1)
        throw std::runtime_error("a row was not booked");
}

} // namespace

QUELLARO_BENCHMARK(bench::Case("Import: read a 5,000-row .xlsx", [] {
                       if (ReadImportSheet(workbookPath()).size() != 5001)
                           throw std::runtime_error("rows missing");
                   }).limits(0, 3000).repeat(3));
QUELLARO_BENCHMARK(bench::Case("Import: read, check and book 5,000 rows (barcode scheme)",
                               [] { bookAll(ReadImportSheet(workbookPath()), false); })
                       .limits(0, 10000)
                       .repeat(1));
QUELLARO_BENCHMARK(bench::Case("Import: one 200-unit store-code row", [] {
                       QStringList cells = row(1);
                       cells[10] = QStringLiteral("200");
                       bookAll({{}, cells}, true);
                   }).limits(0, 50).repeat(5));
