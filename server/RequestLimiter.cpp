/*
 * Keeps one stored row per kind and subject, whose hour starts at its first admitted request and
 * does not slide with later ones.
 */
#include "RequestLimiter.h"

#include "Database.h"
#include "Transaction.h"

#include "toolkit/core/Clock.h"

#include <QHostAddress>

#include <algorithm>

namespace {

constexpr qint64 window = 3600;

} // namespace

RequestLimiter::RequestLimiter(Database &database) : m_database(database) { }

bool RequestLimiter::admit(const QString &kind, const QString &subject, int perHour)
{
    // One transaction, so that two requests at once cannot both take the last place.
    Transaction transaction(m_database);
    const qint64 now = Clock::now().toSecsSinceEpoch();
    // Expired rows go first, so a row the SELECT finds is still in its window: one started at 1000
    // is deleted from 4600 on, and its count restarts.
    m_database.run(QStringLiteral("DELETE FROM request_limits WHERE window_start <= ?"), {now - window});
    QSqlQuery used
        = m_database.run(QStringLiteral("SELECT requests FROM request_limits WHERE kind = ? AND subject = ?"),
            {kind, subject});
    const int requests = used.next() ? used.value(0).toInt() : 0;
    used.finish();
    const bool admitted = requests < perHour;
    // A refusal adds nothing to the count, and the conflict branch leaves window_start alone, so
    // steady requests cannot prolong a window.
    if (admitted)
        m_database.run(QStringLiteral("INSERT INTO request_limits (kind, subject, window_start, requests) "
                                      "VALUES (?, ?, ?, 1) ON CONFLICT (kind, subject) DO UPDATE SET "
                                      "requests = request_limits.requests + 1"),
            {kind, subject, now});
    transaction.commit();
    return admitted;
}

QString RequestLimiter::clientSource(const QString &client)
{
    QHostAddress address(client);
    bool v4 = false;
    const QHostAddress plain(address.toIPv4Address(&v4));
    if (v4)
        return plain.toString();
    // Text that does not parse as an IP address is counted as it stands.
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return client;
    Q_IPV6ADDR network = address.toIPv6Address();
    // Clears the lower 64 bits: 2001:db8:1:2:3:4:5:6 becomes 2001:db8:1:2::/64.
    std::fill(network.c + 8, network.c + 16, quint8(0));
    return QHostAddress(network).toString() + QStringLiteral("/64");
}
