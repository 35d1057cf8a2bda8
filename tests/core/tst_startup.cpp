// Start counter with its compaction offer, the laboratory's name and the exit sequence.
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "db/errors.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Checks what the program does around a session: reading its stores and password file, counting
// starts, finding the laboratory's name and closing down. Tests that need files build their own
// TempProgram, bring its stores to the wanted state, call the start or exit function and then read
// back the stored settings, global state and recorded dialogs. NextOpenTimes is tested alone
// through callbacks, and RunStartCounter with the same rules on real stores. Network probe and
// services are global hooks that tests replace with lambdas, so cleanup() must restore them after
// each run.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The installed lambdas capture locals of the test by reference; left in place, they would
        // refer to variables that no longer exist. Qt Test calls this after a failed test as well.
        SetNetworkProbe({});
        ResetServices();
    }
    void brokenStoreReportedOnce();
    void installedPasswordFile_data();
    void installedPasswordFile();
    void nextOpenTimes_data();
    void nextOpenTimes();
    void startCounterStoresTheCount_data();
    void startCounterStoresTheCount();
    void companyName_data();
    void companyName();
    void welcomeFillsTheRowThatExists();
    void exitSavesLastUserOnlyAfterASignIn_data();
    void exitSavesLastUserOnlyAfterASignIn();
    void failingExitStepKeepsTheAutomaticCopy();
};

// The limit lies between 20 and 21: a count of 20 still goes up to 21 without a question, while 21
// asks for compaction and restarts at 1. On a network path 21 restarts at 1 too, but without
// asking or compacting.
void TestStartup::nextOpenTimes_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("saved"); // -1: nothing saved
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("compacted");
    QTest::newRow("20 counts on") << 20 << false << true << 21 << false << false;
    QTest::newRow("1 counts on") << 1 << false << true << 2 << false << false;
    QTest::newRow("21 ok") << 21 << false << true << 1 << true << true;
    QTest::newRow("21 cancel") << 21 << false << false << -1 << true << false;
    QTest::newRow("21 network") << 21 << true << true << 1 << false << false;
    QTest::newRow("20 network") << 20 << true << true << 21 << false << false;
}

void TestStartup::nextOpenTimes()
{
    QFETCH(int, n);
    QFETCH(bool, network);
    QFETCH(bool, ok);
    QFETCH(int, saved);
    QFETCH(bool, asked);
    QFETCH(bool, compacted);
    bool wasAsked = false;
    bool didCompact = false;
    // The question and the compaction are passed in as callbacks, so the decision can be observed
    // without a dialog or a database.
    const auto next = NextOpenTimes(
        qint16(n), network,
        [&] {
            wasAsked = true;
            return ok;
        },
        [&] { didCompact = true; });
    // Cancelling yields no value at all, meaning the stored count is to stay as it is; -1 stands
    // for that in the table.
    QCOMPARE(next.has_value() ? int(*next) : -1, saved);
    QCOMPARE(wasAsked, asked);
    QCOMPARE(didCompact, compacted);
}

// After a cancel the store keeps 21, so the question returns at the next start. A compaction that
// fails still resets the count to 1, which puts the next offer off for another round.
void TestStartup::startCounterStoresTheCount_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("network");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("questions");
    QTest::newRow("20") << 20 << false << int(platform::Answer::Ok) << "21" << 0;
    QTest::newRow("21 cancel keeps 21") << 21 << false << int(platform::Answer::Cancel) << "21" << 1;
    QTest::newRow("21 ok, compaction fails") << 21 << false << int(platform::Answer::Ok) << "1" << 1;
    QTest::newRow("21 network") << 21 << true << int(platform::Answer::Ok) << "1" << 0;
}

void TestStartup::startCounterStoresTheCount()
{
    QFETCH(int, n);
    QFETCH(bool, network);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(int, questions);
    TempProgram program;
    program.makeRealTexts();
    program.makeConfig();
    program.makeStock();
    SaveSetting(QStringLiteral("OpenTimes"), QString::number(n));
    // Set in the store and in the loaded options alike, so that both agree on the count before the
    // run.
    Options().OpenTimes = qint16(n);
    QString probed;
    SetNetworkProbe([&](const QString &path) {
        probed = path;
        return network;
    });
    int compactions = 0;
    // Reports failure in every row, which shows that the stored count does not depend on the
    // result.
    Services().CompactDB = [&] {
        ++compactions;
        return false;
    };
    // The answer must be waiting before the counter runs, because the question is answered from
    // it.
    program.dialogs.answer(platform::Answer(answer));
    RunStartCounter(nullptr);
    QCOMPARE(program.configRows().value(QStringLiteral("OpenTimes")), stored);
    QCOMPARE(program.dialogs.messages().size(), questions);
    // Compaction is expected just where the count went back to 1 off the network. For 21 with Ok
    // that gives 1; for 21 with Cancel the store still says "21", giving 0.
    QCOMPARE(compactions, stored == QLatin1String("1") && !network ? 1 : 0);
    // Up to 20 the test leaves open whether the probe is called; above that it must have been
    // asked about the database's own path.
    if (n > 20)
        QCOMPARE(probed, AppState().DatabasePath);
}

// Each string in rows is the value list of one INSERT: id, name, print name. A name of blanks
// counts as missing even when a print name is present.
void TestStartup::companyName_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty table") << QStringList{} << int(CompanyLoad::NeedsWelcome) << "";
    QTest::newRow("blank name") << QStringList{"1, '   ', '检验科'"} << int(CompanyLoad::NeedsWelcome) << "";
    QTest::newRow("null name") << QStringList{"1, NULL, NULL"} << int(CompanyLoad::NeedsWelcome) << "";
    QTest::newRow("trimmed") << QStringList{"1, '  第一医院检验科 ', ' 检验科 '"} << int(CompanyLoad::Loaded)
                             << "第一医院检验科";
}

void TestStartup::companyName()
{
    QFETCH(QStringList, rows);
    QFETCH(int, outcome);
    QFETCH(QString, name);
    TempProgram program;
    program.makeRealTexts();
    QStringList statements;
    for (const QString &r : rows)
        statements << QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName) VALUES (%1)").arg(r);
    // The rows go in while the stock database is being made, so they are there before the first
    // load.
    program.makeStockOfVersion(QStringLiteral("80"), statements);
    QCOMPARE(int(LoadCompanyName()), outcome);
    QCOMPARE(AppState().CompanyName, name);
}

void TestStartup::welcomeFillsTheRowThatExists()
{
    // 0 stands for an empty table and 7 for a row whose name is blank. Both need the welcome step,
    // but one has to insert and the other to update.
    for (const int existingId : {0, 7}) {
        TempProgram program;
        program.makeRealTexts();
        program.makeConfig();
        QStringList statements;
        if (existingId)
            statements << QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName) VALUES (%1, ' ', NULL)")
                              .arg(existingId);
        program.makeStockOfVersion(QStringLiteral("80"), statements);
        QCOMPARE(LoadCompanyName(), CompanyLoad::NeedsWelcome);
        // A blank name is refused. The count below shows that the refusal and the save together
        // leave a single row.
        QVERIFY(!SaveWelcomeCompany(QStringLiteral("   ")));
        QVERIFY(SaveWelcomeCompany(QStringLiteral("  第一医院检验科  ")));
        QCOMPARE(GetScalar(QStringLiteral("Select Count(*) From TB_COMPANY")), QStringLiteral("1"));
        Recordset &rs = OpenRecordset(QStringLiteral("TB_COMPANY"));
        // The existing row keeps its id 7; a new row gets 1.
        QCOMPARE(rs.Text(0), QString::number(existingId ? existingId : 1));
        QCOMPARE(rs.Text(1), QStringLiteral("第一医院检验科"));
        // The print name was not given separately, so it takes the trimmed laboratory name, in the
        // table and in the global state.
        QCOMPARE(rs.Text(2), QStringLiteral("第一医院检验科"));
        rs.Close();
        QCOMPARE(AppState().PrintName, QStringLiteral("第一医院检验科"));
        QCOMPARE(program.configRows().value(QStringLiteral("AutoBacKupDBPath")), program.path(QStringLiteral("AutoBackUp")));
        QCOMPARE(LoadCompanyName(), CompanyLoad::Loaded);
    }
}

void TestStartup::exitSavesLastUserOnlyAfterASignIn_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("stored");
    QTest::newRow("signed in") << true << "李四";
    QTest::newRow("no sign-in") << false << "张三";
}

void TestStartup::exitSavesLastUserOnlyAfterASignIn()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, stored);
    TempProgram program;
    program.makeConfig();
    program.makeStock();
    SaveSetting(QStringLiteral("LastUser"), QStringLiteral("张三"));
    // Filled in for both rows, so the name alone cannot decide what is saved; SignedInThisRun
    // does.
    CurrentUser().UserName = QStringLiteral("李四"); // a failed attempt leaves no sign-in behind
    CurrentUser().SignedInThisRun = signedIn;
    RunExitSequence({});
    QCOMPARE(program.configRows().value(QStringLiteral("LastUser")), stored);
}

void TestStartup::failingExitStepKeepsTheAutomaticCopy()
{
    TempProgram program;
    program.makeConfig();
    program.makeStock();
    // Opened explicitly, so that the closed connection checked below is the work of the exit
    // sequence.
    OpenDB();
    bool copied = false;
    Services().AutoBacKupIt = [&] { copied = true; };
    // The exception must stay inside the sequence: the copy still runs and the connection still
    // closes. Letting it out would end the test here.
    RunExitSequence([] { throw AppError(5, QStringLiteral("demo window")); });
    QVERIFY(copied);
    QVERIFY(!StockConnectionOpen());

    // A failing automatic copy still leaves every connection closed.
    OpenDB();
    Services().AutoBacKupIt = [] { throw AppError(5, QStringLiteral("copy")); };
    RunExitSequence({});
    QVERIFY(!StockConnectionOpen());
}

// A store that cannot open is reported once, not at every read; after it opens again a new
// failure is reported again.
void TestStartup::brokenStoreReportedOnce()
{
    TempProgram p;
    QDir().mkpath(p.path(QStringLiteral("Res")));
    QFile f(p.path(QStringLiteral("Res/Config.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Filler bytes instead of a database: the file exists, but opening it as a store fails.
    f.write(QByteArray(4096, 'x'));
    f.close();
    for (int i = 0; i < 5; ++i) {
        GetSetting(QStringLiteral("DBSoure"));
        SaveSetting(QStringLiteral("DBSoure"), QStringLiteral("x"));
        GetText(5002); // Res.dat is missing
    }
    // Five rounds make fifteen failing calls but two messages, one for the settings store and one
    // for the texts. Reading and writing the same store share one report.
    QCOMPARE(p.dialogs.messages().size(), 2);
    p.makeRealTexts();
    // This successful read is what allows the text store to report a failure again.
    QVERIFY(GetText(1) != QString());
    // Closed before the file is removed; an open connection could go on serving texts from it.
    CloseAll();
    QFile::remove(p.path(QStringLiteral("Res/Res.dat")));
    GetText(1);
    GetText(2);
    // Two more failing reads add a single message, 2 + 1 = 3.
    QCOMPARE(p.dialogs.messages().size(), 3);
}

// "-" marks the case without a file, since an empty array already means an empty file. A file with
// just a line break holds no password, and the line break after a real one is not part of it.
void TestStartup::installedPasswordFile_data()
{
    QTest::addColumn<QByteArray>("content"); // "-": no file
    QTest::addColumn<bool>("ok");
    QTest::newRow("missing") << QByteArray("-") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("blank line") << QByteArray("\r\n") << false;
    QTest::newRow("present") << QByteArray("s3cret\n") << true;
}

void TestStartup::installedPasswordFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    TempProgram p;
    QDir().mkpath(p.path(QStringLiteral("Res")));
    if (content != "-") {
        QFile f(p.path(QStringLiteral("Res/dbpassword.conf")));
        // The file object goes out of scope at the end of this block, which writes and closes the
        // file before it is loaded.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QCOMPARE(LoadInstalledPassword(), ok);
    if (ok) {
        QCOMPARE(AppState().DatabasePassword, QStringLiteral("s3cret"));
        QVERIFY(p.dialogs.messages().isEmpty());
    } else {
        // Each failing case gives one message that names the file, so the user can tell what is
        // missing.
        QCOMPARE(p.dialogs.messages().size(), 1);
        QVERIFY(p.dialogs.messages().first().text.contains(QStringLiteral("dbpassword.conf")));
    }
}

// No windows are created here, so a core application without a GUI is enough; messages are read
// from the recorded dialogs.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
