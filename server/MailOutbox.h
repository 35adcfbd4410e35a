#pragma once

#include "MailMessage.h"
#include "Mailer.h"

#include <optional>

class Database;

// Mail that belongs to a change is stored with that change, in its transaction, and handed to
// the mailer only after the commit: a change that does not commit sends nothing, and a
// committed one keeps its message until it is delivered. A failed delivery is logged and tried
// again later, each time after a longer pause. Two instances on one database never take the
// same message at once; after a crash between sending and forgetting, a message may go twice.
// A message's body (a new account's password, say) is stored sealed under the server's mail
// key, so the table, a dump or a backup of it shows no password; every instance that delivers
// the group's mail needs the same key, and one without it leaves the message to the others.
class MailOutbox
{
public:
    // `key`: Crypto::sealKeyBytes bytes.
    MailOutbox(Database &database, Mailer &mailer, QByteArray key);

    // Stores the message with the change of the group being written, beside that change's rows;
    // throws 500 outside a transaction.
    void queue(qint64 groupId, const MailMessage &message);
    // Whether queue() ran since the last delivery: the request that queued should deliver.
    bool hasQueued() const { return m_queued; }
    // Hands every message that is due to the mailer; returns how many were delivered. When the
    // mailer cannot be reached the round ends there, and the rest wait for the next one.
    int deliverDue();
    // deliverDue() for the mail a request has just queued, unless the mailer was found
    // unreachable within the last unreachablePauseSeconds: the request's thread then does not
    // wait for it again, and the retry rounds send the mail once it can go.
    int deliverQueued();

    // How long one instance holds a message it is sending before another may take it.
    static constexpr qint64 claimSeconds = 300;
    static constexpr qint64 unreachablePauseSeconds = 30;
    // The pause after the n-th failed delivery: a minute, doubling up to an hour.
    static qint64 retryDelay(int failures);

private:
    struct Pending
    {
        qint64 id;
        MailMessage message; // its body as stored
        int attempts;
        qint64 groupId;
    };
    // Not delivered when another instance holds the message.
    std::optional<Mailer::Outcome> deliver(const Pending &pending, qint64 now);
    // The body as stored, and back; false when it is sealed under another key or damaged.
    QString sealedBody(const QString &body) const;
    bool openedBody(const QString &stored, QString *body) const;

    Database &m_database;
    Mailer &m_mailer;
    QByteArray m_key;
    bool m_queued = false;
    qint64 m_unreachableSince = 0; // 0: reached at its last try
};
