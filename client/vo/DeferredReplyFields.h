#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

class ReplyDocument;
struct ReplySource;

// Where a record's unread fields lie in the reply it came from. A list of thousands of
// records is decoded in one go, but a screen reads the texts and dates of the few lines it
// shows: making them up front (an allocation per text, a zone look-up per date) cost more
// than the whole decode. The record keeps the reply's bytes and, per field, where its
// content lies; the first read makes the value, which the record then keeps, and once every
// field has been read the reply is let go. Used on the UI thread only, as the records are.
class DeferredReplyFields
{
public:
    static constexpr int maxFields = 8;

    // Field `field` is the content of leaf `node` of `document` (-1: absent, nothing kept).
    void defer(int field, const ReplyDocument &document, int node);
    bool isPending(int field) const { return m_pending & (1u << field); }

    // The field's value, read once: it is no longer pending afterwards.
    QString takeText(int field);
    QDateTime takeDateTime(int field);

private:
    struct Place
    {
        quint32 at = 0;
        quint32 length = 0; // top bit: the content holds references or line ends to decode
    };
    static constexpr quint32 needsDecodingBit = 1u << 31;
    QByteArrayView content(int field) const;
    bool needsDecoding(int field) const;
    // Dropped with the last pending field, so the reply is freed once nothing refers to it.
    void forget(int field);

    std::shared_ptr<const ReplySource> m_source;
    std::array<Place, maxFields> m_places{};
    quint8 m_pending = 0;
};
