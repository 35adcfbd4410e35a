#include "vo/ReplyFieldReader.h"

#include "VelquorUtility.h"
#include "vo/DecimalText.h"

#include <limits>

namespace {
const ReplyValue &absentValue()
{
    static const ReplyValue absent;
    return absent;
}
} // namespace

ReplyFieldReader::ReplyFieldReader(const ReplyValue &element) : m_members(element.members()) { }

const ReplyValue &ReplyFieldReader::find(QStringView key)
{
    const qsizetype count = m_members.size();
    for (qsizetype step = 0; step < count; ++step) {
        qsizetype i = m_next + step;
        if (i >= count)
            i -= count;
        const ReplyValue::Member &member = m_members.at(i);
        if (member.first == key) {
            m_next = i + 1 < count ? i + 1 : 0;
            return member.second;
        }
    }
    return absentValue();
}

QString ReplyFieldReader::text(QStringView key)
{
    return find(key).text();
}

int ReplyFieldReader::integer(QStringView key)
{
    const ReplyValue &value = find(key);
    if (!value.isText())
        return 0;
    return DecimalText::toInteger(value.text());
}

double ReplyFieldReader::real(QStringView key)
{
    const ReplyValue &value = find(key);
    if (!value.isText())
        return std::numeric_limits<double>::quiet_NaN();
    const QString text = value.text();
    if (text.isEmpty())
        return 0.0;
    return DecimalText::toReal(text);
}

bool ReplyFieldReader::activeFlag(QStringView key)
{
    const QString text = find(key).text();
    return text == u"true" || text == u"1";
}

bool ReplyFieldReader::unlessZero(QStringView key)
{
    return find(key).text() != u"0";
}

QDateTime ReplyFieldReader::dateTime(QStringView key)
{
    const ReplyValue &value = find(key);
    if (!value.isText())
        return {};
    return VelquorUtility::dateParser(value.text());
}
