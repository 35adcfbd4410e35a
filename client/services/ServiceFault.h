#pragma once

#include <QString>

// What a responder's fault receives. Commands report a connection failure for most kinds;
// two are told apart because the connection is fine and the user must hear why nothing
// came back: a session the server no longer knows, and a server whose certificate is not
// trusted. The other details are for logs and tests.
struct ServiceFault
{
    enum class Kind {
        Transport, // no connection, refused, reset, unknown host, ...
        Timeout, // no progress within the service's timeout
        HttpStatus, // the server answered with a status other than 2xx (and not 401)
        SessionEnded, // 401: the server no longer knows the session (expired, user deactivated, ...)
        Untrusted, // https: the server's certificate did not verify, so nothing was sent
        Unreadable, // the body could not be decoded (malformed, hostile, not UTF-8, a web page)
        TooLarge, // the body passed the size limit while it was arriving
    };

    Kind kind = Kind::Transport;
    QString message;
    int httpStatus = 0; // 0 when no status line came back
    QString body; // the start of an error reply's text, for logs
};
