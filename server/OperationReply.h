#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What one operation answers, independent of the transport: an HTTP status, the body with
// its content type, and the Set-Cookie values to send.
struct OperationReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType;
    QList<QByteArray> cookies;
    // The signed-in user the request acted for, 0 for none; only for the request log.
    qint64 userId = 0;

    static OperationReply text(const QString &message, int status = 200);
    static OperationReply xml(QByteArray document);
};
