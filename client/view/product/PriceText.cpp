/*
 * Converts between price text and numbers in the C locale's notation, whatever the user's own
 * locale. Reading first marks out the numeric prefix by hand, then leaves the conversion to
 * QLocale.
 */
#include "view/product/PriceText.h"

#include <QLocale>

#include <cmath>
#include <limits>

double PriceText::read(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    // Moves its argument past a run of the digits 0 to 9 and returns the length of the run.
    const auto digitsAt = [&](qsizetype &at) {
        const qsizetype from = at;
        while (at < n && text.at(at) >= u'0' && text.at(at) <= u'9')
            ++at;
        return at - from;
    };
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = digitsAt(i);
    // The point needs a digit on at least one side: ".5" passes, a lone "." does not.
    if (i < n && text.at(i) == u'.') {
        qsizetype afterPoint = i + 1;
        const qsizetype fraction = digitsAt(afterPoint);
        if (digits + fraction > 0) {
            i = afterPoint;
            digits += fraction;
        }
    }
    if (digits == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // An exponent counts only with digits of its own: "12e3" is taken whole, while "12e" ends
    // after "12".
    qsizetype end = i;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype at = i + 1;
        if (at < n && (text.at(at) == u'+' || text.at(at) == u'-'))
            ++at;
        if (digitsAt(at) > 0)
            end = at;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(start, end - start), &ok);
    // A number too large for a double, such as "1e999", also comes back as not-a-number.
    return ok && std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

QString PriceText::write(double price)
{
    if (std::isnan(price))
        return {};
    return QString::number(price, 'f', QLocale::FloatingPointShortest);
}
