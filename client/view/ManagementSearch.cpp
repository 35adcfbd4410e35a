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
} // namespace

ManagementSearch::ManagementSearch(const QString &text, Qt::CaseSensitivity sensitivity)
    : m_text(text), m_literal(text, sensitivity)
{
    if (text.isEmpty() || !hasPatternCharacters(text))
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
