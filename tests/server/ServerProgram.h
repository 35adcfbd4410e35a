#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The real server program (VELQUOR_SERVER_BINARY), for tests that end it as a crash or a stop
// would: on a SQLite file, or on a schema of its own on PostgreSQL when
// VELQUOR_TEST_BACKEND=postgres, with one group, its admin and a session made straight in storage.
class ServerProgram
{
public:
    ~ServerProgram();

    enum class Outcome { Ready, Skipped, Failed };
    // Makes the storage; `name` tells this test's PostgreSQL schema from another's.
    Outcome prepare(const QString &name, QString *why);
    // Starts the program with these arguments after the storage ones; true once it listens.
    bool start(const QStringList &arguments = {});
    void kill();
    // Drops the PostgreSQL schema.
    void dropStorage();
    // Drops a PostgreSQL schema made for a test at `url` (nothing when `schema` is empty).
    static void dropSchema(const QString &url, const QString &schema);

    bool postgres() const;
    const QString &url() const { return m_url; }
    const QByteArray &token() const { return m_token; }
    qint64 group() const { return m_group; }
    QUrl base() const { return m_base; }
    QProcess *process() const { return m_process.get(); }
    // What the program printed so far.
    QByteArray output();
    // A company named `name` saved in the group by its admin: the answer is "Saved sucessfully".
    QNetworkReply *saveCompany(QNetworkAccessManager &network, const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_url;
    QString m_schema;
    QByteArray m_token;
    qint64 m_group = 0;
    std::unique_ptr<QProcess> m_process;
    QUrl m_base;
    QByteArray m_output;
};

#define VELQUOR_PREPARE(program, name)                                                                       \
    do {                                                                                                     \
        QString why_;                                                                                        \
        const auto outcome_ = (program).prepare(name, &why_);                                                \
        if (outcome_ == ServerProgram::Outcome::Skipped)                                                     \
            QSKIP(qPrintable(why_));                                                                         \
        QVERIFY2(outcome_ == ServerProgram::Outcome::Ready, qPrintable(why_));                               \
    } while (false)
