#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "Schema.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

// One connection to the server's storage: a SQLite file ("sqlite:PATH") or PostgreSQL
// ("postgresql://user[:password]@host[:port]/database[?schema=NAME]"). SQL runs only as
// prepared statements with bound values; a failing statement throws OperationError 500.
class Database
{
public:
    enum class Kind { Sqlite, Postgres };

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the connection and brings the schema to the current version (or an older one).
    bool open(const QString &url, QString *error, int schemaVersion = Schema::currentVersion);
    void close();

    Kind kind() const { return m_kind; }
    // A short description of where the data lives, without any password.
    QString description() const { return m_description; }
    // libpq's keywords and values for another connection to the same PostgreSQL database and
    // schema (SessionLookups); empty on SQLite.
    QList<std::pair<QByteArray, QByteArray>> postgresParameters() const { return m_postgresParameters; }

    // Prepares and runs a statement with its values bound in order.
    QSqlQuery run(const QString &sql, std::initializer_list<QVariant> values = {});
    QSqlQuery run(const QString &sql, const QVariantList &values);
    // The same for a statement run on nearly every request: prepared once per connection and
    // kept. `read` reads the result; the query is finished after it, so it holds no snapshot.
    void runKept(
        const QString &sql, const QVariantList &values, const std::function<void(QSqlQuery &)> &read);
    // Runs an INSERT ... RETURNING id and gives the new id, once the statement has run to its end.
    qint64 insert(const QString &sql, std::initializer_list<QVariant> values);
    qint64 insert(const QString &sql, const QVariantList &values);
    // Runs a statement whose failure must not fail the request (bookkeeping on a read, such as
    // a session's last use): logs it and returns false instead of throwing.
    bool tryRun(const QString &sql, std::initializer_list<QVariant> values = {});

    // SQLite: whether the file at the path is still the one opened. Deleted or replaced while the
    // server runs, the open file lives on unnamed and what is written there is lost, so from then
    // on every request is refused: each is checked once as it begins (not each statement, which
    // on the usual request, answered from its kept reply, cost a tenth of its time), and every
    // transaction as it begins and commits. Always true on PostgreSQL.
    bool fileInPlace();

    // Transactions nest: an inner one is a savepoint of the outer, undone alone by its rollback,
    // and only the outermost commit reaches the storage. A commit that fails is logged and rolled
    // back, and returns false.
    bool transaction();
    bool commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    // Bindable nulls of the types the schema uses.
    static QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
    static QVariant nullInteger() { return QVariant(QMetaType::fromType<qint64>()); }
    static QVariant nullReal() { return QVariant(QMetaType::fromType<double>()); }

private:
    bool configure(QString *error);
    // After a failed statement outside a transaction: when the connection itself is gone
    // (a database restart), opens it again and returns true so the statement can be retried.
    bool reconnectIfLost();
    // After a failed statement inside a transaction: ends it in the storage at once; the
    // transaction objects still unwinding then only count down.
    void abandonTransaction();
    // "", "RELEASE" or "ROLLBACK TO" the savepoint of the current depth.
    bool savepoint(const char *command);
    // Logs a failed statement, ends the transaction it was part of, and throws 500.
    [[noreturn]] void fail(const QSqlQuery &query, const QString &sql);
    QSqlQuery attempt(const QString &sql, const QVariantList &values, bool *ok);

    std::map<QString, std::unique_ptr<QSqlQuery>> m_kept;
    QList<std::pair<QByteArray, QByteArray>> m_postgresParameters;
    QString m_connectionName;
    QString m_description;
    QString m_schema;
    QString m_filePath;
    QByteArray m_fileNativePath; // m_filePath as the system names it, for the check of each request
    // The device and inode of the SQLite file when it was opened; 0 for no file.
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
    bool m_fileGoneLogged = false;
    Kind m_kind = Kind::Sqlite;
    int m_depth = 0;
    // An inner transaction could not be undone alone: the outer one may not commit.
    bool m_rollbackOnly = false;
    bool m_rolledBack = false;
    // While open() runs: a failed statement's reason is thrown with it instead of logged.
    bool m_opening = false;
};
