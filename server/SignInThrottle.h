#pragma once

#include <QString>

#include <optional>

class Database;

// Failed sign-ins per account name (known or not): at most 100 in an hour's window, and after
// five failures a pause that doubles from 5 s up to 5 min. A successful sign-in clears the
// record, so the real user is never held back for long by someone guessing. One row per name,
// pruned an hour after its last failure and capped in number, so callers without an account
// cannot grow the storage without bound.
class SignInThrottle
{
public:
    explicit SignInThrottle(Database &database);

    // True while the account may not try again yet.
    bool isHeldBack(const QString &accountKey);
    void recordFailure(const QString &accountKey);
    void clear(const QString &accountKey);

    static constexpr int maxFailuresPerHour = 100;
    static constexpr int failuresBeforePause = 5;
    // The most names kept at once; beyond it the ones that failed longest ago are forgotten.
    static constexpr int maxAccounts = 10000;

private:
    Database &m_database;
    int m_sinceCapCheck = 0;
};
