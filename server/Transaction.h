#pragma once

#include <QList>
#include <QtGlobal>

class Database;

// One unit of work: rolled back unless commit() succeeded, so an error thrown half-way
// leaves no partial write behind.
class Transaction
{
public:
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Takes the group's data version before anything else of the write. Every write of a group
    // raises it (the triggers, see Schema) and so holds it until its commit anyway; taken only
    // after a row, two writes could each hold what the other waits for: an edit holding a
    // user's row waiting for the version, a deactivation holding the version moving that user
    // to another manager. PostgreSQL then ends one of them (a 500). SQLite lets one writer in
    // at a time, so there it takes nothing.
    // Inside an open transaction of `database`.
    static void holdGroup(Database &database, qint64 groupId);
    // Several groups' versions, for a write across groups, in ascending id order: two such
    // writes taking them in different orders could each hold one the other waits for.
    static void holdGroups(Database &database, QList<qint64> groupIds);

    // Throws OperationError 500 when the commit fails: the write is then not acknowledged.
    void commit();

private:
    Database &m_database;
    bool m_open = false;
};
