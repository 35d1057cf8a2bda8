#pragma once
// The checks and the booking of the import grid's rows. A row is the grid's 16 texts: 0 the
// status, 1 to 15 the workbook's columns A to O.
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace importer {

// Row statuses.
inline const QString kWaiting = QStringLiteral("等待入库");
inline const QString kBooked = QStringLiteral("入库成功");
inline const QString kFailed = QStringLiteral("入库失败");
// Booked into the run's open group, not yet committed: it may still be undone.
inline const QString kBooking = QStringLiteral("正在入库");

// The import program's single-value query: the first field of the first row as text, "-1" when
// there is no row or it is Null (core's GetScalar answers "0"). The stock connection stays open: a
// run asks two of these per row, and reopening the keyed file each time costs more than the
// booking. Errors go to the caller.
QString ScalarOrMinusOne(const QString &statement, const QVariantList &params = {});

// Whether a cell holds a date as the regional settings read one (a time of day after it allowed).
bool IsImportDate(const QString &text);

struct RowContext {
    bool storeCodeScheme = false;
    qint32 userId = 0;
    QDate startDate;
    // The first stock-in number a booking of the run took (also one rolled back); 0 before.
    qint32 firstInID = 0;
    // The reagent and supplier look-ups' answers, kept only while the run holds the write lock: no
    // other program can change a reagent or supplier then, so asking again gives the same answer.
    QHash<QString, QString> *lookups = nullptr;
};

// Checks row (rewriting K and M in the "Standard" form as they pass) and books it when every
// check passes; returns the row's status. Database failures of the look-ups throw AppError
// (they end the run); a failed booking is rolled back whole and reads kFailed.
QString CheckAndBookRow(QStringList &row, RowContext &context);

// The bookings of one run. Each row is booked in a savepoint of a transaction that is committed
// when it has been open kGroupMs, and by Commit(): a run pays one durable commit per group instead
// of one per row, while other programs waiting for the database get it between groups, well within
// their busy timeout. A failing row is undone alone; the rows of a group become durable together.
class BookingRun {
public:
    static constexpr int kGroupMs = 250;

    explicit BookingRun(RowContext &context);
    // Commits what is still pending.
    ~BookingRun();
    BookingRun(const BookingRun &) = delete;
    BookingRun &operator=(const BookingRun &) = delete;

    // CheckAndBookRow for grid row `number` inside the run's transaction; returns the row's status.
    // A row booked into the open group reads kBooking, never kBooked: only its group's commit makes
    // it booked (TakeCommitted), and a failed commit makes it failed. A row booked in a transaction
    // of its own (the group could not begin) is committed already and reads kBooked.
    // Errors of the look-ups go to the caller, as there; the group stays open for Commit().
    QString Book(int number, QStringList &row);
    // Whether the open group is due to be committed.
    bool CommitDue() const;
    // Makes the bookings so far durable; call it before anything that waits for the user. Returns
    // the rows reported kBooking whose bookings were undone since, because the commit (or the
    // engine) failed: they read kFailed, and a store-code row among them moved the counter as a
    // failed booking does. Never throws.
    QList<int> Commit();
    // The rows reported kBooking whose group has been committed since the last call: kBooked now.
    QList<int> TakeCommitted();
    // The rows reported kBooking that were undone since the last call, without committing anything
    // (the engine gave the group up while a row was booked): kFailed now.
    QList<int> TakeUndone();

private:
    void undoGroup();

    RowContext &m_context;
    QElapsedTimer m_open; // valid while this run's transaction is open
    QList<int> m_booked;  // rows booked in it
    bool m_storeCodes = false; // a store-code row among them
    QHash<QString, QString> m_lookups; // while it is open
    QList<int> m_undone;
    QList<int> m_committed;
};

// The result list of a run: the stock-in records from firstInID on, newest first.
QString ResultListStatement();
// Widths (twips) and headers of the result list's 25 columns.
QList<int> ResultListWidths();
QStringList ResultListHeaders();
// The summary after a run.
QString RunSummary(int booked, int failed);
// The message after a read of n data rows.
QString ReadSummary(int rows);
// The widths (twips) of the import grid's 16 columns.
QList<int> ImportGridWidths();

} // namespace importer
