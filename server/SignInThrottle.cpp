#include "SignInThrottle.h"

#include "Database.h"

#include "toolkit/core/Clock.h"

#include <algorithm>

namespace {

constexpr qint64 window = 3600;
// How many failures pass between two counts of the kept names.
constexpr int capCheckEvery = 64;

} // namespace

SignInThrottle::SignInThrottle(Database &database) : m_database(database) { }

bool SignInThrottle::isHeldBack(const QString &accountKey)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    QSqlQuery query = m_database.run(QStringLiteral("SELECT failures, last_failed_at FROM sign_in_failures "
                                                    "WHERE account_key = ? AND window_start > ?"),
        {accountKey, now - window});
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
    m_database.run(QStringLiteral("DELETE FROM sign_in_failures WHERE last_failed_at <= ?"), {now - window});
    // A window that has run out starts again with this failure.
    m_database.run(
        QStringLiteral(
            "INSERT INTO sign_in_failures (account_key, window_start, failures, last_failed_at) "
            "VALUES (?, ?, 1, ?) ON CONFLICT (account_key) DO UPDATE SET "
            "failures = CASE WHEN sign_in_failures.window_start <= ? THEN 1 "
            "ELSE sign_in_failures.failures + 1 END, "
            "window_start = CASE WHEN sign_in_failures.window_start <= ? THEN excluded.window_start "
            "ELSE sign_in_failures.window_start END, last_failed_at = excluded.last_failed_at"),
        {accountKey, now, now, now - window, now - window});
    if (++m_sinceCapCheck < capCheckEvery)
        return;
    m_sinceCapCheck = 0;
    QSqlQuery count = m_database.run(QStringLiteral("SELECT COUNT(*) FROM sign_in_failures"));
    const qint64 kept = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    if (kept > maxAccounts) {
        m_database.run(QStringLiteral("DELETE FROM sign_in_failures WHERE account_key IN (SELECT account_key "
                                      "FROM sign_in_failures ORDER BY last_failed_at LIMIT ?)"),
            {kept - maxAccounts});
    }
}

void SignInThrottle::clear(const QString &accountKey)
{
    m_database.run(QStringLiteral("DELETE FROM sign_in_failures WHERE account_key = ?"), {accountKey});
}
