#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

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

    // Opens the connection and brings the schema to the current version.
    bool open(const QString &url, QString *error);
    void close();

    Kind kind() const { return m_kind; }
    // A short description of where the data lives, without any password.
    QString description() const { return m_description; }

    // Prepares and runs a statement with its values bound in order.
    QSqlQuery run(const QString &sql, std::initializer_list<QVariant> values = {});
    QSqlQuery run(const QString &sql, const QVariantList &values);
    // Runs an INSERT ... RETURNING id and gives the new id.
    qint64 insert(const QString &sql, std::initializer_list<QVariant> values);

    bool transaction();
    bool commit();
    void rollback();

    // Bindable nulls of the types the schema uses.
    static QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
    static QVariant nullInteger() { return QVariant(QMetaType::fromType<qint64>()); }
    static QVariant nullReal() { return QVariant(QMetaType::fromType<double>()); }

private:
    bool configure(QString *error);

    QString m_connectionName;
    QString m_description;
    QString m_schema;
    Kind m_kind = Kind::Sqlite;
};
