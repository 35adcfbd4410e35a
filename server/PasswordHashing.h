#pragma once

#include <QString>

class Database;

// A password's hash for storage, made while no transaction is open: a hash takes some 100 ms,
// and an open write transaction (on SQLite, the database's write lock) would hold every other
// writer of every instance that long. Hashing inside one is a mistake, and says so in the log
// (the server tests fail on it). Throws OperationError 500 when hashing fails.
namespace PasswordHashing {
QString hashOutsideTransaction(Database &database, const QString &password);
} // namespace PasswordHashing
