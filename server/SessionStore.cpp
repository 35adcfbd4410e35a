#include "SessionStore.h"

#include "Crypto.h"
#include "Database.h"

#include "toolkit/core/Clock.h"

namespace {

// A session's last use is written at most this often, so reads do not turn into writes.
constexpr qint64 touchInterval = 60;

} // namespace

SessionStore::SessionStore(Database &database, qint64 idleSeconds, qint64 absoluteSeconds)
    : m_database(database), m_idleSeconds(idleSeconds), m_absoluteSeconds(absoluteSeconds)
{ }

QByteArray SessionStore::create(qint64 userId, qint64 groupId)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    // Ended sessions of anyone are cleared on the way. On PostgreSQL those another write holds
    // (a deactivation ending its user's sessions) are left for the next sign-in: waited for, they
    // would make this sign-in, which holds its own user's row, part of a deadlock.
    const qint64 idleBefore = now - m_idleSeconds;
    const qint64 signedInBefore = now - m_absoluteSeconds;
    if (m_database.kind() == Database::Kind::Postgres)
        m_database.run(
            QStringLiteral(
                "DELETE FROM sessions WHERE (last_seen_at < ? OR created_at < ?) AND token_hash IN "
                "(SELECT token_hash FROM sessions WHERE last_seen_at < ? OR created_at < ? "
                "FOR UPDATE SKIP LOCKED)"),
            {idleBefore, signedInBefore, idleBefore, signedInBefore});
    else
        m_database.run(QStringLiteral("DELETE FROM sessions WHERE last_seen_at < ? OR created_at < ?"),
            {idleBefore, signedInBefore});
    const QByteArray token = Crypto::newSessionToken();
    m_database.run(
        QStringLiteral("INSERT INTO sessions (token_hash, user_id, group_id, created_at, last_seen_at) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {QString::fromLatin1(Crypto::tokenHash(token)), userId, groupId, now, now});
    return token;
}

// rowOf() and lookupTokenHashColumn read these columns by position, so their order must change
// together. The group is the user's present one, not the one stored with the session. A group
// without a version row gives 0, distinct from the -1 of a version not read.
QString SessionStore::lookupSql()
{
    return QStringLiteral(
        "SELECT s.created_at, s.last_seen_at, u.id, u.group_id, u.role, u.name, "
        "u.reporting_manager_id, u.is_active, g.is_active, "
        "COALESCE((SELECT v.version FROM group_versions v WHERE v.group_id = u.group_id), 0), "
        "s.token_hash "
        "FROM sessions s JOIN users u ON u.id = s.user_id "
        "JOIN company_groups g ON g.id = u.group_id ");
}

std::optional<Session> SessionStore::find(const QByteArray &token)
{
    if (token.size() != 32)
        return std::nullopt;
    const QByteArray hash = Crypto::tokenHash(token);
    std::optional<SessionRow> found;
    static const QString sql = lookupSql() + QStringLiteral("WHERE s.token_hash = ?");
    m_database.runKept(sql, {QString::fromLatin1(hash)}, [&](QSqlQuery &query) {
        if (!query.next())
            return;
        found = rowOf([&](int column) { return query.value(column).toLongLong(); },
            [&](int column) { return query.value(column).toString(); });
    });
    return settle(hash, found ? &*found : nullptr);
}

// A session last seen at second 1000 is not written again at 1059 but is at 1060, so the idle time
// may count from slightly before the latest use.
std::optional<Session> SessionStore::settle(const QByteArray &tokenHash, const SessionRow *row)
{
    if (!row)
        return std::nullopt;
    const QString hash = QString::fromLatin1(tokenHash);
    const qint64 now = Clock::now().toSecsSinceEpoch();
    // With an idle limit of 3600, a session last seen at 1000 still lives at 4600 and ends at
    // 4601.
    if (!row->active || now - row->lastSeenAt > m_idleSeconds || now - row->createdAt > m_absoluteSeconds) {
        // Ended either way; a storage that cannot delete it now keeps a row nobody can use.
        m_database.tryRun(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {hash});
        return std::nullopt;
    }
    // Bookkeeping only: a storage that refuses it (a full disk) must not stop the reads.
    if (now - row->lastSeenAt >= touchInterval)
        m_database.tryRun(
            QStringLiteral("UPDATE sessions SET last_seen_at = ? WHERE token_hash = ?"), {now, hash});
    return row->session;
}

void SessionStore::end(const QByteArray &token)
{
    m_database.run(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"),
        {QString::fromLatin1(Crypto::tokenHash(token))});
}

void SessionStore::endAllFor(qint64 userId, qint64 groupId)
{
    m_database.run(
        QStringLiteral("DELETE FROM sessions WHERE group_id = ? AND user_id = ?"), {groupId, userId});
}
