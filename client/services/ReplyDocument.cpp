#include "services/ReplyDocument.h"

#include "toolkit/core/Utf8Append.h"

namespace {
qsizetype indexAfter(QByteArrayView text, qsizetype from, const char *end)
{
    const qsizetype at = text.indexOf(QByteArrayView(end), from);
    return at < 0 ? text.size() : at + qsizetype(qstrlen(end));
}

// Carriage returns on their own or before a line feed are line ends, as XML reads them;
// only a written character reference stands for a carriage return itself.
void appendNormalized(QByteArray &out, QByteArrayView chars)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = chars.indexOf('\r', from);
        if (cr < 0)
            break;
        out.append(chars.sliced(from, cr - from));
        out.append('\n');
        from = cr + 1;
        if (from < chars.size() && chars[from] == '\n')
            ++from;
    }
    out.append(chars.sliced(from));
}

char32_t referenced(QByteArrayView ref)
{
    // ref is what lies between '&' and ';', checked by the scanner.
    if (ref == "amp")
        return '&';
    if (ref == "lt")
        return '<';
    if (ref == "gt")
        return '>';
    if (ref == "quot")
        return '"';
    if (ref == "apos")
        return '\'';
    char32_t value = 0;
    if (ref.size() > 1 && ref[1] == 'x') {
        for (qsizetype i = 2; i < ref.size(); ++i) {
            const char c = ref[i];
            value = value * 16 + char32_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
    } else {
        for (qsizetype i = 1; i < ref.size(); ++i)
            value = value * 10 + char32_t(ref[i] - '0');
    }
    return value;
}
} // namespace

QByteArrayView ReplyDocument::name(int index) const
{
    const Node &n = node(index);
    return QByteArrayView(m_source->bytes.constData() + n.nameAt, n.nameLength());
}

bool ReplyDocument::nameIs(int index, QStringView wanted) const
{
    const QByteArrayView bytes = name(index);
    if (bytes.size() < wanted.size())
        return false; // UTF-8 takes at least one byte per UTF-16 unit
    // Byte for character, as names almost always are: Qt's comparison of Latin-1 with
    // UTF-16 does it many characters at a time (the records look up sixteen keys each).
    if (bytes.size() == wanted.size() && QLatin1StringView(bytes) == wanted)
        return true;
    // Names beyond ASCII: compare as text.
    for (const QChar c : wanted) {
        if (c.unicode() >= 0x80)
            return QString::fromUtf8(bytes) == wanted;
    }
    return false;
}

QString ReplyDocument::nameText(int index) const
{
    return QString::fromUtf8(name(index));
}

QByteArray ReplyDocument::textBytes(int index) const
{
    const QByteArrayView content = rawText(index);
    if (!node(index).needsDecoding())
        return content.toByteArray();
    QByteArray out;
    decodeInto(content, out);
    return out;
}

void ReplyDocument::decodeInto(QByteArrayView content, QByteArray &out)
{
    out.reserve(out.size() + content.size());
    qsizetype i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (c == '&') {
            const qsizetype end = content.indexOf(';', i);
            Utf8Append::append(out, referenced(content.sliced(i + 1, end - i - 1)));
            i = end + 1;
        } else if (c == '<') {
            const QByteArrayView rest = content.sliced(i);
            if (rest.startsWith("<![CDATA[")) {
                const qsizetype end = content.indexOf(QByteArrayView("]]>"), i + 9);
                appendNormalized(out, content.sliced(i + 9, end - i - 9));
                i = end + 3;
            } else if (rest.startsWith("<!--")) {
                i = indexAfter(content, i + 4, "-->");
            } else {
                i = indexAfter(content, i + 2, "?>");
            }
        } else {
            qsizetype run = i + 1;
            while (run < content.size() && content[run] != '&' && content[run] != '<')
                ++run;
            appendNormalized(out, content.sliced(i, run - i));
            i = run;
        }
    }
}

QString ReplyDocument::text(int index) const
{
    const Node &n = node(index);
    if (n.textLength == 0 || n.needsDecoding())
        return textOf(rawText(index), n.needsDecoding());
    const QByteArrayView raw = rawText(index);
    if (raw.size() > sharedTextLength)
        return QString::fromUtf8(raw);
    const auto known = m_sharedTexts.constFind(raw);
    if (known != m_sharedTexts.cend())
        return *known;
    QString made = QString::fromUtf8(raw);
    if (m_sharedTexts.size() < maxSharedTexts)
        m_sharedTexts.insert(raw, made);
    return made;
}

QString ReplyDocument::textOf(QByteArrayView content, bool needsDecoding)
{
    if (content.isEmpty())
        return QString(QStringLiteral(""));
    if (!needsDecoding)
        return QString::fromUtf8(content);
    // Decoded in a buffer kept by the thread, so a text with a reference costs the one
    // allocation of its QString like any other.
    thread_local QByteArray decoded;
    decoded.resize(0);
    decodeInto(content, decoded);
    const QString made = decoded.isEmpty() ? QString(QStringLiteral("")) : QString::fromUtf8(decoded);
    if (decoded.capacity() > maxKeptBuffer)
        decoded = QByteArray();
    return made;
}

int ReplyDocument::child(int parent, QStringView wanted) const
{
    for (int at = node(parent).firstChild; at >= 0; at = node(at).nextSibling) {
        if (nameIs(at, wanted))
            return at;
    }
    return -1;
}

int ReplyDocument::nextNamed(int index) const
{
    const QByteArrayView wanted = name(index);
    for (int at = node(index).nextSibling; at >= 0; at = node(at).nextSibling) {
        if (name(at) == wanted)
            return at;
    }
    return -1;
}
