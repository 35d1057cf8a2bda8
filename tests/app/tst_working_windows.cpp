// Every working window, opened through its command and closed through each of its close paths,
// leaves no frame behind: choosing the command again shows exactly one frame with the window in it.
#include "app/window_table.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/texts.h"
#include "core/ui/window_registry.h"
#include "tests/support/main_window_support.h"
#include "tests/support/stock_fixture.h"

#include <QAbstractButton>
#include <QApplication>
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
    ClearWindowRegistry();
    RegisterWindows();
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    QApplication::setActiveWindow(&main);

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

QTEST_MAIN(TestWorkingWindows)
#include "tst_working_windows.moc"
