/*
 * Splits the body at each "&" and each pair at its first "=" while still encoded, so an escaped
 * "%26" or "%3D" stays inside its name or value. Both halves then pass through the same decoding,
 * and the first fault discards the fields gathered so far.
 */
#include "FormDecoder.h"

#include <QStringDecoder>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<QString> decodePart(QByteArrayView part)
{
    QByteArray bytes;
    bytes.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%') {
            // Both digits must exist before they are read: for "a%4", i is 1 and 1 + 2 reaches the
            // size 3, so it is refused.
            if (i + 2 >= part.size())
                return std::nullopt;
            const int high = hexValue(part[i + 1]);
            const int low = hexValue(part[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%C3" gives 12 * 16 + 3 = 195, a single byte; UTF-8 is decoded only after the loop
            // because one character may span several escapes.
            bytes.append(char(high * 16 + low));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    // No text of this system holds a NUL; one in a request only ever means to cut a check short.
    if (bytes.contains('\0'))
        return std::nullopt;
    // Kept as sent, a byte order mark at the start included.
    QStringDecoder utf8(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QHash<QString, QString>> FormDecoder::decode(const QByteArray &body, QString *error)
{
    QHash<QString, QString> fields;
    if (body.isEmpty())
        return fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const QByteArrayView view(pair);
        // "a=b=c" gives the name "a" and the value "b=c"; a bare "a" gets an empty value.
        const auto key = decodePart(eq < 0 ? view : view.first(eq));
        const auto value = decodePart(eq < 0 ? QByteArrayView() : view.sliced(eq + 1));
        if (!key || !value) {
            *error = QStringLiteral("The request body is not valid form data.");
            return std::nullopt;
        }
        if (key->isEmpty()) {
            *error = QStringLiteral("The request body has a field without a name.");
            return std::nullopt;
        }
        // Names are compared decoded, so "a=1&%61=2" counts as a repeat.
        if (fields.contains(*key)) {
            *error = QStringLiteral("The request body repeats the field %1.").arg(*key);
            return std::nullopt;
        }
        fields.insert(*key, *value);
    }
    return fields;
}
