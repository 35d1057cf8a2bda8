#pragma once
// A dialog seam of a test's own over the fixture's recorded one: installed for its lifetime, it
// hands every call but the message boxes on to the recorded seam, so a test decides only how a box
// is answered.
#include "platform/scripted_dialogs.h"

class RecordedBoxes : public platform::Dialogs {
public:
    explicit RecordedBoxes(platform::ScriptedDialogs &record) : m_record(record) { platform::setDialogs(this); }
    ~RecordedBoxes() override { platform::setDialogs(&m_record); }
    RecordedBoxes(const RecordedBoxes &) = delete;
    RecordedBoxes &operator=(const RecordedBoxes &) = delete;

    std::optional<QString> input(const QString &prompt, const QString &title, const QString &initial,
                                 bool password) override
    {
        return m_record.input(prompt, title, initial, password);
    }
    QString openFileName(const QString &t, const QString &f, const QString &x) override { return m_record.openFileName(t, f, x); }
    QString saveFileName(const QString &t, const QString &p, const QString &x) override { return m_record.saveFileName(t, p, x); }
    QString selectFolder(const QString &t, const QString &f) override { return m_record.selectFolder(t, f); }
    bool openUrl(const QUrl &url) override { return m_record.openUrl(url); }
    bool startProgram(const QString &p, const QStringList &a) override { return m_record.startProgram(p, a); }
    void beep() override { m_record.beep(); }
    void setBusyCursor(bool busy) override { m_record.setBusyCursor(busy); }

protected:
    platform::ScriptedDialogs &m_record;
};
