#pragma once

#include <QString>

// What a responder's fault receives. Commands report a connection failure whatever the
// kind; the details are for logs and tests.
struct ServiceFault
{
    enum class Kind {
        Transport, // no connection, refused, reset, unknown host, ...
        Timeout, // no progress within the service's timeout
        HttpStatus, // the server answered with a status other than 2xx
        Unreadable, // the body could not be decoded (malformed, hostile, not UTF-8)
        TooLarge, // the body passed the size limit while it was arriving
    };

    Kind kind = Kind::Transport;
    QString message;
    int httpStatus = 0; // 0 when no status line came back
    QString body; // the start of an error reply's text, for logs
};
