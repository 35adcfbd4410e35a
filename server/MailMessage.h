#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One plain-text mail to one address.
struct MailMessage
{
    QString to;
    QString subject;
    QString body;

    // The message as RFC 5322 text with CRLF line ends, UTF-8 body, encoded subject.
    QByteArray toRfc5322(const QString &from, const QDateTime &date, const QByteArray &messageId) const;
    // An address the server will mail to: one address, no blanks, no line breaks.
    static bool isPlausibleAddress(const QString &address);
};
