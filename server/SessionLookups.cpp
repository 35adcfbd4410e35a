/*
 * Answers session look-ups over a libpq connection in pipeline mode, driven by the thread's event
 * loop. lookup() queues a request, send() turns the queue into array queries listed in m_sent,
 * flush() pushes the bytes out, and readResults() gathers rows into the oldest entry of m_sent
 * until its sync point, when answer() calls the callbacks. Results come back in sending order, so
 * the front of m_sent is the query being read. fail() drops the connection and answers whatever is
 * queued or sent with Failed; a look-up after the retry delay opens it again.
 */
#include "SessionLookups.h"

#include "SessionStore.h"

#include <QDebug>
#include <QSocketNotifier>

#include <libpq-fe.h>

namespace {

constexpr char statementName[] = "velquor_session_lookups";

// Accepts exactly 64 lowercase hex digits. send() joins the hashes into an array literal without
// quoting them, so a comma, brace or quote must not get that far.
bool isTokenHash(const QByteArray &hash)
{
    if (hash.size() != 64)
        return false;
    for (const char c : hash) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

qint64 integerAt(const PGresult *result, int row, int column)
{
    // The raw data only borrows libpq's buffer for the parse. A SQL null has an empty value and so
    // reads as 0.
    return QByteArray::fromRawData(PQgetvalue(result, row, column), PQgetlength(result, row, column))
        .toLongLong();
}

QString textAt(const PGresult *result, int row, int column)
{
    return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

} // namespace

SessionLookups::SessionLookups(Parameters parameters, QObject *parent)
    : QObject(parent), m_parameters(std::move(parameters))
{ }

SessionLookups::~SessionLookups()
{
    // The notifiers go before PQfinish closes the socket they watch. Callbacks still waiting are
    // dropped uncalled.
    m_readable.reset();
    m_writable.reset();
    if (m_connection)
        PQfinish(m_connection);
}

QString SessionLookups::batchSql()
{
    return SessionStore::lookupSql() + QStringLiteral("WHERE s.token_hash = ANY($1::text[])");
}

void SessionLookups::tryOpen()
{
    QString why;
    if (!open(&why)) {
        // Starts the wait that lookup() checks before it tries to open the connection again.
        m_sinceFailure.start();
        qWarning().noquote() << "velquor-server: sessions are looked up on the statement connection for now:"
                             << why;
    }
}

bool SessionLookups::open(QString *error)
{
    QList<const char *> keys;
    QList<const char *> values;
    for (const auto &[key, value] : std::as_const(m_parameters)) {
        keys.append(key.constData());
        values.append(value.constData());
    }
    // libpq finds the end of both arrays by a null entry. The other pointers borrow from
    // m_parameters, which outlives the call.
    keys.append(nullptr);
    values.append(nullptr);
    PGconn *connection = PQconnectdbParams(keys.constData(), values.constData(), 0);
    const auto refuse = [&](const QString &why) {
        *error = why;
        // A failed attempt still leaves a connection object to free. Its message was copied into
        // `why` before this.
        PQfinish(connection);
        return false;
    };
    if (PQstatus(connection) != CONNECTION_OK)
        return refuse(QString::fromUtf8(PQerrorMessage(connection)).simplified());
    // PQprepare waits for its answer and is not allowed in pipeline mode, so the statement is made
    // before the switch below.
    PGresult *prepared = PQprepare(connection, statementName, batchSql().toUtf8().constData(), 1, nullptr);
    const bool ready = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    if (!ready)
        return refuse(QString::fromUtf8(PQerrorMessage(connection)).simplified());
    if (PQsetnonblocking(connection, 1) != 0 || !PQenterPipelineMode(connection))
        return refuse(QStringLiteral("the connection cannot be made non-blocking"));

    m_connection = connection;
    m_sinceFailure.invalidate();
    m_readable = std::make_unique<QSocketNotifier>(PQsocket(connection), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &SessionLookups::readResults);
    m_writable = std::make_unique<QSocketNotifier>(PQsocket(connection), QSocketNotifier::Write);
    // A socket is writable nearly all the time, so this notifier would fire without pause; flush()
    // enables it only while output is left over.
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &SessionLookups::flush);
    return true;
}

bool SessionLookups::connected() const
{
    return m_connection && PQstatus(m_connection) == CONNECTION_OK;
}

void SessionLookups::lookup(const QByteArray &tokenHash, Done done)
{
    // Such a hash is answered before lookup() returns, as is a look-up that finds no connection
    // below.
    if (!isTokenHash(tokenHash)) {
        done(Outcome::Unknown, {});
        return;
    }
    if (!m_connection && m_sinceFailure.isValid() && m_sinceFailure.hasExpired(retrySeconds * 1000))
        tryOpen();
    if (!connected()) {
        done(Outcome::Failed, {});
        return;
    }
    m_queued.append({tokenHash, std::move(done)});
    // With nothing out there is no answer to wait behind, so the look-up goes at once. Otherwise
    // m_sendPosted keeps it to one posted send() however many look-ups arrive before it runs.
    if (m_sent.isEmpty()) {
        send();
    } else if (!m_sendPosted) {
        // Sent once the requests that are readable now have all been read, as one query.
        m_sendPosted = true;
        QMetaObject::invokeMethod(this, &SessionLookups::send, Qt::QueuedConnection);
    }
}

void SessionLookups::send()
{
    m_sendPosted = false;
    while (m_connection && !m_queued.isEmpty() && m_sent.size() < maxInFlight) {
        // With one query out and 600 look-ups queued, one batch of 256 goes and 344 stay until
        // readResults() frees a place.
        const qsizetype count = std::min<qsizetype>(m_queued.size(), maxBatch);
        QByteArray hashes = "{";
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                hashes += ',';
            hashes += m_queued.at(i).hash;
        }
        hashes += '}';
        const char *values[] = {hashes.constData()};
        // Each query is its own pipeline step, with a snapshot of its own.
        if (!PQsendQueryPrepared(m_connection, statementName, 1, values, nullptr, nullptr, 0)
            || !PQpipelineSync(m_connection)) {
            fail(PQerrorMessage(m_connection));
            return;
        }
        // Moved only after both calls succeeded: on failure the batch is still in m_queued alone,
        // so fail() answers each request once.
        m_sent.append({m_queued.mid(0, count), {}});
        m_queued.remove(0, count);
    }
    flush();
}

void SessionLookups::flush()
{
    if (!m_connection)
        return;
    const int left = PQflush(m_connection);
    if (left < 0) {
        fail(PQerrorMessage(m_connection));
        return;
    }
    m_writable->setEnabled(left == 1);
}

void SessionLookups::readResults()
{
    if (!PQconsumeInput(m_connection)) {
        fail(PQerrorMessage(m_connection));
        return;
    }
    // A query's results end with a null, then its sync point: the look-ups are answered there.
    int nulls = 0;
    // The connection is tested on every turn because send() and the callbacks run below can end in
    // fail(), which clears it. PQisBusy keeps PQgetResult from blocking the thread.
    while (m_connection && !m_sent.isEmpty() && !PQisBusy(m_connection)) {
        PGresult *result = PQgetResult(m_connection);
        if (!result) {
            // One null ends a query's results; libpq is idle if a second follows.
            if (++nulls > 1)
                break;
            continue;
        }
        nulls = 0;
        Sent &front = m_sent.first();
        switch (PQresultStatus(result)) {
        case PGRES_TUPLES_OK:
            for (int row = 0; row < PQntuples(result); ++row) {
                constexpr int hashAt = SessionStore::lookupTokenHashColumn;
                // Keyed by hash, so several requests with the same token share one row. A token
                // without a session leaves no entry, which answer() reports as Unknown.
                front.rows.insert(
                    QByteArray(PQgetvalue(result, row, hashAt), PQgetlength(result, row, hashAt)),
                    SessionStore::rowOf([&](int column) { return integerAt(result, row, column); },
                        [&](int column) { return textAt(result, row, column); }));
            }
            break;
        case PGRES_PIPELINE_SYNC: {
            // Taken out before send(), which frees a place under maxInFlight. It also keeps this
            // batch out of reach of fail(): if sending breaks the connection, these requests still
            // get their rows, and only once. Being a local copy, it stays intact when a callback
            // starts another look-up.
            const Sent done = m_sent.takeFirst();
            PQclear(result);
            // The next query goes out before this one's requests are worked on.
            if (!m_queued.isEmpty())
                send();
            answer(done);
            continue;
        }
        default: {
            // Whatever made the query fail (a changed schema, a pooler that lost the prepared
            // statement) would make the next fail too: the connection is opened afresh later,
            // and meanwhile look-ups go the usual way, with one line in the log, not one each.
            const QByteArray why = PQresultErrorMessage(result);
            // `why` holds a copy of the message, since the text itself goes with the result.
            PQclear(result);
            fail(why.constData());
            return;
        }
        }
        PQclear(result);
    }
    if (m_connection && PQstatus(m_connection) == CONNECTION_BAD)
        fail(PQerrorMessage(m_connection));
}

void SessionLookups::answer(const Sent &sent)
{
    for (const Waiting &one : sent.waiting) {
        const auto row = sent.rows.constFind(one.hash);
        if (row == sent.rows.cend())
            one.done(Outcome::Unknown, {});
        else
            one.done(Outcome::Found, *row);
    }
}

void SessionLookups::fail(const char *why)
{
    // `why` may point into the connection's own memory, so it is logged before PQfinish frees it.
    qWarning().noquote() << "velquor-server: the session look-up connection failed:"
                         << QString::fromUtf8(why).simplified() << "- looking sessions up the slow way";
    // Usually called from one of these notifiers' own signal: they go once it has returned.
    for (QSocketNotifier *notifier : {m_readable.release(), m_writable.release()}) {
        if (!notifier)
            continue;
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    PQfinish(m_connection);
    m_connection = nullptr;
    m_sinceFailure.start();
    // Both lists are emptied before any callback runs. A callback may call lookup() again; it then
    // finds no connection and a freshly started timer, and cannot change the list being walked.
    QList<Waiting> waiting;
    for (const Sent &sent : std::as_const(m_sent))
        waiting += sent.waiting;
    m_sent.clear();
    waiting += std::exchange(m_queued, {});
    for (const Waiting &one : std::as_const(waiting))
        one.done(Outcome::Failed, {});
}
