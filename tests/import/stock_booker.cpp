// A process that books into a shared stock database, for the crash test: "import" books a
// workbook's rows as the import program does (every fourth row in the store-code scheme), "main"
// books lines through the stock-in engine as the main program's stock-in window does. Each booked
// or refused row prints one line, a booked one once it is durable, so the test knows how far it got.
//   stock_booker import <program folder> <workbook> <user>
//   stock_booker main <program folder> <lines> <user>
#include "db/app_state.h"
#include "db/data_access.h"
#include "import/import_booking.h"
#include "import/workbook_reader.h"
#include "stockin/stock_in_booking.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString mode = args.at(1);
    const qint32 user = args.at(4).toInt();
    AppState().ProgramFolder = args.at(2);
    AppState().DatabasePassword = ReadInstalledDatabasePassword(args.at(2));
    AppState().DatabasePath = QDir(args.at(2)).filePath(QStringLiteral("Data/Quellaro.dat"));
    AppState().StartDate = QDate(2024, 1, 5);
    if (OpenStockDatabaseFile() != StockFileOpen::Opened)
        return 3;
    try {
        if (mode == QLatin1String("import")) {
            const QList<QStringList> rows = ReadImportSheet(args.at(3));
            importer::RowContext context{false, user, AppState().StartDate, 0};
            importer::BookingRun run(context);
            // A row is told once it is durable: at the commit of its group.
            QList<std::pair<int, bool>> pending;
            const auto commit = [&] {
                const QList<int> undone = run.Commit();
                for (const auto &[r, booked] : pending)
                    std::printf("%d %s\n", r, booked && !undone.contains(r) ? "ok" : "refused");
                std::fflush(stdout);
                pending.clear();
            };
            for (int r = 1; r < rows.size(); ++r) {
                QStringList cells = QStringList{importer::kWaiting} + rows.at(r);
                context.storeCodeScheme = r % 4 == 0;
                const QString status = run.Book(r, cells);
                pending.append({r, status == importer::kBooking || status == importer::kBooked});
                if (run.CommitDue())
                    commit();
            }
            commit();
        } else {
            const int lines = args.at(3).toInt();
            for (int i = 1; i <= lines; ++i) {
                StockInLine line;
                line.Date = AppState().StartDate;
                line.SerialNumber = QStringLiteral("20240105900");
                line.SupplierID = 1;
                line.InvoiceNumber = QStringLiteral("MAIN");
                line.ProductID = 4;
                line.Lot = QStringLiteral("M%1").arg(i);
                line.ExpDate = QDate(2026, 1, 1);
                line.Amount = i % 3 == 0 ? 2 : 5;
                line.UnitPrice = 3;
                line.Location = QStringLiteral("冰箱1");
                line.UserID = user;
                line.StoreCodeScheme = i % 3 == 0;
                const StockInResult result = BookStockInLine(line, AppState().StartDate);
                std::printf("%d %s\n", i, result.Ok ? "ok" : "refused");
                std::fflush(stdout);
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
