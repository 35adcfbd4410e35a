#pragma once

#include "Session.h"

#include <QString>

#include <optional>

class Database;

// Checks every identifier of a request against the session's group. A record of another
// group, or one that does not exist, is refused alike with 403, so a request learns nothing
// about other groups.
class GroupAccess
{
public:
    struct User
    {
        qint64 id = 0;
        QString role;
        qint64 reportingManagerId = 0;
        bool active = false;
    };
    struct Callback
    {
        qint64 id = 0;
        qint64 assignedTo = 0;
        std::optional<QString> action;
    };

    GroupAccess(Database &database, const Session &session);

    const Session &session() const { return m_session; }
    bool isAdmin() const;
    bool isManager() const;

    // A GROUP_ID sent with a request: absent means the session's group; any other is refused.
    void requireOwnGroup(std::optional<qint64> groupId) const;
    User requireUser(qint64 id) const;
    void requireCompany(qint64 id) const;
    void requireEmployee(qint64 id) const;
    void requireProduct(qint64 id) const;
    Callback requireCallback(qint64 id) const;

    // Whose callbacks the session may list or report on: its own; a manager's team; an admin's
    // whole group.
    void requireMayViewCallbacksOf(qint64 userId) const;
    // Who the session may give a callback to: itself, its reporting manager, the users who
    // report to it; an admin anyone active in the group. Anyone else in the group is refused at
    // 200 with the reason.
    void requireMayAssignTo(qint64 userId) const;
    // Which callbacks the session may change or give feedback on: its own; a manager also the
    // unassigned ones, those of its team and those left with an inactive user; an admin any of
    // the group. Any other callback of the group is refused at 200 with the reason.
    void requireMayChange(const Callback &callback) const;

private:
    bool exists(const QString &sql, qint64 id) const;

    Database &m_database;
    Session m_session;
};
