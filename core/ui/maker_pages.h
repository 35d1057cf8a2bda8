#pragma once
// Requests to the maker's web host. They carry nothing of the program: a plain GET of the page's
// address, fixed neutral headers, no cookies.
#include <QString>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Starts the GET; the reply belongs to the manager.
QNetworkReply *GetMakerPage(QNetworkAccessManager &manager, const QUrl &url);
// The finished reply's page as HTML; nothing for a failed page (no connection, an HTTP error).
std::optional<QString> MakerPageHtml(QNetworkReply &reply);
