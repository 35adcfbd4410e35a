/*
 * Serves a stored reply when the group's version still equals the one it was made at, and
 * otherwise makes, stores and returns a new one. The mutex guards the groups and the byte count,
 * but is not held while a reply is made, so two equal requests at once may both do the work. Each
 * group holds replies of one version only.
 */
#include "ReplyCache.h"

#include "Database.h"

#include <QMutexLocker>
#include <QStringList>

#include <algorithm>

namespace {
// Each part with its length before it, so no text of a field can pass for a separator.
void appendPart(QString &key, QStringView part)
{
    // The text "ab" becomes "2:ab", so "ab" then "c" gives "2:ab1:c" while "a" then "bc" gives
    // "1:a2:bc".
    key += QString::number(part.size());
    key += u':';
    key += part;
}
} // namespace

ReplyCache::ReplyCache(Database &database) : m_database(database) { }

QString ReplyCache::key(const Session &asker, const QString &operation, const QHash<QString, QString> &fields)
{
    QString key;
    appendPart(key, operation);
    appendPart(key, QString::number(asker.userId));
    appendPart(key, QString::number(asker.groupId));
    appendPart(key, asker.role);
    appendPart(key, QString::number(asker.reportingManagerId));
    QStringList names = fields.keys();
    // A hash has no fixed order; sorting gives equal requests equal keys.
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        appendPart(key, name);
        appendPart(key, fields.value(name));
    }
    return key;
}

qint64 ReplyCache::version(qint64 groupId)
{
    qint64 version = 0;
    m_database.runKept(QStringLiteral("SELECT version FROM group_versions WHERE group_id = ?"), {groupId},
        [&](QSqlQuery &query) {
            if (query.next())
                version = query.value(0).toLongLong();
        });
    return version;
}

void ReplyCache::dropAll()
{
    m_groups.clear();
    m_bytes = 0;
}

OperationReply ReplyCache::read(const Session &asker, const QString &operation,
    const QHash<QString, QString> &fields, const std::function<OperationReply()> &make)
{
    // Read with the session when it was looked up for this request, else now: before the reply
    // is made either way.
    const qint64 current = asker.dataVersion >= 0 ? asker.dataVersion : version(asker.groupId);
    const QString requestKey = key(asker, operation, fields);
    {
        QMutexLocker lock(&m_mutex);
        Group &group = m_groups[asker.groupId];
        // A new group starts at version -1, below any version read, so its first request never
        // matches.
        if (group.version == current) {
            const auto kept = group.replies.constFind(requestKey);
            if (kept != group.replies.cend())
                return *kept;
        }
    }

    OperationReply reply = make();
    // A body over a quarter of the limit, 16 MiB, is returned but not kept.
    if (reply.status != 200 || !reply.cookies.isEmpty() || reply.body.size() > maxBytes / 4)
        return reply;

    QMutexLocker lock(&m_mutex);
    Group &group = m_groups[asker.groupId];
    if (group.version > current)
        return reply; // another request has already seen a newer version
    if (group.version < current) {
        for (const OperationReply &old : std::as_const(group.replies))
            m_bytes -= old.body.size();
        group.replies.clear();
        group.version = current;
    }
    // This destroys the entry that group refers to, hence the new lookup below.
    if (m_bytes + reply.body.size() > maxBytes)
        dropAll();
    Group &kept = m_groups[asker.groupId];
    kept.version = current;
    // A reply already stored under this key is replaced, so its size is taken off.
    m_bytes
        += reply.body.size() - (kept.replies.contains(requestKey) ? kept.replies[requestKey].body.size() : 0);
    kept.replies.insert(requestKey, reply);
    return reply;
}
