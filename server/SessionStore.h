#pragma once

#include "Session.h"

#include <QByteArray>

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
    void endAllFor(qint64 userId, qint64 groupId);
    // Ends the one session of this token (signing out); the user's other sessions stay.
    void end(const QByteArray &token);

private:
    Database &m_database;
    qint64 m_idleSeconds;
    qint64 m_absoluteSeconds;
};
