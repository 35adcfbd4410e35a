#pragma once

#include "services/LocalDayOffsets.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

// What outlives a decoded document for the records that read some of their fields later:
// the reply's bytes and the table its dates are read through. Records share it, not the
// document's nodes, so a kept list holds the reply once and no per-element index.
struct ReplySource
{
    QByteArray bytes;
    mutable LocalDayOffsets dayOffsets; // read on the UI thread only
};

// A decoded XML reply kept flat: the reply's UTF-8 bytes and one small node per element,
// pointing into them. Texts stay in the bytes until someone reads them, so decoding costs
// one allocation per reply instead of several per element, and freeing it gives the memory
// back whole. Node 0 stands for the document itself; its one child is the root element.
class ReplyDocument
{
public:
    struct Node
    {
        quint32 nameAt = 0; // the element name's bytes
        quint32 textAt = 0; // a leaf's content between its tags
        quint32 textLength = 0;
        qint32 firstChild = -1;
        qint32 nextSibling = -1;
        quint32 nameLengthAndFlags = 0; // name length in the low 24 bits

        quint32 nameLength() const { return nameLengthAndFlags & 0xFFFFFF; }
        bool hasChildren() const { return firstChild >= 0; }
        // The content holds an entity, a character reference, a carriage return, a
        // comment, a CDATA section or a processing instruction.
        bool needsDecoding() const { return nameLengthAndFlags & NeedsDecoding; }
    };
    static constexpr quint32 NeedsDecoding = 1u << 24;
    static constexpr quint32 MaxNameLength = 0xFFFFFF;

    explicit ReplyDocument(QByteArray bytes)
        : m_source(std::make_shared<ReplySource>(ReplySource{std::move(bytes), {}}))
    { }

    const Node &node(int index) const { return m_nodes[size_t(index)]; }
    int nodeCount() const { return int(m_nodes.size()); }

    QByteArrayView name(int index) const;
    bool nameIs(int index, QStringView name) const;
    QString nameText(int index) const;

    // A leaf's content as XML defines its text: references replaced, CDATA taken as is,
    // comments and processing instructions dropped, line ends made line feeds.
    QString text(int index) const;
    // The same rule for content lifted out of a document: `content` as it stands between
    // the tags, `needsDecoding` as its node said.
    static QString textOf(QByteArrayView content, bool needsDecoding);
    // The same as bytes; `raw` when no decoding was needed (a view into the reply).
    QByteArray textBytes(int index) const;
    QByteArrayView rawText(int index) const
    {
        const Node &n = node(index);
        return QByteArrayView(m_source->bytes.constData() + n.textAt, n.textLength);
    }

    // The first child named `name` after `from` (from the first child when from is -1).
    int child(int parent, QStringView name) const;
    int nextNamed(int index) const; // the next sibling with the same name
    // A record's field as the record readers take it: the first child of that name, and none
    // (-1) when it is absent or has children of its own.
    int leaf(int parent, QStringView name) const
    {
        const int at = child(parent, name);
        return at >= 0 && !node(at).hasChildren() ? at : -1;
    }

    // Building (the scanner).
    std::vector<Node> &nodes() { return m_nodes; }
    const QByteArray &bytes() const { return m_source->bytes; }

    // The records read their dates through one table per reply.
    LocalDayOffsets &dayOffsets() const { return m_source->dayOffsets; }
    const std::shared_ptr<const ReplySource> &source() const { return m_source; }

private:
    // Short texts that come back many times (an outcome, a category, a role) are made once
    // per reply and shared by every record that reads them. Read on the UI thread only.
    static constexpr qsizetype sharedTextLength = 40;
    static constexpr qsizetype maxSharedTexts = 4096;
    // A text longer than this gets a decoding buffer of its own, dropped after it.
    static constexpr qsizetype maxKeptBuffer = 64 * 1024;

    // Appends a leaf's content, references replaced, to `out`.
    static void decodeInto(QByteArrayView content, QByteArray &out);

    std::shared_ptr<const ReplySource> m_source;
    mutable QHash<QByteArrayView, QString> m_sharedTexts;
    std::vector<Node> m_nodes;
};
