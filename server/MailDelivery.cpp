/*
 * Runs mail rounds on a background thread that owns its database connection and outbox. Callers
 * set flags or counters under m_mutex and notify m_changed; run() reads them, does the round
 * unlocked, then notifies the same condition variable for those waiting. start() returns only once
 * the thread has reported whether its connection opened.
 */
#include "MailDelivery.h"

#include "Database.h"
#include "MailOutbox.h"

#include <QThread>

#include <chrono>

MailDelivery::MailDelivery(QString databaseUrl, Mailer &mailer, QByteArray key)
    : m_databaseUrl(std::move(databaseUrl)), m_mailer(mailer), m_key(std::move(key))
{ }

MailDelivery::~MailDelivery()
{
    stop();
}

bool MailDelivery::start(QString *error)
{
    stop();
    m_stopping = false;
    m_dueRound = true;
    // Shared with the thread, which may still be leaving set_value() when this one goes on.
    auto opened = std::make_shared<std::promise<QString>>();
    std::future<QString> why = opened->get_future();
    m_thread.reset(QThread::create([this, opened] { run(*opened); }));
    m_thread->start();
    const QString reason = why.get();
    if (reason.isEmpty())
        return true;
    // The promise is fulfilled before run() returns, so the thread must be waited for before its
    // QThread is destroyed.
    m_thread->wait();
    m_thread.reset();
    if (error)
        *error = reason;
    return false;
}

void MailDelivery::wake()
{
    const std::lock_guard lock(m_mutex);
    m_woken = true;
    m_changed.notify_all();
}

void MailDelivery::requestStop()
{
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_changed.notify_all();
}

void MailDelivery::stop()
{
    requestStop();
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

int MailDelivery::deliverNow()
{
    std::unique_lock lock(m_mutex);
    if (!m_running)
        return 0;
    const quint64 ticket = ++m_asked;
    m_changed.notify_all();
    // Callers that wait together can share one round, and then each gets its full count.
    m_changed.wait(lock, [&] { return !m_running || m_answered >= ticket; });
    return m_answered >= ticket ? m_delivered : 0;
}

bool MailDelivery::waitUntilIdle(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_running || idle(); });
}

void MailDelivery::run(std::promise<QString> &opened)
{
    Database database;
    QString why;
    if (!database.open(m_databaseUrl, &why)) {
        opened.set_value(
            why.isEmpty() ? QStringLiteral("The mail's database connection cannot be opened.") : why);
        return;
    }
    MailOutbox outbox(database, m_key);
    std::unique_lock lock(m_mutex);
    // Set before start() is released, so a deliverNow() right after it finds the thread running.
    m_running = true;
    opened.set_value(QString());
    auto nextRound = std::chrono::steady_clock::now();
    while (!m_stopping) {
        if (std::chrono::steady_clock::now() >= nextRound)
            m_dueRound = true;
        if (!m_dueRound && !m_woken && m_asked == m_answered) {
            m_changed.wait_until(lock, nextRound);
            continue;
        }
        // Requests arriving mid-round stay open: with 3 noted here and a fourth call during the
        // round, m_answered becomes 3, m_asked is 4, and the loop goes round again.
        const quint64 asked = m_asked;
        const bool everything = m_dueRound || asked != m_answered;
        m_dueRound = false;
        // Cleared before the round, so a wake() during it leads to another.
        m_woken = false;
        m_busy = true;
        if (everything)
            nextRound = std::chrono::steady_clock::now() + std::chrono::seconds(retrySeconds);
        // Unlocked while sending, so wake() and requestStop() need not wait for the relay.
        lock.unlock();
        const int delivered = everything ? outbox.deliverDue(m_mailer, &m_stopping)
                                         : outbox.deliverQueued(m_mailer, &m_stopping);
        lock.lock();
        m_busy = false;
        if (asked != m_answered) {
            m_answered = asked;
            m_delivered = delivered;
        }
        m_changed.notify_all();
    }
    // Ends the waits in deliverNow() and waitUntilIdle(), even with work left.
    m_running = false;
    m_changed.notify_all();
}
