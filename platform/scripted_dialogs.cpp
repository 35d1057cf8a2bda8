/*
 * Stands in for the on-screen dialogs: each request is appended to calls, in the order made, and
 * answered at once without showing anything. Replies come from queues consumed from the front:
 * m_answers for message boxes, m_texts for text prompts, m_paths for the file and folder choosers.
 * An empty queue is no error, as each kind of request then has a fallback reply.
 */
#include "platform/scripted_dialogs.h"

namespace platform {

ScriptedDialogs::ScriptedDialogs()
{
    m_previous = &dialogs();
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() { setDialogs(nullptr); }

QList<DialogCall> ScriptedDialogs::messages() const
{
    QList<DialogCall> out;
    for (const DialogCall &c : calls)
        if (c.kind == QLatin1String("message"))
            out.append(c);
    return out;
}

Answer ScriptedDialogs::message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                                Answer defaultButton)
{
    calls.append({QStringLiteral("message"), text, title.isEmpty() ? applicationTitle() : title, icon, buttons, {},
                  defaultButton});
    // A queued answer is returned as it stands, without checking that the box has such a button.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // A default that is none of the box's buttons: the real box's Enter presses its first one.
    const bool offered = defaultButton == Answer::Ok ? buttons == Buttons::Ok || buttons == Buttons::OkCancel
                         : defaultButton == Answer::Cancel ? buttons == Buttons::OkCancel || buttons == Buttons::YesNoCancel
                                                           : buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
    if (offered)
        return defaultButton;
    // For example, a YesNo box with default Ok gives Yes, and an OkCancel box with default No
    // gives Ok.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

std::optional<QString> ScriptedDialogs::input(const QString &prompt, const QString &title, const QString &,
                                              bool)
{
    calls.append({QStringLiteral("input"), prompt, title, Icon::None, Buttons::OkCancel, {}});
    if (m_texts.isEmpty())
        return std::nullopt;
    const QVariant v = m_texts.takeFirst();
    // A null entry is used up and cancels this one prompt, so later entries still reach later
    // prompts.
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// The three choosers share one queue, so paths must be queued in the order the choosers open. An
// empty string is also what Qt's own choosers return on cancel.
QString ScriptedDialogs::nextPath() { return m_paths.isEmpty() ? QString() : m_paths.takeFirst(); }

QString ScriptedDialogs::openFileName(const QString &title, const QString &folder, const QString &)
{
    calls.append({QStringLiteral("openFile"), folder, title, Icon::None, Buttons::Ok, {}});
    return nextPath();
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &path, const QString &)
{
    calls.append({QStringLiteral("saveFile"), path, title, Icon::None, Buttons::Ok, {}});
    return nextPath();
}

QString ScriptedDialogs::selectFolder(const QString &title, const QString &folder)
{
    calls.append({QStringLiteral("folder"), folder, title, Icon::None, Buttons::Ok, {}});
    return nextPath();
}

bool ScriptedDialogs::openUrl(const QUrl &url)
{
    calls.append({QStringLiteral("url"), url.toString(), {}, Icon::None, Buttons::Ok, {}});
    return true;
}

bool ScriptedDialogs::startProgram(const QString &program, const QStringList &arguments)
{
    calls.append({QStringLiteral("program"), program, {}, Icon::None, Buttons::Ok, arguments});
    return true;
}

void ScriptedDialogs::beep() { calls.append({QStringLiteral("beep"), {}, {}, Icon::None, Buttons::Ok, {}}); }

} // namespace platform
