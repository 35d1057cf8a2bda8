/*
 * Builds a private print system in a temporary folder and tears it down again. The constructor
 * writes the configuration, points the process environment at the socket, starts cupsd and polls
 * until it answers; on failure it stops early and leaves a reason in m_skip. Check skipReason()
 * before the other calls, since m_dir can then be null and they dereference it. A job's path runs
 * from addQueue(), which uses jobFile() as the queue's device, to waitForJobFile(), which polls
 * that same path. Linux ties the parent-death signal to the thread that started cupsd, so that
 * thread must outlive the fixture's use.
 */
#include "tests/support/cups_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CupsdPath = QStringLiteral("/usr/sbin/cupsd");

// A short write counts as failure. The file closes on return, so its buffer is flushed before
// cupsd or lpadmin reads it.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A PostScript-level description of a printer that takes PDF as it is (the pass-through filter
// hands the document to the device unchanged).
QByteArray ppd(const QString &defaultPaper, const QString &filter)
{
    // The characters @ and % are placeholders, so the template must not use them for anything
    // else. Sizes are in points (1/72 inch): 58 x 40 mm is 164.4 x 113.4, cut to 164 x 113. A4 and
    // A5 keep an 18 point margin, as in 595 - 18 = 577; the small paper has none.
    QByteArray text = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QTEST.PPD"
*Manufacturer: "Test"
*Product: "(Test)"
*ModelName: "Test PDF"
*ShortNickName: "Test PDF"
*NickName: "Test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 %"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 DPI: "<</HWResolution[300 300]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: @
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageSize w164h113/58 x 40 mm: "<</PageSize[164 113]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: @
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageRegion w164h113/58 x 40 mm: "<</PageSize[164 113]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: @
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea A5/A5: "18 18 402 577"
*ImageableArea w164h113/58 x 40 mm: "0 0 164 113"
*DefaultPaperDimension: @
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*PaperDimension w164h113/58 x 40 mm: "164 113"
)PPD";
    // With "A5" and "gziptoany" this gives "*DefaultPageSize: A5" and "application/pdf 0
    // gziptoany". The default must be a keyword from the template, so "w164h113" and not its label
    // "58 x 40 mm".
    return text.replace('@', defaultPaper.toLatin1()).replace('%', QFile::encodeName(filter));
}

} // namespace

CupsFixture::CupsFixture()
{
    // Checked before anything is created: on this exit m_dir stays null and the environment is
    // untouched.
    if (!QFileInfo(CupsdPath).isExecutable() || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
        m_skip = QStringLiteral("cupsd or lpadmin is not installed (packages cups-daemon, cups-client)");
        return;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quellaro-cups-XXXXXX"));
    if (!m_dir->isValid()) {
        m_skip = QStringLiteral("no temporary folder for cupsd");
        return;
    }
    const QString root = m_dir->path();
    for (const char *sub : {"etc", "etc/ppd", "spool", "spool/tmp", "cache", "state", "log", "out", "home"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // cupsd runs its filters as lp: they must reach the spool and the output folder.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    ::chmod(QFile::encodeName(root + QStringLiteral("/out")).constData(), 01777);
    ::chmod(QFile::encodeName(root + QStringLiteral("/spool/tmp")).constData(), 01777);

    // A Unix socket path must fit into 108 bytes on Linux, so a very long temporary folder would
    // keep cupsd from listening.
    const QString socket = root + QStringLiteral("/cups.sock");
    // The default policy asks for no login on any operation, which lets addQueue() run lpadmin
    // without a password prompt.
    const QByteArray cupsd = "Listen " + QFile::encodeName(socket) + R"(
LogLevel warn
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
<Location />
Order allow,deny
Allow all
</Location>
<Location /admin>
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
)";
    // cupsd refuses file: devices by default, and addQueue() gives each queue one.
    QByteArray files = "FileDevice Yes\n";
    const std::pair<const char *, const char *> dirs[] = {
        {"ServerRoot", "etc"},       {"RequestRoot", "spool"},    {"TempDir", "spool/tmp"},
        {"CacheDir", "cache"},       {"StateDir", "state"},       {"ErrorLog", "log/error_log"},
        {"AccessLog", "log/access_log"}, {"PageLog", "log/page_log"}, {"Printcap", "printcap"}};
    // Each pair becomes an absolute path below the root, such as "ErrorLog
    // /tmp/quellaro-cups-Ab12Cd/log/error_log".
    for (const auto &[key, sub] : dirs)
        files += QByteArray(key) + ' ' + QFile::encodeName(root) + '/' + sub + '\n';
    // Only a cupsd started by root can switch its filters to another account.
    if (::getuid() == 0)
        files += "User lp\nGroup lp\nSystemGroup root\n";
    if (!writeFile(root + QStringLiteral("/etc/cupsd.conf"), cupsd)
        || !writeFile(root + QStringLiteral("/etc/cups-files.conf"), files)
        || !writeFile(root + QStringLiteral("/etc/client.conf"), "ServerName " + QFile::encodeName(socket) + '\n')) {
        m_skip = QStringLiteral("cannot write cupsd's configuration");
        return;
    }

    // Every client in this process, and the tools run(), talk to this cupsd only; the user's
    // printer options land in its folders.
    const std::pair<const char *, QString> env[] = {{"CUPS_SERVER", socket},
                                                    {"CUPS_SERVERROOT", root + QStringLiteral("/etc")},
                                                    {"HOME", root + QStringLiteral("/home")}};
    for (const auto &[key, value] : env) {
        // The optional keeps "unset" apart from "set but empty", which qgetenv() alone returns
        // alike.
        m_savedEnv.append({key, qEnvironmentVariableIsSet(key) ? std::optional(qgetenv(key)) : std::nullopt});
        qputenv(key, QFile::encodeName(value));
    }

    // cupsd dies with the test, also when the test crashes.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so m_cupsd remains the real server process. If it
    // went to the background, state() would report an exit and terminate() would miss it.
    m_cupsd.start(CupsdPath, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                              QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    // This only proves that the program was launched; the loop below finds out whether it answers.
    if (!m_cupsd.waitForStarted(5000)) {
        m_skip = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QString status;
    while (clock.elapsed() < 10000) {
        if (m_cupsd.state() != QProcess::Running)
            break;
        // The socket test comes first, to spare an lpstat process while there is nothing to
        // connect to. "scheduler is running" matches, "scheduler is not running" does not. The
        // return here is the one successful exit, with m_skip still empty.
        if (QFileInfo::exists(socket) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &status)
            && status.contains(QStringLiteral("is running")))
            return;
        QThread::msleep(50);
    }
    QFile log(root + QStringLiteral("/log/error_log"));
    log.open(QIODevice::ReadOnly);
    // The log is appended last and the tail is kept, so with a long log the 600 characters are its
    // newest lines.
    m_skip = QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(m_cupsd.readAll() + log.readAll()).right(600);
}

CupsFixture::~CupsFixture()
{
    // This runs before the members are destroyed, so cupsd has been told to stop before
    // QTemporaryDir removes its folder.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    restoreEnvironment();
}

void CupsFixture::restoreEnvironment()
{
    for (const auto &[key, value] : m_savedEnv) {
        if (value)
            qputenv(key.constData(), *value);
        else
            qunsetenv(key.constData());
    }
    // Emptying the list makes a second call do nothing.
    m_savedEnv.clear();
}

// The tool inherits the environment set by the constructor, which is how it finds this cupsd. A
// timeout or a failed start leaves output untouched; a tool that ends with an error still fills
// it, error text included.
bool CupsFixture::run(const QString &tool, const QStringList &args, QString *output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool CupsFixture::addQueue(const QString &name, const QString &defaultPaper, bool makeDefault, const QString &filter)
{
    const QString ppdFile = m_dir->path() + QLatin1Char('/') + name + QStringLiteral(".ppd");
    if (!writeFile(ppdFile, ppd(defaultPaper, filter)))
        return false;
    if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                         QStringLiteral("file://") + jobFile(name), QStringLiteral("-P"), ppdFile}))
        return false;
    return !makeDefault || run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

QString CupsFixture::jobFile(const QString &queue) const
{
    return m_dir->path() + QStringLiteral("/out/") + queue + QStringLiteral(".pdf");
}

// Call it before sending the next job, or waitForJobFile() may return the old document at once. A
// file that does not exist is fine.
void CupsFixture::clearJobFile(const QString &queue) const { QFile::remove(jobFile(queue)); }

QString CupsFixture::waitForJobFile(const QString &queue, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    QString jobs;
    while (clock.elapsed() < timeoutMs) {
        // Both tests are needed: the list is also empty before a job arrives, and the file may
        // already have bytes while the job is still being written. The time limit is checked only
        // between rounds, so a slow lpstat can overrun it.
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &jobs) && jobs.trimmed().isEmpty()
            && QFileInfo(jobFile(queue)).size() > 0)
            return jobFile(queue);
        QThread::msleep(50);
    }
    return {};
}
