#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The server's settings file: "key=value" lines, "[section]" headers, and comment lines that
// start with ";" or "#". A value is taken as written up to the end of its line. QSettings would
// read an INI value its own way: a ";" ends it, a backslash escapes and quotes vanish, so a
// database password such as "k;7\q" reached PostgreSQL as "k".
class SettingsFile
{
public:
    // The settings of the file, or nothing with the reason in *error.
    static std::optional<SettingsFile> read(const QString &path, QString *error);

    // Keys in sections are named "section/key".
    QStringList keys() const { return m_order; }
    bool contains(const QString &key) const { return m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(key); }

private:
    QHash<QString, QString> m_values;
    QStringList m_order;
};
