/*
 * Opens TCP sockets through the POSIX calls and hands on the bare descriptor. Both public
 * functions use one helper that creates and binds the socket; only open() shares the port and goes
 * on to listen, while isFree() closes its socket again. On failure the error text is taken from
 * errno before close() can overwrite it.
 */
#include "SharedPort.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket bound to the address, or -1 with the reason in *error.
int boundSocket(const QHostAddress &address, quint16 port, bool sharedWithOthers, QString *error)
{
    // Anything but IPv6, QHostAddress::Any included, is bound as IPv4.
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // This has to come before the bind, and every socket on the port needs it for the kernel to
    // let them share.
    if (sharedWithOthers)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    int bound = -1;
    if (v6) {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&a.sin6_addr, bytes.c, sizeof bytes.c);
        bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a);
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        // toIPv4Address() returns host byte order and needs swapping; the IPv6 bytes are already
        // in network order.
        a.sin_addr.s_addr = htonl(address.toIPv4Address());
        bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a);
    }
    if (bound < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

qintptr SharedPort::open(const QHostAddress &address, quint16 port, int backlog, QString *error)
{
    const int fd = boundSocket(address, port, true, error);
    if (fd >= 0 && ::listen(fd, backlog) < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SharedPort::isFree(const QHostAddress &address, quint16 port, QString *error)
{
    // Without SO_REUSEPORT, the bind fails while anyone listens there, shared or not; with
    // SO_REUSEADDR, connections of an earlier run still in TIME_WAIT do not count.
    const int fd = boundSocket(address, port, false, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
