/*
 * Appends the whole document to one buffer, from the declaration and root tag in the constructor
 * to the root's end tag in finish(). Records nest as a stack, and each endRecord() needs an open
 * record to close. Texts are escaped, but names are not. finish() moves the buffer out, so the
 * writer is done after it.
 */
#include "ReplyWriter.h"

#include "toolkit/core/Utf8Append.h"

namespace {

void appendReference(QByteArray &out, char16_t c)
{
    switch (c) {
    case u'<':
        out.append("&lt;");
        break;
    case u'>':
        // Only "]]>" needs it, but one rule for every '>' keeps the scan simple.
        out.append("&gt;");
        break;
    case u'&':
        out.append("&amp;");
        break;
    default: // '\r'
        out.append("&#13;");
        break;
    }
}

// What a UTF-16 unit below 0x80 needs: 0 written as is, 1 a reference, 2 left out.
constexpr quint8 asciiRule(char16_t c)
{
    if (c == u'<' || c == u'>' || c == u'&' || c == u'\r')
        return 1;
    if (c < 0x20 && c != u'\t' && c != u'\n')
        return 2;
    return 0;
}

} // namespace

ReplyWriter::ReplyWriter(const QString &root) : m_root(root.toUtf8())
{
    m_out.reserve(4096);
    m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    open(m_root);
}

void ReplyWriter::open(QByteArrayView name)
{
    m_out.append('<');
    m_out.append(name);
    m_out.append('>');
}

void ReplyWriter::close(QByteArrayView name)
{
    m_out.append("</");
    m_out.append(name);
    m_out.append('>');
}

void ReplyWriter::beginRecord(const QString &name)
{
    // Names lie end to end in one array, with the start of each kept apart: "list" then "row"
    // gives "listrow" with starts 0 and 4. The innermost name therefore runs from the last start
    // to the end.
    m_openAt.append(m_openNames.size());
    m_openNames.append(name.toUtf8());
    open(QByteArrayView(m_openNames).sliced(m_openAt.last()));
}

void ReplyWriter::endRecord()
{
    const qsizetype at = m_openAt.takeLast();
    close(QByteArrayView(m_openNames).sliced(at));
    // Cut only after the end tag is written, since close() reads a view into this array.
    m_openNames.truncate(at);
}

void ReplyWriter::appendEscaped(QByteArray &out, QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of characters written as they are, copied at once.
        const qsizetype from = i;
        // The bound of 0x80 comes first because asciiRule() answers 0 for larger units too, and
        // those need encoding.
        while (i < n && p[i] < 0x80 && asciiRule(p[i]) == 0)
            ++i;
        if (i > from) {
            const qsizetype at = out.size();
            out.resize(at + (i - from));
            char *dst = out.data() + at;
            for (qsizetype k = from; k < i; ++k)
                *dst++ = char(p[k]);
        }
        if (i >= n)
            break;
        const char16_t c = p[i];
        if (c < 0x80) {
            if (asciiRule(c) == 1)
                appendReference(out, c);
            ++i;
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(p[i + 1])) {
                ++i; // unpaired: no character at all
                continue;
            }
            // Two units make one character: 0xD83D and 0xDE00 give U+1F600, so the index moves by
            // two.
            cp = QChar::surrogateToUcs4(c, p[i + 1]);
            i += 2;
        } else {
            ++i;
            // A low surrogate met here has no high one before it, as a valid pair was taken whole
            // above.
            if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
                continue;
        }
        Utf8Append::append(out, cp);
    }
}

void ReplyWriter::field(const char *name, const std::optional<QString> &value)
{
    text(name, value);
}

void ReplyWriter::field(const char *name, qint64 value)
{
    number(name, value);
}

void ReplyWriter::field(const QString &name, const std::optional<QString> &value)
{
    text(name.toUtf8(), value);
}

void ReplyWriter::field(const QString &name, qint64 value)
{
    number(name.toUtf8(), value);
}

void ReplyWriter::item(const QString &name, const QString &value)
{
    text(name.toUtf8(), value);
}

void ReplyWriter::text(QByteArrayView name, const std::optional<QString> &value)
{
    if (!value)
        return;
    open(name);
    appendEscaped(m_out, *value);
    close(name);
}

void ReplyWriter::number(QByteArrayView name, qint64 value)
{
    open(name);
    m_out.append(QByteArray::number(value));
    close(name);
}

QByteArray ReplyWriter::finish()
{
    // Records still open are closed innermost first, so the document stays well nested.
    while (!m_openAt.isEmpty())
        endRecord();
    close(m_root);
    m_out.append('\n');
    return std::move(m_out);
}
