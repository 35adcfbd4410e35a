#pragma once

#include "OperationReply.h"

#include <QString>

#include <variant>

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

    // A sign-in in three steps, so the slow middle one can run on another thread: the checks
    // before the password (a reply when it ends there), the password check itself, which
    // touches no storage, and the outcome, inside the operation's transaction.
    struct SignIn
    {
        QString key;
        QString password;
        qint64 userId = 0; // 0: no such user
        qint64 groupId = 0;
        QString hash;
        QString temporaryHash; // only while it may still be used
        bool active = false;
    };
    enum class Match { None, Password, Temporary };
    std::variant<OperationReply, SignIn> beginLogin(const RequestFields &fields);
    static Match verify(const SignIn &attempt);
    OperationReply finishLogin(const SignIn &attempt, Match match);
    // All three at once.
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
