#pragma once

#include <QString>

#include <optional>

class Database;

// Failed sign-ins per account name (known or not): at most 100 in any hour, and after five
// failures a pause that doubles from 5 s up to 5 min. A successful sign-in clears the record,
// so the real user is never held back for long by someone guessing.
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

private:
    Database &m_database;
};
