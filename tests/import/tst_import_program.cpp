// The import program: its start-up on the shared settings and stock database, its sign-in, the
// program itself started twice beside the main program's files, and a kill in the middle of a
// booking while the main program books too.
#include "db/app_state.h"
#include "db/data_access.h"
#include "db/db_lock.h"
#include "db/sql_engine.h"
#include "core/password_digest.h"
#include "core/settings.h"
#include "core/sign_in.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "import/import_startup.h"
#include "import/ui/frm_import.h"
#include "import/ui/frm_login.h"
#include "tests/support/stock_fixture.h"
#include "xlsx_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether another process could take the database to itself now (as compaction and restore ask).
bool othersCanTakeItAlone(const QString &databasePath)
{
    const QByteArray lock = QFile::encodeName(DatabaseLockPath(databasePath));
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0666);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The sqlcipher shell's answer to statements on a keyed file.
QString shell(const QString &file, const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), file});
    QString key = TempProgram::password();
    key.replace(QLatin1Char('\''), QStringLiteral("''"));
    p.write((QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n").arg(key) + sql + QLatin1Char('\n'))
                .toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return QStringLiteral("(the shell did not finish)");
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The program folder as the build lays it out: settings, the installation's password, the data.
void layOutProgram(StockFixture &f)
{
    QFile conf(f.path(QStringLiteral("Res/dbpassword.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(TempProgram::password().toUtf8() + '\n');
    conf.close();
    SaveSetting(QStringLiteral("LastUser"), QStringLiteral("李四"));
    SaveSetting(QStringLiteral("DBSoure"), f.path(QStringLiteral("Data")));
    SaveSetting(QStringLiteral("BarCodeKind"), QStringLiteral("1"));
}

QStringList messageTexts(const TempProgram &p)
{
    QStringList texts;
    for (const platform::DialogCall &c : p.dialogs.messages())
        texts << c.text;
    return texts;
}

} // namespace

class TstImportProgram : public QObject {
    Q_OBJECT
private slots:
    void startUp_data()
    {
        QTest::addColumn<QString>("lastUser");
        QTest::addColumn<QString>("dataFolder"); // "" none, "Data" the fixture's, "Empty" one without the file
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("barCodeKind");
        QTest::addColumn<bool>("held");        // another connection holds the file exclusively past the wait
        QTest::addColumn<QString>("refusal");  // "" the program starts
        QTest::addColumn<bool>("folderKept");  // DBSoure as it was after a refusal
        // The refusals as the user reads them, word for word.
        const QString startFailure =
            QStringLiteral("找不到可用的数据库！程序将终止运行，请打开Quellaro主程序，以设定数据库所在的目录");
        const QString noLastUser = QStringLiteral(
            "还没有用户在Quellaro主程序中登录过！程序将终止运行。\n请先打开Quellaro主程序，登录后关闭一次，再启动本程序。");
        const QString inUse = QStringLiteral("数据库文件正被其他程序使用，暂时无法打开，程序将退出。\n请稍后再启动本程序。");
        QTest::newRow("usual") << "李四" << "Data" << "Quellaro.dat" << "0" << false << "" << true;
        QTest::newRow("scheme empty") << "李四" << "Data" << "Quellaro.dat" << "" << false << "" << true;
        QTest::newRow("name in other case") << "李四" << "Data" << "quellaro.DAT" << "1" << false << "" << true;
        // The main program's first run is still open: its last user is saved only at its exit.
        QTest::newRow("no last user keeps the folder")
            << "" << "Data" << "Quellaro.dat" << "1" << false << noLastUser << true;
        QTest::newRow("held file keeps the folder")
            << "李四" << "Data" << "Quellaro.dat" << "1" << true << inUse << true;
        QTest::newRow("no data folder") << "李四" << "" << "Quellaro.dat" << "1" << false << startFailure << false;
        QTest::newRow("no database file")
            << "李四" << "Empty" << "Quellaro.dat" << "1" << false << startFailure << false;
        QTest::newRow("another file name")
            << "李四" << "Data" << "Quellaro.dat.bak" << "1" << false << startFailure << false;
    }
    void startUp()
    {
        QFETCH(QString, lastUser);
        QFETCH(QString, dataFolder);
        QFETCH(QString, fileName);
        QFETCH(QString, barCodeKind);
        QFETCH(bool, held);
        QFETCH(QString, refusal);
        QFETCH(bool, folderKept);
        StockFixture f;
        CloseAll();
        QDir(f.path()).mkpath(QStringLiteral("Empty"));
        if (fileName != QLatin1String("Quellaro.dat"))
            QVERIFY(QFile::rename(f.path(QStringLiteral("Data/Quellaro.dat")), f.path(QStringLiteral("Data/")) + fileName));
        SaveSetting(QStringLiteral("LastUser"), lastUser);
        SaveSetting(QStringLiteral("DBSoure"), dataFolder.isEmpty() ? QString() : f.path(dataFolder));
        SaveSetting(QStringLiteral("BarCodeKind"), barCodeKind);
        ResetOptions();
        AppState().DatabasePath.clear();
        std::unique_ptr<db::Connection> holder;
        if (held) {
            holder = db::Connection::open(f.path(QStringLiteral("Data/Quellaro.dat")), TempProgram::password());
            holder->executeNative(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        const QStringList before = QDir(f.path(dataFolder)).entryList(QDir::Files);
        const QString folderBefore = GetSetting(QStringLiteral("DBSoure"));

        const bool started = importer::LoadSettings() && importer::CheckDBFile();
        QCOMPARE(started, refusal.isEmpty());
        if (!started) {
            QCOMPARE(messageTexts(f), QStringList{refusal});
            QCOMPARE(GetSetting(QStringLiteral("DBSoure")), folderKept ? folderBefore : QString());
            QVERIFY(!StockConnectionOpen());
            QStringList after = QDir(f.path(dataFolder)).entryList(QDir::Files);
            after.removeAll(QStringLiteral("Quellaro.dat.lock")); // the workstations' lock file beside it
            QCOMPARE(after, before); // no database created
            if (holder)
                holder->executeNative(QStringLiteral("ROLLBACK"));
            return;
        }
        QVERIFY(f.dialogs.messages().isEmpty());
        QCOMPARE(GetSetting(QStringLiteral("DBSoure")), f.path(dataFolder));
        QCOMPARE(QFileInfo(AppState().DatabasePath).fileName(), fileName);
        const QString kind = barCodeKind.isEmpty() ? QStringLiteral("1") : barCodeKind;
        QCOMPARE(Options().BarCodeKind, kind);
        QCOMPARE(GetSetting(QStringLiteral("BarCodeKind")), kind);
        QVERIFY(StockConnectionOpen());
        // Held as the main program holds it: compaction and restore elsewhere are refused.
        QVERIFY(!othersCanTakeItAlone(AppState().DatabasePath));
        ReleaseDatabaseLock();
        QVERIFY(othersCanTakeItAlone(AppState().DatabasePath));

        FrmImport w;
        w.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Quellaro - [Excel文件导入入库] - [-1]")); // no laboratory row
    }

    // The import has no text store; its in-use message is the main program's text, word for word.
    void inUseMessageIsTheMainProgramsText()
    {
        TempProgram p;
        p.makeRealTexts();
        QCOMPARE(importer::kDatabaseInUse, GetText(5006));
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // "" admitted
        QTest::addColumn<qint32>("signedIn"); // the user loaded, 0 none
        QTest::addColumn<QString>("passwordLeft");
        QTest::newRow("spaces around the name") << "  anna " << "pw" << "" << 10 << "pw";
        QTest::newRow("password of spaces") << "blank" << "   " << "" << 11 << "   ";
        QTest::newRow("rights 0001") << "r0001" << "pw" << "" << 16 << "pw";
        QTest::newRow("no name") << "  " << "pw" << "请输入用户名称" << 0 << "pw";
        QTest::newRow("no password") << "anna" << "" << "请输入密码" << 0 << "";
        QTest::newRow("discontinued") << "gone" << "pw" << "无此用户或此用户已被废止！" << 0 << "";
        QTest::newRow("another letter case") << "ANNA" << "pw" << "无此用户或此用户已被废止！" << 0 << "";
        QTest::newRow("wrong password") << "anna" << "px" << "密码不符，重新登录" << 0 << "";
        QTest::newRow("rights 0000") << "r0000" << "pw" << "用户：r0000，没有入库权限！" << 13 << "pw";
        QTest::newRow("rights 000") << "r000" << "pw" << "用户：r000，没有入库权限！" << 14 << "pw";
        QTest::newRow("rights 000x") << "r000x" << "pw" << "用户：r000x，没有入库权限！" << 15 << "pw";
    }
    void signIn()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(qint32, signedIn);
        QFETCH(QString, passwordLeft);
        StockFixture f;
        ResetCurrentUser();
        const struct {
            qint32 id;
            const char *name, *password, *rights;
            bool discontinued;
        } users[] = {{10, "anna", "pw", "1111", false},  {11, "blank", "", "0001", false}, {12, "gone", "pw", "1111", true},
                     {13, "r0000", "pw", "0000", false}, {14, "r000", "pw", "000", false},  {15, "r000x", "pw", "000x", false},
                     {16, "r0001", "pw", "0001", false}};
        for (const auto &u : users)
            f.exec(QStringLiteral("INSERT INTO TB_USER (UserID, UserName, [PassWord], UserRight, SuperUser, Discontinued) "
                                  "VALUES (?, ?, ?, ?, False, ?)"),
                   {u.id, QString::fromUtf8(u.name), GetMD5(QString::fromUtf8(u.password)), QString::fromUtf8(u.rights),
                    u.discontinued});
        Options().LastUser = QStringLiteral("gone"); // shown though discontinued

        FrmLogin w;
        QCOMPARE(w.windowTitle(), QStringLiteral("欢迎使用 Quellaro"));
        QCOMPARE(w.CmbUserName->currentText(), QStringLiteral("gone"));
        QVERIFY(!w.CmdOK->isDefault() && !w.CmdClose->isDefault());
        w.show();
        w.CmbUserName->setEditText(name);
        w.txtPassWord->setText(password);
        w.CheRememberPSW->setChecked(true);
        const bool admitted = w.signIn();
        QCOMPARE(admitted, message.isEmpty());
        QCOMPARE(w.isVisible(), !admitted);
        QCOMPARE(w.result(), admitted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(w.txtPassWord->text(), passwordLeft);
        QCOMPARE(CurrentUser().LoggedIn, signedIn != 0);
        QCOMPARE(CurrentUser().UserID, signedIn);
        if (!message.isEmpty()) {
            QCOMPARE(f.dialogs.messages().size(), 1);
            const platform::DialogCall shown = f.dialogs.messages().first();
            QCOMPARE(shown.text, message);
            const bool rightRefused = message.startsWith(QStringLiteral("用户："));
            QCOMPARE(shown.icon, rightRefused ? platform::Icon::Warning : platform::Icon::Information);
            if (!rightRefused)
                QCOMPARE(shown.title, QStringLiteral("登录"));
        }
        // The remembered password is written for a loaded user only, and never as typed.
        const qint64 remembered =
            f.count(QStringLiteral("TB_USER"), QStringLiteral("RememberPSW IS NOT NULL AND RememberPSW <> ''"));
        QCOMPARE(remembered, qint64(signedIn != 0 && !password.trimmed().isEmpty() ? 1 : 0));
        if (!password.trimmed().isEmpty())
            QCOMPARE(f.count(QStringLiteral("TB_USER"), QStringLiteral("RememberPSW = ?"), {password.trimmed()}), qint64(0));
    }

    // Read with the sqlcipher shell, the remembered password is not the clear text; the name box
    // turns it back, and unticking the box forgets it.
    void rememberedPasswordIsProtected()
    {
        StockFixture f;
        f.exec(QStringLiteral("UPDATE TB_USER SET [PassWord] = ? WHERE UserID = 2"), {GetMD5(QStringLiteral("Reagent-42"))});
        Options().LastUser = QStringLiteral("李四");
        {
            FrmLogin w;
            w.txtPassWord->setText(QStringLiteral("Reagent-42"));
            w.CheRememberPSW->setChecked(true);
            QVERIFY(w.signIn());
        }
        CloseAll();
        const QString stored = shell(AppState().DatabasePath, QStringLiteral("SELECT RememberPSW FROM TB_USER WHERE UserID = 2;"));
        QVERIFY2(!stored.isEmpty() && !stored.contains(QStringLiteral("Reagent")), qPrintable(stored));
        FrmLogin again;
        QCOMPARE(again.txtPassWord->text(), QStringLiteral("Reagent-42"));
        QVERIFY(again.CheRememberPSW->isChecked());
        again.CheRememberPSW->setChecked(false);
        QVERIFY(again.signIn());
        QCOMPARE(f.value(QStringLiteral("SELECT RememberPSW FROM TB_USER WHERE UserID = 2")).toString(), QString());
    }

    // With the last user's name filled in, a password typed at once goes into the password box and
    // signs in: it never replaces the name, where it would show in clear.
    void passwordTypedAtOnceSignsIn()
    {
        StockFixture f;
        ResetCurrentUser();
        f.exec(QStringLiteral("UPDATE TB_USER SET [PassWord] = ?, RememberPSW = '' WHERE UserID = 2"),
               {GetMD5(QStringLiteral("Reagent-42"))});
        Options().LastUser = QStringLiteral("李四");
        FrmLogin w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.txtPassWord);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Reagent-42"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.CmbUserName->currentText(), QStringLiteral("李四"));
        QTest::mouseClick(w.CmdOK, Qt::LeftButton);
        QVERIFY(f.dialogs.messages().isEmpty());
        QVERIFY(CurrentUser().LoggedIn);
        QCOMPARE(CurrentUser().UserID, 2);
        QVERIFY(w.isHidden());
    }

    // The built program in a program folder of its own: it holds the database lock while it runs,
    // and a second start ends at once.
    void theProgramRunsOnce()
    {
        StockFixture f;
        layOutProgram(f);
        CloseAll();
        const QString exe = f.path(QStringLiteral("import"));
        QVERIFY(QFile::copy(QStringLiteral(QUELLARO_IMPORT_EXE), exe));
        QDir(f.path()).mkpath(QStringLiteral("tmp"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), f.path(QStringLiteral("tmp"))); // its own instance key space
        const QString database = f.path(QStringLiteral("Data/Quellaro.dat"));
        QVERIFY(othersCanTakeItAlone(database));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        // Up once it holds the lock (behind its sign-in window, waiting for a user).
        QTRY_VERIFY_WITH_TIMEOUT(!othersCanTakeItAlone(database) || first.state() == QProcess::NotRunning, 60000);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(exe, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(othersCanTakeItAlone(database));
        QCOMPARE(GetSetting(QStringLiteral("DBSoure")), f.path(QStringLiteral("Data")));
    }

    // The import killed with kill -9 in the middle of a 5,000-row booking while the main program
    // books too: every stock-in row has its stock, no number or store code twice, the file sound.
    void killedMidBooking()
    {
        StockFixture f;
        layOutProgram(f);
        f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ImportCode = 'GLU' WHERE ProductID = 1"));
        const QString book = f.path(QStringLiteral("rows.xlsx"));
        QList<QVariantList> rows{{QStringLiteral("入库日期")}};
        for (int i = 1; i <= 5000; ++i)
            rows << QVariantList{QStringLiteral("2024-01-05"), QStringLiteral("20240105%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                                 QStringLiteral("示例供应商"), QStringLiteral("IMP%1").arg(i), QStringLiteral("GLU"), QVariant(),
                                 QVariant(), QVariant(), QStringLiteral("L%1").arg(i), QStringLiteral("2026-01-31"),
                                 i % 4 == 0 ? 3 : 1 + i % 7, QVariant(), 12.5, QVariant(), QStringLiteral("冰箱3")};
        QVERIFY(WriteXlsx(book, {{QStringLiteral("Sheet1"), rows}}));
        CloseAll();
        const qint64 before = f.count(QStringLiteral("TB_PRODUCT_IN"));
        CloseAll();

        QProcess main;
        main.start(QStringLiteral(QUELLARO_STOCK_BOOKER),
                   {QStringLiteral("main"), f.path(), QStringLiteral("300"), QString::number(StockFixture::Admin)});
        QProcess import;
        import.start(QStringLiteral(QUELLARO_STOCK_BOOKER),
                     {QStringLiteral("import"), f.path(), book, QString::number(StockFixture::Clerk)});
        QVERIFY(main.waitForStarted() && import.waitForStarted());
        int importRows = 0;
        while (importRows < 200) {
            QVERIFY2(import.waitForReadyRead(60000), qPrintable(import.readAllStandardError()));
            while (import.canReadLine()) {
                QVERIFY(import.readLine().endsWith(" ok\n"));
                ++importRows;
            }
        }
        import.kill(); // SIGKILL, wherever it is
        QVERIFY(import.waitForFinished(60000));
        QCOMPARE(import.exitStatus(), QProcess::CrashExit);
        QVERIFY(main.waitForFinished(120000));
        QCOMPARE(main.exitCode(), 0);
        const QList<QByteArray> mainLines = main.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(mainLines.size(), 300);
        for (const QByteArray &l : mainLines)
            QVERIFY2(l.endsWith(" ok"), l.constData());

        const QString db = f.path(QStringLiteral("Data/Quellaro.dat"));
        QCOMPARE(shell(db, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        // Every stock-in row has its stock row, one each, of its own amount.
        QCOMPARE(shell(db, QStringLiteral("SELECT Count(*) FROM TB_PRODUCT_IN p LEFT JOIN TB_INVENTORY i ON i.InID = p.InID "
                                          "WHERE (p.InvoiceNumber = 'MAIN' OR p.InvoiceNumber LIKE 'IMP%') "
                                          "AND (i.InID IS NULL OR i.Amount <> p.Amount);")),
                 QStringLiteral("0"));
        QCOMPARE(shell(db, QStringLiteral("SELECT Count(*) FROM (SELECT InID FROM TB_INVENTORY GROUP BY InID HAVING Count(*) > 1);")),
                 QStringLiteral("0"));
        QCOMPARE(shell(db, QStringLiteral("SELECT Count(*) FROM (SELECT StoreCode FROM TB_PRODUCT_IN WHERE StoreCode <> '' "
                                          "GROUP BY StoreCode HAVING Count(*) > 1);")),
                 QStringLiteral("0"));
        // The main program's 300 lines (every third as two store-code units) are all there, and the
        // import's rows are whole: a store-code row has all three of its units or none.
        QCOMPARE(shell(db, QStringLiteral("SELECT Count(*) FROM TB_PRODUCT_IN WHERE InvoiceNumber = 'MAIN';")),
                 QString::number(200 + 100 * 2));
        const qint64 imported = shell(db, QStringLiteral("SELECT Count(DISTINCT InvoiceNumber) FROM TB_PRODUCT_IN "
                                                         "WHERE InvoiceNumber LIKE 'IMP%';")).toLongLong();
        QVERIFY2(imported >= importRows && imported < 5000, qPrintable(QString::number(imported)));
        QCOMPARE(shell(db, QStringLiteral("SELECT Count(*) FROM (SELECT InvoiceNumber FROM TB_PRODUCT_IN WHERE StoreCode <> '' "
                                          "AND InvoiceNumber LIKE 'IMP%' GROUP BY InvoiceNumber HAVING Count(*) <> 3);")),
                 QStringLiteral("0"));
        QVERIFY(before > 0);
    }
};

QTEST_MAIN(TstImportProgram)
#include "tst_import_program.moc"
