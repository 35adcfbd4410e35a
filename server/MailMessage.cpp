/*
 * Turns a message into the text a mail relay takes, and judges separately whether an address looks
 * usable. toRfc5322() filters sender, recipient and subject but inserts messageId as given, and it
 * does not check the address itself.
 */
#include "MailMessage.h"

#include <QRegularExpression>

namespace {

// Header values never carry line breaks or other controls: no header can be injected.
QString headerSafe(QString value)
{
    for (QChar &c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    return value;
}

// Controls are replaced before encoding, as base64 would hide them. "é" becomes =?UTF-8?B?w6k=?=.
QByteArray encodedWord(const QString &text)
{
    const QString safe = headerSafe(text);
    bool ascii = true;
    for (const QChar c : safe)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return safe.toLatin1();
    return "=?UTF-8?B?" + safe.toUtf8().toBase64() + "?=";
}

} // namespace

QByteArray MailMessage::toRfc5322(
    const QString &from, const QDateTime &date, const QByteArray &messageId) const
{
    QByteArray out;
    out += "From: " + headerSafe(from).toUtf8() + "\r\n";
    out += "To: " + headerSafe(to).toUtf8() + "\r\n";
    out += "Subject: " + encodedWord(subject) + "\r\n";
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "Message-ID: <" + messageId + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Transfer-Encoding: 8bit\r\n";
    out += "\r\n";
    QString text = body;
    // All line ends become \n first, so that the final replacement cannot double a \r: "a\r\nb\rc"
    // ends as "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out += text.toUtf8().replace("\n", "\r\n");
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    return out;
}

// Checks the form only; a domain without a dot is refused.
bool MailMessage::isPlausibleAddress(const QString &address)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[^@\\s,;<>\"()\\[\\]\\\\]+@[^@\\s,;<>\"()\\[\\]\\\\]+\\.[^@\\s,;<>\"()\\[\\]\\\\.]+$"));
    return address.size() <= 254 && pattern.match(address).hasMatch();
}
