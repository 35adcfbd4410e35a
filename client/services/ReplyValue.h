#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <variant>

class ReplyDocument;

// A decoded server reply, as the commands and records read it.
//
// An XML reply becomes a record whose one member is named after the root element. An
// element with children is a record of members named after the children; a child name
// that occurs more than once under one parent is a list of the decoded children in
// document order, a name that occurs once is the child itself; a leaf is its text.
// A reply that is not XML is a bare outcome text. Anything the reply lacks is absent.
//
// Values are immutable once built and cheap to copy. A decoded reply is one flat
// document shared by every value read from it (a value is a position in it), so decoding
// allocates per reply, not per element; values built member by member share a tree.
class ReplyValue
{
public:
    using Member = std::pair<QString, ReplyValue>;

    ReplyValue() = default; // absent
    static ReplyValue fromText(QString text);
    static ReplyValue makeRecord();
    static ReplyValue makeList();
    // The whole of a decoded document: a record whose one member is its root element.
    static ReplyValue fromDocument(std::shared_ptr<const ReplyDocument> document);

    bool isAbsent() const { return !m_data && !m_document; }
    bool isText() const;
    bool isRecord() const;
    bool isList() const;
    explicit operator bool() const { return !isAbsent(); }

    // The text of a leaf; a null QString for anything else, so "absent" and "" differ.
    QString text() const;

    // A record's member by name; absent when this is no record or has no such member.
    ReplyValue member(QStringView name) const;
    ReplyValue operator[](QStringView name) const { return member(name); }
    bool has(QStringView name) const { return !member(name).isAbsent(); }
    // A record's members in document order (empty for anything else).
    QList<Member> members() const;

    // What a list-reading command iterates: a list gives its items, any other present
    // value is its own single item, absent gives nothing.
    QList<ReplyValue> items() const;
    // Number of items() without building them.
    qsizetype count() const;

    // Building (the decoder). Adding a member under a name already present turns that
    // member into a list, in order of addition.
    void addMember(QString name, ReplyValue value);
    void append(ReplyValue value); // to a list

    bool operator==(const ReplyValue &other) const;

    // The decoded document this value is a position in, and that position; null for a
    // built value. The record readers use it to read fields straight from the reply bytes.
    const ReplyDocument *document() const { return m_document.get(); }
    int node() const { return m_node; }

private:
    struct Data;
    Data &mutableData();
    // A built copy of a decoded value, for the rare value that is extended after decoding.
    ReplyValue built() const;
    ReplyValue(std::shared_ptr<const ReplyDocument> document, int node, bool sameNameList);

    std::shared_ptr<Data> m_data;
    std::shared_ptr<const ReplyDocument> m_document;
    int m_node = 0;
    // A decoded list: the node's parent children that share the node's name, from the node on.
    bool m_sameNameList = false;
};

struct ReplyValue::Data
{
    std::variant<QString, QList<Member>, QList<ReplyValue>> value;
    // A record's member positions by name, kept only once it has many members: a reply
    // with thousands of differently named children would otherwise cost a search per child.
    QHash<QString, qsizetype> index;
};
