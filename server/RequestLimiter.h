#pragma once

#include <QString>

class Database;

// Counts requests per kind and subject (a client's address, a mail's recipient) in windows of
// an hour, in storage so that every instance on one database counts the same. Registration
// and account recovery mail whoever is named; without a limit anyone could make the server
// mail a stranger's address over and over, or register groups by the hundred.
class RequestLimiter
{
public:
    explicit RequestLimiter(Database &database);

    // True, and counted, while `subject` has had fewer than `perHour` requests of `kind` in its
    // current window; false, not counted, once it is used up.
    bool admit(const QString &kind, const QString &subject, int perHour);

    // The subject a client address is counted as: an IPv4 address (IPv4-mapped IPv6 included)
    // as itself, an IPv6 address by its /64 network, which one client holds whole and could
    // otherwise take a fresh address of for every request.
    static QString clientSource(const QString &client);

private:
    Database &m_database;
};
