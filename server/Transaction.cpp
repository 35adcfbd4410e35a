#include "Transaction.h"

#include "Database.h"
#include "OperationError.h"

#include <algorithm>

Transaction::Transaction(Database &database) : m_database(database)
{
    if (!m_database.transaction())
        throw OperationError::internal(QStringLiteral("The server could not complete the request."));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_database.rollback();
}

void Transaction::commit()
{
    if (!m_database.commit()) {
        // The storage has rolled it back and logged why.
        m_open = false;
        throw OperationError::internal(QStringLiteral("The server could not complete the request."));
    }
    m_open = false;
}

void Transaction::holdGroup(Database &database, qint64 groupId)
{
    if (database.kind() != Database::Kind::Postgres)
        return;
    // An update that changes nothing locks the row (and makes it, before the group's first write).
    database.run(QStringLiteral("INSERT INTO group_versions (group_id, version) VALUES (?, 0) "
                                "ON CONFLICT (group_id) DO UPDATE SET version = group_versions.version"),
        {groupId});
}

void Transaction::holdGroups(Database &database, QList<qint64> groupIds)
{
    std::sort(groupIds.begin(), groupIds.end());
    groupIds.erase(std::unique(groupIds.begin(), groupIds.end()), groupIds.end());
    for (const qint64 groupId : std::as_const(groupIds))
        holdGroup(database, groupId);
}
