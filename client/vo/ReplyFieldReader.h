#pragma once

#include "services/ReplyValue.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

class LocalDayOffsets;
class ReplyDocument;

// Reads the fields of one record from its decoded reply element, one rule per field
// type. Keys are looked up from where the previous one was found: replies list a
// record's keys in the same order as the records read them, so each lookup usually
// costs one comparison; a key elsewhere is still found. On a decoded reply the fields
// are read straight from the reply's bytes: numbers and dates without an intermediate
// text, texts decoded only when they hold a reference. A key given twice in one element
// of a decoded reply reads as its first.
class ReplyFieldReader
{
public:
    explicit ReplyFieldReader(const ReplyValue &element);

    // The element's text unchanged; none when the key is absent (or is no leaf).
    QString text(QStringView key);
    // Decimal text cut toward zero; absent, empty or not a number give 0.
    int integer(QStringView key);
    // Decimal text; empty gives 0, absent or not a number give not-a-number.
    double real(QStringView key);
    // "true" and "1" give true; "false", "0", absent, empty and any other text false.
    bool activeFlag(QStringView key);
    // False exactly for the text "0"; anything else, absent included, gives true.
    bool unlessZero(QStringView key);
    // Wire date text read by VelquorUtility::dateParser; absent or unreadable give none.
    QDateTime dateTime(QStringView key);

    // The date rule on content lifted out of a decoded reply (see ReplyDocument::textOf).
    static QDateTime dateTimeOf(QByteArrayView content, bool needsDecoding, LocalDayOffsets &offsets);
    // The same moment in milliseconds since the epoch; none when the rule gives none.
    static std::optional<qint64> epochMsOf(
        QByteArrayView content, bool needsDecoding, LocalDayOffsets &offsets);

    // For the fields a record reads later: the decoded document (none for a built value)
    // and the leaf of a key in it, -1 when absent or no leaf. Looked up like the rules'.
    const ReplyDocument *document() const { return m_document; }
    int leaf(QStringView key);
    template <qsizetype N> int leaf(const char16_t (&key)[N]) { return leaf(literal(key)); }

    // The same for a key written as a literal: its length is known where it is written, so
    // no call counts its characters again (at sixteen keys a record, that showed).
    template <qsizetype N> QString text(const char16_t (&key)[N]) { return text(literal(key)); }
    template <qsizetype N> int integer(const char16_t (&key)[N]) { return integer(literal(key)); }
    template <qsizetype N> double real(const char16_t (&key)[N]) { return real(literal(key)); }
    template <qsizetype N> bool activeFlag(const char16_t (&key)[N]) { return activeFlag(literal(key)); }
    template <qsizetype N> bool unlessZero(const char16_t (&key)[N]) { return unlessZero(literal(key)); }
    template <qsizetype N> QDateTime dateTime(const char16_t (&key)[N]) { return dateTime(literal(key)); }

private:
    template <qsizetype N> static constexpr QStringView literal(const char16_t (&key)[N])
    {
        return QStringView(key, N - 1);
    }
    // A leaf of a decoded element: its node, or -1 when absent or no leaf.
    int findNode(QStringView key);
    ReplyValue find(QStringView key);
    // The text of a key for the rules that need it as text.
    QString textOf(QStringView key);
    // A decoded leaf's bytes when they need no decoding (the fast paths read these).
    bool plainBytes(int node, QByteArrayView *bytes) const;

    const ReplyDocument *m_document = nullptr;
    int m_first = -1; // the element's first child
    int m_nextNode = -1;

    QList<ReplyValue::Member> m_members;
    qsizetype m_next = 0;
};
