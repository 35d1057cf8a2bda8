#pragma once
// Help pages, demo pages, the maker's online pages and the program version.
#include <QString>
#include <QUrl>
#include <functional>

// "8.0.286": major.minor.revision, each in plain decimal.
QString ProgramVersion();

// The help pages lie in the program folder's Help/ folder; AppState.HelpFile is its start page.
QString HelpFilePath(const QString &programFolder, const QString &helpFileName);
// A help topic: AppState.HelpFile, optionally followed by "::/" page "#" anchor. The page must be a
// plain file name inside the help folder; anything else yields an empty URL.
QUrl HelpTopicUrl(const QString &topic);
// Opens the topic in the help viewer; the web address is not used.
void ShowHelp(const QString &topic, const QString &webTopic = {});
// The help viewer; until a window installs one, the desktop's browser through the dialog seam.
void SetHelpViewer(std::function<void(const QUrl &)> viewer);

// The program folder's Demo/ page.
QString DemoPage(const QString &pageName);

// The maker's web host (installation value Res/webhost.conf), "" by default. While it is empty the
// program requests nothing from the maker.
QString MakerWebHost();
QString MakerWebHostFile(const QString &programFolder);
// The host's page at an absolute path ("/", "/quellaronew/"); empty while no host is set.
QUrl MakerPage(const QString &path);
// The maker's web page as the web links show it; empty while no host is set.
QString MakerWebAddress();
// Opens the page in the desktop's browser; false (and nothing requested) while no host is set.
bool OpenMakerPage(const QString &path);
// A mail message to the address with the subject.
QUrl MailLink(const QString &address, const QString &subject);
