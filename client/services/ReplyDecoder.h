#pragma once

#include "services/ReplyValue.h"

#include <QByteArray>
#include <QString>

// Turns a reply body into a ReplyValue.
//
// An XML document becomes a record whose one member is the root element; anything that is
// not an XML document is the bare outcome text. The decoder refuses what a well-behaved
// server never sends and a hostile one might: bodies over the size limit, document type
// declarations (and with them every entity declaration, so no entity expansion) as soon as
// one opens, nesting deeper than the depth limit, more elements than the element limit when
// one is set, start tags with hundreds of attributes, and malformed documents. Any body is
// decoded or refused in one pass over its bytes, in memory a small multiple of its size. A
// refusal is an error, never a partial tree.
class ReplyDecoder
{
public:
    enum class Format {
        Auto, // XML when the body is an XML document, otherwise the bare text
        Xml, // must be an XML document
        Text, // always the bare text
    };

    struct Limits
    {
        qint64 maxBytes = 64 * 1024 * 1024;
        int maxDepth = 64;
        // 0: none of its own. The byte limit bounds the count already (an element takes at
        // least four bytes, and costs 24 in the decoded document); a 10,000-callback reply
        // has about 170,000.
        qint64 maxElements = 0;
    };

    struct Result
    {
        bool ok = false;
        ReplyValue value;
        QString error; // why the body was refused; empty when ok
    };

    // contentType is the reply's Content-Type header (may be empty). A text/plain reply is
    // always the bare text; an XML content type requires an XML document.
    static Result decode(
        const QByteArray &body, const QByteArray &contentType, Format format, const Limits &limits);
    static Result decode(
        const QByteArray &body, const QByteArray &contentType = {}, Format format = Format::Auto);

    // True when the body, past a byte-order mark and white space, opens with markup.
    static bool looksLikeXml(const QByteArray &body);

    ReplyDecoder() = delete;
};
