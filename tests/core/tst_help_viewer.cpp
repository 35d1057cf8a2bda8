// The help viewer asked for from a modal dialog: it comes up beside the dialog and takes the wheel
// and clicks, delivered through its window as the window system does, while the dialog stays open.
#include "core/help.h"
#include "core/ui/help_viewer.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace {

// A failing QVERIFY leaves only this helper; the test is marked as failed, but the caller runs on.
void WriteFile(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Finds the viewer among the top-level windows; null means that none is visible.
HelpViewer *ShownViewer()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<HelpViewer *>(w); v && v->isVisible())
            return v;
    return nullptr;
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT
private slots:
    void usableBesideAModalDialog();
};

void TestHelpViewer::usableBesideAModalDialog()
{
    TempProgram program;
    program.makeRealTexts();
    QTemporaryDir dir;
    QString lines;
    // Makes the page far taller than the viewer, otherwise the wheel would have nothing to scroll.
    for (int i = 0; i < 300; ++i)
        lines += QStringLiteral("<p>第 %1 行</p>").arg(i);
    WriteFile(dir.filePath(QStringLiteral("a.html")), QStringLiteral("<a href=\"b.html\">下一页</a>") + lines);
    WriteFile(dir.filePath(QStringLiteral("b.html")), QStringLiteral("<p>第二页</p>"));
    InstallHelpViewer();

    QWidget main;
    main.show();
    QDialog dialog(&main);
    bool viewerShown = false, scrolled = false, followed = false, dialogOpen = false;
    // Runs inside dialog.exec(), once its event loop starts. Results go into flags because a
    // QVERIFY here would leave only the lambda, skip reject() and keep exec() from returning.
    QTimer::singleShot(0, &dialog, [&] {
        // No help.chm is written; the page has to come from the folder that the path names.
        ShowHelp(dir.filePath(QStringLiteral("help.chm")) + QStringLiteral("::/a.html"));
        HelpViewer *v = ShownViewer();
        viewerShown = v && v->windowHandle();
        if (viewerShown) {
            QTextBrowser *b = v->browser();
            QWindow *window = v->windowHandle();
            const QPoint middle = b->viewport()->mapTo(v, b->viewport()->rect().center());
            // An angle of -120 is one wheel notch downwards.
            QWheelEvent wheel(middle, v->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // Sent to the window, not to the browser widget, so that blocking by the modal dialog
            // would take effect.
            QApplication::sendEvent(window, &wheel);
            scrolled = b->verticalScrollBar()->value() > 0;
            // Brings the link at the top of the page back into view for the click.
            b->verticalScrollBar()->setValue(0);
            QTextCursor onLink(b->document());
            // Position 2 lies within the three-character link that opens the page.
            onLink.setPosition(2);
            const QPoint link = b->viewport()->mapTo(v, b->cursorRect(onLink).center());
            QTest::mouseClick(window, Qt::LeftButton, {}, link);
            followed = b->source().fileName() == QLatin1String("b.html");
            v->close();
        }
        // Must be read before reject() closes the dialog.
        dialogOpen = dialog.isVisible();
        dialog.reject();
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    QVERIFY(viewerShown);
    QVERIFY(scrolled);
    QVERIFY(followed);
    QVERIFY(dialogOpen);
}

QTEST_MAIN(TestHelpViewer)
#include "tst_help_viewer.moc"
