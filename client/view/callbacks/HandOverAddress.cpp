#include "view/callbacks/HandOverAddress.h"

#include <QRegularExpression>

namespace {
// The digits of a number part, each as 0-9 (an Arabic-Indic digit is dialled as its value);
// a null text when the part holds something that is neither a digit nor allowed by `keep`.
QString digitsOf(QStringView part, QStringView keep)
{
    QString out(0, QChar());
    for (const QChar c : part) {
        if (c.isDigit())
            out += QChar(u'0' + c.digitValue());
        else if (keep.contains(c))
            out += c;
        else if (!c.isSpace() && c != u'/')
            return {};
    }
    return out;
}

QByteArray numberAddress(const QByteArray &scheme, const QString &number)
{
    // "#" would start a fragment; every other character of a dialable number is allowed as is.
    return scheme + ':' + QUrl::toPercentEncoding(number, "+-.()*;=");
}
} // namespace

QString HandOverAddress::dialable(const QString &phoneNo, bool withExtension)
{
    // An extension at the end, written as people do: "ext. 12", "Ext 12", "extension: 12",
    // "x12" (after a digit or a blank), or already as ";ext=12".
    static const QRegularExpression extension(
        QStringLiteral(R"((?:[\s,;]*(?:ext(?:ension)?\.?|(?<=[\d\s])x|;\s*ext\s*=)\s*[:.]?\s*(\d+)\s*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringView main = phoneNo;
    QString ext;
    if (const QRegularExpressionMatch match = extension.match(phoneNo); match.hasMatch()) {
        main = QStringView(phoneNo).left(match.capturedStart());
        ext = digitsOf(match.capturedView(1), {});
    }
    main = main.trimmed();
    // A "+" only leads the number.
    const bool global = main.startsWith(u'+');
    QString number = digitsOf(global ? main.mid(1) : main, u"-.()*#");
    if (number.isNull() || !std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
        return {};
    if (global)
        number.prepend(u'+');
    if (withExtension && !ext.isEmpty())
        number += QStringLiteral(";ext=") + ext;
    return number;
}

QUrl HandOverAddress::sms(const QString &phoneNo, const QString &body)
{
    const QString number = dialable(phoneNo, false);
    if (number.isNull())
        return QUrl(QStringLiteral("sms:"));
    QByteArray address = numberAddress("sms", number);
    if (!body.isEmpty())
        address += "?body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QUrl HandOverAddress::tel(const QString &phoneNo)
{
    const QString number = dialable(phoneNo);
    if (number.isNull())
        return QUrl(QStringLiteral("tel:"));
    return QUrl::fromEncoded(numberAddress("tel", number), QUrl::StrictMode);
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
    // A blank around an address is no part of it (a phone keyboard's completion leaves one
    // after the last word, and the contact is stored as typed): the recipient is the address.
    QByteArray url = "mailto:" + QUrl::toPercentEncoding(address.trimmed(), "@");
    if (!subject.isEmpty() || !body.isEmpty())
        url += "?subject=" + QUrl::toPercentEncoding(oneLine(subject))
            + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}
