#pragma once

#include <QByteArray>
#include <QString>

// The file that holds the server's mail key (see MailOutbox), as 64 hexadecimal digits. Made,
// readable by its owner only, the first time a server starts without one, so a single server
// needs no set-up; several instances on one database are given the same file.
class MailKeyFile
{
public:
    // The key in `path`, made first when there is no such file; false, saying why, when the
    // file cannot be read or made, or holds no key.
    static bool read(const QString &path, QByteArray *key, QString *error);
};
