#include "services/ReplyValue.h"

namespace {
const ReplyValue &absentValue()
{
    static const ReplyValue absent;
    return absent;
}
const QList<ReplyValue::Member> &noMembers()
{
    static const QList<ReplyValue::Member> none;
    return none;
}
// Records up to this size are searched; larger ones are indexed by name.
constexpr qsizetype indexedFrom = 16;
} // namespace

ReplyValue ReplyValue::fromText(QString text)
{
    ReplyValue v;
    v.m_data = std::make_shared<Data>(Data{std::move(text), {}});
    return v;
}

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

bool ReplyValue::isText() const
{
    return m_data && std::holds_alternative<QString>(m_data->value);
}

bool ReplyValue::isRecord() const
{
    return m_data && std::holds_alternative<QList<Member>>(m_data->value);
}

bool ReplyValue::isList() const
{
    return m_data && std::holds_alternative<QList<ReplyValue>>(m_data->value);
}

QString ReplyValue::text() const
{
    if (!isText())
        return {};
    const QString &t = std::get<QString>(m_data->value);
    // An empty leaf is "", never null: callers tell empty from absent.
    return t.isNull() ? QString(u""_qs) : t;
}

const ReplyValue &ReplyValue::member(QStringView name) const
{
    if (!isRecord())
        return absentValue();
    const auto &members = std::get<QList<Member>>(m_data->value);
    if (!m_data->index.isEmpty()) {
        const auto at = m_data->index.constFind(name.toString());
        return at == m_data->index.cend() ? absentValue() : members[*at].second;
    }
    for (const Member &m : members) {
        if (m.first == name)
            return m.second;
    }
    return absentValue();
}

const QList<ReplyValue::Member> &ReplyValue::members() const
{
    return isRecord() ? std::get<QList<Member>>(m_data->value) : noMembers();
}

QList<ReplyValue> ReplyValue::items() const
{
    if (isAbsent())
        return {};
    if (isList())
        return std::get<QList<ReplyValue>>(m_data->value);
    return {*this};
}

qsizetype ReplyValue::count() const
{
    if (isAbsent())
        return 0;
    if (isList())
        return std::get<QList<ReplyValue>>(m_data->value).size();
    return 1;
}

ReplyValue::Data &ReplyValue::mutableData()
{
    if (m_data.use_count() > 1)
        m_data = std::make_shared<Data>(*m_data);
    return *m_data;
}

void ReplyValue::addMember(QString name, ReplyValue value)
{
    if (!isRecord())
        *this = makeRecord();
    Data &data = mutableData();
    auto &members = std::get<QList<Member>>(data.value);
    // An element never decodes to a list by itself, so a member that is a list came from
    // repetition.
    const auto addTo = [&value](ReplyValue &existing) {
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
    if (m_data == other.m_data)
        return true;
    if (!m_data || !other.m_data)
        return false;
    return m_data->value == other.m_data->value;
}
