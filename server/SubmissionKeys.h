#pragma once

#include "OperationReply.h"

#include <QString>

#include <optional>

class Database;
class RequestFields;

// The first outcome of each add, kept under the key its sender gave it. An add whose answer
// was lost (a deadline passed, the connection was cut, the server stopped after the commit)
// is sent again by the user with the same key; it is then answered what the first one was,
// and nothing is stored twice. Keys are per group (and per user, by the caller's key): one
// group's key never reads another's outcome. A request without a key is handled as it always was.
class SubmissionKeys
{
public:
    static constexpr const char *field = "SUBMISSION_KEY";
    // Long past any retry of a lost answer; a repeat after that is stored again.
    static constexpr qint64 keptSeconds = 24 * 60 * 60;

    explicit SubmissionKeys(Database &database) : m_database(database) { }

    // The request's key, or none when it has none (or an empty one). A key that is not 16 to 64 letters,
    // digits or dashes is refused (400).
    static std::optional<QString> of(const RequestFields &fields);

    // The stored outcome of an earlier request with this key, if one committed. Outside a
    // transaction, for a write whose first step must not run again for a repeat.
    std::optional<OperationReply> answered(qint64 groupId, const QString &key);

    // Inside the add's transaction, before it writes: takes the key for this request, or
    // gives the outcome of the request that took it first. The key's uniqueness is the
    // table's: on PostgreSQL a repeat running at the same time on another connection waits
    // here for the first one's commit, then reads its outcome.
    std::optional<OperationReply> claim(qint64 groupId, const QString &key);
    // In the same transaction, after the add: its outcome, for the repeats.
    void record(qint64 groupId, const QString &key, const OperationReply &reply);

private:
    std::optional<OperationReply> stored(qint64 groupId, const QString &key, qint64 since);

    Database &m_database;
};
