// The text store, the error box, the status line, the warnings and the small helpers.
#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Runs the text, message and path helpers and compares what they return or would have shown. Tests
// that need files or dialogs build a TempProgram, whose dialogs object records beeps, boxes and
// the busy flag, so the results can be read back as data. Status text goes the same way:
// SetStatusSink takes a pointer to the small recorder below, and ShowStatus or ShowError then
// writes into it. The table-driven tests take their rows from the slot of the same name ending in
// _data.
class RecordingStatus : public StatusSink {
public:
    void setStatusText(const QString &text) override { last = text; }
    QString last;
};
} // namespace

class TestTextsCommon : public QObject {
    Q_OBJECT
private slots:
    void getText();
    void getTextWithoutStore();
    void showErrorLines_data();
    void showErrorLines();
    void showErrorClosesEverything();
    void showStatus_data();
    void showStatus();
    void warnings();
    void addSlash_data();
    void addSlash();
    void ensureFolder();
    void formatJetDate();
    void stripTitleSpaces_data();
    void stripTitleSpaces();
    void withoutAccessKey_data();
    void withoutAccessKey();
};

void TestTextsCommon::getText()
{
    TempProgram p;
    // Number 7 holds an empty text here, while number 8 is added below by SQL as a real Null,
    // because the two must read back differently.
    p.makeTexts({{1, QStringLiteral("Quellaro")}, {7, QString()}});
    {
        // The block ends this connection before GetText opens the store for itself.
        auto c = db::Connection::open(p.path(QStringLiteral("Res/Res.dat")), TempProgram::password());
        c->execute(QStringLiteral("Insert Into TB_RES (ID, S) Values (8, Null)"));
    }
    QCOMPARE(GetText(1), QStringLiteral("Quellaro"));
    QCOMPARE(GetText(2), QStringLiteral("0"));  // missing number
    QCOMPARE(GetText(8), QStringLiteral("0"));  // Null text
    QCOMPARE(GetText(7), QString());            // empty text stays empty
    CloseAll();
    QCOMPARE(GetText(1), QStringLiteral("Quellaro")); // reopens
    // A missing number or a Null is answered with "0" quietly; neither counts as an error to show.
    QVERIFY(p.dialogs.calls.isEmpty());
}

void TestTextsCommon::getTextWithoutStore()
{
    TempProgram p;
    // With no store file the result is empty, not the "0" that a missing number gives in an open
    // store.
    QCOMPARE(GetText(1), QString());
    QCOMPARE(p.dialogs.messages().size(), 1); // the opening only; the lookup adds no second box
}

void TestTextsCommon::showErrorLines_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // A negative number gets the first line only, with its line break kept; a positive one also
    // gets the source, help file and topic lines.
    QTest::newRow("negative") << -2147467259 << "Error #-2147467259: boom\r\n";
    QTest::newRow("3705") << 3705
                          << "Error #3705: boom\r\nError reported by: \r\nHelp File: \r\nTopic ID: 0";
}

void TestTextsCommon::showErrorLines()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    TempProgram p;
    ErrorInfo e;
    e.Number = number;
    e.Description = QStringLiteral("boom");
    ShowError(e);
    // The beep comes first and the box second, so the text and icon are read from entry 1.
    QCOMPARE(p.dialogs.calls.size(), 2);
    QCOMPARE(p.dialogs.calls[0].kind, QStringLiteral("beep"));
    QCOMPARE(p.dialogs.calls[1].text, expected);
    QCOMPARE(p.dialogs.calls[1].icon, platform::Icon::Information);
}

void TestTextsCommon::showErrorClosesEverything()
{
    TempProgram p;
    p.makeStock({QStringLiteral("CREATE TABLE X (A)")});
    OpenDB();
    // Set by hand so that finding it false afterwards shows that ShowError cleared it.
    p.dialogs.busy = true;
    RecordingStatus status;
    SetStatusSink(&status);
    AppState().IdleStatusText = QStringLiteral("就绪");
    ShowError(AppError(5, QStringLiteral("x")));
    QVERIFY(!StockConnectionOpen());
    QVERIFY(!p.dialogs.busy);
    QCOMPARE(status.last, QStringLiteral("就绪"));
    SetStatusSink(nullptr);
}

void TestTextsCommon::showStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("shown");
    // Empty text means idle: the idle text is shown and the busy suffix is left off, even with
    // busy set.
    QTest::newRow("empty busy") << "" << true << "就绪";
    // A single space is not empty, so it is shown as it is and can blank the line.
    QTest::newRow("space") << " " << false << " ";
    QTest::newRow("busy") << "正在查询" << true << "正在查询，请稍候……";
    QTest::newRow("plain") << "正在查询" << false << "正在查询";
}

void TestTextsCommon::showStatus()
{
    QFETCH(QString, text);
    QFETCH(bool, busy);
    QFETCH(QString, shown);
    TempProgram p;
    AppState().IdleStatusText = QStringLiteral("就绪");
    AppState().BusySuffix = QStringLiteral("，请稍候……");
    RecordingStatus status;
    SetStatusSink(&status);
    ShowStatus(text, busy);
    QCOMPARE(status.last, shown);
    SetStatusSink(nullptr);
}

void TestTextsCommon::warnings()
{
    TempProgram p;
    // The field name is stored with spaces between its characters. WarnEmptyField strips them and
    // appends text 5014, so "用 户 名" comes out as "用户名不能为空！".
    p.makeTexts({{6101, QStringLiteral("用 户 名")}, {5014, QStringLiteral("不能为空！")},
                 {6063, QStringLiteral("对不起")}, {6064, QStringLiteral("您没有此项权限！")}});
    CurrentUser().UserName = QStringLiteral("张三");
    WarnEmptyField(6101);
    // The argument goes between the user name and text 6064: text 6063, a full-width colon, the
    // name, the argument, then 6064.
    WarnNoRight(QStringLiteral("，"));
    QCOMPARE(p.dialogs.messages().size(), 2);
    QCOMPARE(p.dialogs.messages()[0].text, QStringLiteral("用户名不能为空！"));
    QCOMPARE(p.dialogs.messages()[1].text, QStringLiteral("对不起：张三，您没有此项权限！"));
    QCOMPARE(p.dialogs.messages()[1].icon, platform::Icon::Critical);
}

void TestTextsCommon::addSlash_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Empty must stay empty, since adding a slash would turn "no folder" into the root.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("folder") << "/srv/lab" << "/srv/lab/";
    QTest::newRow("ends in slash") << "/srv/lab/" << "/srv/lab/";
}

void TestTextsCommon::addSlash()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(AddSlash(in), out);
}

void TestTextsCommon::ensureFolder()
{
    TempProgram p;
    const QString existing = p.path(QStringLiteral("Data"));
    QCOMPARE(EnsureFolder(existing), existing + QLatin1Char('/'));
    const QString fresh = p.path(QStringLiteral("AutoBackUp"));
    QCOMPARE(EnsureFolder(fresh), fresh + QLatin1Char('/'));
    QVERIFY(QDir(fresh).exists());
    // The parent is missing, so nothing is created and the empty result tells the caller that it
    // failed.
    QCOMPARE(EnsureFolder(p.path(QStringLiteral("no/such/parent"))), QString()); // one level only
    QCOMPARE(EnsureFolder(QString()), QString());
}

void TestTextsCommon::formatJetDate()
{
    // Month first and padded to two digits: 1 February 2016 gives 02-01-2016.
    QCOMPARE(FormatJetDate(QDate(2016, 2, 1)), QStringLiteral("02-01-2016"));
    QCOMPARE(FormatJetDate(QDate(2026, 12, 31)), QStringLiteral("12-31-2026"));
}

void TestTextsCommon::stripTitleSpaces_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("double-byte first") << "用 户 名" << "用户名";
    // The first character decides for the whole title; an ASCII one leaves both spaces in place.
    QTest::newRow("ascii first") << "ID  名" << "ID  名";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("full-width sign first") << QStringLiteral("（单 位）") << QStringLiteral("（单位）");
    // Once the first character is double-byte every space goes, even the one between two Latin
    // letters.
    QTest::newRow("latin letter after hanzi") << QStringLiteral("批 号 A B") << QStringLiteral("批号AB");
    // single-byte in code page 936, or not in it at all: the spaces stay
    QTest::newRow("euro sign first") << QStringLiteral("€ 价 格") << QStringLiteral("€ 价 格");
    QTest::newRow("hangul first") << QStringLiteral("한 글") << QStringLiteral("한 글");
}

void TestTextsCommon::stripTitleSpaces()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(StripTitleSpaces(in), out);
}

void TestTextsCommon::withoutAccessKey_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("bracketed key") << QStringLiteral("概况(&Q)") << QStringLiteral("概况");
    // The bracketed key is cut out where it stands, so the dots after it move up.
    QTest::newRow("key then dots") << QStringLiteral("注销(&O)...") << QStringLiteral("注销...");
    QTest::newRow("key inside a word") << QStringLiteral("&File") << QStringLiteral("File");
    QTest::newRow("doubled ampersand") << QStringLiteral("A&&B") << QStringLiteral("A&B");
    // Two characters follow the ampersand, so this is not a key in brackets: only the ampersand
    // goes.
    QTest::newRow("bracket with more than a key") << QStringLiteral("(&AB)") << QStringLiteral("(AB)");
    QTest::newRow("trailing ampersand") << QStringLiteral("x&") << QStringLiteral("x");
    QTest::newRow("no key") << QStringLiteral("试剂盘点") << QStringLiteral("试剂盘点");
}

void TestTextsCommon::withoutAccessKey()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(WithoutAccessKey(in), out);
}

// Starts a QCoreApplication only, so the tests need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTextsCommon)
#include "tst_texts_common.moc"
