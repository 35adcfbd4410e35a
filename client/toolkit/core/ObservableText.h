#pragma once

#include <QObject>
#include <QString>

// A class-level, observable text (a screen's message line that commands write).
// It keeps its text until another one is written.
class ObservableText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit ObservableText(QString initial = {}, QObject *parent = nullptr)
        : QObject(parent), m_value(std::move(initial))
    { }

    QString value() const { return m_value; }
    void setValue(const QString &value)
    {
        if (value == m_value && value.isNull() == m_value.isNull())
            return;
        m_value = value;
        Q_EMIT valueChanged(m_value);
    }

    ObservableText &operator=(const QString &value)
    {
        setValue(value);
        return *this;
    }

Q_SIGNALS:
    void valueChanged(const QString &value);

private:
    QString m_value;
};
