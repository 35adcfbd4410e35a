#include "GroupAccess.h"

#include "Database.h"
#include "OperationError.h"
#include "Roles.h"

namespace {

OperationError notInGroup()
{
    return OperationError::forbidden(QStringLiteral("That record does not belong to your group."));
}

} // namespace

GroupAccess::GroupAccess(Database &database, const Session &session)
    : m_database(database), m_session(session)
{ }

bool GroupAccess::isAdmin() const
{
    return m_session.role == Roles::admin;
}

bool GroupAccess::isManager() const
{
    return m_session.role == Roles::manager;
}

void GroupAccess::requireOwnGroup(std::optional<qint64> groupId) const
{
    if (groupId && *groupId != m_session.groupId)
        throw OperationError::forbidden(QStringLiteral("That group is not your group."));
}

bool GroupAccess::exists(const QString &sql, qint64 id) const
{
    QSqlQuery query = m_database.run(sql, {id, m_session.groupId});
    return query.next();
}

GroupAccess::User GroupAccess::requireUser(qint64 id) const
{
    QSqlQuery query = m_database.run(
        QStringLiteral(
            "SELECT role, reporting_manager_id, is_active FROM users WHERE id = ? AND group_id = ?"),
        {id, m_session.groupId});
    if (!query.next())
        throw notInGroup();
    return {id, query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toInt() == 1};
}

void GroupAccess::requireCompany(qint64 id) const
{
    if (!exists(QStringLiteral("SELECT 1 FROM companies WHERE id = ? AND group_id = ?"), id))
        throw notInGroup();
}

void GroupAccess::requireEmployee(qint64 id) const
{
    if (!exists(QStringLiteral("SELECT 1 FROM employees WHERE id = ? AND group_id = ?"), id))
        throw notInGroup();
}

void GroupAccess::requireProduct(qint64 id) const
{
    if (!exists(QStringLiteral("SELECT 1 FROM products WHERE id = ? AND group_id = ?"), id))
        throw notInGroup();
}

GroupAccess::Callback GroupAccess::requireCallback(qint64 id) const
{
    QSqlQuery query = m_database.run(
        QStringLiteral("SELECT assigned_to, action FROM callbacks WHERE id = ? AND group_id = ?"),
        {id, m_session.groupId});
    if (!query.next())
        throw notInGroup();
    Callback callback{id, query.value(0).toLongLong(), std::nullopt};
    if (!query.value(1).isNull() && !query.value(1).toString().isEmpty())
        callback.action = query.value(1).toString();
    return callback;
}

void GroupAccess::requireMayViewCallbacksOf(qint64 userId) const
{
    const User user = requireUser(userId);
    if (isAdmin() || userId == m_session.userId
        || (isManager() && user.reportingManagerId == m_session.userId))
        return;
    throw OperationError::forbidden(QStringLiteral("You may not see the callbacks of that user."));
}

void GroupAccess::requireMayAssignTo(qint64 userId) const
{
    const User user = requireUser(userId);
    if (!user.active)
        throw OperationError::refusal(QStringLiteral("That user is no longer active."));
    if (isAdmin() || userId == m_session.userId || userId == m_session.reportingManagerId
        || user.reportingManagerId == m_session.userId)
        return;
    // Said at 200, as for a user who has left: the app offers the team it loaded at sign-in, and
    // a user moved to another team since must be named as the reason, not taken for a failed
    // connection.
    throw OperationError::refusal(QStringLiteral("You may not assign callbacks to that user."));
}

void GroupAccess::requireMayChange(const Callback &callback) const
{
    if (isAdmin() || callback.assignedTo == m_session.userId)
        return;
    if (isManager()) {
        if (callback.assignedTo == 0)
            return;
        // A callback left with a user who is no longer active is back in the pool to hand out.
        const User assignee = requireUser(callback.assignedTo);
        if (assignee.reportingManagerId == m_session.userId || !assignee.active)
            return;
    }
    // Said at 200: the callback was in the list the user loaded, and has been handed to someone
    // else since; the form names that, where a 403 would read as a failed connection.
    throw OperationError::refusal(QStringLiteral("You may not change that callback."));
}
