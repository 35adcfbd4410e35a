#pragma once

#include "ServerConfig.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class Database;
class HttpTransport;
class MailDelivery;
class Mailer;
class VelquorService;

// One running server: storage, mail, the operations and the HTTP transport. It runs on the
// thread that starts it, inside that thread's event loop, so a test can start it next to a
// client and talk to it over loopback; only its mail leaves from a thread of its own
// (MailDelivery), so that no request waits for the relay.
class VelquorServer : public QObject
{
    Q_OBJECT

public:
    explicit VelquorServer(ServerConfig config, QObject *parent = nullptr);
    ~VelquorServer() override;

    // Opens (and if needed creates or upgrades) the database and listens. Returns the bound
    // port, or 0 with the reason in *error.
    quint16 start(QString *error = nullptr);
    void stop();

    // A graceful stop in two steps. From any thread while the server runs: new connections
    // are refused at once. Then on the server's own thread: every request already received is
    // answered, idle connections are closed, and `drained` is called once no connection is
    // left.
    void refuseConnections();
    void drain(std::function<void()> drained);

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://ADDRESS:PORT": the client's base URL.
    QUrl baseUrl() const;
    // Where mail goes and where data lives, for the start-up banner.
    QString mailDescription() const;
    QString databaseDescription() const;

    // The start-up line for an address that cannot be listened on.
    static QString listenFailure(const ServerConfig &config, const QString &reason);

    const ServerConfig &config() const { return m_config; }
    // For tests and the demo seed: the operations without HTTP, and the storage.
    VelquorService *service() const { return m_service.get(); }
    Database *database() const { return m_database.get(); }
    // The thread that sends this instance's mail.
    MailDelivery *mailDelivery() const { return m_mail.get(); }

private:
    // Waits for the message being sent; the rest stays in the outbox table for the next start.
    void stopMailDelivery();

    ServerConfig m_config;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Mailer> m_mailer;
    std::unique_ptr<MailDelivery> m_mail;
    std::unique_ptr<VelquorService> m_service;
    HttpTransport *m_transport = nullptr;
    quint16 m_port = 0;
};
