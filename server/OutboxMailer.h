#pragma once

#include "Mailer.h"

// Writes each message as an .eml file into a folder, atomically (temporary file, then rename),
// so a reader of the folder never sees half a message.
class OutboxMailer : public Mailer
{
public:
    OutboxMailer(QString folder, QString from);

    Outcome send(const MailMessage &message, QString *error) override;
    QString description() const override;
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    QString m_from;
};
