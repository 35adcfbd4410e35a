/*
 * Walks the reply once with the cursor m_i, checking the bytes and appending a node for each
 * element. run() looks at the byte at the cursor and hands over to text(), startTag(), endTag() or
 * markup(); a handler returns an empty string with the cursor past what it read, or the reason for
 * refusal, which ends the scan. The stack m_open links children to parents and gathers whether a
 * leaf's text will need decoding, which endTag() writes into the node. Loops read without a bounds
 * test because the byte array's closing NUL belongs to no accepted class. Texts are not decoded
 * here; ReplyDocument does that later, relying on the forms accepted here.
 */
#include "services/ReplyScanner.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// What a byte means inside character data.
enum Class : quint8 {
    Plain = 0,
    Open, // '<'
    Amp, // '&'
    Cr, // '\r'
    Bad, // a control character XML does not allow (and the terminating NUL)
    High, // the lead of a multi-byte UTF-8 sequence, or an invalid byte
    Bracket, // ']', which may close "]]>" where it is not allowed
};

constexpr std::array<quint8, 256> textClasses()
{
    // Value-initialised to zero, which is Plain, so just the exceptions are written below.
    std::array<quint8, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[size_t(c)] = Bad;
    t['\t'] = Plain;
    t['\n'] = Plain;
    t['\r'] = Cr;
    t['<'] = Open;
    t['&'] = Amp;
    t[']'] = Bracket;
    for (int c = 0x80; c < 0x100; ++c)
        t[size_t(c)] = High;
    return t;
}
constexpr std::array<quint8, 256> textClass = textClasses();

// 1: may start a name; 2: may continue one. Bytes from 0x80 on are checked as UTF-8.
constexpr std::array<quint8, 256> nameClasses()
{
    // Zero means the byte cannot be part of a name, so the closing NUL ends a name by itself.
    std::array<quint8, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] = 3;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = 3;
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = 2;
    t['_'] = 3;
    t[':'] = 3;
    t['-'] = 2;
    t['.'] = 2;
    for (int c = 0x80; c < 0x100; ++c)
        t[size_t(c)] = 3;
    return t;
}
constexpr std::array<quint8, 256> nameClass = nameClasses();

bool isSpace(uchar c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Serves a single scan. It keeps references to the document's node table and to the limits and a
// raw pointer to the bytes, so all three must stay in place until run() returns.
class Scan
{
public:
    Scan(ReplyDocument &document, const ReplyScanner::Limits &limits)
        : m_doc(document),
          m_nodes(document.nodes()),
          m_limits(limits),
          m_p(reinterpret_cast<const uchar *>(document.bytes().constData())),
          m_n(document.bytes().size())
    { }

    QString run();

private:
    // An element whose end tag has not come yet. It holds indices, not pointers, because the node
    // table may move as it grows. lastChild is -1 until a child appears, and lets the next sibling
    // be linked without walking the chain.
    struct OpenElement
    {
        int node;
        int lastChild;
        bool needsDecoding;
    };

    QString malformed(qsizetype at, const QString &why) const;
    // Length of the valid UTF-8 sequence of an XML character at `at`, 0 when there is none.
    int utf8At(qsizetype at) const;
    // Past a name at m_i; false when there is none.
    bool name();
    QString reference(); // at '&'
    QString startTag();
    QString endTag();
    QString markup(); // at "<!" or "<?"
    // Past `end`, checking the characters before it; false when it never comes.
    bool skipPast(const char *end, qsizetype endLength);
    QString text();

    ReplyDocument &m_doc;
    std::vector<ReplyDocument::Node> &m_nodes;
    const ReplyScanner::Limits &m_limits;
    const uchar *m_p;
    const qsizetype m_n;
    // A byte offset, as are the positions given to malformed(). It may equal m_n, where the
    // closing NUL is read.
    qsizetype m_i = 0;
    // The bottom entry stands for the document node, so a size of 1 means the cursor is outside
    // the root element.
    std::vector<OpenElement> m_open;
    qint64 m_elements = 0;
    bool m_sawRoot = false;
    QString m_refusal; // a refusal that is no malformation (limits, document types)
};

QString Scan::malformed(qsizetype at, const QString &why) const
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype k = 0; k < at && k < m_n; ++k) {
        if (m_p[k] == '\n') {
            ++line;
            lineStart = k + 1;
        }
    }
    return QStringLiteral("malformed XML at line %1, column %2: %3")
        .arg(line)
        .arg(at - lineStart + 1)
        .arg(why);
}

// Gathers the code point from the lead byte's low bits and six bits from each following byte. E2
// 82 AC gives 0x2, then 0x82, then 0x20AC, and length 3. At the end of the reply it reads the NUL,
// which is no XML character, and returns 0, so callers' loops stop there.
int Scan::utf8At(qsizetype at) const
{
    const uchar *s = m_p + at;
    const qsizetype left = m_n - at;
    const uchar c = s[0];
    char32_t cp = 0;
    int length = 0;
    if (c < 0x80) {
        return isXmlChar(c) ? 1 : 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // The leads C0 and C1 are left out because they could encode just values below 0x80; that
        // is why the overlong test further down needs to cover lengths 3 and 4 alone.
        length = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the reply is refused before its missing bytes are read.
    if (left < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    // Overlong forms, surrogates and the two non-characters XML leaves out.
    if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || !isXmlChar(cp))
        return 0;
    return length;
}

// On success the cursor stands on the first byte that cannot continue the name; the caller decides
// whether that byte is acceptable. On failure it may be left inside the name, so callers report
// the position they want.
bool Scan::name()
{
    if (!(nameClass[m_p[m_i]] & 1))
        return false;
    // Classes 2 and 3 are both non-zero, so this accepts starters as well as digits, '-' and '.'.
    while (nameClass[m_p[m_i]]) {
        if (m_p[m_i] < 0x80) {
            ++m_i;
            continue;
        }
        const int length = utf8At(m_i);
        if (!length)
            return false;
        m_i += length;
    }
    return true;
}

// Validates without storing the value. decodeInto() later searches for the ';' and converts the
// digits with no checks of its own, so whatever is accepted here must be something referenced()
// can translate.
QString Scan::reference()
{
    const qsizetype at = m_i;
    ++m_i;
    if (m_p[m_i] == '#') {
        ++m_i;
        const bool hex = m_p[m_i] == 'x';
        if (hex)
            ++m_i;
        char32_t value = 0;
        int digits = 0;
        for (;; ++m_i, ++digits) {
            const uchar c = m_p[m_i];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                d = (c | 0x20) - 'a' + 10;
            if (d < 0)
                break;
            // Stops growing once past the last code point, so a long run of digits cannot wrap
            // round to a valid character. The largest value reached is 0x10FFFF * 16 + 15, which
            // fits in 32 bits. "&#x41;" gives 4, then 4 * 16 + 1 = 65.
            if (value <= 0x10FFFF)
                value = value * (hex ? 16 : 10) + char32_t(d);
        }
        // Catches "&#;" through the digit count, and values such as 0 or a surrogate through
        // isXmlChar().
        if (!digits || m_p[m_i] != ';' || !isXmlChar(value))
            return malformed(at, QStringLiteral("invalid character reference"));
        ++m_i;
        return {};
    }
    const qsizetype nameAt = m_i;
    if (!name() || m_p[m_i] != ';')
        return malformed(at, QStringLiteral("malformed entity reference"));
    const QByteArrayView entity(reinterpret_cast<const char *>(m_p) + nameAt, m_i - nameAt);
    ++m_i;
    // These are the names referenced() knows. A name added here without a case there would be read
    // as decimal digits.
    if (entity == "amp" || entity == "lt" || entity == "gt" || entity == "quot" || entity == "apos")
        return {};
    return malformed(at, QStringLiteral("entity '%1' is not declared").arg(QString::fromUtf8(entity)));
}

bool Scan::skipPast(const char *end, qsizetype endLength)
{
    for (;;) {
        // The end mark is tried first: it starts with an ASCII character, which the fast branch
        // below would step over. The length test keeps memcmp inside the reply.
        const uchar c = m_p[m_i];
        if (c == uchar(end[0]) && m_n - m_i >= endLength
            && std::memcmp(m_p + m_i, end, size_t(endLength)) == 0) {
            m_i += endLength;
            return true;
        }
        if (c >= 0x20 && c < 0x80) {
            ++m_i;
            continue;
        }
        // Reached for control characters, bytes from 0x80 on and the closing NUL. The position
        // tells the end of the reply from a NUL inside it, which utf8At() refuses.
        if (m_i >= m_n)
            return false;
        const int length = utf8At(m_i);
        if (!length)
            return false;
        m_i += length;
    }
}

// Handles what is neither element nor text. The opening marks are skipped by the same lengths
// decodeInto() uses, so both agree where a section starts; in "<!-->" the opening dashes do not
// count towards the closing "-->".
QString Scan::markup()
{
    const qsizetype at = m_i;
    const QByteArrayView rest(reinterpret_cast<const char *>(m_p) + m_i, m_n - m_i);
    const bool inElement = m_open.size() > 1;
    if (rest.startsWith("<?")) {
        m_i += 2;
        const qsizetype targetAt = m_i;
        if (!name())
            return malformed(at, QStringLiteral("processing instruction without a target"));
        // Kept to recognise "xml" in any letter case. Offset 3 also counts as the start when run()
        // has skipped a byte order mark.
        const QByteArrayView target(reinterpret_cast<const char *>(m_p) + targetAt, m_i - targetAt);
        // The XML declaration comes first or not at all.
        if (target.compare("xml", Qt::CaseInsensitive) == 0 && at != 0 && !(at == 3 && m_p[0] == 0xEF))
            return malformed(at, QStringLiteral("XML declaration not at the start"));
        if (!skipPast("?>", 2))
            return malformed(at, QStringLiteral("unterminated processing instruction"));
    } else if (rest.startsWith("<!--")) {
        m_i += 4;
        if (!skipPast("-->", 3))
            return malformed(at, QStringLiteral("unterminated comment"));
    } else if (rest.startsWith("<![CDATA[")) {
        if (!inElement)
            return malformed(at, QStringLiteral("CDATA section outside the root element"));
        m_i += 9;
        if (!skipPast("]]>", 3))
            return malformed(at, QStringLiteral("unterminated CDATA section"));
    } else if (rest.startsWith("<!DOCTYPE")) {
        // Refused before anything of it is read: its declarations are where the costly
        // and dangerous parts of XML live.
        m_refusal = QStringLiteral("document type declarations are not accepted");
        return m_refusal;
    } else {
        return malformed(at, QStringLiteral("unknown markup"));
    }
    // Tells the text reader to drop the comment or instruction, or to unwrap the CDATA section.
    // Outside the root there is no text to mark.
    if (inElement)
        m_open.back().needsDecoding = true;
    return {};
}

// Reads a whole tag before adding its node, so a refused tag leaves no node behind. An element
// with a separate end tag is then pushed on m_open for endTag() to finish.
QString Scan::startTag()
{
    const qsizetype at = m_i;
    if (m_open.size() == 1 && m_sawRoot)
        return malformed(at, QStringLiteral("more than one root element"));
    // Leaves out the document's entry, so the root has depth 0. With maxDepth 2 the root and its
    // children pass and a grandchild is refused.
    const int depth = int(m_open.size()) - 1;
    if (depth >= m_limits.maxDepth) {
        m_refusal = QStringLiteral("elements nested deeper than %1 levels").arg(m_limits.maxDepth);
        return m_refusal;
    }
    if (++m_elements > m_limits.maxElements && m_limits.maxElements > 0) {
        m_refusal = QStringLiteral("more than %1 elements").arg(m_limits.maxElements);
        return m_refusal;
    }
    m_sawRoot = true;
    ++m_i;
    const qsizetype nameAt = m_i;
    if (!name())
        return malformed(at, QStringLiteral("invalid element name"));
    // The length shares a 32-bit field with the flags, so a longer name would spill into the flag
    // bits.
    const qsizetype nameLength = m_i - nameAt;
    if (nameLength > qsizetype(ReplyDocument::MaxNameLength))
        return malformed(at, QStringLiteral("element name too long"));

    // Attributes carry nothing a reply reads; they are checked and counted.
    int attributes = 0;
    for (;;) {
        // Remembered before the white space is skipped, because an attribute must be set apart
        // from what precedes it: in <a b="1"c="2"> the tag is refused at c.
        const bool spaced = isSpace(m_p[m_i]);
        while (isSpace(m_p[m_i]))
            ++m_i;
        const uchar c = m_p[m_i];
        // Looking one byte ahead is within bounds, since a '/' is not the closing NUL and so
        // something follows it.
        if (c == '>' || (c == '/' && m_p[m_i + 1] == '>'))
            break;
        if (!spaced)
            return malformed(m_i, QStringLiteral("expected white space or the end of the tag"));
        if (++attributes > m_limits.maxAttributes) {
            m_refusal = QStringLiteral("an element with more than %1 attributes").arg(m_limits.maxAttributes);
            return m_refusal;
        }
        if (!name())
            return malformed(m_i, QStringLiteral("invalid attribute name"));
        while (isSpace(m_p[m_i]))
            ++m_i;
        if (m_p[m_i] != '=')
            return malformed(m_i, QStringLiteral("attribute without a value"));
        ++m_i;
        while (isSpace(m_p[m_i]))
            ++m_i;
        const uchar quote = m_p[m_i];
        if (quote != '"' && quote != '\'')
            return malformed(m_i, QStringLiteral("attribute value without quotes"));
        ++m_i;
        for (;;) {
            const uchar v = m_p[m_i];
            // Just the quote that opened the value closes it; the other kind passes below as an
            // ordinary character.
            if (v == quote) {
                ++m_i;
                break;
            }
            if (v == '<')
                return malformed(m_i, QStringLiteral("'<' in an attribute value"));
            if (v == '&') {
                if (QString why = reference(); !why.isEmpty())
                    return why;
                continue;
            }
            // At the end of the reply the NUL yields 0, so a value whose quote is missing stops
            // here.
            const int length = utf8At(m_i);
            if (!length || m_i >= m_n)
                return malformed(m_i, QStringLiteral("unterminated attribute value"));
            m_i += length;
        }
    }

    const int index = int(m_nodes.size());
    ReplyDocument::Node node;
    node.nameAt = quint32(nameAt);
    node.nameLengthAndFlags = quint32(nameLength);
    // This reference must not be used after the push onto m_open below, which may move the
    // entries.
    OpenElement &parent = m_open.back();
    // Links are written by index before the node is pushed. In <r><a/><b/></r> the nodes are 0
    // document, 1 r, 2 a, 3 b: a becomes the first child of node 1, and b the next sibling of node
    // 2.
    if (parent.lastChild >= 0)
        m_nodes[size_t(parent.lastChild)].nextSibling = index;
    else
        m_nodes[size_t(parent.node)].firstChild = index;
    parent.lastChild = index;
    parent.needsDecoding = false; // a record's own text is dropped
    // An empty-element tag is complete at once: its text length stays 0 and it is not put on the
    // stack, as no end tag will follow.
    if (m_p[m_i] == '/') {
        m_i += 2;
        node.textAt = quint32(m_i);
        m_nodes.push_back(node);
        return {};
    }
    ++m_i;
    node.textAt = quint32(m_i);
    m_nodes.push_back(node);
    m_open.push_back(OpenElement{index, -1, false});
    return {};
}

// Closes the innermost open element and fixes its text length. Nothing is pushed to the node table
// here, so the node reference stays valid.
QString Scan::endTag()
{
    const qsizetype at = m_i;
    if (m_open.size() == 1)
        return malformed(at, QStringLiteral("closing tag without an open element"));
    const OpenElement open = m_open.back();
    ReplyDocument::Node &node = m_nodes[size_t(open.node)];
    const qsizetype nameLength = node.nameLength();
    m_i += 2;
    // Names are short: compared here rather than through a call.
    const uchar *name = m_p + node.nameAt;
    qsizetype k = 0;
    while (k < nameLength && m_i + k < m_n && m_p[m_i + k] == name[k])
        ++k;
    if (k != nameLength)
        return malformed(at, QStringLiteral("closing tag does not match the open element"));
    m_i += nameLength;
    // The bytes matched for the length of the open name, but the tag's name may go on: "</ab>"
    // agrees with an open "a" until this test sees the 'b'.
    if (nameClass[m_p[m_i]])
        return malformed(at, QStringLiteral("closing tag does not match the open element"));
    while (isSpace(m_p[m_i]))
        ++m_i;
    if (m_p[m_i] != '>')
        return malformed(m_i, QStringLiteral("expected '>'"));
    // Just leaves get a length and the flag. In <a>hi</a> the text starts at 3 and the end tag at
    // 5, giving length 2. An element with children keeps length 0, so white space between its
    // children is not taken as text.
    if (open.lastChild < 0) {
        node.textLength = quint32(at - node.textAt);
        if (open.needsDecoding)
            node.nameLengthAndFlags |= ReplyDocument::NeedsDecoding;
    }
    ++m_i;
    m_open.pop_back();
    return {};
}

QString Scan::text()
{
    // Holds for the whole call, because text() neither opens nor closes elements.
    const bool outside = m_open.size() == 1;
    for (;;) {
        // White space is allowed around the root, so it is skipped first; whatever is still Plain
        // after that is real text.
        if (outside) {
            while (isSpace(m_p[m_i]))
                ++m_i;
            if (textClass[m_p[m_i]] == Plain)
                return malformed(m_i, QStringLiteral("text outside the root element"));
        }
        // Plain characters, the bulk of every reply, cost one table look-up each.
        while (textClass[m_p[m_i]] == Plain)
            ++m_i;
        switch (textClass[m_p[m_i]]) {
        case Open:
            return {};
        case Amp:
            if (outside)
                return malformed(m_i, QStringLiteral("text outside the root element"));
            if (QString why = reference(); !why.isEmpty())
                return why;
            m_open.back().needsDecoding = true;
            break;
        // Reached inside an element alone, since the white space skipped outside includes carriage
        // returns. The byte stays as it is; decoding turns it into a line feed.
        case Cr:
            m_open.back().needsDecoding = true;
            ++m_i;
            break;
        case Bracket:
            if (outside)
                return malformed(m_i, QStringLiteral("text outside the root element"));
            // The second look-ahead is evaluated after the first found a ']', so it cannot pass
            // the closing NUL. Moving on by one byte matters for "]]]>", where the match begins at
            // the second bracket.
            if (m_p[m_i + 1] == ']' && m_p[m_i + 2] == '>')
                return malformed(m_i, QStringLiteral("']]>' in text"));
            ++m_i;
            break;
        case High: {
            if (outside)
                return malformed(m_i, QStringLiteral("text outside the root element"));
            const int length = utf8At(m_i);
            if (!length)
                return malformed(m_i, QStringLiteral("not a valid UTF-8 XML character"));
            m_i += length;
            break;
        }
        default: // Bad, or the end
            // The closing NUL and a NUL within the reply share the class Bad; the position alone
            // separates a normal end from a forbidden character.
            if (m_i >= m_n)
                return {};
            return malformed(m_i, QStringLiteral("character not allowed in XML"));
        }
    }
}

QString Scan::run()
{
    m_nodes.clear();
    // Room for an element every 16 bytes (replies have one about every 35): the table is
    // then filled without moving, and pages never reached are never touched.
    m_nodes.reserve(size_t(m_n / 16 + 2));
    // The document's node must come first, as the stack's bottom entry and the readers refer to it
    // as index 0.
    m_nodes.push_back(ReplyDocument::Node{});
    // One entry for each level plus the document's. The cap keeps a very large limit from
    // reserving memory up front; deeper documents just make the vector grow.
    m_open.reserve(size_t(std::min(m_limits.maxDepth, 1024)) + 1);
    m_open.push_back(OpenElement{0, -1, false});
    if (m_n >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF)
        m_i = 3;
    // Each turn either advances the cursor or returns a reason, which is what ends this loop. A
    // handler that returned an empty string without moving would repeat for ever.
    while (m_i < m_n) {
        QString why;
        if (m_p[m_i] != '<') {
            why = text();
        } else {
            // For a '<' as the last byte this reads the NUL and goes to startTag(), which refuses
            // the missing name.
            const uchar next = m_p[m_i + 1];
            if (next == '/')
                why = endTag();
            else if (next == '!' || next == '?')
                why = markup();
            else
                why = startTag();
        }
        if (!why.isEmpty())
            return why;
    }
    if (m_open.size() > 1)
        return malformed(m_n, QStringLiteral("the document ends inside an element"));
    // Reached for an empty reply or one with just white space, comments or instructions.
    if (!m_sawRoot)
        return QStringLiteral("XML document without a root element");
    return {};
}

} // namespace

QString ReplyScanner::scan(ReplyDocument &document, const Limits &limits)
{
    // Nodes store offsets in 32 bits, so the size is limited before the first one is narrowed.
    if (document.bytes().size() >= qsizetype(0xFFFFFFFF))
        return QStringLiteral("reply too large to decode");
    return Scan(document, limits).run();
}
