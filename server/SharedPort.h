#pragma once

#include <QHostAddress>
#include <QString>

// A listening socket that other sockets of this host may bind to the same port
// (SO_REUSEPORT): each worker of a server listens on its own, and the kernel spreads the
// incoming connections over them, so the workers share no accept queue and no lock.
class SharedPort
{
public:
    // The listening descriptor, or -1 with the reason in *error.
    static qintptr open(const QHostAddress &address, quint16 port, int backlog, QString *error);

    SharedPort() = delete;
};
