#include "SignInThrottle.h"

#include "Database.h"

#include "toolkit/core/Clock.h"

#include <algorithm>

SignInThrottle::SignInThrottle(Database &database) : m_database(database) { }

bool SignInThrottle::isHeldBack(const QString &accountKey)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    QSqlQuery query = m_database.run(
        QStringLiteral(
            "SELECT COUNT(*), MAX(failed_at) FROM sign_in_failures WHERE account_key = ? AND failed_at > ?"),
        {accountKey, now - 3600});
    if (!query.next())
        return false;
    const int failures = query.value(0).toInt();
    const qint64 last = query.value(1).toLongLong();
    if (failures >= maxFailuresPerHour)
        return true;
    if (failures < failuresBeforePause)
        return false;
    const qint64 pause = std::min<qint64>(qint64(5) << std::min(failures - failuresBeforePause, 6), 300);
    return now - last < pause;
}

void SignInThrottle::recordFailure(const QString &accountKey)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    m_database.run(QStringLiteral("DELETE FROM sign_in_failures WHERE failed_at <= ?"), {now - 3600});
    m_database.run(QStringLiteral("INSERT INTO sign_in_failures (account_key, failed_at) VALUES (?, ?)"),
        {accountKey, now});
}

void SignInThrottle::clear(const QString &accountKey)
{
    m_database.run(QStringLiteral("DELETE FROM sign_in_failures WHERE account_key = ?"), {accountKey});
}
