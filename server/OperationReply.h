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

    static OperationReply text(const QString &message, int status = 200);
    static OperationReply xml(QByteArray document);
};
