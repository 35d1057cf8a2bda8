// The fridge log on the laboratory's ten years of readings: ten fridges, every day.
#include "db/data_access.h"
#include "fridge/fridge_log.h"
#include "tests/benchmarks/bench_registry.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {

// The newest day of the highest-numbered fridge with readings: a day that has its row. (Other
// benchmarks add fridges without readings.)
QVariantList dayParams()
{
    const int fridge = GetScalar(QStringLiteral("SELECT Max(FridgeID) FROM TB_FRIDGE_TEMPERATURE")).toInt();
    return {QDate::fromString(GetScalar(QStringLiteral("SELECT Max(EnterDate) FROM TB_FRIDGE_TEMPERATURE WHERE FridgeID = ?"),
                                        {fridge}),
                              QStringLiteral("yyyy-MM-dd")),
            fridge};
}

QVariantList yearParams()
{
    const QVariantList day = dayParams();
    return {day[0].toDate().year(), day[1]};
}

// Saving a day writes back what it holds, so the database stays as it was.
void saveSameDay()
{
    static const QVariantList day = dayParams();
    static const std::optional<fridge::DayRecord> record = fridge::LoadDayRecord(day[1].toInt(), day[0].toDate());
    if (!record)
        throw std::runtime_error("the newest day has no row");
    if (const fridge::DayProblem p = fridge::SaveDayRecord(day[1].toInt(), day[0].toDate(), 1, *record))
        throw std::runtime_error(("the day was not saved: " + fridge::ProblemText(p)).toStdString());
}

// The same work on the engine: number, look-up and update under the write lock.
void saveSameDayOnEngine(sqlite3 *engine)
{
    static const QVariantList day = dayParams();
    static const QString update = [] {
        QStringList sets{QStringLiteral("TemperatureUnit = TemperatureUnit")};
        for (int k = 1; k <= fridge::SlotCount; ++k)
            sets << QStringLiteral("T%1 = T%1").arg(k) << QStringLiteral("H%1 = H%1").arg(k);
        return QStringLiteral("UPDATE TB_FRIDGE_TEMPERATURE SET %1, HumidityUnit = HumidityUnit WHERE TemperatureID = ?")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    bench::RunOnEngine(engine, QStringLiteral("BEGIN IMMEDIATE"));
    bench::RunOnEngine(engine, QStringLiteral("SELECT Max(TemperatureID) FROM TB_FRIDGE_TEMPERATURE"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(engine,
                       "SELECT TemperatureID FROM TB_FRIDGE_TEMPERATURE WHERE EnterDate = ? AND FridgeID = ? "
                       "ORDER BY TemperatureID LIMIT 1",
                       -1, &st, nullptr);
    const QByteArray date = day[0].toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    sqlite3_bind_text(st, 1, date.constData(), date.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, day[1].toInt());
    const qint64 id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    bench::RunOnEngine(engine, update, {id});
    bench::RunOnEngine(engine, QStringLiteral("COMMIT"));
}

} // namespace

QUELLARO_BENCHMARK(bench::Query("Fridge log: load one day", fridge::DayRecordStatement(), dayParams).limits(1.5, 20));
QUELLARO_BENCHMARK(bench::Case("Fridge log: save one day (one commit)", saveSameDay, saveSameDayOnEngine)
                       .limits(1.5, 20)
                       .repeat(15));
QUELLARO_BENCHMARK(bench::Query("Fridge log: temperature list of a year",
                                fridge::YearListStatement(fridge::ReadingKind::Temperature, true), yearParams)
                       .limits(1.5, 100));
QUELLARO_BENCHMARK(bench::Query("Fridge log: years of every fridge", fridge::YearsStatement()).wholeTable().limits(1.5, 100));
