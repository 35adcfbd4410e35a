#pragma once

#include "services/ReplyDecoder.h"
#include "services/Responder.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QNetworkReply;
class QTimer;

// One request under way on an HTTPService. Its responders are held until the call
// completes, then told the outcome and released; the call deletes itself afterwards.
//
// A call ends within its deadline, however the bytes come: the network layer's timeout only
// catches a reply that stops, and a server that sends a byte now and then would keep the
// busy display turning for ever. The deadline is `timeoutMs` from the send, and one
// `timeoutMs` more for each whole step of `bigReplyStep` bytes the reply announces or
// delivers, so a large reply on a slow link still arrives (at least one step per timeout).
// A call past its deadline ends as a Timeout fault.
class PendingCall : public QObject
{
    Q_OBJECT

public:
    // 1 MiB: at the default timeout of 30 s, a link of about 35 KB/s (a poor mobile link)
    // still brings in a reply of the largest size the limits allow (64 MiB, in about half
    // an hour), while an everyday reply of a few kilobytes has the one timeout.
    static constexpr qint64 bigReplyStep = Q_INT64_C(1024) * 1024;

    PendingCall(QNetworkReply *reply, ReplyDecoder::Format format, const ReplyDecoder::Limits &limits,
        int timeoutMs, QObject *parent = nullptr);
    ~PendingCall() override;

    void addResponder(std::shared_ptr<Responder> responder);
    bool isFinished() const { return m_finished; }

Q_SIGNALS:
    // After the responders have run.
    void completed();

private:
    void onProgress(qint64 received, qint64 total);
    // Moves the deadline to the allowance of a reply of `bytes`, if that is later.
    void allowFor(qint64 bytes);
    void onDeadline();
    void onFinished();
    void complete(const ServiceReply *reply, const ServiceFault *fault);

    QPointer<QNetworkReply> m_reply;
    ReplyDecoder::Format m_format;
    ReplyDecoder::Limits m_limits;
    std::vector<std::shared_ptr<Responder>> m_responders;
    QStringList m_sslErrors; // why the server's certificate did not verify
    int m_timeoutMs;
    QElapsedTimer m_sent;
    QTimer *m_deadline;
    qint64 m_allowedMs = 0;
    bool m_tooLarge = false;
    bool m_pastDeadline = false;
    bool m_finished = false;
};
