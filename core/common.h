#pragma once
// The common end of every failure, the status line, the two warning boxes and small path and date
// helpers shared by all windows.
#include "core/errors.h"

#include <QDate>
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

void WarnEmptyField(int labelTextId);
void WarnNoRight(const QString &separator);

// A label's caption without the spaces that align it, when it begins with a double-byte character.
QString StripTitleSpaces(const QString &caption);

QString AddSlash(const QString &path);
QString BrowseForFolder(const QString &title);
QString SelectFolder(const QString &title);
QString EnsureFolder(const QString &path);

// "mm-dd-yyyy"; callers write the "#" signs.
QString FormatJetDate(const QDate &value);
