/*
 * Keeps one process-wide pointer to the dialog implementation and sends each shorthand call
 * through it, falling back to a static object that shows nothing.
 */
#include "platform/dialogs.h"

namespace platform {
namespace {

class SilentDialogs final : public Dialogs {
public:
    // With nobody to ask, the caller's default decides: a question whose default is Yes comes back
    // as Yes.
    Answer message(const QString &, const QString &, Icon, Buttons, Answer def) override { return def; }
    std::optional<QString> input(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString selectFolder(const QString &, const QString &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
    void beep() override {}
    void setBusyCursor(bool) override {}
};

SilentDialogs g_silent;
// Not owned, so the installer must reset it to nullptr before destroying the object.
Dialogs *g_seam = nullptr;
QString g_title = QStringLiteral("Quellaro");

} // namespace

// Looked up afresh on each call, so a BusyCursor alive across a swap restores the pointer through
// the new seam.
Dialogs &dialogs() { return g_seam ? *g_seam : g_silent; }
void setDialogs(Dialogs *seam) { g_seam = seam; }

Answer msgBox(const QString &text, Icon icon, Buttons buttons, Answer defaultButton, const QString &title)
{
    // An empty title is passed on as it is; the implementation has to put applicationTitle() in
    // its place.
    return dialogs().message(text, title, icon, buttons, defaultButton);
}

QString applicationTitle() { return g_title; }
void setApplicationTitle(const QString &title) { g_title = title; }

} // namespace platform
