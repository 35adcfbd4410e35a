/*
 * Decides from the counts in sign_in_failures whether a sign-in may be tried now. A row's key is
 * the name, a line break and the client's source, so one row answers for a client and the sum over
 * a name's rows for the name. The counts live in the storage and hold for every instance on one
 * database; only the counter that spaces the cap checks is in memory.
 */
#include "SignInThrottle.h"

#include "Database.h"
#include "RequestLimiter.h"

#include "toolkit/core/Clock.h"

#include <algorithm>

namespace {

constexpr qint64 window = 3600;
// How many failures pass between two counts of the kept names.
constexpr int capCheckEvery = 64;

// A name's part of its records' keys: no user name holds a line break.
QString namePart(const QString &accountName)
{
    // The line break also ends the prefix match: "ann" does not match the records of "anna".
    return accountName + QLatin1Char('\n');
}

} // namespace

SignInThrottle::SignInThrottle(Database &database) : m_database(database) { }

QString SignInThrottle::key(const QString &accountName, const QString &client)
{
    return namePart(accountName) + RequestLimiter::clientSource(client);
}

bool SignInThrottle::isHeldBack(const QString &accountName, const QString &client)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    {
        QSqlQuery query
            = m_database.run(QStringLiteral("SELECT failures, last_failed_at FROM sign_in_failures "
                                            "WHERE account_key = ? AND window_start > ?"),
                {key(accountName, client), now - window});
        if (query.next()) {
            const int failures = query.value(0).toInt();
            const qint64 last = query.value(1).toLongLong();
            if (failures >= maxFailuresPerHour)
                return true;
            if (failures >= failuresBeforePause) {
                // Five failures give 5 s, six 10 s, ten 160 s; from eleven on, 5 << 6 = 320 is cut
                // to 300. Limiting the shift to 6 keeps it from overflowing at higher counts.
                const qint64 pause
                    = std::min<qint64>(qint64(5) << std::min(failures - failuresBeforePause, 6), 300);
                if (now - last < pause)
                    return true;
            }
        }
    }
    // Every source's record of the name: the storage's substr() counts characters, as toUcs4() does.
    const QString prefix = namePart(accountName);
    QSqlQuery all = m_database.run(QStringLiteral("SELECT COALESCE(SUM(failures), 0) FROM sign_in_failures "
                                                  "WHERE substr(account_key, 1, ?) = ? AND window_start > ?"),
        {int(prefix.toUcs4().size()), prefix, now - window});
    return all.next() && all.value(0).toLongLong() >= maxAccountFailuresPerHour;
}

void SignInThrottle::recordFailure(const QString &accountKey)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    // Pruning goes by the last failure, the window by its first, so a row can outlive its window.
    // With failures at 0 and 3000 s, it is still there at 3700 s, and the statement below sets its
    // count back to 1.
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
    // Counting reads the whole table, so it is left to every 64th failure recorded here; in
    // between, the table may exceed maxAccounts.
    if (++m_sinceCapCheck < capCheckEvery)
        return;
    m_sinceCapCheck = 0;
    QSqlQuery count = m_database.run(QStringLiteral("SELECT COUNT(*) FROM sign_in_failures"));
    const qint64 kept = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    if (kept > maxAccounts) {
        // With 10040 records kept, the 40 with the oldest last failure go.
        m_database.run(QStringLiteral("DELETE FROM sign_in_failures WHERE account_key IN (SELECT account_key "
                                      "FROM sign_in_failures ORDER BY last_failed_at LIMIT ?)"),
            {kept - maxAccounts});
    }
}

void SignInThrottle::clear(const QString &accountKey)
{
    m_database.run(QStringLiteral("DELETE FROM sign_in_failures WHERE account_key = ?"), {accountKey});
}
