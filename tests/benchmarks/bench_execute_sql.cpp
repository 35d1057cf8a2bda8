// 1,000 ExecuteSQL calls on a small table. Each call closes and reopens the stock connection, so
// this shows whether reopening re-derives the key (a passphrase open costs tens of milliseconds).
// Run: bench_execute_sql [folder]   (the folder's file system decides what a durable commit costs)
#include "core/app_state.h"
#include "core/data_access.h"
#include "core/sql_engine.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
void report(const char *what, int calls, qint64 ms)
{
    std::printf("%-58s %6lld ms in all, %.3f ms per call\n", what, static_cast<long long>(ms), double(ms) / calls);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempProgram program;
    program.makeStock({QStringLiteral("CREATE TABLE TB_UNIT (UnitID LONG INTEGER PRIMARY KEY, Code TEXT(255) COLLATE NOCASE, Unit TEXT(255) COLLATE NOCASE)")});
    const int calls = 1000;
    QElapsedTimer t;

    t.start();
    for (int i = 1; i <= calls; ++i)
        ExecuteSQL(QStringLiteral("Delete * From TB_UNIT Where UnitID=?"), {-i});
    report("ExecuteSQL, reopen + statement that writes nothing:", calls, t.elapsed());

    t.restart();
    for (int i = 1; i <= calls; ++i)
        ExecuteSQL(QStringLiteral("Insert Into TB_UNIT (UnitID, Code, Unit) Values (?, ?, ?)"),
                   {i, QStringLiteral("H"), QStringLiteral("盒")});
    report("ExecuteSQL, reopen + insert (one durable commit each):", calls, t.elapsed());

    const QString path = AppState().DatabasePath;
    CloseAll();
    t.restart();
    for (int i = 0; i < calls; ++i)
        db::Connection::open(path, TempProgram::password());
    report("open alone (key derived once, then reused):", calls, t.elapsed());
    return 0;
}
