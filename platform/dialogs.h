#pragma once
// Every message box, question, input box, file or folder dialog, shell "open" and program launch
// goes through this one interface, so tests can answer them and nothing hangs on a modal dialog.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace platform {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box; title empty means the application title.
    virtual Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                           Answer defaultButton) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                         const QString &initial, bool password) = 0;
    // "" when cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &path, const QString &filter) = 0;
    virtual QString selectFolder(const QString &title, const QString &folder) = 0;
    // Shell "Open" of a file, folder, web page or mail link; the answer is ignored by most callers.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program with an argument list (never through a shell), not waited for.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    virtual void beep() = 0;
    // Mouse pointer: busy (hourglass) or normal.
    virtual void setBusyCursor(bool busy) = 0;
};

// The process-wide seam. Until something is installed, a silent stand-in answers every call with
// its default button and records nothing.
Dialogs &dialogs();
// Installs a seam (not owned); nullptr goes back to the silent stand-in.
void setDialogs(Dialogs *seam);

// Shorthands used throughout the program.
Answer msgBox(const QString &text, Icon icon = Icon::Information, Buttons buttons = Buttons::Ok,
              Answer defaultButton = Answer::Ok, const QString &title = {});

// The busy pointer for the rest of a scope.
class BusyCursor {
public:
    BusyCursor() { dialogs().setBusyCursor(true); }
    ~BusyCursor() { dialogs().setBusyCursor(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The title every message box carries when its caller gives none.
QString applicationTitle();
void setApplicationTitle(const QString &title);

} // namespace platform
