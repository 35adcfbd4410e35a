#pragma once

#include "MailMessage.h"

#include <QString>

// Where the server's mail goes.
class Mailer
{
public:
    virtual ~Mailer() = default;
    enum class Outcome {
        Sent, // handed over for good (written, or accepted by the relay)
        Failed, // this message could not go now; the next one may
        Refused, // this message will never go (the relay refused it for good, a 5xx answer)
        Unreachable, // no message can go now (the relay does not answer): the others wait too
    };
    virtual Outcome send(const MailMessage &message, QString *error) = 0;
    // A line for the start-up banner.
    virtual QString description() const = 0;
};
