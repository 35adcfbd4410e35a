#pragma once

#include <QObject>

// A class-level, observable truth value: screens bind their busy display to it and
// commands lower it without holding a reference to the screen.
class ObservableFlag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit ObservableFlag(bool initial = false, QObject *parent = nullptr)
        : QObject(parent), m_value(initial)
    { }

    bool value() const { return m_value; }
    void setValue(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT valueChanged(m_value);
    }

    ObservableFlag &operator=(bool value)
    {
        setValue(value);
        return *this;
    }
    operator bool() const { return m_value; }

Q_SIGNALS:
    void valueChanged(bool value);

private:
    bool m_value;
};
