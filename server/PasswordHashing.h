#pragma once

#include "OperationReply.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;

// A write that stores password hashes, in two steps around the hashing: a hash takes some
// 100 ms, so it runs off the serving thread where it can (VelquorService::handleLater), and
// never while a transaction is open (on SQLite an open write transaction holds every other
// writer of every instance). The first step has run the write's checks and limits and names
// the passwords; `finish`, given their hashes in the same order, stores them in a transaction
// of its own, asking again what may have changed in between.
struct HashedWrite
{
    HashedWrite() = default;
    // The first step's answer when it already gave one (a refusal): nothing is hashed then.
    // Implicit, so that a check of the first step returns its refusal as it stands.
    HashedWrite(OperationReply answer) : reply(std::move(answer)) { }

    std::optional<OperationReply> reply;
    QStringList passwords;
    std::function<OperationReply(const QStringList &hashes)> finish;
    // Both steps here, on this thread. Hashing while `database` is inside a transaction is a
    // mistake, and says so in the log (the server tests fail on it).
    OperationReply runHere(Database &database) const;
};

namespace PasswordHashing {
// The hashes of `passwords`, in order; none when one could not be made.
QStringList hashAll(const QStringList &passwords);
// `finish` of `write` with `hashes` from hashAll: a failed hashing is the server's failure.
OperationReply finish(const HashedWrite &write, const QStringList &hashes);
} // namespace PasswordHashing
