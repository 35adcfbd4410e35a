#include "Database.h"

#include "OperationError.h"
#include "Schema.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace {

QAtomicInteger<int> connectionCounter;

[[noreturn]] void fail(const QSqlQuery &query, const QString &sql)
{
    // The statement text is logged, never the bound values: they may be personal data.
    qWarning().noquote() << "velquor-server: SQL failed:" << query.lastError().text() << "in"
                         << sql.simplified();
    throw OperationError::internal(QStringLiteral("The server could not complete the request."));
}

} // namespace

Database::Database()
    : m_connectionName(QStringLiteral("velquor-%1").arg(connectionCounter.fetchAndAddOrdered(1)))
{ }

Database::~Database()
{
    close();
}

bool Database::open(const QString &url, QString *error)
{
    close();
    if (url.startsWith(QLatin1String("sqlite:"))) {
        m_kind = Kind::Sqlite;
        const QString path = url.mid(7);
        if (path.isEmpty()) {
            *error = QStringLiteral("The SQLite URL names no file.");
            return false;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        m_description = QStringLiteral("sqlite:") + QFileInfo(path).absoluteFilePath();
    } else if (url.startsWith(QLatin1String("postgresql://"))
        || url.startsWith(QLatin1String("postgres://"))) {
        m_kind = Kind::Postgres;
        const QUrl parsed(url);
        if (!parsed.isValid() || parsed.host().isEmpty() || parsed.path().size() < 2) {
            *error = QStringLiteral("The PostgreSQL URL needs a host and a database name.");
            return false;
        }
        m_schema = QUrlQuery(parsed).queryItemValue(QStringLiteral("schema"));
        static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
        if (!m_schema.isEmpty() && !identifier.match(m_schema).hasMatch()) {
            *error = QStringLiteral("The schema name may hold only small letters, digits and underscores.");
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(parsed.host());
        db.setPort(parsed.port(5432));
        db.setDatabaseName(parsed.path().mid(1));
        db.setUserName(parsed.userName());
        db.setPassword(parsed.password());
        m_description
            = QStringLiteral("postgresql://%1@%2:%3%4%5")
                  .arg(parsed.userName(), parsed.host())
                  .arg(parsed.port(5432))
                  .arg(parsed.path(), m_schema.isEmpty() ? QString() : QStringLiteral(" schema ") + m_schema);
    } else {
        *error = QStringLiteral("The database URL must start with sqlite: or postgresql://.");
        return false;
    }

    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.open()) {
        *error = QStringLiteral("Cannot open the database %1: %2").arg(m_description, db.lastError().text());
        return false;
    }
    if (!configure(error))
        return false;
    try {
        Schema::upgrade(*this);
    } catch (const OperationError &) {
        *error = QStringLiteral("Cannot create or upgrade the schema of %1.").arg(m_description);
        return false;
    }
    return true;
}

bool Database::configure(QString *error)
{
    try {
        if (m_kind == Kind::Sqlite) {
            // WAL lets readers work during a write; FULL makes a commit durable before the
            // reply acknowledges it.
            run(QStringLiteral("PRAGMA journal_mode=WAL"));
            run(QStringLiteral("PRAGMA synchronous=FULL"));
            run(QStringLiteral("PRAGMA foreign_keys=ON"));
        } else if (!m_schema.isEmpty()) {
            // The name was checked against a strict identifier pattern above.
            run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(m_schema));
            run(QStringLiteral("SET search_path TO %1").arg(m_schema));
        }
    } catch (const OperationError &) {
        *error = QStringLiteral("Cannot configure the database %1.").arg(m_description);
        return false;
    }
    return true;
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery Database::run(const QString &sql, std::initializer_list<QVariant> values)
{
    return run(sql, QVariantList(values));
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query, sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(query, sql);
    return query;
}

qint64 Database::insert(const QString &sql, std::initializer_list<QVariant> values)
{
    QSqlQuery query = run(sql, values);
    if (!query.next())
        fail(query, sql);
    return query.value(0).toLongLong();
}

bool Database::transaction()
{
    return QSqlDatabase::database(m_connectionName, false).transaction();
}

bool Database::commit()
{
    return QSqlDatabase::database(m_connectionName, false).commit();
}

void Database::rollback()
{
    QSqlDatabase::database(m_connectionName, false).rollback();
}
