/*
 * Reads the settings file line by line into a hash, with a list beside it that keeps the order in
 * which keys first appear. The first line that is neither blank, a comment, a header nor key=value
 * ends the reading with its number in the error.
 */
#include "SettingsFile.h"

#include <QFile>

std::optional<SettingsFile> SettingsFile::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the config file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    SettingsFile settings;
    QString section;
    int number = 0;
    for (const QByteArray &bytes : file.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // The first "=" separates, so "a=b=c" gives key "a" and value "b=c". Without one, left(-1)
        // returns the whole line, hence the test of `equals` as well as the key.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        if (equals < 0 || key.isEmpty()) {
            *error = QStringLiteral("the config file %1 is not an INI file: line %2 is no key=value")
                         .arg(path)
                         .arg(number);
            return std::nullopt;
        }
        const QString name = section.isEmpty() ? key : section + QLatin1Char('/') + key;
        // A repeated key keeps its first place but takes the later value.
        if (!settings.m_values.contains(name))
            settings.m_order.append(name);
        settings.m_values.insert(name, line.mid(equals + 1).trimmed());
    }
    return settings;
}
