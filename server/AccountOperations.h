#pragma once

#include "OperationReply.h"
#include "PasswordHashing.h"

#include <QString>

#include <functional>
#include <variant>

class Database;
class GroupAccess;
class MailOutbox;
class RequestFields;
class SessionStore;
class RequestLimiter;
class SignInThrottle;

// Sign-in, registration of a group, account recovery, the country list and the group's own
// record.
class AccountOperations
{
public:
    AccountOperations(Database &database, MailOutbox &outbox, SessionStore &sessions,
        SignInThrottle &throttle, RequestLimiter &limiter);

    // A sign-in in three steps, so the slow middle one can run on another thread: the checks
    // before the password (a reply when it ends there), the password check itself, which
    // touches no storage, and the outcome, inside the operation's transaction.
    struct SignIn
    {
        QString key; // the sign-in throttle's record (see SignInThrottle::key)
        QString password;
        qint64 userId = 0; // 0: no such user
        qint64 groupId = 0;
        QString hash;
        QString temporaryHash; // only while it may still be used
        bool active = false;
    };
    enum class Match { None, Password, Temporary };
    // Whether another user than `exceptUserId` signs in with `userName`: user names are unique
    // across every group, compared without regard to case.
    static bool userNameTaken(Database &database, const QString &userName, qint64 exceptUserId = 0);
    // Runs `write`, which stores a user name that userNameTaken() found free. On PostgreSQL
    // another request may be taking the same name at once: `write` then waits for it and,
    // once it has committed, ends the request with the refusal `taken`, nothing stored.
    static void storeUserName(const std::function<void()> &write, const QString &taken);
    // `client`: the caller's address, which the sign-in throttle counts failures by.
    std::variant<OperationReply, SignIn> beginLogin(const RequestFields &fields, const QString &client);
    static Match verify(const SignIn &attempt);
    OperationReply finishLogin(const SignIn &attempt, Match match);
    // All three at once.
    OperationReply login(const RequestFields &fields, const QString &client);
    // `client`: the caller's address, whose registrations and recoveries are limited.
    // Both hash passwords: see HashedWrite.
    HashedWrite createGroup(const RequestFields &fields, const QString &client);
    HashedWrite sendAccountInfo(const RequestFields &fields, const QString &client);
    OperationReply countries();
    OperationReply groupMaster(const RequestFields &fields, const GroupAccess &access);

    // The longest user name: a super user's is their e-mail address, which has at most 254
    // characters. A sign-in with a longer name matches nobody, and keeps nothing of it.
    static constexpr qsizetype maxUserNameLength = 254;
    static inline const QString userNameTooLong
        = QStringLiteral("A user name has at most %1 characters.").arg(maxUserNameLength);

    // How long a temporary password from account recovery works.
    static constexpr qint64 temporaryPasswordSeconds = 3600;
    // Within an hour: registrations and recoveries from one client address, and mails of each
    // kind to one address.
    static constexpr int registrationsPerClient = 10;
    static constexpr int registrationsPerAddress = 3;
    static constexpr int recoveriesPerClient = 20;
    static constexpr int recoveriesPerAddress = 5;
    static inline const QString tooManyFromClient
        = QStringLiteral("Too many requests from your address. Please try again in an hour.");
    // "%1": the e-mail address.
    static inline const QString tooManyToAddress
        = QStringLiteral("Too many mails have gone to %1 in the last hour. Please try again later.");

private:
    Database &m_database;
    MailOutbox &m_outbox;
    SessionStore &m_sessions;
    SignInThrottle &m_throttle;
    RequestLimiter &m_limiter;
};
