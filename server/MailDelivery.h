#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

class Mailer;
class QThread;

// The thread that hands one server instance's mail to its mailer, on a database connection of
// its own. A relay can take seconds to answer, or not answer at all; on the thread that serves
// requests every request behind it would wait as long. Here a committed change only wakes the
// thread (wake()), which takes the mail from the outbox table (MailOutbox), and a round of all
// that is due runs at the start and every retrySeconds. A stop waits for the message being
// sent; the rest stays in the table for the next start.
class MailDelivery
{
public:
    // `key`: what the mail waiting in the outbox table is sealed under.
    MailDelivery(QString databaseUrl, Mailer &mailer, QByteArray key);
    ~MailDelivery();
    MailDelivery(const MailDelivery &) = delete;
    MailDelivery &operator=(const MailDelivery &) = delete;

    // Opens the thread's connection and starts the thread with a round of what is due. False,
    // saying why, when the connection cannot be opened.
    bool start(QString *error);
    // Mail has been committed: the thread takes it now. From any thread; never waits.
    void wake();
    // Asks the thread to end once the message it is sending is done; stop() also waits for it.
    void requestStop();
    void stop();

    // For tests and tools: a round of all that is due, now, on the thread; waits for it and
    // returns how many messages were delivered.
    int deliverNow();
    // For tests: waits until the thread has done all it was woken for; false after `timeoutMs`.
    bool waitUntilIdle(int timeoutMs = 30000);

    // How often mail that could not be delivered is looked at again.
    static constexpr int retrySeconds = 30;

private:
    void run(std::promise<QString> &opened);
    bool idle() const { return !m_busy && !m_woken && !m_dueRound && m_asked == m_answered; }

    const QString m_databaseUrl;
    Mailer &m_mailer;
    const QByteArray m_key;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stopping = false;
    // Under m_mutex: what the thread is asked to do, and what it is at.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_busy = false;
    bool m_woken = false; // mail was committed since the last round
    bool m_dueRound = true; // a round of all that is due: at the start, then on the retry timer
    quint64 m_asked = 0; // deliverNow() calls so far
    quint64 m_answered = 0;
    int m_delivered = 0; // by the round that answered the last of them
};
