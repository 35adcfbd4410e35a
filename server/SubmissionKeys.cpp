#include "SubmissionKeys.h"

#include "Database.h"
#include "OperationError.h"
#include "RequestFields.h"
#include "toolkit/core/Clock.h"

#include <QRegularExpression>

namespace {
qint64 oldestKept()
{
    return Clock::now().toSecsSinceEpoch() - SubmissionKeys::keptSeconds;
}
} // namespace

std::optional<QString> SubmissionKeys::of(const RequestFields &fields)
{
    // Empty is absent, as for every other key.
    const auto key = fields.text(QLatin1String(field));
    if (!key || key->isEmpty())
        return std::nullopt;
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9-]{16,64}$"));
    if (!shape.match(*key).hasMatch())
        throw OperationError::badRequest(
            QStringLiteral("%1 must be 16 to 64 letters, digits or dashes.").arg(QLatin1String(field)));
    return key;
}

std::optional<OperationReply> SubmissionKeys::stored(qint64 groupId, const QString &key, qint64 since)
{
    QSqlQuery query = m_database.run(
        QStringLiteral("SELECT status, content_type, body FROM submission_keys "
                       "WHERE group_id = ? AND submission_key = ? AND created_at >= ? AND status <> 0"),
        {groupId, key, since});
    if (!query.next())
        return std::nullopt;
    OperationReply reply;
    reply.status = query.value(0).toInt();
    reply.contentType = query.value(1).toString().toUtf8();
    reply.body = query.value(2).toString().toUtf8();
    return reply;
}

std::optional<OperationReply> SubmissionKeys::answered(qint64 groupId, const QString &key)
{
    return stored(groupId, key, oldestKept());
}

std::optional<OperationReply> SubmissionKeys::claim(qint64 groupId, const QString &key)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    const qint64 oldest = now - keptSeconds;
    // Expired keys go with the next add of their group, which holds the group's data version
    // in this transaction anyway: no other group's writes wait for the clean-up.
    m_database.run(QStringLiteral("DELETE FROM submission_keys WHERE group_id = ? AND created_at < ?"),
        {groupId, oldest});
    // No error on a taken key: an error would end the transaction on PostgreSQL.
    const int taken
        = m_database
              .run(QStringLiteral("INSERT INTO submission_keys (group_id, submission_key, "
                                  "created_at, status) VALUES (?, ?, ?, 0) ON CONFLICT DO NOTHING"),
                  {groupId, key, now})
              .numRowsAffected();
    if (taken == 1)
        return std::nullopt;
    if (auto first = stored(groupId, key, oldest))
        return first;
    // Only an add that failed leaves no outcome, and it leaves no key either.
    throw OperationError::internal(QStringLiteral("The server could not complete the request."));
}

void SubmissionKeys::record(qint64 groupId, const QString &key, const OperationReply &reply)
{
    m_database.run(QStringLiteral("UPDATE submission_keys SET status = ?, content_type = ?, body = ? "
                                  "WHERE group_id = ? AND submission_key = ?"),
        {reply.status, QString::fromUtf8(reply.contentType), QString::fromUtf8(reply.body), groupId, key});
}
