/*
 * Builds up a benchmark database step by step, where each insert hands its new id to the inserts
 * that refer to it. The group comes first, then its user, company, employee and product, then the
 * callbacks that tie them together. The session comes last, because it is copied from the user's
 * row.
 */
#pragma once

// The data the server benchmarks read: one group whose one user has 200 open callbacks, and
// a live session for that user.
#include "Crypto.h"
#include "Database.h"
#include "ServerConfig.h"

#include "toolkit/core/Clock.h"

#include <QSqlQuery>

// The id of the row an INSERT ... RETURNING id made.
inline qint64 insertedId(Database &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = db.run(sql + QStringLiteral(" RETURNING id"), values);
    // The result stands before its first row until next() is called; with no row, value(0) is
    // invalid and the id becomes 0.
    q.next();
    return q.value(0).toLongLong();
}

// A server on a SQLite file named `name` in `dir`.
inline ServerConfig benchConfig(const QString &dir, const QString &name)
{
    ServerConfig config;
    config.databaseUrl = QStringLiteral("sqlite:") + dir + QStringLiteral("/") + name;
    config.outboxDir = dir + QStringLiteral("/outbox");
    return config;
}

// A live session of a user, for requests made as them.
inline QByteArray liveSession(Database &db, qint64 userId)
{
    const QByteArray token = Crypto::newSessionToken();
    const qint64 now = Clock::now().toSecsSinceEpoch();
    // Only the token's hash is stored, so the returned token is the sole usable copy. The group is
    // taken from the user's row; an unknown userId inserts nothing, though a token is still
    // returned.
    db.run("INSERT INTO sessions (token_hash, user_id, group_id, created_at, last_seen_at) "
           "SELECT ?, id, group_id, ?, ? FROM users WHERE id = ?",
        {QString::fromLatin1(Crypto::tokenHash(token)), now, now, userId});
    return token;
}

struct Fixture
{
    QByteArray token;
    qint64 userId = 0;
};

inline Fixture seed(Database &db)
{
    auto id = [&](const QString &sql, const QVariantList &values) { return insertedId(db, sql, values); };
    const qint64 group = id("INSERT INTO company_groups (group_name) VALUES ('Bench')", {});
    Fixture f;
    f.userId = id("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role) VALUES "
                  "(?, 'Bench User', 'bench', 'bench', 'x', 'TEAM MEMBER')",
        {group});
    const qint64 company = id("INSERT INTO companies (group_id, company_name) VALUES (?, 'Acme')", {group});
    const qint64 employee
        = id("INSERT INTO employees (group_id, company_id, name) VALUES (?, ?, 'Ann')", {group, company});
    const qint64 product = id("INSERT INTO products (group_id, product_name) VALUES (?, 'Widget')", {group});
    // One transaction around the loop spares a commit per row.
    db.transaction();
    for (int i = 0; i < 200; ++i) {
        db.run(
            "INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, details, assigned_to, "
            "assigned_on, created_by, created_on, modified_by, modified_on) VALUES (?, ?, ?, ?, "
            "'Follow up on the quote sent last week.', ?, '2024-03-01 08:00:00', ?, '2024-03-01 08:00:00', "
            "?, "
            "'2024-03-01 08:00:00')",
            {group, employee, product,
                QStringLiteral("2024-03-%1 %2:%3:00")
                    .arg(1 + i % 28, 2, 10, QChar('0'))
                    .arg(8 + i % 10, 2, 10, QChar('0'))
                    .arg(i % 60, 2, 10, QChar('0')),
                f.userId, f.userId, f.userId});
    }
    db.commit();
    f.token = liveSession(db, f.userId);
    return f;
}
