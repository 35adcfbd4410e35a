#pragma once

#include "MailMessage.h"
#include "Mailer.h"

#include <atomic>
#include <optional>
#include <utility>

class Database;

// Mail that belongs to a change is stored with that change, in its transaction, and handed to
// the mailer only after the commit (by MailDelivery, on a thread of its own): a change that
// does not commit sends nothing, and a committed one keeps its message until it is delivered.
// A failed delivery is logged and tried again later, each time after a longer pause, for up to
// lifetimeSeconds; a message the relay refuses for good is logged and not tried again. Two
// instances on one database never take the same message at once; after a crash between
// sending and forgetting, a message may go twice.
// A message's body (a new account's password, say) is stored sealed under the server's mail
// key, so the table, a dump or a backup of it shows no password; every instance that delivers
// the group's mail needs the same key, and one without it leaves the message to the others.
class MailOutbox
{
public:
    // `key`: Crypto::sealKeyBytes bytes.
    MailOutbox(Database &database, QByteArray key);

    // Stores the message with the change of the group being written, beside that change's rows;
    // throws 500 outside a transaction.
    void queue(qint64 groupId, const MailMessage &message);
    // Whether queue() ran since the last call: the change's mail may go once it has committed.
    bool takeQueued() { return std::exchange(m_queued, false); }
    // Hands every message that is due to the mailer; returns how many were delivered. When the
    // mailer cannot be reached the round ends there, and the rest wait for the next one; when
    // `stop` turns true it ends after the message being sent.
    int deliverDue(Mailer &mailer, const std::atomic<bool> *stop = nullptr);
    // deliverDue() for mail just committed, unless the mailer was found unreachable within the
    // last unreachablePauseSeconds: the retry rounds then send it once it can go, rather than
    // each commit waiting for the relay again.
    int deliverQueued(Mailer &mailer, const std::atomic<bool> *stop = nullptr);

    // How long one instance holds a message it is sending before another may take it.
    static constexpr qint64 claimSeconds = 300;
    static constexpr qint64 unreachablePauseSeconds = 30;
    // How long a message that keeps failing is tried, as mail systems keep one: five days.
    static constexpr qint64 lifetimeSeconds = 5 * 24 * 60 * 60;
    // The pause after the n-th failed delivery: a minute, doubling up to an hour.
    static qint64 retryDelay(int failures);

private:
    struct Pending
    {
        qint64 id;
        MailMessage message; // its body as stored
        int attempts;
        qint64 groupId;
        qint64 queuedAt;
    };
    // Not delivered when another instance holds the message.
    std::optional<Mailer::Outcome> deliver(Mailer &mailer, const Pending &pending, qint64 now);
    // The body as stored, and back; false when it is sealed under another key or damaged.
    QString sealedBody(const QString &body) const;
    bool openedBody(const QString &stored, QString *body) const;
    void forget(const Pending &pending);

    Database &m_database;
    QByteArray m_key;
    bool m_queued = false;
    qint64 m_unreachableSince = 0; // 0: reached at its last try
};
