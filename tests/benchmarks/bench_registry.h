#pragma once
// The benchmark registry of bench_all. Each benchmark times one operation of ours on the benchmark
// database (the ten-year laboratory of tools/make_benchdb) and, beside it, the engine alone running
// the same final SQL through the SQLCipher C API, so a slow layer of ours shows as a ratio.
//
// Adding a benchmark: write a .cpp in tests/benchmarks/, add it to BENCH_SOURCES in
// tests/benchmarks/CMakeLists.txt (with your library in BENCH_LIBS), and register at namespace scope:
//
//   // a Jet statement listed through OpenRecordset; the engine runs its translation, the plan is
//   // shown and must not scan a movement table; parameters are read once the database is open
//   QUELLARO_BENCHMARK(bench::Query("Stock-out lines of one note", "SELECT * FROM TB_PRODUCT_OUT WHERE SerialNumber = ?",
//                                   [] { return QVariantList{GetScalar("SELECT Max(SerialNumber) FROM TB_PRODUCT_OUT")}; })
//                          .limits(1.5, 1000));
//
//   // any other operation: our call, and the engine's way of doing the same (may be left out)
//   QUELLARO_BENCHMARK(bench::Case("Book one stock-in line", [] { ... our booking ... },
//                                  [](sqlite3 *engine) { ... the same statements on the raw handle ... }));
//
// .limits(ratio, ms) sets the figures asked for (0: none), .repeat(n) the runs, .wholeTable() lets a
// statement that lists a whole table read it without an index.
// Figures are medians of several runs after one warm-up run. bench_all works on a fresh copy of the
// database, so a benchmark may book rows; the benchmarks after it see them.
// CTest runs every benchmark once on a one-year database of 60 reagents (bench_smoke), where a
// benchmark that throws fails the suite: one that needs rows takes what the database holds.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;

namespace bench {

struct Case {
    QString operation;
    std::function<void()> ours;
    std::function<void(sqlite3 *)> engine; // the same final SQL on an open handle of the same file
    QString planJet;                       // statement whose query plan is shown and checked; "" for none
    double maxRatio = 1.5;                 // ours ÷ engine; 0 for no limit
    double maxMs = 0;                      // ours, absolute; 0 for no limit
    bool readsWhole = false;               // the statement lists a whole table: no index check
    int runs = 7;

    Case() = default;
    Case(QString op, std::function<void()> o, std::function<void(sqlite3 *)> e = {})
        : operation(std::move(op)), ours(std::move(o)), engine(std::move(e))
    {
    }
    Case &limits(double ratio, double ms)
    {
        maxRatio = ratio;
        maxMs = ms;
        return *this;
    }
    Case &wholeTable()
    {
        readsWhole = true;
        return *this;
    }
    Case &repeat(int n)
    {
        runs = n;
        return *this;
    }
};

using Params = std::function<QVariantList()>;

// A Jet statement listed through OpenRecordset against its translation run by the engine, reading
// every column of every row; its plan is shown and checked.
Case Query(const QString &operation, const QString &jetSql, Params params = {});

// Runs final SQL on the raw handle, reading every column of every row; the number of rows.
qint64 RunOnEngine(sqlite3 *engine, const QString &sql, const QVariantList &params = {});

// The registering call keeps a maker: the case is made when bench_all starts, so it may use other
// libraries' statements and the translation, whatever the order of static initialisation.
bool Register(std::function<Case()> make);

// The registered cases in registration order (the runner).
QList<Case> Registered();

// The condition on a movement table's Date for the last year of the benchmark database, to append
// to a statement: "AND <table>.Date >= #01-01-2026# AND <table>.Date <= #12-31-2026# ".
QString LastYear(const QString &table);

// The newest stock-in day of the benchmark database; it stands for the program's start-up date.
QDate LastDay();

} // namespace bench

#define QUELLARO_BENCH_JOIN2(a, b) a##b
#define QUELLARO_BENCH_JOIN(a, b) QUELLARO_BENCH_JOIN2(a, b)
#define QUELLARO_BENCHMARK(...)                                                                  \
    [[maybe_unused]] static const bool QUELLARO_BENCH_JOIN(benchRegistered_, __LINE__) =           \
        bench::Register([]() -> bench::Case { return __VA_ARGS__; })
