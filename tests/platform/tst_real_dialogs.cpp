// The running program's message and input boxes as a window manager sees them.
#include "platform/real_dialogs.h"
#include "platform/scripted_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>

using namespace platform;

class TestRealDialogs : public QObject {
    Q_OBJECT
private slots:
    void boxesOfferCloseOnly_data();
    void boxesOfferCloseOnly();
    void escAnswersOnlyBoxesWithCancelOrOkAlone_data();
    void escAnswersOnlyBoxesWithCancelOrOkAlone();
    void recordedBoxesAnswerAsTheRealBoxesEnter_data();
    void recordedBoxesAnswerAsTheRealBoxesEnter();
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

void TestRealDialogs::escAnswersOnlyBoxesWithCancelOrOkAlone_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<bool>("closeButton"); // the title bar offers a close button
    QTest::addColumn<bool>("escCloses");
    QTest::addColumn<int>("answer"); // after Esc, or after Esc, a close and Enter
    QTest::addColumn<bool>("closeFirst"); // the title bar's close instead of Esc
    QTest::newRow("是/否 (default 是): Esc and the close do nothing, Enter 是")
        << int(Buttons::YesNo) << int(Answer::Yes) << false << false << int(Answer::Yes) << false;
    QTest::newRow("是/否 (default 否): Esc and the close do nothing, Enter 否")
        << int(Buttons::YesNo) << int(Answer::No) << false << false << int(Answer::No) << false;
    QTest::newRow("是/否/取消: Esc is 取消") << int(Buttons::YesNoCancel) << int(Answer::Yes) << true << true
                                        << int(Answer::Cancel) << false;
    QTest::newRow("确定/取消: Esc is 取消") << int(Buttons::OkCancel) << int(Answer::Ok) << true << true
                                       << int(Answer::Cancel) << false;
    QTest::newRow("确定: Esc is 确定") << int(Buttons::Ok) << int(Answer::Ok) << true << true << int(Answer::Ok) << false;
    QTest::newRow("是/否/取消: the close is 取消, not the default 是")
        << int(Buttons::YesNoCancel) << int(Answer::Yes) << true << true << int(Answer::Cancel) << true;
    QTest::newRow("确定/取消: the close is 取消, not the default 确定")
        << int(Buttons::OkCancel) << int(Answer::Ok) << true << true << int(Answer::Cancel) << true;
}

// A question of 是 and 否 is answered by one of its buttons: Esc or the window manager's close took
// it as 否, which often went on with what the question offered to stop.
void TestRealDialogs::escAnswersOnlyBoxesWithCancelOrOkAlone()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(bool, closeButton);
    QFETCH(bool, escCloses);
    QFETCH(int, answer);
    QFETCH(bool, closeFirst);
    RealDialogs seam;
    bool shown = false, offersClose = false, openAfterEsc = false, openAfterClose = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = true;
        offersClose = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        if (closeFirst)
            box->close();
        else
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        openAfterEsc = box->isVisible();
        if (!openAfterEsc)
            return;
        box->close();
        QApplication::processEvents();
        openAfterClose = box->isVisible();
        if (openAfterClose)
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    const Answer got = seam.message(QStringLiteral("是否返回修改失效日期？"), {}, Icon::Question, Buttons(buttons),
                                    Answer(defaultButton));
    QVERIFY(shown);
    QCOMPARE(offersClose, closeButton);
    QCOMPARE(!openAfterEsc, escCloses);
    // A box that stays after Esc stays after the close too, until Enter answers it.
    if (!escCloses)
        QVERIFY(openAfterClose);
    QCOMPARE(int(got), answer);
}

void TestRealDialogs::recordedBoxesAnswerAsTheRealBoxesEnter_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    const struct {
        const char *name;
        Buttons buttons;
    } sets[] = {{"确定", Buttons::Ok},
                {"确定/取消", Buttons::OkCancel},
                {"是/否", Buttons::YesNo},
                {"是/否/取消", Buttons::YesNoCancel}};
    const struct {
        const char *name;
        Answer answer;
    } defaults[] = {{"确定", Answer::Ok}, {"取消", Answer::Cancel}, {"是", Answer::Yes}, {"否", Answer::No}};
    for (const auto &set : sets)
        for (const auto &d : defaults)
            QTest::addRow("%s, default %s", set.name, d.name) << int(set.buttons) << int(d.answer);
}

// The tests' recorded boxes answer an unscripted box as the real box's Enter does, also when the
// caller's default is none of the box's buttons (the real box then presses its first one): the
// question "订单已修改，是否保存？" is such a box, and answered "确定" by the recorded seam it hid
// that its Enter saved a scan into an order line.
void TestRealDialogs::recordedBoxesAnswerAsTheRealBoxesEnter()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    RealDialogs real;
    QTimer::singleShot(0, this, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    const Answer byEnter = real.message(QStringLiteral("是否保存？"), {}, Icon::Question, Buttons(buttons),
                                        Answer(defaultButton));
    ScriptedDialogs recorded;
    QCOMPARE(int(recorded.message(QStringLiteral("是否保存？"), {}, Icon::Question, Buttons(buttons), Answer(defaultButton))),
             int(byEnter));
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
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    seam.message(text, title, Icon::Question, Buttons(buttons), Answer::No);
    QVERIFY(!shownTitle.isEmpty());
    // The title bar as Qt draws its own windows' (a sub-window's) for the box's width, at the height
    // of a desktop window manager's bar (about 32 px), inside the frame, with the system-menu icon
    // and minimise, maximise and close buttons as a manager that ignores the box's hints shows
    // them: what is left between them must hold the whole title, in the bold face of an active
    // title.
    QStyleOptionTitleBar bar;
    bar.text = shownTitle;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                        | Qt::WindowCloseButtonHint;
    bar.titleBarState = Qt::WindowNoState;
    bar.subControls = QStyle::SC_All;
    bar.state = QStyle::State_Enabled | QStyle::State_Active;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    bar.fontMetrics = QFontMetrics(font);
    QStyle *style = QApplication::style();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, &bar);
    bar.rect = QRect(0, 0, width - 2 * frame, 32);
    const int room = style->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel).width();
    const int need = QFontMetrics(font).horizontalAdvance(shownTitle);
    QVERIFY2(room >= need, qPrintable(QStringLiteral("%1: %2 px between the buttons < %3").arg(shownTitle).arg(room).arg(need)));
}

QTEST_MAIN(TestRealDialogs)
#include "tst_real_dialogs.moc"
