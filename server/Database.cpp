#include "Database.h"

#include "OperationError.h"
#include "OtherUsers.h"
#include "Schema.h"
#include "SqliteProcessSettings.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <mutex>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

QAtomicInteger<int> connectionCounter;

// How long a PostgreSQL connection may take to open before it counts as failed.
constexpr int connectTimeoutSeconds = 5;

void logFailure(const QSqlQuery &query, const QString &sql)
{
    // The statement text is logged, never the bound values: they may be personal data.
    qWarning().noquote() << "velquor-server: SQL failed:" << query.lastError().text().simplified() << "in"
                         << sql.simplified();
}

// Qt's SQL module sets up its table of drivers on first use behind a plain flag, and with it a
// clean-up for when the application object goes. Connections first opened on several threads
// at once (instances starting together) can each see the flag unset and register that clean-up
// twice; at exit the two copies then register each other again without end, and the process
// spins after its work is done instead of ending. Setting the table up once, before any
// connection is added, leaves nothing for the threads to race on.
void setUpSqlDriversOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { QSqlDatabase::drivers(); });
}

} // namespace

Database::Database()
    : m_connectionName(QStringLiteral("velquor-%1").arg(connectionCounter.fetchAndAddOrdered(1)))
{ }

Database::~Database()
{
    close();
}

bool Database::open(const QString &url, QString *error, int schemaVersion)
{
    close();
    setUpSqlDriversOnce();
    if (url.startsWith(QLatin1String("sqlite:"))) {
        m_kind = Kind::Sqlite;
        const QString path = url.mid(7);
        if (path.isEmpty()) {
            *error = QStringLiteral("The SQLite URL names no file.");
            return false;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A new database is made here, before SQLite makes it as the umask says: it holds the
        // password hashes and every group's contacts. SQLite gives its -wal and -shm files the
        // permissions of the database file.
        if (path != QLatin1String(":memory:") && !QFileInfo::exists(path)) {
            QFile made(path);
            if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                OtherUsers::shutOut(made);
        }
        SqliteProcessSettings::apply();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        m_description = QStringLiteral("sqlite:") + QFileInfo(path).absoluteFilePath();
        if (path != QLatin1String(":memory:"))
            m_filePath = path;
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
        // Without it a database host that takes the connection and never answers (or drops the
        // packets) holds the start, and each reconnection, for as long as TCP keeps trying.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(connectTimeoutSeconds));
        m_postgresParameters = {{"host", parsed.host().toUtf8()},
            {"port", QByteArray::number(parsed.port(5432))}, {"dbname", parsed.path().mid(1).toUtf8()},
            {"user", parsed.userName().toUtf8()}, {"password", parsed.password().toUtf8()},
            {"connect_timeout", QByteArray::number(connectTimeoutSeconds)},
            // Which process a connection belongs to, in the database's own views.
            {"application_name", "velquor-server/" + QByteArray::number(QCoreApplication::applicationPid())}};
        if (!m_schema.isEmpty())
            m_postgresParameters.append({"options", "-c search_path=" + m_schema.toUtf8()});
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
    // SQLite opens a file it may not write read-only, without a word: the server would start
    // and fail every save.
    if (m_kind == Kind::Sqlite) {
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
            && sqlite3_db_readonly(*static_cast<sqlite3 *const *>(handle.constData()), "main") == 1) {
            *error = QStringLiteral("Cannot write to the database %1: the file is read-only to this user")
                         .arg(m_description);
            return false;
        }
    }
    struct stat opened;
    m_fileNativePath = QFile::encodeName(m_filePath);
    if (!m_filePath.isEmpty() && ::stat(m_fileNativePath.constData(), &opened) == 0) {
        m_fileDevice = opened.st_dev;
        m_fileInode = opened.st_ino;
    }
    // A failure here ends the start: its reason goes into the one line that says so, rather
    // than into a warning line of its own before it.
    m_opening = true;
    bool ready = configure(error);
    if (ready) {
        try {
            Schema::upgrade(*this, schemaVersion);
        } catch (const OperationError &failure) {
            *error = QStringLiteral("Cannot create or upgrade the schema of %1: %2")
                         .arg(m_description, failure.message());
            ready = false;
        }
    }
    m_opening = false;
    return ready;
}

bool Database::configure(QString *error)
{
    try {
        if (m_kind == Kind::Sqlite) {
            // WAL lets readers work during a write; FULL makes a commit durable before the
            // reply acknowledges it. A new file turns to WAL under a lock SQLite does not wait
            // for: another instance opening the same new file then is told it is locked.
            const QString wal = QStringLiteral("PRAGMA journal_mode=WAL");
            bool ok = false;
            for (int tries = 0; tries < 100; ++tries) {
                if (attempt(wal, {}, &ok).lastError().nativeErrorCode() != QLatin1String("5"))
                    break;
                QThread::msleep(50);
            }
            run(wal);
            run(QStringLiteral("PRAGMA synchronous=FULL"));
            run(QStringLiteral("PRAGMA foreign_keys=ON"));
        } else {
            run(QStringLiteral("SET client_min_messages TO warning"));
        }
        if (m_kind == Kind::Postgres && !m_schema.isEmpty()) {
            // The name was checked against a strict identifier pattern above.
            const QString create = QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(m_schema);
            // Instances making it at the same moment collide; the one refused finds it made.
            bool made = false;
            attempt(create, {}, &made);
            if (!made)
                run(create);
            run(QStringLiteral("SET search_path TO %1").arg(m_schema));
        }
    } catch (const OperationError &failure) {
        *error = QStringLiteral("Cannot configure the database %1: %2").arg(m_description, failure.message());
        return false;
    }
    return true;
}

void Database::close()
{
    m_kept.clear();
    m_postgresParameters.clear();
    m_filePath.clear();
    m_fileNativePath.clear();
    m_fileDevice = m_fileInode = 0;
    m_fileGoneLogged = false;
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

QSqlQuery Database::attempt(const QString &sql, const QVariantList &values, bool *ok)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // A statement without values runs directly: PostgreSQL cannot prepare schema changes.
    if (values.isEmpty()) {
        *ok = query.exec(sql);
        return query;
    }
    if (!query.prepare(sql)) {
        *ok = false;
        return query;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    *ok = query.exec();
    return query;
}

bool Database::fileInPlace()
{
    if (m_fileInode == 0)
        return true;
    struct stat now;
    if (::stat(m_fileNativePath.constData(), &now) == 0 && quint64(now.st_dev) == m_fileDevice
        && quint64(now.st_ino) == m_fileInode)
        return true;
    if (!std::exchange(m_fileGoneLogged, true))
        qWarning().noquote() << "velquor-server: the database file"
                             << QFileInfo(m_filePath).absoluteFilePath()
                             << "was deleted or replaced while the server ran; every request fails until the "
                                "server is restarted";
    return false;
}

bool Database::tryRun(const QString &sql, std::initializer_list<QVariant> values)
{
    bool ok = false;
    const QSqlQuery query = attempt(sql, QVariantList(values), &ok);
    if (!ok)
        logFailure(query, sql);
    return ok;
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    bool ok = false;
    QSqlQuery query = attempt(sql, values, &ok);
    if (!ok && reconnectIfLost())
        query = attempt(sql, values, &ok);
    if (!ok)
        fail(query, sql);
    return query;
}

void Database::runKept(
    const QString &sql, const QVariantList &values, const std::function<void(QSqlQuery &)> &read)
{
    auto kept = m_kept.find(sql);
    if (kept == m_kept.end()) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        query->setForwardOnly(true);
        if (query->prepare(sql))
            kept = m_kept.emplace(sql, std::move(query)).first;
    }
    if (kept != m_kept.end()) {
        QSqlQuery &query = *kept->second;
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values.at(i));
        if (query.exec()) {
            read(query);
            query.finish();
            return;
        }
        m_kept.erase(kept);
    }
    // Prepared anew, with the reconnection and the reporting of every statement.
    QSqlQuery query = run(sql, values);
    read(query);
}

bool Database::reconnectIfLost()
{
    if (m_kind != Kind::Postgres || m_depth > 0)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    {
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT 1")))
            return false;
    }
    qWarning().noquote() << "velquor-server: lost the connection to" << m_description << "- reconnecting";
    m_kept.clear();
    db.close();
    QString error;
    if (!db.open() || !configure(&error)) {
        qWarning().noquote() << "velquor-server: reconnecting failed:" << db.lastError().text() << error;
        return false;
    }
    return true;
}

qint64 Database::insert(const QString &sql, std::initializer_list<QVariant> values)
{
    return insert(sql, QVariantList(values));
}

qint64 Database::insert(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    if (!query.next())
        fail(query, sql);
    const qint64 id = query.value(0).toLongLong();
    // Stepped to its end, so nothing of the statement is left to fail unseen when it is reset.
    while (query.next()) { }
    if (query.lastError().isValid())
        fail(query, sql);
    return id;
}

void Database::fail(const QSqlQuery &query, const QString &sql)
{
    if (m_opening) {
        abandonTransaction();
        throw OperationError::internal(
            QStringLiteral("%1 in %2").arg(query.lastError().text().simplified(), sql.simplified()));
    }
    logFailure(query, sql);
    // PostgreSQL's unique_violation; SQLite's SQLITE_CONSTRAINT_UNIQUE, which its one writer at
    // a time only meets when a check before the write was left out.
    const QString code = query.lastError().nativeErrorCode();
    const bool duplicate
        = code == (m_kind == Kind::Postgres ? QLatin1String("23505") : QLatin1String("2067"));
    abandonTransaction();
    const QString message = QStringLiteral("The server could not complete the request.");
    throw duplicate ? OperationError::duplicate(message) : OperationError::internal(message);
}

void Database::abandonTransaction()
{
    // Rolled back at once, before the failed statement is freed: PostgreSQL refuses every
    // command, freeing included, in a transaction that had an error.
    if (m_depth == 0 || m_rolledBack)
        return;
    QSqlDatabase::database(m_connectionName, false).rollback();
    m_rolledBack = true;
    m_rollbackOnly = true;
}

bool Database::savepoint(const char *command)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    const QString sql = QLatin1String(command) + QStringLiteral(" SAVEPOINT level_%1").arg(m_depth);
    if (query.exec(sql))
        return true;
    logFailure(query, sql);
    return false;
}

bool Database::transaction()
{
    if (m_depth > 0) {
        // An inner transaction is a savepoint: it can be undone alone, and commits with the outer one.
        if (!m_rolledBack && !savepoint(""))
            return false;
        ++m_depth;
        return true;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // SQLite: take the write lock at once (waiting up to the busy timeout). A transaction that
    // reads first and writes later cannot wait for another writer: it fails at its first write.
    const auto begin = [&] {
        if (m_kind == Kind::Postgres)
            return db.transaction();
        QSqlQuery query(db);
        return query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    };
    if (!fileInPlace())
        return false;
    if (!begin() && !(reconnectIfLost() && begin())) {
        // At start the reason goes into the line that ends it (a read-only file, for one).
        if (m_opening)
            throw OperationError::internal(db.lastError().text().simplified());
        qWarning().noquote() << "velquor-server: cannot begin a transaction:" << db.lastError().text();
        return false;
    }
    m_depth = 1;
    m_rollbackOnly = false;
    m_rolledBack = false;
    return true;
}

bool Database::commit()
{
    if (m_depth > 1) {
        --m_depth;
        return m_rolledBack || savepoint("RELEASE");
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (m_rollbackOnly) {
        qWarning().noquote() << "velquor-server: commit refused: a part of the transaction failed";
        rollback();
        return false;
    }
    if (!fileInPlace()) {
        rollback();
        return false;
    }
    m_depth = 0;
    if (!db.commit()) {
        qWarning().noquote() << "velquor-server: commit failed:" << db.lastError().text().simplified();
        db.rollback();
        return false;
    }
    return true;
}

void Database::rollback()
{
    if (m_depth > 1) {
        --m_depth;
        if (!m_rolledBack && !(savepoint("ROLLBACK TO") && savepoint("RELEASE")))
            m_rollbackOnly = true;
        return;
    }
    m_depth = 0;
    m_rollbackOnly = false;
    if (!std::exchange(m_rolledBack, false))
        QSqlDatabase::database(m_connectionName, false).rollback();
}
