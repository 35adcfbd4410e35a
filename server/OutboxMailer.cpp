/*
 * Stores each mail as its own file and tells the caller through the outcome whether other mails
 * are still worth trying.
 */
#include "OutboxMailer.h"

#include "OtherUsers.h"

#include "toolkit/core/Clock.h"

#include <QDir>
#include <QSaveFile>

#include <sodium.h>

OutboxMailer::OutboxMailer(QString folder, QString from)
    : m_folder(std::move(folder)), m_from(std::move(from))
{ }

Mailer::Outcome OutboxMailer::send(const MailMessage &message, QString *error)
{
    // Without the folder no mail can be stored, hence Unreachable; the later errors concern one
    // file and give Failed.
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("Cannot create the outbox folder %1.").arg(m_folder);
        return Outcome::Unreachable;
    }
    // Six random bytes, 12 hex digits in the name, keep mails of the same second apart.
    QByteArray random(6, Qt::Uninitialized);
    randombytes_buf(random.data(), size_t(random.size()));
    const QDateTime now = Clock::now();
    const QString name
        = now.toString(QStringLiteral("yyyyMMdd-HHmmss-")) + QString::fromLatin1(random.toHex());
    QSaveFile file(QDir(m_folder).filePath(name + QStringLiteral(".eml")));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return Outcome::Failed;
    }
    // A message may carry a new account's password.
    if (!OtherUsers::shutOut(file)) {
        *error = QStringLiteral("Cannot restrict who may read %1.").arg(file.fileName());
        return Outcome::Failed;
    }
    // The result needs no check here: QSaveFile remembers a write error and commit then fails.
    file.write(message.toRfc5322(m_from, now, name.toLatin1() + "@velquor"));
    if (!file.commit()) {
        *error = file.errorString();
        return Outcome::Failed;
    }
    return Outcome::Sent;
}

QString OutboxMailer::description() const
{
    return QStringLiteral("outbox %1").arg(QDir(m_folder).absolutePath());
}
