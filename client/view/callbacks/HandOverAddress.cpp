/*
 * Builds each address as already encoded bytes and has QUrl parse them strictly, so the escapes
 * made here are kept.
 */
#include "view/callbacks/HandOverAddress.h"

QUrl HandOverAddress::sms(const QString &phoneNo, const QString &body)
{
    // The "+" is exempt from encoding: "+12 34" becomes "sms:+12%2034".
    QByteArray address = "sms:" + QUrl::toPercentEncoding(phoneNo, "+");
    if (!body.isEmpty())
        address += "?body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QUrl HandOverAddress::tel(const QString &phoneNo)
{
    return QUrl::fromEncoded("tel:" + QUrl::toPercentEncoding(phoneNo, "+"), QUrl::StrictMode);
}

QString HandOverAddress::oneLine(const QString &text)
{
    QString line = text;
    // The pair goes first, so a Windows line break becomes one blank, not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : line) {
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

QUrl HandOverAddress::mailto(const QString &address, const QString &subject, const QString &body)
{
    QByteArray url = "mailto:" + QUrl::toPercentEncoding(address, "@");
    // One given part brings both fields: subject "Hi" without a body ends in "?subject=Hi&body=".
    if (!subject.isEmpty() || !body.isEmpty())
        url += "?subject=" + QUrl::toPercentEncoding(oneLine(subject))
            + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}
