#pragma once
// One running instance per program and user. A second start asks the first to come to the front
// and ends; this is checked before any setting or database file is read.
#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the program ("quellaro", "import"); the user id is added.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // 1 when another instance was found and asked to come to the front (this one should end),
    // 0 when this process is now the running instance.
    int ActivatePrevInstance();
    QString serverName() const { return m_name; }

signals:
    // Another start asked this instance to restore and raise its main window.
    void activationRequested();

private:
    bool pokeRunning();
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
