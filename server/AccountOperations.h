#pragma once

#include "OperationReply.h"

class Database;
class GroupAccess;
class MailOutbox;
class RequestFields;
class SessionStore;
class SignInThrottle;

// Sign-in, registration of a group, account recovery, the country list and the group's own
// record.
class AccountOperations
{
public:
    AccountOperations(
        Database &database, MailOutbox &outbox, SessionStore &sessions, SignInThrottle &throttle);

    OperationReply login(const RequestFields &fields);
    OperationReply createGroup(const RequestFields &fields);
    OperationReply sendAccountInfo(const RequestFields &fields);
    OperationReply countries();
    OperationReply groupMaster(const RequestFields &fields, const GroupAccess &access);

    // How long a temporary password from account recovery works.
    static constexpr qint64 temporaryPasswordSeconds = 3600;

private:
    Database &m_database;
    MailOutbox &m_outbox;
    SessionStore &m_sessions;
    SignInThrottle &m_throttle;
};
