#pragma once

#include "MailMessage.h"

#include <QString>

// Where the server's mail goes.
class Mailer
{
public:
    virtual ~Mailer() = default;
    // True once the message is handed over for good (written, or accepted by the relay).
    virtual bool send(const MailMessage &message, QString *error) = 0;
    // A line for the start-up banner.
    virtual QString description() const = 0;
};
