#pragma once

#include "OperationReply.h"
#include "PasswordHashing.h"

class Database;
class GroupAccess;
class MailOutbox;
class RequestFields;
class SessionStore;

// The group's users, customer companies, contacts and products: the four loads and their
// saves and edits. Role rules are applied before these run; here every identifier is checked
// against the session's group.
class MasterDataOperations
{
public:
    MasterDataOperations(Database &database, MailOutbox &outbox, SessionStore &sessions,
        const RequestFields &fields, const GroupAccess &access);

    OperationReply loadUsers();
    OperationReply loadCompanies();
    OperationReply loadEmployees();
    OperationReply loadProducts();

    // Hashes a password: see HashedWrite.
    HashedWrite saveUser();
    OperationReply editUser();
    OperationReply saveCompany();
    OperationReply editCompany();
    OperationReply saveEmployee();
    OperationReply editEmployee();
    OperationReply saveProduct();
    OperationReply editProduct();

private:
    using RowWriter = void (*)(class ReplyWriter &, const class QSqlQuery &);
    OperationReply load(const QString &sql, const QString &element, RowWriter write);
    QString auditDate(const QString &key) const;
    // The reporting manager of a user form: 0 for none, else a user of the group, active unless it
    // is the one `current` names (the stored one).
    qint64 reportingManager(qint64 userId, qint64 current) const;

    Database &m_database;
    MailOutbox &m_outbox;
    SessionStore &m_sessions;
    const RequestFields &m_fields;
    const GroupAccess &m_access;
};
