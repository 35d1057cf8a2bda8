#include "core/common.h"

#include "core/code_page.h"
#include "core/data_access.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "core/app_state.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {
StatusSink *g_sink = nullptr;
QString g_status;
} // namespace

bool RunBusy(const std::function<void()> &work)
{
    platform::BusyCursor busy;
    try {
        work();
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
    return true;
}

QString ErrorText(const ErrorInfo &e)
{
    QString text = QStringLiteral("Error #%1: %2\r\n").arg(e.Number).arg(e.Description);
    if (e.Number == 3705) {
        text += QStringLiteral("Error reported by: ") + e.Source + QStringLiteral("\r\n");
        text += QStringLiteral("Help File: ") + e.HelpFile + QStringLiteral("\r\n");
        text += QStringLiteral("Topic ID: ") + QString::number(e.HelpContext);
    }
    return text;
}

void ShowError(const ErrorInfo &error)
{
    platform::dialogs().setBusyCursor(false);
    ShowStatus(QString(), false);
    const QString text = ErrorText(error);
    platform::dialogs().beep();
    platform::msgBox(text, platform::Icon::Information);
    CloseAll();
}

void ShowError(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppError *>(&e)) {
        ShowError(app->info());
        return;
    }
    ErrorInfo info;
    info.Number = -1;
    info.Description = QString::fromLocal8Bit(e.what());
    info.Source = QStringLiteral("Quellaro");
    ShowError(info);
}

void SetStatusSink(StatusSink *sink) { g_sink = sink; }

void ShowStatus(const QString &text, bool busy)
{
    if (text.isEmpty())
        g_status = AppState().IdleStatusText;
    else if (busy)
        g_status = text + AppState().BusySuffix;
    else
        g_status = text;
    if (g_sink)
        g_sink->setStatusText(g_status);
}

QString CurrentStatusText() { return g_status; }

void WarnEmptyField(int labelTextId)
{
    platform::msgBox(StripTitleSpaces(GetText(labelTextId)) + GetText(5014), platform::Icon::Information);
}

void WarnNoRight(const QString &separator)
{
    platform::msgBox(GetText(6063) + QStringLiteral("：") + CurrentUser().UserName + separator + GetText(6064),
                     platform::Icon::Critical);
}

QString StripTitleSpaces(const QString &caption)
{
    // A double-byte first character in code page 936 means the spaces only align it.
    if (caption.isEmpty() || AnsiCode(caption.at(0)) >= 0)
        return caption;
    QString out = caption;
    out.remove(QLatin1Char(' '));
    return out;
}

QString AddSlash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString SelectFolder(const QString &title)
{
    QString folder = platform::dialogs().selectFolder(title, QString());
    // Full path without a trailing separator, except the root.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString BrowseForFolder(const QString &title) { return SelectFolder(title); }

QString EnsureFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString withSlash = AddSlash(path);
    const QFileInfo fi(withSlash);
    if (fi.isDir())
        return withSlash;
    if (QFileInfo::exists(QDir::cleanPath(withSlash)))
        return {}; // a file of that name is in the way
    // One level only: the parent must exist already.
    QDir parent(QFileInfo(QDir::cleanPath(withSlash)).absolutePath());
    if (!parent.exists())
        return {};
    if (!parent.mkdir(QFileInfo(QDir::cleanPath(withSlash)).fileName()))
        return {};
    return withSlash;
}

QString FormatJetDate(const QDate &value) { return value.toString(QStringLiteral("MM-dd-yyyy")); }
