/*
 * Turns failures into one error box and keeps the status text. Exceptions are reduced to an
 * ErrorInfo; showing it resets cursor and status, beeps, waits for the box and only then calls
 * CloseAll. The status text is stored here and passed on to a sink when one is set.
 */
#include "core/error_box.h"

#include "db/app_state.h"
#include "db/connections.h"
#include "platform/dialogs.h"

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
    // RunBusy gets here while its BusyCursor still exists, so the cursor is reset before the box
    // waits for the user.
    platform::dialogs().setBusyCursor(false);
    ShowStatus(QString(), false);
    const QString text = ErrorText(error);
    platform::dialogs().beep();
    platform::msgBox(text, platform::Icon::Information);
    CloseAll();
}

void ShowError(const std::exception &e)
{
    // An AppError brings its own number and source; other exceptions get number -1 and their
    // what() text.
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

// A new sink receives nothing until the next ShowStatus; null detaches it.
void SetStatusSink(StatusSink *sink) { g_sink = sink; }

void ShowStatus(const QString &text, bool busy)
{
    // Empty text means idle, whatever busy says.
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
