#pragma once

#include "MailOutbox.h"
#include "OperationReply.h"
#include "PasswordHashing.h"
#include "ReplyCache.h"
#include "RequestLimiter.h"
#include "SessionStore.h"
#include "SignInThrottle.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Database;
class PasswordPool;
class SessionLookups;

// The operations behind one entry point: an operation name, its decoded form fields and
// the session token from the cookie go in; status, body, content type and cookies come out.
// No sockets here, so tests and other transports drive it directly.
class VelquorService
{
public:
    struct Limits
    {
        qint64 sessionIdleSeconds = 30 * 60;
        qint64 sessionAbsoluteSeconds = 12 * 60 * 60;
    };

    // `mailKey`: what the mail waiting in the outbox is sealed under (Crypto::sealKeyBytes bytes).
    // `mailQueued`: called once a request's change with mail has committed (MailDelivery::wake).
    VelquorService(
        Database &database, Limits limits, QByteArray mailKey, std::function<void()> mailQueued = {});
    ~VelquorService();

    // `client`: the address the request came from, for the limits on registration and recovery.
    OperationReply handle(const QString &operation, const QHash<QString, QString> &fields,
        const QByteArray &sessionToken, const QString &client = {});
    // The same, answering through `done`, always on this thread: a sign-in once its password
    // was checked on a worker, and on PostgreSQL a signed-in request once its session was looked
    // up (SessionLookups), both later from this thread's event loop, so that neither holds up
    // other requests.
    void handleLater(const QString &operation, const QHash<QString, QString> &fields,
        const QByteArray &sessionToken, const QString &client, std::function<void(OperationReply)> done);

    // Sign-ins whose password check may wait at once; more are told to try again.
    static constexpr int maxWaitingSignIns = 64;

    // Whether the database answers a trivial query now (for the front's health checks).
    bool databaseAnswers();

    static const QStringList &operationNames();
    static bool isOperation(const QString &name);
    // Whether the operation adds a record, and so answers a repeated submission key with its
    // first outcome (see SubmissionKeys).
    static bool addsRecord(const QString &name);

private:
    // Runs one step of an operation: its refusals and failures become replies. A step finds the
    // storage still in place first (Database::fileInPlace), or is refused.
    OperationReply guarded(const QString &operation, const std::function<OperationReply()> &work);
    // Hands the mail a request queued to its delivery, once the request has been answered.
    void deliverQueuedMail();
    // `session`: the asker, when already looked up; null: look it up now. `pending`: where a
    // write that hashes passwords leaves its second step for the caller (see HashedWrite); null:
    // both steps run here.
    OperationReply handleAs(const QString &operation, const QHash<QString, QString> &fields,
        const QByteArray &sessionToken, const QString &client, const std::optional<Session> *session,
        std::optional<HashedWrite> *pending = nullptr);
    OperationReply dispatch(const QString &operation, const QHash<QString, QString> &fields,
        const QByteArray &sessionToken, const QString &client, const std::optional<Session> *session,
        std::optional<HashedWrite> *pending, qint64 &userId);
    // handleAs answering through `done`, with the hashes of a write that hashes passwords made on
    // the password workers.
    void respond(const QString &operation, const QHash<QString, QString> &fields,
        const QByteArray &sessionToken, const QString &client, const std::optional<Session> *session,
        const std::function<void(OperationReply)> &done);

    Database &m_database;
    MailOutbox m_outbox;
    std::function<void()> m_mailQueued;
    SessionStore m_sessions;
    SignInThrottle m_throttle;
    RequestLimiter m_limiter;
    std::unique_ptr<PasswordPool> m_passwords;
    ReplyCache m_replies;
    // On PostgreSQL: sessions looked up without waiting (see SessionLookups). Last, so it goes
    // first, with the look-ups still waiting, while the rest is whole.
    std::unique_ptr<SessionLookups> m_lookups;
};
