#pragma once
// A dialog seam for tests: answers come from a queue, every call is recorded, nothing blocks.
#include "platform/dialogs.h"

#include <QList>
#include <QVariant>

namespace platform {

struct DialogCall {
    QString kind;      // "message", "input", "openFile", "saveFile", "folder", "url", "program", "beep"
    QString text;      // message text, prompt, title or url
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QStringList arguments; // program arguments
    Answer defaultButton = Answer::Ok; // a message's button that Enter presses
};

class ScriptedDialogs final : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue the next answers; an unscripted call gets its default (default button, cancel, "").
    void answer(Answer a) { m_answers.append(a); }
    void answerText(const QVariant &text) { m_texts.append(text); } // null QVariant = cancel
    void answerPath(const QString &path) { m_paths.append(path); }

    QList<DialogCall> calls;
    QList<DialogCall> messages() const;
    bool busy = false;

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
    void setBusyCursor(bool b) override { busy = b; }

private:
    QString nextPath();
    QList<Answer> m_answers;
    QList<QVariant> m_texts;
    QList<QString> m_paths;
    Dialogs *m_previous = nullptr;
};

} // namespace platform
