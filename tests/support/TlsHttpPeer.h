#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSslServer;

// An https server on loopback that answers every request with one reply, under a self-signed
// certificate for 127.0.0.1 that no system trusts: a client trusts it only when its settings
// name the certificate's file (writeCertificate). One request per connection.
class TlsHttpPeer : public QObject
{
    Q_OBJECT

public:
    explicit TlsHttpPeer(QObject *parent = nullptr);

    // Listens on 127.0.0.1, port 0 (any free port).
    bool listen();
    // https://127.0.0.1:<port>
    QString baseUrl() const;
    // The certificate as a PEM file named `path`; returns whether it was written.
    static bool writeCertificate(const QString &path);

    // What every request is answered with: 200 and this body.
    void setReply(const QByteArray &contentType, const QByteArray &body);
    // Requests read to their end (a client that refused the certificate sends none).
    int requestCount() const { return m_requests; }

private:
    QSslServer *m_server;
    QByteArray m_contentType = "text/plain; charset=utf-8";
    QByteArray m_body = "ok";
    int m_requests = 0;
};
