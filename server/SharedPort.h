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

    // Whether nobody listens on the port yet. The kernel lets any process of the same user
    // join a shared port, so a second server started on a port a running one serves would
    // quietly take half of its connections, to a database of its own: the first worker asks
    // this before it opens the port.
    static bool isFree(const QHostAddress &address, quint16 port, QString *error);

    SharedPort() = delete;
};
