#pragma once

#include <QString>

// The signed-in user a request acts for, read afresh from storage on every request.
struct Session
{
    qint64 userId = 0;
    qint64 groupId = 0;
    qint64 reportingManagerId = 0;
    QString role;
    QString name;
    // The group's data version (see ReplyCache) read in the same query as the session, at the
    // start of the request: one round trip to the storage instead of two. -1: not read.
    qint64 dataVersion = -1;
};

// What the storage holds for one session token: the session, its user and group, and the
// group's data version, as one row (see SessionStore).
struct SessionRow
{
    qint64 createdAt = 0;
    qint64 lastSeenAt = 0;
    // Both the user and the group are active.
    bool active = false;
    Session session;
};
