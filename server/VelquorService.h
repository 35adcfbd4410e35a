#pragma once

#include "MailOutbox.h"
#include "OperationReply.h"
#include "SessionStore.h"
#include "SignInThrottle.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class Database;
class Mailer;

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

    // Sends the mail that is due (after a commit, and on the server's retry timer).
    int deliverMail() { return m_outbox.deliverDue(); }

    // Whether the database answers a trivial query now (for the front's health checks).
    bool databaseAnswers();

    static const QStringList &operationNames();
    static bool isOperation(const QString &name);

private:
    OperationReply dispatch(const QString &operation, const QHash<QString, QString> &fields,
        const QByteArray &sessionToken, qint64 &userId);

    Database &m_database;
    MailOutbox m_outbox;
    SessionStore m_sessions;
    SignInThrottle m_throttle;
};
