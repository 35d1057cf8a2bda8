/*
 * Lets one process per key and user id own a local socket that later starts can reach.
 * ActivatePrevInstance first tries to reach a listener through pokeRunning and only then listens
 * itself, under the same name. The server belongs to this object, so the object has to live as
 * long as the program should be reachable, with an event loop running to deliver
 * activationRequested.
 */
#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_name(QStringLiteral("%1-%2").arg(key).arg(::getuid()))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::pokeRunning()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

int SingleInstance::ActivatePrevInstance()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (pokeRunning())
            return 1;
        auto *server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(m_name)) {
            m_server = server;
            // The connection itself counts as the request; the bytes pokeRunning sends are not
            // read.
            connect(m_server, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket *s = m_server->nextPendingConnection()) {
                    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                    emit activationRequested();
                }
            });
            return 0;
        }
        delete server;
        // Either another instance just started listening (try to reach it) or a crashed one left
        // its socket behind (nobody answers it; remove it and listen again).
        if (!pokeRunning())
            QLocalServer::removeServer(m_name);
        else
            return 1;
    }
    return 0;
}

} // namespace platform
