// The running program's message and input boxes as a window manager sees them.
#include "platform/real_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace platform;

class TestRealDialogs : public QObject {
    Q_OBJECT
private slots:
    void boxesOfferCloseOnly_data();
    void boxesOfferCloseOnly();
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

QTEST_MAIN(TestRealDialogs)
#include "tst_real_dialogs.moc"
