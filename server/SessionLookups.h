#pragma once

#include "Session.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

struct pg_conn;
class QSocketNotifier;

// The session look-ups of one server instance on PostgreSQL, made without waiting for them.
// Nearly every request starts with that one query; answered in turn, the instance would spend
// most of its time waiting for the database's round trip while other requests wait for it.
// Here look-ups go out on a connection of their own in libpq's pipeline mode and the thread
// goes on with other work: those that arrive while the thread is busy go out together as one
// query, sent while the one before it is still out. Each look-up is
// answered by a query sent after its request arrived, so nothing it returns is older than a
// write acknowledged before the request was sent.
class SessionLookups : public QObject
{
public:
    enum class Outcome {
        Found,
        Unknown, // no session of that token
        Failed, // the query could not be made: ask the storage the usual way
    };
    using Done = std::function<void(Outcome, const SessionRow &)>;
    using Parameters = QList<std::pair<QByteArray, QByteArray>>;

    // The most look-ups one query carries; more wait for the next.
    static constexpr int maxBatch = 256;
    // The most queries out at once: one being answered while the next gathers what arrives
    // meanwhile. More would split the waiting look-ups into more and smaller queries, and a
    // small query costs the database nearly what a large one does (measured with bench_cores:
    // at eight workers, 0.51 of nginx with no limit, 0.57-0.61 with two).
    static constexpr int maxInFlight = 2;
    // After the connection fails, how long look-ups go the usual way before it is opened again.
    static constexpr int retrySeconds = 5;

    // `parameters`: libpq's connection keywords and values.
    explicit SessionLookups(Parameters parameters, QObject *parent = nullptr);
    ~SessionLookups() override;

    // Connects now; when the database cannot be reached, says why and tries again on a look-up
    // after retrySeconds.
    void start() { tryOpen(); }

    // Looks up the session of `tokenHash` (Crypto::tokenHash); `done` is called later, from
    // this thread's event loop, unless this object goes first.
    void lookup(const QByteArray &tokenHash, Done done);

    // The query's text; `$1` is the array of token hashes. Its columns start as SessionStore's.
    static QString batchSql();

private:
    struct Waiting
    {
        QByteArray hash;
        Done done;
    };
    // The look-ups of one query, with the rows of its answer as they come.
    struct Sent
    {
        QList<Waiting> waiting;
        QHash<QByteArray, SessionRow> rows;
    };

    bool open(QString *error);
    // open(), saying why in the log when it cannot.
    void tryOpen();
    bool connected() const;
    // Sends what is queued, as queries of at most maxBatch look-ups.
    void send();
    void flush();
    void readResults();
    // Ends the connection and answers every waiting look-up with Failed.
    void fail(const char *why);
    static void answer(const Sent &sent);

    Parameters m_parameters;
    pg_conn *m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QList<Waiting> m_queued; // to go out with the next query
    bool m_sendPosted = false;
    QList<Sent> m_sent; // out, oldest first
    QElapsedTimer m_sinceFailure; // invalid while the connection has not failed
};
