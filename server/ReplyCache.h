#pragma once

#include "OperationReply.h"
#include "Session.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

class Database;

// Finished replies of the read operations, kept per group and asker. The database keeps a
// data version per group that every write raises inside its own transaction (a trigger per
// table, see Schema), so a reply is served again only while its group's version is the one
// it was made at: never older than a committed write, whichever server instance made the
// write. The version is read once per request, in the query that looks up the session
// (Session::dataVersion) or else with one indexed query, before the reply is made,
// so a write that commits while a reply is being made can only make the kept reply newer
// than its version says, never older.
//
// The key is the whole request as the operation saw it: the operation, every field sent,
// and the asker (user, role, group, reporting manager). A role change or deactivation is a
// write to the group and so ends every kept reply of the group; a sign-out ends the session,
// which is checked before the cache is asked.
class ReplyCache
{
public:
    // The most reply bytes kept; past it the cache starts afresh.
    static constexpr qsizetype maxBytes = 64 * 1024 * 1024;

    explicit ReplyCache(Database &database);

    // The reply for a read, made by `make` unless the group's data is unchanged since it was
    // last made for the same request. Only successful data replies are kept.
    OperationReply read(const Session &asker, const QString &operation, const QHash<QString, QString> &fields,
        const std::function<OperationReply()> &make);

    // The group's current data version (0 before its first write).
    qint64 version(qint64 groupId);

    static QString key(const Session &asker, const QString &operation, const QHash<QString, QString> &fields);

private:
    struct Group
    {
        qint64 version = -1;
        QHash<QString, OperationReply> replies;
    };

    void dropAll();

    Database &m_database;
    QMutex m_mutex;
    QHash<qint64, Group> m_groups;
    qsizetype m_bytes = 0;
};
