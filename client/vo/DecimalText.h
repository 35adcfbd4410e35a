#pragma once

#include <QStringView>

#include <climits>
#include <cmath>
#include <limits>

// The one reading of a decimal number from reply and date texts, so the records and
// the date parser agree on "007", "12.9" and on texts that are no number at all.
class DecimalText
{
public:
    // The text as a decimal number cut toward zero. A text that is not a number, or
    // whose value lies outside the 32-bit range, reads 0.
    static int toInteger(QStringView text)
    {
        bool ok = false;
        const int whole = text.toInt(&ok, 10); // fast path for the usual plain digits
        if (ok)
            return whole;
        const double value = toReal(text);
        if (std::isnan(value))
            return 0;
        const double cut = std::trunc(value);
        if (cut < double(INT_MIN) || cut > double(INT_MAX))
            return 0;
        return int(cut);
    }

    // The text as a decimal number; not-a-number when it is none (infinities included).
    static double toReal(QStringView text)
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::numeric_limits<double>::quiet_NaN();
        return value;
    }

    DecimalText() = delete;
};
