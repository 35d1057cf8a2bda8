// The migration window: the path box, its buttons, and a run from the window.
#include "admin/ui/frm_db_update.h"
#include "db/schema.h"
#include "tests/admin/legacy_standin.h"
#include "tests/support/fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the real window with mouse clicks while scripted dialog answers from TempProgram stand in
// for the user. One case follows the path box and the OK button through a pick and a cancel; the
// other picks a source file, runs the migration to completion and closes the window. Answers must
// be queued before the click that uses them.
class TestFrmDBUpdate : public QObject {
    Q_OBJECT
private slots:
    void browseFillsOrEmptiesThePath();
    void runFromTheWindow();
};

void TestFrmDBUpdate::browseFillsOrEmptiesThePath()
{
    TempProgram program;
    FrmDBUpdate w;
    // With no path chosen a run cannot start, and the disabled box leaves Command1 as the way to
    // fill it.
    QVERIFY(!w.OKButton()->isEnabled());
    QVERIFY(!w.Text1()->isEnabled());

    // One path is queued for two clicks on Command1, so the second click finds none and counts as
    // cancelled.
    program.dialogs.answerPath(QStringLiteral("/data/old.mdb"));
    QTest::mouseClick(w.Command1(), Qt::LeftButton);
    QCOMPARE(w.Text1()->text(), QStringLiteral("/data/old.mdb"));
    QVERIFY(w.OKButton()->isEnabled());
    const auto open = program.dialogs.calls.last();
    QCOMPARE(open.kind, QStringLiteral("openFile"));
    QCOMPARE(open.title, QStringLiteral("请选择5.68数据库"));
    QCOMPARE(open.text, QString()); // no initial folder

    // Cancelling empties the box again.
    QTest::mouseClick(w.Command1(), Qt::LeftButton);
    QCOMPARE(w.Text1()->text(), QString());
    QVERIFY(!w.OKButton()->isEnabled());
}

void TestFrmDBUpdate::runFromTheWindow()
{
    TempProgram program;
    CreateStockDatabase(program.path(QStringLiteral("Data/emptyDB.dat")), TempProgram::password(),
                        QLatin1String(schema::OldestVersion));
    standin::LegacyFile legacy(program.path(QStringLiteral("old.mdb")));
    legacy.insert(QStringLiteral("zubie"), {{1, QStringLiteral("SH"), QStringLiteral("生化")}});

    FrmDBUpdate w;
    // Must be set before OKButton is clicked, so that the run opens old.mdb through
    // LegacyFile::open.
    w.setSourceOpener(standin::LegacyFile::open);
    w.show();
    program.dialogs.answerPath(legacy.path());
    QTest::mouseClick(w.Command1(), Qt::LeftButton);
    program.dialogs.answer(platform::Answer::Yes);
    // The click returns only after the run has ended, so the outcome can be read on the next line
    // without waiting.
    QTest::mouseClick(w.OKButton(), Qt::LeftButton);
    QCOMPARE(w.lastOutcome(), migration::Outcome::Completed);
    QCOMPARE(program.dialogs.messages().last().text, QStringLiteral("数据库升级成功！"));
    // The window stays open, ready for another run on the same path.
    QVERIFY(w.isVisible());
    QCOMPARE(w.Text1()->text(), legacy.path());
    QVERIFY(w.OKButton()->isEnabled());

    QTest::mouseClick(w.CancelButton(), Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestFrmDBUpdate)
#include "tst_frm_db_update.moc"
