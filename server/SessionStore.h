#pragma once

#include "Session.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Database;

// Sign-in sessions. The cookie carries a random token; storage keeps only its hash, the user
// and two instants, so a copy of the database opens no session.
class SessionStore
{
public:
    SessionStore(Database &database, qint64 idleSeconds, qint64 absoluteSeconds);

    // A new session for the user; returns the token for the cookie.
    QByteArray create(qint64 userId, qint64 groupId);
    // The live session of the token: unknown, idle too long, too old, or of an inactive user
    // or group gives none (and an expired one is removed).
    std::optional<Session> find(const QByteArray &token);
    // The same for a token whose row was looked up elsewhere (SessionLookups): `row` is what
    // the storage held for `tokenHash`, or null when it held nothing.
    std::optional<Session> settle(const QByteArray &tokenHash, const SessionRow *row);

    // The look-up's SELECT and joins, up to its WHERE: created_at, last_seen_at, the user's id,
    // group, role, name, reporting manager and active flag, the group's active flag, its data
    // version, and the token hash.
    static QString lookupSql();
    static constexpr int lookupTokenHashColumn = 10;
    // A row of that SELECT, from readers of its integer and text columns by index.
    template <typename Integer, typename Text> static SessionRow rowOf(Integer integerAt, Text textAt)
    {
        SessionRow row;
        row.createdAt = integerAt(0);
        row.lastSeenAt = integerAt(1);
        row.session.userId = integerAt(2);
        row.session.groupId = integerAt(3);
        row.session.role = textAt(4);
        row.session.name = textAt(5);
        row.session.reportingManagerId = integerAt(6);
        row.active = integerAt(7) == 1 && integerAt(8) == 1;
        row.session.dataVersion = integerAt(9);
        return row;
    }
    void endAllFor(qint64 userId, qint64 groupId);
    // Ends the one session of this token (signing out); the user's other sessions stay.
    void end(const QByteArray &token);

private:
    Database &m_database;
    qint64 m_idleSeconds;
    qint64 m_absoluteSeconds;
};
