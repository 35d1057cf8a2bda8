#pragma once
// The dialog seam of the running program: Qt's message boxes, file dialogs, desktop services and
// QProcess (argument lists only, never a shell command line).
#include "platform/dialogs.h"

#include <qnamespace.h>

class QWidget;

namespace platform {

class RealDialogs final : public Dialogs {
public:
    // Dialogs are owned by the active window, else by this parent (may be null).
    explicit RealDialogs(QWidget *fallbackParent = nullptr) : m_parent(fallbackParent) {}
    void setFallbackParent(QWidget *parent) { m_parent = parent; }

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultButton) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &initial,
                                 bool password) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &path, const QString &filter) override;
    QString selectFolder(const QString &title, const QString &folder) override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    void beep() override;
    void setBusyCursor(bool busy) override;

    // Window flags of the message and input boxes.
    static Qt::WindowFlags boxFlags();
    // The width a box needs for its whole title in the window manager's title bar, with the title
    // bar's icon, buttons and frame.
    static int titleBarWidth(const QString &title);

private:
    QWidget *owner() const;
    QWidget *m_parent;
    bool m_busy = false;
};

} // namespace platform
