/*
 * Hashes a write's passwords and hands the hashes to its finish step, on the calling thread.
 */
#include "PasswordHashing.h"

#include "Crypto.h"
#include "Database.h"
#include "OperationError.h"

#include <QDebug>

OperationReply HashedWrite::runHere(Database &database) const
{
    if (reply)
        return *reply;
    if (database.inTransaction())
        qWarning() << "velquor-server: a password was hashed inside a transaction, holding other writers";
    return PasswordHashing::finish(*this, PasswordHashing::hashAll(passwords));
}

QStringList PasswordHashing::hashAll(const QStringList &passwords)
{
    QStringList hashes;
    for (const QString &password : passwords) {
        const QString hash = Crypto::hashPassword(password);
        // One failure empties the whole list: if the second of three fails, finish compares 0 with
        // 3 and throws.
        if (hash.isEmpty())
            return {};
        hashes.append(hash);
    }
    return hashes;
}

OperationReply PasswordHashing::finish(const HashedWrite &write, const QStringList &hashes)
{
    // Guards write.finish, which takes a hash for each password as given.
    if (hashes.size() != write.passwords.size())
        throw OperationError::internal(QStringLiteral("The server could not complete the request."));
    return write.finish(hashes);
}
