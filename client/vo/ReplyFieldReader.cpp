/*
 * Turns the fields of one reply element into typed values, from either of two sources: a decoded
 * document, walked as sibling nodes, or a built value, searched as a list of members. The
 * constructor picks the source once, and each rule branches on m_document. Both lookups keep a
 * cursor just past the last key found, so reading a field changes the reader's state. On a
 * document, integers and dates first try a strict parse of the raw bytes, and whatever that
 * refuses goes to the general text parsers.
 */
#include "vo/ReplyFieldReader.h"

#include "VelquorUtility.h"
#include "services/ReplyDocument.h"
#include "vo/DecimalText.h"

#include <limits>

namespace {
// Plain decimal digits, at most nine of them, after an optional minus: the numbers the
// server writes. Anything else takes the general rule.
bool plainInteger(QByteArrayView bytes, int *value)
{
    qsizetype i = 0;
    const bool negative = !bytes.isEmpty() && bytes[0] == '-';
    if (negative)
        ++i;
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow; a
    // tenth digit could pass 2147483647.
    const qsizetype digits = bytes.size() - i;
    if (digits < 1 || digits > 9)
        return false;
    int v = 0;
    for (; i < bytes.size(); ++i) {
        // Unsigned arithmetic lets one comparison reject both sides: a character below '0' wraps
        // round to a huge number, so it fails the test for 9 just as a letter does.
        const unsigned d = unsigned(uchar(bytes[i])) - '0';
        if (d > 9)
            return false;
        v = v * 10 + int(d);
    }
    *value = negative ? -v : v;
    return true;
}

// One number of a wire date: 1 to `maxDigits` digits followed by `end` (or the end of the
// text when end is 0).
bool datePart(QByteArrayView bytes, qsizetype *at, int maxDigits, char end, int *value)
{
    int v = 0;
    int digits = 0;
    qsizetype i = *at;
    // Reads up to one digit more than allowed, so that an overlong part is noticed: with maxDigits
    // 2, "123-" stops at three digits and is refused.
    for (; i < bytes.size() && digits <= maxDigits; ++i, ++digits) {
        const unsigned d = unsigned(uchar(bytes[i])) - '0';
        if (d > 9)
            break;
        v = v * 10 + int(d);
    }
    if (digits < 1 || digits > maxDigits)
        return false;
    // The position moves past the separator only on success, ready for the next part.
    if (end ? (i >= bytes.size() || bytes[i] != end) : i != bytes.size())
        return false;
    *at = i + 1;
    *value = v;
    return true;
}

// The wire form the server writes, "Y-M-D h:m:s" with every part within its range; the
// date parser's carrying and blank rules apply to anything else.
bool plainDate(QByteArrayView bytes, QDate *date, QTime *time)
{
    int y, mo, d, h, mi, s;
    qsizetype at = 0;
    if (!datePart(bytes, &at, 4, '-', &y) || !datePart(bytes, &at, 2, '-', &mo)
        || !datePart(bytes, &at, 2, ' ', &d) || !datePart(bytes, &at, 2, ':', &h)
        || !datePart(bytes, &at, 2, ':', &mi) || !datePart(bytes, &at, 2, 0, &s))
        return false;
    // Years below 1 are refused along with times out of range. Month and day are left to QDate, so
    // "2024-2-30 10:0:0" passes here and fails at isValid.
    if (y < 1 || h > 23 || mi > 59 || s > 59)
        return false;
    // The date checks its parts itself (invalid when they name no day).
    *date = QDate(y, mo, d);
    *time = QTime(h, mi, s);
    return date->isValid();
}
} // namespace

ReplyFieldReader::ReplyFieldReader(const ReplyValue &element) : m_document(element.document())
{
    // An element that is no record leaves both node positions at -1, and then each lookup reports
    // its key as absent.
    if (m_document) {
        if (element.isRecord())
            m_first = m_nextNode = m_document->node(element.node()).firstChild;
    } else {
        m_members = element.members();
    }
}

int ReplyFieldReader::findNode(QStringView key)
{
    // Searches from the cursor to the last sibling first. The cursor moves even when the key found
    // has children and is therefore reported as -1.
    for (int at = m_nextNode; at >= 0; at = m_document->node(at).nextSibling) {
        if (m_document->nameIs(at, key)) {
            m_nextNode = m_document->node(at).nextSibling;
            return m_document->node(at).hasChildren() ? -1 : at;
        }
    }
    // Then wraps round to the siblings before the cursor. Once the cursor has run off the end it
    // is -1, and this loop covers the whole list.
    for (int at = m_first; at >= 0 && at != m_nextNode; at = m_document->node(at).nextSibling) {
        if (m_document->nameIs(at, key)) {
            m_nextNode = m_document->node(at).nextSibling;
            return m_document->node(at).hasChildren() ? -1 : at;
        }
    }
    return -1;
}

ReplyValue ReplyFieldReader::find(QStringView key)
{
    const qsizetype count = m_members.size();
    for (qsizetype step = 0; step < count; ++step) {
        // Wraps round once: with 5 members and the cursor at 3, the order is 3, 4, 0, 1, 2.
        qsizetype i = m_next + step;
        if (i >= count)
            i -= count;
        const ReplyValue::Member &member = m_members.at(i);
        if (member.first == key) {
            m_next = i + 1 < count ? i + 1 : 0;
            return member.second;
        }
    }
    return {};
}

bool ReplyFieldReader::plainBytes(int node, QByteArrayView *bytes) const
{
    if (m_document->node(node).needsDecoding())
        return false;
    *bytes = m_document->rawText(node);
    return true;
}

QString ReplyFieldReader::textOf(QStringView key)
{
    if (!m_document)
        return find(key).text();
    const int node = findNode(key);
    return node < 0 ? QString() : m_document->text(node);
}

QString ReplyFieldReader::text(QStringView key)
{
    return textOf(key);
}

int ReplyFieldReader::integer(QStringView key)
{
    if (m_document) {
        const int node = findNode(key);
        if (node < 0)
            return 0;
        QByteArrayView bytes;
        int value = 0;
        // Bytes such as "1250" are taken directly; "12.5", a plus sign or ten digits fall through
        // to the decimal parser.
        if (plainBytes(node, &bytes) && plainInteger(bytes, &value))
            return value;
        return DecimalText::toInteger(m_document->text(node));
    }
    const ReplyValue value = find(key);
    if (!value.isText())
        return 0;
    return DecimalText::toInteger(value.text());
}

double ReplyFieldReader::real(QStringView key)
{
    const QString text = textOf(key);
    // Null has to be tested before empty, because isEmpty is true for a null text as well and an
    // absent price would turn into 0.
    if (text.isNull())
        return std::numeric_limits<double>::quiet_NaN();
    if (text.isEmpty())
        return 0.0;
    return DecimalText::toReal(text);
}

bool ReplyFieldReader::activeFlag(QStringView key)
{
    if (m_document) {
        // Read on the bytes: no text is made to be compared and dropped.
        const int node = findNode(key);
        if (node < 0)
            return false;
        QByteArrayView bytes;
        if (plainBytes(node, &bytes))
            return bytes == "true" || bytes == "1";
        const QString text = m_document->text(node);
        return text == u"true" || text == u"1";
    }
    const QString text = textOf(key);
    return text == u"true" || text == u"1";
}

bool ReplyFieldReader::unlessZero(QStringView key)
{
    // An absent key gives a null text, which differs from "0" and so counts as true.
    return textOf(key) != u"0";
}

QDateTime ReplyFieldReader::dateTime(QStringView key)
{
    if (m_document) {
        const int node = findNode(key);
        if (node < 0)
            return {};
        return dateTimeOf(
            m_document->rawText(node), m_document->node(node).needsDecoding(), m_document->dayOffsets());
    }
    const ReplyValue value = find(key);
    if (!value.isText())
        return {};
    return VelquorUtility::dateParser(value.text());
}

QDateTime ReplyFieldReader::dateTimeOf(QByteArrayView content, bool needsDecoding, LocalDayOffsets &offsets)
{
    QDate date;
    QTime time;
    if (!needsDecoding && plainDate(content, &date, &time)) {
        // When the offsets give no moment for this date and time, the general parser below
        // decides.
        if (const auto moment = offsets.moment(date, time))
            return *moment;
    }
    return VelquorUtility::dateParser(ReplyDocument::textOf(content, needsDecoding));
}

std::optional<qint64> ReplyFieldReader::epochMsOf(
    QByteArrayView content, bool needsDecoding, LocalDayOffsets &offsets)
{
    QDate date;
    QTime time;
    if (!needsDecoding && plainDate(content, &date, &time)) {
        if (const auto ms = offsets.epochMs(date, time))
            return ms;
    }
    // As dateTimeOf after its own try at the plain form: the general rule.
    const QDateTime moment = VelquorUtility::dateParser(ReplyDocument::textOf(content, needsDecoding));
    // Checked before converting, because an invalid date-time has no meaningful millisecond value
    // to hand back.
    if (!moment.isValid())
        return std::nullopt;
    return moment.toMSecsSinceEpoch();
}

int ReplyFieldReader::leaf(QStringView key)
{
    return m_document ? findNode(key) : -1;
}
