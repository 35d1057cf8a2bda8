// Rights strings turned into the enabled state of the menu items and toolbar buttons.
#include "core/commands.h"
#include "core/rights.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "tests/support/fixture.h"

#include <QTest>

// RightHeld reads one position of a rights string, and ComputeRights turns the whole string into a
// view of enabled menu items and buttons; both are tested with plain arguments. The last test goes
// through the shared CurrentUser instead, where a change shows in HasRight after ApplyRights has
// run.
class TestRights : public QObject {
    Q_OBJECT
private slots:
    void held_data();
    void held();
    void enabledStates_data();
    void enabledStates();
    void signedOutGrantsNothing();
};

void TestRights::held_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("expected"); // 35 characters: "1" held
    const QString all(35, QLatin1Char('1'));
    QTest::newRow("all") << all << all;
    QTest::newRow("empty") << "" << QString(35, QLatin1Char('0'));
    // Positions past the end of a short string are not held, so 34 and 35 come out as 0.
    QTest::newRow("33 characters") << QString(33, QLatin1Char('1')) << QString(33, QLatin1Char('1')) + "00";
    // Only the ASCII digits among the first nine characters count: x, the blank, the hyphen and
    // the full-width ９ are not held, and the characters after them keep their positions.
    QTest::newRow("non-digits") << "1x1 1-1９1" + QString(26, QLatin1Char('0'))
                                << "101010101" + QString(26, QLatin1Char('0'));
    // Digits other than 1 hold a right too: 2 at position 1 and 9 at position 35.
    QTest::newRow("other digits") << "2" + QString(33, QLatin1Char('0')) + "9" << "1" + QString(33, QLatin1Char('0')) + "1";
    QTest::newRow("longer string") << all + "111" << all;
}

void TestRights::held()
{
    QFETCH(QString, rights);
    QFETCH(QString, expected);
    // Rights count from 1 and string indexes from 0, hence n - 1. The expected string has 35
    // characters, so a larger RightCount needs longer rows.
    for (int n = 1; n <= RightCount; ++n)
        QVERIFY2(RightHeld(rights, n) == (expected.at(n - 1) == QLatin1Char('1')), qPrintable(QString::number(n)));
    // Position 0 is held in no row, not even with all rights given.
    QVERIFY(!RightHeld(rights, 0));
    QVERIFY(!RightHeld(QStringLiteral("1"), 2));
}

// Builds a 35-character rights string from positions counted from 1: Holding({5}) has its single
// "1" at index 4. Positions must lie between 1 and 35.
static QString Holding(std::initializer_list<int> positions)
{
    QString r(35, QLatin1Char('0'));
    for (int p : positions)
        r[p - 1] = QLatin1Char('1');
    return r;
}

void TestRights::enabledStates_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QStringList>("enabledMenu");
    QTest::addColumn<QStringList>("enabledButtons");
    // A signed-in user without a single right can still log out.
    QTest::newRow("empty") << "" << QStringList{"MNU_DB_LogOut"} << QStringList{"LogOut"};
    QTest::newRow("right 4 alone") << "0001"
                                   << QStringList{"MNU_DB_LogOut", "MNU_DO_ProductIn"}
                                   << QStringList{"LogOut", "ProductIn"};
    // Each gated button follows its own position, which differs from its place on the toolbar.
    QTest::newRow("buttons") << Holding({5, 12, 19, 30})
                             << QStringList{"MNU_DB_LogOut", "MNU_DO_PrintBarCode", "MNU_QUERY_Inventory",
                                            "MNU_SET_Product", "MNU_TOOL_SetFridge"}
                             << QStringList{"LogOut", "PrintBarCode", "QInventory", "SetProduct", "Fridge"};
    // These three positions enable menu items only; no toolbar button besides LogOut follows them.
    QTest::newRow("positions 31-33") << QString(30, QLatin1Char('0')) + "111"
                                     << QStringList{"MNU_DB_LogOut", "MNU_TOOL_Option", "MNU_DO_ChangeInvoiceNumber",
                                                    "MNU_DO_ProductInFromPO"}
                                     << QStringList{"LogOut"};
}

void TestRights::enabledStates()
{
    QFETCH(QString, rights);
    QFETCH(QStringList, enabledMenu);
    QFETCH(QStringList, enabledButtons);
    const RightsView v = ComputeRights(true, rights, QStringLiteral("张三"));
    // The sizes are checked because the loops below visit only the keys present: an item missing
    // from the view would otherwise go unnoticed.
    QCOMPARE(v.menuEnabled.size(), 34);
    QCOMPARE(v.buttonEnabled.size(), 13);
    // Compares both ways: a listed item must be enabled, and an item not listed must be disabled.
    for (auto it = v.menuEnabled.constBegin(); it != v.menuEnabled.constEnd(); ++it)
        QVERIFY2(it.value() == enabledMenu.contains(it.key()), qPrintable(it.key()));
    for (auto it = v.buttonEnabled.constBegin(); it != v.buttonEnabled.constEnd(); ++it)
        QVERIFY2(it.value() == enabledButtons.contains(it.key()), qPrintable(it.key()));
    QCOMPARE(v.logInCaptionText, 5126);
}

void TestRights::signedOutGrantsNothing()
{
    TempProgram program;
    program.makeRealTexts();
    ResetRights();
    CurrentUser().LoggedIn = true;
    CurrentUser().UserName = QStringLiteral("张三");
    // Every right is granted first, so the refusals further down can come only from signing out.
    CurrentUser().UserRight = QString(35, QLatin1Char('1'));
    ApplyRights();
    QVERIFY(HasRight(1) && HasRight(33) && HasRight(34) && HasRight(35));

    // UserRight keeps its 35 ones; only the flag changes, and ApplyRights has to run again before
    // the rights are read.
    CurrentUser().LoggedIn = false;
    ApplyRights();
    for (int n = 1; n <= RightCount; ++n)
        QVERIFY(!HasRight(n));
    QVERIFY(!CurrentUser().RightApprovePO && !CurrentUser().RightUnapprovePO);
    // The full rights string is passed along with false, so the signed-out state must win over it:
    // Login is enabled and logging out is not.
    const RightsView v = ComputeRights(false, CurrentUser().UserRight, CurrentUser().UserName);
    QCOMPARE(v.buttonEnabled.value(QStringLiteral("Login")), true);
    QCOMPARE(v.menuEnabled.value(QStringLiteral("MNU_DB_LogOut")), false);
    QCOMPARE(v.logInCaptionText, 5128);
    QCOMPARE(v.userPanel, GetText(105));
}

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
