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

    // The message as RFC 5322 text with CRLF line ends: header lines folded within 78 characters,
    // non-ASCII names as encoded-words, a UTF-8 body that goes quoted-printable when a line of it
    // is longer than mail allows.
    QByteArray toRfc5322(const QString &from, const QDateTime &date, const QByteArray &messageId) const;
    // The address as the relay is given it: its domain in the form DNS knows (xn--...).
    static QString envelopeAddress(const QString &address);
    // An address the server will mail to: one address, no blanks, no line breaks.
    static bool isPlausibleAddress(const QString &address);
};
