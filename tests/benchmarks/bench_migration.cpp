// The migration of a large older-edition file: 3,000 reagents, 100,000 register rows (5 % of the
// stock-out and scrap rows without their stock-in link) and 20,000 stock rows (5 % unlinked), read
// from the SQLite stand-in and copied into a blank target. Prints the seconds the run took.
#include "admin/migration.h"
#include "db/schema.h"
#include "tests/admin/legacy_standin.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempProgram program;
    CreateStockDatabase(migration::TargetPath(), TempProgram::password(), QLatin1String(schema::OldestVersion));
    // Its file lies in the temporary program's folder. Declared after program, it is destroyed
    // first.
    standin::LegacyFile legacy(program.path(QStringLiteral("old.mdb")));

    QElapsedTimer t;
    t.start();
    const int reagents = 3000, registerRows = 100000, stockRows = 20000, stockIns = 50000;
    QList<QVariantList> rows;
    // The code is 69 and the number padded to 11 digits, 13 in all: reagent 1 gets 6900000000001.
    for (int i = 1; i <= reagents; ++i)
        rows.append({i, QStringLiteral("R%1").arg(i), QStringLiteral("试剂%1").arg(i), QStringLiteral("2x50ml"),
                     QStringLiteral("盒"), QStringLiteral("生化"), 1 + i % 40, QStringLiteral("国药准字"), false,
                     QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')), 1.0, 20.0, QStringLiteral("2-8℃"), 30.0});
    legacy.insert(QStringLiteral("shijijibenxinxi"), rows);
    legacy.insert(QStringLiteral("yonghu"), {{1, QStringLiteral("a"), QStringLiteral("管理员"), QStringLiteral("abc"), true,
                                               QString(), true}});

    // Stock-in n: reagent n % 3000, lot and expiry by n, supplier by n.
    auto key = [&](int in) {
        // The 1 + keeps reagents within 1 to 3000, the ids inserted above, so stock-in 3000
        // belongs to reagent 1. The lot is different for every stock-in.
        return std::tuple{1 + in % reagents, QVariant(QStringLiteral("L%1").arg(in)),
                          QVariant(QDateTime(QDate(2014, 1, 1).addDays(in % 2000), QTime(0, 0))), 1 + in % 60};
    };
    rows.clear();
    for (int id = 1; id <= registerRows; ++id) {
        // The first 50,000 ids are the stock-ins themselves, so a row's id is also the number that
        // later rows link to.
        if (id <= stockIns) {
            const auto [p, lot, exp, sup] = key(id);
            rows.append(standin::registerRow(id, 1, p, lot, exp, sup));
        } else {
            // 7919 shares no factor with 50,000, so the other 50,000 rows hit each stock-in
            // exactly once, in scattered order: id 50001 takes stock-in 7920.
            const int in = 1 + (id * 7919) % stockIns;
            const auto [p, lot, exp, sup] = key(in);
            // An unlinked row still carries the reagent, lot, expiry and supplier of its stock-in.
            // Multiples of 20 are also multiples of 10, so all 2,500 of these rows get the 3
            // below.
            const bool unlinked = id % 20 == 0;
            rows.append(standin::registerRow(id, id % 10 == 0 ? 3 : 2, p, lot, exp, sup,
                                             unlinked ? QVariant() : QVariant(QString::number(in))));
        }
    }
    legacy.insert(QStringLiteral("shijibiandongdengji"), rows);
    rows.clear();
    for (int id = 1; id <= stockRows; ++id) {
        // The product reaches 2,094,580,000 at 20,000 rows, just inside an int; above 20,505 rows
        // it would overflow and need a wider type.
        const int in = 1 + (id * 104729) % stockIns;
        const auto [p, lot, exp, sup] = key(in);
        rows.append(standin::stockRow(id, p, lot, exp, 3, sup, id % 20 == 0 ? QVariant() : QVariant(QString::number(in))));
    }
    legacy.insert(QStringLiteral("shijikucun"), rows);
    std::printf("stand-in made in %.1f s\n", t.elapsed() / 1000.0);

    // Set before the run, so that its questions find their answer waiting.
    program.dialogs.answer(platform::Answer::Yes);
    migration::MigrationRun run;
    t.restart();
    // The opener is passed in, which is how the run comes to read an SQLite file under an .mdb
    // name.
    const migration::Outcome o = run.Run(legacy.path(), standin::LegacyFile::open);
    const double seconds = t.elapsed() / 1000.0;
    std::printf("migration of %d reagents, %d register rows, %d stock rows: %.1f s (%s)\n", reagents, registerRows,
                stockRows, seconds, o == migration::Outcome::Completed ? "completed" : "FAILED");
    for (const auto &m : program.dialogs.messages())
        if (m.icon == platform::Icon::Information && o != migration::Outcome::Completed)
            std::printf("%s\n", qPrintable(m.text));
    // A completed run that takes over 30 seconds also ends with exit code 1.
    return o == migration::Outcome::Completed && seconds <= 30 ? 0 : 1;
}
