#include "ReplyWriter.h"

namespace {

// XML 1.0 cannot carry most control characters at all, escaped or not: drop them.
QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 || u == 0x09 || u == 0x0a || u == 0x0d)
            out.append(c);
    }
    if (out.size() == text.size())
        return text;
    return out;
}

} // namespace

ReplyWriter::ReplyWriter(const QString &root) : m_writer(&m_buffer)
{
    m_writer.writeStartDocument();
    m_writer.writeStartElement(root);
}

void ReplyWriter::beginRecord(const QString &name)
{
    m_writer.writeStartElement(name);
}

void ReplyWriter::endRecord()
{
    m_writer.writeEndElement();
}

void ReplyWriter::field(const QString &name, const std::optional<QString> &value)
{
    if (value)
        m_writer.writeTextElement(name, xmlSafe(*value));
}

void ReplyWriter::field(const QString &name, qint64 value)
{
    m_writer.writeTextElement(name, QString::number(value));
}

void ReplyWriter::item(const QString &name, const QString &value)
{
    m_writer.writeTextElement(name, xmlSafe(value));
}

QByteArray ReplyWriter::finish()
{
    m_writer.writeEndDocument();
    return m_buffer;
}
