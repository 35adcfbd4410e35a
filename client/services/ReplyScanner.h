#pragma once

#include "services/ReplyDocument.h"

#include <QString>

// One pass over a reply's UTF-8 bytes that checks them as an XML document and records
// every element as a node of a ReplyDocument. Every check works on the bytes as they
// come, so a hostile reply is refused in time linear in its size: a document type
// declaration the moment it opens, nesting past the depth, a tag past the attribute
// count, and anything malformed where it occurs.
class ReplyScanner
{
public:
    struct Limits
    {
        int maxDepth = 64;
        qint64 maxElements = 0; // 0: only the size of the reply bounds it
        int maxAttributes = 256;
    };

    // Empty when the document was read whole; otherwise why it was refused (and the
    // document is then to be thrown away).
    static QString scan(ReplyDocument &document, const Limits &limits);

    ReplyScanner() = delete;
};
