#pragma once

#include "HttpTransport.h"
#include "VelquorService.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

// Everything a server instance needs to run.
struct ServerConfig
{
    // "sqlite:PATH" or "postgresql://user@host:port/database[?schema=NAME]".
    QString databaseUrl;
    // Mail goes to this folder as .eml files unless smtpUrl is set.
    QString outboxDir;
    // "smtp://host:port" (or smtps://, with user:password@ when the relay wants them).
    QString smtpUrl;
    QString mailFrom = QStringLiteral("Velquor <velquor@localhost>");
    // What mail waiting in the outbox table is sealed under (see MailOutbox); the same for
    // every instance on one database. Empty: a key of this server object's own, which mail
    // left undelivered at its stop cannot be read with afterwards (tests; velquor-server
    // always reads one from its key file).
    QByteArray mailKey;
    QHostAddress address = QHostAddress::LocalHost;
    // 0 picks a free port.
    quint16 port = 0;
    VelquorService::Limits limits;
    HttpTransport::Options transport;
};
