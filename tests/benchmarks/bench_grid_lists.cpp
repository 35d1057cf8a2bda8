// The shared list routines on the ten-year database: the pop-up menus' lists, the next internal
// barcode, and the mnemonic code typed into a name field.
#include "core/barcodes.h"
#include "db/data_access.h"
#include "core/menu_lists.h"
#include "core/pinyin.h"
#include "tests/benchmarks/bench_registry.h"

namespace {
void typeName()
{
    static const bool loaded = (LoadPinyinTable(), true);
    (void)loaded;
    // one call per keystroke of a long reagent name
    const QString name = QStringLiteral("乙型肝炎病毒表面抗原检测试剂盒（ELISA法）96T");
    for (int i = 1; i <= name.size(); ++i)
        (void)GetPinyinCode(name.left(i));
}
} // namespace

QUELLARO_BENCHMARK(bench::Query("Category menu", CategoryMenuStatement()).wholeTable().limits(1.5, 50));
QUELLARO_BENCHMARK(bench::Query("Supplier menu: suppliers of the last 365 days", SupplierMenuStatement(bench::LastDay()))
                       .limits(1.5, 250));
// a twentieth of a millisecond: the ratio to the engine says nothing there
QUELLARO_BENCHMARK(bench::Query("Next internal barcode", NextBarcodeStatement()).limits(0, 20));
QUELLARO_BENCHMARK(bench::Case("Mnemonic code while typing a 28-character name", typeName).limits(0, 1));
