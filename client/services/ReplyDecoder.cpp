#include "services/ReplyDecoder.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <vector>

namespace {

ReplyDecoder::Result refused(QString why)
{
    ReplyDecoder::Result r;
    r.error = std::move(why);
    return r;
}

ReplyDecoder::Result decodedText(const QByteArray &body)
{
    // Outcome texts are UTF-8; a body that is not is unreadable, not a message to show.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        return refused(u"reply text is not valid UTF-8"_qs);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    ReplyDecoder::Result r;
    r.ok = true;
    r.value = ReplyValue::fromText(text.isNull() ? QString(u""_qs) : text);
    return r;
}

// One open element while reading.
struct Frame
{
    QString name;
    ReplyValue record; // members once a child element has closed
    QString text; // character data, kept only while the element is a leaf
    bool hasChildren = false;
};

// Replies repeat a handful of element names thousands of times; sharing one QString per
// name saves an allocation per element.
class NameTable
{
public:
    QString intern(QStringView name)
    {
        for (const QString &known : m_names) {
            if (known == name)
                return known;
        }
        QString fresh = name.toString();
        if (m_names.size() < 64)
            m_names.push_back(fresh);
        return fresh;
    }

private:
    std::vector<QString> m_names;
};

// The most attributes a start tag may carry. Replies carry none, and the XML reader checks
// each attribute against all earlier ones of its tag, so a tag with a hundred thousand
// attributes would hold the UI thread for minutes before the first token comes back.
constexpr int maxAttributesPerTag = 256;

// One pass over the raw bytes, ahead of the reader: false when a start tag has more than
// `max` attributes. Exact for well-formed documents (markup characters in text must be
// escaped); on a malformed one it may count wrongly, and the reader refuses it anyway.
bool attributesWithin(const QByteArray &body, int max)
{
    const char *p = body.constData();
    const qsizetype n = body.size();
    const auto skipPast = [&](qsizetype from, const char *end) {
        const qsizetype at = body.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    qsizetype i = 0;
    while ((i = body.indexOf('<', i)) >= 0) {
        const char next = i + 1 < n ? p[i + 1] : '\0';
        if (next == '/') {
            i += 2;
        } else if (next == '?') {
            i = skipPast(i + 2, "?>");
        } else if (next == '!') {
            const QByteArrayView rest(p + i, n - i);
            if (rest.startsWith("<!--"))
                i = skipPast(i + 4, "-->");
            else if (rest.startsWith("<![CDATA["))
                i = skipPast(i + 9, "]]>");
            else
                i += 2;
        } else {
            int attributes = 0;
            char quote = 0;
            for (++i; i < n; ++i) {
                const char c = p[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > max)
                        return false;
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
        }
    }
    return true;
}

ReplyDecoder::Result decodedXml(const QByteArray &body, const ReplyDecoder::Limits &limits)
{
    if (!attributesWithin(body, maxAttributesPerTag))
        return refused(u"an element with more than %1 attributes"_qs.arg(maxAttributesPerTag));

    NameTable names;
    QXmlStreamReader xml(body);
    // No DTD is ever accepted below, so entities are never declared; the limit is a second
    // line should that change.
    xml.setEntityExpansionLimit(0);

    ReplyValue result = ReplyValue::makeRecord();
    std::vector<Frame> stack;
    stack.reserve(16);
    bool sawRoot = false;
    qint64 elements = 0;

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return refused(u"document type declarations are not accepted"_qs);
        case QXmlStreamReader::EntityReference:
            return refused(u"entity references are not accepted"_qs);
        case QXmlStreamReader::StartElement:
            if (stack.empty() && sawRoot)
                return refused(u"more than one root element"_qs);
            if (static_cast<int>(stack.size()) >= limits.maxDepth)
                return refused(u"elements nested deeper than %1 levels"_qs.arg(limits.maxDepth));
            // Each element costs far more in the tree than its few bytes on the wire.
            if (++elements > limits.maxElements)
                return refused(u"more than %1 elements"_qs.arg(limits.maxElements));
            sawRoot = true;
            if (!stack.empty()) {
                Frame &parent = stack.back();
                parent.hasChildren = true;
                parent.text.clear();
            }
            stack.push_back(Frame{names.intern(xml.name()), {}, {}, false});
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty() && !stack.back().hasChildren) {
                QString &text = stack.back().text;
                if (text.isNull())
                    text = xml.text().toString();
                else
                    text += xml.text();
            }
            break;
        case QXmlStreamReader::EndElement: {
            Frame done = std::move(stack.back());
            stack.pop_back();
            ReplyValue value = done.hasChildren
                ? (done.record ? std::move(done.record) : ReplyValue::makeRecord())
                : ReplyValue::fromText(std::move(done.text));
            if (stack.empty())
                result.addMember(std::move(done.name), std::move(value));
            else
                stack.back().record.addMember(std::move(done.name), std::move(value));
            break;
        }
        default:
            break;
        }
    }
    if (xml.hasError())
        return refused(u"malformed XML at line %1, column %2: %3"_qs.arg(xml.lineNumber())
                           .arg(xml.columnNumber())
                           .arg(xml.errorString()));
    if (!sawRoot)
        return refused(u"XML document without a root element"_qs);

    ReplyDecoder::Result r;
    r.ok = true;
    r.value = std::move(result);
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
        return refused(
            u"reply of %1 bytes is over the limit of %2 bytes"_qs.arg(body.size()).arg(limits.maxBytes));

    if (format == Format::Text)
        return decodedText(body);
    // An empty body is the empty reply whatever its type claims; the commands tell it from
    // a document that lacks their element.
    if (format == Format::Auto && body.trimmed().isEmpty())
        return decodedText(body);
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
