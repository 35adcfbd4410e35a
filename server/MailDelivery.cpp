#include "MailDelivery.h"

#include "Database.h"
#include "MailOutbox.h"

#include <QDeadlineTimer>
#include <QThread>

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
    m_thread->wait();
    m_thread.reset();
    if (error)
        *error = reason;
    return false;
}

void MailDelivery::wake()
{
    QMutexLocker lock(&m_mutex);
    m_woken = true;
    m_changed.wakeAll();
}

void MailDelivery::requestStop()
{
    QMutexLocker lock(&m_mutex);
    m_stopping = true;
    m_changed.wakeAll();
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
    QMutexLocker lock(&m_mutex);
    if (!m_running)
        return 0;
    const quint64 ticket = ++m_asked;
    m_changed.wakeAll();
    while (m_running && m_answered < ticket)
        m_changed.wait(&m_mutex);
    return m_answered >= ticket ? m_delivered : 0;
}

bool MailDelivery::waitUntilIdle(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_running && !idle()) {
        if (!m_changed.wait(&m_mutex, deadline))
            return false;
    }
    return true;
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
    QMutexLocker lock(&m_mutex);
    m_running = true;
    opened.set_value(QString());
    QDeadlineTimer nextRound(0);
    while (!m_stopping) {
        if (nextRound.hasExpired())
            m_dueRound = true;
        if (!m_dueRound && !m_woken && m_asked == m_answered) {
            m_changed.wait(&m_mutex, nextRound);
            continue;
        }
        const quint64 asked = m_asked;
        const bool everything = m_dueRound || asked != m_answered;
        m_dueRound = false;
        m_woken = false;
        m_busy = true;
        if (everything)
            nextRound.setRemainingTime(retrySeconds * 1000);
        lock.unlock();
        const int delivered = everything ? outbox.deliverDue(m_mailer, &m_stopping)
                                         : outbox.deliverQueued(m_mailer, &m_stopping);
        lock.relock();
        m_busy = false;
        if (asked != m_answered) {
            m_answered = asked;
            m_delivered = delivered;
        }
        m_changed.wakeAll();
    }
    m_running = false;
    m_changed.wakeAll();
}
