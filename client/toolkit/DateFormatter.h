#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// Writes and reads dates by a pattern, in the pattern language of QDateTime::toString:
// d/dd day, ddd/dddd day name, M/MM month, MMM/MMMM month name, yy/yyyy year, H/HH
// hour 0-23, h/hh hour 1-12 with AP, m/mm minute, s/ss second, text in single quotes.
// Names are English unless another locale is set, so texts do not change with the
// device's language.
class DateFormatter
{
public:
    explicit DateFormatter(QString pattern = QStringLiteral("d/M/yyyy"));

    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern) { m_pattern = pattern; }
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The text of a date or date-time; empty for none (an invalid or null value).
    QString format(const QDateTime &moment) const;
    QString format(const QDate &date) const;
    // Accepts QDateTime, QDate, or text in the pattern; anything else gives "".
    QString format(const QVariant &value) const;

    // The moment a text stands for by the pattern; invalid when it does not match.
    QDateTime parse(const QString &text) const;

private:
    QString m_pattern;
    QLocale m_locale = QLocale::c();
};
