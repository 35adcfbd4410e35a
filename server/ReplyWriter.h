#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <optional>

// Builds an XML data reply. Every text goes through QXmlStreamWriter, so names such as
// <b>&"x" come back escaped and intact.
class ReplyWriter
{
public:
    explicit ReplyWriter(const QString &root);

    void beginRecord(const QString &name);
    void endRecord();
    // One leaf element; a none text writes no element at all (the client reads it as absent).
    void field(const QString &name, const std::optional<QString> &value);
    void field(const QString &name, qint64 value);
    // A leaf that a repeated list holds, like <country>.
    void item(const QString &name, const QString &value);

    QByteArray finish();

private:
    QByteArray m_buffer;
    QXmlStreamWriter m_writer;
};
