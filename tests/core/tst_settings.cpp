// The settings load: defaults, write-back rules, conversions and the data-folder steps.
#include "db/app_state.h"
#include "db/errors.h"
#include "core/settings.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Runs LoadSettings on a temporary program folder and checks what it leaves behind: the rows in
// the configuration store, the values in Options() and AppState(), and the dialogs it raised. A
// case first builds the folder, then stores its starting rows with SaveSetting and queues dialog
// answers, and loads last. A store without LastUser counts as a first run, which decides whether a
// stored data folder is kept. Each folder is local to its case; the rounding case needs none, as
// it calls the conversion directly.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void firstRunWritesExactlyTheDefaults();
    void storedValuesConvert_data();
    void storedValuesConvert();
    void unconvertibleValueEndsTheLoad_data();
    void unconvertibleValueEndsTheLoad();
    void lastUserWithoutDataFolderAsksForOne();
    void firstRunResetsDataFolder_data();
    void firstRunResetsDataFolder();
    void saveSettingKeepsOneRow();
    void unreadableStoreRunsWithDefaults();
    void wholeNumbersRoundHalfToEven_data();
    void wholeNumbersRoundHalfToEven();
};

void TestSettings::firstRunWritesExactlyTheDefaults()
{
    TempProgram p;
    p.makeConfig();
    p.makeStock();
    QVERIFY(LoadSettings());
    QVERIFY(p.dialogs.calls.isEmpty()); // no folder browser: the database is in Data
    const QString data = QDir(p.path()).filePath(QStringLiteral("Data"));
    // The whole map is compared, so an extra row fails as surely as a missing one, and a setting
    // that gains a written default needs an entry here. Some switches are stored as True or False,
    // others as 0 or 1.
    QMap<QString, QString> expected{
        {"DBSoure", data},
        {"TipWhenLogin", "True"},        {"AutoBackUp", "True"},         {"AutoGetSupplier", "True"},
        {"ProtectByPSW", "True"},        {"DonotShowOutPrice", "True"},  {"TitleDefaultIn", "True"},
        {"TitleDefaultOut", "True"},     {"TitleDefaultInv", "True"},    {"TitleDefaultScrap", "True"},
        {"ShowInMore", "True"},          {"PrintRowNumber", "True"},     {"AutoIntoProductOut", "False"},
        {"Dont_Print_Money", "False"},   {"InFromPO", "False"},          {"Days2Exp", "30"},
        {"ExpMinDays", "60"},            {"QueryDefaultDate", "0"},      {"ShowDiscontinued", "0"},
        {"OrderByDate", "0"},            {"FormLeft", "1500"},           {"FormTop", "1500"},
        {"FinancialDay", "2"},           {"Query_Reagent_Kind", "0"},    {"SeeDemo", "1"},
        {"PageKind", "A4"},              {"BarCodeKind", "1"},           {"INV_QKind", "0"},
        {"FilterBCDPrint", "1"},         {"POKind", "020"},              {"ListPODateArea", "0"},
        {"AutoBacKupDBPath", QDir(p.path()).filePath(QStringLiteral("AutoBackUp"))},
    };
    QCOMPARE(p.configRows(), expected);
    QCOMPARE(AppState().DatabasePath, data + QStringLiteral("/Quellaro.dat"));
    // OpenTimes is 1 in memory after the load but has no row in the list above, so this load must
    // not write it.
    QCOMPARE(Options().OpenTimes, qint16(1));
}

void TestSettings::storedValuesConvert_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("writtenBack");
    // Stored text is converted to the setting's type and written back in that type's spelling:
    // false and 0 both become False, -1 becomes True, and 045 becomes 45.
    QTest::newRow("bool small letters") << "AutoBackUp" << "false" << "False";
    QTest::newRow("bool number") << "TipWhenLogin" << "0" << "False";
    QTest::newRow("bool other number") << "InFromPO" << "-1" << "True";
    QTest::newRow("leading zero") << "Days2Exp" << "045" << "45";
    // 32767 is the largest signed 16-bit value and must pass; 40000 for the same key ends the load
    // in the next case.
    QTest::newRow("16-bit edge") << "QueryDefaultDate" << "32767" << "32767";
    QTest::newRow("empty bar-code kind becomes 1") << "BarCodeKind" << "" << "1";
    // This setting is text and is not read as a number, so the decimal point survives.
    QTest::newRow("text kept") << "FinancialDay" << "1.15" << "1.15";
    QTest::newRow("page kind written back") << "PageKind" << "A5" << "A5";
    QTest::newRow("list age kept when set") << "ListPODateArea" << "2" << "2";
}

void TestSettings::storedValuesConvert()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, writtenBack);
    TempProgram p;
    p.makeConfig();
    p.makeStock();
    // With a last user and a data folder stored, the load is not a first run and keeps the folder.
    // The name also shows that Chinese text survives the load.
    SaveSetting(QStringLiteral("LastUser"), QStringLiteral("张三"));
    SaveSetting(QStringLiteral("DBSoure"), p.path(QStringLiteral("Data")));
    // Stored last, so the row under test is the one the load finds for this key.
    SaveSetting(key, stored);
    QVERIFY(LoadSettings());
    QCOMPARE(p.configRows().value(key), writtenBack);
    QCOMPARE(Options().LastUser, QStringLiteral("张三"));
    QCOMPARE(p.configRows().value(QStringLiteral("LastUser")), QStringLiteral("张三"));
}

void TestSettings::unconvertibleValueEndsTheLoad_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("letters for a number") << "ExpMinDays" << "abc";
    // 40000 is above 32767, the 16-bit limit.
    QTest::newRow("16-bit overflow") << "QueryDefaultDate" << "40000";
    QTest::newRow("not a boolean") << "AutoBackUp" << "maybe";
    QTest::newRow("open times overflow") << "OpenTimes" << "99999";
}

void TestSettings::unconvertibleValueEndsTheLoad()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    TempProgram p;
    p.makeConfig();
    p.makeStock();
    SaveSetting(key, stored);
    // One bad value makes the load return false with exactly one error message. An unreadable
    // store is treated differently: there the load goes on with defaults.
    QVERIFY(!LoadSettings());
    QCOMPARE(p.dialogs.messages().size(), 1);
    QVERIFY(p.dialogs.messages().first().text.startsWith(QStringLiteral("Error #")));
}

void TestSettings::lastUserWithoutDataFolderAsksForOne()
{
    TempProgram p;
    // Text 5001 is the title of the folder browser, checked below. No stock database is made here.
    p.makeTexts({{5001, QStringLiteral("请选择数据文件夹")}});
    p.makeConfig();
    SaveSetting(QStringLiteral("LastUser"), QStringLiteral("张三"));
    QVERIFY(LoadSettings()); // the browser is cancelled: "" is saved; the file check ends the start
    const auto folderCalls = [&] {
        int n = 0;
        // The comparison adds 1 for a folder dialog and 0 for other dialogs.
        for (const auto &c : p.dialogs.calls)
            n += c.kind == QLatin1String("folder");
        return n;
    };
    QCOMPARE(folderCalls(), 1);
    QCOMPARE(p.dialogs.calls.first().title, QStringLiteral("请选择数据文件夹"));
    // The fallback "unset" tells a missing row from a saved empty one: without a row the
    // comparison would see "unset" and fail.
    QCOMPARE(p.configRows().value(QStringLiteral("DBSoure"), QStringLiteral("unset")), QString());
    // An empty folder gives an empty path; the database file name is not appended to it.
    QCOMPARE(AppState().DatabasePath, QString());
}

void TestSettings::firstRunResetsDataFolder_data()
{
    QTest::addColumn<bool>("databaseInData");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("database present") << true << "";
    // The test does not create this folder, so the load must take the choice without requiring
    // that it exists.
    QTest::newRow("no database, folder chosen") << false << "/srv/lab";
}

void TestSettings::firstRunResetsDataFolder()
{
    QFETCH(bool, databaseInData);
    QFETCH(QString, chosen);
    TempProgram p;
    p.makeConfig();
    if (databaseInData)
        p.makeStock();
    // No LastUser is stored, so this counts as a first run and the folder saved here has to give
    // way in both rows.
    SaveSetting(QStringLiteral("DBSoure"), QStringLiteral("/elsewhere"));
    p.dialogs.answerPath(chosen);
    QVERIFY(LoadSettings());
    // With a database in Data that folder wins; otherwise the folder picked in the browser is
    // used.
    const QString expected = databaseInData ? QDir(p.path()).filePath(QStringLiteral("Data")) : chosen;
    QCOMPARE(p.configRows().value(QStringLiteral("DBSoure")), expected);
    QCOMPARE(AppState().DatabasePath, expected + QStringLiteral("/Quellaro.dat"));
}

void TestSettings::saveSettingKeepsOneRow()
{
    TempProgram p;
    p.makeConfig();
    SaveSetting(QStringLiteral("PageKind"), QStringLiteral("A4"));
    SaveSetting(QStringLiteral("pagekind"), QStringLiteral("A5")); // keys compare ignoring case
    QCOMPARE(p.configRows().size(), 1);
    QCOMPARE(GetSetting(QStringLiteral("PageKind")), QStringLiteral("A5"));
    QCOMPARE(GetSetting(QStringLiteral("NeverSaved")), QString());
    // Reading a key that was not saved must not add a row for it.
    QCOMPARE(p.configRows().size(), 1);
    // a value reaches the store as a value
    SaveSetting(QStringLiteral("CustomTitleIn"), QStringLiteral("x'); Delete From TB_CONFIG; --"));
    QCOMPARE(GetSetting(QStringLiteral("CustomTitleIn")), QStringLiteral("x'); Delete From TB_CONFIG; --"));
    // Two rows, PageKind and CustomTitleIn: the quote and the Delete inside the value were stored
    // as plain text and not run.
    QCOMPARE(p.configRows().size(), 2);
}

void TestSettings::unreadableStoreRunsWithDefaults()
{
    TempProgram p;
    p.makeStock();
    // Takes the place of makeConfig: the store file exists but holds plain text.
    QFile f(p.path(QStringLiteral("Res/Config.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a database, not even close to one, but long enough to have a salt");
    // Closed before the load, so that the bytes are on disk and not in the buffer of this QFile.
    f.close();
    QVERIFY(LoadSettings());
    // The trouble is reported, yet the load still returns true and the program can start.
    QVERIFY(!p.dialogs.messages().isEmpty());
    QCOMPARE(Options().Days2Exp, 30);
    QCOMPARE(Options().BarCodeKind, QStringLiteral("1"));
    QCOMPARE(AppState().DatabasePath, QDir(p.path()).filePath(QStringLiteral("Data/Quellaro.dat")));
    QFile after(p.path(QStringLiteral("Res/Config.dat")));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll().startsWith("not a database")); // nothing was saved into it
}

void TestSettings::wholeNumbersRoundHalfToEven_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    // The rows with 2.5 and -2.5 tell the rules apart: rounding halves away from zero would give 3
    // and -3. 3.5 gives 4 either way.
    QTest::newRow("2.5") << "2.5" << 2;
    QTest::newRow("3.5") << "3.5" << 4;
    QTest::newRow("-2.5") << "-2.5" << -2;
    QTest::newRow("spaces") << " 7 " << 7;
}

void TestSettings::wholeNumbersRoundHalfToEven()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    // The two limits are the signed 16-bit range.
    QCOMPARE(SettingToWhole(stored, -32768, 32767), expected);
}

// No widgets are created here, so a core application without a GUI is enough. The moc include
// below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
