/*
 * Builds a GET request stripped of identifying headers and turns its reply into HTML text. The
 * caller waits for the reply to finish between the two calls, since the second judges the error
 * and status and reads the body at once.
 */
#include "core/ui/maker_pages.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>

namespace {
// A host that accepts the connection but never answers still ends in a failed page.
constexpr int TransferTimeoutMs = 30000;
} // namespace

QNetworkReply *GetMakerPage(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkRequest request(url);
    // Qt would otherwise name the program and its version in the User-Agent and the system's
    // languages in Accept-Language.
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/5.0"));
    request.setRawHeader(QByteArrayLiteral("Accept-Language"), QByteArrayLiteral("zh-CN"));
    // Manual leaves the manager's cookie jar out of it: no stored cookie is sent and none from the
    // reply is kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(TransferTimeoutMs);
    return manager.get(request);
}

std::optional<QString> MakerPageHtml(QNetworkReply &reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return std::nullopt;
    // A reply without an HTTP status gives 0 here and so counts as failed.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return std::nullopt;
    const QByteArray body = reply.readAll();
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    QString charset;
    // The 8 skips "charset=" itself: text/html; charset="gb2312" yields gb2312.
    if (const qsizetype at = type.indexOf(QLatin1String("charset=")); at >= 0)
        charset = type.mid(at + 8).section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('"')).trimmed();
    QStringDecoder decoder(charset.isEmpty() ? QStringDecoder() : QStringDecoder(charset.toLatin1().constData()));
    // No charset, or one Qt cannot decode, leaves the decoder invalid; the page's own meta tag or
    // byte order mark then decides, else UTF-8.
    if (!decoder.isValid())
        decoder = QStringDecoder::decoderForHtml(body);
    const QString text = decoder.decode(body);
    if (type.startsWith(QLatin1String("text/plain")))
        return QStringLiteral("<pre>%1</pre>").arg(text.toHtmlEscaped());
    return text;
}
