#pragma once

#include <QString>

// How the product forms read and write a price.
class PriceText
{
public:
    // Leading blanks skipped, then the longest prefix that reads as a decimal number
    // (sign, digits, fraction, exponent): "12.50 per kg" reads 12.5. Not-a-number when
    // no such prefix exists.
    static double read(const QString &text);
    // The shortest decimal text that reads back as the same number, without trailing
    // zeros (12, 12.5); empty for not-a-number.
    static QString write(double price);

    PriceText() = delete;
};
