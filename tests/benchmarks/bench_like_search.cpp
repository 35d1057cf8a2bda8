// Text searches on 500,000 reagent names, with the fold of every letter that = and Like use. The
// engine's own GLOB (exact letters, no fold) runs the same scan as a yardstick.
// Run: bench_like_search [rows]
#include "db/data_access.h"
#include "db/sql_engine.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
// Keeps the fastest of the runs, which leaves out the first run's cold cache. The statement must
// return a single value, as GetScalar's text is printed as the row count.
void timeIt(const char *what, const QString &sql, int repeats = 5)
{
    QElapsedTimer t;
    QString rows;
    qint64 best = -1;
    for (int i = 0; i < repeats; ++i) {
        t.start();
        rows = GetScalar(sql);
        // Whole milliseconds: a search that takes less than one prints as 0.
        const qint64 ms = t.elapsed();
        if (best < 0 || ms < best)
            best = ms;
    }
    std::printf("%-46s %6lld ms  (%s rows)\n", what, static_cast<long long>(best), qPrintable(rows));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500000;
    TempProgram program;
    // An index takes the collation of its column unless told otherwise, so this one is ordered by
    // NOCASE too. That is what lets the = and Order By searches below go through it.
    program.makeStock({QStringLiteral("CREATE TABLE TB_PRODUCT (ProductID INTEGER PRIMARY KEY, ProductName TEXT(100) COLLATE NOCASE)"),
                       QStringLiteral("CREATE INDEX ProductName ON TB_PRODUCT (ProductName)")});
    QElapsedTimer t;
    t.start();
    {
        db::Connection &c = StockConnection();
        db::Transaction tx(c);
        // Row i gets one of five name shapes by i % 5, with i at the end to keep names distinct: 1
        // gives 'Glucose GLU-1' and 5 gives 'Α-淀粉酶测定试剂盒 5'. With 500,000 rows each shape has
        // 100,000.
        c.executeNative(QStringLiteral(
                            "INSERT INTO TB_PRODUCT (ProductName) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < %1) SELECT CASE i % 5 WHEN 0 THEN 'Α-淀粉酶测定试剂盒 ' || i WHEN 1 THEN 'Glucose GLU-' || i "
                            "WHEN 2 THEN '谷丙转氨酶(ALT) ' || i WHEN 3 THEN 'ＣＲＰ 超敏 ' || i ELSE 'Écouvillon stérile ' || i END FROM n")
                            .arg(rows));
        tx.commit();
    }
    std::printf("%d rows made and indexed in %lld ms\n", rows, static_cast<long long>(t.elapsed()));

    timeIt("Like '%淀粉%' (fold, whole scan):", QStringLiteral("Select Count(*) From TB_PRODUCT Where ProductName Like '%淀粉%'"));
    // The stored names begin with the capital Α, so only a search that folds Greek letters counts
    // them.
    timeIt("Like '%α-淀粉%' (Greek capital found by small):", QStringLiteral("Select Count(*) From TB_PRODUCT Where ProductName Like '%α-淀粉%'"));
    timeIt("Like '%glu%' (ASCII):", QStringLiteral("Select Count(*) From TB_PRODUCT Where ProductName Like '%glu%'"));
    timeIt("Like '%ｃｒｐ%' (full-width):", QStringLiteral("Select Count(*) From TB_PRODUCT Where ProductName Like '%ｃｒｐ%'"));
    timeIt("Like 'éc%' (prefix):", QStringLiteral("Select Count(*) From TB_PRODUCT Where ProductName Like 'éc%'"));
    timeIt("GLOB '*淀粉*' (engine's own, no fold):", QStringLiteral("Select Count(*) From TB_PRODUCT Where ProductName GLOB '*淀粉*'"));
    // Matches row 1 alone, stored as 'Glucose GLU-1', and only if the case is folded.
    timeIt("= through the index (fold):", QStringLiteral("Select Count(*) From TB_PRODUCT Where ProductName = 'glucose glu-1'"));
    // The outer Count turns the 100 names into the single value that timeIt prints.
    timeIt("Order By name, first 100 (index):",
           QStringLiteral("Select Count(*) From (Select TOP 100 ProductName From TB_PRODUCT Order By ProductName)"));
    t.restart();
    // Rebuilds every index that uses this collation. It comes last, so the searches above run on
    // the index as the insert left it.
    StockConnection().executeNative(QStringLiteral("REINDEX NOCASE"));
    std::printf("%-46s %6lld ms\n", "REINDEX NOCASE (once for a file of older builds):", static_cast<long long>(t.elapsed()));
    return 0;
}
