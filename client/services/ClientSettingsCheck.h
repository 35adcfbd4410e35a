#pragma once

#include <QString>

// Reads a client settings file the way the client will and says what in it cannot be used:
// a file that cannot be read, a line that is no INI line, a key the client does not know
// (a misspelling would leave its setting at the default unseen), an address that is not an
// http(s) one, a number that is not a positive whole number. The client refuses to start on
// such a file rather than quietly going to the default server or timeout.
class ClientSettingsCheck
{
public:
    // The first problem found in the file at `path`, one line naming the file; empty when the
    // file is fine. A file that does not exist is a problem only when it was `named` by the
    // user: the default file is optional.
    static QString problem(const QString &path, bool named);

    ClientSettingsCheck() = delete;
};
