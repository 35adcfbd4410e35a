#include "MailOutbox.h"

#include "Crypto.h"
#include "Database.h"
#include "Mailer.h"
#include "OperationError.h"

#include "toolkit/core/Clock.h"

#include <QDebug>

#include <algorithm>

namespace {
// Bodies stored before they were sealed have no such start, and are read as they stand.
const QString sealedPrefix = QStringLiteral("sealed:");
} // namespace

MailOutbox::MailOutbox(Database &database, QByteArray key) : m_database(database), m_key(std::move(key)) { }

QString MailOutbox::sealedBody(const QString &body) const
{
    return sealedPrefix + QString::fromLatin1(Crypto::seal(m_key, body.toUtf8()));
}

// The prefix alone decides whether a body is opened or taken as it stands; on failure *body is
// left untouched.
bool MailOutbox::openedBody(const QString &stored, QString *body) const
{
    if (!stored.startsWith(sealedPrefix)) {
        *body = stored;
        return true;
    }
    QByteArray plain;
    if (!Crypto::open(m_key, stored.mid(sealedPrefix.size()).toLatin1(), &plain))
        return false;
    *body = QString::fromUtf8(plain);
    return true;
}

// One failure gives 60 s, two 120 s, six 1920 s; the seventh would give 3840 s and is capped at
// 3600. The clamp keeps the shift from going negative or growing without bound.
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
    // Due at once, as next_attempt_at is the present time; claimed_until is left to the table's
    // default.
    m_database.run(QStringLiteral("INSERT INTO mail_outbox (group_id, recipient, subject, body, queued_at, "
                                  "next_attempt_at) VALUES (?, ?, ?, ?, ?, ?)"),
        {groupId, message.to, message.subject, sealedBody(message.body), now, now});
    // Set before the commit, so a change rolled back leaves it set; the next delivery clears it.
    m_queued = true;
}

int MailOutbox::deliverDue(Mailer &mailer, const std::atomic<bool> *stop)
{
    m_queued = false;
    int delivered = 0;
    try {
        const qint64 now = Clock::now().toSecsSinceEpoch();
        QList<Pending> due;
        QSqlQuery query = m_database.run(
            QStringLiteral(
                "SELECT id, recipient, subject, body, attempts, group_id, queued_at FROM mail_outbox "
                "WHERE next_attempt_at <= ? AND claimed_until <= ? ORDER BY id LIMIT 50"),
            {now, now});
        while (query.next())
            due.append({query.value(0).toLongLong(),
                {query.value(1).toString(), query.value(2).toString(), query.value(3).toString()},
                query.value(4).toInt(), query.value(5).toLongLong(), query.value(6).toLongLong()});
        query.finish();
        for (const Pending &pending : due) {
            // A stop waits for the message being sent, not for the rest: they stay for the next start.
            if (stop && *stop)
                break;
            const auto outcome = deliver(mailer, pending, now);
            if (outcome == Mailer::Outcome::Sent)
                ++delivered;
            // A relay that does not answer keeps each message waiting as long as the first.
            if (outcome == Mailer::Outcome::Unreachable) {
                m_unreachableSince = now;
                break;
            }
            if (outcome == Mailer::Outcome::Sent || outcome == Mailer::Outcome::Refused)
                m_unreachableSince = 0;
        }
    } catch (const OperationError &) {
        // The storage said why; the messages stay where they are for the next round.
    }
    return delivered;
}

int MailOutbox::deliverQueued(Mailer &mailer, const std::atomic<bool> *stop)
{
    if (m_unreachableSince != 0
        && Clock::now().toSecsSinceEpoch() - m_unreachableSince < unreachablePauseSeconds) {
        m_queued = false;
        return 0;
    }
    return deliverDue(mailer, stop);
}

void MailOutbox::forget(const Pending &pending)
{
    m_database.run(QStringLiteral("DELETE FROM mail_outbox WHERE id = ? AND group_id = ?"),
        {pending.id, pending.groupId});
}

std::optional<Mailer::Outcome> MailOutbox::deliver(Mailer &mailer, const Pending &pending, qint64 now)
{
    // Taken only while nobody else holds it: another instance may be at the same message.
    const int claimed = m_database
                            .run(QStringLiteral("UPDATE mail_outbox SET claimed_until = ? WHERE id = ? "
                                                "AND group_id = ? AND claimed_until <= ?"),
                                {now + claimSeconds, pending.id, pending.groupId, now})
                            .numRowsAffected();
    if (claimed != 1)
        return std::nullopt;
    QString error;
    MailMessage message = pending.message;
    // A body sealed under another key counts as a failed delivery: it is kept and tried again
    // later (by an instance that has the key), and the messages behind it go on. It never runs
    // out of time here, since another instance may be the one to send it.
    Mailer::Outcome outcome = Mailer::Outcome::Failed;
    const bool opened = openedBody(pending.message.body, &message.body);
    if (opened)
        outcome = mailer.send(message, &error);
    else
        error = QStringLiteral("the message was sealed under another mail key (see mail_key_file)");
    if (outcome == Mailer::Outcome::Sent) {
        forget(pending);
        return outcome;
    }
    const int attempts = pending.attempts + 1;
    // Logged before it is forgotten: the log is all that is left of it.
    if (outcome == Mailer::Outcome::Refused) {
        qWarning().noquote() << QStringLiteral(
            "velquor-server: mail to %1 refused for good, not tried again: %2")
                                    .arg(pending.message.to, error.simplified());
        forget(pending);
        return outcome;
    }
    if (opened && now - pending.queuedAt >= lifetimeSeconds) {
        qWarning().noquote() << QStringLiteral(
            "velquor-server: mail to %1 dropped, not delivered in %2 days (%3 attempts): %4")
                                    .arg(pending.message.to)
                                    .arg(lifetimeSeconds / (24 * 60 * 60))
                                    .arg(attempts)
                                    .arg(error.simplified());
        forget(pending);
        return outcome;
    }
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
    return outcome;
}
