// The version window against a web host of the test's own on 127.0.0.1: the new-version page in the
// window, one usage-count request per opening carrying nothing of the program, both stopped on
// close, a failed page without a message, and the web links of the version and About windows.
#include "db/app_state.h"
#include "core/help.h"
#include "core/texts.h"
#include "core/ui/frm_about.h"
#include "core/user_state.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>

namespace {

// A small HTTP/1.1 host: records every request with its headers and whether its connection was
// closed; answers from its page table, or holds every answer.
class TestHost : public QObject {
public:
    // One request as received. The connection number is an index into the closed list, which links
    // a request to the fate of its connection.
    struct Request {
        QByteArray target;
        QList<std::pair<QByteArray, QByteArray>> headers;
        int connection = 0;
    };

    TestHost()
    {
        // No port is given, so the system picks a free one and parallel runs do not collide. The
        // address is therefore known only once the host has been constructed.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // Taken before the append, so it is the position of the entry added next. Both
                // handlers keep this number, and entries are not removed, so it stays valid.
                const int index = int(closed.size());
                closed.append(false);
                connect(s, &QTcpSocket::readyRead, this, [this, s, index] { read(s, index); });
                connect(s, &QTcpSocket::disconnected, this, [this, index] { closed[index] = true; });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    qsizetype count(const QByteArray &target) const
    {
        return std::count_if(requests.cbegin(), requests.cend(), [&](const Request &r) { return r.target == target; });
    }

    QMap<QByteArray, QByteArray> pages; // target → HTML; any other target gets a 404
    // While set, requests are recorded but get no answer, which keeps the client in its loading
    // state.
    bool hold = false;
    QList<Request> requests;
    QList<bool> closed; // by connection

private:
    // Data may arrive in pieces or hold several requests at once, so each connection has its own
    // buffer and a request is taken out only when the blank line after its headers is there.
    // Bodies are not read, so this suits requests without one.
    void read(QTcpSocket *s, int index)
    {
        QByteArray &buffer = m_buffers[index];
        buffer += s->readAll();
        for (qsizetype end; (end = buffer.indexOf("\r\n\r\n")) >= 0;) {
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            buffer.remove(0, end + 4);
            Request r;
            r.connection = index;
            // The target is the second word of the request line: "GET /quellaronew/ HTTP/1.1"
            // gives /quellaronew/.
            r.target = lines.value(0).split(' ').value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // Only the first colon separates name and value, so a Host value with a port keeps
                // its own colon. Trimming also removes the carriage return left by splitting at
                // the line feed.
                const qsizetype colon = lines[i].indexOf(':');
                r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            requests.append(r);
            // Goes on with the loop instead of returning, so further requests already in the
            // buffer are still recorded.
            if (hold)
                continue;
            const bool found = pages.contains(r.target);
            const QByteArray body = found ? pages.value(r.target) : QByteArrayLiteral("<p>Not Found</p>");
            // The length is counted in bytes of the encoded body. It tells the client where the
            // answer ends, since the connection stays open.
            s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                     + QByteArrayLiteral("Content-Type: text/html; charset=utf-8\r\nContent-Length: ")
                     + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }

    QTcpServer m_server;
    QMap<int, QByteArray> m_buffers;
};

// The tests call this before they create a window. The comment line at the top makes them also
// cover a host file whose first line is not the host.
void SetWebHost(const TempProgram &program, const QString &host)
{
    QVERIFY(WriteFileBytes(program.path(QStringLiteral("Res/webhost.conf")),
                           "# the maker's host\n" + host.toUtf8() + "\n"));
}

// Looks at every top-level widget of the application, so a message box opened by the window under
// test would show up here.
QList<QWidget *> VisibleWindows()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    return shown;
}

// The scripted dialogs record an opened link as a call of kind "url", so a test can see the target
// without a browser being started.
QStringList OpenedUrls(const platform::ScriptedDialogs &dialogs)
{
    QStringList urls;
    for (const platform::DialogCall &c : dialogs.calls)
        if (c.kind == QLatin1String("url"))
            urls << c.text;
    return urls;
}

// Clicks the link of a link label, as the user does.
void ClickLabel(QLabel *label)
{
    // Clicks close to the left edge, where the link text begins; the middle of a label wider than
    // its text could miss the link.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
}

// Clicks the page's text at the position of the given text.
void ClickPageText(QTextBrowser *browser, const QString &text)
{
    // The cursor goes behind the first character so that the click lands inside the link and not
    // on its edge. Cursor rectangles are relative to the viewport, which is why the click is sent
    // there.
    const qsizetype at = browser->toPlainText().indexOf(text);
    QVERIFY(at >= 0);
    QTextCursor cursor(browser->document());
    cursor.setPosition(int(at) + 1);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(cursor).center());
}

// One relative link, which has to be resolved against the host's address, and one to a local file,
// which must not be opened.
const QByteArray NewVersionPage = QStringLiteral(
    "<html><body><p>最新版本 9.1.0 已发布</p><p><a href=\"/download/\">下载页</a></p>"
    "<p><a href=\"file:///etc/passwd\">本机文件</a></p></body></html>").toUtf8();

} // namespace

// Each test sets up the web host, opens a real window and drives it with clicks and keys. TestHost
// runs in the same thread, so it can answer only while the event loop runs; that is why results of
// loading are awaited with QTRY checks and not compared straight after show().
class TestCheckNew : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_program = std::make_unique<TempProgram>();
        m_program->makeRealTexts();
        // What Qt would put into a default User-Agent, and the user and laboratory of the session.
        QCoreApplication::setApplicationName(QStringLiteral("quellaro"));
        QCoreApplication::setApplicationVersion(ProgramVersion());
        CurrentUser().LoggedIn = true;
        CurrentUser().UserName = QStringLiteral("张三");
        AppState().CompanyName = QStringLiteral("第一人民医院检验科");
    }
    void cleanup() { m_program.reset(); }
    void pageShownAndCountedOncePerOpening();
    void closingWhileLoadingStopsBothRequests();
    void failedPageShowsNoMessage_data();
    void failedPageShowsNoMessage();
    void webLinkShowsAndOpensTheHost_data();
    void webLinkShowsAndOpensTheHost();

private:
    std::unique_ptr<TempProgram> m_program;
};

void TestCheckNew::pageShownAndCountedOncePerOpening()
{
    TestHost host;
    host.pages["/quellaronew/"] = NewVersionPage;
    host.pages["/quellarocount/"] = "<p>1</p>";
    SetWebHost(*m_program, host.address());

    // Two openings against one host: the request counts add up, so the loop number is also the
    // expected total for each page.
    for (int opening = 1; opening <= 2; ++opening) {
        FrmCheckNew w;
        w.show();
        QTRY_VERIFY(w.newVersionArea()->toPlainText().contains(QStringLiteral("最新版本 9.1.0 已发布")));
        QTRY_COMPARE(host.count("/quellarocount/"), opening);
        // Needs no waiting: the page text is already on show, so its request must have arrived.
        QCOMPARE(host.count("/quellaronew/"), opening);
        QCOMPARE(w.title(0)->text(), ProgramVersion());
        // links in the page go to the desktop's browser; a link to a local file goes nowhere
        ClickPageText(w.newVersionArea(), QStringLiteral("下载页"));
        ClickPageText(w.newVersionArea(), QStringLiteral("本机文件"));
        // Comparing the whole list also proves that the click on the local file added nothing.
        QCOMPARE(OpenedUrls(m_program->dialogs), QStringList(host.address() + QStringLiteral("/download/")));
        m_program->dialogs.calls.clear();
        QTest::keyClick(w.okButton(), Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    // Two requests for each of the two openings. Anything extra, such as a reload or a request for
    // an icon, would break the count.
    QCOMPARE(host.requests.size(), 4);

    const QStringList owned = {ProgramVersion(), QStringLiteral("quellaro"), QStringLiteral("张三"),
                               QStringLiteral("检验科"), QStringLiteral("Qt")};
    // A list of permitted headers, so a header added to the requests later fails here until it is
    // allowed on purpose.
    const QStringList allowed = {QStringLiteral("host"), QStringLiteral("connection"), QStringLiteral("accept-encoding"),
                                 QStringLiteral("accept-language"), QStringLiteral("user-agent")};
    for (const TestHost::Request &r : host.requests) {
        QVERIFY2(!r.target.contains('?'), r.target.constData());
        for (const auto &[name, value] : r.headers) {
            QVERIFY2(allowed.contains(QString::fromLatin1(name).toLower()), name.constData());
            // Values are percent-decoded before the search, because a name such as 张三 could
            // otherwise pass unnoticed as %E5%BC%A0 and so on.
            const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
            for (const QString &own : owned)
                QVERIFY2(!text.contains(own, Qt::CaseInsensitive), qPrintable(name + ": " + text));
        }
    }
}

void TestCheckNew::closingWhileLoadingStopsBothRequests()
{
    TestHost host;
    // With answers held back, both requests are still under way when the window is closed.
    host.hold = true;
    SetWebHost(*m_program, host.address());
    FrmCheckNew w;
    w.show();
    QTRY_COMPARE(host.requests.size(), 2);
    QCOMPARE(host.closed, QList<bool>({false, false}));

    // Esc with the focus in the page closes the window and stops both requests.
    w.newVersionArea()->setFocus();
    QTest::keyClick(w.newVersionArea(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QTRY_COMPARE(host.closed, QList<bool>({true, true}));
    // Leaves time for late effects of the stopped requests. Stopping must not count as a failed
    // load, so the page stays empty and no message appears, and the request count below shows that
    // nothing is tried again.
    QTest::qWait(50);
    QVERIFY(w.newVersionArea()->toPlainText().isEmpty());
    QVERIFY(m_program->dialogs.calls.isEmpty());
    QVERIFY(VisibleWindows().isEmpty());
    QCOMPARE(host.requests.size(), 2);
}

void TestCheckNew::failedPageShowsNoMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no host") << "none";
    QTest::newRow("refused") << "refused";
    QTest::newRow("page missing") << "404";
}

void TestCheckNew::failedPageShowsNoMessage()
{
    QFETCH(QString, kind);
    TestHost host; // serves no pages: every request gets a 404
    if (kind == QLatin1String("refused")) {
        // Listening and closing again yields a port number on which nothing answers, so the
        // connection is refused.
        QTcpServer closedPort;
        QVERIFY(closedPort.listen(QHostAddress::LocalHost));
        const quint16 port = closedPort.serverPort();
        closedPort.close();
        SetWebHost(*m_program, QStringLiteral("http://127.0.0.1:%1").arg(port));
    } else if (kind == QLatin1String("404")) {
        SetWebHost(*m_program, host.address());
    }
    FrmCheckNew w;
    w.show();
    // The expected page is reduced to plain text, as the browser's content is, so that the
    // comparison does not depend on markup.
    const QString failed = QTextDocumentFragment::fromHtml(FailedPageHtml()).toPlainText();
    QTRY_COMPARE(w.newVersionArea()->toPlainText(), failed);
    // The usage count gets a 404 as well. Waiting for both requests makes sure the test covers
    // that failure too, and not just the page's.
    if (kind == QLatin1String("404"))
        QTRY_COMPARE(host.requests.size(), 2);
    QTest::qWait(50);
    QCOMPARE(VisibleWindows(), QList<QWidget *>({&w}));
    QVERIFY(m_program->dialogs.calls.isEmpty());
    w.newVersionArea()->setFocus();
    QTest::keyClick(w.newVersionArea(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // Leaving with Esc gives Rejected, while the OK button in the first test gives Accepted.
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestCheckNew::webLinkShowsAndOpensTheHost_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("opened");
    const QString set = QStringLiteral("http://127.0.0.1:1");
    QTest::newRow("version, set") << "version" << set << set + "/" << QStringList(set + "/");
    QTest::newRow("about, set") << "about" << set << set + "/" << QStringList(set + "/");
    QTest::newRow("about, without scheme") << "about" << "www.example.com" << "https://www.example.com/"
                                           << QStringList("https://www.example.com/");
    // Without a host the label shows a placeholder, and clicking it must open nothing.
    QTest::newRow("version, none") << "version" << "" << "（未设置网址）" << QStringList();
    QTest::newRow("about, none") << "about" << "" << "（未设置网址）" << QStringList();
}

void TestCheckNew::webLinkShowsAndOpensTheHost()
{
    QFETCH(QString, window);
    QFETCH(QString, host);
    QFETCH(QString, shown);
    QFETCH(QStringList, opened);
    if (!host.isEmpty())
        SetWebHost(*m_program, host);
    std::unique_ptr<QDialog> w;
    QLabel *link = nullptr;
    if (window == QLatin1String("about")) {
        auto *about = new FrmAbout;
        // The label is fetched through the concrete window type, because the QDialog pointer that
        // takes ownership on the next line does not offer title().
        link = about->title(4);
        w.reset(about);
    } else {
        auto *checkNew = new FrmCheckNew;
        link = checkNew->title(4);
        w.reset(checkNew);
    }
    w->show();
    // The label holds rich text, so the markup is removed before comparing what the user reads.
    QCOMPARE(QTextDocumentFragment::fromHtml(link->text()).toPlainText(), shown);
    ClickLabel(link);
    QCOMPARE(OpenedUrls(m_program->dialogs), opened);
    // the mail link stays as it was
    m_program->dialogs.calls.clear();
    // Both windows keep the mail link at title 6, but they share no base class that offers it, so
    // the type is tested first. The recorded calls were cleared beforehand, so the mail link must
    // be the only entry.
    ClickLabel(qobject_cast<FrmAbout *>(w.get()) ? static_cast<FrmAbout *>(w.get())->title(6)
                                                  : static_cast<FrmCheckNew *>(w.get())->title(6));
    QCOMPARE(OpenedUrls(m_program->dialogs), QStringList(MailLink(GetText(3611), GetText(1)).toString()));
}

QTEST_MAIN(TestCheckNew)
#include "tst_check_new.moc"
