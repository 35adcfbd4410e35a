#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Builds an XML data reply as UTF-8, escaping each text in the same scan that encodes it:
// markup characters become references, a carriage return becomes "&#13;" (written raw, any
// XML reader would hand it back as a line feed), and characters XML 1.0 cannot carry at all
// (control characters other than tab, line feed and carriage return, unpaired surrogates,
// U+FFFE and U+FFFF) are left out. Element names are the server's own and written as given.
class ReplyWriter
{
public:
    explicit ReplyWriter(const QString &root);

    void beginRecord(const QString &name);
    void endRecord();
    // One leaf element; a none text writes no element at all (the client reads it as absent).
    // The names of the records' own keys come as plain literals.
    void field(const char *name, const std::optional<QString> &value);
    void field(const char *name, qint64 value);
    void field(const QString &name, const std::optional<QString> &value);
    void field(const QString &name, qint64 value);
    // A leaf that a repeated list holds, like <country>.
    void item(const QString &name, const QString &value);

    QByteArray finish();

    // The text as XML character data in UTF-8, as field() writes it.
    static void appendEscaped(QByteArray &out, QStringView text);

private:
    void open(QByteArrayView name);
    void close(QByteArrayView name);
    void text(QByteArrayView name, const std::optional<QString> &value);
    void number(QByteArrayView name, qint64 value);

    QByteArray m_out;
    QByteArray m_root;
    // The open records' names, for their end tags.
    QByteArray m_openNames;
    QList<qsizetype> m_openAt;
};
