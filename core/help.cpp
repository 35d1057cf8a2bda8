#include "core/help.h"

#include "db/app_state.h"
#include "core/common.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

namespace {
std::function<void(const QUrl &)> g_viewer;
}

QString ProgramVersion() { return QStringLiteral(QUELLARO_VERSION); }

QString HelpFilePath(const QString &programFolder, const QString &helpFileName)
{
    return AddSlash(AddSlash(programFolder) + QStringLiteral("Help")) + helpFileName;
}

QUrl HelpTopicUrl(const QString &topic)
{
    const qsizetype sep = topic.indexOf(QStringLiteral("::/"));
    const QString file = sep < 0 ? topic : topic.left(sep);
    const QFileInfo fileInfo(file);
    const QDir folder = fileInfo.absoluteDir();
    QString page;
    QString anchor;
    if (sep < 0) {
        // The start page; the delivered pages name it index.html.
        page = fileInfo.exists() ? fileInfo.fileName() : QStringLiteral("index.html");
    } else {
        page = topic.mid(sep + 3);
        const qsizetype hash = page.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            anchor = page.mid(hash + 1);
            page = page.left(hash);
        }
    }
    // Only a page of the help folder itself.
    if (page.isEmpty() || page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\'))
        || page == QLatin1String("..") || page == QLatin1String("."))
        return {};
    QUrl url = QUrl::fromLocalFile(folder.filePath(page));
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

void ShowHelp(const QString &topic, const QString &)
{
    const QUrl url = HelpTopicUrl(topic);
    if (url.isEmpty())
        return;
    if (g_viewer)
        g_viewer(url);
    else
        platform::dialogs().openUrl(url);
}

void SetHelpViewer(std::function<void(const QUrl &)> viewer) { g_viewer = std::move(viewer); }

QString DemoPage(const QString &pageName)
{
    return AddSlash(AddSlash(AppState().ProgramFolder) + QStringLiteral("Demo")) + pageName;
}

QString MakerWebHostFile(const QString &programFolder)
{
    return AddSlash(programFolder) + QStringLiteral("Res/webhost.conf");
}

QString MakerWebHost()
{
    QFile f(MakerWebHostFile(AppState().ProgramFolder));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            return line;
    }
    return {};
}

QUrl MakerPage(const QString &path)
{
    const QString host = MakerWebHost();
    if (host.isEmpty())
        return {};
    QUrl url(host.contains(QStringLiteral("://")) ? host : QStringLiteral("https://") + host);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    // Only the host's own page: no query string, no data of the program.
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    url.setUserInfo(QString());
    return url;
}

QString MakerWebAddress() { return MakerPage(QStringLiteral("/")).toString(); }

bool OpenMakerPage(const QString &path)
{
    const QUrl url = MakerPage(path);
    if (url.isEmpty())
        return false;
    platform::dialogs().openUrl(url);
    return true;
}

QUrl MailLink(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(q);
    return url;
}
