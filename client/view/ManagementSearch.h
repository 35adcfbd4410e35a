#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>

// What a management list is searched for: the text of the search field read as a regular
// expression, compiled once for the whole walk over the records. A text with no pattern
// characters is matched as a plain substring (the same result, faster); a text that is not
// a valid pattern falls back to a plain substring too, so a half-typed pattern such as
// "(ann" still finds "(ann" instead of stopping the search. So does a text that only
// QRegularExpression's richer syntax accepts as a pattern: "C++" is searched for as typed.
//
// Case-insensitive kinds match without lower-casing each record: the pattern is compiled
// caseless, which also keeps escapes such as \D or \S meaning what they were typed as.
class ManagementSearch
{
public:
    ManagementSearch() = default;
    ManagementSearch(const QString &text, Qt::CaseSensitivity sensitivity);

    // No text: every record is listed.
    bool isEmpty() const { return m_text.isEmpty(); }
    // Whether the text is used as a pattern (false for plain and for invalid texts).
    bool isPattern() const { return m_pattern; }
    QString text() const { return m_text; }

    // Whether the text, or the pattern, is found anywhere in the field.
    bool matches(const QString &field) const;

private:
    QString m_text;
    QRegularExpression m_regex;
    QStringMatcher m_literal;
    bool m_pattern = false;
};
