// Catalogue on the benchmark database: what one keystroke in the search box and in a type-ahead
// field costs, and the last unit price the product picker reads.
#include "catalogue/product_catalogue.h"
#include "catalogue/reference_lists.h"
#include "db/data_access.h"
#include "tests/benchmarks/bench_registry.h"

namespace {
qint32 BusiestProduct()
{
    static const qint32 id = GetScalar(QStringLiteral(
        "SELECT TOP 1 ProductID FROM TB_PRODUCT_IN GROUP BY ProductID ORDER BY Count(*) DESC")).toInt();
    return id;
}
} // namespace

// The list and the hidden export list of one keystroke: code first, the name when no code matches.
QUELLARO_BENCHMARK(bench::Case("Catalogue keystroke: search by code, then name", [] {
                       ProductQuery q{ProductFilter::Code, QStringLiteral("SJ"), false};
                       if (!AnyProduct(q))
                           q.filter = ProductFilter::Name;
                       ListProducts(q);
                       ListProducts(q, true);
                   }).limits(0, 100));
QUELLARO_BENCHMARK(bench::Case("Catalogue: whole list", [] {
                       ListProducts({});
                       ListProducts({}, true);
                   }).limits(0, 100));
QUELLARO_BENCHMARK(bench::Case("Type-ahead keystroke: manufacturers by code, then name", [] {
                       SearchReferenceRows(*FindReferenceList(QStringLiteral("FrmSetManufacturer")), QStringLiteral("S"));
                   }).limits(0, 100).repeat(21));
QUELLARO_BENCHMARK(bench::Query("Product picker: last unit price",
                                QStringLiteral("SELECT TOP 1 TB_PRODUCT_IN.UnitPrice FROM TB_PRODUCT_IN WHERE "
                                               "TB_PRODUCT_IN.ProductID=? AND TB_PRODUCT_IN.Cancel=False ORDER BY "
                                               "TB_PRODUCT_IN.InID DESC"),
                                [] { return QVariantList{BusiestProduct()}; })
                       .limits(0, 5));
