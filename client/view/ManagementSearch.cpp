#include "view/ManagementSearch.h"

namespace {
bool hasPatternCharacters(const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
        case '^':
        case '$':
        case '.':
        case '|':
        case '?':
        case '*':
        case '+':
        case '(':
        case ')':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            break;
        }
    }
    return false;
}
// Whether the counted repeat "{n}", "{n,}" or "{n,m}" ends at `close` (a "}").
bool closesCountedRepeat(const QString &text, qsizetype close)
{
    qsizetype i = close - 1;
    bool digits = false;
    while (i >= 0 && text.at(i).isDigit()) {
        --i;
        digits = true;
    }
    if (i >= 0 && text.at(i) == u',') {
        --i;
        digits = false;
        while (i >= 0 && text.at(i).isDigit()) {
            --i;
            digits = true;
        }
    }
    return digits && i >= 0 && text.at(i) == u'{';
}

// Whether a repeat is followed by "+" ("C++", "a?+", "x{2}+"). The search field's grammar
// (ECMAScript) has nothing to repeat there and rejects the text, while QRegularExpression
// reads it as a possessive repeat: "C++" would find every name holding a "c".
bool hasRepeatedRepeat(const QString &text)
{
    bool inClass = false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            ++i; // the escaped character stands for itself
            continue;
        }
        if (inClass) {
            inClass = c != u']';
            continue;
        }
        if (c == u'[') {
            inClass = true;
            // A "]" right after "[" or "[^" belongs to the class.
            if (text.at(i + 1) == u'^')
                ++i;
            if (i + 1 < text.size() && text.at(i + 1) == u']')
                ++i;
            continue;
        }
        const bool repeat = c == u'*' || c == u'+' || (c == u'?' && (i == 0 || text.at(i - 1) != u'('))
            || (c == u'}' && closesCountedRepeat(text, i));
        if (repeat && text.at(i + 1) == u'+')
            return true;
    }
    return false;
}
} // namespace

ManagementSearch::ManagementSearch(const QString &text, Qt::CaseSensitivity sensitivity)
    : m_text(text), m_literal(text, sensitivity)
{
    if (text.isEmpty() || !hasPatternCharacters(text) || hasRepeatedRepeat(text))
        return;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (sensitivity == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_regex = QRegularExpression(text, options);
    m_pattern = m_regex.isValid();
    if (m_pattern)
        m_regex.optimize();
}

bool ManagementSearch::matches(const QString &field) const
{
    if (m_text.isEmpty())
        return true;
    if (m_pattern)
        return m_regex.match(field).hasMatch();
    return m_literal.indexIn(field) >= 0;
}
