#pragma once

#include "OperationReply.h"
#include "ReplyCache.h"
#include "SessionStore.h"
#include "SignInThrottle.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class Database;
class Mailer;
class RequestFields;

// The 24 operations behind one entry point: an operation name, its decoded form fields and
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

    VelquorService(Database &database, Mailer &mailer, Limits limits);

    OperationReply handle(
        const QString &operation, const QHash<QString, QString> &fields, const QByteArray &sessionToken);

    // Whether the database answers a trivial query now (for the front's health checks).
    bool databaseAnswers();

    static const QStringList &operationNames();
    static bool isOperation(const QString &name);

private:
    OperationReply dispatch(const QString &operation, const QHash<QString, QString> &fields,
        const QByteArray &sessionToken, qint64 &userId);
    OperationReply perform(
        const QString &operation, const RequestFields &fields, const std::optional<Session> &session);

    Database &m_database;
    Mailer &m_mailer;
    SessionStore m_sessions;
    SignInThrottle m_throttle;
    ReplyCache m_replies;
};
