#include "services/ReplyDecoder.h"

#include "services/ReplyDocument.h"
#include "services/ReplyScanner.h"

#include <QStringDecoder>

#include <optional>

namespace {

ReplyDecoder::Result refused(QString why)
{
    ReplyDecoder::Result r;
    r.error = std::move(why);
    return r;
}

// A web page is never a reply of the server: it is a captive portal's sign-in page, or a
// front's own page for an error or for maintenance, which some fronts send with 200. Read as
// a document it would be a reply without the element a command looks for, which empties the
// command's list or reads as a wrong password.
ReplyDecoder::Result refusedPage()
{
    return refused(
        QStringLiteral("a web page, not a reply of the server (a captive portal or a front's own page)"));
}

bool isHtmlContentType(const QByteArray &contentType)
{
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "text/html" || mime == "application/xhtml+xml";
}

ReplyDecoder::Result decodedText(const QByteArray &body)
{
    // Outcome texts are UTF-8; a body that is not is unreadable, not a message to show.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        return refused(QStringLiteral("reply text is not valid UTF-8"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    ReplyDecoder::Result r;
    r.ok = true;
    r.value = ReplyValue::fromText(text.isNull() ? QString(QStringLiteral("")) : text);
    return r;
}

// The most attributes a start tag may carry. Replies carry none; the limit keeps a tag
// with a hundred thousand of them from costing more than a glance.
constexpr int maxAttributesPerTag = 256;

// The encoding an XML declaration at the start of the body names, or empty.
QByteArray declaredEncoding(const QByteArray &body)
{
    const qsizetype from = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!QByteArrayView(body).sliced(from).startsWith("<?xml"))
        return {};
    const qsizetype end = body.indexOf("?>", from);
    if (end < 0)
        return {};
    const QByteArrayView declaration = QByteArrayView(body).sliced(from, end - from);
    qsizetype at = declaration.indexOf(QByteArrayView("encoding"));
    if (at < 0)
        return {};
    at += 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const char quote = declaration[at++];
    const qsizetype close = declaration.indexOf(quote, at);
    return close < 0 ? QByteArray() : declaration.sliced(at, close - at).toByteArray().toLower();
}

// The body as UTF-8: replies are, but a document may say it is in another encoding or
// open with a UTF-16 byte-order mark.
std::optional<QByteArray> asUtf8(const QByteArray &body, QString *why)
{
    std::optional<QStringDecoder> decoder;
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        decoder.emplace(body.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    } else {
        const QByteArray encoding = declaredEncoding(body);
        if (encoding.isEmpty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii")
            return body;
        decoder.emplace(encoding.constData());
        if (!decoder->isValid()) {
            *why = QStringLiteral("unsupported encoding %1").arg(QString::fromLatin1(encoding));
            return std::nullopt;
        }
    }
    const QString text = decoder->decode(body);
    if (decoder->hasError()) {
        *why = QStringLiteral("malformed XML: content not in its declared encoding");
        return std::nullopt;
    }
    return text.toUtf8();
}

ReplyDecoder::Result decodedXml(const QByteArray &body, const ReplyDecoder::Limits &limits)
{
    QString why;
    std::optional<QByteArray> utf8 = asUtf8(body, &why);
    if (!utf8)
        return refused(why);
    auto document = std::make_shared<ReplyDocument>(std::move(*utf8));
    ReplyScanner::Limits scanLimits;
    scanLimits.maxDepth = limits.maxDepth;
    scanLimits.maxElements = limits.maxElements;
    scanLimits.maxAttributes = maxAttributesPerTag;
    why = ReplyScanner::scan(*document, scanLimits);
    if (!why.isEmpty())
        return refused(why);
    if (const int root = document->node(0).firstChild;
        root >= 0 && document->name(root).compare("html", Qt::CaseInsensitive) == 0)
        return refusedPage();
    ReplyDecoder::Result r;
    r.ok = true;
    r.value = ReplyValue::fromDocument(std::move(document));
    return r;
}

bool isXmlContentType(const QByteArray &contentType)
{
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "text/xml" || mime == "application/xml" || mime.endsWith("+xml");
}

bool isPlainContentType(const QByteArray &contentType)
{
    return contentType.split(';').first().trimmed().toLower() == "text/plain";
}

} // namespace

bool ReplyDecoder::looksLikeXml(const QByteArray &body)
{
    qsizetype i = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == '\r' || body[i] == '\n'))
        ++i;
    return i < body.size() && body[i] == '<';
}

ReplyDecoder::Result ReplyDecoder::decode(
    const QByteArray &body, const QByteArray &contentType, Format format, const Limits &limits)
{
    if (body.size() > limits.maxBytes)
        return refused(QStringLiteral("reply of %1 bytes is over the limit of %2 bytes")
                           .arg(body.size())
                           .arg(limits.maxBytes));

    if (format == Format::Text)
        return decodedText(body);
    // An empty body is the empty reply whatever its type claims; the commands tell it from
    // a document that lacks their element.
    if (format == Format::Auto && body.trimmed().isEmpty())
        return decodedText(body);
    // Markup served as a page; a bare outcome text served as text/html is still the outcome.
    if (format == Format::Auto && isHtmlContentType(contentType) && looksLikeXml(body))
        return refusedPage();
    if (format == Format::Xml || isXmlContentType(contentType))
        return decodedXml(body, limits);
    if (isPlainContentType(contentType) || !looksLikeXml(body))
        return decodedText(body);
    return decodedXml(body, limits);
}

ReplyDecoder::Result ReplyDecoder::decode(
    const QByteArray &body, const QByteArray &contentType, Format format)
{
    return decode(body, contentType, format, Limits());
}
