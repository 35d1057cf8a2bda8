// The program's start and exit as main() runs them, on a program folder of its own: the start that
// ends before the main window changes no database file, and the close box and command 6 end through
// the same exit sequence.
#include "app/program.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/dispatcher.h"
#include "core/texts.h"
#include "core/ui/frm_main.h"
#include "platform/clock.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString &path) { return FileBytes(path); }
void WriteBytes(const QString &path, const QByteArray &bytes) { QVERIFY(WriteFileBytes(path, bytes)); }

// Every file under a folder, by relative path.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), Bytes(path));
    }
    return files;
}

QString InstanceKey() { return QStringLiteral("quellaro-test-%1").arg(::getpid()); }

int Run(const TempProgram &p)
{
    return RunProgram(*qobject_cast<QApplication *>(QCoreApplication::instance()), p.path(), InstanceKey());
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TempProgram> p;
    QString stock() const { return p->path(QStringLiteral("Data/Quellaro.dat")); }

private slots:
    void init()
    {
        p = std::make_unique<TempProgram>();
        p->makeRealTexts();
        p->makeConfig();
        p->makeStockOfVersion(QStringLiteral("80"),
                              {QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName) VALUES (1, '检验科', '检验科')"),
                               QStringLiteral("INSERT INTO TB_USER (UserID, UserName, PassWord, UserRight, SuperUser) "
                                              "VALUES (1, '管理员', '', '', 1)")});
        WriteBytes(InstalledPasswordFile(p->path()), TempProgram::password().toUtf8() + '\n');
        AppState().DatabasePath.clear();
        AppState().DatabasePassword.clear();
        platform::setFixedNow(QDateTime(QDate(2026, 3, 9), QTime(17, 45, 30)));
    }
    void cleanup()
    {
        platform::setFixedNow({});
        ResetServices();
        p.reset();
    }

    void startEndsWithNothingChanged_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // the last box; "dbpassword.conf": a box naming the file
        QTest::newRow("no installation password") << "password" << "dbpassword.conf";
        QTest::newRow("damaged stock file") << "damaged" << "5002";
        QTest::newRow("failed upgrade") << "upgrade" << "6068";
    }
    void startEndsWithNothingChanged()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        if (fault == QLatin1String("password")) {
            QFile::remove(InstalledPasswordFile(p->path()));
        } else if (fault == QLatin1String("damaged")) {
            QByteArray bytes = Bytes(stock());
            bytes.replace(0, 64, QByteArray(64, 'x'));
            WriteBytes(stock(), bytes);
        } else {
            // A 6.0 file whose order table is gone: the upgrade fails halfway and rolls back.
            p->makeStockOfVersion(QStringLiteral("60"), {QStringLiteral("DROP TABLE TB_TRANSACTION"),
                                                         QStringLiteral("DROP TABLE TB_PURCHASEORDER")});
        }
        CloseAll();
        const auto before = Snapshot(p->path());
        QCOMPARE(Run(*p), 1);
        const QStringList texts = MessageTexts(p->dialogs);
        QVERIFY(!texts.isEmpty());
        if (fault == QLatin1String("password")) {
            QCOMPARE(texts.size(), 1);
            QVERIFY(texts.first().contains(message));
            QCOMPARE(Snapshot(p->path()), before); // not even the settings store was opened
        } else {
            QCOMPARE(texts.last(), GetText(message.toInt()));
            QCOMPARE(Bytes(stock()), before.value(QStringLiteral("Data/Quellaro.dat")));
        }
        QVERIFY(!CurrentShellHost()); // no main window was made
        QVERIFY(!QFileInfo::exists(p->path(QStringLiteral("AutoBackUp"))));
    }

    void exitSequence_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("close box") << true;
        QTest::newRow("command 6") << false;
    }
    void exitSequence()
    {
        QFETCH(bool, closeBox);
        // Drives the run from inside its event loops: the sign-in is cancelled, then the main window
        // is closed.
        bool signInSeen = false, mainShownAtSignIn = false;
        QTimer driver;
        driver.setInterval(5);
        connect(&driver, &QTimer::timeout, this, [&] {
            auto *main = dynamic_cast<FrmMain *>(CurrentShellHost());
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                if (modal->objectName() == QLatin1String("FrmLogin")) {
                    signInSeen = true;
                    mainShownAtSignIn = main && main->isVisible();
                    modal->reject();
                }
                return;
            }
            if (!signInSeen || !main)
                return;
            driver.stop();
            if (closeBox)
                main->close();
            else
                DoIt(6);
        });
        // A run that never reaches its sign-in ends rather than hangs.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QCoreApplication::exit(99);
        });
        driver.start();
        guard.start(60000);
        CloseAll();
        const int rc = Run(*p);
        guard.stop();
        QCOMPARE(rc, 0);
        QVERIFY(signInSeen);
        QVERIFY(mainShownAtSignIn);
        QVERIFY2(MessageTexts(p->dialogs).isEmpty(), qPrintable(MessageTexts(p->dialogs).join(QLatin1Char('|'))));
        // The exit sequence: the copy at exit under the start date and the clock, the folder saved
        // with its trailing "/", every connection closed.
        const QString folder = p->path(QStringLiteral("AutoBackUp/"));
        QCOMPARE(Bytes(folder + QStringLiteral("20260309_1745Quellaro.dat")), Bytes(stock()));
        const auto settings = p->configRows();
        QCOMPARE(settings.value(QStringLiteral("AutoBacKupDBPath")), folder);
        QCOMPARE(settings.value(QStringLiteral("OpenTimes")), QStringLiteral("2")); // the start counter ran
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!CurrentShellHost());
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
