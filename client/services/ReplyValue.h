#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <variant>

// A decoded server reply, as the commands and records read it.
//
// An XML reply becomes a record whose one member is named after the root element. An
// element with children is a record of members named after the children; a child name
// that occurs more than once under one parent is a list of the decoded children in
// document order, a name that occurs once is the child itself; a leaf is its text.
// A reply that is not XML is a bare outcome text. Anything the reply lacks is absent.
//
// Values are immutable once built and cheap to copy (the tree is shared).
class ReplyValue
{
public:
    using Member = std::pair<QString, ReplyValue>;

    ReplyValue() = default; // absent
    static ReplyValue fromText(QString text);
    static ReplyValue makeRecord();
    static ReplyValue makeList();

    bool isAbsent() const { return !m_data; }
    bool isText() const;
    bool isRecord() const;
    bool isList() const;
    explicit operator bool() const { return !isAbsent(); }

    // The text of a leaf; a null QString for anything else, so "absent" and "" differ.
    QString text() const;

    // A record's member by name; absent when this is no record or has no such member.
    const ReplyValue &member(QStringView name) const;
    const ReplyValue &operator[](QStringView name) const { return member(name); }
    bool has(QStringView name) const { return !member(name).isAbsent(); }
    // A record's members in document order (empty for anything else).
    const QList<Member> &members() const;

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

private:
    struct Data;
    Data &mutableData();
    std::shared_ptr<Data> m_data;
};

struct ReplyValue::Data
{
    std::variant<QString, QList<Member>, QList<ReplyValue>> value;
    // A record's member positions by name, kept only once it has many members: a reply
    // with thousands of differently named children would otherwise cost a search per child.
    QHash<QString, qsizetype> index;
};
