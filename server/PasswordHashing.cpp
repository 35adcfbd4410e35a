#include "PasswordHashing.h"

#include "Crypto.h"
#include "Database.h"
#include "OperationError.h"

#include <QDebug>

QString PasswordHashing::hashOutsideTransaction(Database &database, const QString &password)
{
    if (database.inTransaction())
        qWarning() << "velquor-server: a password was hashed inside a transaction, holding other writers";
    const QString hash = Crypto::hashPassword(password);
    if (hash.isEmpty())
        throw OperationError::internal(QStringLiteral("The server could not complete the request."));
    return hash;
}
