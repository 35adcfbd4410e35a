#pragma once

#include "services/ReplyValue.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

// Reads the fields of one record from its decoded reply element, one rule per field
// type. Keys are looked up from where the previous one was found: replies list a
// record's keys in the same order as the records read them, so each lookup usually
// costs one comparison; a key elsewhere is still found.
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

private:
    const ReplyValue &find(QStringView key);

    const QList<ReplyValue::Member> &m_members;
    qsizetype m_next = 0;
};
