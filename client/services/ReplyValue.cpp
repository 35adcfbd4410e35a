/*
 * Gives one interface to two forms of value: a view into a shared ReplyDocument, made of a node
 * index and a list flag, and built data held in m_data. A value with neither is absent. Readers
 * such as member() and items() answer from whichever form is present, creating further views
 * without copying the reply. Writers go through mutableData(), which turns a view into built data
 * and separates it from other holders before the change. In both forms, repeated names within a
 * record become one list at the place of the first.
 */
#include "services/ReplyValue.h"

#include "services/ReplyDocument.h"

namespace {
// Records up to this size are searched; larger ones are indexed by name.
constexpr qsizetype indexedFrom = 16;
} // namespace

// With sameNameList set, node must be the first sibling of its name, because items() and count()
// walk forward from it.
ReplyValue::ReplyValue(std::shared_ptr<const ReplyDocument> document, int node, bool sameNameList)
    : m_document(std::move(document)), m_node(node), m_sameNameList(sameNameList)
{ }

ReplyValue ReplyValue::fromText(QString text)
{
    ReplyValue v;
    v.m_data = std::make_shared<Data>(Data{std::move(text), {}});
    return v;
}

// The empty member list picks the record alternative, so an empty record stays distinct from an
// absent value.
ReplyValue ReplyValue::makeRecord()
{
    ReplyValue v;
    v.m_data = std::make_shared<Data>(Data{QList<Member>{}, {}});
    return v;
}

ReplyValue ReplyValue::makeList()
{
    ReplyValue v;
    v.m_data = std::make_shared<Data>(Data{QList<ReplyValue>{}, {}});
    return v;
}

// Node 0 is a record whose one member is the root element, so callers ask for the root by name.
ReplyValue ReplyValue::fromDocument(std::shared_ptr<const ReplyDocument> document)
{
    return ReplyValue(std::move(document), 0, false);
}

bool ReplyValue::isText() const
{
    // An element without children is text even when empty. Node 0 is excluded so that the document
    // counts as a record whatever it holds.
    if (m_document)
        return !m_sameNameList && m_node != 0 && !m_document->node(m_node).hasChildren();
    return m_data && std::holds_alternative<QString>(m_data->value);
}

bool ReplyValue::isRecord() const
{
    if (m_document)
        return !m_sameNameList && (m_node == 0 || m_document->node(m_node).hasChildren());
    return m_data && std::holds_alternative<QList<Member>>(m_data->value);
}

bool ReplyValue::isList() const
{
    if (m_document)
        return m_sameNameList;
    return m_data && std::holds_alternative<QList<ReplyValue>>(m_data->value);
}

QString ReplyValue::text() const
{
    if (!isText())
        return {};
    if (m_document)
        return m_document->text(m_node);
    const QString &t = std::get<QString>(m_data->value);
    // An empty leaf is "", never null: callers tell empty from absent.
    return t.isNull() ? QString(QStringLiteral("")) : t;
}

// Gives an absent value for a missing name or a value that is no record, so look-ups can be
// chained without tests in between.
ReplyValue ReplyValue::member(QStringView name) const
{
    if (!isRecord())
        return {};
    if (m_document) {
        const int first = m_document->child(m_node, name);
        if (first < 0)
            return {};
        // A second sibling of the name makes this a list. In <r><a/><b/><a/></r>, "a" is a list of
        // two although b stands between, and "b" is a single value.
        return ReplyValue(m_document, first, m_document->nextNamed(first) >= 0);
    }
    const auto &members = std::get<QList<Member>>(m_data->value);
    // The index is filled once a record outgrows the search limit; while it is empty, the members
    // are searched in order.
    if (!m_data->index.isEmpty()) {
        const auto at = m_data->index.constFind(name.toString());
        return at == m_data->index.cend() ? ReplyValue() : members[*at].second;
    }
    for (const Member &m : members) {
        if (m.first == name)
            return m.second;
    }
    return {};
}

QList<ReplyValue::Member> ReplyValue::members() const
{
    if (!isRecord())
        return {};
    if (!m_document)
        return std::get<QList<Member>>(m_data->value);
    QList<Member> result;
    // Maps a name to its position in result. The keys are views into the reply's bytes, which
    // m_document keeps alive.
    QHash<QByteArrayView, qsizetype> seen;
    for (int at = m_document->node(m_node).firstChild; at >= 0; at = m_document->node(at).nextSibling) {
        const QByteArrayView name = m_document->name(at);
        const auto known = seen.constFind(name);
        if (known != seen.cend()) {
            // A repeat adds no member; it turns the one already listed into a list starting at the
            // first occurrence. Children a, b, a give a as a list, then b.
            result[*known].second.m_sameNameList = true;
            continue;
        }
        seen.insert(name, result.size());
        result.append({m_document->nameText(at), ReplyValue(m_document, at, false)});
    }
    return result;
}

QList<ReplyValue> ReplyValue::items() const
{
    if (isAbsent())
        return {};
    // A single value counts as a list of one, so callers can loop without knowing whether the
    // element was repeated.
    if (!isList())
        return {*this};
    if (!m_document)
        return std::get<QList<ReplyValue>>(m_data->value);
    QList<ReplyValue> result;
    result.reserve(count());
    for (int at = m_node; at >= 0; at = m_document->nextNamed(at))
        result.append(ReplyValue(m_document, at, false));
    return result;
}

qsizetype ReplyValue::count() const
{
    if (isAbsent())
        return 0;
    if (!isList())
        return 1;
    if (!m_document)
        return std::get<QList<ReplyValue>>(m_data->value).size();
    qsizetype n = 0;
    for (int at = m_node; at >= 0; at = m_document->nextNamed(at))
        ++n;
    return n;
}

// Copies a view and everything below it into built data. The record part reads m_document, so this
// must be called on a view, as mutableData() does.
ReplyValue ReplyValue::built() const
{
    if (isText())
        return fromText(text());
    if (isList()) {
        ReplyValue list = makeList();
        for (const ReplyValue &item : items())
            list.append(item.built());
        return list;
    }
    ReplyValue record = makeRecord();
    // Goes through every child rather than members(), leaving it to addMember() to gather repeats
    // into lists.
    for (int at = m_document->node(m_node).firstChild; at >= 0; at = m_document->node(at).nextSibling)
        record.addMember(m_document->nameText(at), ReplyValue(m_document, at, false).built());
    return record;
}

// Must be called on a view or on built data, not on an absent value; addMember() and append()
// ensure this by first replacing a value of the wrong kind.
ReplyValue::Data &ReplyValue::mutableData()
{
    if (m_document)
        *this = built();
    // Copies of a value share their data, so it is duplicated before writing when another holder
    // exists; otherwise the change would show in them too.
    if (m_data.use_count() > 1)
        m_data = std::make_shared<Data>(*m_data);
    return *m_data;
}

void ReplyValue::addMember(QString name, ReplyValue value)
{
    // Anything that is not a record is discarded here, including text or a list.
    if (!isRecord())
        *this = makeRecord();
    Data &data = mutableData();
    auto &members = std::get<QList<Member>>(data.value);
    // An element never decodes to a list by itself, so a member that is a list came from
    // repetition.
    const auto addTo = [&value](ReplyValue &existing) {
        // The first repeat wraps the existing value in a list; later ones are appended to it.
        if (!existing.isList()) {
            ReplyValue list = makeList();
            list.append(std::move(existing));
            existing = std::move(list);
        }
        existing.append(std::move(value));
    };
    if (!data.index.isEmpty()) {
        const auto at = data.index.constFind(name);
        if (at != data.index.cend()) {
            addTo(members[*at].second);
            return;
        }
        // Inserted before the append, while members.size() is still the new member's position and
        // name has not been moved from.
        data.index.insert(name, members.size());
        members.append({std::move(name), std::move(value)});
        return;
    }
    // Search from the back: repeated children are usually adjacent.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->first == name) {
            addTo(it->second);
            return;
        }
    }
    members.append({std::move(name), std::move(value)});
    // The 17th member triggers indexing of all of them; from then on the branch above keeps the
    // index in step.
    if (members.size() > indexedFrom) {
        for (qsizetype i = 0; i < members.size(); ++i)
            data.index.insert(members[i].first, i);
    }
}

void ReplyValue::append(ReplyValue value)
{
    if (!isList())
        *this = makeList();
    std::get<QList<ReplyValue>>(mutableData().value).append(std::move(value));
}

bool ReplyValue::operator==(const ReplyValue &other) const
{
    // Two holders of the same data or the same node are equal without comparing contents.
    if (m_data == other.m_data && m_document == other.m_document && m_node == other.m_node
        && m_sameNameList == other.m_sameNameList)
        return true;
    if (!m_document && !other.m_document) {
        if (!m_data || !other.m_data)
            return false;
        // Compares the values alone; the index is derived from them and does not take part.
        return m_data->value == other.m_data->value;
    }
    // At least one side is a view here. An absent value is of none of these kinds, so it differs
    // from any view.
    if (isText() != other.isText() || isRecord() != other.isRecord() || isList() != other.isList())
        return false;
    if (isText())
        return text() == other.text();
    if (isList())
        return items() == other.items();
    // Lists of members compare in order, so records with the same members in a different order are
    // unequal.
    return members() == other.members();
}
