#pragma once

#include "services/ReplyDecoder.h"
#include "services/Responder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QNetworkReply;

// One request under way on an HTTPService. Its responders are held until the call
// completes, then told the outcome and released; the call deletes itself afterwards.
class PendingCall : public QObject
{
    Q_OBJECT

public:
    PendingCall(QNetworkReply *reply, ReplyDecoder::Format format, const ReplyDecoder::Limits &limits,
        QObject *parent = nullptr);
    ~PendingCall() override;

    void addResponder(std::shared_ptr<Responder> responder);
    bool isFinished() const { return m_finished; }

Q_SIGNALS:
    // After the responders have run.
    void completed();

private:
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    void complete(const ServiceReply *reply, const ServiceFault *fault);

    QPointer<QNetworkReply> m_reply;
    ReplyDecoder::Format m_format;
    ReplyDecoder::Limits m_limits;
    std::vector<std::shared_ptr<Responder>> m_responders;
    QStringList m_sslErrors; // why the server's certificate did not verify
    bool m_tooLarge = false;
    bool m_finished = false;
};
