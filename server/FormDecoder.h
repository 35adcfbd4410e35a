#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Decodes an application/x-www-form-urlencoded body strictly: bad percent escapes, text that
// is not UTF-8, empty or repeated keys make the whole body malformed.
class FormDecoder
{
public:
    // The fields, or none with the reason in *error.
    static std::optional<QHash<QString, QString>> decode(const QByteArray &body, QString *error);
};
