#pragma once

#include <QString>

#include <cmath>

// Assignment for the setters of the observable records: tells whether the value really
// changed, so a record notifies only then. A none text differs from the empty text, and
// not-a-number equals itself, so setting an unset price again is no change.
class VoField
{
public:
    template <class T> static bool assign(T &field, const T &value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    static bool assign(QString &field, const QString &value)
    {
        if (field.isNull() == value.isNull() && field == value)
            return false;
        field = value;
        return true;
    }

    static bool assign(double &field, double value)
    {
        if (field == value || (std::isnan(field) && std::isnan(value)))
            return false;
        field = value;
        return true;
    }

    VoField() = delete;
};
