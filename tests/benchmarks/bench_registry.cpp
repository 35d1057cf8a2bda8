/*
 * Collects benchmark makers during static initialisation and turns them into cases when the runner
 * asks for them. A case made by Query has two sides: ours lists the Jet statement through
 * OpenRecordset, while the engine side steps through the translated SQL on a raw handle. Both
 * sides share one set of parameters, read by whichever runs first. The date helpers give
 * statements and benchmarks their place in the database's time span.
 */
#include "tests/benchmarks/bench_registry.h"

#include "db/data_access.h"
#include "db/jet_dialect.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace bench {
namespace {

QList<std::function<Case()>> &registry()
{
    // A local static is constructed on first use, so registrations from other source files find a
    // ready list whatever their initialisation order.
    static QList<std::function<Case()>> makers;
    return makers;
}

// The index i counts from 1, as SQLite numbers its parameters.
void bind(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: sqlite3_bind_int64(st, i, v.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(st, i, v.toDouble()); break;
    case QMetaType::QDateTime: {
        const QByteArray s = db::StoredDateTime(v.toDateTime()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; s is gone at the end of this block, long
        // before the statement is stepped.
        sqlite3_bind_text(st, i, s.constData(), s.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QByteArray s = db::StoredDate(v.toDate()).toUtf8();
        sqlite3_bind_text(st, i, s.constData(), s.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray s = v.toString().toUtf8();
        sqlite3_bind_text(st, i, s.constData(), s.size(), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

qint64 RunOnEngine(sqlite3 *engine, const QString &sql, const QVariantList &params)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(engine, text.constData(), text.size(), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("engine: ") + sqlite3_errmsg(engine) + " in " + text.toStdString());
    for (int i = 0; i < params.size(); ++i)
        bind(st, i + 1, params[i]);
    const int cols = sqlite3_column_count(st);
    qint64 rows = 0;
    volatile qint64 sink = 0; // every value is read, as any consumer must
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: sink = sink + sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: sink = sink + qint64(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: break;
            default: sink = sink + qint64(sqlite3_column_text(st, c)[0]) + sqlite3_column_bytes(st, c);
            }
        }
    }
    // Finalised before the result is checked, so the statement is released on the error path too;
    // rc still holds the outcome of the last step.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("engine: ") + sqlite3_errmsg(engine));
    return rows;
}

Case Query(const QString &operation, const QString &jetSql, Params params)
{
    // Parameters are read from the database on first use; the translation is made once, like the
    // engine's own prepared text would be.
    struct Shared {
        // An optional tells parameters not yet read from a list that was read and is empty.
        std::optional<QVariantList> values;
        QString finalSql;
    };
    // The lambdas are copied along with the Case, so the state sits behind a shared pointer and
    // every copy sees the same values and translation.
    auto shared = std::make_shared<Shared>();
    auto values = [shared, params]() -> const QVariantList & {
        if (!shared->values)
            shared->values = params ? params() : QVariantList{};
        return *shared->values;
    };
    Case c(
        operation, [jetSql, values] { OpenRecordset(jetSql, values()); },
        [shared, jetSql, values](sqlite3 *engine) {
            // Empty text means not translated yet. The first engine run pays for the translation,
            // later ones reuse it.
            if (shared->finalSql.isEmpty())
                shared->finalSql = db::TranslateJet(jetSql);
            RunOnEngine(engine, shared->finalSql, values());
        });
    c.planJet = jetSql;
    return c;
}

bool Register(std::function<Case()> make)
{
    registry().append(std::move(make));
    return true;
}

QList<Case> Registered()
{
    QList<Case> cases;
    // The makers run anew on each call, so two calls give independent cases with their own cached
    // parameters.
    for (const auto &make : registry())
        cases.append(make());
    return cases;
}

QString LastYear(const QString &table)
{
    // The text opens with AND, so it must follow an existing condition. One arg call fills both
    // places with the table name.
    return QStringLiteral("AND %1.Date >= #01-01-2026# AND %1.Date <= #12-31-2026# ").arg(table);
}

QDate LastDay()
{
    return QDate::fromString(GetScalar(QStringLiteral("SELECT Max(Date) FROM TB_PRODUCT_IN")).left(10),
                             QStringLiteral("yyyy-MM-dd"));
}

} // namespace bench
