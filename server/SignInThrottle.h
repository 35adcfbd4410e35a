#pragma once

#include <QString>

#include <optional>

class Database;

// Failed sign-ins per account name (known or not) and source address together: at most 100 in
// an hour's window, and after five failures a pause that doubles from 5 s up to 5 min. Counted
// per name alone, anyone who knows a user name could keep that user from signing in at all,
// from anywhere; per name and source, a stranger's guesses hold back only the stranger. The
// name alone still has a ceiling, 1000 failures an hour from all sources together, against
// guessing from many addresses. A successful sign-in clears its record, so the real user is
// never held back for long. One row per name and source, pruned an hour after its last failure
// and capped in number, so callers without an account cannot grow the storage without bound.
class SignInThrottle
{
public:
    explicit SignInThrottle(Database &database);

    // The record of a name signing in from a client address (as RequestLimiter::clientSource
    // counts it: an IPv6 client by its /64).
    static QString key(const QString &accountName, const QString &client);

    // True while the name may not try again yet from this client.
    bool isHeldBack(const QString &accountName, const QString &client);
    void recordFailure(const QString &key);
    void clear(const QString &key);

    static constexpr int maxFailuresPerHour = 100;
    static constexpr int maxAccountFailuresPerHour = 1000;
    static constexpr int failuresBeforePause = 5;
    // The most records kept at once; beyond it the ones that failed longest ago are forgotten.
    static constexpr int maxAccounts = 10000;

private:
    Database &m_database;
    int m_sinceCapCheck = 0;
};
