// Every working window, opened through its command and closed through each of its close paths,
// leaves no frame behind: choosing the command again shows exactly one frame with the window in it.
#include "app/window_table.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/texts.h"
#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "stockin/ui/frm_product_in.h"
#include "stockout/ui/frm_product_out.h"
#include "tests/app/program_window_support.h"
#include "tests/support/stock_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// The frames standing in the main window: the class of each one's window, "" for an empty frame.
QStringList Frames(FrmMain &main)
{
    QStringList frames;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        if (!sub->isHidden())
            frames << (sub->widget() ? QString::fromLatin1(sub->widget()->metaObject()->className()) : QString());
    return frames;
}

QMdiSubWindow *OnlyFrame(FrmMain &main)
{
    const auto list = main.mdiArea()->subWindowList();
    return list.size() == 1 ? list.first() : nullptr;
}

QAbstractButton *CloseButton(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->text() == GetText(5011) && b->isVisible())
            return b;
    return nullptr;
}

} // namespace

class TestWorkingWindows : public QObject {
    Q_OBJECT
private slots:
    void everyClosePathLeavesNoFrame_data();
    void everyClosePathLeavesNoFrame();
    void closingTakesNothingFromALookupField_data();
    void closingTakesNothingFromALookupField();
};

void TestWorkingWindows::everyClosePathLeavesNoFrame_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("path");
    for (const CommandInfo &c : Commands()) {
        if (c.kind != WindowKind::Child)
            continue;
        for (const char *path : {"button", "Esc", "frame", "another command"})
            QTest::addRow("%d %s", int(c.command), path) << int(c.command) << QString::fromLatin1(path);
    }
}

void TestWorkingWindows::everyClosePathLeavesNoFrame()
{
    QFETCH(int, command);
    QFETCH(QString, path);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));

    DoIt(command);
    QTRY_COMPARE(Frames(main).size(), 1);
    const QString window = Frames(main).first();
    QVERIFY(!window.isEmpty());
    QMdiSubWindow *sub = OnlyFrame(main);
    QVERIFY(sub);

    const int other = command == 14 ? 15 : 14;
    if (path == QLatin1String("button")) {
        QAbstractButton *close = CloseButton(sub->widget());
        if (!close)
            QSKIP("this window has no close button");
        close->click();
    } else if (path == QLatin1String("Esc")) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !sub->widget()->isAncestorOf(focus)) {
            sub->widget()->setFocus();
            focus = QApplication::focusWidget();
        }
        QTest::keyClick(focus ? focus : sub->widget(), Qt::Key_Escape);
    } else if (path == QLatin1String("frame")) {
        sub->close();
    } else {
        DoIt(other);
        QTRY_COMPARE(Frames(main).size(), 1);
        QVERIFY(Frames(main).first() != window);
        UnloadForms();
    }
    QTRY_VERIFY(Frames(main).isEmpty());
    QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());

    DoIt(command);
    QTRY_COMPARE(Frames(main), QStringList{window});
    UnloadForms();
    ClearWindowRegistry();
}

void TestWorkingWindows::closingTakesNothingFromALookupField_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("path");
    const struct {
        Command command;
        int field;
    } fields[] = {
        {Command::ProductIn, 5},  {Command::ProductIn, 3},  {Command::ProductIn, 10},
        {Command::ProductOut, 5}, {Command::ProductOut, 3}, {Command::ProductOut, 4},
        {Command::ProductScrap, 5}, {Command::ProductScrap, 3},
    };
    for (const auto &f : fields)
        for (const char *path : {"Esc", "button", "frame", "another command"})
            QTest::addRow("%d field %d %s", int(f.command), f.field, path) << int(f.command) << f.field << QString::fromLatin1(path);
}

void TestWorkingWindows::closingTakesNothingFromALookupField()
{
    QFETCH(int, command);
    QFETCH(int, field);
    QFETCH(QString, path);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    Options().InFromPO = false;
    DoIt(command);
    QMdiSubWindow *sub = nullptr;
    QTRY_VERIFY((sub = OnlyFrame(main)) && sub->widget());
    QWidget *w = sub->widget();
    QLineEdit *edit = nullptr;
    if (auto *in = qobject_cast<FrmProductIn *>(w)) {
        QTRY_VERIFY(in->loaded());
        edit = in->CmbField(field);
    } else if (auto *out = qobject_cast<LotEntryWindow *>(w)) {
        QTRY_VERIFY(out->loaded());
        edit = out->CmbField(field);
    }
    QVERIFY(edit);
    const auto rows = [&f] {
        return QList<qint64>{f.count(QStringLiteral("TB_SUPPLIER")), f.count(QStringLiteral("TB_LOCATION")),
                             f.count(QStringLiteral("TB_DEPARTMENT")), f.count(QStringLiteral("TB_HANDLING")),
                             f.count(QStringLiteral("TB_PRODUCT_OUT")), f.count(QStringLiteral("TB_PRODUCT_IN"))};
    };
    const QList<qint64> before = rows();
    // A name that matches nothing: leaving the field would ask to add it, or empty it.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("qqzz"));
    QCOMPARE(edit->text(), QStringLiteral("qqzz"));
    const qsizetype asked = f.dialogs.messages().size();
    f.dialogs.answer(platform::Answer::Yes);

    if (path == QLatin1String("Esc"))
        QTest::keyClick(edit, Qt::Key_Escape);
    else if (path == QLatin1String("button")) {
        QAbstractButton *close = CloseButton(w);
        if (!close)
            QSKIP("this window has no close button");
        QTest::mouseClick(close, Qt::LeftButton);
    }
    else if (path == QLatin1String("frame"))
        sub->close();
    else
        DoIt(command == int(Command::ProductIn) ? Command::QueryIn : Command::ProductIn);
    QTRY_VERIFY(!main.mdiArea()->subWindowList().contains(sub));
    QCOMPARE(f.dialogs.messages().size(), asked);
    QCOMPARE(rows(), before);
    UnloadForms();
    ClearWindowRegistry();
}

QTEST_MAIN(TestWorkingWindows)
#include "tst_working_windows.moc"
