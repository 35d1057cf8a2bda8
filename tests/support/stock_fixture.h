#pragma once
// A version-80 stock database with the reference rows the stock tests start from: two users, a
// supplier, four reagents (one with a minimum level, one discontinued, one whose manufacturer is
// missing, one without a minimum level), departments and claimants, a barcode-scheme line and a
// store-code line of yesterday, and yesterday's store-code counter.
#include "tests/support/fixture.h"

#include <QDate>
#include <QVariant>

class StockFixture : public TempProgram {
public:
    explicit StockFixture(const QDate &startDate = QDate(2024, 1, 5));
    ~StockFixture();

    static constexpr qint32 Admin = 1;       // administrator "管理员"
    static constexpr qint32 Clerk = 2;       // "李四"
    static constexpr qint32 Supplier = 1;
    static constexpr qint32 Glucose = 1;     // MinLevel 5, barcode 6901234567892
    static constexpr qint32 Cholesterol = 2; // discontinued
    static constexpr qint32 Amylase = 3;     // its manufacturer row is missing
    static constexpr qint32 Urea = 4;        // no minimum level, barcode 6907654321001
    // Yesterday's rows: a barcode line of 10 Glucose (InID 1, stock row 1), two store-code units of
    // Urea (InID 2 and 3, stock rows 2 and 3).
    static constexpr qint32 YesterdayIn = 1;

    // Signs a user in (CurrentUser).
    void signIn(qint32 userId);

    // Rows written directly, for the states a test starts from. Returns the InID; a stock row of
    // `stock` is added unless it is negative.
    qint32 addIn(qint32 productId, double amount, const QDate &expDate, const QString &serial = QStringLiteral("20240105001"),
                 double stock = -2, double price = 10, const QDate &date = QDate(2024, 1, 5), qint32 userId = Admin,
                 const QString &storeCode = {});
    qint32 addStock(qint32 inId, double amount);

    // Purchase orders, all made by 李四 (Clerk). Adds two reagents never booked, Creatinine (5)
    // and UricAcid (6).
    //   A (POID 4) approved by the administrator, start − 10 days; items 1 Glucose ordered 10,
    //     nothing received (Glucose has yesterday's stock-in); 2 Creatinine ordered 10, received 9;
    //     3 UricAcid ordered 999, received 1000.
    //   B (3) not approved, start − 5 days, one Glucose item (5).
    //   C (2) approved, dated exactly start − 180 days at 15:30; one Urea item (6).
    //   D (1) approved at start − 400 days by user 99, who does not exist; one Creatinine item (7).
    //   E (5) approved, start − 3 days, without items.
    static constexpr qint32 Creatinine = 5;
    static constexpr qint32 UricAcid = 6;
    enum Order : qint32 { OrderD = 1, OrderC = 2, OrderB = 3, OrderA = 4, OrderE = 5 };
    void addPurchaseOrders();
    // From now on an update of that order item fails in the database.
    void failItemUpdate(qint32 itemId);
    // A statement outside the program's dialect (a trigger that injects a failure, a rename).
    void execNative(const QString &sql);

    // Reads through a connection of its own, so it sees only what was committed.
    QVariant value(const QString &sql, const QVariantList &params = {});
    qint64 count(const QString &table, const QString &where = {}, const QVariantList &params = {});
    db::ResultSet rows(const QString &sql, const QVariantList &params = {});
    void exec(const QString &sql, const QVariantList &params = {});
};
