#pragma once

#include "OperationReply.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Database;
class GroupAccess;
class RequestFields;

// Callbacks: the three lists, saving, changing, recording the outcome of a call (with its
// follow-up) and the report.
class CallbackOperations
{
public:
    CallbackOperations(Database &database, const RequestFields &fields, const GroupAccess &access);

    OperationReply myCallbacks();
    OperationReply callbacksToAssign();
    OperationReply employeeHistory();
    OperationReply report();
    OperationReply save();
    OperationReply update();
    OperationReply feedback();

private:
    OperationReply list(const QString &where, std::initializer_list<QVariant> values, const QString &order);
    // The due time from the split keys when they are sent, else from CALL_BACK_DATE.
    std::optional<QDateTime> dueDate() const;
    std::optional<QString> action(const QString &key) const;
    // A callback names a contact of the group, optionally a product of the group, and a due time.
    void requireCallTargets(qint64 employee, qint64 product, const std::optional<QDateTime> &due) const;
    // Inserts the callback that the request's plain keys describe.
    void insertFromFields();

    Database &m_database;
    const RequestFields &m_fields;
    const GroupAccess &m_access;
};
