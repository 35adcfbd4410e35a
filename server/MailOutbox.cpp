#include "MailOutbox.h"

#include "Database.h"
#include "Mailer.h"
#include "OperationError.h"

#include "toolkit/core/Clock.h"

#include <QDebug>

#include <algorithm>

MailOutbox::MailOutbox(Database &database, Mailer &mailer) : m_database(database), m_mailer(mailer) { }

qint64 MailOutbox::retryDelay(int failures)
{
    return std::min<qint64>(qint64(60) << std::clamp(failures - 1, 0, 6), 3600);
}

void MailOutbox::queue(qint64 groupId, const MailMessage &message)
{
    if (!m_database.inTransaction()) {
        qWarning().noquote() << "velquor-server: mail to" << message.to << "queued outside a transaction";
        throw OperationError::internal(QStringLiteral("The server could not complete the request."));
    }
    const qint64 now = Clock::now().toSecsSinceEpoch();
    m_database.run(QStringLiteral("INSERT INTO mail_outbox (group_id, recipient, subject, body, queued_at, "
                                  "next_attempt_at) VALUES (?, ?, ?, ?, ?, ?)"),
        {groupId, message.to, message.subject, message.body, now, now});
    m_queued = true;
}

int MailOutbox::deliverDue()
{
    m_queued = false;
    int delivered = 0;
    try {
        const qint64 now = Clock::now().toSecsSinceEpoch();
        QList<Pending> due;
        QSqlQuery query = m_database.run(
            QStringLiteral("SELECT id, recipient, subject, body, attempts, group_id FROM mail_outbox "
                           "WHERE next_attempt_at <= ? AND claimed_until <= ? ORDER BY id LIMIT 50"),
            {now, now});
        while (query.next())
            due.append({query.value(0).toLongLong(),
                {query.value(1).toString(), query.value(2).toString(), query.value(3).toString()},
                query.value(4).toInt(), query.value(5).toLongLong()});
        query.finish();
        for (const Pending &pending : due) {
            if (deliver(pending, now))
                ++delivered;
        }
    } catch (const OperationError &) {
        // The storage said why; the messages stay where they are for the next round.
    }
    return delivered;
}

bool MailOutbox::deliver(const Pending &pending, qint64 now)
{
    // Taken only while nobody else holds it: another instance may be at the same message.
    const int claimed = m_database
                            .run(QStringLiteral("UPDATE mail_outbox SET claimed_until = ? WHERE id = ? "
                                                "AND group_id = ? AND claimed_until <= ?"),
                                {now + claimSeconds, pending.id, pending.groupId, now})
                            .numRowsAffected();
    if (claimed != 1)
        return false;
    QString error;
    if (m_mailer.send(pending.message, &error)) {
        m_database.run(QStringLiteral("DELETE FROM mail_outbox WHERE id = ? AND group_id = ?"),
            {pending.id, pending.groupId});
        return true;
    }
    const int attempts = pending.attempts + 1;
    const qint64 delay = retryDelay(attempts);
    qWarning().noquote() << QStringLiteral(
        "velquor-server: mail to %1 failed (attempt %2), trying again in %3 s: %4")
                                .arg(pending.message.to)
                                .arg(attempts)
                                .arg(delay)
                                .arg(error.simplified());
    m_database.run(QStringLiteral("UPDATE mail_outbox SET attempts = ?, next_attempt_at = ?, "
                                  "claimed_until = 0, last_error = ? WHERE id = ? AND group_id = ?"),
        {attempts, now + delay, error, pending.id, pending.groupId});
    return false;
}
