#include "Schema.h"

#include "Database.h"
#include "OperationError.h"
#include "Transaction.h"

#include <QDebug>
#include <QStringList>

namespace {

// Date-times are stored as "yyyy-MM-dd HH:mm:ss" text (the group's wall-clock time, which
// sorts as it reads); truth values as 0/1; instants of the server's own bookkeeping (sessions,
// sign-in failures, temporary passwords) as seconds since the epoch.
QStringList versionOne()
{
    const QString audit = QStringLiteral("created_by INTEGER NOT NULL DEFAULT 0, created_on TEXT, "
                                         "modified_by INTEGER NOT NULL DEFAULT 0, modified_on TEXT");
    return {
        QStringLiteral("CREATE TABLE company_groups (id %PK%, group_name TEXT NOT NULL, company TEXT, "
                       "contact_no TEXT, group_owner TEXT, primary_email TEXT, website TEXT, "
                       "is_active INTEGER NOT NULL DEFAULT 1, %1)")
            .arg(audit),
        QStringLiteral(
            "CREATE TABLE users (id %PK%, group_id INTEGER NOT NULL REFERENCES company_groups(id), "
            "name TEXT NOT NULL, user_name TEXT NOT NULL, user_name_key TEXT NOT NULL UNIQUE, "
            "password_hash TEXT NOT NULL, temp_password_hash TEXT, temp_password_expires BIGINT, "
            "email TEXT, role TEXT NOT NULL, phone_no TEXT, "
            "reporting_manager_id INTEGER REFERENCES users(id), "
            "is_active INTEGER NOT NULL DEFAULT 1, %1)")
            .arg(audit),
        QStringLiteral("CREATE INDEX users_group ON users(group_id)"),
        QStringLiteral("CREATE INDEX users_email ON users(email)"),
        QStringLiteral(
            "CREATE TABLE companies (id %PK%, group_id INTEGER NOT NULL REFERENCES company_groups(id), "
            "company_name TEXT NOT NULL, address TEXT, website TEXT, registration_no TEXT, country TEXT, "
            "primary_email TEXT, primary_phone TEXT, category TEXT, "
            "is_active INTEGER NOT NULL DEFAULT 1, %1)")
            .arg(audit),
        QStringLiteral("CREATE INDEX companies_group ON companies(group_id)"),
        QStringLiteral(
            "CREATE TABLE employees (id %PK%, group_id INTEGER NOT NULL REFERENCES company_groups(id), "
            "company_id INTEGER NOT NULL REFERENCES companies(id), name TEXT NOT NULL, email TEXT, "
            "phone_no TEXT, position TEXT, is_dnd_active INTEGER NOT NULL DEFAULT 0, "
            "is_active INTEGER NOT NULL DEFAULT 1, %1)")
            .arg(audit),
        QStringLiteral("CREATE INDEX employees_group ON employees(group_id)"),
        QStringLiteral(
            "CREATE TABLE products (id %PK%, group_id INTEGER NOT NULL REFERENCES company_groups(id), "
            "product_name TEXT NOT NULL, description TEXT, comments TEXT, "
            "is_open_for_sale INTEGER NOT NULL DEFAULT 1, price_per_unit %REAL%, "
            "is_active INTEGER NOT NULL DEFAULT 1, %1)")
            .arg(audit),
        QStringLiteral("CREATE INDEX products_group ON products(group_id)"),
        QStringLiteral(
            "CREATE TABLE callbacks (id %PK%, group_id INTEGER NOT NULL REFERENCES company_groups(id), "
            "employee_id INTEGER NOT NULL REFERENCES employees(id), "
            "product_id INTEGER REFERENCES products(id), callback_date TEXT NOT NULL, "
            "potential INTEGER NOT NULL DEFAULT 0, action TEXT, details TEXT, comments TEXT, "
            "assigned_to INTEGER REFERENCES users(id), assigned_on TEXT, "
            "caller_id INTEGER REFERENCES users(id), status TEXT, "
            "is_active INTEGER NOT NULL DEFAULT 1, %1)")
            .arg(audit),
        QStringLiteral("CREATE INDEX callbacks_assignee ON callbacks(group_id, assigned_to, callback_date)"),
        QStringLiteral("CREATE INDEX callbacks_employee ON callbacks(employee_id)"),
        QStringLiteral("CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, "
                       "user_id INTEGER NOT NULL REFERENCES users(id), created_at BIGINT NOT NULL, "
                       "last_seen_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX sessions_user ON sessions(user_id)"),
        QStringLiteral(
            "CREATE TABLE sign_in_failures (id %PK%, account_key TEXT NOT NULL, failed_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX sign_in_failures_account ON sign_in_failures(account_key, failed_at)"),
    };
}

// Mail stored with the change it belongs to, sent after the commit (see MailOutbox), and
// failed sign-ins kept per name rather than per attempt (see SignInThrottle).
QStringList versionTwo()
{
    return {
        QStringLiteral("CREATE TABLE mail_outbox (id %PK%, recipient TEXT NOT NULL, subject TEXT NOT NULL, "
                       "body TEXT NOT NULL, queued_at BIGINT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, "
                       "next_attempt_at BIGINT NOT NULL, claimed_until BIGINT NOT NULL DEFAULT 0, "
                       "last_error TEXT)"),
        QStringLiteral("CREATE INDEX mail_outbox_due ON mail_outbox(next_attempt_at)"),
        // One row per account name and window instead of one per failure.
        QStringLiteral("DROP TABLE sign_in_failures"),
        QStringLiteral(
            "CREATE TABLE sign_in_failures (account_key TEXT PRIMARY KEY, window_start BIGINT NOT NULL, "
            "failures INTEGER NOT NULL, last_failed_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX sign_in_failures_last ON sign_in_failures(last_failed_at)"),
        // Registrations and recoveries per client address and per recipient (see RequestLimiter).
        QStringLiteral(
            "CREATE TABLE request_limits (kind TEXT NOT NULL, subject TEXT NOT NULL, "
            "window_start BIGINT NOT NULL, requests INTEGER NOT NULL, PRIMARY KEY (kind, subject))"),
        QStringLiteral("CREATE INDEX request_limits_window ON request_limits(window_start)"),
    };
}

// Every table of a group's data names its group, so the tables can be spread over several
// databases by group_id without rewriting a query: sessions learn theirs here.
QStringList versionThree()
{
    return {
        QStringLiteral("ALTER TABLE sessions ADD COLUMN group_id INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral(
            "UPDATE sessions SET group_id = (SELECT u.group_id FROM users u WHERE u.id = sessions.user_id)"),
        QStringLiteral("CREATE INDEX sessions_group_user ON sessions(group_id, user_id)"),
    };
}

// Mail waiting to leave belongs to the group whose change it reports, and lives beside that
// change's rows when the tables are spread by group.
QStringList versionFive()
{
    return {
        QStringLiteral("ALTER TABLE mail_outbox ADD COLUMN group_id INTEGER NOT NULL DEFAULT 0"),
    };
}

// The first outcome of each add under the key its sender gave it (see SubmissionKeys). The
// primary key is what keeps two repeats on two instances from both storing.
QStringList versionSix()
{
    return {
        QStringLiteral(
            "CREATE TABLE submission_keys (group_id BIGINT NOT NULL, submission_key TEXT NOT NULL, "
            "created_at BIGINT NOT NULL, status INTEGER NOT NULL, content_type TEXT, body TEXT, "
            "PRIMARY KEY (group_id, submission_key))"),
        QStringLiteral("CREATE INDEX submission_keys_age ON submission_keys(group_id, created_at)"),
    };
}

// A data version per group, raised by every write to the group's data in the write's own
// transaction: a trigger on each table, so no write path can forget it, and every server
// instance on the database sees the new version the moment the write commits. The reply
// caches compare it before serving.
QStringList versionFour(const Database &database)
{
    // Each table and the column naming the group its rows belong to.
    const QList<std::pair<QString, QString>> tables{{QStringLiteral("company_groups"), QStringLiteral("id")},
        {QStringLiteral("users"), QStringLiteral("group_id")},
        {QStringLiteral("companies"), QStringLiteral("group_id")},
        {QStringLiteral("employees"), QStringLiteral("group_id")},
        {QStringLiteral("products"), QStringLiteral("group_id")},
        {QStringLiteral("callbacks"), QStringLiteral("group_id")}};
    QStringList steps{QStringLiteral("CREATE TABLE group_versions (group_id BIGINT NOT NULL PRIMARY KEY, "
                                     "version BIGINT NOT NULL DEFAULT 0)")};
    if (database.kind() == Database::Kind::Postgres) {
        steps << QStringLiteral(
            "CREATE FUNCTION velquor_bump_group_version() RETURNS trigger LANGUAGE plpgsql AS $$ "
            "DECLARE changed jsonb; "
            "BEGIN "
            "IF TG_OP = 'DELETE' THEN changed := to_jsonb(OLD); ELSE changed := to_jsonb(NEW); END IF; "
            "INSERT INTO group_versions (group_id, version) VALUES ((changed->>TG_ARGV[0])::bigint, 1) "
            "ON CONFLICT (group_id) DO UPDATE SET version = group_versions.version + 1; "
            "IF TG_OP = 'UPDATE' AND (to_jsonb(OLD)->>TG_ARGV[0]) <> (changed->>TG_ARGV[0]) THEN "
            "UPDATE group_versions SET version = version + 1 "
            "WHERE group_id = (to_jsonb(OLD)->>TG_ARGV[0])::bigint; "
            "END IF; "
            "RETURN NULL; "
            "END $$");
        for (const auto &[table, column] : tables)
            steps << QStringLiteral("CREATE TRIGGER %1_version AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                    "FOR EACH ROW EXECUTE FUNCTION velquor_bump_group_version('%2')")
                         .arg(table, column);
        return steps;
    }
    for (const auto &entry : tables) {
        // Named copies: clang 14 lets no lambda capture a structured binding.
        const QString &table = entry.first;
        const QString &column = entry.second;
        const auto bump = [&](const char *event, const QString &rows) {
            return QStringLiteral("CREATE TRIGGER %1_version_%2 AFTER %3 ON %1 BEGIN "
                                  "INSERT OR IGNORE INTO group_versions (group_id, version) VALUES (%4, 0); "
                                  "UPDATE group_versions SET version = version + 1 WHERE group_id IN (%5); "
                                  "END")
                .arg(table, QString::fromLatin1(event).toLower(), QLatin1String(event),
                    rows.section(u',', 0, 0), rows);
        };
        steps << bump("INSERT", QStringLiteral("NEW.%1").arg(column))
              << bump("UPDATE", QStringLiteral("NEW.%1, OLD.%1").arg(column))
              << bump("DELETE", QStringLiteral("OLD.%1").arg(column));
    }
    return steps;
}

// The first key of the advisory lock that upgrades take: "Velq".
constexpr int upgradeLockKey = 0x56656c71;

QString dialect(const Database &database, QString sql)
{
    const bool pg = database.kind() == Database::Kind::Postgres;
    sql.replace(QLatin1String("%PK%"),
        pg ? QLatin1String("SERIAL PRIMARY KEY") : QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT"));
    sql.replace(QLatin1String("%REAL%"), pg ? QLatin1String("DOUBLE PRECISION") : QLatin1String("REAL"));
    return sql;
}

} // namespace

int Schema::version(Database &database)
{
    database.run(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
    QSqlQuery query = database.run(QStringLiteral("SELECT MAX(version) FROM schema_version"));
    return query.next() ? query.value(0).toInt() : 0;
}

void Schema::upgrade(Database &database, int target)
{
    // The usual start, on a database already at the version, takes no lock. Read without
    // creating anything: a new database has no schema_version yet, and instances making it at
    // the same moment would collide on it.
    try {
        QSqlQuery stored = database.run(QStringLiteral("SELECT MAX(version) FROM schema_version"));
        if (stored.next() && stored.value(0).toInt() == target)
            return;
    } catch (const OperationError &) {
        // No such table yet: made below.
    }
    const QList<QStringList> steps{
        versionOne(), versionTwo(), versionThree(), versionFour(database), versionFive(), versionSix()};
    for (;;) {
        // Each step reads the version inside its own transaction, behind a lock: instances
        // started together on a new database would otherwise each see it empty, and all but
        // the first fail on the tables it had just made. SQLite's BEGIN IMMEDIATE is that lock;
        // on PostgreSQL it is one per schema, released with the transaction.
        Transaction transaction(database);
        if (database.kind() == Database::Kind::Postgres)
            database.run(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(current_schema()))")
                             .arg(upgradeLockKey));
        const int from = version(database);
        if (from > currentVersion) {
            throw OperationError::internal(QStringLiteral(
                "it is at version %1, newer than this server's %2: run the newer server on it, "
                "or restore a backup taken for this one")
                                               .arg(from)
                                               .arg(currentVersion));
        }
        if (from >= target) {
            transaction.commit();
            return;
        }
        for (const QString &statement : steps.at(from))
            database.run(dialect(database, statement));
        // One row: the version the schema is at now.
        database.run(QStringLiteral("DELETE FROM schema_version"));
        database.run(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {from + 1});
        transaction.commit();
    }
}
