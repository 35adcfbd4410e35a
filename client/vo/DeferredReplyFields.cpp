/*
 * Notes where a record's unread fields lie in the reply's bytes and makes each value once, on
 * request. All fields share one source, and one bit per field in m_pending tells what is still
 * unread.
 */
#include "vo/DeferredReplyFields.h"

#include "services/ReplyDocument.h"
#include "vo/ReplyFieldReader.h"

void DeferredReplyFields::defer(int field, const ReplyDocument &document, int node)
{
    Q_ASSERT(field >= 0 && field < maxFields);
    if (node < 0)
        return;
    const ReplyDocument::Node &n = document.node(node);
    if (!m_source)
        m_source = document.source();
    // Offsets only fit the bytes they were taken from, so fields pending together must share one
    // document.
    Q_ASSERT(m_source == document.source());
    // The scanner refuses replies of 4 GB and more, so offsets fit; lengths keep their top bit.
    m_places[size_t(field)] = Place{n.textAt, n.textLength | (n.needsDecoding() ? needsDecodingBit : 0)};
    m_pending |= quint8(1u << field);
}

QByteArrayView DeferredReplyFields::content(int field) const
{
    const Place place = m_places[size_t(field)];
    return QByteArrayView(m_source->bytes.constData() + place.at, place.length & ~needsDecodingBit);
}

bool DeferredReplyFields::needsDecoding(int field) const
{
    return m_places[size_t(field)].length & needsDecodingBit;
}

QString DeferredReplyFields::takeText(int field)
{
    if (!isPending(field))
        return {};
    // Must come before forget, which may free the bytes that content points into.
    const QString text = ReplyDocument::textOf(content(field), needsDecoding(field));
    forget(field);
    return text;
}

QDateTime DeferredReplyFields::takeDateTime(int field)
{
    if (!isPending(field))
        return {};
    const QDateTime moment
        = ReplyFieldReader::dateTimeOf(content(field), needsDecoding(field), m_source->dayOffsets);
    forget(field);
    return moment;
}

void DeferredReplyFields::forget(int field)
{
    // With fields 1 and 3 pending the mask is 10; reading field 3 leaves 2, and reading field 1
    // leaves 0 and releases the reply.
    m_pending &= quint8(~(1u << field));
    if (!m_pending)
        m_source.reset();
}
