#include "support/TlsHttpPeer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {
// Made for these tests alone (EC P-256, CN and subjectAltName 127.0.0.1, a century long).
const QByteArray certificatePem = "-----BEGIN CERTIFICATE-----\n"
                                  "MIIBkDCCATagAwIBAgIUBMk9uV3I8XrZ8YbDPknjE2sP5uMwCgYIKoZIzj0EAwIw\n"
                                  "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI3MDEwNTAyMDIwMFoYDzIxMjYxMjEy\n"
                                  "MDIwMjAwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                                  "PQMBBwNCAAQ9VY8oVnoLPMnJDrBEKtK9Nwgrqb99zV2ZvQcqtJHLmfuj01MXK/Y4\n"
                                  "gXI5HMui9TbfX4u/6eXZavtLTpmQpyQRo2QwYjAdBgNVHQ4EFgQUdCscgFFEAEgC\n"
                                  "6L84zFvoMsEe7DAwHwYDVR0jBBgwFoAUdCscgFFEAEgC6L84zFvoMsEe7DAwDwYD\n"
                                  "VR0RBAgwBocEfwAAATAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0gAMEUC\n"
                                  "IA5oTfMFp51IklA54+sUCVQ94GQm+lNThbD0CwY0Z0CLAiEAh4qyr8oy5KqqChYR\n"
                                  "MTEROi5/G/G9yuuuHcaxO9wllt0=\n"
                                  "-----END CERTIFICATE-----\n";
const QByteArray keyPem = "-----BEGIN PRIVATE KEY-----\n"
                          "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgb+24ecmoe33ytVdO\n"
                          "yhfJSTWBzafUQejTKNEKp/GmFUqhRANCAAQ9VY8oVnoLPMnJDrBEKtK9Nwgrqb99\n"
                          "zV2ZvQcqtJHLmfuj01MXK/Y4gXI5HMui9TbfX4u/6eXZavtLTpmQpyQR\n"
                          "-----END PRIVATE KEY-----\n";

// Whether `buffer` holds a whole request: its head and as much body as it announced.
bool wholeRequest(const QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    qsizetype length = 0;
    for (const QByteArray &line : buffer.left(headEnd).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            length = trimmed.mid(15).trimmed().toLongLong();
    }
    return buffer.size() >= headEnd + 4 + length;
}
} // namespace

TlsHttpPeer::TlsHttpPeer(QObject *parent) : QObject(parent), m_server(new QSslServer(this))
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificatePem, QSsl::Pem));
    configuration.setPrivateKey(QSslKey(keyPem, QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(configuration);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (auto *socket = static_cast<QSslSocket *>(m_server->nextPendingConnection())) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                if (!wholeRequest(*buffer))
                    return;
                ++m_requests;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\nContent-Length: "
                    + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        }
    });
}

bool TlsHttpPeer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString TlsHttpPeer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server->serverPort());
}

bool TlsHttpPeer::writeCertificate(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(certificatePem) > 0;
}

void TlsHttpPeer::setReply(const QByteArray &contentType, const QByteArray &body)
{
    m_contentType = contentType;
    m_body = body;
}
