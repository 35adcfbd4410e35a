#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <utility>

// A deployment on loopback, made of real programs: a throwaway PostgreSQL cluster, velquor-server
// processes on it, and nginx with the checked-in configuration in front, serving TLS with a
// certificate authority and server certificate made here with openssl.
class DeployCluster
{
public:
    struct Reply
    {
        int status = 0; // 0 when no HTTP status came back
        QByteArray body;
        QList<QByteArray> cookies;
        QString text() const { return QString::fromUtf8(body); }
    };

    DeployCluster();
    ~DeployCluster();

    // What this machine lacks to run a deployment (nginx, PostgreSQL, openssl), or empty.
    static QString missingTools();

    bool startPostgres(QString *error);
    // Kills PostgreSQL at once (no shutdown checkpoint) and, with startPostgres, brings it back.
    void killPostgres();
    QString postgresUrl() const;

    // Starts one more velquor-server on the cluster's database (the first one started seeds the
    // demo group) or, when given, on a database of its own that it seeds.
    bool startInstance(QString *error, const QString &ownDatabase = {});
    // SIGKILL: the instance gets no chance to finish what it was doing.
    void killInstance(int index);
    int instanceCount() const { return int(m_instances.size()); }
    quint16 instancePort(int index) const { return m_instances.at(index)->port; }
    QString instanceLog(int index) const;

    bool makeCertificates(QString *error);
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QSslConfiguration sslConfiguration() const;

    // (Re)starts nginx in front of the given instances (all when empty).
    bool startNginx(QString *error, const QList<int> &instances = {});
    void stopNginx();
    QUrl baseUrl() const;

    // One POST to an operation: through nginx over HTTPS, or straight to an instance over HTTP.
    Reply post(const QString &operation, const QList<std::pair<QString, QString>> &fields,
        const QByteArray &session = {}, int instance = -1);
    Reply get(const QString &path, int instance = -1);
    // Signs in through nginx; the session token, or empty.
    QByteArray signIn(const QString &userName, const QString &password, int instance = -1);

    // A statement on the cluster's database with the values bound in order; the rows' first columns.
    QList<QVariantList> query(const QString &sql, const QVariantList &values = {});

private:
    struct Instance
    {
        std::unique_ptr<QProcess> process;
        quint16 port = 0;
        QString log;
    };

    bool run(const QString &program, const QStringList &arguments, QString *error, bool asPostgres = false);
    Reply send(const QUrl &url, const QByteArray &method, const QByteArray &body, const QByteArray &session);

    QTemporaryDir m_dir;
    QString m_pgBin;
    quint16 m_pgPort = 0;
    quint16 m_nginxPort = 0;
    bool m_nginxRunning = false;
    std::vector<std::unique_ptr<Instance>> m_instances;
    QString m_dbConnection;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
