#pragma once
// The error box, the status line and the busy pointer: the common end of every failure. After the
// box every connection is closed (db/connections.h), so the next use opens afresh.
#include "db/errors.h"

#include <QString>
#include <functional>

// Shows "Error #n: description" (three more lines for 3705), beeps, and closes every connection.
void ShowError(const ErrorInfo &error);
inline void ShowError(const AppError &e) { ShowError(e.info()); }
// Any other caught failure.
void ShowError(const std::exception &e);

// Runs work under the busy pointer; a failure shows its error box (the pointer still busy) and
// gives false.
bool RunBusy(const std::function<void()> &work);

// The message text ShowError shows.
QString ErrorText(const ErrorInfo &error);

// Panel 1 of the main window's status bar; the main window installs the sink.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void setStatusText(const QString &text) = 0; // repaints at once
};
void SetStatusSink(StatusSink *sink);
void ShowStatus(const QString &text, bool busy = false);
// What panel 1 shows now (tests; the sink's last text).
QString CurrentStatusText();
