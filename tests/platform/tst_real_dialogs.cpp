// The running program's message and input boxes as a window manager sees them.
#include "platform/real_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace platform;

class TestRealDialogs : public QObject {
    Q_OBJECT
private slots:
    void boxesOfferCloseOnly_data();
    void boxesOfferCloseOnly();
    void boxIsAsWideAsItsTitle_data();
    void boxIsAsWideAsItsTitle();
};

void TestRealDialogs::boxesOfferCloseOnly_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("message box") << false;
    QTest::newRow("input box") << true;
}

// Minimise and maximise buttons on a short box leave its title "Q... ro" in a window manager.
void TestRealDialogs::boxesOfferCloseOnly()
{
    QFETCH(bool, input);
    RealDialogs seam;
    Qt::WindowFlags seen;
    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = true;
        seen = box->windowFlags();
        box->reject();
    });
    if (input)
        seam.input(QStringLiteral("名称"), {}, {}, false);
    else
        seam.message(QStringLiteral("已保存"), {}, Icon::Information, Buttons::Ok, Answer::Ok);
    QVERIFY(shown);
    QVERIFY(seen.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(seen.testFlag(Qt::WindowTitleHint));
    QVERIFY(seen.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seen.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen.testFlag(Qt::WindowMaximizeButtonHint));
}

void TestRealDialogs::boxIsAsWideAsItsTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    // The expired-lot question of the stock-out window; a short box under the program's title.
    QTest::newRow("date in the title") << QStringLiteral("出库日期：2026-12-17")
                                       << QStringLiteral("该批号已过期！\n\n不建议使用过期试剂。\n\n是否仍要出库？")
                                       << int(Buttons::YesNo);
    QTest::newRow("program's title") << QString() << QStringLiteral("已保存") << int(Buttons::Ok);
    QTest::newRow("long title") << QStringLiteral("试剂库存管理：出库单号 2612170000028 的第一行已经保存") << QStringLiteral("是")
                                << int(Buttons::Ok);
}

// A window manager cuts a title wider than its box ("出库日… 12-17", "Qu…aro"): the box leaves room
// for the whole title beside an icon and three title bar buttons.
void TestRealDialogs::boxIsAsWideAsItsTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, buttons);
    RealDialogs seam;
    QString shownTitle;
    int width = 0;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        QApplication::processEvents(); // the box lays itself out once more after showing
        shownTitle = box->windowTitle();
        width = box->width();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    seam.message(text, title, Icon::Question, Buttons(buttons), Answer::No);
    QVERIFY(!shownTitle.isEmpty());
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = 24; // an icon or a button of a title bar
    const int need = QFontMetrics(font).horizontalAdvance(shownTitle) + 4 * bar + 2 * 8;
    QVERIFY2(width >= need, qPrintable(QStringLiteral("%1: %2 < %3").arg(shownTitle).arg(width).arg(need)));
}

QTEST_MAIN(TestRealDialogs)
#include "tst_real_dialogs.moc"
