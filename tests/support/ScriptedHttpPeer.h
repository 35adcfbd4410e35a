#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 server on loopback for client tests. It records every request (method,
// path, headers, form fields in order) and answers from a script: canned replies queued
// per service name (the last segment of the path), else a fallback. A reply can also be
// held (answered later by the test, to order overlapping calls) or dropped (the
// connection closes without an answer). One request per connection; replies close it.
class ScriptedHttpPeer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        enum class Mode { Answer, Hold, Drop };

        int status = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Mode mode = Mode::Answer;
        qsizetype cutAt = -1; // below 0: the whole body is sent
        qsizetype trickleBytes = 0; // 0: the body goes at once
        int trickleEveryMs = 0;

        static Reply xml(const QByteArray &document);
        static Reply text(const QString &text, int status = 200);
        static Reply raw(int status, const QByteArray &contentType, const QByteArray &body);
        static Reply hold();
        static Reply drop();
        Reply &withHeader(const QByteArray &name, const QByteArray &value);
        // Promises the whole body but sends only its first `bytes`, then closes: a reply cut
        // in the middle.
        Reply &cutAfter(qsizetype bytes);
        // Sends the head at once and then the body `bytes` at a time, one piece every
        // `everyMs`: a slow link, or a server that keeps a connection busy with a byte now
        // and then.
        Reply &trickled(qsizetype bytes, int everyMs);
    };

    struct Request
    {
        int id = 0;
        QByteArray method;
        QByteArray path;
        QString service; // last path segment
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QList<QPair<QString, QString>> form; // decoded form fields, in order

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        bool has(const QString &key) const;
        QString value(const QString &key) const; // null when absent
        QStringList keys() const;
    };

    explicit ScriptedHttpPeer(QObject *parent = nullptr);
    ~ScriptedHttpPeer() override;

    // Listens on 127.0.0.1, port 0 (any free port).
    bool listen();
    void close();
    quint16 port() const;
    // http://127.0.0.1:<port>
    QString baseUrl() const;

    void enqueue(const QString &service, const Reply &reply);
    void setFallback(const Reply &reply); // default: 404 "unknown service"
    void clearScript(); // forgets queued replies, keeps the fallback
    // Closes every held connection unanswered.
    void dropHeld();

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &service) const;
    QStringList services() const; // service of each request, in arrival order
    void clearRequests() { m_requests.clear(); }

    // Requests waiting on a held reply, by id, in arrival order.
    QList<int> heldRequests() const { return m_heldOrder; }
    void answerHeld(int requestId, const Reply &reply);

    // Decodes application/x-www-form-urlencoded ("+" read as a blank).
    static QList<QPair<QString, QString>> decodeForm(const QByteArray &body);

Q_SIGNALS:
    void requestReceived(int id);

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void write(QTcpSocket *socket, const Reply &reply);
    void trickle(QTcpSocket *socket, const QByteArray &rest, const Reply &reply);

    QTcpServer *m_server;
    QHash<QString, QList<Reply>> m_script;
    Reply m_fallback;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<int, QTcpSocket *> m_held;
    QList<int> m_heldOrder;
    int m_nextId = 1;
};

Q_DECLARE_METATYPE(ScriptedHttpPeer::Reply)
